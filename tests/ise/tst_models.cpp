/*
 * Checks the ISE calibration fits and how their results are used: the linear regression, the
 * partial slope of two points, the quadratic best fit, the Option menu's model choices, the
 * regression line cut at the graph box, the one-point slope carried across temperature, and the
 * sorting of the points. Each case starts a testing::Fixture, loads points into the shared
 * calibration with setPoints, and sets the three model flags with setFlags in the order linear,
 * partly linear, best fit. It then calls the ise functions directly, or draws onto a
 * RecordingSurface whose recorded lines are counted by colour. A failed fit is expected to clear
 * every model flag but to keep the coefficients already in memory.
 */
#include "isehelpers.h"
#include "ise/calibration.h"

#include <QTest>

using namespace isetest;

namespace {

// Absolute tolerance, inclusive: near(59.1605, 59.16, 1e-3) holds because the gap 0.0005 is within
// 0.001.
bool near(double a, double b, double tol) { return std::fabs(a - b) <= tol; }

} // namespace

// Each slot runs on the shared core::state().ise that the fixture of that case resets, so no case
// sees another case's points or flags.
class ModelsTest : public QObject {
    Q_OBJECT
private slots:
    // The two fits on their own: the Part's cases and our hold-outs.
    void fits_data()
    {
        // logC and mv are the points in entry order. slope and eo are only checked when linearOk
        // is true, and abc only when bestOk is true.
        QTest::addColumn<QList<float>>("logC");
        QTest::addColumn<QList<float>>("mv");
        QTest::addColumn<bool>("linearOk");
        QTest::addColumn<double>("slope");
        QTest::addColumn<double>("eo");
        QTest::addColumn<bool>("bestOk");
        QTest::addColumn<QList<double>>("abc");
        // Points lying exactly on E = 277.64 + 59.16·LogC: at LogC -4 that is 277.64 - 236.64 =
        // 41. The quadratic fit must then give C = 0 and reproduce the line as A and B.
        QTest::newRow("collinear: best fit is the line")
            << QList<float>{-4, -3, -2, -1} << QList<float>{41.0f, 100.16f, 159.32f, 218.48f} << true << 59.16 << 277.64
            << true << QList<double>{277.64, 59.16, 0.0};
        // The linear fit of this parabola: the mean LogC is -2 and the mean E is -96, the cross
        // sum is 330 and the square sum is 10. That gives slope 33 and eo = -96 + 33·2 = -30, the
        // line's value at LogC 0.
        QTest::newRow("curved") << QList<float>{-4, -3, -2, -1, 0}
                                << QList<float>{-158, -131, -100, -65, -26} // -26 + 41x + 2x²
                                << true << 33.0 << -30.0 << true << QList<double>{-26.0, 41.0, 2.0};
        // Slope (-64.26 + 123.42) / 1 = 59.16, and eo = -64.26 + 2·59.16 = 54.06. The best fit is
        // not expected here, because three coefficients cannot be set by two points.
        QTest::newRow("two points: the partial slope") << QList<float>{-3, -2} << QList<float>{-123.42f, -64.26f}
                                                       << true << 59.16 << 54.06 << false << QList<double>{};
        // Both points share LogC -2, so the LogC spread is zero and no slope exists. Each fit must
        // report no value instead of dividing by zero.
        QTest::newRow("equal LogC") << QList<float>{-2, -2} << QList<float>{50, 60} << false << 0.0 << 0.0 << false
                                    << QList<double>{};
        QTest::newRow("one point") << QList<float>{-2} << QList<float>{50} << false << 0.0 << 0.0 << false
                                   << QList<double>{};
        QTest::newRow("no point") << QList<float>{} << QList<float>{} << false << 0.0 << 0.0 << false
                                  << QList<double>{};
    }
    // Runs every row of fits_data through linearFit, then through partialSlope when there are two
    // points, or through bestFit otherwise.
    void fits()
    {
        QFETCH(QList<float>, logC);
        QFETCH(QList<float>, mv);
        QFETCH(bool, linearOk);
        QFETCH(double, slope);
        QFETCH(double, eo);
        QFETCH(bool, bestOk);
        QFETCH(QList<double>, abc);
        testing::Fixture fx;
        // setPoints also sets CalibrationCount, which every fit call below receives as its point
        // count.
        setPoints(logC, mv);
        const auto& cal = core::state().ise;
        const auto lin = ise::linearFit(cal, cal.CalibrationCount);
        QCOMPARE(lin.has_value(), linearOk);
        if (lin) {
            QVERIFY2(near(lin->slope, slope, 1e-3), qPrintable(QString::number(lin->slope)));
            QVERIFY2(near(lin->eo, eo, 1e-3), qPrintable(QString::number(lin->eo)));
        }
        // Only with exactly two points is the partial slope compared with the regression. It must
        // exist exactly when the linear fit exists.
        if (cal.CalibrationCount == 2) {
            // The regression through two points has the slope the list shows for point 2.
            const auto partial = ise::partialSlope(cal, 2);
            QCOMPARE(partial.has_value(), linearOk);
            if (lin)
                QVERIFY(near(*partial, lin->slope, 1e-4));
            return; // the best fit of two points is singular only up to rounding
        }
        // Rows with fewer than two distinct LogC values expect no best fit, as do the two-point
        // rows, which never reach this call.
        const auto best = ise::bestFit(cal, cal.CalibrationCount);
        QCOMPARE(best.has_value(), bestOk);
        if (best) {
            // A and B are checked to 1e-2 and C to 1e-3. Near-collinear input leaves C as a small
            // rounding residue, which the tighter bound still catches.
            QVERIFY2(near(best->a, abc[0], 1e-2), qPrintable(QString::number(best->a)));
            QVERIFY2(near(best->b, abc[1], 1e-2), qPrintable(QString::number(best->b)));
            QVERIFY2(near(best->c, abc[2], 1e-3), qPrintable(QString::number(best->c)));
        }
    }

