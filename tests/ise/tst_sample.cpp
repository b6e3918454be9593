/*
 * Checks how a sample potential becomes LogC, mol/L and ppm under each calibration model, and how
 * sample points are stored and marked on the graph. calibrationNamed builds a small set of named
 * calibrations (two- and three-point linear, partly linear, quadratic best fit, and none). The
 * evaluate table runs a typed or on-line potential through evaluateSample and compares the box
 * texts, the message and its title. Best-fit roots are checked against precomputed values and
 * against rootByBisection in long double, including nearly straight fits with a tiny C.
 * PlotSamplePoint is checked for its dashed guide lines and its store limit.
 */
#include "core/state.h"
#include "ise/graph.h"
#include "ise/models.h"
#include "ise/sample.h"
#include "platform/prompts.h"
#include "tests/common/testsupport.h"
#include "tests/ise/isehelpers.h"

using namespace ise;
using isetest::Op;

namespace {

// The calibrations the table below names.
void calibrationNamed(const QString& name)
{
    // The first letter picks the model: L for linear, P for partly linear, B for best fit,
    // anything else for no model flag.
    auto& cal = core::state().ise;
    if (name.startsWith(QLatin1Char('L'))) {
        if (name == QLatin1String("L2")) {
            // Slope (45.9 - 16.8) / 1 = 29.1 and Eo = 45.9 + 2·29.1 = 104.1, so E = 104.1 +
            // 29.1·LogC passes through both points.
            isetest::setPoints({-3, -2}, {16.8f, 45.9f});
            cal.TotalSlope = 29.1f;
            cal.Eo = 104.1f;
        } else {
            // Three points on E = -500·LogC (1500, 1000, 500 at LogC -3, -2, -1). L0 keeps these
            // points but sets a zero slope.
            isetest::setPoints({-3, -2, -1}, {1500, 1000, 500});
            cal.TotalSlope = name == QLatin1String("L0") ? 0.0f : -500.0f;
            cal.Eo = 0;
        }
        isetest::setFlags(1, 0, 0);
    } else if (name.startsWith(QLatin1Char('P'))) {
        // P falls 30 mV per decade from 100 to 10. P1 has a single point. Any other P name has
        // equal potentials of 70 at its first two points.
        if (name == QLatin1String("P"))
            isetest::setPoints({-4, -3, -2, -1}, {100, 70, 40, 10});
        else if (name == QLatin1String("P1"))
            isetest::setPoints({-3}, {40});
        else
            isetest::setPoints({-4, -3, -2}, {70, 70, 40});
        isetest::setFlags(0, 1, 0);
    } else if (name.startsWith(QLatin1Char('B'))) {
        isetest::setPoints({-4, -3, -2, -1}, {100, 70, 40, 10});
        cal.BestFitA = 0;
        cal.BestFitB = name == QLatin1String("B-") ? -10 : 10;
        cal.BestFitC = name == QLatin1String("B-") ? -1.0f : (name == QLatin1String("B0") ? 0.0f : 1.0f);
        isetest::setFlags(0, 0, 1);
    } else {
        // Points with no model flag, for the no-model row.
        isetest::setPoints({-3, -2}, {16.8f, 45.9f});
        isetest::setFlags(0, 0, 0);
    }
}

// The paths are stored as ints so they fit a data column and can be cast back with
// SamplePath(path).
constexpr int K = int(SamplePath::Keyboard), O = int(SamplePath::OnLine);

// The root of A + B x + C x^2 = E between lo and hi by bisection in long double,
// for a quadratic that changes sign once there.
double rootByBisection(long double a, long double b, long double c, long double e, long double lo, long double hi)
{
    // f changes sign at the root, and the bisection only compares the signs of f at the ends and
    // at the middle.
    const auto f = [&](long double x) { return a + b * x + c * x * x - e; };
    for (int i = 0; i < 200; ++i) {
        const long double mid = (lo + hi) / 2;
        // When lo and mid have the same sign the root lies in the upper half, so lo moves up;
        // otherwise hi moves down. This needs f to change sign exactly once in [lo, hi].
        if ((f(lo) < 0) == (f(mid) < 0))
            lo = mid;
        else
            hi = mid;
    }
    // 200 halvings shrink a 3-decade interval far below the spacing of long double values, so the
    // midpoint is as exact as the type allows.
    return double((lo + hi) / 2);
}
// The application title, which the runtime failures and the on-line no-root messages carry as
// their title.
const QString kApp = plat::kAppTitle;

} // namespace

