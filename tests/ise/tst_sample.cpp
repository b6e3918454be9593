#include "core/state.h"
#include "ise/graph.h"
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
    auto& cal = core::state().ise;
    if (name.startsWith(QLatin1Char('L'))) {
        if (name == QLatin1String("L2")) {
            isetest::setPoints({-3, -2}, {16.8f, 45.9f});
            cal.TotalSlope = 29.1f;
            cal.Eo = 104.1f;
        } else {
            isetest::setPoints({-3, -2, -1}, {1500, 1000, 500});
            cal.TotalSlope = name == QLatin1String("L0") ? 0.0f : -500.0f;
            cal.Eo = 0;
        }
        isetest::setFlags(1, 0, 0);
    } else if (name.startsWith(QLatin1Char('P'))) {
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
        isetest::setPoints({-3, -2}, {16.8f, 45.9f});
        isetest::setFlags(0, 0, 0);
    }
}

constexpr int K = int(SamplePath::Keyboard), O = int(SamplePath::OnLine);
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
        QTest::addColumn<QString>("message");     // empty: none
        QTest::addColumn<QString>("title");
        const QString none;
        // Linear. The two-point shortcut answers from the point's own (sodium) values.
        QTest::newRow("linear two-point exact match") << "L2" << K << 3 << "45.9"
            << QStringList{"-2.00", "1.00E-2", "229.90"} << none << none;
        QTest::newRow("linear two-point computed") << "L2" << K << 3 << "31.35"
            << QStringList{"-2.50", "3.16E-3", "126.74"} << none << none;
        QTest::newRow("on-line never takes the point's values") << "L2" << O << 3 << "45.9"
            << QStringList{"-2.00", "1.00E-2", "400.78"} << none << none;
        QTest::newRow("+1000 accepted") << "L3" << K << 3 << "1000"
            << QStringList{"-2.00", "1.00E-2", "400.78"} << none << none;
        QTest::newRow("-1000 accepted") << "L3" << K << 3 << "-1000"
            << QStringList{"2.00", "1.00E2", "4007800.00"} << none << none;
        QTest::newRow("+1000.01 refused") << "L3" << K << 3 << "1000.01" << QStringList{} << kInputRange << none;
        QTest::newRow("-1000.01 refused") << "L3" << K << 3 << "-1000.01" << QStringList{} << kInputRange << none;
        QTest::newRow("on-line has no range check") << "L3" << O << 3 << "1500"
            << QStringList{"-3.00", "1.00E-3", "40.08"} << none << none;
        QTest::newRow("digits then letters") << "L3" << K << 3 << "12abc"
            << QStringList{"-0.02", "9.46E-1", "37923.29"} << none << none;
        QTest::newRow("no number reads as 0") << "L3" << K << 3 << "abc"
            << QStringList{"0.00", "1.00E0", "40078.00"} << none << none;
        QTest::newRow("zero slope") << "L0" << K << 3 << "500" << QStringList{} << kRunTimeFailure << kApp;
        QTest::newRow("zero slope on line") << "L0" << O << 3 << "500" << QStringList{} << kRunTimeFailure << kApp;
        QTest::newRow("no ion: LogC and mol/L, then the failure") << "L3" << K << -1 << "1000"
            << QStringList{"-2.00", "1.00E-2"} << kRunTimeFailure << kApp;
        QTest::newRow("no ion on line: the same guard") << "L3" << O << -1 << "1000"
            << QStringList{"-2.00", "1.00E-2"} << kRunTimeFailure << kApp;
        QTest::newRow("no ion, stored values recorded") << "L2" << K << -1 << "16.8"
            << QStringList{"-3.00", "1.00E-3", "22.99"} << none << none;
        // Partly linear, potentials falling with the point number.
        QTest::newRow("partly: point 1 from its stored values") << "P" << K << 3 << "100"
            << QStringList{"-4.00", "1.00E-4", "2.30"} << none << none;
        QTest::newRow("partly: point 3 interpolated in segment 2") << "P" << K << 3 << "40"
            << QStringList{"-2.00", "1.00E-2", "400.78"} << none << none;
        QTest::newRow("partly: between points") << "P" << K << 3 << "55"
            << QStringList{"-2.50", "3.16E-3", "126.74"} << none << none;
        QTest::newRow("partly on line: point 1 computed, four decimals") << "P" << O << 3 << "100"
            << QStringList{"-4.00", "1.00E-4", "4.0078"} << none << none;
        QTest::newRow("partly: above the highest") << "P" << K << 3 << "101" << QStringList{} << kDataRange << none;
        QTest::newRow("partly: below the lowest") << "P" << O << 3 << "9.9" << QStringList{} << kDataRange << none;
        QTest::newRow("partly: one point does nothing") << "P1" << K << 3 << "40" << QStringList{} << none << none;
        QTest::newRow("partly on line: equal potentials do nothing") << "Peq" << O << 3 << "70"
            << QStringList{} << none << none;
        QTest::newRow("partly: equal potentials, point 1's values") << "Peq" << K << 3 << "70"
            << QStringList{"-4.00", "1.00E-4", "2.30"} << none << none;
        // Best fit E = A + B LogC + C LogC^2 over LogC -4 .. -1.
        QTest::newRow("best fit: first root") << "B+" << K << 3 << "-16"
            << QStringList{"-2.00", "1.00E-2", "400.78"} << none << none;
        QTest::newRow("best fit on line: four decimals") << "B+" << O << 3 << "-16"
            << QStringList{"-2.00", "1.00E-2", "400.7800"} << none << none;
        QTest::newRow("best fit: second root, one decimal") << "B-" << K << 3 << "16"
            << QStringList{"-2.00", "1.0E-2", "400.78"} << none << none;
        QTest::newRow("best fit on line: second root, two decimals") << "B-" << O << 3 << "16"
            << QStringList{"-2.00", "1.00E-2", "400.7800"} << none << none;
        QTest::newRow("best fit: D < 0") << "B+" << K << 3 << "-30" << QStringList{} << kNoRoot << none;
        QTest::newRow("best fit on line: D < 0 titled") << "B+" << O << 3 << "-30" << QStringList{} << kNoRoot << kApp;
        QTest::newRow("best fit: C = 0") << "B0" << K << 3 << "-16" << QStringList{} << kNoRoot << none;
        QTest::newRow("best fit: no root in range") << "B+" << K << 3 << "0" << QStringList{} << kDataRange << none;
        QTest::newRow("best fit on line: no root in range") << "B+" << O << 3 << "0"
            << QStringList{} << kDataRangeTypeIn << kApp;
        QTest::newRow("no model: nothing") << "none" << K << 3 << "20" << QStringList{} << none << none;
    }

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
        const SampleResult r =
            evaluateSample(core::state().ise, qint16(ion), samplePotential(typed), SamplePath(path));
        QStringList shown;
        for (int k = 0; k < r.boxesShown; ++k)
            shown << r.boxes[std::size_t(k)];
        QCOMPARE(shown, boxes);
        QCOMPARE(r.message, message);
        QCOMPARE(r.title, title);
        const auto expected = !message.isEmpty() ? SampleResult::Status::Refused
                              : boxes.isEmpty()  ? SampleResult::Status::Nothing
                                                 : SampleResult::Status::Computed;
        QCOMPARE(r.status, expected);
    }

    void plotSamplePointStoresAndDrawsDashedLines()
    {
        testing::Fixture fx;
        isetest::setPoints({-4, -1}, {100, 10});
        auto& cal = core::state().ise;
        cal.LogCRangeIndex = 3;
        cal.MvRangeIndex = 2;
        SetCalibrationGraphScale(2, 3);
        plat::RecordingSurface s;
        QVERIFY(PlotSamplePoint(s, 40.0f, -2.0f, 8));
        QCOMPARE(int(cal.SampleCount), 1);
        QCOMPARE(cal.SampleMv[0], 40.0f);
        QCOMPARE(cal.SampleLogC[0], -2.0f);
        const QList<Op> lines = s.ofKind(Op::Line);
        QCOMPARE(lines.size(), 2);
        const double x = fncLogCToX(-2.0f), y = fncMvToY(40.0f);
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
        QVERIFY(!PlotSamplePoint(s, 50.0f, -2.0f, 8));
        QCOMPARE(int(cal.SampleCount), 101);
        QCOMPARE(int(s.ofKind(Op::Line).size()), drawn);
    }
};

PELLARO_TEST(SampleEvaluationTest);
#include "tst_sample.moc"