    // A model that cannot be computed shows its message and is no longer in force,
    // so nothing is evaluated with the coefficients of an earlier calibration.
    void failedFitLeavesNoModel_data()
    {
        QTest::addColumn<int>("choice"); // -1: Refresh with the linear flag set
        QTest::addColumn<QList<float>>("logC");
        QTest::addColumn<QString>("message");
        // The three E values differ (40, 50, 60), so only the shared LogC of -2 makes the linear
        // fit fail.
        QTest::newRow("linear, equal LogC") << int(ise::FitChoice::Linear) << QList<float>{-2, -2, -2}
                                            << ise::kLinearFitFailed;
        // With three points at one LogC, no quadratic in LogC can be solved for, so the best fit
        // fails on the same data.
        QTest::newRow("best fit, one LogC") << int(ise::FitChoice::BestFit) << QList<float>{-2, -2, -2}
                                            << ise::kBestFitFailed;
        // Refresh redraws the models whose flags are set. With the linear flag set and two points
        // at LogC -3, the redraw must fail in the same way Linear does and show kLinearFitFailed.
        QTest::newRow("refresh, equal LogC") << -1 << QList<float>{-3, -3} << ise::kLinearFitFailed;
    }
    void failedFitLeavesNoModel()
    {
        QFETCH(int, choice);
        QFETCH(QList<float>, logC);
        QFETCH(QString, message);
        testing::Fixture fx;
        auto& cal = core::state().ise;
        QList<float> mv;
        // Distinct potentials 40, 50, 60 and so on keep E from being the cause of the failure.
        for (int i = 0; i < logC.size(); ++i)
            mv << 40.0f + 10.0f * float(i);
        setPoints(logC, mv);
        // Values of an earlier calibration, which must come through the failure unchanged.
        cal.TotalSlope = 57.5f; // an earlier calibration's values
        cal.Eo = 301;
        cal.BestFitA = 1, cal.BestFitB = 2, cal.BestFitC = 3;
        // Only the linear flag is set, so the refresh row has a model to attempt and the flags can
        // be seen to drop to zero afterwards.
        setFlags(1, 0, 0);
        ise::SetCalibrationGraphScale(0, 0);
        plat::RecordingSurface s;
        testing::prompts().expectMessage(message);
        // A negative choice means the Refresh path instead of a menu choice; FitChoice values are
        // never negative in these rows.
        if (choice < 0) {
            ise::drawActiveModels(s);
        } else {
            const ise::FitOutcome out = ise::chooseModel(ise::FitChoice(choice), s);
            // acted is true because the choice was attempted, and succeeded is false because the
            // fit could not be computed.
            QVERIFY(out.acted);
            QVERIFY(!out.succeeded);
        }
        VERIFY_PROMPTS_DONE();
        // The failure message carries an empty title, unlike the titled run-time messages of
        // sample evaluation.
        QCOMPARE(testing::prompts().messages.last().title, QString());
        // The sum is zero only when all three flags are zero, so no model stays in force after the
        // failure.
        QCOMPARE(cal.LinearModel + cal.PartlyLinearModel + cal.BestFitModel, 0);
        QVERIFY(!ise::modelInForce(cal));
        // The failed fit writes no coefficient: the earlier slope, Eo and C remain exactly as set
        // above.
        QCOMPARE(cal.TotalSlope, 57.5f);
        QCOMPARE(cal.Eo, 301.0f);
        QCOMPARE(cal.BestFitC, 3.0f);
        // Nothing is drawn, so no line is left from the earlier calibration's coefficients.
        QVERIFY(s.ofKind(Op::Line).isEmpty());
    }

