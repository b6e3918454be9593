/*
 * Drives the real Qt event loop the way a keyboard user would, to check that the focus comes back
 * to a window after the user leaves it. Small helpers press Alt+key on the focus widget, find the
 * popup menu, and poll with QTest::qWaitFor against a 20-second ceiling. takeDetours chains these
 * per named detour and, after each one, checks that the focus is back in the window it started
 * from. DialogAnswer and MessageAnswers arm 20 ms timers owned by qApp before a dialog opens, so
 * their ticks run inside the dialog's own modal loop and type the answer there. The *PastMessages
 * functions wait before and after each key until no message box holds the keyboard, which lets a
 * MessageAnswers clear warnings in between.
 */
#include "tests/common/detours.h"
#include "platform/qt/qtprompts.h"
#include "tests/common/testsupport.h"

#include <QApplication>
#include <QAbstractButton>
#include <QDialog>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

namespace testing {

namespace {

// A long ceiling: a real display on a busy machine can take seconds.
constexpr int kCeilingMs = 20000;

// Polls until an active popup exists and is visible, returning it, or nullptr when none comes
// within the ceiling.
QWidget* popup()
{
    QWidget* p = nullptr;
    (void)QTest::qWaitFor([&] { return (p = QApplication::activePopupWidget()) && p->isVisible(); }, kCeilingMs);
    return p;
}

// QTest needs a target widget, so without a focus widget nothing is sent and the caller gets
// false. Sending to the focus widget lets Qt resolve the Alt shortcut as it would for a real key.
bool pressAlt(Qt::Key key)
{
    QWidget* w = QApplication::focusWidget();
    if (!w)
        return false;
    QTest::keyClick(w, key, Qt::AltModifier);
    return true;
}

} // namespace

// Returns false at the first step that fails: no focus, no popup, or a popup still open after
// Escape.
bool openAndCloseMenu(Qt::Key menuKey)
{
    if (!pressAlt(menuKey))
        return false;
    QWidget* menu = popup();
    if (!menu)
        return false;
    QTest::keyClick(menu, Qt::Key_Escape);
    if (!QTest::qWaitFor([] { return !QApplication::activePopupWidget(); }, kCeilingMs))
        return false;
    // Escape out of a menu leaves the menu bar waiting for keys.
    if (auto* bar = qobject_cast<QMenuBar*>(QApplication::focusWidget()))
        QTest::keyClick(bar, Qt::Key_Escape);
    return true;
}

// Returns nothing, because an item that opens a modal window only returns once that window closes.
// Callers check the outcome through a DialogAnswer or the window that came up.
void chooseMenuItem(Qt::Key menuKey, Qt::Key itemKey)
{
    if (!pressAlt(menuKey))
        return;
    if (QWidget* menu = popup())
        QTest::keyClick(menu, itemKey);
}

// The function-local static outlives every OnScreenPrompts, so the pointer given to setPrompts
// stays valid after this object is gone.
OnScreenPrompts::OnScreenPrompts()
{
    static plat::QtPrompts onScreen;
    plat::setPrompts(&onScreen);
}

// Puts back the scripted prompts specifically, not whatever was installed before construction.
OnScreenPrompts::~OnScreenPrompts() { plat::setPrompts(&testing::prompts()); }

// Matches through QObject::inherits, so subclasses of className count too. If several windows
// match, the last one in topLevelWidgets order is kept.
QWidget* activeWindowOf(const char* className)
{
    QWidget* found = nullptr;
    (void)QTest::qWaitFor(
        [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->inherits(className) && w->isVisible() && w->isActiveWindow())
                    found = w;
            return found != nullptr;
        },
        kCeilingMs);
    return found;
}

// The lambda holds its own copies of the shared flag and counter, so the DialogAnswer may be
// destroyed while the timer still ticks. `before` excludes a modal window already open at
// construction. Readiness also requires the focus inside the dialog, so the key cannot land in the
// window underneath.
DialogAnswer::DialogAnswer(Qt::Key key) : m_answered(std::make_shared<bool>(false))
{
    QPointer<QWidget> before = QApplication::activeModalWidget();
    auto* timer = new QTimer(qApp);
    timer->setInterval(20);
    auto answered = m_answered;
    auto waited = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, timer, [=] {
        QWidget* dialog = QApplication::activeModalWidget();
        const bool ready = dialog && dialog != before && dialog->isVisible() && dialog->isActiveWindow()
                           && QApplication::focusWidget() && QApplication::focusWidget()->window() == dialog;
        if (ready) {
            *answered = true;
            QTest::keyClick(QApplication::focusWidget(), key);
        }
        // The counter adds intervals rather than measuring time. At 20 ms, 1000 ticks reach 20000,
        // which is not above the ceiling, so the timer gives up on tick 1001 at 20020. The timer
        // is also deleted right after the one answer is typed.
        if (ready || (*waited += timer->interval()) > kCeilingMs)
            timer->deleteLater();
    });
    timer->start();
}

// `texts` collects the answered messages in order; the QPointer turns null once the timer is
// deleted, which the destructor relies on.
struct MessageAnswers::State {
    QStringList texts;
    QPointer<QTimer> timer;
};

