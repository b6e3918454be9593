/*
 * A frameless modal box that asks for a custom ion's name and molecular weight. The constructor
 * lays out three captions, two boxes and two buttons in twips with one bold face, and onLoad
 * centres the box on the screen. Ok checks both entries, stores them in the hardware settings,
 * emits customIonNamed and unloads. Cancel only unloads, so a listener tells the two apart by
 * whether the signal came.
 */
#include "link/windows/frmInput.h"
#include "core/checked.h"
#include "core/numtext.h"
#include "core/state.h"
#include "platform/prompts.h"
#include "platform/qt/frame.h"
#include "platform/system.h"

#include <QFont>
#include <cmath>

namespace lnk {

namespace {
QFont boldFont()
{
    QFont f;
    f.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    // 9.75 points is 195 twips, turned into whole pixels so the face matches the twip layout.
    f.setPixelSize(qRound(9.75 * 20 / plat::kTwipsPerPixel));
    f.setBold(true);
    return f;
}
}

frmInput::frmInput()
{
    // No caption and no control box.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setAutoFillBackground(true);
    plat::addWindowEdge(this);
    const QFont font = boldFont();
    const struct { const char* text; int l, t, w, h; } labels[3] = {
        {"Please type in the Detected Ion name and its molecular weight in the boxes below, then click on 'Ok'.",
         480, 120, 4575, 735},
        {"Detected Ion:", 480, 1080, 2295, 375},
        {"Molecular Weight:", 480, 1800, 2295, 375},
    };
    for (int i = 0; i < 3; ++i) {
        auto* l = new QLabel(QString::fromLatin1(labels[i].text), this);
        placeTwips(l, labels[i].l, labels[i].t, labels[i].w, labels[i].h);
        l->setFont(font);
        l->setAlignment(Qt::AlignCenter);
        l->setWordWrap(true);
        // The grey background and navy text are set per caption, since each is styled on its own.
        l->setStyleSheet(QStringLiteral("background: #c0c0c0; color: #000080;"));
        lbltxt[std::size_t(i)] = l;
    }
    txtInput[0] = new QLineEdit(QStringLiteral("Custom Ion"), this);
    placeTwips(txtInput[0], 2880, 1080, 2175, 375);
    txtInput[1] = new QLineEdit(QStringLiteral("100"), this);
    placeTwips(txtInput[1], 2880, 1800, 2175, 375);
    cmdInput[0] = new QPushButton(QStringLiteral("Ok"), this);
    placeTwips(cmdInput[0], 1200, 2520, 1335, 375);
    cmdInput[1] = new QPushButton(QStringLiteral("Cancel"), this);
    placeTwips(cmdInput[1], 3120, 2520, 1335, 375);
    for (int i = 0; i < 2; ++i) {
        txtInput[std::size_t(i)]->setFont(font);
        cmdInput[std::size_t(i)]->setFont(font);
        cmdInput[std::size_t(i)]->setAutoDefault(false);
        connect(cmdInput[std::size_t(i)], &QPushButton::clicked, this, [this, i] { cmdInput_Click(i); });
    }
}

void frmInput::onLoad()
{
    const plat::ScreenTwips screen = plat::screenTwips();
    // The left edge is half of what the screen leaves beside the 5475-twip width, and the top is
    // found the same way from the 3120-twip height.
    setGeometryTwips((screen.width - 5475) / 2, (screen.height - 3120) / 2, 5475, 3120);
}

void frmInput::cmdInput_Click(int index)
{
    if (index == 1) {
        unloadSelf();
        return;
    }
    const QString name = txtInput[0]->text();
    const QString weightText = txtInput[1]->text();
    auto refuse = [](const char* text) {
        plat::prompts().message({QString::fromLatin1(text), QString()});
    };
    // Both boxes empty gets its own message, so this test must come before the name-only one.
    if (name.isEmpty() && weightText.isEmpty()) {
        refuse("You need to type in the ion name and its molecular weight");
        return;
    }
    if (name.isEmpty()) {
        refuse("You need to type in the ion name");
        return;
    }
    // Every concentration conversion divides by this weight: it must be above 0
    // and fit a single. A decimal comma ("40,08") is refused, never taken as 40.
    const double weight = core::typedNumber(weightText).value_or(0.0);
    // The negated comparison also refuses NaN, and text that is no number falls to 0 through
    // value_or and is refused too.
    if (!(weight > 0.0) || !core::fitsSingle(weight)) {
        refuse("You need to type in the ion's molecular weight");
        return;
    }
    core::HardwareSettings& hw = core::state().hw;
    hw.CustomIon = name;
    hw.CustomWeight = float(weight);
    // The signal goes out before the form unloads. The hardware window connects around its modal
    // show and reads this signal as a named ion.
    emit customIonNamed();
    unloadSelf();
}

PELLARO_REGISTER_FORM(frmInput);

} // namespace lnk