class SampleEvaluationTest : public QObject {
    Q_OBJECT
private slots:
    void evaluate_data()
    {
        QTest::addColumn<QString>("calibration");
        QTest::addColumn<int>("path");
        QTest::addColumn<int>("ion");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("boxes");   // the box texts written, LogC first
        // A refused row gets no boxes. The status expected in evaluate is derived from whether the
        // message and the boxes are empty.
        QTest::addColumn<QString>("message");     // empty: none
        QTest::addColumn<QString>("title");
        const QString none;
        // Linear. The two-point shortcut answers from the point's own (sodium) values.
        QTest::newRow("linear two-point exact match") << "L2" << K << 3 << "45.9"
            << QStringList{"-2.00", "1.00E-2", "229.90"} << none << none;
        // (31.35 - 104.1) / 29.1 = -2.5, and 10^-2.5·40078 = 126.74 ppm. This computed value uses
        // ion 3's factor, not the stored point's values.
        QTest::newRow("linear two-point computed") << "L2" << K << 3 << "31.35"
            << QStringList{"-2.50", "3.16E-3", "126.74"} << none << none;
        // The on-line path computes even at an exact point potential: 0.01 mol/L gives 400.78 ppm
        // for ion 3, not the point's 229.90.
        QTest::newRow("on-line never takes the point's values") << "L2" << O << 3 << "45.9"
            << QStringList{"-2.00", "1.00E-2", "400.78"} << none << none;
        // (1000 - 0) / -500 = -2.00, so 1.00E-2 mol/L and 400.78 ppm for ion 3.
        QTest::newRow("+1000 accepted") << "L3" << K << 3 << "1000"
            << QStringList{"-2.00", "1.00E-2", "400.78"} << none << none;
        // -1000 gives LogC +2, that is 100 mol/L and 4007800 ppm. Keyboard input is limited only
        // to ±1000 mV, not by the calibration's range.
        QTest::newRow("-1000 accepted") << "L3" << K << 3 << "-1000"
            << QStringList{"2.00", "1.00E2", "4007800.00"} << none << none;
        // The keyboard limit is inclusive: 1000.01 on either side is refused with kInputRange and
        // no box is written.
        QTest::newRow("+1000.01 refused") << "L3" << K << 3 << "1000.01" << QStringList{} << kInputRange << none;
        QTest::newRow("-1000.01 refused") << "L3" << K << 3 << "-1000.01" << QStringList{} << kInputRange << none;
        // 1500 mV on line passes without a range check and reads LogC -3.
        QTest::newRow("on-line has no range check") << "L3" << O << 3 << "1500"
            << QStringList{"-3.00", "1.00E-3", "40.08"} << none << none;
        // Only the leading number is read: "12abc" gives 12 mV, LogC -0.024, shown as -0.02.
        QTest::newRow("digits then letters") << "L3" << K << 3 << "12abc"
            << QStringList{"-0.02", "9.46E-1", "37923.29"} << none << none;
        // A text with no number reads as 0 mV, which is LogC 0, 1 mol/L and 40078 ppm.
        QTest::newRow("no number reads as 0") << "L3" << K << 3 << "abc"
            << QStringList{"0.00", "1.00E0", "40078.00"} << none << none;
        // With a zero slope the LogC cannot be computed. Both paths refuse with kRunTimeFailure
        // titled with the application name.
        QTest::newRow("zero slope") << "L0" << K << 3 << "500" << QStringList{} << kRunTimeFailure << kApp;
        QTest::newRow("zero slope on line") << "L0" << O << 3 << "500" << QStringList{} << kRunTimeFailure << kApp;
        // Without an ion, LogC and mol/L are still written. The failure comes at the ppm step, so
        // two boxes are shown together with the message.
        QTest::newRow("no ion: LogC and mol/L, then the failure") << "L3" << K << -1 << "1000"
            << QStringList{"-2.00", "1.00E-2"} << kRunTimeFailure << kApp;
        QTest::newRow("no ion on line: the same guard") << "L3" << O << -1 << "1000"
            << QStringList{"-2.00", "1.00E-2"} << kRunTimeFailure << kApp;
        // At an exact point potential the stored ppm of the point is used, so even without an ion
        // the keyboard path gives all three boxes.
        QTest::newRow("no ion, stored values recorded") << "L2" << K << -1 << "16.8"
            << QStringList{"-3.00", "1.00E-3", "22.99"} << none << none;
        // Partly linear, potentials falling with the point number.
        QTest::newRow("partly: point 1 from its stored values") << "P" << K << 3 << "100"
            << QStringList{"-4.00", "1.00E-4", "2.30"} << none << none;
        // 40 mV falls inside the segment from point 2 to point 3 and is computed there, giving
        // LogC -2 and ion 3's 400.78 ppm.
        QTest::newRow("partly: point 3 interpolated in segment 2") << "P" << K << 3 << "40"
            << QStringList{"-2.00", "1.00E-2", "400.78"} << none << none;
        // 55 mV lies halfway between 70 and 40, so LogC is halfway between -3 and -2, that is
        // -2.5.
        QTest::newRow("partly: between points") << "P" << K << 3 << "55"
            << QStringList{"-2.50", "3.16E-3", "126.74"} << none << none;
        // On line, point 1's potential is computed rather than read from the point, and ppm is
        // shown with four decimals.
        QTest::newRow("partly on line: point 1 computed, four decimals") << "P" << O << 3 << "100"
            << QStringList{"-4.00", "1.00E-4", "4.0078"} << none << none;
        // Partly linear does not extrapolate: above the highest or below the lowest potential it
        // is refused with kDataRange.
        QTest::newRow("partly: above the highest") << "P" << K << 3 << "101" << QStringList{} << kDataRange << none;
        QTest::newRow("partly: below the lowest") << "P" << O << 3 << "9.9" << QStringList{} << kDataRange << none;
        // With one point there is no segment, so nothing is shown and no message appears.
        QTest::newRow("partly: one point does nothing") << "P1" << K << 3 << "40" << QStringList{} << none << none;
        // On line, a potential that lands on the segment with equal ends (slope zero) produces
        // nothing. The keyboard row below instead answers from point 1's stored values.
        QTest::newRow("partly on line: equal potentials do nothing") << "Peq" << O << 3 << "70"
            << QStringList{} << none << none;
        QTest::newRow("partly: equal potentials, point 1's values") << "Peq" << K << 3 << "70"
            << QStringList{"-4.00", "1.00E-4", "2.30"} << none << none;
        // Best fit E = A + B LogC + C LogC^2 over LogC -4 .. -1.
        QTest::newRow("best fit: first root") << "B+" << K << 3 << "-16"
            << QStringList{"-2.00", "1.00E-2", "400.78"} << none << none;
        // 10x + x² = -16 has the roots -2 and -8. Only -2 lies in the points' span of -4..-1, so
        // it is the answer; on line ppm has four decimals.
        QTest::newRow("best fit on line: four decimals") << "B+" << O << 3 << "-16"
            << QStringList{"-2.00", "1.00E-2", "400.7800"} << none << none;
        // -10x - x² = 16 has the same roots -2 and -8, taken from the other root of the formula.
        // On the keyboard path the mol/L box then shows one decimal.
        QTest::newRow("best fit: second root, one decimal") << "B-" << K << 3 << "16"
            << QStringList{"-2.00", "1.0E-2", "400.78"} << none << none;
        QTest::newRow("best fit on line: second root, two decimals") << "B-" << O << 3 << "16"
            << QStringList{"-2.00", "1.00E-2", "400.7800"} << none << none;
        // x² + 10x + 30 = 0 has D = 100 - 120 < 0, so there is no real root. Only the on-line row
        // below carries the title.
        QTest::newRow("best fit: D < 0") << "B+" << K << 3 << "-30" << QStringList{} << kNoRoot << none;
        QTest::newRow("best fit on line: D < 0 titled") << "B+" << O << 3 << "-30" << QStringList{} << kNoRoot << kApp;
        // With C = 0 the equation is linear: 10x = -16 gives LogC -1.60, that is 10^-1.6·40078 =
        // 1006.71 ppm.
        QTest::newRow("best fit: C = 0 reads the line") << "B0" << K << 3 << "-16"
            << QStringList{"-1.60", "2.51E-2", "1006.71"} << none << none;
        // E = 0 gives the roots 0 and -10, both outside -4..-1. The keyboard path shows kDataRange
        // and the on-line path shows kDataRangeTypeIn.
        QTest::newRow("best fit: no root in range") << "B+" << K << 3 << "0" << QStringList{} << kDataRange << none;
        QTest::newRow("best fit on line: no root in range") << "B+" << O << 3 << "0"
            << QStringList{} << kDataRangeTypeIn << kApp;
        QTest::newRow("no model: nothing") << "none" << K << 3 << "20" << QStringList{} << none << none;
    }

