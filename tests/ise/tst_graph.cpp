/*
 * Checks the calibration graph geometry on a recording surface. The range indexes given to
 * SetCalibrationGraphScale set how LogC maps to x and mV maps to y. The drawing routines then use
 * those mappings to place axes, labels, points, the partly linear chain and the best-fit curve.
 * Each test sets the shared state first and then inspects the recorded operations, so a scale must
 * be in force before anything is mapped or drawn.
 */
#include "isehelpers.h"
#include "ise/calibration.h"

#include <QTest>

using namespace isetest;

class GraphTest : public QObject {
    Q_OBJECT
private slots:
    void mappings_data()
    {
        QTest::addColumn<int>("mvRange");
        QTest::addColumn<int>("logCRange");
        QTest::addColumn<QList<float>>("logC");
        QTest::addColumn<QList<float>>("x");
        QTest::addColumn<QList<float>>("mv");
        QTest::addColumn<QList<float>>("y");
        // LogC range 0 puts -3..1 on x 480..9080, or 2150 per decade; -4 lands at 480 - 2150 =
        // -1670, outside the box. mV range 0 puts 500..0 on y 400..6400, or 12 per mV, so 250
        // gives 6400 - 3000 = 3400.
        QTest::newRow("range 0, 0") << 0 << 0 << QList<float>{-3, 0, 1, -4} << QList<float>{480, 6930, 9080, -1670}
                                    << QList<float>{500, 0, 250} << QList<float>{400, 6400, 3400};
        // Range 1 shifts LogC to -5..-1 at the same 2150 per decade. mV runs 1000..0 at 6 per mV.
        QTest::newRow("range 1, 1") << 1 << 1 << QList<float>{-5, -1} << QList<float>{480, 9080}
                                    << QList<float>{1000, 0} << QList<float>{400, 6400};
        // mV range 2 spans 500..-500, so 0 sits mid-height at 3400.
        QTest::newRow("range 2, 2") << 2 << 2 << QList<float>{-7, -3} << QList<float>{480, 9080}
                                    << QList<float>{0, 500, -500} << QList<float>{3400, 400, 6400};
        // LogC range 3 spans -7..1 over 8600 units, or 1075 per decade, so 0 lands at 480 + 7 ×
        // 1075 = 8005. mV runs 1000..-1000 at 3 per mV.
        QTest::newRow("range 3, 3") << 3 << 3 << QList<float>{-7, 0, 1} << QList<float>{480, 8005, 9080}
                                    << QList<float>{1000, 0, -1000} << QList<float>{400, 3400, 6400};
        // Values past the axis are not clamped: 100 mV in range 4 maps above the top, to -800.
        QTest::newRow("range 4") << 4 << 0 << QList<float>{} << QList<float>{} << QList<float>{0, -500, 100}
                                 << QList<float>{400, 6400, -800};
        QTest::newRow("range 5") << 5 << 0 << QList<float>{} << QList<float>{} << QList<float>{0, -1000}
                                 << QList<float>{400, 6400};
    }
    void mappings()
    {
        QFETCH(int, mvRange);
        QFETCH(int, logCRange);
        QFETCH(QList<float>, logC);
        QFETCH(QList<float>, x);
        QFETCH(QList<float>, mv);
        QFETCH(QList<float>, y);
        testing::Fixture fx;
        core::state().ise.MvRangeIndex = qint16(mvRange);
        ise::SetCalibrationGraphScale(mvRange, logCRange);
        for (int i = 0; i < logC.size(); ++i)
            QCOMPARE(ise::fncLogCToX(logC[i]), x[i]);
        for (int i = 0; i < mv.size(); ++i)
            QCOMPARE(ise::fncMvToY(mv[i]), y[i]);
        // For every range, the axis ends map exactly onto the box's top (400) and bottom (6400).
        QCOMPARE(ise::fncMvToY(ise::fncMvAxisTop(mvRange)), 400.0f);
        QCOMPARE(ise::fncMvToY(ise::fncMvAxisBottom(mvRange)), 6400.0f);
    }

    // An mV index outside the table keeps the mV scale it had.
    void unknownMvRangeKeepsScale()
    {
        testing::Fixture fx;
        ise::SetCalibrationGraphScale(3, 0);
        ise::SetCalibrationGraphScale(9, 1);
        // The mV values set for range 3 remain after the unknown index 9.
        QCOMPARE(core::state().graph.GraphMvSpan, qint16(1000));
        QCOMPARE(core::state().graph.GraphYSpan, 3000.0f);
        // The LogC index is still applied: 10750 is 5 × 2150, the range-1 scale times the distance
        // of its left end (-5) from zero.
        QCOMPARE(core::state().graph.GraphXOffset, qint16(10750));
    }

