/*
 * Builds one QTest data table of temperature entries and reads its current row back, so every
 * window with a °C/°F pair runs the same cases. addTemperaturePairRows belongs in a test's _data
 * function, and temperatureRow in the matching test function, where QFETCH can see the current
 * row.
 */
#include "tests/common/temperaturerows.h"

#include <QTest>

namespace testing {

void addTemperaturePairRows()
{
    QTest::addColumn<bool>("fahrenheit");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<double>("celsius");
    QTest::addColumn<int>("refusal");
    const int none = int(TemperatureRefusal::None);
    QTest::newRow("°C typed") << false << QStringList{"type 30"} << 30.0 << none;
    QTest::newRow("°F typed key by key") << true << QStringList{"type 77"} << 25.0 << none;
    QTest::newRow("°F, Tab") << true << QStringList{"type 86", "key Tab"} << 30.0 << none;
    // Typing 717 leaves the cursor after the last 7; two Lefts put it after the first 7, and
    // Delete removes the 1. That leaves 77 °F, which is 25 °C.
    QTest::newRow("°F, Delete inside") << true << QStringList{"type 717", "key Left", "key Left", "key Delete"}
                                       << 25.0 << none;
    // From 787 one Left puts the cursor after the 8, and Backspace removes it, leaving 77 °F,
    // which is 25 °C.
    QTest::newRow("°F, BackSpace inside") << true << QStringList{"type 787", "key Left", "key Backspace"} << 25.0
                                          << none;
    QTest::newRow("°F pasted") << true << QStringList{"paste 77"} << 25.0 << none;
    QTest::newRow("°F 7,5 refused") << true << QStringList{"type 7,5"} << 0.0 << int(TemperatureRefusal::Comma);
    QTest::newRow("°C 3E38 refused") << false << QStringList{"type 3E38"} << 0.0
                                     << int(TemperatureRefusal::Overflow);
}

QStringList temperatureSteps(const QString& box, const QStringList& steps)
{
    return QStringList{QStringLiteral("click ") + box, QStringLiteral("key Home"), QStringLiteral("key Shift+End")}
           + steps;
}

TemperatureRow temperatureRow()
{
    QFETCH(bool, fahrenheit);
    QFETCH(QStringList, steps);
    QFETCH(double, celsius);
    QFETCH(int, refusal);
    // The table keeps °C as a double and the refusal as an int; they are narrowed back to float
    // and the enum here, matching the types the windows keep.
    return {fahrenheit, steps, float(celsius), TemperatureRefusal(refusal)};
}

} // namespace testing