    // Each row builds its calibration, evaluates one potential and compares the shown boxes, the
    // message, the title and the status.
    void evaluate()
    {
        QFETCH(QString, calibration);
        QFETCH(int, path);
        QFETCH(int, ion);
        QFETCH(QString, typed);
        QFETCH(QStringList, boxes);
        QFETCH(QString, message);
        QFETCH(QString, title);
        testing::Fixture fx;
        calibrationNamed(calibration);
        // samplePotential turns the typed text into the number the keyboard path would read, as in
        // the "12abc" and "abc" rows.
        const SampleResult r =
            evaluateSample(core::state().ise, qint16(ion), samplePotential(typed), SamplePath(path));
        QStringList shown;
        // Only the first boxesShown entries count. The rest of r.boxes may hold anything.
        for (int k = 0; k < r.boxesShown; ++k)
            shown << r.boxes[std::size_t(k)];
        QCOMPARE(shown, boxes);
        QCOMPARE(r.message, message);
        QCOMPARE(r.title, title);
        // A message means Refused; no message and no boxes means Nothing; otherwise Computed.
        const auto expected = !message.isEmpty() ? SampleResult::Status::Refused
                              : boxes.isEmpty()  ? SampleResult::Status::Nothing
                                                 : SampleResult::Status::Computed;
        QCOMPARE(r.status, expected);
    }

