/*
 * Tests the two known-addition screens for calcium. Most tests first set up a fresh
 * testing::Fixture, the ion and, where wanted, a calibration in the shared core state. They queue
 * each expected message with testing::prompts(), then drive either the KnownAddition model,
 * through box texts and key codes, or a registered window, through its widgets, keys and focus.
 * Each then checks box texts, yellow marking, focus or results; VERIFY_PROMPTS_DONE confirms that
 * the queued messages were all asked. formulas and verdicts call the pure calculation functions
 * directly, with no window or model.
 */
#include "addition/knownaddition.h"
#include "addition/windows/frmSampa.h"
#include "addition/windows/frmStanad01.h"
#include "core/checked.h"
#include "core/numtext.h"
#include "core/state.h"
#include "core/tables.h"
#include "tests/common/detours.h"
#include "tests/common/temperaturerows.h"
#include "tests/common/testsupport.h"
#include "tests/common/userinput.h"

#include <QLineEdit>

using addition::KnownAddition;
using addition::Method;

namespace {

// Ion index of calcium: written to hw.IonIndex to select the ion, and also the row the ion list is
// expected to show for it.
constexpr int kCa = 3;
// The two out-of-range texts differ by one letter and must match exactly: the sample screen shows
// this one, the standard screen the next, and tests pick between them by method.
const QString kSampleRange = QStringLiteral("Data out of range, please re-enter");
const QString kStandardRange = QStringLiteral("Data out of range, pleas re-enter");

// Writes slope, temperature and a fixed date string into the calibration in memory. The opening
// shows these defaults as " 29.12" and "25.0" in boxes 11 and 12, and sampleScreenComputesExample
// later finds the same date string in the table header.
void calibrationInMemory(float slope = 29.12f, const QString& temperature = QStringLiteral("25"))
{
    core::state().ise.ElectrodeSlope = slope;
    core::state().calInfo.CalTemperature = temperature;
    core::state().calInfo.CalDateTime = QStringLiteral("01/02/2003 10:20");
}

// The screen of the method for calcium, with the electrode calibrated or not.
addition::AdditionScreen* calciumScreen(testing::Fixture& fx, Method method, bool calibrated)
{
    // The ion and calibration are set before the registry hands out the window, so whatever the
    // window reads from state on opening already holds calcium.
    core::state().hw.IonIndex = kCa;
    if (calibrated)
        calibrationInMemory(59.16f);
    // Sample addition is frmSampa and standard addition frmStanad01; both are used through the
    // common AdditionScreen interface.
    if (method == Method::SampleAddition)
        return fx.registry().get<addition::frmSampa>(QStringLiteral("frmSampa"));
    return fx.registry().get<addition::frmStanad01>(QStringLiteral("frmStanad01"));
}

// Runs "k:text" (type the text into box k, then Enter), "k:" (empty the box, then
// Enter), "click:k" and "enter:k" steps.
void run(KnownAddition& m, const QStringList& steps)
{
    // Each step is split at its first colon only: section(':', 1) keeps any later colons in the
    // tail, which the "typed:N:TEXT" form relies on.
    for (const QString& step : steps) {
        const QString head = step.section(QLatin1Char(':'), 0, 0);
        const QString tail = step.section(QLatin1Char(':'), 1);
        // A click reaches box k without Enter, so no step of the guided entry runs.
        if (head == QLatin1String("click")) {
            m.click(tail.toInt());
        } else if (head == QLatin1String("enter")) {
            // Key code 13 is the Enter of the step forms above; the box text is left untouched.
            m.keyPress(tail.toInt(), 13);
        } else if (head == QLatin1String("typed")) { // typed:N:TEXT, left without Enter
            // "typed:1:,5" puts ",5" into box 1 and runs nothing, so that text is only ever read
            // later by another box's step.
            m.setText(tail.section(QLatin1Char(':'), 0, 0).toInt(), tail.section(QLatin1Char(':'), 1));
        } else {
            // Any other head is read as a box number; "0:" gives an empty tail, so the box is
            // emptied before Enter. A non-numeric head such as "ion" would read as box 0, which is
            // why guidedEntry strips its "ion:-1" step before calling run.
            m.setText(head.toInt(), tail);
            m.keyPress(head.toInt(), 13);
        }
    }
}

// Fills every box the calculation reads, as the guided entry leaves them.
void fill(KnownAddition& m, double vx, double vs, double cs, double slope, double t, double tc, double e1,
          double e2, double expected = 1)
{
    // Every box from 0 to 15 gets "1" first, so a box the calculation reads but that is not set
    // below is neither empty nor out of range.
    for (int k = 0; k <= 15; ++k)
        m.setText(k, QStringLiteral("1"));
    // The argument order here (vx, vs, cs, slope, t, tc, e1, e2) differs from the "in" column of
    // formulas (vx, t, vs, cs, slope, tc, e1, e2); box 0 is vx, 1 t, 8 vs, 9 cs, 11 slope, 12 tc,
    // 14 e1, 15 e2.
    m.setText(0, QString::number(vx));
    m.setText(1, QString::number(t));
    // Box 3 holds the expected concentration the verdict compares with; calculate passes 16 so
    // that its 16.37 result is judged good.
    m.setText(3, QString::number(expected));
    m.setText(8, QString::number(vs));
    m.setText(9, QString::number(cs));
    m.setText(11, QString::number(slope));
    m.setText(12, QString::number(tc));
    m.setText(14, QString::number(e1));
    m.setText(15, QString::number(e2));
}

} // namespace

