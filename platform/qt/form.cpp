#include "platform/qt/form.h"
#include "platform/system.h"

#include <QAbstractNativeEventFilter>
#include <QAbstractSpinBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>
#include <algorithm>
#include <utility>
#include <QCoreApplication>
#include <QTimer>
#include <QWindow>
#include <QtGlobal>
#include <cstdlib>
#include <xcb/xcb.h>

namespace plat {

namespace {
QHash<QString, FormRegistry::Factory>& factories()
{
    static QHash<QString, FormRegistry::Factory> table;
    return table;
}
QString key(const QString& name) { return name.toLower(); }
int px(int twips) { return qRound(double(twips) / kTwipsPerPixel); }
int tw(int pixels) { return pixels * kTwipsPerPixel; }
}

QFont designFont(const QString& family, double points, bool bold, bool underline)
{
    QFont f;
    if (family.startsWith(QLatin1String("Times")))
        f.setFamilies({QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif")});
    else
        f.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    f.setPixelSize(qMax(1, qRound(points * 20 / kTwipsPerPixel)));
    f.setBold(bold);
    f.setUnderline(underline);
    return f;
}

namespace {
class EnterPresses : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        static_cast<QAbstractButton*>(watched)->click();
        return true;
    }
};

// Watches one box: tells the program's writes from the user's typing, and the
// program's focus moves from the user's.
class BoxWatcher : public QObject {
public:
    explicit BoxWatcher(QLineEdit* box) : QObject(box), m_box(box)
    {
        // A user's edit signals textEdited and then textChanged with the same text;
        // a change without an edit before it is the program's.
        connect(box, &QLineEdit::textEdited, this, [this](const QString& text) {
            m_edit = text;
            m_editPending = true;
            m_typedSinceFocus = true;
        });
        connect(box, &QLineEdit::textChanged, this, [this](const QString& text) {
            const bool typed = m_editPending && text == m_edit;
            m_editPending = false;
            m_typedCursor = typed;
            if (typed) // an edit that leaves the cursor where it was signals no move
                QTimer::singleShot(0, this, [this] { m_typedCursor = false; });
            else
                home();
        });
        // Writing the text a box already holds moves its cursor to the end without a
        // change; outside the user's keys and clicks, nobody but the program moves
        // the cursor of a box without the focus.
        connect(box, &QLineEdit::cursorPositionChanged, this, [this] {
            // The cursor move of the user's edit that was just signalled. A key that
            // brought a warning reaches the box after the warning's own event loop,
            // before the window has the keyboard back: it is still the user's key.
            const bool typed = std::exchange(m_typedCursor, false);
            if (!typed && !m_userInput && !m_box->hasFocus() && !m_box->hasSelectedText())
                home();
        });
        box->installEventFilter(this);
        if (!box->hasFocus())
            home();
    }

    bool eventFilter(QObject* watched, QEvent* e) override
    {
        // A box being destroyed (its window unloaded while it held the focus) is a
        // plain QWidget by the time its focus leaves: nothing of it is to be kept.
        if (!qobject_cast<QLineEdit*>(watched))
            return false;
        switch (e->type()) {
        case QEvent::KeyPress:
        case QEvent::InputMethod:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Drop:
            // What the user's input does to the box runs within this turn of the event loop.
            if (!m_userInput) {
                m_userInput = true;
                QTimer::singleShot(0, this, [this] { m_userInput = false; });
            }
            break;
        default:
            break;
        }
        if (e->type() == QEvent::FocusIn) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(e)->reason();
            // The box the program handed back for retyping while its window was away.
            if (m_selectOnFocus) {
                m_selectOnFocus = false;
                m_heldWhenLeft = false;
                m_typedSinceFocus = false;
                selectWhole();
                return false;
            }
            // The return from a detour (a menu, a dialog, another window) to the box
            // the user was in: its selection and cursor as they were, so the next key
            // goes where it would have gone before.
            if (m_heldWhenLeft && isDetour(reason)) {
                m_heldWhenLeft = false;
                restoreKept();
                return false;
            }
            // A move by the program, also one made while a message covered the
            // window (the box then gets the focus when the window comes back).
            const bool moved = reason == Qt::OtherFocusReason
                || (reason == Qt::ActiveWindowFocusReason && !m_heldWhenLeft);
            // The Tab key selects the text as well; the selection runs back to the
            // start, so the box shows the text's beginning.
            const bool tabbed = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason
                || reason == Qt::ShortcutFocusReason;
            m_heldWhenLeft = false;
            m_typedSinceFocus = false;
            if (moved || (tabbed && !m_box->hasSelectedText()))
                selectWhole();
        } else if (e->type() == QEvent::FocusOut) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(e)->reason();
            // Before the box's own handling: the menu bar's keyboard mode (Alt, or
            // Escape out of a menu) makes the box drop its selection.
            m_heldWhenLeft = isDetour(reason);
            if (m_heldWhenLeft)
                keep(reason);
            // Leaving a box the user only passed through shows its text from the start again.
            else if (!m_typedSinceFocus)
                home();
        }
        return false;
    }