    void labels_data()
    {
        QTest::addColumn<bool>("potential");
        QTest::addColumn<int>("range");
        QTest::addColumn<QString>("labels");
        // The labels drop the leading zero ("-.5") and give non-negative values a leading space
        // instead of a sign.
        QTest::newRow("LogC 0") << false << 0 << "-3|-2.5|-2|-1.5|-1|-.5| 0| .5| 1";
        QTest::newRow("LogC 1") << false << 1 << "-5|-4.5|-4|-3.5|-3|-2.5|-2|-1.5|-1";
        QTest::newRow("LogC 3") << false << 3 << "-7|-6|-5|-4|-3|-2|-1| 0| 1";
        // An unknown LogC index gives the range-3 labels.
        QTest::newRow("LogC other") << false << -1 << "-7|-6|-5|-4|-3|-2|-1| 0| 1";
        QTest::newRow("mV 0") << true << 0 << " 500| 450| 400| 350| 300| 250| 200| 150| 100| 50| 0";
        QTest::newRow("mV 2") << true << 2 << " 500| 400| 300| 200| 100| 0|-100|-200|-300|-400|-500";
        QTest::newRow("mV 5") << true << 5 << " 0|-100|-200|-300|-400|-500|-600|-700|-800|-900|-1000";
        // An unknown mV index still gives eleven labels, all " 0".
        QTest::newRow("mV other") << true << 6 << " 0| 0| 0| 0| 0| 0| 0| 0| 0| 0| 0";
    }
    void labels()
    {
        QFETCH(bool, potential);
        QFETCH(int, range);
        QFETCH(QString, labels);
        testing::Fixture fx;
        QCOMPARE((potential ? ise::mvAxisLabels(range) : ise::logCAxisLabels(range)).join(QLatin1Char('|')), labels);
    }

    // Axes, ticks, labels and titles where the graph puts them.
    void axesAndLabelsOnSurface()
    {
        testing::Fixture fx;
        auto& st = core::state();
        st.hw.IonIndex = 15;
        st.ise.MvRangeIndex = 2;
        st.ise.LogCRangeIndex = 0;
        plat::RecordingSurface s;
        ise::redrawGraph(s);
        QCOMPARE(s.ops.first().kind, Op::Clear);
        const QList<Op> lines = s.ofKind(Op::Line);
        // Two axes, one tick per mV label (11) and one tick per LogC label (9).
        QCOMPARE(lines.size(), 2 + 11 + 9);
        auto hasLine = [&](double x1, double y1, double x2, double y2) {
            for (const Op& op : lines)
                if (op.x1 == x1 && op.y1 == y1 && op.x2 == x2 && op.y2 == y2 && op.colour == 0
                    && op.pen == plat::Pen::Solid && op.width == 1)
                    return true;
            return false;
        };
        QVERIFY(hasLine(480, 400, 480, 6400));
        QVERIFY(hasLine(480, 6400, 9080, 6400));
        QVERIFY(hasLine(400, 400, 500, 400));
        QVERIFY(hasLine(400, 6400, 500, 6400));
        // LogC ticks are 1075 apart (half a decade at 2150 per decade) and hang 100 units below
        // the x axis. The ninth tick falls on the axis end, 9080.
        QVERIFY(hasLine(480 + 1075 * 8, 6400, 9080, 6500));
        QVERIFY(hasLine(480 + 1075 * 3, 6400, 480 + 1075 * 3, 6500));

        const QList<Op> texts = s.ofKind(Op::Text);
        // Eleven mV labels, the "E (mV)" title, nine LogC labels and the LogC title, in that
        // order. So texts[11] is the mV title and texts[12] is the first LogC label.
        QCOMPARE(texts.size(), 11 + 1 + 9 + 1);
        auto textAt = [&](const QString& t) -> Op {
            for (const Op& op : texts)
                if (op.text == t)
                    return op;
            return Op{};
        };
        QCOMPARE(texts[0].text, QStringLiteral(" 500"));
        // The top mV label sits 50 above the 400 top of the box.
        QCOMPARE(QPointF(texts[0].x1, texts[0].y1), QPointF(10, 350));
        QCOMPARE(QPointF(texts[10].x1, texts[10].y1), QPointF(0, 6350));
        QCOMPARE(texts[10].text, QStringLiteral("-500"));
        QCOMPARE(texts[0].font.points, 8.25);
        const Op e = textAt(QStringLiteral("E (mV)"));
        QCOMPARE(QPointF(e.x1, e.y1), QPointF(50, 80));
        QCOMPARE(e.font.points, 12.0);
        QCOMPARE(QPointF(texts[12].x1, texts[12].y1), QPointF(500, 6220));
        QCOMPARE(texts[12].text, QStringLiteral("-3"));
        QCOMPARE(QPointF(texts[13].x1, texts[13].y1), QPointF(345 + 1075, 6220));
        QCOMPARE(texts[20].text, QStringLiteral(" 1"));
        const Op title = texts.last();
        // The title follows the ion selected by IonIndex, here 15.
        QCOMPARE(title.text, QStringLiteral("LogC(Na) "));
        QCOMPARE(QPointF(title.x1, title.y1), QPointF(8400, 5930));
        QCOMPARE(title.font.points, 12.0);

        QCOMPARE(ise::logCAxisTitle(24), QStringLiteral("LogC(pH)"));
        // An unknown ion index leaves the parentheses empty.
        QCOMPARE(ise::logCAxisTitle(-1), QStringLiteral("LogC() "));
    }

