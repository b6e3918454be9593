/*
 * Simulates a user on Qt widgets from a small step language and checks the window state that
 * results. drive reads steps such as "click name", "type text", "paste text" and "key Shift+End",
 * resolving names through a ControlLookup built by namedControls. Each key goes to whichever
 * widget has the focus at that moment. differences reads expected lines of the forms "name=text",
 * "name checked", "focus name" and "start name", and returns the mismatches joined by newlines,
 * empty when all hold. Failures are reported through QTest::qFail, so a caller stops once the
 * current test has failed, as drive does.
 */
#include "tests/common/userinput.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace testing {

// Works on the top-level window of whatever widget is given. Returns false when it is not active
// within 20 s.
bool showActive(QWidget* window)
{
    window = window->window();
    window->show();
    window->activateWindow();
    QApplication::setActiveWindow(window);
    // A long ceiling: a real display on a busy machine can take seconds.
    return QTest::qWaitForWindowActive(window, 20000);
}

// The list is moved into the returned lambda. A lookup scans it in order, so with duplicate names
// the first pair wins, and an unknown name gives nullptr.
ControlLookup namedControls(QList<NamedControl> named)
{
    return [named = std::move(named)](const QString& name) -> QWidget* {
        for (const auto& [n, c] : named)
            if (n == name)
                return c;
        return nullptr;
    };
}

QWidget* focused() { return QApplication::focusWidget(); }

void clickOn(QWidget* control)
{
    // Clicking the centre keeps the click inside the control; in a line edit it also places the
    // cursor there.
    QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier, control->rect().center());
}

void type(const QString& text)
{
    // Each key goes where the focus is at that moment: a key may move it.
    for (const QChar c : text) {
        QWidget* w = focused();
        if (!w) {
            QTest::qFail("no widget has the focus to type into", __FILE__, __LINE__);
            return;
        }
        QTest::keyClicks(w, QString(c));
    }
}

void press(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QWidget* w = focused();
    if (!w) {
        QTest::qFail("no widget has the focus to press a key into", __FILE__, __LINE__);
        return;
    }
    // As X delivers it: Delete carries the character 7Fh, which QTest leaves out.
    if (key == Qt::Key_Delete)
        QTest::sendKeyEvent(QTest::Click, w, key, QString(QChar(0x7F)), modifiers);
    else
        QTest::keyClick(w, key, modifiers);
}

// Overwrites the system clipboard first. invokeMethod finds the widget's slot by the name "paste",
// so a widget without such a slot fails the test.
void paste(const QString& text)
{
    QWidget* w = focused();
    if (!w) {
        QTest::qFail("no widget has the focus to paste into", __FILE__, __LINE__);
        return;
    }
    QGuiApplication::clipboard()->setText(text);
    // The box's own Paste, as its context menu gives it: no key goes through a filter.
    if (!QMetaObject::invokeMethod(w, "paste"))
        QTest::qFail("the focus widget has no paste", __FILE__, __LINE__);
}

namespace {

// Recognises at most one prefix, either Ctrl+ or Shift+. "Ctrl+Shift+X", for example, leaves
// "Shift+X", which matches nothing and gives false.
bool keyNamed(QString name, Qt::Key& key, Qt::KeyboardModifiers& modifiers)
{
    modifiers = Qt::NoModifier;
    if (name.startsWith(QLatin1String("Ctrl+"))) {
        modifiers = Qt::ControlModifier;
        name = name.mid(5);
    } else if (name.startsWith(QLatin1String("Shift+"))) {
        modifiers = Qt::ShiftModifier;
        name = name.mid(6);
    }
    if (name.size() == 1 && name.at(0).isLetterOrNumber()) {
        // Qt::Key_A to Key_Z and Key_0 to Key_9 equal the uppercase ASCII codes, so "a" becomes
        // Qt::Key_A.
        key = Qt::Key(name.at(0).toUpper().unicode());
        return true;
    }
    static const std::pair<const char*, Qt::Key> keys[] = {
        {"Enter", Qt::Key_Return},   {"Return", Qt::Key_Return},   {"Tab", Qt::Key_Tab},
        {"Backtab", Qt::Key_Backtab}, {"Escape", Qt::Key_Escape},   {"Backspace", Qt::Key_Backspace},
        {"Up", Qt::Key_Up},           {"Down", Qt::Key_Down},       {"Space", Qt::Key_Space},
        {"Home", Qt::Key_Home},       {"End", Qt::Key_End},         {"Left", Qt::Key_Left},
        {"Right", Qt::Key_Right},    {"Delete", Qt::Key_Delete}};
    for (const auto& [n, k] : keys) {
        if (name == QLatin1String(n)) {
            key = k;
            return true;
        }
    }
    return false;
}

QWidget* control(const ControlLookup& controls, const QString& name)
{
    QWidget* w = controls(name);
    if (!w)
        QTest::qFail(qPrintable(QStringLiteral("no control named \"%1\"").arg(name)), __FILE__, __LINE__);
    return w;
}

QString textOf(QWidget* w)
{
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text();
    if (auto* c = qobject_cast<QComboBox*>(w))
        return c->currentText();
    if (auto* t = qobject_cast<QTextEdit*>(w))
        return t->toPlainText();
    if (auto* t = qobject_cast<QPlainTextEdit*>(w))
        return t->toPlainText();
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        return b->text();
    // A widget type not listed here yields this placeholder, which mismatches any ordinary
    // expected text.
    return QStringLiteral("<no text>");
}

// The name the lookup gives the widget, found by trying the names the table uses.
QString nameOf(QWidget* w, const QStringList& candidates, const ControlLookup& controls)
{
    if (!w)
        return QStringLiteral("nothing");
    for (const QString& n : candidates)
        if (controls(n) == w)
            return n;
    // When no table name matches, the widget is described by its class name and objectName.
    return QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(w->metaObject()->className()), w->objectName());
}

} // namespace