    // The program hands the box back for its value to be typed again: its text
    // selected, now or when the box next gets the focus (its window may get the
    // keyboard back only after a message has gone).
    void selectForRetyping()
    {
        if (m_box->hasFocus()) {
            m_selectOnFocus = false;
            selectWhole();
        } else {
            m_selectOnFocus = true;
        }
    }

private:
    // The whole text selected from its end back to its start, so the box shows its
    // beginning and the next key replaces it.
    void selectWhole()
    {
        if (!m_box->text().isEmpty())
            m_box->setSelection(int(m_box->text().size()), -int(m_box->text().size()));
    }

    // The focus leaves for a menu, a dialog or another window and comes back the same way.
    static bool isDetour(Qt::FocusReason reason)
    {
        return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason
            || reason == Qt::MenuBarFocusReason;
    }

    // Where a box's selection runs from: its anchor, the cursor when nothing is selected.
    int anchor() const
    {
        if (!m_box->hasSelectedText())
            return m_box->cursorPosition();
        return m_box->cursorPosition() == m_box->selectionStart() ? m_box->selectionEnd() : m_box->selectionStart();
    }

    void keep(Qt::FocusReason reason)
    {
        m_keptText = m_box->text();
        m_keptCursor = m_box->cursorPosition();
        m_keptAnchor = anchor();
        // The box's own focus-out drops its selection for the menu bar only.
        m_keptDropped = reason == Qt::MenuBarFocusReason;
        m_writtenWhileAway = false;
    }

    // Only over a box as the detour left it, or as the user's late keys left it; a
    // selection the program made stays.
    void restoreKept()
    {
        // A text the program wrote meanwhile (a refused value put right, a new
        // reading) is typed over, like a default the program moved the user to.
        if (m_writtenWhileAway) {
            selectWhole();
            return;
        }
        if (m_box->text() != m_keptText)
            return;
        // Qt itself can drop the selection of a box that lost the focus to another
        // window (an activation that arrives late, after a quick Escape); the cursor
        // stays where it was. Only a selection the program made is left alone.
        const bool droppedAway = !m_box->hasSelectedText() && m_box->cursorPosition() == m_keptCursor;
        const int leftAnchor = m_keptDropped ? m_keptCursor : m_keptAnchor;
        if (!droppedAway && (m_box->cursorPosition() != m_keptCursor || anchor() != leftAnchor))
            return;
        if (m_keptAnchor != m_keptCursor)
            m_box->setSelection(m_keptAnchor, m_keptCursor - m_keptAnchor);
    }

    void home()
    {
        // The program's write to a box the user is away from: it shows from its start.
        if (!m_box->hasFocus())
            m_writtenWhileAway = true;
        if (m_box->cursorPosition() != 0 || m_box->hasSelectedText())
            m_box->setCursorPosition(0);
    }

    QLineEdit* m_box;
    QString m_edit;
    bool m_editPending = false;
    bool m_typedCursor = false; // the user's edit was signalled, its cursor move not yet
    bool m_typedSinceFocus = false;
    bool m_heldWhenLeft = false;
    bool m_userInput = false;
    bool m_selectOnFocus = false; // handed back for retyping while away
    // The box as the focus left it for a detour.
    QString m_keptText;
    int m_keptCursor = 0;
    int m_keptAnchor = 0;
    bool m_keptDropped = false;
    bool m_writtenWhileAway = false;
};

