/*
 * Runs a pH or ISE continuous recording window with graph canvases, value boxes, menus and two
 * timers. onLoad takes period, scale, interval and electrodes from the setup window, draws the
 * axes, sizes the record and starts Timer1. Each due Timer1 tick starts Timer2, which stops itself
 * on its first tick and has TakeReading record reading k, from averaged link frames or as missing,
 * then show it, plot it and append it to the live file. The scale items redraw the stored
 * readings, and Stop and Re-start halt and resume Timer1. Leaving stops the timers and the link,
 * and settles the session once through m_settled.
 */
#include "recording/windows/frmPHMe.h"
#include "core/forms.h"
#include "core/hooks.h"
#include "core/numtext.h"
#include "core/state.h"
#include "core/windows/formsize.h"
#include "core/windows/screenparts.h"
#include "link/linkservice.h"
#include "ph/windows/frmPHSe.h"
#include "platform/prompts.h"
#include "platform/system.h"
#include "recording/recgraph.h"

#include <QMouseEvent>

namespace recording {

namespace {

const QString kSans = QStringLiteral("MS Sans Serif");
const QString kSetup = QStringLiteral("frmPHSe");
const QString kLabel3Ph = QStringLiteral(
    "To read a particular pH value, type in its data number within the data range, and press Enter. Click "
    "outside the box to switch off/on the message");
const QString kLabel3Ise = QStringLiteral(
    "To read a particular ppm value, type in its data number within the data range, and press Enter. Click "
    "outside the box to switch off/on the message");

// Returns null when the setup window is not loaded; callers then use index 0 and treat every box
// as unticked.
ph::frmPHSe* setupWindow() { return plat::FormRegistry::instance().findAs<ph::frmPHSe>(kSetup); }

void stopLinkWhenRunning()
{
    // The hooks are asked to stop the link only when one is installed and running.
    if (lnk::LinkService* link = lnk::LinkService::installed(); link && link->running())
        core::hooks().stopInterfaceLink();
}

} // namespace

frmPHMe::frmPHMe()
{
    setWindowTitle(QStringLiteral("pH Recording"));
    // The window has no close, minimise or maximise buttons, so it is left through its File and
    // Back items.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    core::setWindowColour(this, qRgb(0x00, 0x00, 0x80));
    setFont(core::designFont(kSans, 8.25, true));

    QMenuBar* bar = core::addMenuBar(this);
    // The designed twips count from below the menu bar.
    m_client = core::addPageBelowMenuBar(bar);
    m_ui.mnuF = bar->addMenu(QStringLiteral("&File"));
    static const char* const files[6] = {"&New", "&Open", "&Save", "&Close", "&Print", "&Exit"};
    // The six File items keep their index in mnuFile; mnuFile_Click acts only on 0 (New), 1
    // (Open), 3 (Close) and 5 (Exit).
    for (int i = 0; i < 6; ++i) {
        m_ui.mnuFile[std::size_t(i)] = m_ui.mnuF->addAction(QString::fromLatin1(files[i]));
        connect(m_ui.mnuFile[std::size_t(i)], &QAction::triggered, this, [this, i] { mnuFile_Click(i); });
    }
    m_ui.mnuFile[2]->setVisible(false);
    m_ui.mnuFile[2]->setEnabled(false);
    m_ui.mnuFile[4]->setEnabled(false);
    m_ui.mnuO = bar->addMenu(QStringLiteral("&Option"));
    // The five scale items get their texts in SetTiles, which knows the mode; item i becomes the
    // ScaleIndex.
    for (int i = 0; i < 5; ++i) {
        m_ui.mnupH[std::size_t(i)] = m_ui.mnuO->addAction(QString());
        connect(m_ui.mnupH[std::size_t(i)], &QAction::triggered, this, [this, i] { mnupH_Click(i); });
    }
    m_ui.mnuO->addSeparator();
    // Only slots 1 and 2 of mnuOption are set here.
    m_ui.mnuOption[1] = m_ui.mnuO->addAction(QStringLiteral("A&verage Setting"));
    m_ui.mnuOption[2] = m_ui.mnuO->addAction(QStringLiteral("&View Data Table"));
    for (int i = 1; i <= 2; ++i)
        connect(m_ui.mnuOption[std::size_t(i)], &QAction::triggered, this, [this, i] { mnuOption_Click(i); });
    m_ui.mnuStart = bar->addAction(QStringLiteral("&Re-start"));
    m_ui.mnuStop = bar->addAction(QStringLiteral("&Stop"));
    m_ui.mnuMainMenu = bar->addAction(QStringLiteral("&Back"));
    connect(m_ui.mnuStart, &QAction::triggered, this, &frmPHMe::mnuStart_Click);
    connect(m_ui.mnuStop, &QAction::triggered, this, &frmPHMe::mnuStop_Click);
    connect(m_ui.mnuMainMenu, &QAction::triggered, this, &frmPHMe::mnuMainMenu_Click);
    core::addHelpMenu(bar);

    // The axis labels are printed on the window itself, under its controls.
    m_ui.back = new plat::TwipsCanvas(m_client);
    m_ui.back->setBackgroundColour(1);
    m_ui.back->installEventFilter(this);
    m_ui.picPH = new plat::TwipsCanvas(m_client);
    m_ui.picPH->setBackgroundColour(7);
    m_ui.picPH->installEventFilter(this);

    const QString white = QStringLiteral("color: white; background: transparent;");
    static const char* const titles[5] = {"Data Number", "Electrode 1   ( Red )", "Electrode 2   ( Blue) ",
                                          "Elapsed Time", "Interval Time"};
    for (int i = 0; i < 5; ++i) {
        m_ui.labtitle[std::size_t(i)] = new QLabel(QString::fromLatin1(titles[i]), m_client);
        m_ui.labtitle[std::size_t(i)]->setStyleSheet(white);
        m_ui.labtitle[std::size_t(i)]->setWordWrap(true);
        // Only box 0, the data number, is editable; boxes 1 to 4 (electrode values, elapsed time
        // and interval time) are read-only.
        m_ui.txtTT[std::size_t(i)] = new QLineEdit(m_client);
        if (i != 0)
            plat::makeReadout(m_ui.txtTT[std::size_t(i)]);
        connect(m_ui.txtTT[std::size_t(i)], &QLineEdit::returnPressed, this, [this, i] { txtTT_KeyPress(i); });
    }
    m_ui.lblScale = new QLabel(QStringLiteral("pH"), m_client);
    m_ui.lblScale->setStyleSheet(white);
    placeTwips(m_ui.lblScale, 100, 120, 560, 300);
    m_ui.Label2 = new QLabel(QStringLiteral("Data Number"), m_client);
    m_ui.Label2->setStyleSheet(white);
    m_ui.Label4 = new QLabel(QString(76, QLatin1Char(' ')) + QStringLiteral("Use Option menu to see the Data Table"), m_client);
    m_ui.Label4->setStyleSheet(white);
    m_ui.Label4->hide();
    placeAroundGraph();
    m_ui.Label3 = new QLabel(m_ui.picPH);
    m_ui.Label3->setWordWrap(true);
    m_ui.Label3->setFrameShape(QFrame::Box);
    m_ui.Label3->setStyleSheet(QStringLiteral("color: #0000ff; background: #c0c0c0;"));
    // Label3 sits inside the graph canvas at graph twips, which is where the drag code moves it.
    placeTwips(m_ui.Label3, 4320, 0, 3375, 855);
    m_ui.Label3->installEventFilter(this);
    m_ui.Label3->hide();

    m_ui.Timer1 = new QTimer(this);
    connect(m_ui.Timer1, &QTimer::timeout, this, &frmPHMe::Timer1_Timer);
    m_ui.Timer2 = new QTimer(this);
    // Gives a 10 ms delay between a due Timer1 tick and the reading.
    m_ui.Timer2->setInterval(10);
    connect(m_ui.Timer2, &QTimer::timeout, this, &frmPHMe::Timer2_Timer);
    // A reading without a frame since the one before is missing: the recording
    // reads less often than the link polls.
    m_reading.setMissedTickLimit(1);
    // Only a link installed when the window is built feeds frames into m_reading.
    if (lnk::LinkService* link = lnk::LinkService::installed()) {
        connect(link, &lnk::LinkService::frameAccepted, &m_reading, &lnk::AveragedReading::frameAccepted);
        connect(link, &lnk::LinkService::cycleFailed, &m_reading, &lnk::AveragedReading::cycleFailed);
    }
}

void frmPHMe::onLoad()
{
    core::State& s = core::state();
    // Below full screen scale, the window takes 0.82 of the screen.
    s.screen.FormSizeFraction = s.screen.ScreenScale == 1.0f ? 1.0f : 0.82f;
    s.table.TableInUse = 0;
    s.table.QuickSavePath.clear();
    s.nav.ActiveFormNumber = core::form::frmPHMe;
    s.nav.PhStage[4] = 1;
    core::SizeFormToScreen(this, s.screen.FormSizeFraction);
    // A larger screen draws the graph and its axis labels larger; the controls
    // keep their size and their places beside and below it.
    const QMenuBar* bar = findChild<QMenuBar*>();
    // The zoom follows the window size with the menu bar left out; placeAroundGraph then moves the
    // controls to match.
    const double zoom = core::graphZoom(size(), bar ? bar->sizeHint().height() : 0);
    m_ui.back->setZoom(zoom);
    m_ui.picPH->setZoom(zoom);
    placeAroundGraph();

    // Each load starts from a fresh record, so no reading or point of an earlier recording
    // remains.
    m_data = RecordingData{};
    m_data.PhMode = s.nav.PhMode != 0;
    const ph::frmPHSe* setup = setupWindow();
    // Without the setup window both indices are 0, which means 20 readings and the first scale.
    m_data.PeriodIndex = qint16(setup ? setup->ui().cmbX->currentIndex() : 0);
    m_data.ScaleIndex = qint16(setup ? setup->ui().cmbY->currentIndex() : 0);
    // The scale must come first: drawAxes labels with IntervalCount and ValueSpan, and dimension
    // sizes IntervalCount + 1 rows.
    m_data.SetRecordingScale(m_data.PeriodIndex, m_data.ScaleIndex);
    drawAxes();
    m_data.PlottedCount = 0;
    // Sized in every state, so the table and the save always find the series.
    m_data.dimension();

    // The electrodes are set only further down, once a live recording is sure to start.
    m_data.ElectrodeOn = {false, false};
    for (QLineEdit* box : m_ui.txtTT)
        box->clear();
    s.readings.CurrentReadings.fill(0.0f);
    m_ui.mnuStart->setEnabled(false);
    SetTiles();

    // File view shows an opened recording: no timer starts, Stop stays off, and the elapsed and
    // interval boxes are hidden.
    if (s.table.FileViewMode == 1) {
        OpenDataFile();
        m_ui.mnuStop->setEnabled(false);
        m_ui.Label3->show();
        m_ui.Label4->show();
        m_ui.txtTT[3]->hide();
        m_ui.txtTT[4]->hide();
        return;
    }
    const bool e1 = setup && setup->ui().chk1[0]->isChecked();
    const bool e2 = setup && setup->ui().chk2[0]->isChecked();
    // The electrodes come before the live-file question: nothing to record, no file.
    if (!e1 && !e2) {
        plat::showMessage(kNoChannel);
        m_ui.mnuStop->setEnabled(false);
        return;
    }
    StartLiveFile();

    // The tick counter starts at 0, so with SkipTicks 0 the first Timer1 tick, one interval after
    // the start, is already due.
    m_reading.start();
    m_data.TickCounter = 0;
    m_data.resetElapsed();
    m_ui.txtTT[3]->setText(m_data.elapsedText());
    // File stays disabled while the recording runs; Stop and the Finish tick enable it again.
    m_ui.mnuF->menuAction()->setEnabled(false);
    m_data.ElectrodeOn = {e1, e2};
    const IntervalSetting interval = intervalSetting(setup ? setup->ui().CmbTime->currentIndex() : 0);
    m_ui.txtTT[4]->setText(interval.text);
    m_data.applyInterval(interval);
    // Second rows fire at their own period; minute rows fire every 60000 ms and let SkipTicks
    // ticks pass between readings.
    m_ui.Timer1->setInterval(interval.timerMs);
    m_ui.Timer1->start();
    // The wait cursor stays until a due tick finds at least one reading taken.
    m_hourglass = true;
    setCursor(Qt::WaitCursor);
}

int frmPHMe::belowGraph(int top) const
{
    // Moves a designed top down by what the zoom added to the graph's bottom edge, kGraphTop +
    // kGraphHeight = 6080 twips. Example: zoom 1.2 lowers it by 1216 twips.
    return top + qRound((m_ui.picPH->zoom() - 1.0) * (kGraphTop + kGraphHeight));
}

void frmPHMe::placeAroundGraph()
{
    const double zoom = m_ui.picPH->zoom();
    // Only positions tied to the graph scale with the zoom; the boxes beside and below keep their
    // designed sizes and only move down through belowGraph.
    auto z = [zoom](double twips) { return int(qRound(twips * zoom)); };
    placeTwips(m_ui.back, 0, 0, z(10200), z(7800));
    placeTwips(m_ui.picPH, z(kGraphLeft), z(kGraphTop), z(kGraphWidth), z(kGraphHeight));
    placeTwips(m_ui.labtitle[2], 7320, belowGraph(6720), 1080, 480);
    placeTwips(m_ui.txtTT[2], 8400, belowGraph(6720), 615, 315);
    // The axis title stays centred under the graph.
    placeTwips(m_ui.Label2, z(4400 + 700) - 700, belowGraph(6360), 1400, 300);
    // As wide as the graph, so the blanks bring the hint under it without cutting it.
    placeTwips(m_ui.Label4, z(kGraphLeft), belowGraph(7260), z(kGraphWidth), 300);
}

void frmPHMe::drawAxes()
{
    // The grid goes on the graph canvas and the labels on the window canvas around it, using the
    // present span and the axis lower end taken from ScaleIndex.
    DrawRecordingGrid(*m_ui.picPH, m_data.PhMode);
    DrawRecordingAxisLabels(*m_ui.back, m_data.IntervalCount, m_data.ValueSpan, m_data.axisOffset(), m_data.PhMode);
}

// Through the palette, not a style sheet: a style sheet would drop the box's font.
void frmPHMe::blackValueText(int box)
{
    QLineEdit* b = m_ui.txtTT[std::size_t(box)];
    QPalette pal = b->palette();
    pal.setColor(QPalette::Text, Qt::black);
    b->setPalette(pal);
}

// Sets the texts, layout and title for the present mode. ISE mode hides electrode 2 and moves the
// other boxes 1700 twips right to fill its place.
void frmPHMe::SetTiles()
{
    const core::State& s = core::state();
    const bool ph = m_data.PhMode;
    m_ui.lblScale->setText(ph ? QStringLiteral("pH") : QStringLiteral("ppm"));
    m_ui.Label3->setText(ph ? kLabel3Ph : kLabel3Ise);
    const int ion = s.hw.IonIndex;
    const QString ionName =
        ion >= 0 && ion < int(s.ions.IonNames.size()) ? s.ions.IonNames[std::size_t(ion)] : QString();
    m_ui.labtitle[1]->setText(ph ? QStringLiteral("Electrode 1   ( Red )")
                                 : QStringLiteral("Electrode 1 ") + ionName + QStringLiteral(" (ppm)"));
    m_ui.labtitle[2]->setVisible(ph);
    m_ui.txtTT[2]->setVisible(ph);
    const int shift = ph ? 0 : 1700;
    const int top = belowGraph(6720);
    placeTwips(m_ui.labtitle[0], 4080 + shift, top, 720, 480);
    placeTwips(m_ui.txtTT[0], 4800 + shift, top, 615, 315);
    placeTwips(m_ui.labtitle[1], 5520 + shift, top, 1080, 480);
    placeTwips(m_ui.txtTT[1], 6600 + shift, top, ph ? 615 : 855, 315);
    placeTwips(m_ui.labtitle[3], 2400 + shift, top, 720, 480);
    placeTwips(m_ui.txtTT[3], 3120 + shift, top, 855, 315);
    placeTwips(m_ui.labtitle[4], 720 + shift, top, 720, 480);
    placeTwips(m_ui.txtTT[4], 1440 + shift, top, 855, 315);
    // The pH texts follow valueSpanFor and axisOffsetFor. Scale 1 is offset 3 plus span 7 (3 ...
    // 10), and scale 2 is 4 plus 3.5 (4 ... 7.5). The ISE scales all start at 0, with spans from
    // 10 to 10000.
    static const char* const phScales[5] = {"0 ... 7", "3 ... 10", "4 ... 7.5", "7 ... 14", "0 ... 14"};
    static const char* const iseScales[4] = {"0 ... 10", "0 ... 100", "0 ... 1000", "0 ... 10000"};
    for (int i = 0; i < 4; ++i)
        m_ui.mnupH[std::size_t(i)]->setText(QString::fromLatin1(ph ? phScales[i] : iseScales[i]));
    m_ui.mnupH[4]->setText(QString::fromLatin1(phScales[4]));
    // The fifth scale, 0 ... 14, is offered in pH mode only.
    m_ui.mnupH[4]->setVisible(ph);
    // A recording names its start with its first reading; until then no time.
    if (s.table.FileViewMode == 1)
        showStartCaption(plat::now());
    else
        setWindowTitle(ph ? QStringLiteral("pH Continuous Recording") : QStringLiteral("ISE Continuous Recording"));
}

void frmPHMe::showStartCaption(const QDateTime& started)
{
    const core::State& s = core::state();
    // DateFormat 0 puts the day first; any other value puts the month first.
    const QString at =
        core::formatDateTime(started, s.hw.DateFormat == 0 ? u"dd/mm/yyyy hh:mm:ss" : u"mm/dd/yyyy hh:mm:ss");
    setWindowTitle((m_data.PhMode ? QStringLiteral("pH Continuous Recording started at:  ")
                                  : QStringLiteral("ISE Continuous Recording started at:  "))
                   + at);
}

void frmPHMe::Timer1_Timer()
{
    // intervalTick counts the skip ticks and compares ReadingCounter with N.
    switch (intervalTick(m_data, core::state().readings.ReadingCounter)) {
    case TickAction::Wait:
        return;
    case TickAction::Read:
        // The reading itself runs in Timer2_Timer, 10 ms after this tick.
        m_ui.Timer2->start();
        // This is checked at due ticks only, so the cursor returns at the first due tick after
        // reading 0.
        if (core::state().readings.ReadingCounter >= 1 && m_hourglass) {
            m_hourglass = false;
            unsetCursor();
        }
        return;
    // A due tick past reading N ends the recording for good: Re-start stays off, so Timer1 cannot
    // be started again from the menu.
    case TickAction::Finish:
        m_ui.Timer1->stop();
        m_ui.mnuF->menuAction()->setEnabled(true);
        m_ui.Label3->show();
        m_ui.mnuStart->setEnabled(false);
        m_ui.mnuStop->setEnabled(false);
        return;
    }
}

void frmPHMe::Timer2_Timer()
{
    // Timer2 is stopped first, so each start of Timer2 yields exactly one reading.
    m_ui.Timer2->stop();
    TakeReading();
    if (core::state().readings.ReadingCounter > 1)
        AdvanceElapsedTime();
    // Once the reading is complete: while the message waits the timers go on.
    showPendingNotice();
}

void frmPHMe::TakeReading()
{
    // The points are shifted on every call, before the bound check, so plotPoint joins the new
    // point to the one plotted before it.
    m_data.shiftLastPoints();
    core::State& s = core::state();
    const int k = s.readings.ReadingCounter;
    // A reading past N records nothing, and Timer1 ends the recording at its next due tick.
    if (k > m_data.IntervalCount)
        return;
    // Every due tick is a reading: from the frames since the one before, or the
    // missing value when none arrived.
    const bool fresh = lnk::AveragedReading::fresh(m_reading.tick());

    ReadingContext ctx;
    // The second box of each electrode row is its ATC box; without the setup window neither is
    // ticked.
    if (const ph::frmPHSe* setup = setupWindow())
        ctx.atc = {setup->ui().chk1[1]->isChecked(), setup->ui().chk2[1]->isChecked()};
    const QDateTime now = plat::now();
    ctx.timeText = core::formatDateTime(now, u"hh:mm:ss");
    const ReadingValues values = fresh ? recordReading(m_data, k, ctx) : recordMissingReading(m_data, k, ctx);
    // The recording starts with its first reading, not when the window opened:
    // the live-file question may have been open for a while.
    if (k == 0)
        showStartCaption(now);
    // Only taken electrodes update their box and their plot; the data number box is written along
    // with them.
    for (int e = 0; e < 2; ++e) {
        if (!values.taken[std::size_t(e)])
            continue;
        m_ui.txtTT[0]->setText(QLatin1Char(' ') + QString::number(k));
        const float v = values.value[std::size_t(e)];
        blackValueText(e + 1);
        m_ui.txtTT[std::size_t(e + 1)]->setText(valueText(v));
        plotPoint(*m_ui.picPH, m_data, k, e, v);
    }
    const QString& live = s.table.QuickSavePath;
    // The live file is appended only when its path is set and is not the not-saved marker.
    if (!live.isEmpty() && live != QLatin1String(core::kNotSavedPath))
        AppendLiveLine(k);
    if (fresh)
        m_reading.advance();
    else
        ++s.readings.ReadingCounter; // the missing reading still takes its place in the series
    // PlottedCount counts the readings handled since the load; the scale redraw uses it to find
    // the last one.
    ++m_data.PlottedCount;
}

void frmPHMe::AdvanceElapsedTime() { m_ui.txtTT[3]->setText(m_data.AdvanceElapsedTime()); }

// Stopped as by Stop, so the menu says so (Re-start on offer) and the values on
// show are not taken for live ones.
void frmPHMe::stopTimer() { mnuStop_Click(); }

// Stop keeps TickCounter and ReadingCounter, so Re-start continues the same series at its next
// reading.
void frmPHMe::mnuStop_Click()
{
    m_ui.mnuF->menuAction()->setEnabled(true);
    m_ui.Label3->show();
    m_ui.Timer1->stop();
    m_ui.Timer2->stop();
    m_ui.mnuStart->setEnabled(true);
}

void frmPHMe::mnuStart_Click()
{
    m_ui.Label3->hide();
    m_ui.mnuStart->setEnabled(false);
    m_ui.mnuF->menuAction()->setEnabled(false);
    m_ui.Timer1->start();
}

// Redraws the whole graph at the chosen scale index from the stored rows; the period is kept,
// except in file view.
void frmPHMe::mnupH_Click(int index)
{
    const core::State& s = core::state();
    m_data.ScaleIndex = qint16(index);
    m_ui.back->clear();
    m_ui.picPH->clear();
    const bool fileView = s.table.FileViewMode != 0;
    if (fileView) {
        // In file view the period follows the opened recording's N; an N outside the four lengths
        // keeps the present PeriodIndex.
        switch (m_data.IntervalCount) {
        case 20: m_data.PeriodIndex = 0; break;
        case 50: m_data.PeriodIndex = 1; break;
        case 100: m_data.PeriodIndex = 2; break;
        case 200: m_data.PeriodIndex = 3; break;
        default: break;
        }
    }
    m_data.SetRecordingScale(m_data.PeriodIndex, m_data.ScaleIndex);
    drawAxes();
    // Live, the readings are 0..PlottedCount - 1, so after five readings the last is 4. File view
    // takes PlottedCount itself as the last index.
    const int last = fileView ? m_data.PlottedCount : m_data.PlottedCount - 1;
    redrawPoints(*m_ui.picPH, m_data, last);
    // Clamped to the last row. It is -1 when nothing was recorded, and then the boxes keep their
    // text.
    const int shownLast = qMin(last, int(m_data.RecordedData.size()) - 1);
    if (shownLast >= 0) {
        m_ui.txtTT[0]->setText(QLatin1Char(' ') + QString::number(shownLast));
        for (int e = 0; e < 2; ++e) {
            if (!m_data.electrodeShown(e))
                continue;
            blackValueText(e + 1);
            m_ui.txtTT[std::size_t(e + 1)]->setText(valueText(m_data.RecordedData[shownLast][std::size_t(e)]));
        }
    }
}

void frmPHMe::mnuFile_Click(int index)
{
    core::State& s = core::state();
    switch (index) {
    // New settles an open table first, then returns to the setup window; FileViewMode 0 makes the
    // next load a live one.
    case 0:
        if (s.table.TableInUse == 1)
            EndSessionSave();
        NewRecording();
        s.nav.PhStage[3] = 1;
        s.table.FileViewMode = 0;
        return;
    // Open switches to file view in place, with both run items off.
    case 1:
        if (s.table.TableInUse == 1)
            EndSessionSave();
        m_ui.mnuStart->setEnabled(false);
        m_ui.mnuStop->setEnabled(false);
        s.table.FileViewMode = 1;
        OpenDataFile();
        return;
    // Close settles a live session, then leaves for frmtxt with the setup window unloaded; in file
    // view the quick-save window is unloaded too.
    case 3: {
        if (s.table.FileViewMode == 0)
            EndSessionSave();
        s.nav.IseStage.fill(0);
        s.nav.PhStage.fill(0);
        auto& registry = plat::FormRegistry::instance();
        if (s.table.FileViewMode == 1 && registry.isLoaded(QStringLiteral("frmQSave")))
            registry.unload(QStringLiteral("frmQSave"));
        s.table.FileViewMode = 0;
        s.nav.ActiveFormNumber = core::form::None;
        unloadSelf();
        if (registry.isLoaded(kSetup))
            registry.unload(kSetup);
        plat::windows().showModeless(QStringLiteral("frmtxt"));
        return;
    }
    case 5:
        core::ExitWithQuestion();
        return;
    default:
        return;
    }
}

void frmPHMe::NewRecording()
{
    unloadSelf();
    plat::windows().showModeless(kSetup);
}

void frmPHMe::mnuMainMenu_Click() { unloadSelf(); }

void frmPHMe::closeRequested() { core::ExitWithQuestion(); }

void frmPHMe::onUnload() { BackSteps(); }

// Follows the same order as BackSteps; m_settled keeps the session from being saved twice when
// both run.
bool frmPHMe::settleBeforeExit()
{
    // The program ends after this: nothing is read or reported while the session
    // is settled.
    m_ui.Timer1->stop();
    m_ui.Timer2->stop();
    m_reading.stop();
    stopLinkWhenRunning();
    if (core::state().table.FileViewMode == 0 && !m_settled) {
        m_settled = true;
        EndSessionSave();
    }
    return true;
}

// Runs on unload: it stops reading, settles the session once, clears the stage flags and hands
// back navigation.
void frmPHMe::BackSteps()
{
    core::State& s = core::state();
    // The recording and the link end before the session is settled: nothing is
    // read, written or reported while its notice or question is up.
    m_ui.Timer1->stop();
    m_ui.Timer2->stop();
    m_reading.stop();
    stopLinkWhenRunning();
    if (s.table.FileViewMode == 0 && !m_settled) {
        m_settled = true;
        EndSessionSave();
    }
    s.nav.IseStage.fill(0);
    s.nav.PhStage.fill(0);
    auto& registry = plat::FormRegistry::instance();
    if (s.table.FileViewMode == 1 && registry.isLoaded(QStringLiteral("frmQSave")))
        registry.unload(QStringLiteral("frmQSave"));
    s.table.FileViewMode = 0;
    s.nav.PhStage[3] = 1;
    s.nav.ActiveFormNumber = core::form::None;
    // The wait cursor is still on when the window closes before the first due tick after reading
    // 0.
    if (m_hourglass) {
        m_hourglass = false;
        unsetCursor();
    }
}

void frmPHMe::Label3_Click() { m_ui.Label3->hide(); }
// A click on the window or the graph toggles the hint; a click on the hint itself hides it.
void frmPHMe::Form_Click() { m_ui.Label3->setVisible(!m_ui.Label3->isVisible()); }
void frmPHMe::picPH_Click() { m_ui.Label3->setVisible(!m_ui.Label3->isVisible()); }

// Drops the hint at a graph point given in twips; only a drag of Label3 itself counts.
void frmPHMe::picPH_DragDrop(const QString& sourceCaption, int X, int Y)
{
    QLabel* label = m_ui.Label3;
    if (sourceCaption != label->text())
        return;
    const int t = plat::kTwipsPerPixel;
    const int left = label->x() * t;
    const int top = label->y() * t;
    const int width = label->width() * t;
    const int height = label->height() * t;
    int newLeft = X;
    // A drop left of the label's present left edge puts it at the graph's left edge; a drop that
    // would push it past the zoomed graph's right edge sets its right edge at X. Example at zoom 1
    // with width 3375: X = 6000 gives 9375 ≥ 8530, so the left edge becomes 2625.
    if (X - left <= 0)
        newLeft = 0;
    else if (width + X >= int(qRound(kGraphWidth * m_ui.picPH->zoom())))
        newLeft = X - width;
    int newTop = Y;
    // A drop above the label's present top puts it at the graph's top.
    if (Y - top <= 0)
        newTop = 0;
    else if (height + Y >= int(qRound(kGraphHeight * m_ui.picPH->zoom())))
        newTop = Y / 2;
    placeTwips(label, newLeft, newTop, width, height);
}

void frmPHMe::mousePressEvent(QMouseEvent* event)
{
    Form_Click();
    plat::Form::mousePressEvent(event);
}

bool frmPHMe::eventFilter(QObject* watched, QEvent* event)
{
    // Presses on the two canvases are consumed here, so they reach no other handler.
    if (watched == m_ui.back && event->type() == QEvent::MouseButtonPress) {
        Form_Click();
        return true;
    }
    if (watched == m_ui.picPH && event->type() == QEvent::MouseButtonPress) {
        picPH_Click();
        return true;
    }
    if (watched == m_ui.Label3) {
        // The label drags itself; a press and release in place is a click.
        const QEvent::Type type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
            return plat::Form::eventFilter(watched, event);
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (event->type() == QEvent::MouseButtonPress) {
            // The press point is kept in label pixels for the move test.
            m_pressAt = mouse->position().toPoint();
            m_dragging = false;
            return true;
        }
        if (event->type() == QEvent::MouseMove) {
            // Recomputed at each move, so a release back within 3 pixels of the press still counts
            // as a click.
            m_dragging = (mouse->position().toPoint() - m_pressAt).manhattanLength() > 3;
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease) {
            if (!m_dragging) {
                Label3_Click();
            } else {
                // The release point is mapped to graph pixels, then to twips, the units
                // picPH_DragDrop works in.
                const QPoint at = m_ui.Label3->mapTo(m_ui.picPH, mouse->position().toPoint());
                picPH_DragDrop(m_ui.Label3->text(), at.x() * plat::kTwipsPerPixel, at.y() * plat::kTwipsPerPixel);
            }
            m_dragging = false;
            return true;
        }
    }
    return plat::Form::eventFilter(watched, event);
}

PELLARO_REGISTER_FORM(frmPHMe);

} // namespace recording