// Tests of the guided entry, formulas, verdicts, Calculate, keyboard driving and Tab order of both
// addition screens.
class AdditionTest : public QObject {
    Q_OBJECT
private slots:
    // Enter sequences through the guided entry: box texts, the box asked for, messages.
    void guidedEntry_data()
    {
        QTest::addColumn<int>("method");
        QTest::addColumn<bool>("calibrated");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("messages");
        // Box checks read "k=text" as a text comparison; any other form compares the yellow
        // marking of box k with whether the check ends in "yellow".
        QTest::addColumn<QStringList>("boxes"); // "k=text", "k yellow", "k white"
        QTest::addColumn<int>("focus");
        // Methods are stored as int in the data rows and turned back with Method(method) in the
        // test slot.
        const int S = int(Method::SampleAddition);
        const int St = int(Method::StandardAddition);
        // With a calibration the slope shows with a leading blank, the temperature with one
        // decimal, and box 13 the Fahrenheit of box 12: 25 °C gives 77.0. Entry starts in box 0.
        QTest::newRow("sample, opening with calibration")
            << S << true << QStringList{} << QStringList{}
            << QStringList{"11= 29.12", "12=25.0", "13=77.0", "0 yellow", "11 white"} << 0;
        // Without a calibration boxes 11 to 13 are empty and the entry starts in the slope box 11.
        QTest::newRow("sample, opening without calibration")
            << S << false << QStringList{} << QStringList{} << QStringList{"11=", "12=", "13=", "11 yellow", "0 white"}
            << 11;
        // Box 4 is the molar form of box 3 (100 ppm / 40.08 / 1000 ≈ 2.50E-3) and box 10 that of
        // box 9 (10 ppm gives 2.50E-4); box 2 is 25 °C in Fahrenheit. The last Enter leaves the
        // focus on Calculate.
        QTest::newRow("sample, calibrated order")
            << S << true << QStringList{"0:50", "3:100", "9:10", "14:100", "15:110", "1:25"} << QStringList{}
            << QStringList{"4=2.50E-3", "5= 500", "6=5.00", "7=1.25E-4", "10=2.50E-4", "8=250.00", "2= 77",
                           "1 white", "15 white"}
            << addition::kFocusCalculate;
        // After volume and expected value the standard screen fills its suggestion boxes 5 to 7
        // (2000 ppm is 4.99E-2 M) and asks for box 9.
        QTest::newRow("standard, suggestions")
            << St << true << QStringList{"0:50", "3:100"} << QStringList{}
            << QStringList{"5= 5", "6=2000.00", "7=4.99E-2", "9 yellow", "3 white"} << 9;
        // Without a calibration the slope and temperatures come first; box 13 is worked out from
        // box 12 and box 3 is asked for after box 0.
        QTest::newRow("standard, order without calibration")
            << St << false << QStringList{"11:59.16", "12:25", "0:50"} << QStringList{}
            << QStringList{"13= 77", "3 yellow", "11 white", "12 white"} << 3;
        // Typing the molar value 0.001 fills box 3 with 0.001 × 40.08 × 1000 ppm: the sample
        // screen shows the single-precision value in full, the standard screen "40.08".
        QTest::newRow("sample, molar expected")
            << S << true << QStringList{"0:50", "4:0.001"} << QStringList{}
            << QStringList{"3= 40.0779991149902", "6=2.00"} << 9;
        QTest::newRow("standard, molar expected")
            << St << true << QStringList{"0:50", "4:0.001"} << QStringList{} << QStringList{"3=40.08", "6=801.60"}
            << 9;
        // Box 2 is the Fahrenheit sample temperature; 212.2 °F is taken and converted into box 1
        // as (212.2 − 32) × 5 / 9 = 100.1111.
        QTest::newRow("box 2 takes 212.2")
            << S << true << QStringList{"2:212.2"} << QStringList{} << QStringList{"2 white", "1= 100.1111"} << 9;
        // 212.3 °F is past the limit: box 1 stays empty and the focus does not move from box 0.
        QTest::newRow("box 2 refuses 212.3")
            << S << true << QStringList{"2:212.3"} << QStringList{kSampleRange} << QStringList{"1="} << 0;
        QTest::newRow("box 4 limits")
            << St << true << QStringList{"4:100", "4:99.99"} << QStringList{kStandardRange}
            << QStringList{"4 white"} << 9;
        // The Celsius sample temperature refuses 99.5 and takes 99, so its limit lies between
        // them.
        QTest::newRow("box 1 refuses 99.5, takes 99")
            << S << true << QStringList{"1:99.5", "1:99"} << QStringList{kSampleRange} << QStringList{"1 white"} << 9;
        // E2 in box 15 refuses −501 but keeps the text, while E1 in box 14 takes −999; each box
        // has its own range.
        QTest::newRow("box 15 refuses -501, box 14 takes -999")
            << St << true << QStringList{"15:-501", "14:-999"} << QStringList{kStandardRange}
            << QStringList{"15=-501", "14 white"} << 15;
        // Box 0 must not be empty, but an empty slope box is taken and the entry moves to box 12.
        QTest::newRow("empty box 0 refused, empty box 11 accepted")
            << S << true << QStringList{"0:", "11:"} << QStringList{kSampleRange} << QStringList{"11 white"} << 12;
        // Emptying the Celsius calibration temperature also empties its Fahrenheit box 13 and
        // marks that box as the one asked for.
        QTest::newRow("emptying box 12 empties 13")
            << S << true << QStringList{"12:"} << QStringList{}
            << QStringList{"13=", "12 white", "13 yellow"} << 13;
        // A click on box 9 empties box 8 and marks it yellow; the next row, with Enter in box 9
        // instead, keeps the typed 20.
        QTest::newRow("click on box 9 empties box 8")
            << S << true << QStringList{"0:50", "3:100", "8:20", "click:9"} << QStringList{}
            << QStringList{"8=", "8 yellow"} << 9;
        QTest::newRow("typed box 8 stays")
            << S << true << QStringList{"0:50", "3:100", "8:20", "9:10"} << QStringList{} << QStringList{"8=20"} << 14;
        // 1E41 does not fit a single-precision float: the overflow message replaces the range
        // message and the text stays in the box.
        QTest::newRow("box 0 beyond single is the overflow fault")
            << S << true << QStringList{"0:1E41"} << QStringList{addition::kTryAgain} << QStringList{"0=1E41"} << 0;
        // Enter in result box 16 is refused with its own message.
        QTest::newRow("enter in a result box")
            << S << true << QStringList{"enter:16"} << QStringList{"DATA MISTAKE"} << QStringList{} << 0;
        // Enter in an empty box 4 gives the missing-data wording of the sample screen.
        QTest::newRow("empty box 4, sample wording")
            << S << true << QStringList{"enter:4"}
            << QStringList{"Data missing, there are no values in some of the boxes, please complete"} << QStringList{}
            << 0;
        // Sample 25 °C against calibration 26.5 °C differ by more than 1 °C: the warning, but the
        // entry still reaches Calculate.
        QTest::newRow("temperature difference warns")
            << S << true << QStringList{"14:100", "15:110", "1:25", "12:26.5"}
            << QStringList{"Warning! there is more than 1°C difference"}
            << QStringList{} << addition::kFocusCalculate;
        // A decimal comma is no temperature to compare: never read as the 0 before it.
        QTest::newRow("a decimal comma in the other temperature is not compared")
            << S << true << QStringList{"14:100", "15:110", "typed:1:,5", "12:23"} << QStringList{} << QStringList{}
            << addition::kFocusCalculate;
        // A difference of exactly 1 °C is silent: only a difference above 1 warns.
        QTest::newRow("difference of exactly 1 does not warn")
            << S << true << QStringList{"14:100", "15:110", "1:25", "12:26"} << QStringList{} << QStringList{}
            << addition::kFocusCalculate;
        // With no ion selected a molar value cannot become ppm: box 9 shows 0.00, box 8 stays
        // empty, and the focus goes to the ion list.
        QTest::newRow("no ion: ppm of 0 ends in the fault message")
            << St << true << QStringList{"ion:-1", "10:0.001"} << QStringList{addition::kTryAgain}
            << QStringList{"9=0.00", "8="} << addition::kFocusIonList;
        // With no calibration in memory or in the store, the message is asked and the slope box is
        // marked for entry.
        QTest::newRow("no stored calibration asks for the slope")
            << St << false << QStringList{"0:50", "3:100", "10:0.001"}
            << QStringList{"No calibration data available"} << QStringList{"11 yellow", "9=40.08"} << 11;
    }
    // Messages are queued before the model opens, since opening may already ask one.
    void guidedEntry()
    {
        QFETCH(int, method);
        QFETCH(bool, calibrated);
        QFETCH(QStringList, steps);
        QFETCH(QStringList, messages);
        QFETCH(QStringList, boxes);
        QFETCH(int, focus);
        testing::Fixture fx;
        core::state().hw.IonIndex = kCa;
        if (calibrated)
            calibrationInMemory();
        for (const QString& text : messages)
            testing::prompts().expectMessage(text);
        KnownAddition m{Method(method)};
        m.open();
        // The "ion:-1" step reopens the model with no ion and is removed, because run would read
        // "ion" as box 0.
        if (!steps.isEmpty() && steps.first() == QLatin1String("ion:-1")) {
            core::state().hw.IonIndex = -1;
            m.open();
            steps.removeFirst();
        }
        run(m, steps);
        VERIFY_PROMPTS_DONE();
        for (const QString& check : boxes) {
            if (check.contains(QLatin1Char('='))) {
                const int k = check.section(QLatin1Char('='), 0, 0).toInt();
                QCOMPARE(m.text(k), check.section(QLatin1Char('='), 1));
            } else {
                const int k = check.section(QLatin1Char(' '), 0, 0).toInt();
                QCOMPARE(m.yellow(k), check.endsWith(QLatin1String("yellow")));
            }
        }
        QCOMPARE(m.focus(), focus);
    }