    // Fitted coefficients given directly; the LogC each potential should give was
    // worked out separately in 60-digit decimal arithmetic. A tiny C is the normal
    // case of a good electrode: the textbook root formula loses it entirely.
    void bestFitRoot_data()
    {
        QTest::addColumn<double>("a");
        QTest::addColumn<double>("b");
        QTest::addColumn<float>("c");
        QTest::addColumn<float>("e");
        QTest::addColumn<double>("logC");
        // Straight line: (100 - 250) / 59.16 = -2.5354969574.
        QTest::newRow("line, cation") << 250.0 << 59.16 << 0.0f << 100.0f << -2.5354969574;
        QTest::newRow("line, anion") << -120.5 << -58.7 << 0.0f << 80.0f << -3.4156729131;
        // With C at 1e-6 the root moves by only about 1e-7 decade from the straight line's root. A
        // formula that loses C would still pass the 1e-6 check, so the later rows with larger C
        // are what separate the two.
        QTest::newRow("near-straight, C 1e-6") << 250.0 << 59.16 << 1e-6f << 100.0f << -2.5354970661;
        QTest::newRow("near-straight, C -3e-5") << 250.0 << 59.16 << -3e-5f << 31.0f << -3.7018186088;
        // For this anion with positive C the wanted root is the second one of the quadratic.
        QTest::newRow("near-straight anion, second root") << -120.5 << -58.7 << 2e-5f << 80.0f << -3.4156689381;
        QTest::newRow("curved, cation") << 300.0 << 70.0 << 2.5f << 120.0f << -2.8644712743;
        QTest::newRow("curved, anion, second root") << 60.0 << -40.0 << -3.0f << 140.0f << -2.4502964531;
    }