    // The Option menu's choices on points that fit.
    void chooseModel()
    {
        testing::Fixture fx;
        auto& cal = core::state().ise;
        // The collinear points of the first fits row, so the expected slope and line are already
        // known.
        setPoints({-4, -3, -2, -1}, {41.0f, 100.16f, 159.32f, 218.48f});
        cal.LogCRangeIndex = 3;
        // LogC range 3 is set both in the calibration and in the graph scale, so drawing and
        // stored state agree.
        ise::SetCalibrationGraphScale(0, 3);
        plat::RecordingSurface s;
        // Starting with only best fit set shows that choosing Linear replaces the other flags
        // rather than adding to them.
        setFlags(0, 0, 1);
        ise::FitOutcome out = ise::chooseModel(ise::FitChoice::Linear, s);
        QVERIFY(out.acted && out.succeeded && !out.hideSlopeBox);
        // The flags are packed as decimal digits, linear·100 + partly·10 + best fit. Exactly 100
        // means linear alone.
        QCOMPARE(cal.LinearModel * 100 + cal.PartlyLinearModel * 10 + cal.BestFitModel, 100);
        QCOMPARE(linesOfColour(s, 0).size(), 1);

        out = ise::chooseModel(ise::FitChoice::PartlyLinear, s);
        QVERIFY(out.succeeded && out.hideSlopeBox);
        QCOMPARE(cal.LinearModel * 100 + cal.PartlyLinearModel * 10 + cal.BestFitModel, 10);
        // Partly linear joins consecutive points, so four points give three segments in colour 9.
        QCOMPARE(linesOfColour(s, 9).size(), 3);

        out = ise::chooseModel(ise::FitChoice::BestFit, s);
        QVERIFY(out.succeeded && out.hideSlopeBox);
        QCOMPARE(cal.LinearModel * 100 + cal.PartlyLinearModel * 10 + cal.BestFitModel, 1);
        // The best-fit curve is drawn as many short lines in colour 12, at least a hundred over
        // the box.
        QVERIFY(linesOfColour(s, 12).size() >= 100);
        // On collinear points the quadratic term vanishes.
        QVERIFY(std::fabs(cal.BestFitC) < 1e-3);
        // The surface is never cleared between choices, so the counts above include the earlier
        // choices' lines, drawn in different colours.
        QVERIFY(s.ofKind(Op::Clear).isEmpty()); // each choice draws over the graph

        // Linear on a one-point calibration does nothing.
        setPoints({-2}, {50});
        // All flags are cleared first, so LinearModel staying 0 shows that the choice did nothing
        // rather than that an old flag remained.
        setFlags(0, 0, 0);
        out = ise::chooseModel(ise::FitChoice::Linear, s);
        // One point gives no regression, so the choice reports acted false and shows no message.
        QVERIFY(!out.acted);
        QCOMPARE(cal.LinearModel, qint16(0));
        VERIFY_PROMPTS_DONE();
    }