// The helpers carry no meta-object of their own: they are found by name.
bool hasHelper(const QObject* owner, const char* name)
{
    return owner->findChild<QObject*>(QLatin1String(name), Qt::FindDirectChildrenOnly) != nullptr;
}

// Qt's X11 layer keeps an activation asked for before it has seen the window mapped
// and carries it out when the map event arrives, even if the window was hidden in
// between. It also takes its own request to the window manager, which reaches it
// through the root window, for the keyboard's arrival. The window manager ignores a
// request for a window that is gone, so no focus event follows to put Qt right, and
// the keys typed would go to the hidden window. Such a request is dropped: a window
// not on show never becomes Qt's focus window.
class HiddenWindowActivation : public QAbstractNativeEventFilter {
public:
    explicit HiddenWindowActivation(xcb_atom_t activeWindow) : m_activeWindow(activeWindow) {}
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
            return false;
        const auto* request = static_cast<const xcb_client_message_event_t*>(message);
        if (request->type != m_activeWindow)
            return false;
        for (QWindow* w : QGuiApplication::allWindows())
            if (w->handle() && xcb_window_t(w->winId()) == request->window)
                return !w->isVisible();
        return false;
    }

private:
    xcb_atom_t m_activeWindow;
};

void ignoreHiddenWindowActivation()
{
    // Only Qt's X11 platform: the offscreen one offers the same interface without a connection.
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c)
        return;
    static const char name[] = "_NET_ACTIVE_WINDOW";
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof name - 1, name), nullptr);
    if (atom) {
        static HiddenWindowActivation filter(atom->atom);
        qApp->installNativeEventFilter(&filter);
    }
    std::free(atom);
}

class ActivateOnShow : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::Show) {
            auto* w = static_cast<QWidget*>(watched);
            w->raise();
            w->activateWindow();
        }
        return false;
    }
};
}

void pressOnEnter(QAbstractButton* button)
{
    if (auto* push = qobject_cast<QPushButton*>(button)) {
        push->setAutoDefault(false);
        push->setDefault(false);
    }
    if (hasHelper(button, "pellaroEnterPresses"))
        return;
    auto* helper = new EnterPresses(button);
    helper->setObjectName(QStringLiteral("pellaroEnterPresses"));
    button->installEventFilter(helper);
}

void watchBoxes(QWidget* window)
{
    for (QLineEdit* box : window->findChildren<QLineEdit*>()) {
        // The boxes inside a list or a spin box belong to their own control.
        QWidget* parent = box->parentWidget();
        if (qobject_cast<QComboBox*>(parent) || qobject_cast<QAbstractSpinBox*>(parent))
            continue;
        if (hasHelper(box, "pellaroBoxWatcher"))
            continue;
        auto* watcher = new BoxWatcher(box);
        watcher->setObjectName(QStringLiteral("pellaroBoxWatcher"));
    }
}

void focusForRetyping(QLineEdit* box)
{
    // Found by name: the watcher carries no meta-object of its own.
    auto* watcher = static_cast<BoxWatcher*>(
        box->findChild<QObject*>(QStringLiteral("pellaroBoxWatcher"), Qt::FindDirectChildrenOnly));
    box->setFocus(Qt::OtherFocusReason);
    if (watcher)
        watcher->selectForRetyping();
}

void makeReadout(QWidget* box, bool readout)
{
    if (auto* line = qobject_cast<QLineEdit*>(box))
        line->setReadOnly(readout);
    else if (auto* text = qobject_cast<QTextEdit*>(box))
        text->setReadOnly(readout);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(box))
        plain->setReadOnly(readout);
    box->setFocusPolicy(readout ? Qt::ClickFocus : Qt::StrongFocus);
}

void chainInVisualOrder(QList<QWidget*> controls)
{
    controls.removeAll(nullptr);
    auto topOf = [](const QWidget* w) { return w->mapTo(w->window(), QPoint(0, 0)); };
    std::stable_sort(controls.begin(), controls.end(), [&](const QWidget* a, const QWidget* b) {
        const QPoint pa = topOf(a);
        const QPoint pb = topOf(b);
        const int rowTolerance = qMin(a->height(), b->height()) / 2;
        if (qAbs(pa.y() - pb.y()) > rowTolerance)
            return pa.y() < pb.y();
        return pa.x() < pb.x();
    });
    for (int i = 0; i + 1 < controls.size(); ++i)
        QWidget::setTabOrder(controls[i], controls[i + 1]);
}

