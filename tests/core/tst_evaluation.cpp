/*
 * Checks the evaluation routines against fixed numbers: unit conversions, the moving average, the
 * sensor-to-Celsius curve, pH from millivolts over stored buffer tables, pH temperature correction
 * and closing screens by number. Each case builds a testing::Fixture before it touches state().
 * Cases that open or stop screens also hold a WindowsScope, which routes plat's window calls to a
 * RecordingWindows fake and puts the real registry back at scope end. setBuffers fills the pH
 * tables the way the evaluation reads them, and prompts() expectations take the message boxes the
 * code raises.
 */
#include "core/checked.h"
#include "core/evaluation.h"
#include "core/numtext.h"
#include "core/forms.h"
#include "core/state.h"
#include "core/tables.h"
#include "tests/common/testsupport.h"

using namespace core;

namespace {

// Stands in for the screens: records what the evaluation asks of them.
class RecordingWindows : public plat::WindowRegistry {
public:
    // Every name counts as registered and none as visible, so the code under test never waits on a
    // real screen.
    bool isRegistered(const QString&) const override { return true; }
    bool isLoaded(const QString& n) const override { return loaded.contains(n); }
    bool isVisible(const QString&) const override { return false; }
    void load(const QString& n) override { loaded << n; }
    // Unloading also drops the name from loaded, so isLoaded follows what the code has closed.
    void unload(const QString& n) override { unloaded << n; loaded.removeAll(n); }
    void showModeless(const QString&) override {}
    void showModal(const QString&) override {}
    void hide(const QString&) override {}
    // The names of the screens whose timers were stopped, in order; the bad-calibration cases
    // compare this list.
    void stopTimer(const QString& n) override { stopped << n; }
    QStringList loaded, unloaded, stopped;
};

// Declared after the Fixture in each case, so it is destroyed first and the real registry is back
// before the fixture ends.
struct WindowsScope {
    RecordingWindows fake;
    WindowsScope() { plat::setWindows(&fake); }
    ~WindowsScope() { plat::setWindows(&plat::FormRegistry::instance()); }
};

// Row 1 of the electrode's table holds pH and row 2 holds mV, each behind a leading 0, so the
// first point sits at index 1. For example {{4,171},{7,0}} gives {0,4,7} and {0,171,0} with a
// count of 2. Any electrode other than 2 writes table 1.
void setBuffers(int electrode, const QList<std::pair<float, float>>& points)
{
    auto& table = electrode == 2 ? state().ph.PhPoints2 : state().ph.PhPoints1;
    table[1] = {0.0f};
    table[2] = {0.0f};
    for (auto [pH, mV] : points) {
        table[1].append(pH);
        table[2].append(mV);
    }
    state().ph.PhPointCount[std::size_t(electrode)] = qint16(points.size());
}

} // namespace

class EvaluationTest : public QObject {
    Q_OBJECT
private slots:
    void conversions()
    {
        testing::Fixture fx;
        QCOMPARE(fncPpmToMolar(1000, 5), 0.0282066f);
        QVERIFY(qAbs(fncPpmToMolar(100, 15) - 0.0043498f) < 5e-8f);
        QVERIFY(qAbs(fncMolarToPpm(0.01, 3) - 400.78) < 1e-4);
        QCOMPARE(fncPpmToMolar(1000, -1), 0.0f);
        QCOMPARE(fncMolarToPpm(0.01, -1), 0.0);
        QCOMPARE(fncPpmToMolar(1, 24), 0.001f);
        QCOMPARE(fncCelsiusToFahrenheit(25), 77.0f);
        QCOMPARE(fncFahrenheitToCelsius(77), 25.0f);
        QCOMPARE(fncCelsiusToFahrenheit(37), 98.6f);
        // With a zero weight the conversion gives 0 instead of dividing.
        state().ions.MolecularWeights[25] = 0; // never divides by a zero weight
        QCOMPARE(fncPpmToMolar(5, 25), 0.0f);
    }