    // Each row's coefficients are written directly into the calibration and evaluated on both
    // paths, which must agree to 1e-6 decade.
    void bestFitRoot()
    {
        QFETCH(double, a);
        QFETCH(double, b);
        QFETCH(float, c);
        QFETCH(float, e);
        QFETCH(double, logC);
        testing::Fixture fx;
        // Five points with LogC -5..-1 set the span the root must lie in. Every expected LogC
        // above falls inside it.
        isetest::setPoints({-5, -4, -3, -2, -1}, {0, 0, 0, 0, 0});
        auto& cal = core::state().ise;
        cal.BestFitA = a;
        cal.BestFitB = b;
        cal.BestFitC = c;
        isetest::setFlags(0, 0, 1);
        // The keyboard and on-line paths use different root branches and formats, so both are run
        // on every row.
        for (int path : {K, O}) {
            const SampleResult r = evaluateSample(cal, 3, e, SamplePath(path));
            QCOMPARE(r.status, SampleResult::Status::Computed);
            QVERIFY2(std::fabs(double(r.logC) - logC) < 1e-6, qPrintable(QString::number(r.logC, 'g', 10)));
        }
    }

    // Standards on a line, on a line with a trace of curvature and on a curve,
    // fitted by the program; each sample's LogC is the root of the fitted curve
    // (bisection) to 1e-6 decade and the root of the curve the standards were made
    // from (worked out separately) to 1e-4 decade.
    void bestFitOnCalibration_data()
    {
        QTest::addColumn<QList<float>>("mv");
        QTest::addColumn<QList<float>>("samples");
        QTest::addColumn<QList<double>>("expected");
        // Potentials generated from a known curve at the standards' LogC values. The expected LogC
        // values were worked out from that generating curve, not from the program's fit.
        QTest::newRow("straight, cation") << QList<float>{0.554371536f, 59.7143593f, 118.874359f, 178.034363f}
            << QList<float>{10, 60, 120.5f, 170}
            << QList<double>{-4.119337390, -3.274171737, -2.251521298, -1.414807302};
        QTest::newRow("straight, anion") << QList<float>{113.986687f, 56.6867027f, -0.613297462f, -57.9132957f}
            << QList<float>{100, 0, -50} << QList<double>{-4.034904013, -2.289703315, -1.417102966};
        QTest::newRow("near-straight") << QList<float>{0.627610862f, 59.7573662f, 118.895134f, 178.040894f}
            << QList<float>{10, 60, 120.5f, 170}
            << QList<double>{-4.120485354, -3.274896886, -2.251864157, -1.414942668};
        // The sample at 60 mV reads LogC -4.0, just beyond the lowest standard at -4.279 + ... no,
        // inside the span -4.279..-1.279, which the bisection bounds require.
        QTest::newRow("curved") << QList<float>{46.2446136f, 97.3496017f, 153.454605f, 214.559601f}
            << QList<float>{60, 100, 180} << QList<double>{-4.0, -3.229670385, -1.834474939};
    }

