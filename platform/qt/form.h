#pragma once
// Base of every window and the registry that loads windows by name on first touch.
// Modal display is QDialog::exec (or the test's modal handler); modeless is show.
#include "platform/windows.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QFont>
#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>

namespace plat {

// A font of the old design ("MS Sans Serif", "Arial", "Times New Roman") at a point
// size, on the metric-compatible faces this platform has, sized for twip layouts.
QFont designFont(const QString& family, double points, bool bold, bool underline = false);

// Enter on the button, when it has the focus, presses it as Space does,
// without making it the window's default button for Enter in a box. Every
// window's buttons get this when the window is shown; calling it again on the
// same button changes nothing.
void pressOnEnter(QAbstractButton* button);

// The one-line input boxes of a window, now and on each later call: a text the
// program writes into a box leaves it showing the text's beginning (what the user
// types stays as typed), and a box the program moves the focus into selects the
// text it holds, so typing replaces a default instead of adding to it. The boxes
// of a window are watched from its load on; calling it again changes nothing.
void watchBoxes(QWidget* window);

// The program refused the value typed into a watched box and hands the box back:
// it takes the focus with its text selected, so the next key replaces the text
// instead of adding to it; also where the box has the focus already, or its window
// gets the keyboard back only after the message that said why.
void focusForRetyping(QLineEdit* box);

// A box that shows a reading or a result: the user reads it, selects and copies
// from it, but cannot type into it, and the Tab key passes it by.
// With false the box takes typing and the Tab key again.
void makeReadout(QWidget* box, bool readout = true);

// Chains the keyboard (tab) order of the controls by their places on screen: row
// by row from the top, left to right within a row. Controls whose tops lie within
// half a control's height share a row.
void chainInVisualOrder(QList<QWidget*> controls);

// The window in front: the window last shown or activated that is still on show.
// Null when none is.
QWidget* frontWindow();
// Raises and activates the window in front, so the keyboard follows it also where
// no window manager hands it over (after a message box, for one).
void activateFront();
// The window raises and activates itself each time it is shown.
void activateOnShow(QWidget* window);

class Form : public QDialog {
    Q_OBJECT
public:
    explicit Form(QWidget* parent = nullptr);
    const QString& formName() const { return m_name; }

    // The window's load handling; runs once, right after construction.
    virtual void onLoad() {}
    // The window's unload handling; runs before the window goes away.
    virtual void onUnload() {}
    // Stops the window's measuring timer, where it has one.
    virtual void stopTimer() {}
    // Switches the window's measuring timer on again, where it has one.
    virtual void resumeTimer() {}

    // Client size and position in twips.
    void setGeometryTwips(int left, int top, int width, int height);
    int widthTwips() const;
    int heightTwips() const;
    int leftTwips() const;
    int topTwips() const;
    // Places and sizes a child widget in twips.
    static void placeTwips(QWidget* w, int left, int top, int width, int height);

    // Unloads this window through the registry.
    void unloadSelf();

    // Whether an unload may delete the window at once. By default the deletion
    // waits until the event loop that ran the unload gets control back, because
    // the window's own code may be running under the unload; but a caller that
    // unloads it and then opens a modal window (a series of samples) leaves it
    // alive until that caller returns. A window whose own code never leads to its
    // unload by name says so here, and is gone when its unload returns.
    virtual bool deleteAtUnload() const { return false; }

    // The window manager asks the window to close (its title-bar close, Alt+F4).
    // No window of the program has a close box of its own, so by default the
    // request is refused; a window with an Exit or a Cancel routes it there.
    // Nothing may end the program here without the Exit question.
    virtual void closeRequested() {}

    // No window has a default button: Enter acts as a click only on the button
    // that has the focus, and elsewhere does what the focused control gives it.
    void setVisible(bool visible) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override; // Escape must not bypass the window's own buttons

private:
    friend class FormRegistry;
    QString m_name;
    bool m_unloading = false;
    int m_modalDepth = 0; // shown modal by the registry, its modal display not yet returned
};

class FormRegistry : public WindowRegistry {
public:
    using Factory = std::function<Form*()>;
    static FormRegistry& instance();
    static void registerFactory(const QString& name, Factory factory);

    bool isRegistered(const QString& name) const override;
    // Every registered window name, in no particular order.
    static QStringList registeredNames();
    bool isLoaded(const QString& name) const override;
    bool isVisible(const QString& name) const override;
    void load(const QString& name) override;
    void unload(const QString& name) override;
    void showModeless(const QString& name) override;
    void showModal(const QString& name) override;
    void hide(const QString& name) override;
    void stopTimer(const QString& name) override;
    void resumeTimer(const QString& name) override;

    // The loaded window, loading it first (touching a window loads it).
    Form* touch(const QString& name);
    template <class T> T* get(const QString& name) { return qobject_cast<T*>(touch(name)); }
    // The loaded window or null; never loads.
    Form* find(const QString& name) const;
    template <class T> T* findAs(const QString& name) const { return qobject_cast<T*>(find(name)); }

    // Unloads every window (end of program, between tests).
    void unloadAll();

    // The window last shown or activated that is still on show, or null.
    QWidget* front() const;
    // The window comes to the front of the list (it was shown or activated).
    void noteFront(QWidget* window);
    // The window that held the keyboard went (hidden, closed or unloaded): the
    // dialog that is asking, or else the window in front, takes it, also where no
    // window manager hands it over.
    void handOnKeyboard(const Form* gone);

    // Tests answer modal windows here instead of running a nested event loop; the
    // handler must close (hide or unload) the window before it returns.
    std::function<void(Form*)> modalHandler;
    // The program ends once an unload leaves no window on show.
    bool quitWhenNoneVisible = false;

private:
    // Every call but isRegistered takes only names of registered windows: an
    // unknown name is a fault of the caller and asserts in debug builds.
    void assertKnown(const QString& name) const;
    // Without a window manager nobody hands the keyboard back when a modal window
    // closes: the window that had it last and is still on show gets it again.
    void followActivation();
    void giveBackActivation(const Form* closed);
    QHash<QString, QPointer<Form>> m_loaded;
    QList<QPointer<QWidget>> m_activated; // most recently shown or active first
    bool m_following = false;
};

template <class T> struct FormRegistration {
    explicit FormRegistration(const char* name)
    {
        FormRegistry::registerFactory(QString::fromLatin1(name), [] { return new T; });
    }
};

} // namespace plat

// Registers a window class under its own class name.
#define PELLARO_REGISTER_FORM(Class) \
    static const ::plat::FormRegistration<Class> pellaroFormRegistration_##Class(#Class)
