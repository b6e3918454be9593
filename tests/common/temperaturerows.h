#pragma once
// One table for every window that shows a temperature in °C and in °F: what the
// user types into one of the two boxes, and the °C the window must then take at
// its OK (Calculate, Back, Save Data), pressed without Enter. Each window's test
// drives the same rows through its own window, so no window with such a pair can
// take a temperature other than the one on show.
#include <QString>
#include <QStringList>

namespace testing {

enum class TemperatureRefusal {
    None,     // the °C in column "celsius" is taken
    Comma,    // a decimal comma: the window refuses it as it refuses any comma
    Overflow, // a value beyond single precision in the other unit
    Missing,  // a box left without a number: a default the settings need is asked for
};

// Columns: "fahrenheit" (bool: the °F box is typed into, else the °C one),
// "steps" (typed once that box is clicked and its text selected), "celsius"
// (double), "refusal" (int, a TemperatureRefusal).
void addTemperaturePairRows();

// A click into the named box, its text selected (Home, Shift+End), then the steps.
QStringList temperatureSteps(const QString& box, const QStringList& steps);

// The current row of that table.
struct TemperatureRow {
    bool fahrenheit = false;
    QStringList steps;
    float celsius = 0; // the °C taken, as the windows keep it
    TemperatureRefusal refusal = TemperatureRefusal::None;

    bool refused() const { return refusal != TemperatureRefusal::None; }
    // The key-table steps that type the row into the box named `celsiusBox` or
    // `fahrenheitBox`.
    QStringList typed(const QString& celsiusBox, const QString& fahrenheitBox) const
    {
        return temperatureSteps(fahrenheit ? fahrenheitBox : celsiusBox, steps);
    }
};
TemperatureRow temperatureRow();

} // namespace testing
