#include "ph/windows/temperaturekeys.h"
#include "core/checked.h"
#include "core/tables.h"
#include "core/numtext.h"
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

// setText, never clear(): a line edit counts a clear() as the user's change.
void setTextOf(QWidget* box, const QString& text)
{
    if (auto* line = qobject_cast<QLineEdit*>(box))
        line->setText(text);
    else if (auto* edit = qobject_cast<QTextEdit*>(box))
        edit->setPlainText(text);
}

} // namespace

bool TemperatureKeys::keyPressed(QWidget* box, QWidget* other, bool celsius, QKeyEvent* key)
{
    if (m_delivering)
        return false;
    if (judge(box, other, celsius, false))
        return false; // the key goes on to the box
    // The text before the key is refused: the key goes in first, and what it makes
    // is judged. A key that replaces the refused text brings no message for it.
    {
        const QScopedValueRollback delivering(m_delivering, true);
        QCoreApplication::sendEvent(box, key);
    }
    key->accept(); // delivered, with its propagation: it goes no further
    if (box->isVisible()) // unless the key closed the window (Escape is Cancel)
        judge(box, other, celsius, true);
    return true;
}

std::optional<float> TemperatureKeys::otherUnit(const QString& text, bool celsius)
{
    const std::optional<double> typed = core::typedNumber(text);
    if (!typed)
        return std::nullopt;
    try {
        const float value = core::toSingle(*typed);
        const float converted = celsius ? core::fncCelsiusToFahrenheit(value) : core::fncFahrenheitToCelsius(value);
        core::checkedFinite(converted);
        return converted;
    } catch (const core::ArithmeticError&) {
        return std::nullopt;
    }
}

bool TemperatureKeys::judge(QWidget* box, QWidget* other, bool celsius, bool refuse)
{
    const QString text = textOf(box);
    if (const std::optional<float> converted = otherUnit(text, celsius)) {
        m_refused.remove(box);
        setTextOf(other, core::formatNumber(*converted, u"#0.0"));
        return true;
    }
    if (!refuse)
        return false;
    // A decimal comma gives the other unit no value; an overflow leaves it as it was.
    if (!core::typedNumber(text))
        setTextOf(other, QString());
    if (!m_refused.contains(box)) {
        m_refused.insert(box);
        plat::showMessage(kOutOfRange);
    }
    return false;
}

} // namespace ph