    // Only an accepted calibration temperature reaches the calibration record.
    void calibrationTemperatureOnlyFromItsBox()
    {
        testing::Fixture fx;
        core::state().hw.IonIndex = kCa;
        calibrationInMemory();
        KnownAddition m(Method::SampleAddition);
        m.open();
        run(m, {"12:", "1:20"});
        QCOMPARE(core::state().calInfo.CalTemperature, QStringLiteral("25"));
        run(m, {"12:21.5"});
        QCOMPARE(core::state().calInfo.CalTemperature, QStringLiteral("21.5"));
        run(m, {"13:77"});
        QCOMPARE(core::state().calInfo.CalTemperature, QStringLiteral("21.5"));
    }

    // The stored calibration of the ion fills the slope boxes and shows its own date.
    void storedCalibrationFillsSlope()
    {
        // The store's row for the ion holds slope, Celsius, Fahrenheit and date as text; the boxes
        // take that text as it stands, with its leading blank, and input mode is switched on with
        // the focus on E1.
        testing::Fixture fx;
        core::state().hw.IonIndex = kCa;
        core::state().ionStore.IonCalibrations[kCa] = {QStringLiteral(" 28.5"), QStringLiteral("24.0"),
                                                       QStringLiteral("75.2"), QStringLiteral("03/04/2005 11:12")};
        KnownAddition m(Method::StandardAddition);
        m.open();
        run(m, {"0:50", "3:100", "10:0.001"});
        QCOMPARE(m.text(11), QStringLiteral(" 28.5"));
        QCOMPARE(m.text(12), QStringLiteral("24.0"));
        QCOMPARE(m.text(13), QStringLiteral("75.2"));
        QCOMPARE(m.calibrationDate(), QStringLiteral("03/04/2005 11:12"));
        QVERIFY(m.inputModeEnabled());
        QCOMPARE(m.focus(), 14);
    }

    // The custom ion has no row in the store: the fault message, no crash.
    void customIonHasNoStoredRow()
    {
        // The custom ion has no stored row: the fault message, and the slope from memory stays in
        // box 11.
        testing::Fixture fx;
        core::state().hw.IonIndex = core::kCustomIon;
        calibrationInMemory();
        testing::prompts().expectMessage(addition::kTryAgain);
        KnownAddition m(Method::StandardAddition);
        m.open();
        run(m, {"0:50", "3:100", "10:0.001"});
        VERIFY_PROMPTS_DONE();
        QCOMPARE(m.text(11), QStringLiteral(" 29.12"));
    }

    // Only two messages are queued, one each for 'x' and 'e'; the six codes of the loop must pass
    // the filter without one.
    void keyFilter()
    {
        testing::Fixture fx;
        KnownAddition m(Method::SampleAddition);
        m.open();
        testing::prompts().expectMessage(addition::kWrongType).expectMessage(addition::kWrongType);
        m.keyPress(0, 'x');
        m.keyPress(0, 'e');
        for (int code : {8, 46, 48, 57, 45, 69})
            m.keyPress(0, code);
        VERIFY_PROMPTS_DONE();
    }