    void movingAverage()
    {
        testing::Fixture fx;
        Readings& r = state().readings;
        // With a count of 1 the result is simply the value passed in.
        r.AverageCount = 1;
        r.AverageWindow = {0, 0};
        QCOMPARE(fncMovingAverage(1, 12.5f), 12.5f);
        QCOMPARE(fncMovingAverage(2, -3.0f), -3.0f);

        r.AverageCount = 3;
        r.AverageWindow = {0, 1, 2, 3};
        // A first argument of 0 averages the stored window (1, 2, 3 give 2) and ignores 99,
        // leaving the window as it was.
        QCOMPARE(fncMovingAverage(0, 99.0f), 2.0f);
        QCOMPARE(r.AverageWindow, QList<float>({0, 1, 2, 3}));
        // A first argument of 1 drops the oldest sample and appends the new one: {1,2,3} becomes
        // {2,3,6}, whose mean is 11/3.
        QCOMPARE(fncMovingAverage(1, 6.0f), 11.0f / 3.0f);
        QCOMPARE(r.AverageWindow, QList<float>({0, 2, 3, 6}));
    }

    void sensor_data()
    {
        QTest::addColumn<float>("raw");
        QTest::addColumn<float>("celsius");
        // Raw readings fall as the temperature rises. Rows beyond the first and last points extend
        // the end segments, so raw 0 still gives a finite 110.9488.
        QTest::newRow("0 C") << 966.8f << 0.0f;
        QTest::newRow("25 C") << 745.8f << 25.0f;
        QTest::newRow("80 C") << 205.5f << 80.0f;
        QTest::newRow("first segment beyond") << 1039.6f << -10.0f;
        QTest::newRow("last segment beyond") << 139.1f << 90.0f;
        QTest::newRow("raw 0") << 0.0f << 110.9488f;
        // The midpoint of the 25 °C point (745.8) and the 20 °C point gives 22.5, which places the
        // 20 °C point at 2·772.7 − 745.8 = 799.6.
        QTest::newRow("between 20 and 25") << 772.7f << 22.5f;
    }
    void sensor()
    {
        QFETCH(float, raw);
        QFETCH(float, celsius);
        testing::Fixture fx;
        QVERIFY2(qAbs(fncSensorToCelsius(raw) - celsius) < 2e-3f, qPrintable(QString::number(fncSensorToCelsius(raw))));
    }

    void phFromMv_data()
    {
        QTest::addColumn<float>("mV");
        QTest::addColumn<float>("pH");
        QTest::newRow("0 mV") << 0.0f << 7.0f;
        // Buffers 4/171, 7/0 and 10/−171 give 3/171 pH per mV, so 85.5 mV gives 7 − 1.5 = 5.5.
        QTest::newRow("85.5 mV") << 85.5f << 5.5f;
        // Outside the buffers the end slope still holds: 7 − 200·3/171 = 3.4912.
        QTest::newRow("above buffer 1") << 200.0f << 3.4912f;
        QTest::newRow("below buffer 3") << -200.0f << 10.5088f;
    }
    void phFromMv()
    {
        QFETCH(float, mV);
        QFETCH(float, pH);
        testing::Fixture fx;
        setBuffers(1, {{4, 171}, {7, 0}, {10, -171}});
        setBuffers(2, {{4, 171}, {7, 0}, {10, -171}});
        QVERIFY(qAbs(fncPhFromMv(1, 3, mV) - pH) < 1e-4f);
        QVERIFY(qAbs(fncPhFromMv(2, 3, mV) - pH) < 1e-4f);
    }

