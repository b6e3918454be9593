/*
 * Reads a typed temperature and writes it in the other unit. Both public functions go through
 * converted(), so a text is accepted only when its own value and its converted value both fit in
 * single precision.
 */
#include "core/temperaturetext.h"
#include "core/numtext.h"
#include "core/tables.h"

#include <cmath>

namespace core {

namespace {

std::optional<float> converted(QStringView text, bool celsius)
{
    const std::optional<double> typed = typedNumber(text);
    if (!typed)
        return std::nullopt;
    const float value = saturatedSingle(*typed);
    // saturatedSingle turns a value beyond float range into an infinity, so this test catches
    // overflow of the typed number itself.
    if (std::isinf(value))
        return std::nullopt;
    const float other = celsius ? fncCelsiusToFahrenheit(value) : fncFahrenheitToCelsius(value);
    if (!std::isfinite(other))
        return std::nullopt;
    return other;
}

} // namespace

std::optional<float> typedTemperature(QStringView text, bool celsius)
{
    // Called only as a check: a text whose value fits but whose other-unit value overflows is
    // refused too. The number is then read again.
    if (!converted(text, celsius))
        return std::nullopt;
    return saturatedSingle(*typedNumber(text));
}

QString otherUnitText(QStringView text, bool celsius, TemperatureForm form)
{
    const std::optional<float> other = converted(text, celsius);
    if (!other)
        return {};
    // For example, 25 °C with OneDecimal shows "77.0".
    return form == TemperatureForm::OneDecimal ? formatNumber(*other, u"#0.0") : shortNumber(*other);
}

} // namespace core