    // Points in the box are black dots of width 5; one outside is not drawn.
    void pointsOutsideTheBoxNotDrawn()
    {
        testing::Fixture fx;
        // Under range 0 the point at LogC -4 lies left of x 480, and 600 mV lies above the 500 mV
        // top, so only the middle point stays in the box.
        setPoints({-4, -2, 0}, {100, 200, 600});
        plat::RecordingSurface s;
        ise::redrawGraph(s);
        const QList<Op> dots = s.ofKind(Op::Point);
        QCOMPARE(dots.size(), 1);
        // The expected y uses range 0's 12 units per mV: 6400 - 2400 = 4000.
        QCOMPARE(QPointF(dots[0].x1, dots[0].y1), QPointF(ise::fncLogCToX(-2), 6400 - 200 * 12));
        QCOMPARE(dots[0].width, 5);
        QCOMPARE(dots[0].colour, 0);
    }

    // Each segment is drawn only when both its ends lie in the box: a point
    // outside leaves a gap on both its sides.
    void partlyLinearSegments()
    {
        testing::Fixture fx;
        // The third point (600 mV) is outside range 0, so the segments on either side of it are
        // dropped. Points 1–2 and 4–5 remain.
        setPoints({-3, -2, -1, 0, 0.5f}, {10, 70, 600, 190, 220});
        ise::SetCalibrationGraphScale(0, 0);
        plat::RecordingSurface s;
        ise::DrawPartlyLinear(s, 5);
        const QList<Op> lines = s.ofKind(Op::Line);
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0].colour, 9);
        // 10 mV and 70 mV give y offsets of 120 and 840; one decade moves x by 2150.
        QCOMPARE(QList<double>({lines[0].x1, lines[0].y1, lines[0].x2, lines[0].y2}),
                 QList<double>({480, 6400 - 120, 480 + 2150, 6400 - 840}));
        QCOMPARE(lines[1].x1, double(ise::fncLogCToX(0)));
        QCOMPARE(lines[1].x2, double(ise::fncLogCToX(0.5f)));

        plat::RecordingSurface printed; // the printed chain: tested in the box, then shifted
        ise::DrawPartlyLinear(printed, 5, 500);
        // The 500 offset moves the first segment's start from 480 to 980 after the inside-box
        // test.
        QCOMPARE(printed.ofKind(Op::Line)[0].x1, 980.0);

        plat::RecordingSurface one;
        // With a count of 1 there is no pair to join, so nothing at all is recorded.
        ise::DrawPartlyLinear(one, 1);
        QVERIFY(one.ops.isEmpty());
    }

    // The curve runs from the smallest to the largest LogC in 100 steps and loses
    // the steps that leave the box instead of being cut.
    void bestFitCurve()
    {
        testing::Fixture fx;
        auto& cal = core::state().ise;
        setPoints({-3, -2, -1, 0}, {100, 150, 250, 400});
        cal.BestFitA = 400, cal.BestFitB = 0, cal.BestFitC = 300; // 400 at 0, 3100 at -3
        ise::SetCalibrationGraphScale(0, 0);
        plat::RecordingSurface s;
        ise::drawBestFitCurve(s, 4);
        const QList<Op> lines = s.ofKind(Op::Line);
        QVERIFY(!lines.isEmpty());
        for (const Op& op : lines) {
            QCOMPARE(op.colour, 12);
            QVERIFY(ise::insideBox(op.x1, op.y1) && ise::insideBox(op.x2, op.y2));
        }
        // E ≤ 500 needs LogC ≥ -0.58: the steps from -3 up to there are left out.
        QVERIFY(lines.first().x1 >= ise::fncLogCToX(-0.6f));
        // The summed single-precision LogC may need one step more to reach the end.
        QVERIFY(lines.last().x2 > ise::fncLogCToX(0) - 1 && lines.last().x2 < ise::fncLogCToX(0.031f));
        // The step is (0 - -3) / 100 = 0.03, and ceil(2.4226 / 0.03) = 81 steps fall outside the
        // box, leaving 19 steps, give or take one for float rounding.
        const int expectedSteps = 100 - int(std::ceil((3 - 0.5774) / 0.03));
        QVERIFY2(std::abs(int(lines.size()) - expectedSteps) <= 1, qPrintable(QString::number(lines.size())));

        // All points at one LogC: no step, nothing drawn.
        setPoints({-2, -2}, {100, 150});
        plat::RecordingSurface none;
        // Equal smallest and largest LogC give a zero step, so the curve is skipped.
        ise::drawBestFitCurve(none, 2);
        QVERIFY(none.ops.isEmpty());
    }
};

PELLARO_TEST(GraphTest);
#include "tst_graph.moc"