QWidget* frontWindow() { return FormRegistry::instance().front(); }

void activateFront()
{
    if (QWidget* w = frontWindow()) {
        w->raise();
        w->activateWindow();
    }
}

void activateOnShow(QWidget* window)
{
    if (hasHelper(window, "pellaroActivateOnShow"))
        return;
    auto* helper = new ActivateOnShow(window);
    helper->setObjectName(QStringLiteral("pellaroActivateOnShow"));
    window->installEventFilter(helper);
}

Form::Form(QWidget* parent) : QDialog(parent)
{
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
}

void Form::setGeometryTwips(int left, int top, int width, int height)
{
    setGeometry(px(left), px(top), px(width), px(height));
}

int Form::widthTwips() const { return tw(width()); }
int Form::heightTwips() const { return tw(height()); }
int Form::leftTwips() const { return tw(geometry().x()); }
int Form::topTwips() const { return tw(geometry().y()); }

void Form::placeTwips(QWidget* w, int left, int top, int width, int height)
{
    w->setGeometry(px(left), px(top), px(width), px(height));
}

void Form::unloadSelf() { FormRegistry::instance().unload(m_name); }

void Form::closeEvent(QCloseEvent* event)
{
    // Only the window's own paths close it (through the registry's unload, which
    // hides it); a close from outside goes to the window's own choice.
    event->ignore();
    if (!m_unloading)
        closeRequested();
}

void Form::reject() {}

void Form::setVisible(bool visible)
{
    // Before the dialog shows: a shown dialog makes its first auto-default button
    // the default, which Enter in any box would then press.
    if (visible) {
        for (QAbstractButton* b : findChildren<QAbstractButton*>()) {
            // Dialogs opened over this window keep their own default buttons; a
            // check box or an option button takes Space alone.
            if (b->window() == this && (qobject_cast<QPushButton*>(b) || qobject_cast<QToolButton*>(b)))
                pressOnEnter(b);
        }
        watchBoxes(this);
    }
    // Only a window that holds the keyboard, or was the last one asked to take it,
    // hands it on: one going behind the window the user types in leaves it there.
    // Asked before it hides, which makes Qt forget the first.
    const bool holdsKeyboard = !visible && isWindow() && isVisible()
        && (QApplication::activeWindow() == this || FormRegistry::instance().front() == this);
    QDialog::setVisible(visible);
    if (holdsKeyboard && !isVisible())
        FormRegistry::instance().handOnKeyboard(this);
    // A window the program shows is the one the user works in next: it comes to
    // the front and takes the keyboard, with a window manager or without one.
    if (visible && isWindow() && isVisible()) {
        FormRegistry::instance().noteFront(this);
        raise();
        activateWindow();
    }
}

FormRegistry& FormRegistry::instance()
{
    static FormRegistry registry;
    return registry;
}

void FormRegistry::registerFactory(const QString& name, Factory factory)
{
    factories().insert(key(name), std::move(factory));
}

bool FormRegistry::isRegistered(const QString& name) const { return factories().contains(key(name)); }

QStringList FormRegistry::registeredNames() { return factories().keys(); }

void FormRegistry::assertKnown(const QString& name) const
{
    Q_ASSERT_X(isRegistered(name), "FormRegistry", qPrintable(QStringLiteral("unknown window ") + name));
    Q_UNUSED(name);
}

bool FormRegistry::isLoaded(const QString& name) const { return find(name) != nullptr; }

bool FormRegistry::isVisible(const QString& name) const
{
    Form* f = find(name);
    return f && f->isVisible();
}

Form* FormRegistry::find(const QString& name) const
{
    assertKnown(name);
    auto it = m_loaded.constFind(key(name));
    return it == m_loaded.constEnd() ? nullptr : it->data();
}