    // The sample concentration of both formulas.
    void formulas_data()
    {
        // The sample concentration from the two formulas, formatted as the screen formats it.
        QTest::addColumn<int>("method");
        QTest::addColumn<QList<double>>("in"); // vx, t, vs, cs, slope, tc, e1, e2
        QTest::addColumn<QString>("shown");
        const int S = int(Method::SampleAddition);
        const int St = int(Method::StandardAddition);
        // R = 10^(20 / 59.16) ≈ 2.1784, and C = 1000 × 1 / (2.1784 × 51 − 50) ≈ 16.37.
        QTest::newRow("standard example") << St << QList<double>{50, 25, 1, 1000, 59.16, 25, 100, 120} << "16.37";
        // R = 10^(10 / 59.16) ≈ 1.4758, and C = 10 × (1.4758 × 110 / 10 − 100 / 10) ≈ 62.34.
        QTest::newRow("sample example") << S << QList<double>{10, 25, 100, 10, 59.16, 25, 100, 110} << "62.34";
        // Equal potentials give R = 1: the standard case becomes 1000 / (51 − 50) = 1000, the
        // sample case 10 × (110 / 10 − 10) = 10.
        QTest::newRow("standard, equal potentials")
            << St << QList<double>{50, 25, 1, 1000, 59.16, 25, 80, 80} << "1000.00";
        QTest::newRow("sample, equal potentials") << S << QList<double>{10, 25, 100, 10, 59.16, 25, 80, 80} << "10.00";
        // Anion: a falling potential with a negative slope is the cation example.
        QTest::newRow("standard, anion") << St << QList<double>{50, 25, 1, 1000, -59.16, 25, 120, 100} << "16.37";
        // 35 °C against 25 °C: S_T = 61.1442, R = 10^(20/61.1442) = 2.1237, C = 1000 / (51 R - 50).
        QTest::newRow("standard, warmer sample")
            << St << QList<double>{50, 35, 1, 1000, 59.16, 25, 100, 120} << "17.15";
        QTest::newRow("sample, warmer sample")
            << S << QList<double>{10, 35, 100, 10, 59.16, 25, 100, 110} << "60.30";
    }
    void formulas()
    {
        QFETCH(int, method);
        QFETCH(QList<double>, in);
        QFETCH(QString, shown);
        const double c =
            addition::sampleConcentration(Method(method), in[0], in[1], in[2], in[3], in[4], in[5], in[6], in[7]);
        QCOMPARE(core::formatNumber(c, u"#0.00"), shown);
    }

    // deviation(c, 1.0) is symmetric: 4 and 0.25 both give 3. Below 3 is good, 3 to 10 inclusive
    // is acceptable, 10.1 asks to repeat, and zero or negative is bad.
    void verdicts_data()
    {
        QTest::addColumn<double>("c");
        QTest::addColumn<QString>("verdict");
        QTest::newRow("equal") << 1.0 << addition::kGood;
        QTest::newRow("3.9") << 3.9 << addition::kGood;
        QTest::newRow("4: d = 3") << 4.0 << addition::kAcceptable;
        QTest::newRow("0.25: d = 3") << 0.25 << addition::kAcceptable;
        QTest::newRow("11: d = 10") << 11.0 << addition::kAcceptable;
        QTest::newRow("11.1: d = 10.1") << 11.1 << addition::kRepeat;
        QTest::newRow("0") << 0.0 << QStringLiteral("Bad measurement, please re-do the procedure");
        QTest::newRow("negative") << -5.0 << QStringLiteral("Bad measurement, please re-do the procedure");
    }
    void verdicts()
    {
        QFETCH(double, c);
        QFETCH(QString, verdict);
        QCOMPARE(addition::verdictFor(Method::StandardAddition, addition::deviation(c, 1.0)), verdict);
    }

    // Calculate through the model: results, verdict, question, and the faults.
    void calculate()
    {
        // The standard example with 16 expected; answering Yes to the save question makes
        // calculate return true. Box 17 holds the molar form of the result.
        testing::Fixture fx;
        core::state().hw.IonIndex = kCa;
        KnownAddition m(Method::StandardAddition);
        m.open();
        fill(m, 50, 1, 1000, 59.16, 25, 25, 100, 120, 16);
        testing::prompts().expectMessage(addition::kSaveQuestion, plat::Answer::Yes);
        QVERIFY(m.calculate());
        QCOMPARE(m.text(16), QStringLiteral("16.37"));
        QCOMPARE(m.text(17), QStringLiteral("4.09E-4"));
        QCOMPARE(m.verdict(), addition::kGood);
        QCOMPARE(m.verdictHeight(), 280);

        // Far from the expected value: the repeat text on a two-line label.
        m.setText(3, QStringLiteral("1"));
        testing::prompts().expectMessage(addition::kSaveQuestion, plat::Answer::No);
        QVERIFY(!m.calculate());
        QCOMPARE(m.verdict(), addition::kRepeat);
        QCOMPARE(m.verdictHeight(), 560);

        // Enter while a verdict is shown: the warning, the verdict goes, the step runs.
        testing::prompts().expectMessage(addition::kDataChanged);
        m.keyPress(0, 13);
        QCOMPARE(m.verdict(), QString());
        QCOMPARE(m.focus(), 3);
        QCOMPARE(m.text(16), QStringLiteral("16.37"));
        testing::prompts().expectMessage(addition::kSaveQuestion, plat::Answer::No);
        QVERIFY(!m.calculate());

        // A new potential clears the result on show.
        m.setText(15, QStringLiteral("121"));
        QCOMPARE(m.text(16), QString());
        QCOMPARE(m.verdict(), QString());

        // A negative result is judged bad and still offered for saving.
        fill(m, 50, 1, 1000, 59.16, 25, 25, 100, -200);
        testing::prompts().expectMessage(addition::kSaveQuestion, plat::Answer::No);
        QVERIFY(!m.calculate());
        QVERIFY(m.text(16).startsWith(QLatin1Char('-')));
        QCOMPARE(m.verdict(), QStringLiteral("Bad measurement, please re-do the procedure"));

        // Slope 0: the fault message, no question, no inf in any box.
        fill(m, 50, 1, 1000, 0, 25, 25, 100, 120);
        testing::prompts().expectMessage(addition::kTryAgain);
        QVERIFY(!m.calculate());
        QCOMPARE(m.text(16), QString());
        VERIFY_PROMPTS_DONE();
    }