    // Best fit on two points leaves the linear flag and adds the partly linear one;
    // Refresh then draws the regression line and the segment over it.
    void bestFitOnTwoPointsFallsBack()
    {
        testing::Fixture fx;
        auto& cal = core::state().ise;
        // Two points with slope 59.16, as in the two-point fits row.
        setPoints({-3, -2}, {-123.42f, -64.26f});
        cal.MvRangeIndex = 2;
        // mV range 2 and LogC range 0 are the scales the expected coordinates below are measured
        // in.
        ise::SetCalibrationGraphScale(2, 0);
        setFlags(1, 0, 0);
        plat::RecordingSurface s;
        const ise::FitOutcome out = ise::chooseModel(ise::FitChoice::BestFit, s);
        // hideSlopeBox stays false because the result falls back to the linear model, which shows
        // the slope box.
        QVERIFY(out.succeeded && !out.hideSlopeBox);
        // 110: the linear flag kept and partly linear added, with no best fit.
        QCOMPARE(cal.LinearModel * 100 + cal.PartlyLinearModel * 10 + cal.BestFitModel, 110);
        plat::RecordingSurface refreshed;
        // The axes are drawn first in black, so the regression line is the last black line.
        ise::redrawGraph(refreshed, false);
        ise::drawActiveModels(refreshed);
        const QList<Op> black = linesOfColour(refreshed, 0);
        const Op line = black.last(); // after the axes
        // The regression spans the whole box width, from x 480 to x 9080.
        QCOMPARE(line.x1, 480.0);
        QCOMPARE(line.x2, 9080.0);
        const QList<Op> blue = linesOfColour(refreshed, 9);
        // Two points give a single partly linear segment, from point 1 at LogC -3 to point 2 at
        // -64.26 mV.
        QCOMPARE(blue.size(), 1);
        QCOMPARE(blue[0].x1, double(ise::fncLogCToX(-3)));
        QCOMPARE(blue[0].y2, double(ise::fncMvToY(-64.26f)));
        VERIFY_PROMPTS_DONE();
    }

    // The regression line is cut where it leaves the box at the top or bottom.
    void fitLineCut_data()
    {
        QTest::addColumn<int>("mvRange");
        QTest::addColumn<float>("eo");
        QTest::addColumn<float>("slope");
        QTest::addColumn<QList<double>>("ends");
        // The expected ends imply, for mV range 0 and LogC range 0, that x 480..9080 maps LogC
        // -3..+1 at 2150 per decade, and that y 6400..400 maps 0..500 mV at 12 per mV. Here E =
        // 250 + 50·LogC runs from 100 mV (y 5200) to 300 mV (y 2800), inside the box.
        QTest::newRow("inside") << 0 << 250.0f << 50.0f << QList<double>{480, 5200, 9080, 2800};
        // E = 300 + 250·LogC reaches 0 mV at LogC -1.2, which is x 480 + 1.8·2150 = 4350 on the
        // bottom edge. It reaches 500 mV at LogC 0.8, which is x 8650 on the top edge.
        QTest::newRow("cut at 6400 and 400")
            << 0 << 300.0f << 250.0f << QList<double>{4350, 6400, 8650, 400};
        // Range 4 has 0 mV at its top. E = -100 - 59·LogC reaches 0 at LogC -100/59, which is x
        // 6930 - 2150·100/59. At LogC +1, E is -159 mV, which is y 400 + 159·12 = 2308.
        QTest::newRow("anion, cut at the top of range 4")
            << 4 << -100.0f << -59.0f << QList<double>{6930 - 2150 * 100.0 / 59.0, 400, 9080, 2308};
        // A zero slope never crosses the top edge, so no cut point exists. The line keeps both x
        // ends and is held at the top edge, y 400.
        QTest::newRow("flat line above the box keeps its ends")
            << 0 << 600.0f << 0.0f << QList<double>{480, 400, 9080, 400};
    }
    void fitLineCut()
    {
        QFETCH(int, mvRange);
        QFETCH(float, eo);
        QFETCH(float, slope);
        QFETCH(QList<double>, ends);
        testing::Fixture fx;
        core::state().ise.MvRangeIndex = qint16(mvRange);
        ise::SetCalibrationGraphScale(mvRange, 0);
        // The ranges passed are the same ones SetCalibrationGraphScale received just above, so the
        // expected twips refer to that scale.
        const ise::Segment seg = ise::fitLineEnds(eo, slope, 0, mvRange);
        const QList<double> got{seg.x1, seg.y1, seg.x2, seg.y2};
        // Every coordinate must be within half a unit, which absorbs the float rounding of the cut
        // points.
        for (int i = 0; i < 4; ++i)
            QVERIFY2(std::fabs(got[i] - ends[i]) < 0.5,
                     qPrintable(QStringLiteral("end %1: %2, expected %3").arg(i).arg(got[i]).arg(ends[i])));
    }

