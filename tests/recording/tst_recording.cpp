/*
 * Drives the continuous-recording windows through Qt Test. Pure helpers that turn potentials into
 * concentrations, readings into elapsed times and values into graph coordinates are checked
 * directly. Whole sessions are run by opening the set-up window and pressing its OK through the
 * choice step and the list step, with prompt answers scripted in advance. Each reading is taken by
 * delivering a frame to the link service and then firing the interval timer and the reading timer
 * by hand. Every case starts from a fresh Fixture and sets the global state() it needs. Drawn
 * operations are counted from canvas records, and live files and saved tables are compared byte
 * for byte against expected lines or golden files.
 */
#include "platform/qt/form.h"
#include "core/evaluation.h"
#include "core/exit.h"
#include "core/filetext.h"
#include "core/forms.h"
#include "core/numtext.h"
#include "core/state.h"
#include "ise/windows/fmISEcli.h"
#include "link/linkservice.h"
#include "ph/windows/frmPHSe.h"
#include "platform/qt/twipscanvas.h"
#include "recording/recgraph.h"
#include "recording/livefile.h"
#include "recording/recordingdata.h"
#include "recording/windows/frmPHMe.h"
#include "tables/tablefile.h"
#include "tables/windows/frmQSave.h"
#include "tests/common/busywatch.h"
#include "tests/common/testsupport.h"
#include "tests/common/userinput.h"

#include <QElapsedTimer>
#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QThread>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>
#include <cmath>

using namespace recording;
using core::state;
using Op = plat::RecordingSurface::Op;

namespace {

using Points = QList<QPair<float, float>>;

// Registry name of the set-up window. Tests look it up again after Back or a hand-over, because
// the window found earlier may have been unloaded and shown anew.
const QString kSetup = QStringLiteral("frmPHSe");
// Registry name of the recording window. It is found after the set-up's second OK, and isLoaded on
// it tells whether Back or Exit closed the window.
const QString kRecorder = QStringLiteral("frmPHMe");

// Calibration points (mV, ppm), in the order given.
void setIsePoints(const Points& points)
{
    // Each array restarts with a single 0 at index 0, so the appended points are 1-based and index
    // i belongs to point i of CalibrationCount. For example, {{159, 1}} stores 159 mV, 1 ppm, log
    // 0 and 0.001 at index 1. An empty list leaves a count of zero and only the placeholder.
    auto& cal = state().ise;
    cal.CalibrationCount = qint16(points.size());
    cal.CalibrationMv = {0.0f};
    cal.CalibrationPpm = {0.0f};
    cal.CalibrationLogC = {0.0f};
    cal.CalibrationMolar = {0.0f};
    for (const auto& p : points) {
        cal.CalibrationMv << p.first;
        cal.CalibrationPpm << p.second;
        // A 0 ppm point gets log10(0), negative infinity; the "no positive concentration" row
        // expects that point set to yield MissingValue.
        cal.CalibrationLogC << float(std::log10(p.second));
        cal.CalibrationMolar << p.second / 1000.0f;
    }
}

// Electrode 1: pH 7 at 0 mV, pH 4 at 177 mV (59 mV per pH).
void calibratePh(int electrode)
{
    // PhPointCount and PhCalTemperature are shared and indexed by electrode number. Electrode 1
    // selects PhPoints1, and any other number selects PhPoints2.
    auto& ph = state().ph;
    ph.PhPointCount[std::size_t(electrode)] = 2;
    auto& pts = electrode == 1 ? ph.PhPoints1 : ph.PhPoints2;
    // Row 1 holds the pH values and row 2 the potentials, column by column. Column 1 pairs pH 7
    // with 0 mV and column 2 pairs pH 4 with 177 mV. A reading of 118 mV is therefore 2 × 59 mV
    // above pH 7, i.e. pH 5.
    pts[1] = {0.0f, 7.0f, 4.0f};
    pts[2] = {0.0f, 0.0f, 177.0f};
    // 25 °C is the calibration's reference temperature; atcUsesRecordedTemperature corrects from
    // it.
    ph.PhCalTemperature[std::size_t(electrode)] = 25.0f;
}

ph::frmPHSe* openSetup(testing::Fixture& fx, bool phFamily)
{
    // The set-up reads this navigation state when shown. The pH family gets PhMode -1 and the pH
    // method, the ISE family gets 0 and the ISE calibration method, and only pH gets PhStage[3] =
    // 1.
    auto& nav = state().nav;
    nav.PhMode = qint16(phFamily ? -1 : 0);
    nav.MethodIndex = phFamily ? core::method::Ph : core::method::IseCalibration;
    if (phFamily)
        nav.PhStage[3] = 1;
    plat::windows().showModeless(kSetup);
    // The window comes from the registry rather than from this function, so later lookups by
    // kSetup find this same object until it is unloaded.
    return fx.registry().findAs<ph::frmPHSe>(kSetup);
}

// pH set-up through both OKs with the given interval; the recording window, with
// the live-file question answered from the script.
frmPHMe* startPhRecordingAsked(testing::Fixture& fx, int interval = 0)
{
    ph::frmPHSe* setup = openSetup(fx, true);
    // The first OK leaves the choice step, where Opt[0] is preselected, for the list step with its
    // interval, period and range lists.
    setup->cmdOK_Click();
    // Index 0 is the default of 2 seconds, whose period is already selected. Choosing any other
    // interval clears the period selection, as setupListStep shows, so period 0 is picked again
    // before the second OK.
    if (interval != 0) {
        // ui() hands out const pointers, so the lists are changed through const_cast, as a user's
        // choice would change them.
        const_cast<QComboBox*>(setup->ui().CmbTime)->setCurrentIndex(interval);
        setup->CmbTime_Click();
        const_cast<QComboBox*>(setup->ui().cmbX)->setCurrentIndex(0);
    }
    // The second OK asks the live-file question. Nothing here scripts it, so the caller must have
    // registered the answer first.
    setup->cmdOK_Click();
    // Null if the recording window did not open; callers check it with QVERIFY.
    return fx.registry().findAs<frmPHMe>(kRecorder);
}

const QString kLiveQuestion = QStringLiteral("Would you like to save your data in a file while you are measuring");

// pH set-up through both OKs with the given interval; the recording window. The
// live file is declined and the session left unsettled, so that leaving the
// window asks nothing (cases about the file answer for themselves).
frmPHMe* startPhRecording(testing::Fixture& fx, int interval = 0, bool settle = false)
{
    // Declining the live file and clearing TableInUse afterwards leaves nothing to save or report
    // when the window is left. With settle = true the caller has to script the live-file question
    // itself.
    if (!settle)
        testing::prompts().expectMessage(kLiveQuestion, plat::Answer::No);
    frmPHMe* w = startPhRecordingAsked(fx, interval);
    if (!settle)
        state().table.TableInUse = 0;
    return w;
}

// One due tick with a fresh frame: the interval timer, then the reading timer.
void reading(frmPHMe* w, float e1, float e2 = 0, float t1 = 0, float t2 = 0)
{
    // The frame's arguments go in the order e1, t1, e2, t2, not in the order of this helper's
    // parameters. t1 is electrode 1's temperature input, which atcUsesRecordedTemperature sets to
    // 500.
    lnk::LinkService::instance().deliverFrame(e1, t1, e2, t2);
    // Timer1 is the interval tick; on a due tick it arms Timer2, which takes the reading. Both are
    // fired by hand in that order.
    w->Timer1_Timer();
    // A failing QVERIFY in this void helper returns only from the helper; the failure is recorded
    // and the calling test goes on.
    QVERIFY(w->ui().Timer2->isActive());
    w->Timer2_Timer();
}

// Reads the drawing operations a canvas recorded. They are available because initTestCase turns
// record keeping on.
QList<Op> ofKind(const plat::TwipsCanvas* c, Op::Kind kind) { return c->record()->ofKind(kind); }

// An ISE recording of calcium through the set-up and the calibration window, its
// live file chosen as path.
frmPHMe* startIseRecording(testing::Fixture& fx, const QString& path)
{
    auto& st = state();
    // Only channel index 1, the ion channel in these tests, is on, and ion 3 is chosen. Ion 3 is
    // also the ion whose molecular weight concentrationOnePoint uses.
    st.hw.ChannelEnabled = {0, 1, 0, 0, 0};
    st.hw.IonIndex = 3;
    // Three points 59 mV per decade apart: 100 mV is 0.1 ppm, 159 mV is 1 ppm and 218 mV is 10
    // ppm. So 129.5 mV reads 10^-0.5 ≈ 0.32 ppm in iseLiveFile.
    setIsePoints({{100, 0.1f}, {159, 1}, {218, 10}});
    // The points and a calibration time make a calibration in memory. With it, the ISE step
    // preselects optise[0], and the second OK opens the calibration window, as iseHandOver checks.
    st.calInfo.CalDateTime = QStringLiteral("14/12/2026 09:00");
    ph::frmPHSe* setup = openSetup(fx, false);
    setup->cmdOK_Click();
    setup->cmdOK_Click();
    auto* cal = fx.registry().findAs<ise::fmISEcli>(QStringLiteral("fmISEcli"));
    testing::prompts().expectMessage(
        QStringLiteral("Would you like to use this calibration and start the Continuous Recording"), plat::Answer::Yes);
    // MouseMove on the calibration window raises the question. A Yes unloads that window and shows
    // the set-up again, so the pointer from before is not reused and the set-up is looked up
    // afresh.
    cal->MouseMove();
    setup = fx.registry().findAs<ph::frmPHSe>(kSetup);
    // Returning null lets the caller's QVERIFY(w) report a failed hand-over.
    if (!setup)
        return nullptr;
    // The save dialog returns a path without an extension; the window adds .Tab, which is why
    // iseLiveFile reads ise.Tab.
    testing::prompts().expectMessage(kLiveQuestion, plat::Answer::Yes).expectSaveFile(path);
    setup->cmdOK_Click();
    return fx.registry().findAs<frmPHMe>(kRecorder);
}

} // namespace

// Each private slot is one Qt Test case. Each *_data slot feeds rows to the case of the same name,
// which reads them through QFETCH.
class RecordingTest : public QObject {
    Q_OBJECT
private slots:
    // Turns on record keeping for canvases, which every Op count below reads through record();
    // cleanupTestCase turns it off after the last case.
    void initTestCase() { plat::TwipsCanvas::setKeepRecords(true); }
    void cleanupTestCase() { plat::TwipsCanvas::setKeepRecords(false); }