    // A standard volume the screen works out from its suggestions may lie below the
    // range the user's own entry must keep; Calculate uses it as it is. Results
    // worked out separately: C = Cs Vs / (R (Vx + Vs) - Vx) and
    // C = Cs (R (Vx + Vs) / Vx - Vs / Vx), R = 10^((E2 - E1) / S).
    void computedStandardVolumeIsUsed_data()
    {
        QTest::addColumn<int>("method");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("volume");
        QTest::addColumn<double>("result");
        // Expected 30 ppm from a 5000 ppm standard makes the screen work out 0.6 mL, below the
        // range typed volumes must keep.
        QTest::newRow("standard, 0.6 mL spike")
            << int(Method::StandardAddition) << QStringList{"0:50", "3:30", "9:5000", "14:100", "15:120", "1:25"}
            << "0.6" << 49.8264975;
        QTest::newRow("sample, 5 mL below the 10 mL typed minimum")
            << int(Method::SampleAddition) << QStringList{"0:5", "3:100", "9:50", "14:100", "15:110", "1:25"}
            << "5.00" << 97.5819113;
    }
    void computedStandardVolumeIsUsed()
    {
        QFETCH(int, method);
        QFETCH(QStringList, steps);
        QFETCH(QString, volume);
        QFETCH(double, result);
        testing::Fixture fx;
        core::state().hw.IonIndex = kCa;
        calibrationInMemory(59.16f);
        KnownAddition m{Method(method)};
        m.open();
        run(m, steps);
        // Box 8 must hold the worked-out volume as the screen formatted it before Calculate uses
        // it.
        QCOMPARE(m.text(8), volume);
        testing::prompts().expectMessage(addition::kSaveQuestion, plat::Answer::No);
        QVERIFY(!m.calculate());
        // Only the leading number of box 16 is compared, within 0.006 of the separately worked
        // result.
        QVERIFY2(qAbs(core::leadingNumber(m.text(16)) - result) < 0.006, qPrintable(m.text(16)));
        // Enter in the box keeps the worked-out volume too.
        testing::prompts().expectMessage(addition::kDataChanged);
        // Enter in box 8 gives the data-changed warning, since a result is on show, and passes on
        // to box 9 without checking the volume's range.
        m.keyPress(8, 13);
        QCOMPARE(m.focus(), 9);
        // The same volume typed by the user is held to the range.
        const QString range = method == int(Method::StandardAddition) ? kStandardRange : kSampleRange;
        // Emptying the box and typing the same text makes it the user's own entry, so the range
        // check now refuses it at Enter and again at Calculate.
        m.setText(8, QString());
        m.setText(8, volume);
        testing::prompts().expectMessage(range);
        m.keyPress(8, 13);
        testing::prompts().expectMessage(range);
        QVERIFY(!m.calculate());
        VERIFY_PROMPTS_DONE();
    }

    void calculateChecksItsBoxes_data()
    {
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        // Calculate's own missing-data text differs in wording from the one asked during the
        // guided entry.
        const QString missingText = QStringLiteral("Data missing, there are no value in some of the boxes");
        QTest::newRow("empty suggestion box") << 6 << "" << missingText;
        QTest::newRow("abc in the slope box") << 11 << "abc" << missingText;
        // Values set without Enter are unconfirmed; Calculate still checks them against the range,
        // including 1E41 and 1E400, which are too large for single and double precision.
        QTest::newRow("unconfirmed sample volume 0") << 0 << "0" << kStandardRange;
        QTest::newRow("unconfirmed E2 of 600") << 15 << "600" << kStandardRange;
        QTest::newRow("huge standard") << 9 << "1E300" << kStandardRange;
        QTest::newRow("standard beyond any range") << 9 << "1E400" << kStandardRange;
        QTest::newRow("sample volume beyond single") << 0 << "1E41" << kStandardRange;
    }
    void calculateChecksItsBoxes()
    {
        QFETCH(int, box);
        QFETCH(QString, text);
        QFETCH(QString, message);
        testing::Fixture fx;
        core::state().hw.IonIndex = kCa;
        KnownAddition m(Method::StandardAddition);
        m.open();
        fill(m, 50, 1, 1000, 59.16, 25, 25, 100, 120);
        m.setText(16, QStringLiteral("1.00"));
        m.setText(box, text);
        testing::prompts().expectMessage(message);
        QVERIFY(!m.calculate());
        VERIFY_PROMPTS_DONE();
        // An empty box gets no focus check; for any other refused text the focus must land on that
        // box.
        if (!text.isEmpty())
            QCOMPARE(m.focus(), box);
    }

    // The sample-addition example through the window's own Calculate.
    void sampleScreenComputesExample()
    {
        // Loading the sample window sets ActiveFormNumber to 22, which the table header is later
        // read under.
        testing::Fixture fx;
        core::state().hw.IonIndex = kCa;
        calibrationInMemory(59.16f);
        auto* w = fx.registry().get<addition::frmSampa>(QStringLiteral("frmSampa"));
        QCOMPARE(core::state().nav.ActiveFormNumber, 22);
        QCOMPARE(w->windowTitle(), QStringLiteral("Pellaro : Sample Addition Method"));
        // The sample example of formulas typed box by box with Enter, plus 60 as the expected
        // value.
        const std::pair<int, const char*> entries[] = {{0, "10"}, {3, "60"}, {8, "100"}, {9, "10"},
                                                        {14, "100"}, {15, "110"}, {1, "25"}};
        for (const auto& [k, t] : entries) {
            w->txtbox_Change(k, QString::fromLatin1(t));
            w->txtbox_KeyPress(k, 13);
        }
        // The result and its verdict are on show while the save question is asked.
        QString shown;
        // during runs while the save question is open, capturing the result and verdict shown at
        // that moment.
        testing::prompts().expectMessage(addition::kSaveQuestion, plat::Answer::No).during([&] {
            shown = w->ui().txtbox[16]->text() + QLatin1Char('|') + w->ui().labcomet->text();
        });
        // The guided entry ends on Calculate, and Enter presses it.
        QCOMPARE(w->model().focus(), addition::kFocusCalculate);
        // The guided entry leaves the focus on Calculate, so Return on the button starts the
        // calculation and the question.
        QTest::keyClick(w->ui().cmdCalculate, Qt::Key_Return);
        VERIFY_PROMPTS_DONE();
        QCOMPARE(shown, QStringLiteral("62.34|") + addition::kGood);
        QCOMPARE(w->ui().txtbox[16]->text(), QStringLiteral("62.34"));
        QCOMPARE(w->ui().labcomet->text(), addition::kGood);
        // The table header for screen 22 carries the calibration date, the slope as formatted for
        // the box and the ion's symbol.
        const auto header = tables::hooks().additionHeader(22);
        QCOMPARE(header[0], QStringLiteral("01/02/2003 10:20"));
        QCOMPARE(header[1], QStringLiteral(" 59.16"));
        QCOMPARE(header[4], QStringLiteral("Ca"));
        // The configured ion is put back at once.
        w->cmbIon_Click(14);
        QCOMPARE(w->ui().cmbIon->currentIndex(), kCa);
    }

