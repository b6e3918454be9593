/*
 * Defers actions until the program has no question up. add() runs an action at once when nothing
 * is asked and nothing is queued. Otherwise it queues the action, filters application events for
 * windows being hidden and posts a zero-delay check. runDue() then runs the queued actions in
 * order while no question is up.
 */
#include "platform/qt/questionwait.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace plat {

bool modalWindowUp() { return QApplication::activeModalWidget() != nullptr; }

QuestionWait::QuestionWait(std::function<bool()> asking) : m_asking(std::move(asking)) {}

QuestionWait::~QuestionWait() { watch(false); }

void QuestionWait::add(QObject* context, std::function<void()> action)
{
    // The action is also queued while runDue() is working or while earlier actions wait, so it
    // never runs ahead of ones added before it.
    if (!m_running && m_waiting.isEmpty() && !m_asking()) {
        action();
        return;
    }
    m_waiting.append({QPointer<QObject>(context), context != nullptr, std::move(action)});
    watch(true);
    check();
}

void QuestionWait::check()
{
    // At most one check is posted at a time, so many windows hidden in one turn give one run.
    if (m_checkPosted || m_waiting.isEmpty())
        return;
    m_checkPosted = true;
    QTimer::singleShot(0, this, [this] {
        m_checkPosted = false;
        runDue();
    });
}

void QuestionWait::runDue()
{
    // An action that opens a dialog spins a nested event loop, whose posted check could otherwise
    // re-enter here.
    if (m_running)
        return;
    m_running = true;
    // One at a time: an action may ask a question of its own, which the next waits for.
    while (!m_waiting.isEmpty() && !m_asking()) {
        const Waiting w = m_waiting.takeFirst();
        // hasContext separates a null context given on purpose from a given context that has since
        // been destroyed; the latter's action is dropped unrun.
        if (!w.hasContext || w.context)
            w.action();
    }
    m_running = false;
    if (m_waiting.isEmpty())
        watch(false);
}

void QuestionWait::watch(bool on)
{
    if (on == m_watching || !qApp)
        return;
    m_watching = on;
    if (on)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

bool QuestionWait::eventFilter(QObject* watched, QEvent* event)
{
    // A window that goes off screen may have been the question.
    if (event->type() == QEvent::Hide && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow())
        check();
    return false;
}

} // namespace plat