Form* FormRegistry::touch(const QString& name)
{
    if (Form* f = find(name))
        return f;
    auto it = factories().constFind(key(name));
    Q_ASSERT_X(it != factories().constEnd(), "FormRegistry::touch", qPrintable(name));
    if (it == factories().constEnd())
        return nullptr;
    Form* f = (*it)();
    f->m_name = name;
    f->setObjectName(name);
    m_loaded.insert(key(name), f);
    // Before the load: the texts it writes already show from their start.
    watchBoxes(f);
    f->onLoad();
    return find(name); // the load may have unloaded the window again
}

void FormRegistry::load(const QString& name) { touch(name); }

void FormRegistry::unload(const QString& name)
{
    Form* f = find(name); // asserts an unknown name
    if (!f || f->m_unloading)
        return;
    f->m_unloading = true;
    f->onUnload();
    m_loaded.remove(key(name));
    f->hide(); // ends a modal exec
    // A window whose modal display has not returned yet is still in use there.
    if (f->m_modalDepth == 0 && f->deleteAtUnload())
        delete f;
    else
        f->deleteLater();
    if (quitWhenNoneVisible) {
        // Checked once the current handler is done: it may show the next window.
        QTimer::singleShot(0, [this] {
            for (const auto& w : std::as_const(m_loaded))
                if (w && w->isVisible())
                    return;
            QCoreApplication::quit();
        });
    }
}

void FormRegistry::followActivation()
{
    if (m_following || !qApp)
        return;
    m_following = true;
    ignoreHiddenWindowActivation();
    QObject::connect(qApp, &QApplication::focusChanged, qApp, [this](QWidget*, QWidget* now) {
        QWidget* window = now ? now->window() : nullptr;
        if (qobject_cast<Form*>(window))
            noteFront(window);
    });
}

void FormRegistry::noteFront(QWidget* window)
{
    followActivation();
    m_activated.removeAll(QPointer<QWidget>(window));
    m_activated.removeAll(QPointer<QWidget>());
    m_activated.prepend(window);
}

QWidget* FormRegistry::front() const
{
    for (const QPointer<QWidget>& w : m_activated)
        if (w && w->isVisible())
            return w;
    return nullptr;
}

void FormRegistry::giveBackActivation(const Form* closed)
{
    QWidget* active = QApplication::activeWindow();
    if (active && active != closed && active->isVisible())
        return;
    for (const QPointer<QWidget>& w : std::as_const(m_activated))
        if (w && w != closed && w->isVisible()) {
            w->raise();
            w->activateWindow();
            return;
        }
}

void FormRegistry::handOnKeyboard(const Form* gone)
{
    // A dialog that is asking keeps the keyboard.
    QWidget* next = QApplication::activeModalWidget();
    if (!next || next == gone || !next->isVisible())
        next = front();
    if (!next)
        return;
    next->raise();
    // Asked of the system also when Qt still takes the window for the active one:
    // the keyboard may be in the window that went, on its way to the root window.
    if (QWindow* w = next->windowHandle())
        w->requestActivate();
}

void FormRegistry::showModeless(const QString& name)
{
    followActivation();
    if (Form* f = touch(name)) {
        f->setModal(false);
        f->show();
        // Also when it was on show already, behind the window that asks for it.
        noteFront(f);
        f->raise();
        f->activateWindow();
    }
}

void FormRegistry::showModal(const QString& name)
{
    followActivation();
    Form* f = touch(name);
    if (!f)
        return;
    QPointer<Form> guard(f);
    ++f->m_modalDepth;
    if (modalHandler) {
        f->setModal(true);
        f->show();
        auto handler = modalHandler; // the handler may replace itself
        handler(f);
        if (guard && guard->isVisible())
            guard->hide();
    } else {
        f->exec();
    }
    if (guard)
        --guard->m_modalDepth;
    giveBackActivation(guard.data());
}

void FormRegistry::hide(const QString& name)
{
    if (Form* f = find(name))
        f->hide();
}

void FormRegistry::stopTimer(const QString& name)
{
    if (Form* f = find(name))
        f->stopTimer();
}

void FormRegistry::resumeTimer(const QString& name)
{
    if (Form* f = find(name))
        f->resumeTimer();
}

void FormRegistry::unloadAll()
{
    const auto names = m_loaded.keys();
    for (const QString& n : names)
        if (Form* f = find(n))
            unload(f->formName());
}

} // namespace plat
