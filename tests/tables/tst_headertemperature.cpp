#include "core/state.h"
#include "tables/header.h"
#include "tests/common/testsupport.h"

// The ISE header's temperature boxes, as the data table shows them: the °F box
// follows the calibration's °C with "." on every desktop, and a temperature that no
// number can hold is shown as missing, never as "0.0" or a row of forty digits.
class HeaderTemperatureTest : public QObject {
    Q_OBJECT
private slots:
    void fahrenheitBox_data()
    {
        QTest::addColumn<QString>("celsius");
        QTest::addColumn<QString>("fahrenheit");
        QTest::newRow("fraction") << "22.5" << "72.5";
        QTest::newRow("whole") << "25" << "77.0";
        QTest::newRow("below zero") << "-3.25" << "26.2";
        QTest::newRow("empty") << "" << "32.0";
        QTest::newRow("beyond single") << "1E39" << "";
        QTest::newRow("beyond double") << "1E400" << "";
        QTest::newRow("far below") << "-1E400" << "";
    }
    void fahrenheitBox()
    {
        QFETCH(QString, celsius);
        QFETCH(QString, fahrenheit);
        testing::Fixture fx;
        core::state().calInfo.CalTemperature = celsius;
        tables::HeaderBlock h;
        tables::fillBoxes(h, tables::GridLayout::ISE);
        QCOMPARE(h.boxes[2], celsius);
        QCOMPARE(h.boxes[3], fahrenheit);
    }
};

PELLARO_TEST(HeaderTemperatureTest);
#include "tst_headertemperature.moc"
