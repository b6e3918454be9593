#pragma once
// The one rule for a temperature typed into a °C or °F box, shared by every window
// that shows a temperature in both units.
#include <QString>
#include <QStringView>
#include <optional>

namespace core {

// How a window writes the other unit: one decimal ("#0.0"), or the short number form.
enum class TemperatureForm { OneDecimal, ShortNumber };

// The temperature a box's text holds, in the box's own unit: its leading number in
// single precision, as every screen reads it (an empty text is 0). Nothing for a
// text that holds no temperature: a decimal comma (core::typedNumber), or a value
// beyond single precision in either unit. A window whose Enter and OK refuse a
// comma left at the end too (core::enteredNumber) judges both boxes by that rule.
std::optional<float> typedTemperature(QStringView text, bool celsius);

// What the other unit's box shows for a box's text: the same temperature in the
// other unit, or an empty text while the text holds none.
QString otherUnitText(QStringView text, bool celsius, TemperatureForm form);

} // namespace core