    void concentration_data()
    {
        QTest::addColumn<Points>("points");
        QTest::addColumn<float>("mV");
        QTest::addColumn<float>("ppm");
        // At 59 mV per decade, 129.5 mV is half way between 100 and 159, so log10 is 1.5 and the
        // result 31.62. 41 mV and 218 mV each lie one decade beyond an end, giving 1 and 1000.
        const Points two{{100, 10}, {159, 100}};
        const Points reversed{{159, 100}, {100, 10}};
        // The three-point set has a different slope in each segment: 50 mV per decade below 100 mV
        // and 30 mV per decade above. So 75 mV gives 10^0.5 = 3.162 and 115 mV gives 10^1.5 =
        // 31.62.
        const Points three{{50, 1}, {100, 10}, {130, 100}};
        // Potential falls as concentration rises. Sorted by potential, 75 mV lies half way between
        // 100 ppm at 50 mV and 10 ppm at 100 mV, which gives 31.62 again.
        const Points anion{{130, 1}, {100, 10}, {50, 100}};
        // Equal concentrations or equal potentials leave no usable slope. Only the exact first
        // potential of sameConc still returns its 10 ppm; its last point at 120 mV yields
        // MissingValue.
        const Points sameConc{{100, 10}, {120, 10}};
        const Points samePotential{{100, 10}, {100, 100}};
        // Neither a 0 ppm point nor an empty calibration can give a result; both rows expect
        // MissingValue.
        const Points zeroConc{{100, 0}, {159, 100}};
        QTest::newRow("between") << two << 129.5f << 31.62f;
        QTest::newRow("at the first point") << two << 100.0f << 10.0f;
        QTest::newRow("below, first segment extended") << two << 41.0f << 1.0f;
        QTest::newRow("above, last segment extended") << two << 218.0f << 1000.0f;
        QTest::newRow("at the last point") << two << 159.0f << 100.0f;
        QTest::newRow("reversed input") << reversed << 129.5f << 31.62f;
        QTest::newRow("reversed, extended") << reversed << 41.0f << 1.0f;
        QTest::newRow("three, exact") << three << 100.0f << 10.0f;
        QTest::newRow("three, upper segment") << three << 115.0f << 31.62f;
        QTest::newRow("three, lower segment") << three << 75.0f << 3.162f;
        QTest::newRow("anion") << anion << 75.0f << 31.62f;
        QTest::newRow("same concentration, exact point") << sameConc << 100.0f << 10.0f;
        QTest::newRow("same concentration") << sameConc << 110.0f << MissingValue;
        QTest::newRow("same concentration, last point") << sameConc << 120.0f << MissingValue;
        QTest::newRow("same potential") << samePotential << 150.0f << MissingValue;
        QTest::newRow("no positive concentration") << zeroConc << 120.0f << MissingValue;
        QTest::newRow("no calibration") << Points{} << 120.0f << MissingValue;
    }
    void concentration()
    {
        QFETCH(Points, points);
        QFETCH(float, mV);
        QFETCH(float, ppm);
        testing::Fixture fx;
        setIsePoints(points);
        const float got = fncConcentrationFromMv(state().ise, mV);
        // MissingValue is compared exactly because it is a marker value. Real results may be off
        // by 0.1% of the expected value, e.g. ±0.03 on 31.62.
        if (ppm == MissingValue)
            QCOMPARE(got, MissingValue);
        else
            QVERIFY2(std::fabs(got - ppm) <= ppm * 1e-3f, qPrintable(QString::number(got)));
        // The points are left ascending in potential, each point's values together.
        const auto& cal = state().ise;
        // Index 0 is the placeholder from setIsePoints, so the order check starts at point 2 and
        // the pairing check at point 1. With reversed input, 100 ppm and 0.1 molar must both end
        // up at index 2.
        for (int i = 2; i <= cal.CalibrationCount; ++i)
            QVERIFY(cal.CalibrationMv[i - 1] <= cal.CalibrationMv[i]);
        for (int i = 1; i <= cal.CalibrationCount; ++i)
            QCOMPARE(cal.CalibrationMolar[i], cal.CalibrationPpm[i] / 1000.0f);
    }

    void concentrationOnePoint()
    {
        testing::Fixture fx;
        setIsePoints({{100, 10}});
        auto& cal = state().ise;
        state().hw.IonIndex = 3;
        // With a single point the result comes from Eo and TotalSlope rather than from a pair of
        // points. Eo is built so that 100 mV means 10 ppm: the molar value is ppm / (1000 ×
        // molecular weight), and E = Eo + 59 × log10 of it.
        const float mw = state().ions.MolecularWeights[3];
        cal.TotalSlope = 59;
        cal.Eo = float(100 - 59 * std::log10(10.0 / (1000.0 * mw)));
        QVERIFY(std::fabs(fncConcentrationFromMv(cal, 100) - 10.0f) < 1e-3f);
        // 59 mV more is one decade up, 100 ppm; the tolerance is widened to 0.01 for the larger
        // value.
        QVERIFY(std::fabs(fncConcentrationFromMv(cal, 159) - 100.0f) < 1e-2f);
        // A zero slope cannot be inverted, so the function yields MissingValue.
        cal.TotalSlope = 0;
        QCOMPARE(fncConcentrationFromMv(cal, 100), MissingValue);
    }

    // Interval indexes follow the set-up list: 0 is 2 s, 3 is 30 s, 4 is one minute, 6 is five
    // minutes and 8 is thirty minutes. Each row's elapsed text is readings × interval, e.g. 61 × 1
    // min is 01:01:00.
    void elapsedTime_data()
    {
        QTest::addColumn<int>("interval");
        QTest::addColumn<int>("readings");
        QTest::addColumn<QString>("elapsed");
        QTest::newRow("2 s, 20") << 0 << 20 << "00:00:40";
        QTest::newRow("30 s, 3") << 3 << 3 << "00:01:30";
        QTest::newRow("1 min, 61") << 4 << 61 << "01:01:00";
        QTest::newRow("5 min, 12") << 6 << 12 << "01:00:00";
        // 200 × 30 min is 6000 min, i.e. 100 hours; the hours field grows past two digits instead
        // of wrapping at 24.
        QTest::newRow("30 min, 200") << 8 << 200 << "100:00:00";
    }
    void elapsedTime()
    {
        QFETCH(int, interval);
        QFETCH(int, readings);
        QFETCH(QString, elapsed);
        // A bare RecordingData with no window: applyInterval sets the step, and each
        // AdvanceElapsedTime adds one interval.
        RecordingData d;
        d.applyInterval(intervalSetting(interval));
        for (int i = 0; i < readings; ++i)
            d.AdvanceElapsedTime();
        QCOMPARE(d.elapsedText(), elapsed);
    }

    void pointMapping_data()
    {
        QTest::addColumn<bool>("ph");
        QTest::addColumn<int>("scale");
        QTest::addColumn<float>("value");
        QTest::addColumn<float>("y");
        // The graph is 5600 twips high, with y growing downwards and results held within 0..5600.
        // pH 3.5 on 0..7 is half way, 2800; pH 4 on 4..7.5 is the bottom, 5600. pH 8 above the top
        // and pH 1 below 3..10 stay at the edges.
        QTest::newRow("pH 3.5 on 0..7") << true << 0 << 3.5f << 2800.0f;
        QTest::newRow("pH 7 on 0..7, top") << true << 0 << 7.0f << 0.0f;
        QTest::newRow("pH 8 on 0..7, clamped") << true << 0 << 8.0f << 0.0f;
        QTest::newRow("pH 4 on 4..7.5, bottom") << true << 2 << 4.0f << 5600.0f;
        QTest::newRow("pH 5.75 on 4..7.5") << true << 2 << 5.75f << 2800.0f;
        QTest::newRow("pH 1 on 3..10, clamped") << true << 1 << 1.0f << 5600.0f;
        // ISE scale 1 spans 0..100 ppm, so 50 ppm also sits at 2800.
        QTest::newRow("50 ppm on 0..100") << false << 1 << 50.0f << 2800.0f;
    }
    void pointMapping()
    {
        QFETCH(bool, ph);
        QFETCH(int, scale);
        QFETCH(float, value);
        QFETCH(float, y);
        // axisOffsetFor and valueSpanFor give the scale's lower value and its width, and pointY
        // maps the value with them.
        QCOMPARE(pointY(value, axisOffsetFor(ph, scale), valueSpanFor(ph, scale)), y);
    }

    void axesAndPoints()
    {
        // The x axis is 8530 twips wide: reading 25 of 50 is half way, 4265, and reading 60 beyond
        // 50 is held at the right edge.
        QCOMPARE(pointX(25, 50), 4265.0);
        QCOMPARE(pointX(60, 50), 8530.0);
        plat::RecordingSurface labels;
        // Fifty readings and a span of 3.5 from 4 give ten x labels, one every fifth reading.
        // Eight y labels follow, every 0.5 from 4 to 7.5, each with a leading space.
        DrawRecordingAxisLabels(labels, 50, 3.5f, 4.0f, true);
        QStringList texts;
        for (const Op& op : labels.ofKind(Op::Text))
            texts << op.text;
        QCOMPARE(texts.mid(0, 10), (QStringList{" 5", " 10", " 15", " 20", " 25", " 30", " 35", " 40", " 45", " 50"}));
        QCOMPARE(texts.mid(10), (QStringList{" 4", " 4.5", " 5", " 5.5", " 6", " 6.5", " 7", " 7.5"}));
        plat::RecordingSurface ise;
        // With ISE, a span of 1000 from 0, the ten x labels are followed by eleven y labels 0, 100
        // … 1000, so op 10 is the first y label.
        DrawRecordingAxisLabels(ise, 20, 1000, 0, false);
        QCOMPARE(ise.ops.last().text, QStringLiteral(" 1000"));
        QCOMPARE(ise.ops.at(10).text, QStringLiteral(" 0"));
        QCOMPARE(ise.ops.at(11).text, QStringLiteral(" 100"));

        plat::RecordingSurface grid;
        DrawRecordingGrid(grid, false);
        // The ISE grid has 21 lines, the same 10 + 11 as its labels.
        QCOMPARE(grid.ofKind(Op::Line).size(), 10 + 11);

        // The first reading is a dot, the next a dot and a line; a missing value is
        // neither and breaks the line.
        RecordingData d;
        // Scale 0 for electrode 0 is pH 0..7. dimension sizes the series to its default 20
        // intervals, so reading k sits at 8530 × k / 20.
        d.SetRecordingScale(0, 0);
        d.dimension();
        plat::RecordingSurface g;
        const float values[4] = {3.5f, 7.0f, MissingValue, 3.5f};
        for (int k = 0; k < 4; ++k) {
            // shiftLastPoints runs before each plotPoint; it keeps the previous reading, which the
            // next plotPoint joins a line from.
            d.shiftLastPoints();
            plotPoint(g, d, k, 0, values[k]);
        }
        // 3.5 and 7.0 give two dots and one line from y 2800 to 0. The missing value draws
        // nothing, and the last 3.5 gets a dot but no line because the point before it was
        // missing.
        QCOMPARE(g.ofKind(Op::Point).size(), 3);
        QCOMPARE(g.ofKind(Op::Line).size(), 1);
        const Op line = g.ofKind(Op::Line).first();
        QCOMPARE(line.y1, 2800.0);
        QCOMPARE(line.y2, 0.0);
        // Colour 12 is electrode 1's, the colour also checked in scaleChangeMidRun and
        // untickedElectrodeIsMissing.
        QCOMPARE(line.colour, 12);
        // The fourth value, k = 3, lands at 8530 × 3 / 20 = 1279.5.
        QCOMPARE(g.ofKind(Op::Point).last().x1, 8530.0 * 3 / 20);
    }

