#pragma once
// Plays a calculator model through a script of user steps and checks the boxes,
// the focus and the messages shown.
#include "calculators/boxmodel.h"
#include "tests/common/testsupport.h"

#include <QStringList>
#include <functional>

namespace calctest {

inline const QString kFault = QStringLiteral("Data out of range, please try again");

// Box names of a script: a number, or a window's own name for it.
using BoxNames = std::function<int(const QString&)>;
inline int numbered(const QString& name) { return name.toInt(); }

// Steps: "ion N" chooses ion N (-1 none), "refresh" presses Refresh, "k!" presses
// Enter in box k, "k=text" types the text over box k (empty: the user deleted it),
// "k<c" presses the key c in box k.
template <class Model> void play(Model& m, const QStringList& steps, const BoxNames& box = numbered)
{
    for (const QString& s : steps) {
        if (s == QLatin1String("refresh"))
            m.refresh();
        else if (s.startsWith(QLatin1String("ion ")))
            m.chooseIon(s.mid(4).toInt());
        else if (s.endsWith(QLatin1Char('!')))
            m.enter(box(s.chopped(1)));
        else if (s.contains(QLatin1Char('<')))
            m.keyPress(box(s.section(QLatin1Char('<'), 0, 0)), s.section(QLatin1Char('<'), 1).at(0).unicode());
        else
            m.setText(box(s.section(QLatin1Char('='), 0, 0)), s.section(QLatin1Char('='), 1));
    }
}

// Scripts the messages a case expects, in order.
inline void expectMessages(const QStringList& messages)
{
    for (const QString& text : messages)
        testing::prompts().expectMessage(text);
}

// Every expected message was shown, exactly, and nothing else; the arithmetic
// fault carries the program's title, every other calculator message an empty one.
inline bool messagesShown(const QStringList& expected)
{
    const auto& shown = testing::prompts().messages;
    if (!testing::prompts().done() || shown.size() != expected.size())
        return false;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        if (shown[i].text != expected[i] || shown[i].buttons != plat::Buttons::Ok)
            return false;
        if (shown[i].title != (expected[i] == kFault ? plat::kAppTitle : QString()))
            return false;
    }
    return true;
}

// Expected texts as "k=text" ("k=" for an empty box).
template <class Model>
QString textsDiffer(const Model& m, const QStringList& expected, const BoxNames& box = numbered)
{
    for (const QString& e : expected) {
        const int b = box(e.section(QLatin1Char('='), 0, 0));
        const QString want = e.section(QLatin1Char('='), 1);
        if (m.text(b) != want)
            return QStringLiteral("%1: \"%2\", expected \"%3\"").arg(e.section(QLatin1Char('='), 0, 0), m.text(b), want);
    }
    return QString();
}

} // namespace calctest

#define CHECK_TEXTS(model, expected, ...)                                                                 \
    do {                                                                                                  \
        const QString differs = calctest::textsDiffer(model, expected __VA_OPT__(, ) __VA_ARGS__);        \
        QVERIFY2(differs.isEmpty(), qPrintable(differs));                                                 \
    } while (false)