// The timer holds only a weak_ptr, so after the MessageAnswers is destroyed, lock fails and
// pending ticks do nothing. The property set on the box marks it answered, since the timer ticks
// again before the box has closed.
MessageAnswers::MessageAnswers(How how) : m_state(std::make_shared<State>())
{
    auto* timer = new QTimer(qApp);
    timer->setInterval(20);
    m_state->timer = timer;
    std::weak_ptr<State> state = m_state;
    QObject::connect(timer, &QTimer::timeout, timer, [state, how] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QWidget* focus = QApplication::focusWidget();
        if (!box || !box->isVisible() || !box->isActiveWindow() || !focus || focus->window() != box)
            return;
        const auto s = state.lock();
        if (!s || box->property("pellaroAnswered").toBool())
            return;
        box->setProperty("pellaroAnswered", true);
        s->texts << box->text();
        if (how == How::Enter) {
            // Return goes to the box's focus widget, so the box handles it as it would a key from
            // the user.
            QTest::keyClick(focus, Qt::Key_Return);
        } else if (!box->buttons().isEmpty()) {
            // Which button comes first is the order QMessageBox::buttons() gives.
            QAbstractButton* ok = box->buttons().constFirst();
            QTest::mouseClick(ok, Qt::LeftButton, Qt::NoModifier, ok->rect().center());
        }
    });
    timer->start();
}

// Deferred deletion, skipped when the timer has already deleted itself.
MessageAnswers::~MessageAnswers()
{
    if (m_state->timer)
        m_state->timer->deleteLater();
}

QStringList MessageAnswers::texts() const { return m_state->texts; }

namespace {
// True once the focus widget sits in an active window that is not a QMessageBox, meaning any
// warning has been answered.
bool keyboardBack()
{
    return QTest::qWaitFor(
        [] {
            QWidget* f = QApplication::focusWidget();
            return f && !qobject_cast<QMessageBox*>(f->window()) && f->window()->isActiveWindow();
        },
        kCeilingMs);
}
} // namespace

// Waits before every character, because the previous key may have raised a warning. The last wait
// catches a warning raised by the final key.
bool typePastMessages(const QString& text)
{
    for (const QChar c : text) {
        if (!keyboardBack())
            return false;
        QTest::keyClicks(QApplication::focusWidget(), QString(c));
    }
    return keyboardBack();
}

bool pressPastMessages(Qt::Key key)
{
    if (!keyboardBack())
        return false;
    QTest::keyClick(QApplication::focusWidget(), key);
    return keyboardBack();
}

// Only a whole step equal to "<" or "!" is a key. For example, {"12","<","!"} types 1 and 2, then
// Backspace, then Enter, while "<x" is typed as text. Stops at the first step whose keyboard never
// came back.
bool keysPastMessages(const QStringList& steps)
{
    for (const QString& step : steps) {
        const bool done = step == QLatin1String("<")   ? pressPastMessages(Qt::Key_Backspace)
                          : step == QLatin1String("!") ? pressPastMessages(Qt::Key_Return)
                                                       : typePastMessages(step);
        if (!done)
            return false;
    }
    return true;
}

// Stops at the first failure and returns its description. A name it does not know fails without
// running anything.
QString takeDetours(const QStringList& detours, const DetourKeys& keys)
{
    QWidget* start = QApplication::focusWidget();
    if (!start)
        return QStringLiteral("nothing has the focus before the detours");
    QWidget* origin = start->window();
    // Focus on the QMenuBar does not count as back: after Alt the bar holds the focus while still
    // being in the origin window.
    const auto backInOrigin = [origin] {
        return QTest::qWaitFor(
            [origin] {
                QWidget* f = QApplication::focusWidget();
                return f && f->window() == origin && !qobject_cast<QMenuBar*>(f) && origin->isActiveWindow();
            },
            kCeilingMs);
    };
    for (const QString& detour : detours) {
        if (detour == QLatin1String("menu")) {
            if (!openAndCloseMenu(keys.menuKey))
                return QStringLiteral("the menu did not open and close");
        } else if (detour == QLatin1String("dialog")) {
            // Must be armed before chooseMenuItem, because the dialog's modal loop runs inside
            // that call. By the time the call returns, Escape has already been typed.
            const DialogAnswer answer(Qt::Key_Escape);
            chooseMenuItem(keys.menuKey, keys.dialogItem);
            if (!answer.answered())
                return QStringLiteral("no dialog came up");
        } else if (detour == QLatin1String("window")) {
            chooseMenuItem(keys.menuKey, keys.windowItem);
            // A QPointer, so the check after Alt+backKey sees null if the other window is deleted
            // rather than hidden.
            QPointer<QWidget> other;
            if (!QTest::qWaitFor(
                    [&] {
                        other = QApplication::activeWindow();
                        return other && other != origin && QApplication::focusWidget()
                               && QApplication::focusWidget()->window() == other;
                    },
                    kCeilingMs))
                return QStringLiteral("no other window took the keyboard");
            // The result is not checked here; a failure shows up in the wait that follows.
            pressAlt(keys.backKey);
            if (!QTest::qWaitFor([&] { return !other || !other->isVisible(); }, kCeilingMs))
                return QStringLiteral("the other window stayed on show");
            // Where nothing hands the keyboard back, the user clicks the window's
            // title bar: that activates it without touching its boxes.
            if (!QTest::qWaitFor([origin] { return origin->isActiveWindow(); }, 1000)
                && !QApplication::activeWindow()) {
                // Only reached when the origin is still not active after one second and no window
                // is active at all.
                origin->activateWindow();
                QApplication::setActiveWindow(origin);
            }
        } else {
            return QStringLiteral("no detour named ") + detour;
        }
        // Reports the class name of the window that has the keyboard, or "nothing", next to the
        // origin's class name.
        if (!backInOrigin()) {
            QWidget* f = QApplication::focusWidget();
            return QStringLiteral("after the %1 the keyboard is in %2, not back in %3")
                .arg(detour, f ? QString::fromLatin1(f->window()->metaObject()->className()) : QStringLiteral("nothing"),
                     QString::fromLatin1(origin->metaObject()->className()));
        }
    }
    // An empty string means every detour came back.
    return QString();
}

} // namespace testing