    // Keys typed into a box: the filter warns but lets the character through; Enter
    // runs the box's step and colours the boxes.
    void keysInTheWindow()
    {
        testing::Fixture fx;
        core::state().hw.IonIndex = kCa;
        calibrationInMemory();
        auto* w = fx.registry().get<addition::frmStanad01>(QStringLiteral("frmStanad01"));
        QLineEdit* box0 = w->ui().txtbox[0];
        testing::prompts().expectMessage(addition::kWrongType);
        // The filter warns on 'x' but the character still reaches the box and the model.
        QTest::keyClicks(box0, QStringLiteral("5x"));
        VERIFY_PROMPTS_DONE();
        QCOMPARE(box0->text(), QStringLiteral("5x"));
        QCOMPARE(w->model().text(0), QStringLiteral("5x"));
        QTest::keyClick(box0, Qt::Key_Tab); // no message
        // Return runs box 0's step: box 3 turns to the light yellow of the box asked for, box 0
        // back to white, and the keyboard input mode is ticked and locked.
        QTest::keyClick(box0, Qt::Key_Return);
        QCOMPARE(w->model().focus(), 3);
        QCOMPARE(w->ui().txtbox[3]->palette().color(QPalette::Base), QColor(0xFF, 0xFF, 0x80));
        QCOMPARE(box0->palette().color(QPalette::Base), QColor(Qt::white));
        QCOMPARE(w->ui().lblFirstPotential->text(), QStringLiteral("Sample"));
        QVERIFY(!w->ui().chkInput[0]->isEnabled());
        QVERIFY(w->ui().chkInput[0]->isChecked());
    }


    // Both screens driven as a keyboard and a mouse do: a click puts the focus in any
    // box, the keys land where the focus is, and only Enter's step moves the focus on.
    // The rows every window with a °C/°F pair runs, for both pairs of the sample
    // addition screen (sample and calibration temperature): Calculate, clicked
    // without Enter, takes the °C on show, whichever box was typed.
    void temperaturePairs_data() { testing::addTemperaturePairRows(); }
    // Both °C/°F pairs of the sample screen, each with a fresh fixture: box 1/2 for the sample and
    // box 12/13 for the calibration temperature.
    void temperaturePairs()
    {
        const testing::TemperatureRow row = testing::temperatureRow();
        for (const int celsiusBox : {1, 12}) {
            testing::Fixture fx;
            addition::AdditionScreen* w = calciumScreen(fx, Method::SampleAddition, true);
            QVERIFY(testing::showActive(w));
            const std::pair<int, QString> boxes[] = {{0, "10"},  {3, "10"},   {4, "2.50E-4"}, {5, "100"},
                                                      {6, "0.5"}, {7, "1E-5"}, {8, "100"},     {9, "10"},
                                                      {10, "2.5E-4"}, {14, "100"}, {15, "110"}};
            // Boxes are filled through txtbox_Change alone, with no Enter, so only the typed pair
            // and Calculate run any checking.
            for (const auto& [k, t] : boxes)
                w->txtbox_Change(k, t);
            // The sample temperature is set to 20.0, so when the calibration pair is under test
            // the sample temperature is known.
            w->showSampleTemperature(QStringLiteral("20.0"), -1);
            switch (row.refusal) {
            case testing::TemperatureRefusal::None:
                testing::prompts().expectMessage(addition::kSaveQuestion, plat::Answer::No);
                break;
            // A comma warns once for its key and once more when Calculate reads the box.
            case testing::TemperatureRefusal::Comma: // the comma's key, then Calculate
                testing::prompts().expectMessage(addition::kWrongType).expectMessage(addition::kWrongType);
                break;
            case testing::TemperatureRefusal::Overflow:
                testing::prompts().expectMessage(kSampleRange);
                break;
            case testing::TemperatureRefusal::Missing: // asked only where a default is kept
                QFAIL("no such row for this window");
            }
            const auto& ui = w->ui();
            const testing::ControlLookup controls = testing::namedControls(
                {{"celsius", ui.txtbox[std::size_t(celsiusBox)]},
                 {"fahrenheit", ui.txtbox[std::size_t(celsiusBox + 1)]},
                 {"Calculate", ui.cmdCalculate}});
            testing::drive(row.typed("celsius", "fahrenheit") + QStringList{"click Calculate"}, controls);
            VERIFY_PROMPTS_DONE();
            QCOMPARE(ui.txtbox[16]->text().isEmpty(), row.refused());
            if (row.refused())
                continue;
            // The result is the one worked out from that temperature.
            const double sample = celsiusBox == 1 ? double(row.celsius) : 20.0;
            const double calibration = celsiusBox == 12 ? double(row.celsius) : 25.0;
            const double c = addition::sampleConcentration(Method::SampleAddition, 10, sample, 100, 10, 59.16,
                                                           calibration, 100, 110);
            QCOMPARE(ui.txtbox[16]->text(), core::formatNumber(c, u"#0.00"));
            // The calibration temperature the result used is written into the table header's third
            // entry.
            if (celsiusBox == 12) // the table's header states the calibration temperature used
                QCOMPARE(core::leadingSingle(addition::additionHeaderOf(22)[2]), row.celsius);
        }
    }