    // 2 s x period 0: readings 0..20, then the finished state at the 22nd due tick.
    void phRunOf21Readings()
    {
        testing::Fixture fx;
        state().hw.ChannelEnabled = {1, 0, 0, 0, 0};
        state().hw.DefaultTemperatures[1] = QStringLiteral("25");
        calibratePh(1);
        int linkStarts = 0;
        // The hook replaces starting the interface link, so the counter shows the link is started
        // once, when the recording window opens.
        core::hooks().startInterfaceLink = [&] { ++linkStarts; };
        frmPHMe* w = startPhRecording(fx);
        QVERIFY(w);
        QCOMPARE(linkStarts, 1);
        // Form number 15 marks the recording window as active; Back resets it to 0 below.
        QCOMPARE(int(state().nav.ActiveFormNumber), 15);
        QCOMPARE(w->ui().txtTT[3]->text(), QStringLiteral("00:00:00"));
        QCOMPARE(w->ui().txtTT[4]->text(), QStringLiteral("2 Sec."));
        // With interval index 0, the tick comes every 2000 ms, and Timer1 is already running
        // before any reading.
        QCOMPARE(w->ui().Timer1->interval(), 2000);
        QVERIFY(w->ui().Timer1->isActive());
        // The File menu stays off while recording and comes back once the run ends or is stopped.
        QVERIFY(!w->fileMenuEnabled());
        QCOMPARE(w->windowTitle(), QStringLiteral("pH Continuous Recording"));
        // k % 4 cycles through 177, 147.5, 118 and 88.5 mV, which are pH 4, 4.5, 5 and 5.5 at 59
        // mV per pH from pH 7 at 0 mV. Reading 20 has k % 4 = 0, so the last value shown is 4.00
        // at 20 × 2 s.
        for (int k = 0; k <= 20; ++k)
            reading(w, 177.0f - 59.0f * float(k % 4) / 2);
        QCOMPARE(w->ui().txtTT[0]->text(), QStringLiteral(" 20"));
        QCOMPARE(w->ui().txtTT[3]->text(), QStringLiteral("00:00:40"));
        QCOMPARE(w->ui().txtTT[1]->text(), QStringLiteral("4.00"));
        QVERIFY(w->ui().Timer1->isActive());
        // The 22nd due tick finds the series full: both timers stop, Start and Stop are disabled,
        // and the File menu and Label3 return.
        w->Timer1_Timer();
        QVERIFY(!w->ui().Timer1->isActive());
        QVERIFY(!w->ui().Timer2->isActive());
        QVERIFY(w->fileMenuEnabled());
        QVERIFY(!w->ui().mnuStart->isEnabled() && !w->ui().mnuStop->isEnabled());
        QVERIFY(w->ui().Label3->isVisibleTo(w));
        const RecordingData& d = w->data();
        // Indexes 0..20 give 21 entries for the 20 intervals. Value2 is 0 rather than MissingValue
        // for the unused electrode in a live run; a loaded file gives MissingValue, as fileSize
        // shows.
        QCOMPARE(d.RecordedData.size(), 21);
        QCOMPARE(d.PlottedCount, qint16(21));
        QCOMPARE(d.RecordedData[1][Value1], 4.5f);
        QCOMPARE(d.RecordedData[1][Mv1], 147.5f);
        QCOMPARE(d.RecordedData[1][Celsius1], 25.0f);
        QCOMPARE(d.RecordedData[1][Value2], 0.0f);
        QCOMPARE(d.ReadingTimes[20], QStringLiteral("09:30:00"));
        QCOMPARE(ofKind(w->ui().picPH, Op::Point).size(), 21);
        // 20 of the lines join the 21 readings; the other 10 + 8 belong to the grid of the pH
        // scale.
        QCOMPARE(ofKind(w->ui().picPH, Op::Line).size(), 10 + 8 + 20);
        // Back: the set-up is seen again in its list step.
        w->mnuMainMenu_Click();
        QVERIFY(!fx.registry().isLoaded(kRecorder));
        auto* setup = fx.registry().findAs<ph::frmPHSe>(kSetup);
        QVERIFY(setup && setup->isVisible());
        // Back shows the set-up in its list step with the chosen interval kept; the padding is
        // part of the item's text.
        QCOMPARE(setup->ui().CmbTime->currentText(), QStringLiteral("          2  Seconds"));
        QCOMPARE(int(state().nav.PhStage[3]), 1);
        QCOMPARE(int(state().nav.ActiveFormNumber), 0);
    }

    void setupListStep()
    {
        testing::Fixture fx;
        // Only channel index 3 is on, so electrode 2 alone is available: its box chk2[0] starts
        // ticked and electrode 1's chk1[0] does not.
        state().hw.ChannelEnabled = {0, 0, 0, 1, 0};
        ph::frmPHSe* setup = openSetup(fx, true);
        QVERIFY(setup->ui().Opt[0]->isVisible() && setup->ui().Opt[0]->isChecked());
        QVERIFY(!setup->ui().mnuO->menuAction()->isEnabled());
        setup->cmdOK_Click();
        const auto& ui = setup->ui();
        QVERIFY(!ui.Opt[0]->isVisible());
        // The default period for 2 s is 20 readings, shown as 40 seconds. The range list starts at
        // 0 - 14, and its second item keeps a trailing space.
        QCOMPARE(ui.cmbX->currentText(), QStringLiteral("      40 Seconds"));
        QCOMPARE(ui.cmbY->currentText(), QStringLiteral("0 - 14"));
        QCOMPARE(ui.cmbY->itemText(1), QStringLiteral("3 - 10 "));
        QVERIFY(!ui.chk1[0]->isChecked() && ui.chk2[0]->isChecked());
        QVERIFY(!ui.chk1[1]->isChecked() && !ui.chk2[1]->isChecked());
        QCOMPARE(int(state().nav.PhStage[3]), 1);
        // A box of an electrode not in use does not stay ticked.
        const_cast<QCheckBox*>(ui.chk1[1])->click();
        QVERIFY(!ui.chk1[1]->isChecked());
        const_cast<QCheckBox*>(ui.chk2[1])->click();
        QVERIFY(ui.chk2[1]->isChecked());
        // Interval 8 rebuilds the period list with four items, from 10 hours to 4 days, and no
        // selection. A caller must choose a period again, as startPhRecordingAsked does.
        const_cast<QComboBox*>(ui.CmbTime)->setCurrentIndex(8);
        setup->CmbTime_Click();
        QCOMPARE(ui.cmbX->currentIndex(), -1);
        QCOMPARE(ui.cmbX->count(), 4);
        QCOMPARE(ui.cmbX->itemText(0), QStringLiteral("      10 Hours"));
        QCOMPARE(ui.cmbX->itemText(3), QStringLiteral("       4 Days"));
    }

    // The focus starts on the choice the step offers, and Tab goes down the screen
    // (one stop for a group of options: the arrows move within it).
    void setupFocusOrder_data()
    {
        QTest::addColumn<bool>("ph");
        QTest::newRow("pH, first step") << true;
        QTest::newRow("ISE, calibration choice") << false;
    }
    void setupFocusOrder()
    {
        QFETCH(bool, ph);
        testing::Fixture fx;
        // Channels 0, 1 and 3 are on, so both electrodes' boxes and both families' choices can be
        // shown.
        state().hw.ChannelEnabled = {1, 1, 0, 1, 0};
        ph::frmPHSe* setup = openSetup(fx, ph);
        const auto& ui = setup->ui();
        if (!ph)
            setup->cmdOK_Click(); // no calibration in memory: only a new or opened one
        // pH opens on Opt[0]; the ISE step without a calibration focuses optise[1].
        const QWidget* choice = ph ? ui.Opt[0] : ui.optise[1];
        QCOMPARE(setup->focusWidget(), choice);
        const QList<const QWidget*> expected{choice,     ui.CmbTime, ui.cmbX,    ui.cmbY,  ui.chk1[0], ui.chk1[1],
                                             ui.chk2[0], ui.chk2[1], ui.cmdOK, ui.cmdCancel};
        QList<const QWidget*> order;
        const QWidget* w = choice;
        // Walks the focus chain once around from the focused choice, keeping only the listed
        // widgets that are shown and enabled. Hidden or disabled ones drop out, and the rest must
        // come in the expected order.
        do {
            if (expected.contains(w) && w->isVisibleTo(setup) && w->isEnabled())
                order << w;
            w = w->nextInFocusChain();
        } while (w != choice);
        QCOMPARE(order, expected);
    }