    // Four buffers of an electrode whose slope differs between pairs, measured in
    // any order: each reading is converted with the two buffers that bracket it by
    // potential (the end pairs outside), worked out separately.
    void phFromMvAnyBufferOrder_data()
    {
        QTest::addColumn<float>("mV");
        QTest::addColumn<float>("pH");
        QTest::newRow("above every buffer") << 350.0f << 0.779814f;
        QTest::newRow("between 1.68 and 4.01") << 250.0f << 2.587417f;
        QTest::newRow("at 4.01") << 171.3f << 4.01f;
        // The 4.01 and 7.00 pair gives a slope of 2.99/−169.2 per mV, so 4.01 + (100 −
        // 171.3)·(−0.0176714) = 5.26997.
        QTest::newRow("between 4.01 and 7.00") << 100.0f << 5.269970f;
        QTest::newRow("at 7.00") << 2.1f << 7.0f;
        QTest::newRow("between 7.00 and 10.01") << -80.0f << 8.465724f;
        QTest::newRow("below every buffer") << -200.0f << 10.608072f;
    }
    void phFromMvAnyBufferOrder()
    {
        QFETCH(float, mV);
        QFETCH(float, pH);
        testing::Fixture fx;
        using B = std::pair<float, float>;
        const B b1{1.68f, 300.2f}, b4{4.01f, 171.3f}, b7{7.00f, 2.1f}, b10{10.01f, -166.5f};
        // Each order, reversed and mixed included, must give the same pH, so the evaluation may
        // not rely on the buffers being sorted.
        const QList<QList<B>> orders = {{b1, b4, b7, b10}, {b10, b7, b4, b1}, {b7, b1, b10, b4}, {b4, b10, b1, b7}};
        for (const auto& order : orders) {
            setBuffers(2, order);
            const float got = fncPhFromMv(2, 4, mV);
            QVERIFY2(qAbs(got - pH) < 2e-4f, qPrintable(QString::number(got, 'g', 8)));
        }
        // None of these buffer sets may raise the bad-calibration message.
        QVERIFY(!state().readings.BadCalibrationShown);
    }

    // Bad data: the message, the owning screen's timer stopped, result 0; the
    // screen keeps ActiveFormNumber so its later rows keep their layout. The
    // reading dialog goes on reading its electrode (it shows "N/A" for the pH).
    void badCalibration_data()
    {
        QTest::addColumn<int>("activeForm");
        QTest::addColumn<int>("bufferCount");
        QTest::addColumn<QString>("stopped");
        // A pH display stops frmDsply and a recording stops frmPHMe. The reading dialog (18) and
        // the addition screen (22) stop no timer.
        QTest::newRow("equal buffers, pH display") << 6 << 2 << "frmDsply";
        QTest::newRow("equal buffers, recording") << 15 << 2 << "frmPHMe";
        QTest::newRow("equal buffers, reading dialog") << 18 << 2 << "";
        QTest::newRow("equal buffers, addition screen") << 22 << 2 << "";
        QTest::newRow("one buffer") << 6 << 1 << "frmDsply";
        // A count of 5 with only two stored points is treated as bad data, like a single buffer.
        QTest::newRow("more buffers than stored") << 6 << 5 << "frmDsply";
    }
    void badCalibration()
    {
        QFETCH(int, activeForm);
        QFETCH(int, bufferCount);
        QFETCH(QString, stopped);
        testing::Fixture fx;
        WindowsScope windows;
        // Both buffers are at pH 7, so the pair gives no pH spread to convert with.
        setBuffers(1, {{7, 10}, {7, -50}});
        state().nav.ActiveFormNumber = qint16(activeForm);
        // The timer is already stopped while the box is up, so it cannot tick under it.
        QStringList stoppedUnderTheBox;
        testing::prompts()
            .expectMessage("Bad calibration data, please re-do the calibration")
            .during([&] { stoppedUnderTheBox = windows.fake.stopped; });
        QCOMPARE(fncPhFromMv(1, qint16(bufferCount), 5.0f), 0.0f);
        // A list captured while the box was up that equals the final list shows the timer was
        // stopped before the message appeared.
        QCOMPARE(stoppedUnderTheBox, windows.fake.stopped);
        VERIFY_PROMPTS_DONE();
        QCOMPARE(testing::prompts().messages.first().title, QString());
        QCOMPARE(windows.fake.stopped, stopped.isEmpty() ? QStringList() : QStringList{stopped});
        QCOMPARE(state().nav.ActiveFormNumber, qint16(activeForm));
    }

