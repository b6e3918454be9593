#pragma once
// The detours a user takes away from a box and back, as a user takes them: a menu
// opened and closed with the keyboard, a dialog of the program's own (a real one,
// answered from the keyboard), another window and back. Each runs until the focus
// is back in the window it started from.
#include <QString>
#include <QStringList>
#include <Qt>
#include <memory>

class QWidget;

namespace testing {

// Alt+menuKey opens a menu of the focus widget's window; Escape closes it and
// Escape again leaves the menu bar.
bool openAndCloseMenu(Qt::Key menuKey);

// Alt+menuKey, then itemKey in the menu. The item's command runs within this call
// when it shows a modal window.
void chooseMenuItem(Qt::Key menuKey, Qt::Key itemKey);

// The on-screen prompts (real message boxes, input boxes, file dialogs) while it
// lives, the script again afterwards.
class OnScreenPrompts {
public:
    OnScreenPrompts();
    ~OnScreenPrompts();
    OnScreenPrompts(const OnScreenPrompts&) = delete;
    OnScreenPrompts& operator=(const OnScreenPrompts&) = delete;
};

// The window of that class on show and active, once it is (nullptr when none
// comes within a long ceiling), e.g. "QFileDialog".
QWidget* activeWindowOf(const char* className);

// The next modal dialog that comes up gets `key` typed into its focus widget once
// it is on show; false from answered() while none came.
class DialogAnswer {
public:
    explicit DialogAnswer(Qt::Key key);
    bool answered() const { return *m_answered; }

private:
    std::shared_ptr<bool> m_answered;
};

// Every message box that comes up while it lives is answered as a user answers
// it, once it is on show with the keyboard: Enter, or a click on its first button.
// The texts answered, in order.
class MessageAnswers {
public:
    enum class How { Enter, Click };
    explicit MessageAnswers(How how);
    ~MessageAnswers();
    MessageAnswers(const MessageAnswers&) = delete;
    MessageAnswers& operator=(const MessageAnswers&) = delete;
    QStringList texts() const;

private:
    struct State;
    std::shared_ptr<State> m_state;
};

// Text typed key by key into the focus widget as a user types it past warnings:
// before each key, the wait until no message asks and a widget has the keyboard
// again (the user waits for the window to come back before typing on). False when
// the keyboard never came back.
bool typePastMessages(const QString& text);
// One key pressed the same way.
bool pressPastMessages(Qt::Key key);
// Steps typed the same way: "<" BackSpace, "!" Enter, anything else the text.
bool keysPastMessages(const QStringList& steps);

// The named detours one after another, each starting and ending in the window
// holding the focus: "menu" (Alt+menuKey, closed again), "dialog" (the item
// dialogItem of that menu, a dialog answered with Escape), "window" (the item
// windowItem, another window shown, left with its Alt+backKey; where nothing hands
// the keyboard back then, the user's click on the first window's title bar, which
// activates it without touching its boxes). Returns what went wrong, empty when
// every detour came back to the window it started from.
struct DetourKeys {
    Qt::Key menuKey;
    Qt::Key dialogItem;
    Qt::Key windowItem = Qt::Key_unknown;
    Qt::Key backKey = Qt::Key_unknown;
};
QString takeDetours(const QStringList& detours, const DetourKeys& keys);

} // namespace testing