    // The set-up driven by the keyboard: Enter presses OK only when OK has the focus,
    // and text typed into the interval list is no interval.
    void setupKeys_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QStringList>("after"); // step, and the lists' entries and choices
        // From Opt0, two Backtabs wrap past the chain's end to Cancel and then OK, whose Enter
        // moves on to the list step. From OK, six more Backtabs reach the period list and seven
        // reach the interval list.
        const QStringList toList{"key Backtab", "key Backtab", "key Enter"};
        QTest::newRow("opens on the chosen option")
            << QStringList{} << QStringList{"focus Opt0", "Opt0 checked"} << QStringList{"step=choice"};
        QTest::newRow("Enter on an option presses nothing")
            << QStringList{"key Enter"} << QStringList{"focus Opt0"} << QStringList{"step=choice"};
        QTest::newRow("Enter on the focused OK") << toList << QStringList{"focus OK"} << QStringList{"step=list"};
        QTest::newRow("Space on the focused OK")
            << QStringList{"key Backtab", "key Backtab", "key Space"} << QStringList{} << QStringList{"step=list"};
        // The click turns Electrode2 off; the Enter that follows neither presses OK nor ticks the
        // box again.
        QTest::newRow("Enter on a focused check box")
            << toList + QStringList{"click Electrode2", "key Enter"}
            << QStringList{"focus Electrode2", "Electrode2 unchecked"} << QStringList{"step=list"};
        QTest::newRow("Enter on the period list")
            << toList + QStringList(6, "key Backtab") + QStringList{"key Enter"} << QStringList{"focus periods"}
            << QStringList{"step=list", "periods=4", "period=0"};
        // Typing 7 into the editable interval list shows 7 but adds no item and selects none. The
        // list keeps 9 items with current index -1, and the period list is untouched.
        QTest::newRow("typed interval: no entry added, none selected")
            << toList + QStringList(7, "key Backtab") + QStringList{"type 7", "key Enter"}
            << QStringList{"focus intervals", "intervals=7"}
            << QStringList{"step=list", "interval count=9", "interval=-1", "periods=4", "period=0"};
    }
    void setupKeys()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, expected);
        QFETCH(QStringList, after);
        testing::Fixture fx;
        state().hw.ChannelEnabled = {1, 1, 0, 1, 0};
        ph::frmPHSe* setup = openSetup(fx, true);
        QVERIFY(testing::showActive(setup));
        const auto& ui = setup->ui();
        // Maps the names used in the step lists to widgets; an unknown name yields null.
        const testing::ControlLookup controls = [&ui](const QString& name) -> QWidget* {
            const std::pair<const char*, QWidget*> named[] = {
                {"Opt0", ui.Opt[0]},         {"OK", ui.cmdOK},           {"Cancel", ui.cmdCancel},
                {"Electrode1", ui.chk1[0]}, {"Electrode2", ui.chk2[0]}, {"intervals", ui.CmbTime},
                {"periods", ui.cmbX},        {"ranges", ui.cmbY}};
            for (const auto& [n, w] : named)
                if (name == QLatin1String(n))
                    return w;
            return nullptr;
        };
        DRIVE_AND_CHECK(steps, expected, controls);
        VERIFY_PROMPTS_DONE();
        // The step is read from what is shown: a loaded recorder means OK started a recording, a
        // visible Opt0 means the choice step, and anything else the list step.
        const QString step = fx.registry().isLoaded(QStringLiteral("frmPHMe")) ? QStringLiteral("recording")
                             : ui.Opt[0]->isVisible()                          ? QStringLiteral("choice")
                                                                               : QStringLiteral("list");
        const QStringList shown{"step=" + step,
                                QStringLiteral("interval count=%1").arg(ui.CmbTime->count()),
                                QStringLiteral("interval=%1").arg(ui.CmbTime->currentIndex()),
                                QStringLiteral("periods=%1").arg(ui.cmbX->count()),
                                QStringLiteral("period=%1").arg(ui.cmbX->currentIndex())};
        // Each expected entry must be among the summary strings; the whole summary is printed on a
        // failure.
        for (const QString& s : after)
            QVERIFY2(shown.contains(s), qPrintable(shown.join(QLatin1String(", "))));
        // No row may close the set-up.
        QVERIFY(setup->isVisible());
    }

    void channelRefusal_data()
    {
        QTest::addColumn<bool>("ph");
        QTest::addColumn<QString>("message");
        QTest::newRow("pH") << true << "None of the pH channels are avaliable, please re-configure the hardware setup.";
        QTest::newRow("ISE") << false << "Ion channel is not avaliable, please re-configure in the Hardware Setup.";
    }
    void channelRefusal()
    {
        QFETCH(bool, ph);
        QFETCH(QString, message);
        testing::Fixture fx;
        // Only channel index 2 is on, a channel neither family records from. The first OK refuses
        // with the family's message, unloads the set-up and shows the hardware window.
        state().hw.ChannelEnabled = {0, 0, 1, 0, 0};
        ph::frmPHSe* setup = openSetup(fx, ph);
        testing::prompts().expectMessage(message);
        setup->cmdOK_Click();
        VERIFY_PROMPTS_DONE();
        QVERIFY(!fx.registry().isLoaded(kSetup));
        QVERIFY(fx.registry().isVisible(QStringLiteral("frmHware")));
    }

    // AverageCount 3 with 10, 13, 16 mV: 10, 11, 13, on both electrodes.
    void averaging()
    {
        testing::Fixture fx;
        // Both pH channels, 0 and 3, are on, and each reading gives both electrodes the same
        // potential.
        state().hw.ChannelEnabled = {1, 0, 0, 1, 0};
        // The second stored potential is 11, not the 11.5 mean of 10 and 13; the third is 13, the
        // mean of all three.
        state().readings.AverageCount = 3;
        frmPHMe* w = startPhRecording(fx);
        for (float mv : {10.0f, 13.0f, 16.0f})
            reading(w, mv, mv);
        const RecordingData& d = w->data();
        for (int col : {Mv1, Mv2}) {
            QCOMPARE(d.RecordedData[0][std::size_t(col)], 10.0f);
            QCOMPARE(d.RecordedData[1][std::size_t(col)], 11.0f);
            QCOMPARE(d.RecordedData[2][std::size_t(col)], 13.0f);
        }
        // Without buffer points the value is 0.
        QCOMPARE(w->ui().txtTT[1]->text(), QStringLiteral("0.00"));
    }

    // Stop between the interval tick and the reading timer: no reading; after
    // Re-start it comes at the next due tick.
    void stopBetweenTheTimers()
    {
        testing::Fixture fx;
        state().hw.ChannelEnabled = {1, 0, 0, 0, 0};
        frmPHMe* w = startPhRecording(fx);
        reading(w, 1);
        // Timer1 alone arms Timer2 for the second reading; the Stop that follows must drop that
        // pending reading.
        w->Timer1_Timer();
        QVERIFY(w->ui().Timer2->isActive());
        w->mnuStop_Click();
        QVERIFY(!w->ui().Timer1->isActive() && !w->ui().Timer2->isActive());
        QVERIFY(w->fileMenuEnabled() && w->ui().mnuStart->isEnabled());
        QVERIFY(w->ui().Label3->isVisibleTo(w));
        QCOMPARE(w->data().PlottedCount, qint16(1));
        w->mnuStart_Click();
        QVERIFY(w->ui().Timer1->isActive() && !w->ui().mnuStart->isEnabled() && !w->fileMenuEnabled());
        QVERIFY(!w->ui().Label3->isVisibleTo(w));
        // After Start, the next full tick records index 1 with 2 mV, and the elapsed time is one
        // interval, so the dropped tick added no time.
        reading(w, 2);
        QCOMPARE(w->data().PlottedCount, qint16(2));
        QCOMPARE(w->data().RecordedData[1][Mv1], 2.0f);
        QCOMPARE(w->ui().txtTT[3]->text(), QStringLiteral("00:00:02"));
    }

    // 5 minutes: the timer ticks every minute, a reading on ticks 5, 10, ...
    void fiveMinuteInterval()
    {
        testing::Fixture fx;
        state().hw.ChannelEnabled = {1, 0, 0, 0, 0};
        // Index 6 runs Timer1 once a minute, and Timer2 is armed only on every fifth tick.
        frmPHMe* w = startPhRecording(fx, 6);
        QCOMPARE(w->ui().Timer1->interval(), 60000);
        QCOMPARE(w->ui().txtTT[4]->text(), QStringLiteral("5 Min."));
        int taken = 0;
        // Sixty minute-ticks give readings at ticks 5, 10 … 60, twelve in all. The first reading
        // shows 00:00:00, so the twelfth shows 11 × 5 min = 00:55:00.
        for (int tick = 1; tick <= 60; ++tick) {
            lnk::LinkService::instance().deliverFrame(1, 0, 0, 0);
            w->Timer1_Timer();
            if (w->ui().Timer2->isActive()) {
                QCOMPARE(tick % 5, 0);
                w->Timer2_Timer();
                ++taken;
            }
        }
        QCOMPARE(taken, 12);
        QCOMPARE(w->ui().txtTT[3]->text(), QStringLiteral("00:55:00"));
        // Five more ticks make the next reading due; Timer2 is fired without a new frame, and the
        // elapsed time reaches one hour.
        for (int tick = 0; tick < 5; ++tick)
            w->Timer1_Timer();
        w->Timer2_Timer();
        QCOMPARE(w->ui().txtTT[3]->text(), QStringLiteral("01:00:00"));
    }

    // ATC compensates with the recorded temperature: the sensor's only when it is
    // in use, else the default temperature.
    void atcUsesRecordedTemperature_data()
    {
        QTest::addColumn<bool>("sensorInUse");
        QTest::newRow("sensor in use") << true;
        QTest::newRow("sensor not in use") << false;
    }
    void atcUsesRecordedTemperature()
    {
        QFETCH(bool, sensorInUse);
        testing::Fixture fx;
        // Channel index 2 is the temperature input. The default of 40 °C differs from the
        // calibration's 25 °C, so the correction changes the value in both rows.
        state().hw.ChannelEnabled = {1, 0, qint16(sensorInUse ? 1 : 0), 0, 0};
        state().hw.DefaultTemperatures[1] = QStringLiteral("40");
        calibratePh(1);
        ph::frmPHSe* setup = openSetup(fx, true);
        setup->cmdOK_Click();
        // electrode 1's second box, ticked in the list step; it stays ticked because electrode 1
        // is in use.
        const_cast<QCheckBox*>(setup->ui().chk1[1])->click();
        QVERIFY(setup->ui().chk1[1]->isChecked());
        testing::prompts().expectMessage(kLiveQuestion, plat::Answer::No);
        setup->cmdOK_Click();
        state().table.TableInUse = 0;
        auto* w = fx.registry().findAs<frmPHMe>(kRecorder);
        const float raw = 500;
        // 59 mV is pH 6 under calibratePh; 500 is the raw value in electrode 1's temperature slot.
        reading(w, 59, 0, raw);
        const float celsius = sensorInUse ? core::fncSensorToCelsius(raw) : 40.0f;
        QCOMPARE(w->data().RecordedData[0][Celsius1], celsius);
        // The expected pH goes through the same correction from the 25 °C calibration temperature,
        // so only the choice of temperature is under test.
        const float expected = core::fncPhTemperatureCorrection(6.0f, 25.0f, celsius);
        QCOMPARE(w->data().RecordedData[0][Value1], expected);
    }

    // No electrode: said before any live-file question; the series exists anyway.
    void noElectrode()
    {
        testing::Fixture fx;
        state().hw.ChannelEnabled = {1, 0, 0, 0, 0};
        ph::frmPHSe* setup = openSetup(fx, true);
        setup->cmdOK_Click();
        // With electrode 1's only box unticked there is nothing to record. The message comes
        // before any live-file question, and no file dialog is requested.
        const_cast<QCheckBox*>(setup->ui().chk1[0])->setChecked(false);
        testing::prompts().expectMessage(kNoChannel);
        setup->cmdOK_Click();
        VERIFY_PROMPTS_DONE();
        QCOMPARE(testing::prompts().messages.last().title, plat::kAppTitle);
        QCOMPARE(testing::prompts().fileRequests.size(), 0);
        // The window still opens, idle, with Start and Stop disabled and a 21-entry series, while
        // File stays usable.
        auto* w = fx.registry().findAs<frmPHMe>(kRecorder);
        QVERIFY(!w->ui().Timer1->isActive());
        QVERIFY(!w->ui().mnuStop->isEnabled() && !w->ui().mnuStart->isEnabled());
        QVERIFY(w->fileMenuEnabled());
        QCOMPARE(w->data().RecordedData.size(), 21);
        QCOMPARE(w->data().ReadingTimes.size(), 21);
    }

    // A scale change mid-run redraws every stored point; the next reading goes on
    // from the last redrawn one.
    void scaleChangeMidRun()
    {
        testing::Fixture fx;
        state().hw.ChannelEnabled = {1, 0, 0, 1, 0};
        calibratePh(1);
        calibratePh(2);
        frmPHMe* w = startPhRecording(fx);
        // Electrode 1 goes 0, 14.75, 29.5, 44.25 and 59 mV, i.e. pH 7 down to 6, while electrode 2
        // stays at 59 mV.
        for (int k = 0; k < 5; ++k)
            reading(w, 59.0f * float(k) / 4, 59.0f);
        // Redrawing on the 4..7.5 scale gives 10 points for five readings on two electrodes. It
        // also gives 18 + 8 lines: the grid, plus four joins per electrode.
        w->mnupH_Click(2); // "4 ... 7.5"
        const auto* graph = w->ui().picPH;
        QCOMPARE(ofKind(graph, Op::Point).size(), 10);
        QCOMPARE(ofKind(graph, Op::Line).size(), 18 + 8);
        // pH 6 on 4..7.5 lies at 5600 - 2/3.5*5600 = 2400.
        const Op lastRed = ofKind(graph, Op::Point).at(8);
        QCOMPARE(lastRed.colour, 12);
        QCOMPARE(lastRed.x1, 8530.0 * 4 / 20);
        QVERIFY(qAbs(lastRed.y1 - 2400.0) < 0.01);
        QCOMPARE(w->data().ScaleIndex, qint16(2));
        QCOMPARE(w->data().ValueSpan, 3.5f);
        reading(w, 59.0f, 59.0f);
        // The new reading adds electrode 1's join and then electrode 2's, so the line before last
        // starts from the redrawn point of reading 4.
        const Op next = ofKind(graph, Op::Line).at(ofKind(graph, Op::Line).size() - 2);
        QCOMPARE(next.x1, 8530.0 * 4 / 20);
        QVERIFY(qAbs(next.y1 - 2400.0) < 0.01);
        QCOMPARE(next.x2, 8530.0 * 5 / 20);
        QCOMPARE(w->ui().mnupH[4]->text(), QStringLiteral("0 ... 14"));
    }

    // From the calibration window's question to a running ISE recording.
    void iseHandOver()
    {
        testing::Fixture fx;
        auto& st = state();
        st.hw.ChannelEnabled = {0, 1, 0, 0, 0};
        st.hw.IonIndex = 3;
        setIsePoints({{100, 10}, {159, 100}});
        st.calInfo.CalDateTime = QStringLiteral("14/12/2026 09:00");
        int linkStarts = 0;
        core::hooks().startInterfaceLink = [&] { ++linkStarts; };
        ph::frmPHSe* setup = openSetup(fx, false);
        QCOMPARE(setup->windowTitle(), QStringLiteral("ISE Continuous Recording Setup"));
        setup->cmdOK_Click();
        // A calibration is in memory, so the first OK shows the ISE frame with optise[0] enabled
        // and chosen.
        QVERIFY(setup->ui().frameISE->isVisible());
        QVERIFY(setup->ui().optise[0]->isEnabled() && setup->ui().optise[0]->isChecked());
        setup->cmdOK_Click();
        // The second OK swaps the set-up for the calibration window: form 16, ReturnFlag 1, and
        // the calibration already plotted.
        QVERIFY(!fx.registry().isLoaded(kSetup));
        auto* cal = fx.registry().findAs<ise::fmISEcli>(QStringLiteral("fmISEcli"));
        QVERIFY(cal && cal->isVisible());
        QCOMPARE(int(st.nav.ActiveFormNumber), 16);
        QCOMPARE(int(st.nav.ReturnFlag), 1);
        QVERIFY(!cal->ui().canvas->record()->ofKind(Op::Point).isEmpty());

        testing::prompts().expectMessage(
            QStringLiteral("Would you like to use this calibration and start the Continuous Recording"),
            plat::Answer::Yes);
        cal->MouseMove();
        VERIFY_PROMPTS_DONE();
        setup = fx.registry().findAs<ph::frmPHSe>(kSetup);
        QVERIFY(setup && setup->isVisible());
        QVERIFY(!fx.registry().isLoaded(QStringLiteral("fmISEcli")));
        QCOMPARE(int(st.nav.ReturnFlag), 0);
        // Back from the calibration window, the ranges are in ppm from 0 - 10000 and frm3DChl[0]
        // is hidden.
        QCOMPARE(setup->ui().cmbY->currentText(), QStringLiteral("0 - 10000"));
        QCOMPARE(setup->ui().lbltxt[2]->text(), QStringLiteral(" ppm Range"));
        QVERIFY(!setup->ui().frm3DChl[0]->isVisible());
        QVERIFY(setup->ui().chk1[0]->isChecked());
        // The link starts only on the set-up's last OK.
        QCOMPARE(linkStarts, 0);
        testing::prompts().expectMessage(kLiveQuestion, plat::Answer::No);
        setup->cmdOK_Click();
        state().table.TableInUse = 0;
        QCOMPARE(linkStarts, 1);
        auto* w = fx.registry().findAs<frmPHMe>(kRecorder);
        QVERIFY(w && w->isVisible());
        QCOMPARE(w->windowTitle(), QStringLiteral("ISE Continuous Recording"));
        // In ISE mode there is neither a box for a second value nor the 0 ... 14 scale item.
        QVERIFY(!w->ui().txtTT[2]->isVisibleTo(w));
        QVERIFY(!w->ui().mnupH[4]->isVisible());
        // 129.5 mV is half way between 100 and 159 mV, one decade apart, so the value is 10^1.5 =
        // 31.62 ppm. The first reading also puts the start time in the caption.
        reading(w, 129.5f);
        QVERIFY(w->windowTitle().startsWith(QStringLiteral("ISE Continuous Recording started at:  ")));
        QCOMPARE(w->ui().txtTT[1]->text(), QStringLiteral("31.62"));
        reading(w, 100.0f);
        QCOMPARE(w->ui().txtTT[1]->text(), QStringLiteral("10.00"));
        QCOMPARE(w->data().RecordedData[1][Value1], 10.0f);
        QCOMPARE(w->data().RecordedData[1][Value2], 0.0f);
        QCOMPARE(ofKind(w->ui().picPH, Op::Point).size(), 2);
        // A potential the calibration cannot turn into a concentration: "N/A", not drawn.
        setIsePoints({{100, 10}, {120, 10}});
        reading(w, 110.0f);
        QCOMPARE(w->ui().txtTT[1]->text(), QStringLiteral("N/A"));
        QCOMPARE(w->data().RecordedData[2][Value1], MissingValue);
        QCOMPARE(ofKind(w->ui().picPH, Op::Point).size(), 2);
        w->mnupH_Click(1);
        QCOMPARE(ofKind(w->ui().picPH, Op::Point).size(), 2);
        QCOMPARE(w->ui().txtTT[1]->text(), QStringLiteral("N/A"));
    }

    void fileViewChoice()
    {
        testing::Fixture fx;
        state().hw.ChannelEnabled = {0, 1, 0, 0, 0};
        int linkStarts = 0;
        core::hooks().startInterfaceLink = [&] { ++linkStarts; };
        ph::frmPHSe* setup = openSetup(fx, false);
        // Opt[1] picks viewing a file; the scripted empty name cancels the open dialog.
        const_cast<QRadioButton*>(setup->ui().Opt[1])->setChecked(true);
        testing::prompts().expectOpenFile(QString());
        setup->cmdOK_Click();
        VERIFY_PROMPTS_DONE();
        // Viewing starts no link, sets FileViewMode 1 and GridFromFile -1, and empties the
        // interval list.
        QCOMPARE(linkStarts, 0);
        QCOMPARE(int(state().table.FileViewMode), 1);
        QCOMPARE(int(state().table.GridFromFile), -1);
        QCOMPARE(setup->ui().CmbTime->count(), 0);
        auto* w = fx.registry().findAs<frmPHMe>(kRecorder);
        QVERIFY(w && w->isVisible());
        QVERIFY(w->ui().Label4->isVisibleTo(w) && w->ui().Label3->isVisibleTo(w));
        // The hint is padded with 76 leading spaces.
        QCOMPARE(w->ui().Label4->text(),
                 QString(76, QLatin1Char(' ')) + QStringLiteral("Use Option menu to see the Data Table"));
        QVERIFY(!w->ui().Timer1->isActive());
        // A cancelled Open draws nothing and leaves a series of the default size.
        QVERIFY(ofKind(w->ui().picPH, Op::Point).isEmpty());
        // A cancelled Open keeps 20 intervals, i.e. 21 entries, and a scale change draws nothing
        // from them.
        QCOMPARE(w->data().IntervalCount, qint16(20));
        QCOMPARE(w->data().RecordedData.size(), 21);
        w->mnupH_Click(1);
        QVERIFY(ofKind(w->ui().picPH, Op::Point).isEmpty());
    }

    // The two first-step options are one choice: after Back from a file viewed, the
    // option in force is the only one shown selected, and OK does what it says.
    void oneChoiceAfterViewing_data()
    {
        QTest::addColumn<bool>("ph");
        QTest::addColumn<QString>("file"); // a recorded file of the family
        QTest::newRow("pH") << true << "recording/golden/PH_RUN.phc";
        QTest::newRow("ISE") << false << "recording/golden/ISE_RUN.Tab";
    }
    void oneChoiceAfterViewing()
    {
        QFETCH(bool, ph);
        QFETCH(QString, file);
        testing::Fixture fx;
        state().hw.ChannelEnabled = {ph ? 1 : 0, ph ? 0 : 1, 0, 0, 0};
        // The golden recording is written as RUN so the open dialog can return a real file of the
        // family.
        fx.writeFile(QStringLiteral("RUN"), testing::goldenFile(file));
        ph::frmPHSe* setup = openSetup(fx, ph);
        QVERIFY(testing::showActive(setup));
        const auto& ui = setup->ui();
        // Lists the checked option indexes joined by commas, so "1" means Opt[1] alone and "0,1"
        // would mean both.
        auto chosen = [&ui] {
            QStringList on;
            for (int i = 0; i < 2; ++i)
                if (ui.Opt[std::size_t(i)]->isChecked())
                    on << QString::number(i);
            return on.join(QLatin1Char(','));
        };
        // A click on the option's words: the button is wider than its text, and the
        // rest of it takes no click.
        auto clickOption = [&ui](int i) {
            QRadioButton* o = ui.Opt[std::size_t(i)];
            QTest::mouseClick(o, Qt::LeftButton, Qt::NoModifier, QPoint(o->sizeHint().width() / 2, o->height() / 2));
        };
        // View the file, then Back.
        clickOption(1);
        QCOMPARE(chosen(), QStringLiteral("1"));
        testing::prompts().expectOpenFile(fx.path(QStringLiteral("RUN")));
        testing::clickOn(ui.cmdOK);
        VERIFY_PROMPTS_DONE();
        auto* w = fx.registry().findAs<frmPHMe>(kRecorder);
        QVERIFY(w);
        QVERIFY(!ofKind(w->ui().picPH, Op::Point).isEmpty());
        // Back from a viewed file unloads the recorder and shows the first step with both options;
        // Opt[1] must still be the only one checked.
        w->ui().mnuMainMenu->trigger();
        QVERIFY(!fx.registry().isLoaded(kRecorder));
        QVERIFY(setup->isVisible() && ui.Opt[0]->isVisible() && ui.Opt[1]->isVisible());
        QCOMPARE(chosen(), QStringLiteral("1"));

        // OK follows it: the file dialog again.
        QVERIFY(testing::showActive(setup));
        // OK with Opt[1] asks for a file again; the dialog is cancelled, the recorder still opens,
        // and Back closes it.
        testing::prompts().expectOpenFile(QString());
        testing::clickOn(ui.cmdOK);
        VERIFY_PROMPTS_DONE();
        w = fx.registry().findAs<frmPHMe>(kRecorder);
        QVERIFY(w);
        w->ui().mnuMainMenu->trigger();

        // The other choice: the recording's next step, no file dialog.
        QVERIFY(testing::showActive(setup));
        // Choosing Opt[0] moves on to the list step instead: no recorder, FileViewMode 0, and for
        // pH the nine intervals, for ISE the ISE frame.
        clickOption(0);
        QCOMPARE(chosen(), QStringLiteral("0"));
        testing::clickOn(ui.cmdOK);
        VERIFY_PROMPTS_DONE();
        QVERIFY(!fx.registry().isLoaded(kRecorder));
        QCOMPARE(int(state().table.FileViewMode), 0);
        if (ph)
            QCOMPARE(ui.CmbTime->count(), 9);
        else
            QVERIFY(ui.frameISE->isVisible());
    }

    void helpLabel()
    {
        testing::Fixture fx;
        state().hw.ChannelEnabled = {1, 0, 0, 0, 0};
        frmPHMe* w = startPhRecording(fx);
        QLabel* label = w->ui().Label3;
        QVERIFY(!label->isVisibleTo(w));
        // A click on the graph shows Label3; a click on the form hides it.
        w->picPH_Click();
        QVERIFY(label->isVisibleTo(w));
        w->Form_Click();
        QVERIFY(!label->isVisibleTo(w));
        // Dropped so that its right part would leave the graph: at X minus its width.
        const int width = label->width() * plat::kTwipsPerPixel;
        w->picPH_DragDrop(label->text(), 8000, 1500);
        // Placed in whole pixels.
        QVERIFY(qAbs(label->x() * plat::kTwipsPerPixel - (8000 - width)) < plat::kTwipsPerPixel);
        QCOMPARE(label->y() * plat::kTwipsPerPixel, 1500);
        // A drop carrying other text does not move the label.
        w->picPH_DragDrop(QStringLiteral("something else"), 100, 100);
        QCOMPARE(label->y() * plat::kTwipsPerPixel, 1500);
    }

    // A pH recording written live: header, heading and one line per reading, in
    // Latin-1 with CR LF; electrode 2 not recorded gives "N/A".
    void phLiveFile()
    {
        testing::Fixture fx;
        state().hw.ChannelEnabled = {1, 0, 0, 0, 0};
        state().hw.DefaultTemperatures[1] = QStringLiteral("25");
        calibratePh(1);
        const QString path = fx.path(QStringLiteral("run1"));
        // The save dialog returns a name without an extension; the window adds .phc, stores it as
        // QuickSavePath and sets TableInUse to 1.
        testing::prompts().expectMessage(kLiveQuestion, plat::Answer::Yes).expectSaveFile(path);
        frmPHMe* w = startPhRecordingAsked(fx);
        VERIFY_PROMPTS_DONE();
        QCOMPARE(testing::prompts().fileRequests.last().filter, QStringLiteral("All Data(*.phc)|*.phc"));
        QCOMPARE(testing::prompts().fileRequests.last().fileName, QStringLiteral("*.phc"));
        QCOMPARE(state().table.QuickSavePath, path + QStringLiteral(".phc"));
        QCOMPARE(int(state().table.TableInUse), 1);
        for (float mv : {177.0f, 147.5f, 118.0f})
            reading(w, mv);
        // Each line is written as the reading is taken, so the file already matches the golden one
        // before the session ends.
        const QByteArray bytes = fx.readFile(QStringLiteral("run1.phc"));
        QCOMPARE(bytes, testing::goldenFile(QStringLiteral("recording/golden/PH_RUN.phc")));
        // Every line reads back through the table reader.
        const auto read = tables::readTableFile(bytes, tables::dataTable().header(), true);
        QVERIFY(read.table);
        QCOMPARE(read.table->rows.size(), 3);
        // The end of the session names the file and writes nothing more.
        testing::prompts().expectMessage(QStringLiteral("Your data have been saved: ") + path + QStringLiteral(".phc"));
        w->mnuMainMenu_Click();
        VERIFY_PROMPTS_DONE();
        QCOMPARE(fx.readFile(QStringLiteral("run1.phc")), bytes);
        QCOMPARE(int(state().table.TableInUse), 0);
        QVERIFY(state().table.QuickSavePath.isEmpty());
    }

    // Electrode 2 in use but not ticked for this recording: missing in the live
    // file and the table (never 0.00), not drawn when the file is opened again and
    // its box empty, also after a file that held electrode 2.
    void untickedElectrodeIsMissing()
    {
        testing::Fixture fx;
        state().hw.ChannelEnabled = {1, 0, 0, 1, 0};
        calibratePh(1);
        calibratePh(2);
        ph::frmPHSe* setup = openSetup(fx, true);
        setup->cmdOK_Click();
        QVERIFY(setup->ui().chk2[0]->isChecked());
        // Electrode 2 is in use and calibrated but unticked, so its 59 mV must never turn into a
        // value.
        const_cast<QCheckBox*>(setup->ui().chk2[0])->setChecked(false);
        const QString path = fx.path(QStringLiteral("RUN.phc"));
        testing::prompts().expectMessage(kLiveQuestion, plat::Answer::Yes).expectSaveFile(path);
        setup->cmdOK_Click();
        auto* w = fx.registry().findAs<frmPHMe>(kRecorder);
        QVERIFY(w);
        reading(w, 177.0f, 59.0f);
        reading(w, 118.0f, 59.0f);
        QVERIFY(w->ui().txtTT[2]->text().isEmpty());
        // Option item 2 is View Data Table; it lists the two readings.
        w->mnuOption_Click(2);
        const tables::DataTable& t = tables::dataTable();
        QCOMPARE(t.fileRowCount(), 2);
        w->mnuStop_Click();
        QByteArray file = fx.readFile(QStringLiteral("RUN.phc"));
        // The file ends with CR LF, so splitting on LF leaves an empty last piece. The two pieces
        // before it are the data lines, and trimming removes the CR.
        const QList<QByteArray> lines = file.split('\n').mid(file.split('\n').size() - 3, 2);
        for (int r = 0; r < 2; ++r) {
            const QList<QByteArray> cells = lines[r].trimmed().split('\t');
            // Cell 3 is electrode 1's pH (177 mV gives 4.00, 118 mV gives 5.00); cells 7 and 8 are
            // electrode 2's and read N/A. The table's columns match, with rows counted from 1.
            QCOMPARE(cells.value(3), QByteArray(r == 0 ? "4.00" : "5.00"));
            QCOMPARE(cells.value(7), QByteArray("N/A"));
            QCOMPARE(cells.value(8), QByteArray("N/A"));
            QCOMPARE(t.text(r + 1, 7), QStringLiteral("N/A"));
            QCOMPARE(t.text(r + 1, 8), QStringLiteral("N/A"));
        }

        // A file that holds electrode 2, then the recorded one.
        QByteArray both = file;
        // Filling electrode 2's cells makes a file that holds that electrode. Opening the recorded
        // file after it must drop those values again.
        both.replace("\tN/A\tN/A\t", "\t6.50\t28.50\t");
        fx.writeFile(QStringLiteral("BOTH.phc"), both);
        // File > Open first reports the live file as saved, then asks which file to open.
        testing::prompts()
            .expectMessage(QStringLiteral("Your data have been saved: ") + path)
            .expectOpenFile(fx.path(QStringLiteral("BOTH.phc")));
        w->mnuFile_Click(1);
        QCOMPARE(w->ui().txtTT[2]->text(), QStringLiteral("6.50"));
        testing::prompts().expectOpenFile(path);
        w->mnuFile_Click(1);
        VERIFY_PROMPTS_DONE();
        // Reopening the recorded file empties electrode 2's box, shows the last pH 5.00 and marks
        // electrode 2 off. Every point drawn is then electrode 1's colour 12, one per reading.
        QVERIFY(w->ui().txtTT[2]->text().isEmpty());
        QCOMPARE(w->ui().txtTT[1]->text(), QStringLiteral("5.00"));
        QVERIFY(!w->data().ElectrodeOn[1]);
        int red = 0;
        for (const Op& op : ofKind(w->ui().picPH, Op::Point)) {
            QCOMPARE(op.colour, 12);
            ++red;
        }
        QCOMPARE(red, 2);
    }

    // Every way out by Exit asks one question, about the readings of the run, or
    // names the live file once; the run is in the file afterwards.
    void exitSettlesOnce_data()
    {
        QTest::addColumn<bool>("liveFile");
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("live file, File > Exit") << true << false;
        QTest::newRow("live file, close box") << true << true;
        QTest::newRow("no live file, File > Exit") << false << false;
        QTest::newRow("no live file, close box") << false << true;
    }
    void exitSettlesOnce()
    {
        QFETCH(bool, liveFile);
        QFETCH(bool, closeBox);
        testing::Fixture fx;
        state().hw.ChannelEnabled = {1, 0, 0, 0, 0};
        calibratePh(1);
        const QString live = fx.path(QStringLiteral("LIVE.phc"));
        if (liveFile)
            testing::prompts().expectMessage(kLiveQuestion, plat::Answer::Yes).expectSaveFile(live);
        else
            testing::prompts().expectMessage(kLiveQuestion, plat::Answer::No);
        frmPHMe* w = startPhRecordingAsked(fx);
        reading(w, 177.0f);
        reading(w, 118.0f);
        w->mnuStop_Click();
        VERIFY_PROMPTS_DONE();
        const QString saved = fx.path(QStringLiteral("SAVED.phc"));
        // Exit asks its question first. Then, with a live file, that file is named; without one,
        // the table is offered for saving. No other prompt may appear.
        testing::prompts().expectMessage(core::kExitQuestion, plat::Answer::Yes);
        if (liveFile)
            testing::prompts().expectMessage(QStringLiteral("Your data have been saved: ") + live);
        else
            testing::prompts()
                .expectMessage(QStringLiteral("Would you like to save the current data table?"), plat::Answer::Yes)
                .expectSaveFile(saved);
        // BusyWatch records the busy cursor from here on. The close box and File > Exit, item 5,
        // must take the same path.
        testing::BusyWatch busy;
        if (closeBox)
            w->closeRequested();
        else
            w->mnuFile_Click(5);
        VERIFY_PROMPTS_DONE();
        QVERIFY(!fx.registry().isLoaded(kRecorder));
        // No temperature is set, so the cells show 0.0 and 32.0, the same temperature in Celsius
        // and in Fahrenheit (25.0 and 77.0 elsewhere). Electrode 2 is N/A, and the second cell
        // counts from 0.
        const QByteArray lines = " 1\t 0\t09:30:00\t4.00\t177.00\t0.0\t32.0\tN/A\tN/A\t0.0\t32.0\r\n"
                                 " 2\t 1\t09:30:00\t5.00\t118.00\t0.0\t32.0\tN/A\tN/A\t0.0\t32.0\r\n";
        QVERIFY(fx.readFile(QFileInfo(liveFile ? live : saved).fileName()).endsWith(lines));
        // The hourglass while the series became rows, none when nothing was saved.
        QCOMPARE(busy.pattern(), liveFile ? QString() : QStringLiteral("+-"));
    }

    // The caption's start is the first reading, however long the live-file
    // question stood open; later readings leave it.
    void captionStartsAtFirstReading()
    {
        testing::Fixture fx;
        state().hw.ChannelEnabled = {1, 0, 0, 0, 0};
        calibratePh(1);
        frmPHMe* w = startPhRecording(fx);
        // No time before the first reading: the window's load is not the start.
        QCOMPARE(w->windowTitle(), QStringLiteral("pH Continuous Recording"));
        // The clock is set after the window opened, so a caption time taken at load would not read
        // 09:33:20.
        plat::setClock(QDateTime(QDate(2026, 12, 14), QTime(9, 33, 20)));
        // A tick with no reading leaves the caption bare.
        w->Timer1_Timer();
        QCOMPARE(w->windowTitle(), QStringLiteral("pH Continuous Recording"));
        reading(w, 177.0f);
        QCOMPARE(w->windowTitle(), QStringLiteral("pH Continuous Recording started at:  14/12/2026 09:33:20"));
        plat::setClock(QDateTime(QDate(2026, 12, 14), QTime(9, 33, 22)));
        reading(w, 177.0f);
        QVERIFY(w->windowTitle().endsWith(QLatin1String("09:33:20")));
    }

    // A live file that stops taking lines mid-run (a full disk, a folder in its
    // place; both stop root too): said once with its error number while the
    // readings keep their pace, no further line tried, and the end of the session
    // offers the whole run elsewhere instead of calling the cut file saved.
    void liveFileStopsTakingLines_data()
    {
        QTest::addColumn<bool>("diskFull");
        QTest::addColumn<QString>("error");
        QTest::newRow("disk full") << true << QStringLiteral("Error61Saving");
        QTest::newRow("folder in its place") << false << QStringLiteral("Error75Saving");
    }
    void liveFileStopsTakingLines()
    {
        QFETCH(bool, diskFull);
        QFETCH(QString, error);
        // Linux's full disk on demand, there for root too.
        QVERIFY2(!diskFull || QFileInfo::exists(QStringLiteral("/dev/full")), "needs /dev/full");
        testing::Fixture fx;
        state().hw.ChannelEnabled = {1, 0, 0, 0, 0};
        state().hw.DefaultTemperatures[1] = QStringLiteral("25");
        calibratePh(1);
        const QString path = fx.path(QStringLiteral("RUN.phc"));
        testing::prompts().expectMessage(kLiveQuestion, plat::Answer::Yes).expectSaveFile(path);
        frmPHMe* w = startPhRecordingAsked(fx);
        const QList<float> mv = {177.0f, 147.5f, 118.0f, 88.5f, 59.0f, 29.5f};
        reading(w, mv[0]);
        reading(w, mv[1]);
        // The header and first two lines as written, kept to compare with the header of the final
        // save.
        const QByteArray written = fx.readFile(QStringLiteral("RUN.phc"));
        QVERIFY(QFile::remove(path));
        // Swapped after two lines so the failure comes mid-run: a symbolic link to /dev/full or a
        // directory under the same name.
        QVERIFY(diskFull ? QFile::link(QStringLiteral("/dev/full"), path) : QDir().mkdir(path));

        // Readings 3 and 4 come while the message of reading 2 waits; no second one.
        testing::prompts().expectMessage(error + path + QLatin1Char(':')).during([&] {
            QVERIFY(w->ui().Timer1->isActive());
            reading(w, mv[3]);
            reading(w, mv[4]);
        });
        // This is the call that shows the message; the during block runs inside it, and reading 6
        // follows.
        reading(w, mv[2]);
        reading(w, mv[5]);
        VERIFY_PROMPTS_DONE();
        const plat::Message said = testing::prompts().messages.last();
        QVERIFY(said.text.endsWith(
            QLatin1String(". The readings go on and are kept; you can save them in another file at the end.")));
        QCOMPARE(said.icon, plat::Icon::Warning);
        QCOMPARE(said.title, plat::kAppTitle);
        // Six readings at 2 s make 00:00:10 with the timer still running, so the failure did not
        // stop the recording.
        QCOMPARE(state().readings.ReadingCounter, qint16(6));
        QCOMPARE(w->ui().txtTT[3]->text(), QStringLiteral("00:00:10"));
        QVERIFY(w->ui().Timer1->isActive());
        if (!diskFull)
            QVERIFY(QFileInfo(path).isDir());

        // At the end the cut file is not reported as saved; the whole run is offered for another
        // file instead.
        const QString elsewhere = fx.path(QStringLiteral("ELSEWHERE.phc"));
        testing::prompts()
            .expectMessage(QStringLiteral("Would you like to save the current data table?"), plat::Answer::Yes)
            .expectSaveFile(elsewhere);
        w->mnuMainMenu_Click();
        VERIFY_PROMPTS_DONE();
        for (const plat::Message& m : testing::prompts().messages)
            QVERIFY(!m.text.startsWith(QLatin1String("Your data have been saved")));
        QByteArray lines;
        // Line k holds data number k + 1, index k, pH 4 + 0.5k from 177 − 29.5k mV, and 25.0 /
        // 77.0. For example, k = 3 is 88.50 mV and pH 5.50.
        for (int k = 0; k < 6; ++k)
            lines += QStringLiteral(" %1\t %2\t09:30:00\t%3\t%4\t25.0\t77.0\tN/A\tN/A\t0.0\t32.0\r\n")
                         .arg(k + 1)
                         .arg(k)
                         .arg(core::formatNumber(4.0f + 0.5f * float(k), u"#0.00"))
                         .arg(core::formatNumber(mv[k], u"#0.00"))
                         .toLatin1();
        const QByteArray saved = fx.readFile(QStringLiteral("ELSEWHERE.phc"));
        QVERIFY(saved.endsWith(lines));
        // The same header as the live file had.
        QCOMPARE(saved.left(written.indexOf(" 1\t 0\t")), written.left(written.indexOf(" 1\t 0\t")));
        // Removes the link or the directory the test put in the file's place.
        QVERIFY(diskFull ? QFile::remove(path) : QDir().rmdir(path));
    }

    // A back that finds the live file written: the recording and the link have
    // ended before the message says so, so no row follows it into the file.
    void backStopsBeforeTheSavedMessage()
    {
        testing::Fixture fx;
        state().hw.ChannelEnabled = {1, 0, 0, 0, 0};
        calibratePh(1);
        const QString path = fx.path(QStringLiteral("RUN.phc"));
        testing::prompts().expectMessage(kLiveQuestion, plat::Answer::Yes).expectSaveFile(path);
        frmPHMe* w = startPhRecordingAsked(fx);
        reading(w, 177.0f);
        reading(w, 118.0f);
        // The link runs after two readings. It and both timers must have stopped by the time the
        // saved message appears, and the file must not grow during or after that message.
        QVERIFY(lnk::LinkService::instance().running());
        const QByteArray before = fx.readFile(QStringLiteral("RUN.phc"));
        testing::prompts().expectMessage(QStringLiteral("Your data have been saved: ") + path).during([&] {
            QVERIFY(!w->ui().Timer1->isActive());
            QVERIFY(!w->ui().Timer2->isActive());
            QVERIFY(!lnk::LinkService::instance().running());
            QCOMPARE(fx.readFile(QStringLiteral("RUN.phc")), before);
        });
        w->mnuMainMenu_Click();
        VERIFY_PROMPTS_DONE();
        QCOMPARE(fx.readFile(QStringLiteral("RUN.phc")), before);
    }

    // The end-of-session save that cannot be written asks for another file until
    // one is written or the user lets the readings go; a dialog cancelled before
    // any failure lets them go, as a No does.
    void endOfSessionSaveTriedAgain_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<bool>("saved");
        QTest::newRow("fails, then saved elsewhere") << QStringList{"fail", "again", "save"} << true;
        QTest::newRow("fails twice") << QStringList{"fail", "again", "fail", "again", "save"} << true;
        QTest::newRow("fails, dialog cancelled") << QStringList{"fail", "again", "cancel", "again", "save"} << true;
        QTest::newRow("fails, discarded") << QStringList{"fail", "discard"} << false;
        QTest::newRow("cancelled at once") << QStringList{"cancel"} << false;
    }
    void endOfSessionSaveTriedAgain()
    {
        QFETCH(QStringList, steps);
        QFETCH(bool, saved);
        testing::Fixture fx;
        state().hw.ChannelEnabled = {1, 0, 0, 0, 0};
        calibratePh(1);
        // The live file refused at the start: the readings are kept for the end.
        testing::prompts()
            .expectMessage(kLiveQuestion, plat::Answer::Yes)
            .expectSaveFile(fx.path(QStringLiteral("no/such/folder/RUN.phc")))
            .expectMessage(QStringLiteral("could not be created"));
        frmPHMe* w = startPhRecordingAsked(fx);
        reading(w, 177.0f);
        reading(w, 118.0f);
        VERIFY_PROMPTS_DONE();

        // A folder that is a file: no writer gets past it, root included.
        fx.writeFile(QStringLiteral("AFILE"), "x");
        const QString bad = fx.path(QStringLiteral("AFILE/SAVED.phc"));
        const QString good = fx.path(QStringLiteral("SAVED.phc"));
        const QString again = QStringLiteral("Your data have not been saved. Would you like to save them in another file?");
        // The script starts with a Yes to saving the table, then adds what each step expects. fail
        // supplies the bad path and its error, and again and discard answer the retry question Yes
        // or No. cancel returns an empty name, and save supplies the good path.
        auto& script = testing::prompts().expectMessage(QStringLiteral("Would you like to save the current data table?"),
                                                        plat::Answer::Yes);
        for (const QString& step : steps) {
            if (step == QLatin1String("fail"))
                script.expectSaveFile(bad).expectMessage(QStringLiteral("Error75Saving") + bad);
            else if (step == QLatin1String("again"))
                script.expectMessage(again, plat::Answer::Yes);
            else if (step == QLatin1String("discard"))
                script.expectMessage(again, plat::Answer::No);
            else if (step == QLatin1String("cancel"))
                script.expectSaveFile(QString());
            else
                script.expectSaveFile(good);
        }
        w->mnuMainMenu_Click();
        VERIFY_PROMPTS_DONE();
        QVERIFY(!fx.registry().isLoaded(kRecorder));
        // The good file exists only in rows whose steps end in save; cancelling at once asks no
        // retry question.
        QCOMPARE(QFileInfo::exists(good), saved);
        if (saved)
            QVERIFY(fx.readFile(QStringLiteral("SAVED.phc"))
                        .endsWith(" 1\t 0\t09:30:00\t4.00\t177.00\t0.0\t32.0\tN/A\tN/A\t0.0\t32.0\r\n"
                                  " 2\t 1\t09:30:00\t5.00\t118.00\t0.0\t32.0\tN/A\tN/A\t0.0\t32.0\r\n"));
        // Whatever the outcome, the table is released and the table window is not left loaded.
        QCOMPARE(int(state().table.TableInUse), 0);
        QVERIFY(!fx.registry().isLoaded(QStringLiteral("frmQSave")));
    }

    // An operator and an ion name beyond Latin-1: the live file is UTF-8 from its
    // header to its last line and reads back whole.
    void liveFileKeepsEveryCharacter()
    {
        testing::Fixture fx;
        // An operator name with characters outside Latin-1, and a micro sign in the ion name, so
        // both the header and the data lines carry non-ASCII text.
        const QString name = QStringLiteral("Dvo\u0159\u00e1k \u0141 \u2013 \u00b5");
        state().hw.Operator = name;
        state().ions.IonNames[3] = QStringLiteral("Ca\u00b5");
        const QString path = fx.path(QStringLiteral("NAMES.Tab"));
        frmPHMe* w = startIseRecording(fx, path);
        QVERIFY(w);
        reading(w, 100.0f);
        reading(w, 159.0f);
        const QByteArray bytes = fx.readFile(QStringLiteral("NAMES.Tab"));
        // The whole file must be valid UTF-8. Read back with false, as for ISE files, it must
        // return header box 6 and both rows intact.
        QVERIFY(core::isUtf8Text(bytes));
        const auto read = tables::readTableFile(bytes, tables::dataTable().header(), false);
        QVERIFY(read.table);
        QCOMPARE(read.table->header.boxes[6], QStringLiteral("Operator: ") + name);
        QCOMPARE(read.table->rows.size(), 2);
        // The second row starts with data number 2, then the ion name followed by index 1.
        QVERIFY(read.table->rows[1].startsWith(QStringLiteral(" 2\tCa\u00b5 -  1\t")));
        // Cleared so that the end of the test asks nothing about the live file.
        state().table.TableInUse = 0;
    }

    // Deleted mid-run: the next reading creates it again, with data lines only.
    void liveFileRecreated()
    {
        testing::Fixture fx;
        state().hw.ChannelEnabled = {1, 0, 0, 0, 0};
        state().hw.DefaultTemperatures[1] = QStringLiteral("25");
        calibratePh(1);
        const QString path = fx.path(QStringLiteral("RUN2.phc"));
        testing::prompts().expectMessage(kLiveQuestion, plat::Answer::Yes).expectSaveFile(path);
        frmPHMe* w = startPhRecordingAsked(fx);
        reading(w, 177.0f);
        // Removed between readings; the next write creates the file again with only its own line
        // and no header.
        QVERIFY(QFile::remove(path));
        reading(w, 118.0f);
        QCOMPARE(fx.readFile(QStringLiteral("RUN2.phc")),
                 QByteArray(" 2\t 1\t09:30:00\t5.00\t118.00\t25.0\t77.0\tN/A\tN/A\t0.0\t32.0\r\n"));
        state().table.TableInUse = 0;
    }

    // A file that cannot be created is said once; the readings go on and the end
    // of the session offers to save them.
    void liveFileNotCreated()
    {
        testing::Fixture fx;
        state().hw.ChannelEnabled = {1, 0, 0, 0, 0};
        calibratePh(1);
        // A path inside a missing folder cannot be created; the message is matched by its words
        // "could not be created".
        const QString path = fx.path(QStringLiteral("no/such/folder/RUN.phc"));
        testing::prompts()
            .expectMessage(kLiveQuestion, plat::Answer::Yes)
            .expectSaveFile(path)
            .expectMessage(QStringLiteral("could not be created"));
        frmPHMe* w = startPhRecordingAsked(fx);
        VERIFY_PROMPTS_DONE();
        // After the failure QuickSavePath holds -999 while TableInUse stays 1. Readings are kept
        // for the end, and no further message appears while they come in.
        QCOMPARE(state().table.QuickSavePath, QStringLiteral("-999"));
        QCOMPARE(int(state().table.TableInUse), 1);
        reading(w, 177.0f);
        reading(w, 118.0f);
        VERIFY_PROMPTS_DONE();
        // Saved without an extension; .phc is added, as the file read below shows.
        const QString saved = fx.path(QStringLiteral("SAVED"));
        testing::prompts()
            .expectMessage(QStringLiteral("Would you like to save the current data table?"), plat::Answer::Yes)
            .expectSaveFile(saved);
        w->mnuMainMenu_Click();
        VERIFY_PROMPTS_DONE();
        const QByteArray bytes = fx.readFile(QStringLiteral("SAVED.phc"));
        QVERIFY(bytes.endsWith(" 1\t 0\t09:30:00\t4.00\t177.00\t0.0\t32.0\tN/A\tN/A\t0.0\t32.0\r\n"
                               " 2\t 1\t09:30:00\t5.00\t118.00\t0.0\t32.0\tN/A\tN/A\t0.0\t32.0\r\n"));
    }

    // An ISE recording written live: a trailing Tab, "N/A" pH, and a low
    // concentration that keeps its two decimals.
    void iseLiveFile()
    {
        testing::Fixture fx;
        const QString path = fx.path(QStringLiteral("ise"));
        frmPHMe* w = startIseRecording(fx, path);
        VERIFY_PROMPTS_DONE();
        QCOMPARE(testing::prompts().fileRequests.last().filter, QStringLiteral("All Data(*.Tab)|*.Tab"));
        QCOMPARE(testing::prompts().fileRequests.last().fileName, QStringLiteral("*.Tab"));
        QVERIFY(w);
        // Against the 0.1, 1 and 10 ppm points, 100, 129.5 and 218 mV give .10, .32 and 10.00.
        // Values below 1 lose their leading zero but keep two decimals.
        for (float mv : {100.0f, 129.5f, 218.0f})
            reading(w, mv);
        QCOMPARE(fx.readFile(QStringLiteral("ise.Tab")), testing::goldenFile(QStringLiteral("recording/golden/ISE_RUN.Tab")));

        // Stopped, then a recorded file opened over it (one reading without a
        // value): View Data Table lists the file's own cells, and the look-up of the
        // missing value shows "N/A".
        w->mnuStop_Click();
        QByteArray bytes = testing::goldenFile(QStringLiteral("recording/golden/ISE_RUN.Tab"));
        // An extra fourth line at 300 mV whose ppm cell is N/A.
        bytes += " 4\tCa -  3\t09:30:06\t300.00\tN/A\tN/A\t0.0\t32.0\tN/A\t\r\n";
        fx.writeFile(QStringLiteral("OLD.Tab"), bytes);
        testing::prompts()
            .expectMessage(QStringLiteral("Your data have been saved: ") + path + QStringLiteral(".Tab"))
            .expectOpenFile(fx.path(QStringLiteral("OLD.Tab")));
        w->mnuFile_Click(1);
        // The table lists the file's own cells rather than values recomputed from the current
        // calibration; table row r holds data number r − 1.
        w->mnuOption_Click(2);
        VERIFY_PROMPTS_DONE();
        const tables::DataTable& t = tables::dataTable();
        QCOMPARE(t.fileRowCount(), 4);
        const QList<QStringList> cells = {{"100.00", ".10"}, {"129.50", ".32"}, {"218.00", "10.00"}, {"300.00", "N/A"}};
        for (int r = 1; r <= 4; ++r) {
            QCOMPARE(t.text(r, 3), cells[r - 1][0]);
            QCOMPARE(t.text(r, 4), cells[r - 1][1]);
        }
        auto* number = const_cast<QLineEdit*>(w->ui().txtTT[0]);
        // Data numbers count from 0: 3 is the fourth row, N/A, and 2 is the third, 10.00.
        // txtTT_KeyPress(0) performs the look-up.
        for (const auto& [k, shown] : {std::pair{"3", "N/A"}, std::pair{"2", "10.00"}}) {
            number->setText(QString::fromLatin1(k));
            w->txtTT_KeyPress(0);
            QCOMPARE(w->ui().txtTT[1]->text(), QString::fromLatin1(shown));
        }
        state().table.TableInUse = 0;
    }

    // A full recording written live and opened again: the same values, N = 20 and
    // data number 20 at the right edge.
    void liveFileRoundTrip()
    {
        testing::Fixture fx;
        state().hw.ChannelEnabled = {1, 0, 0, 0, 0};
        state().hw.DefaultTemperatures[1] = QStringLiteral("25");
        calibratePh(1);
        const QString path = fx.path(QStringLiteral("FULL.phc"));
        testing::prompts().expectMessage(kLiveQuestion, plat::Answer::Yes).expectSaveFile(path);
        frmPHMe* w = startPhRecordingAsked(fx);
        for (int k = 0; k <= 20; ++k)
            reading(w, 177.0f - 59.0f * float(k % 4) / 2);
        // The 22nd tick ends the run before the file is opened again.
        w->Timer1_Timer();
        // Copied by value so the recorded values are kept apart from what opening the file loads.
        const RecordingData recorded = w->data();
        testing::prompts()
            .expectMessage(QStringLiteral("Your data have been saved: ") + path)
            .expectOpenFile(path);
        w->mnuFile_Click(1);
        VERIFY_PROMPTS_DONE();
        const RecordingData& d = w->data();
        QCOMPARE(d.IntervalCount, qint16(20));
        QCOMPARE(d.RecordedData.size(), 21);
        for (int k = 0; k <= 20; ++k) {
            QCOMPARE(d.RecordedData[k][Value1], recorded.RecordedData[k][Value1]);
            QCOMPARE(d.RecordedData[k][Mv1], recorded.RecordedData[k][Mv1]);
            QCOMPARE(d.RecordedData[k][Celsius1], recorded.RecordedData[k][Celsius1]);
            QCOMPARE(d.ReadingTimes[k], recorded.ReadingTimes[k]);
        }
        QVERIFY(d.ElectrodeOn[0] && !d.ElectrodeOn[1]);
        const QList<Op> points = ofKind(w->ui().picPH, Op::Point);
        // The 21st reading lands at the right edge, 8530, with data number 20 shown.
        QCOMPARE(points.last().x1, 8530.0);
        QCOMPARE(w->ui().txtTT[0]->text(), QStringLiteral(" 20"));
        // In pH mode the values live in the record; the table keeps no rows.
        QCOMPARE(tables::dataTable().fileRowCount(), 0);
    }

    void fileSize_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<int>("n");
        QTest::newRow("one line") << 1 << true << 20;
        QTest::newRow("21 lines") << 21 << true << 20;
        QTest::newRow("22 lines") << 22 << true << 50;
        QTest::newRow("201 lines") << 201 << true << 200;
        QTest::newRow("202 lines") << 202 << false << 7;
    }
    void fileSize()
    {
        QFETCH(int, lines);
        QFETCH(bool, loaded);
        QFETCH(int, n);
        RecordingData d;
        // IntervalCount starts at 7, so a refused file leaves 7 in place.
        d.IntervalCount = 7;
        QList<QStringList> rows;
        // Every row is the same pH line, with electrode 2's cells N/A.
        for (int i = 0; i < lines; ++i)
            rows << QStringList{QStringLiteral(" 1"), QStringLiteral(" 0"), QStringLiteral("10:00:00"),
                                QStringLiteral("7.00"), QStringLiteral("0.00"), QStringLiteral("25.0"),
                                QStringLiteral("77.0"), QStringLiteral("N/A"), QStringLiteral("N/A"),
                                QStringLiteral("N/A"), QStringLiteral("N/A")};
        // 1 to 21 lines fit 20 intervals, 22 lines need 50 and 201 lines fit 200; 202 lines are
        // refused.
        QCOMPARE(loadRecordedRows(d, rows), loaded);
        QCOMPARE(int(d.IntervalCount), n);
        if (loaded) {
            QCOMPARE(d.RecordedData.size(), n + 1);
            // The last loaded row holds pH 7.00. N/A in electrode 2 loads as MissingValue and
            // leaves that electrode marked off.
            QCOMPARE(d.RecordedData[lines - 1][Value1], 7.0f);
            QCOMPARE(d.RecordedData[0][Value2], MissingValue);
            QVERIFY(d.ElectrodeOn[0] && !d.ElectrodeOn[1]);
        }
    }

    void lookUp_data()
    {
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("elapsed");
        const QString range = QStringLiteral("Please type a number in the 'Data Number' box within the correct data range");
        const QString out = QStringLiteral("Data out of range, please type a number within the right range");
        // Three readings give pH 4.00, 4.50 and 5.00 at 0, 2 and 4 s. Data number k shows the
        // value at index k and k × 2 s. 20 is the empty last slot, 0.00 at 00:00:40, and 21 is
        // past the series.
        QTest::newRow("N") << 0 << QStringLiteral("20") << QString() << QStringLiteral("0.00") << QStringLiteral("00:00:40");
        QTest::newRow("N + 1") << 0 << QStringLiteral("21") << range << QString() << QStringLiteral("00:00:04");
        // -1 and 40000 give the out-of-range message and leave the display as it was.
        QTest::newRow("-1") << 0 << QStringLiteral("-1") << out << QStringLiteral("5.00") << QStringLiteral("00:00:04");
        // 2.5 reads as data number 2 (5.00, 00:00:04) and 3.5 as 4, an empty slot at 00:00:08,
        // each going to the even neighbour. Letters read as 0.
        QTest::newRow("2.5") << 0 << QStringLiteral("2.5") << QString() << QStringLiteral("5.00") << QStringLiteral("00:00:04");
        QTest::newRow("3.5") << 0 << QStringLiteral("3.5") << QString() << QStringLiteral("0.00") << QStringLiteral("00:00:08");
        QTest::newRow("abc") << 0 << QStringLiteral("abc") << QString() << QStringLiteral("4.00") << QStringLiteral("00:00:00");
        QTest::newRow("40000") << 0 << QStringLiteral("40000") << out << QStringLiteral("5.00") << QStringLiteral("00:00:04");
        // The elapsed-time box takes no typing; Enter in it still answers.
        QTest::newRow("other box") << 3 << QStringLiteral("1") << range << QString() << QStringLiteral("00:00:04");
    }
    // Look-ups between readings: values and elapsed time of the data number; the
    // running elapsed time goes on from its own count.
    void lookUp()
    {
        QFETCH(int, box);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QString, value);
        QFETCH(QString, elapsed);
        testing::Fixture fx;
        state().hw.ChannelEnabled = {1, 0, 0, 0, 0};
        calibratePh(1);
        frmPHMe* w = startPhRecording(fx);
        for (float mv : {177.0f, 147.5f, 118.0f})
            reading(w, mv);
        // Typed over the box's text, as a user does between two readings.
        QVERIFY(testing::showActive(w));
        // Only rows with a message script one; the others must raise no prompt.
        if (!message.isEmpty())
            testing::prompts().expectMessage(message);
        testing::clickOn(w->ui().txtTT[std::size_t(box)]);
        // Home then Shift+End selects the box's text, so the typed entry replaces it.
        testing::drive({"key Home", "key Shift+End", "type " + typed, "key Enter"},
                       [](const QString&) -> QWidget* { return nullptr; });
        VERIFY_PROMPTS_DONE();
        // Focus stays in the box after Enter.
        QCOMPARE(testing::focused(), w->ui().txtTT[std::size_t(box)]);
        QCOMPARE(w->ui().txtTT[1]->text(), value);
        QCOMPARE(w->ui().txtTT[3]->text(), elapsed);
        // The fourth reading shows 00:00:06 whatever the look-up displayed, so the look-up did not
        // change the run's own count.
        reading(w, 177.0f);
        QCOMPARE(w->ui().txtTT[3]->text(), QStringLiteral("00:00:06"));
    }

    // View Data Table twice: one copy, the readings taken only.
    void viewDataTableTwice()
    {
        testing::Fixture fx;
        state().hw.ChannelEnabled = {1, 0, 0, 0, 0};
        calibratePh(1);
        frmPHMe* w = startPhRecording(fx);
        reading(w, 177.0f);
        reading(w, 118.0f);
        w->mnuOption_Click(2);
        w->mnuOption_Click(2);
        const tables::DataTable& t = tables::dataTable();
        // Two views leave two rows, not four. Row 2 is data number 1, with pH 5.00 and electrode 2
        // N/A.
        QCOMPARE(t.fileRowCount(), 2);
        QCOMPARE(t.text(2, 1), QStringLiteral(" 1"));
        QCOMPARE(t.text(2, 3), QStringLiteral("5.00"));
        QCOMPARE(t.text(2, 7), QStringLiteral("N/A"));
        // A viewed series is not opened over or printed from the table window.
        auto* table = plat::FormRegistry::instance().findAs<tables::frmQSave>(QStringLiteral("frmQSave"));
        QVERIFY(table);
        QVERIFY(!table->mnuFile[0]->isEnabled());
        QVERIFY(!table->mnuFile[2]->isEnabled());
    }

    // The writer killed outright mid-run: every complete line of the file reads
    // back as written (at most the line in progress is lost).
    void killedWriter()
    {
        testing::Fixture fx;
        const QString path = fx.path(QStringLiteral("KILLED.phc"));
        const QString cells = QStringLiteral(" 1\t 0\t09:30:00\t4.00\t177.00\t25.0\t77.0\tN/A\tN/A\t0.0\t32.0");
        // The child appends the same line endlessly until killed; the parent only watches the file
        // size.
        const pid_t child = fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            for (;;)
                appendLiveLine(path, cells);
        }
        QElapsedTimer timer;
        timer.start();
        // Each line is 53 characters plus CR LF, 55 bytes, so 12000 bytes hold at least 218
        // complete lines, above the 200 checked. The 60 s cap stops the wait if the file never
        // grows that far.
        while (QFileInfo(path).size() < 200 * 60 && timer.elapsed() < 60000)
            QThread::msleep(5);
        ::kill(child, SIGKILL);
        // SIGKILL cannot be caught, so the child stopped wherever it was in a write; waitpid reaps
        // it before the file is read.
        int status = 0;
        ::waitpid(child, &status, 0);
        QByteArray bytes = fx.readFile(QStringLiteral("KILLED.phc"));
        const QByteArray expected = cells.toLatin1() + "\r\n";
        // Whole lines are counted by size. Whatever remains must be shorter than one line, and
        // every whole line must equal the line written.
        const int complete = int(bytes.size() / expected.size());
        QVERIFY(complete >= 200);
        QVERIFY(bytes.size() - complete * expected.size() < expected.size());
        QCOMPARE(bytes.left(complete * expected.size()), expected.repeated(complete));
    }

    // More than 201 data lines: refused with a message, nothing drawn.
    void tooLongFileRefused()
    {
        testing::Fixture fx;
        state().hw.ChannelEnabled = {0, 1, 0, 0, 0};
        QByteArray bytes = testing::goldenFile(QStringLiteral("recording/golden/ISE_RUN.Tab"));
        // Keeps the golden header, cut at its first data line, and appends 202 identical data
        // lines.
        bytes.truncate(bytes.indexOf(" 1\tCa"));
        for (int i = 0; i < 202; ++i)
            bytes += " 1\tCa -  0\t09:30:00\t100.00\t.10\t2.50E-06\t0.0\t32.0\tN/A\t\r\n";
        fx.writeFile(QStringLiteral("LONG.Tab"), bytes);
        ph::frmPHSe* setup = openSetup(fx, false);
        const_cast<QRadioButton*>(setup->ui().Opt[1])->setChecked(true);
        testing::prompts()
            .expectOpenFile(fx.path(QStringLiteral("LONG.Tab")))
            .expectMessage(QStringLiteral("more than 201"));
        // The refusal is matched by the words "more than 201". The recorder still opens, with
        // nothing drawn and the default 21-entry series.
        setup->cmdOK_Click();
        VERIFY_PROMPTS_DONE();
        auto* w = fx.registry().findAs<frmPHMe>(kRecorder);
        QVERIFY(w);
        QVERIFY(ofKind(w->ui().picPH, Op::Point).isEmpty());
        QCOMPARE(w->data().RecordedData.size(), 21);
    }
};

// The moc output included below is needed because RecordingTest, a Q_OBJECT class, is declared in
// this source file rather than a header.
PELLARO_TEST(RecordingTest);
#include "tst_recording.moc"