    // Both electrodes of one tick, and ticks queued before the stop, show one box;
    // the next start of the screen shows it again.
    void badCalibrationOncePerStart()
    {
        testing::Fixture fx;
        WindowsScope windows;
        setBuffers(1, {{7, 10}, {7, -50}});
        setBuffers(2, {{4, 171}, {4, 0}});
        state().nav.ActiveFormNumber = 6;
        // One expected message covers all three calls: the guard lets the box show once, yet each
        // call still stops the timer.
        testing::prompts().expectMessage("Bad calibration data, please re-do the calibration");
        QCOMPARE(fncPhFromMv(1, 2, 5.0f), 0.0f);
        QCOMPARE(fncPhFromMv(2, 2, 5.0f), 0.0f);
        QCOMPARE(fncPhFromMv(1, 2, 5.0f), 0.0f);
        VERIFY_PROMPTS_DONE();
        QCOMPARE(windows.fake.stopped, QStringList(3, QStringLiteral("frmDsply")));

        // After the re-arm the next bad reading shows the message again.
        rearmBadCalibrationMessage();
        testing::prompts().expectMessage("Bad calibration data, please re-do the calibration");
        QCOMPARE(fncPhFromMv(2, 2, 5.0f), 0.0f);
        VERIFY_PROMPTS_DONE();
        // Good data needs no guard.
        setBuffers(1, {{4, 171}, {7, 0}});
        QCOMPARE(fncPhFromMv(1, 2, 0.0f), 7.0f);
    }

    void temperatureCorrection()
    {
        testing::Fixture fx;
        QVERIFY(qAbs(fncPhTemperatureCorrection(4.0f, 25.0f, 25.0f) - 4.0f) < 1e-6f);
        QCOMPARE(fncPhTemperatureCorrection(7.0f, 10.0f, 60.0f), 7.0f);
        // The numbers fit 7 + (pH − 7)·298.15/323.15: 7 − 3·0.92264 = 4.2321. At −273.15 that
        // denominator is zero, which throws.
        QVERIFY(qAbs(fncPhTemperatureCorrection(4.0f, 25.0f, 50.0f) - 4.2321f) < 1e-4f);
        QVERIFY_THROWS_EXCEPTION(ArithmeticError, fncPhTemperatureCorrection(4.0f, 25.0f, -273.15f));
        // A temperature typed beyond single precision corrects nothing (it would give 7).
        QVERIFY_THROWS_EXCEPTION(ArithmeticError, fncPhTemperatureCorrection(4.0f, 25.0f, leadingSingle(u"1E41")));
    }

    void unloadByNumber_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("closed");
        // Numbers without a window (0, 5 and 25) close nothing but still clear the active number.
        QTest::newRow("0") << 0 << "";
        QTest::newRow("5") << 5 << "";
        QTest::newRow("25") << 25 << "";
        QTest::newRow("18") << 18 << "frmPtset";
        // Form 1 is closed although 18 is the active form, so closing goes by the number passed,
        // not by the active screen.
        QTest::newRow("1") << 1 << "fmISEcli";
        QTest::newRow("24") << 24 << "frmInput";
    }
    void unloadByNumber()
    {
        QFETCH(int, number);
        QFETCH(QString, closed);
        testing::Fixture fx;
        WindowsScope windows;
        state().nav.ActiveFormNumber = 18;
        UnloadFormByNumber(number);
        QCOMPARE(windows.fake.unloaded, closed.isEmpty() ? QStringList() : QStringList{closed});
        // Every row, including those that close nothing, leaves ActiveFormNumber at 0.
        QCOMPARE(state().nav.ActiveFormNumber, qint16(0));
    }
};

PELLARO_TEST(EvaluationTest);
#include "tst_evaluation.moc"
