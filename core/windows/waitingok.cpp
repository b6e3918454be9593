/*
 * Watches a dialog's OK and its focusable controls through one event filter. Tab and clicks mark a
 * focus move as the user's own, so only such a move makes another button a choice. Enter on an
 * unchosen button while OK is off is swallowed and asks for OK. ask() then records where the focus
 * stood, and OK's turning on moves the focus there only if it has not moved since.
 */
#include "core/windows/waitingok.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QTimer>

namespace core {

WaitingOk::WaitingOk(QAbstractButton* ok) : QObject(ok), m_ok(ok)
{
    ok->installEventFilter(this);
    // Controls created after this constructor runs are not watched.
    for (QWidget* w : ok->window()->findChildren<QWidget*>())
        if (w != ok && w->focusPolicy() != Qt::NoFocus)
            w->installEventFilter(this);
}

void WaitingOk::ask()
{
    if (m_ok->isEnabled())
        m_ok->setFocus(Qt::OtherFocusReason);
    else
        m_askedFrom = QApplication::focusWidget();
}

void WaitingOk::reset()
{
    m_askedFrom = nullptr;
    m_chosen = nullptr;
    m_focusChosen = false;
}

void WaitingOk::noteUserMove()
{
    m_focusChosen = true;
    // The focus change the key or click makes runs within this turn of the event loop.
    if (!m_userMove) {
        m_userMove = true;
        // The zero timer clears the flag after this turn, so only FocusIn events caused by this
        // key or click see it set.
        QTimer::singleShot(0, this, [this] { m_userMove = false; });
    }
}

bool WaitingOk::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        noteUserMove();
        break;
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
            noteUserMove();
        } else if ((key == Qt::Key_Return || key == Qt::Key_Enter) && watched != m_ok && !m_ok->isEnabled()
                   && qobject_cast<QAbstractButton*>(watched) && watched != m_chosen) {
            ask();
            return true; // not a press of the button the focus fell to
        }
        break;
    }
    case QEvent::FocusIn:
        if (watched != m_ok && qobject_cast<QAbstractButton*>(watched))
            m_chosen = m_userMove ? static_cast<QWidget*>(watched) : nullptr;
        break;
    case QEvent::EnabledChange:
        if (watched == m_ok && m_ok->isEnabled()) {
            // Focus unchanged since Enter asked, so the user has not gone on.
            if (m_askedFrom && m_askedFrom == QApplication::focusWidget())
                m_ok->setFocus(Qt::OtherFocusReason);
            m_askedFrom = nullptr;
        }
        break;
    default:
        break;
    }
    return false;
}

} // namespace core