    void keysAsTyped_data()
    {
        QTest::addColumn<int>("method");
        QTest::addColumn<bool>("calibrated");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("messages"); // "RANGE": the screen's out-of-range text; "No:": answered No
        QTest::addColumn<QStringList>("expected");
        const int S = int(Method::SampleAddition);
        const int St = int(Method::StandardAddition);
        for (const int m : {S, St}) {
            const char* tag = m == S ? "sample, " : "standard, ";
            // newRow returns a reference, so the lambda returns its address and each row is
            // written through *row, with the method's name in front of the row name.
            auto row = [&](const char* name) { return &QTest::newRow((QByteArray(tag) + name).constData()); };
            *row("opens in box 0") << m << true << QStringList{} << QStringList{} << QStringList{"focus box0"};
            *row("opens in the slope box without a calibration")
                << m << false << QStringList{} << QStringList{} << QStringList{"focus box11"};
            *row("a click in another box takes the typing")
                << m << true << QStringList{"click box3", "type 100"} << QStringList{}
                << QStringList{"box3=100", "box0=", "focus box3"};
            *row("digits stay in the clicked box, Enter runs its step")
                << m << false << QStringList{"click box0", "type 50", "key Enter"} << QStringList{}
                << QStringList{"box0=50", "box11=", "focus box3"};
            *row("the standard volume can be typed and leads to box 9")
                << m << true << QStringList{"click box8", "type 20", "key Enter"} << QStringList{}
                << QStringList{"box8=20", "focus box9"};
            *row("a refused value keeps the focus in its box")
                << m << true << QStringList{"click box8", "type 0.5", "key Enter"} << QStringList{"RANGE"}
                << QStringList{"box8=0.5", "focus box8"};
            *row("the guided order by keyboard alone")
                << m << true << QStringList{"type 50", "key Enter", "type 100", "key Enter", "type 10", "key Enter"}
                << QStringList{}
                << QStringList{"box0=50", "box3=100", "box9=10", "box8=" + QString(m == S ? "250.00" : "1000.0"),
                               "focus box14"};
            *row("Tab leaves the typed text unchecked")
                << m << true << QStringList{"type 5", "key Tab"} << QStringList{}
                << QStringList{"box0=5", "focus box3"};
            // Escape is a control code like any other to the key filter, and closes nothing.
            *row("Escape warns and changes nothing")
                << m << true << QStringList{"type 5", "key Escape"} << QStringList{addition::kWrongType}
                << QStringList{"box0=5", "focus box0"};
            *row("a wrong key warns and still reaches the box")
                << m << true << QStringList{"type 5x"} << QStringList{addition::kWrongType}
                << QStringList{"box0=5x", "focus box0"};
            // Delete types nothing, though X gives it the character 7Fh: no message.
            *row("Delete deletes without a warning")
                << m << true << QStringList{"type 505", "key Left", "key Delete", "key Enter"} << QStringList{}
                << QStringList{"box0=50", "focus box3"};
            *row("Delete in the slope box")
                << m << false << QStringList{"type 59.16", "key Home", "key Delete"} << QStringList{}
                << QStringList{"box11=9.16", "focus box11"};
            // A decimal comma is refused with the key's message, not taken as 50.
            *row("a decimal comma is refused at Enter")
                << m << true << QStringList{"type 50,5", "key Enter"}
                << QStringList{addition::kWrongType, addition::kWrongType}
                << QStringList{"box0=50,5", "box5=", "focus box0"};
            *row("a comma left at the end is refused at Enter")
                << m << true << QStringList{"type 50,", "key Enter"}
                << QStringList{addition::kWrongType, addition::kWrongType}
                << QStringList{"box0=50,", "box5=", "focus box0"};
            *row("unticked input modes stay unticked")
                << m << true
                << QStringList{"type 50", "key Enter", "type 100", "key Enter", "type 10", "key Enter",
                               "click Keyboard", "click box14", "type 100", "key Enter"}
                << QStringList{} << QStringList{"Keyboard unchecked", "OnLine unchecked", "focus box15"};
        }
        // After a result the user goes back, corrects a box and calculates again.
        QTest::newRow("sample, correcting after Calculate")
            << S << true
            << QStringList{"type 10",   "key Enter", "type 60",   "key Enter", "click box8", "type 100",
                           "key Enter", "type 10",   "key Enter", "type 100",  "key Enter",  "type 110",
                           "key Enter", "type 25",   "key Enter", "key Enter", "click box0", "type 0"}
            << QStringList{"No:" + addition::kSaveQuestion}
            << QStringList{"box0=100", "box16=62.34", "focus box0"};
        // Enter after the correction gives the data-changed warning and runs box 0's step; the
        // focus moves to box 3 with the old result still shown.
        QTest::newRow("sample, Enter after the correction")
            << S << true
            << QStringList{"type 10",   "key Enter", "type 60",   "key Enter", "click box8", "type 100",
                           "key Enter", "type 10",   "key Enter", "type 100",  "key Enter",  "type 110",
                           "key Enter", "type 25",   "key Enter", "key Enter", "click box0", "type 0",
                           "key Enter"}
            << QStringList{"No:" + addition::kSaveQuestion, addition::kDataChanged}
            << QStringList{"box0=100", "box16=62.34", "focus box3"};
    }
    // Both screens driven through named controls; every box of the window is named "box" plus its
    // index.
    void keysAsTyped()
    {
        QFETCH(int, method);
        QFETCH(bool, calibrated);
        QFETCH(QStringList, steps);
        QFETCH(QStringList, messages);
        QFETCH(QStringList, expected);
        testing::Fixture fx;
        core::state().hw.IonIndex = kCa;
        if (calibrated)
            calibrationInMemory(59.16f);
        const bool sample = Method(method) == Method::SampleAddition;
        addition::AdditionScreen* w = sample
            ? static_cast<addition::AdditionScreen*>(fx.registry().get<addition::frmSampa>(QStringLiteral("frmSampa")))
            : fx.registry().get<addition::frmStanad01>(QStringLiteral("frmStanad01"));
        QVERIFY(testing::showActive(w));
        // "RANGE" becomes the window's own out-of-range text and "No:" an answer of No; other
        // texts are queued as written.
        for (const QString& text : messages) {
            if (text == QLatin1String("RANGE"))
                testing::prompts().expectMessage(sample ? kSampleRange : kStandardRange);
            else if (text.startsWith(QLatin1String("No:")))
                testing::prompts().expectMessage(text.mid(3), plat::Answer::No);
            else
                testing::prompts().expectMessage(text);
        }
        QList<testing::NamedControl> named{{"ion", w->ui().cmbIon},
                                           {"Keyboard", w->ui().chkInput[0]},
                                           {"OnLine", w->ui().chkInput[1]},
                                           {"Calculate", w->ui().cmdCalculate}};
        for (std::size_t k = 0; k < w->ui().txtbox.size(); ++k)
            named.append({QStringLiteral("box%1").arg(k), w->ui().txtbox[k]});
        const testing::ControlLookup controls = testing::namedControls(named);
        DRIVE_AND_CHECK(steps, expected, controls);
        VERIFY_PROMPTS_DONE();
        // No key or click of a row may close the window.
        QVERIFY(w->isVisible());
    }

