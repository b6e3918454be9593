#include "ph/windows/temperaturekeys.h"
#include "core/temperaturetext.h"
#include "platform/prompts.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QTextEdit>

namespace ph {

namespace {

const QString kOutOfRange = QStringLiteral("Data out of range, please try again");

QString textOf(const QWidget* box)
{
    if (auto* line = qobject_cast<const QLineEdit*>(box))
        return line->text();
    if (auto* edit = qobject_cast<const QTextEdit*>(box))
        return edit->toPlainText();
    return {};
}

} // namespace

bool TemperatureKeys::keyPressed(QWidget* box, bool celsius, QKeyEvent* key)
{
    if (m_delivering)
        return false;
    if (judge(box, celsius, false))
        return false; // the key goes on to the box
    // The text before the key is refused: the key goes in first, and what it makes
    // is judged. A key that replaces the refused text brings no message for it.
    {
        const QScopedValueRollback delivering(m_delivering, true);
        QCoreApplication::sendEvent(box, key);
    }
    key->accept(); // delivered, with its propagation: it goes no further
    if (box->isVisible()) // unless the key closed the window (Escape is Cancel)
        judge(box, celsius, true);
    return true;
}

bool TemperatureKeys::judge(QWidget* box, bool celsius, bool refuse)
{
    if (core::typedTemperature(textOf(box), celsius)) {
        m_refused.remove(box);
        return true;
    }
    if (refuse && !m_refused.contains(box)) {
        m_refused.insert(box);
        plat::showMessage(kOutOfRange);
    }
    return false;
}

} // namespace ph