    void onePoint()
    {
        testing::Fixture fx;
        auto& cal = core::state().ise;
        // At equal temperatures the slope comes back unchanged.
        QCOMPARE(*ise::onePointSlope(59.16f, 25, 25), 59.16f);
        // The slope scales with absolute temperature: 59.16·308.15/298.15 ≈ 61.144 at 35 °C.
        QVERIFY(std::fabs(*ise::onePointSlope(59.16f, 25, 35) - 59.16 * 308.15 / 298.15) < 1e-4);
        // Carried from 0 °C to 100 °C, 3e38 grows by 373.15/273.15 to about 4.1e38, past the
        // largest float. The function then gives no value instead of infinity.
        QVERIFY(!ise::onePointSlope(3e38f, 0, 100)); // beyond single precision

        // One standard at LogC -3 and 100 mV.
        setPoints({-3}, {100});
        cal.NewCalibrationTemperature = QStringLiteral("25");
        ise::SetCalibrationGraphScale(0, 0);
        plat::RecordingSurface s;
        QVERIFY(ise::FinishOnePointCalibration(s, 59.16f, 25));
        QCOMPARE(cal.TotalSlope, 59.16f);
        // The line passes through the point: Eo = 100 + 3·59.16 = 277.48.
        QVERIFY(std::fabs(cal.Eo - (100 + 3 * 59.16)) < 1e-3);
        QCOMPARE(linesOfColour(s, 13).size(), 1);
        // A zero slope is still accepted, but no line is drawn, so the count of colour-13 lines
        // stays at 1.
        QVERIFY(ise::FinishOnePointCalibration(s, 0, 25)); // a zero slope draws nothing
        QCOMPARE(linesOfColour(s, 13).size(), 1);

        // Shown again from the slope in memory, as after Open.
        cal.TotalSlope = 50;
        cal.Eo = 0;
        plat::RecordingSurface shown;
        // ShowOnePointCalibration rebuilds Eo from the stored point and the slope in memory: 100 +
        // 3·50 = 250. The overwritten Eo of 0 is ignored.
        ise::ShowOnePointCalibration(shown);
        QCOMPARE(cal.Eo, 250.0f);
        QCOMPARE(linesOfColour(shown, 0).size(), 1);
        QCOMPARE(ise::slopeBoxText(), QStringLiteral("50.00"));
        // Rounds to two decimals: 59.156 becomes 59.16.
        QCOMPARE(ise::roundedSlope(59.156f), 59.16f);
    }

    void sortAndBounds_data()
    {
        QTest::addColumn<QList<float>>("mv");
        QTest::addColumn<QList<float>>("logC");
        QTest::addColumn<QList<float>>("sortedMv");
        QTest::addColumn<QList<float>>("sortedLogC");
        // The two equal potentials keep their entry order, so LogC -2 stays before -1 after
        // sorting.
        QTest::newRow("equal potentials") << QList<float>{2, 2, 1} << QList<float>{-1, -2, -3} << QList<float>{1, 2, 2}
                                          << QList<float>{-3, -2, -1};
        // Sorting is by potential ascending. For an anion the potentials fall as LogC rises, so
        // the LogC order comes out reversed.
        QTest::newRow("anion, descending") << QList<float>{-20, -79, -138, -197} << QList<float>{-4, -3, -2, -1}
                                           << QList<float>{-197, -138, -79, -20} << QList<float>{-1, -2, -3, -4};
    }
    void sortAndBounds()
    {
        QFETCH(QList<float>, mv);
        QFETCH(QList<float>, logC);
        QFETCH(QList<float>, sortedMv);
        QFETCH(QList<float>, sortedLogC);
        testing::Fixture fx;
        setPoints(logC, mv);
        auto& cal = core::state().ise;
        // Points are 1-based; index 0 of each list is left out of the sort and of the checks.
        ise::SortCalibrationPoints(1, cal.CalibrationCount);
        // mid(1) drops the unused slot 0 before comparing.
        QCOMPARE(cal.CalibrationMv.mid(1), sortedMv);
        QCOMPARE(cal.CalibrationLogC.mid(1), sortedLogC);
        for (int i = 1; i <= cal.CalibrationCount; ++i) // every point keeps its concentrations
            QCOMPARE(cal.CalibrationMolar[i], float(std::pow(10.0, double(cal.CalibrationLogC[i]))));
        // The minimum and maximum LogC do not depend on order, so they are compared with the
        // unsorted input.
        QCOMPARE(ise::fncMinLogConcentration(cal.CalibrationCount), *std::min_element(logC.begin(), logC.end()));
        QCOMPARE(ise::fncMaxLogConcentration(cal.CalibrationCount), *std::max_element(logC.begin(), logC.end()));
    }
};

PELLARO_TEST(ModelsTest);
#include "tst_models.moc"