void drive(const QStringList& steps, const ControlLookup& controls)
{
    for (const QString& step : steps) {
        // The verb is the text before the first space and the argument is everything after it,
        // spaces included. "type 7 5", for example, types "7 5".
        const QString verb = step.section(QLatin1Char(' '), 0, 0);
        const QString arg = step.section(QLatin1Char(' '), 1);
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        if (verb == QLatin1String("click")) {
            QWidget* w = control(controls, arg);
            if (!w)
                return;
            clickOn(w);
        } else if (verb == QLatin1String("type")) {
            type(arg);
        } else if (verb == QLatin1String("paste")) {
            paste(arg);
        } else if (verb == QLatin1String("key") && keyNamed(arg, key, modifiers)) {
            press(key, modifiers);
        } else {
            QTest::qFail(qPrintable(QStringLiteral("unknown step \"%1\"").arg(step)), __FILE__, __LINE__);
            return;
        }
        // Also stops after a failure that type, press or paste reported themselves.
        if (QTest::currentTestFailed())
            return;
    }
}

QString differences(const QStringList& expected, const ControlLookup& controls)
{
    // Collects the control names the table mentions, so a wrong focus can be reported by its table
    // name. "focus " and "start " are both six characters long, hence mid(6).
    QStringList names;
    for (const QString& e : expected)
        names << (e.startsWith(QLatin1String("focus ")) || e.startsWith(QLatin1String("start "))
                      ? e.mid(6)
                      : e.section(QLatin1Char('='), 0, 0));
    QStringList out;
    for (const QString& e : expected) {
        // "OK checked" expects button OK to be checked. A line containing '=' is always a text
        // check, even when it ends in " checked".
        for (const bool checked : {true, false}) {
            const QString suffix = checked ? QStringLiteral(" checked") : QStringLiteral(" unchecked");
            if (e.contains(QLatin1Char('=')) || !e.endsWith(suffix))
                continue;
            const QString name = e.chopped(suffix.size());
            auto* b = qobject_cast<QAbstractButton*>(controls(name));
            if (!b)
                out << QStringLiteral("no button named \"%1\"").arg(name);
            else if (b->isChecked() != checked)
                out << QStringLiteral("%1 is not%2").arg(name, suffix);
        }
        if (!e.contains(QLatin1Char('=')) && (e.endsWith(QLatin1String(" checked")) || e.endsWith(QLatin1String(" unchecked"))))
            continue;
        if (e.startsWith(QLatin1String("start "))) {
            // A line edit scrolls to keep its cursor in view: at 0 the text shows from its start.
            auto* box = qobject_cast<QLineEdit*>(controls(e.mid(6)));
            if (!box)
                out << QStringLiteral("no one-line box named \"%1\"").arg(e.mid(6));
            else if (box->cursorPosition() != 0)
                out << QStringLiteral("%1 shows \"%2\" from character %3, not from its start")
                           .arg(e.mid(6), box->text())
                           .arg(box->cursorPosition());
            continue;
        }
        if (e.startsWith(QLatin1String("focus "))) {
            QWidget* want = controls(e.mid(6));
            if (!want)
                out << QStringLiteral("no control named \"%1\"").arg(e.mid(6));
            else if (focused() != want)
                out << QStringLiteral("focus in %1, expected in %2").arg(nameOf(focused(), names, controls), e.mid(6));
            continue;
        }
        // Splits at the first '=' only, so the expected text may itself contain '='. "sum=a=b"
        // checks that control "sum" holds "a=b".
        const QString name = e.section(QLatin1Char('='), 0, 0);
        const QString text = e.section(QLatin1Char('='), 1);
        QWidget* w = controls(name);
        if (!w)
            out << QStringLiteral("no control named \"%1\"").arg(name);
        else if (textOf(w) != text)
            out << QStringLiteral("%1 holds \"%2\", expected \"%3\"").arg(name, textOf(w), text);
    }
    return out.join(QLatin1Char('\n'));
}

} // namespace testing