    // Keys typed past the screens' real wrong-key warnings, answered with Enter:
    // the key is where it was typed, so BackSpace takes it back.
    void keysPastWarnings_data()
    {
        QTest::addColumn<int>("method");
        QTest::addColumn<bool>("calibrated");
        QTest::addColumn<QStringList>("keys"); // "<" BackSpace, "!" Enter, else typed
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("warnings");
        const int S = int(Method::SampleAddition);
        const int St = int(Method::StandardAddition);
        // "29x" warns once, BackSpace removes the x where it was typed, and ".2" completes 29.2 in
        // the slope box.
        QTest::newRow("standard, the slope") << St << false << QStringList{"29x", "<", ".2"} << "box11" << "29.2" << 1;
        QTest::newRow("standard, the volume") << St << true << QStringList{"10x", "<", "0"} << "box0" << "100" << 1;
        // A small "e" warns (only the capital passes); the minus does not.
        QTest::newRow("sample, an exponent") << S << true << QStringList{"1e-3"} << "box0" << "1e-3" << 1;
    }
    void keysPastWarnings()
    {
        QFETCH(int, method);
        QFETCH(bool, calibrated);
        QFETCH(QStringList, keys);
        QFETCH(QString, box);
        QFETCH(QString, text);
        QFETCH(int, warnings);
        testing::Fixture fx;
        // Real message boxes are shown and answered with Enter, so the keys reach the box as a
        // user's would.
        addition::AdditionScreen* w = calciumScreen(fx, Method(method), calibrated);
        QVERIFY(testing::showActive(w));
        // The box name "boxN" is turned into its index by dropping the first three characters.
        QLineEdit* target = w->ui().txtbox[std::size_t(box.mid(3).toInt())];
        QCOMPARE(testing::focused(), target);
        const testing::OnScreenPrompts onScreen;
        const testing::MessageAnswers answers(testing::MessageAnswers::How::Enter);
        QVERIFY(testing::keysPastMessages(keys));
        // The warnings are counted by their texts, each the wrong-key message.
        QCOMPARE(answers.texts(), QStringList(warnings, addition::kWrongType));
        QCOMPARE(target->text(), text);
        // After the message is answered the focus is back in the typed box.
        QCOMPARE(testing::focused(), target);
    }

    // The Tab key goes through the inputs as the screen shows them, row by row from
    // the top, left to right, and passes the suggestions and the results by.
    void tabFollowsTheScreen_data()
    {
        QTest::addColumn<int>("method");
        QTest::addColumn<bool>("calibrated");
        QTest::addColumn<QStringList>("order"); // the first is where the window opens
        // With a calibration Tab starts at box 0 and goes round to box 0 again, passing the slope
        // boxes near the end; without one it starts at box 11.
        const QStringList fromBox0{"box0", "box3", "box4", "box1", "box2", "box8", "box9", "box10", "box14",
                                   "box15", "Calculate", "ion", "box11", "box12", "box13", "box0"};
        const QStringList fromBox11{"box11", "box12", "box13", "box0", "box3", "box4", "box1", "box2", "box8", "box9",
                                    "box10", "box14", "box15", "Calculate", "ion", "box11"};
        for (const int m : {int(Method::SampleAddition), int(Method::StandardAddition)}) {
            const QByteArray tag = m == int(Method::SampleAddition) ? "sample" : "standard";
            QTest::newRow(tag + ", calibrated") << m << true << fromBox0;
            QTest::newRow(tag + ", no calibration") << m << false << fromBox11;
        }
    }
    void tabFollowsTheScreen()
    {
        QFETCH(int, method);
        QFETCH(bool, calibrated);
        QFETCH(QStringList, order);
        testing::Fixture fx;
        addition::AdditionScreen* w = calciumScreen(fx, Method(method), calibrated);
        QVERIFY(testing::showActive(w));
        QList<testing::NamedControl> named{{"ion", w->ui().cmbIon},
                                           {"Keyboard", w->ui().chkInput[0]},
                                           {"OnLine", w->ui().chkInput[1]},
                                           {"Calculate", w->ui().cmdCalculate}};
        for (std::size_t k = 0; k < w->ui().txtbox.size(); ++k)
            named.append({QStringLiteral("box%1").arg(k), w->ui().txtbox[k]});
        const testing::ControlLookup controls = testing::namedControls(named);
        QStringList seen;
        // The focused control is recorded before each Tab; a control not named gives "?", which
        // fails the comparison.
        for (int i = 0; i < order.size(); ++i) {
            QWidget* now = testing::focused();
            QString name = QStringLiteral("?");
            for (const auto& [n, c] : named)
                if (c == now)
                    name = n;
            seen << name;
            testing::press(Qt::Key_Tab);
        }
        QCOMPARE(seen, order);
        // Backtab goes the same way back.
        testing::press(Qt::Key_Backtab);
        testing::press(Qt::Key_Backtab);
        QCOMPARE(testing::focused(), controls(order.at(order.size() - 2)));
    }

    // Standard addition without a calibration: the question on the user's ion choice.
    void noCalibrationQuestion_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::addColumn<bool>("rows");
        QTest::newRow("yes, no rows") << true << false;
        QTest::newRow("yes, rows settled first") << true << true;
        QTest::newRow("no") << false << false;
    }
    void noCalibrationQuestion()
    {
        QFETCH(bool, yes);
        QFETCH(bool, rows);
        testing::Fixture fx;
        core::state().hw.IonIndex = kCa;
        // No calibration is set here, so choosing an ion asks the no-calibration question; opening
        // on the configured ion asks nothing.
        auto* w = fx.registry().get<addition::frmStanad01>(QStringLiteral("frmStanad01"));
        VERIFY_PROMPTS_DONE(); // the opening's own choice asks nothing
        QCOMPARE(w->ui().cmbIon->currentIndex(), kCa);
        w->txtbox_Change(0, QStringLiteral("50"));
        // Rows in use with the not-saved path make the window settle the table with the leave
        // question before it leaves.
        if (rows) {
            core::state().table.TableInUse = 1;
            core::state().table.QuickSavePath = QString::fromLatin1(core::kNotSavedPath);
        }
        testing::prompts().expectMessage(addition::kNoCalibrationQuestion, yes ? plat::Answer::Yes : plat::Answer::No);
        if (rows)
            testing::prompts().expectMessage(QStringLiteral("Would you like to save the data table?"), plat::Answer::No);
        w->cmbIon_Click(14);
        VERIFY_PROMPTS_DONE();
        // Yes hands over to frmsetup, with the return flag set and the standard-addition screen's
        // number 23 as the active form.
        if (yes) {
            QCOMPARE(core::state().nav.ReturnFlag, 1);
            QCOMPARE(core::state().nav.ActiveFormNumber, 23);
            QCOMPARE(core::state().nav.MethodIndex, 0);
            QVERIFY(fx.registry().isVisible(QStringLiteral("frmsetup")));
        } else {
            // No keeps the chosen ion, empties box 0 and asks for the slope again.
            QCOMPARE(w->ui().txtbox[0]->text(), QString());
            QCOMPARE(w->ui().cmbIon->currentIndex(), 14);
            QVERIFY(w->model().yellow(11));
        }
    }
};

// Registers the test class; the moc include is needed because a Q_OBJECT class is declared in this
// source file.
PELLARO_TEST(AdditionTest);
#include "tst_addition.moc"