    void bestFitOnCalibration()
    {
        QFETCH(QList<float>, mv);
        QFETCH(QList<float>, samples);
        QFETCH(QList<double>, expected);
        testing::Fixture fx;
        // Fluoride standards of 1, 10, 100 and 1000 ppm.
        isetest::setPoints({-4.279f, -3.279f, -2.279f, -1.279f}, mv);
        auto& cal = core::state().ise;
        // The program's own fit is used, so the check below concerns the root solver, not how well
        // the fit matches the generating curve.
        const auto fit = ise::bestFit(cal, 4);
        QVERIFY(fit);
        cal.BestFitA = fit->a;
        cal.BestFitB = fit->b;
        cal.BestFitC = fit->c;
        isetest::setFlags(0, 0, 1);
        for (qsizetype i = 0; i < samples.size(); ++i) {
            // Ion 10 with the on-line path, the case that computes every sample from the fitted
            // curve.
            const SampleResult r = evaluateSample(cal, 10, samples[i], SamplePath::OnLine);
            QCOMPARE(r.status, SampleResult::Status::Computed);
            // The bisection is bounded by the standards' span and runs on the exact fitted
            // coefficients in long double.
            const double root = rootByBisection(fit->a, fit->b, fit->c, samples[i], -4.279L, -1.279L);
            QVERIFY2(std::fabs(double(r.logC) - root) < 1e-6, qPrintable(QString::number(r.logC, 'g', 10)));
            // The looser 1e-4 bound also absorbs the difference between the fitted curve and the
            // generating one.
            QVERIFY2(std::fabs(double(r.logC) - expected[i]) < 1e-4, qPrintable(QString::number(r.logC, 'g', 10)));
        }
    }

    void plotSamplePointStoresAndDrawsDashedLines()
    {
        testing::Fixture fx;
        // Two points set up a graph on mV range 2 and LogC range 3 for the point to be placed in.
        isetest::setPoints({-4, -1}, {100, 10});
        auto& cal = core::state().ise;
        cal.LogCRangeIndex = 3;
        cal.MvRangeIndex = 2;
        SetCalibrationGraphScale(2, 3);
        plat::RecordingSurface s;
        // PlotSamplePoint takes the potential, the LogC and the colour, and returns true when the
        // point was stored.
        QVERIFY(PlotSamplePoint(s, 40.0f, -2.0f, 8));
        // Samples are stored from index 0, unlike calibration points, which start at 1.
        QCOMPARE(int(cal.SampleCount), 1);
        QCOMPARE(cal.SampleMv[0], 40.0f);
        QCOMPARE(cal.SampleLogC[0], -2.0f);
        const QList<Op> lines = s.ofKind(Op::Line);
        QCOMPARE(lines.size(), 2);
        const double x = fncLogCToX(-2.0f), y = fncMvToY(40.0f);
        // The horizontal guide runs from the box's left edge to 50 past the point. The vertical
        // guide runs from 50 above the point down to the box bottom.
        QCOMPARE(lines[0].x1, kBoxLeft);
        QCOMPARE(lines[0].y1, y);
        QCOMPARE(lines[0].x2, x + 50);
        QCOMPARE(lines[1].x1, x);
        QCOMPARE(lines[1].y1, y - 50);
        QCOMPARE(lines[1].y2, kBoxBottom);
        for (const Op& op : lines) {
            QCOMPARE(op.colour, 8);
            QCOMPARE(op.pen, plat::Pen::Dash);
        }
        // The 101st point goes to index 100; the 102nd is refused, nothing drawn.
        for (int i = 1; i < kSampleStoreSize; ++i)
            QVERIFY(PlotSamplePoint(s, 10.0f + float(i), -2.0f, 8));
        QCOMPARE(int(cal.SampleCount), 101);
        QCOMPARE(cal.SampleMv[100], 110.0f);
        const int drawn = int(s.ofKind(Op::Line).size());
        // With the store full the point is refused, the count stays at 101 and no line is drawn.
        QVERIFY(!PlotSamplePoint(s, 50.0f, -2.0f, 8));
        QCOMPARE(int(cal.SampleCount), 101);
        QCOMPARE(int(s.ofKind(Op::Line).size()), drawn);
    }
};

PELLARO_TEST(SampleEvaluationTest);
#include "tst_sample.moc"
