/*
 * Checks the text lines of the calibration list, built from the shared calibration state. Each
 * test fills point LogC, mV and ppm values plus total slope and temperature, calls the list
 * builder, and compares whole lines. Five header lines (title, total slope, temperature, blank,
 * column heads) come before one line per point.
 */
#include "isehelpers.h"
#include "core/numtext.h"
#include "ise/calibration.h"

#include <QTest>

using namespace isetest;

namespace {

void setPointsWithPpm(const QList<float>& logC, const QList<float>& mv, const QList<float>& ppm)
{
    setPoints(logC, mv);
    // One leading 0.0 goes ahead of the given values, so the i-th point's ppm sits at index i of
    // the list.
    core::state().ise.CalibrationPpm = QList<float>{0.0f} + ppm;
}

} // namespace

class CalListTest : public QObject {
    Q_OBJECT
private slots:
    // The list lines exactly, "_" padding and field cuts included.
    void lines_data()
    {
        QTest::addColumn<QList<float>>("logC");
        QTest::addColumn<QList<float>>("mv");
        QTest::addColumn<QList<float>>("ppm");
        QTest::addColumn<float>("slope");
        QTest::addColumn<QStringList>("pointLines");
        // The slope between the points is (-64.26 - -123.42) / (-4 - -3) = -59.16, shown cut to
        // "-59.1" rather than rounded, and right-aligned in its 7-character column. The mV values
        // are rounded to one decimal (-64.26 becomes -64.3).
        QTest::newRow("a decade apart, the slope cut to its field")
            << QList<float>{-3, -4} << QList<float>{-123.42f, -64.26f} << QList<float>{1, 0.1f} << 59.16f
            << QStringList{"1___-123.4_1.00_____       ", "2___-64.3__0.10_____  -59.1"};
        // The partial slopes are (15.3 - 10) / 1 = 5.3, printed "05.30", and (74.46 - 15.3) / 1 =
        // 59.16. The first point has no predecessor, so its slope field stays blank.
        QTest::newRow("small and large partial slopes")
            << QList<float>{-3, -2, -1} << QList<float>{10, 15.3f, 74.46f} << QList<float>{22.99f, 229.9f, 2299}
            << 32.2f
            << QStringList{"1___10.0___22.99____       ", "2___15.3___229.90___  05.30",
                           "3___74.5___2299.00__  59.16"};
        // With one point there is no pair, so its slope field shows the total slope instead.
        QTest::newRow("one point carries the total slope")
            << QList<float>{-3} << QList<float>{-5.2f} << QList<float>{22.99f} << 59.16f
            << QStringList{"1___-5.2___22.99____ 59.16 "};
        // Point 2 shares point 1's LogC, and point 3 shares point 2's potential, giving a zero
        // slope. Both cases leave the slope field blank.
        QTest::newRow("same LogC, same potential: no slope")
            << QList<float>{-3, -3, -2} << QList<float>{10, 20, 20} << QList<float>{1, 1, 10} << 10.0f
            << QStringList{"1___10.0___1.00_____       ", "2___20.0___1.00_____       ",
                           "3___20.0___10.00____       "};
    }
    void lines()
    {
        QFETCH(QList<float>, logC);
        QFETCH(QList<float>, mv);
        QFETCH(QList<float>, ppm);
        QFETCH(float, slope);
        QFETCH(QStringList, pointLines);
        testing::Fixture fx;
        setPointsWithPpm(logC, mv, ppm);
        core::state().ise.TotalSlope = slope;
        core::state().calInfo.CalTemperature = QStringLiteral("25");
        const QStringList got = ise::calibrationListLines();
        QStringList expected{QStringLiteral("Calibration Data:"),
                             QStringLiteral("Total Slope:   ") + core::formatNumber(slope, u"#0.00"),
                             QStringLiteral("Temperature:  25.00"), QString(),
                             QStringLiteral("No._mV____ ppm_____  Slope ")};
        expected += pointLines;
        QCOMPARE(got, expected);
        // The temperature row index must match where the builder puts that line, because other
        // code can replace just that row.
        QCOMPARE(got[ise::kTemperatureListRow], ise::temperatureListLine(QStringLiteral("25")));
    }

    void tenPointsAndTemperatures()
    {
        testing::Fixture fx;
        QList<float> logC, mv;
        for (int i = 0; i < 10; ++i)
            logC << -5.0f + 0.5f * float(i), mv << 10.0f * float(i);
        setPoints(logC, mv);
        const QStringList got = ise::calibrationListLines();
        // Five header lines plus ten point lines.
        QCOMPARE(got.size(), 15);
        // A two-digit number takes two "_" fewer, so the number column stays 4 wide and the line
        // stays 27 long.
        QVERIFY(got.last().startsWith(QStringLiteral("10__90.0___")));
        QCOMPARE(got.last().size(), 27);
        // The temperature text is rounded to two decimals; an empty text leaves only the label.
        QCOMPARE(ise::temperatureListLine(QStringLiteral("21.456")), QStringLiteral("Temperature:  21.46"));
        QCOMPARE(ise::temperatureListLine(QString()), QStringLiteral("Temperature:  "));
    }
};

PELLARO_TEST(CalListTest);
#include "tst_callist.moc"
