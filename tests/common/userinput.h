#pragma once
// Keys and clicks delivered the way a user's are: the mouse at a control's place,
// the keyboard into whatever holds the focus. A test that sends keys straight to
// a chosen box cannot see a focus that went elsewhere.
#include <QString>
#include <QStringList>
#include <QTest>
#include <functional>
#include <utility>

class QWidget;

namespace testing {

// Shows the window and makes it the active one, so the focus is real even on the
// offscreen platform. False when the window never became active.
bool showActive(QWidget* window);

// The widget that holds the keyboard focus, or nullptr.
QWidget* focused();

// A left click at the middle of the control.
void clickOn(QWidget* control);
// Text typed key by key into the focus widget.
void type(const QString& text);
// One key pressed into the focus widget, carrying the character X gives it
// (Delete carries 7Fh).
void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// The text pasted into the focus widget through its own Paste (as its context
// menu gives it), over the selection.
void paste(const QString& text);

// A window's controls by the short names a test table uses ("box3", "OK", ...).
using ControlLookup = std::function<QWidget*(const QString& name)>;
// A lookup over a fixed list of names and their controls; an unlisted name finds nothing.
using NamedControl = std::pair<QString, QWidget*>;
ControlLookup namedControls(QList<NamedControl> named);

// Runs the steps of a key table, one after another:
//   "click NAME"  a click on the control,
//   "type TEXT"   the text typed into the focus widget,
//   "paste TEXT"  the text pasted into the focus widget,
//   "key KEY"     Enter, Return, Tab, Backtab, Escape, Backspace, Up, Down, Left,
//                 Right, Space,
//                 Home, End, Delete (with X's 7Fh), a letter or digit, each with an optional "Ctrl+" or "Shift+"
//                 before it ("Home", "Shift+End" selects a box's line).
// Fails the test on a step it does not know or a name the lookup does not know.
void drive(const QStringList& steps, const ControlLookup& controls);

// What the window should show afterwards:
//   "NAME=TEXT"   the control's text (a line edit, text edit, combo box or button),
//   "focus NAME"  where the focus is,
//   "start NAME"  a one-line box shows its text from the first character,
//   "NAME checked" / "NAME unchecked"  a check box or option button.
// Returns the differences, one a line; empty when everything matches.
QString differences(const QStringList& expected, const ControlLookup& controls);

} // namespace testing

// Drives a key table's steps and compares what the window then shows.
#define DRIVE_AND_CHECK(steps, expected, controls)                                                                     \
    do {                                                                                                               \
        ::testing::drive((steps), (controls));                                                                         \
        if (QTest::currentTestFailed())                                                                                \
            return;                                                                                                    \
        const QString diff_ = ::testing::differences((expected), (controls));                                          \
        QVERIFY2(diff_.isEmpty(), qPrintable(diff_));                                                                  \
    } while (false)
