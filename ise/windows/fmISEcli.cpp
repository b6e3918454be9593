/*
 * Runs the calibration window: a canvas that draws the calibration graph, a list of the
 * calibration's values, a slope readout, seven sample boxes and a hint that can be dragged, all
 * under menus for files, fits, scales, direct potentiometry and recording. Menus are switched
 * through the menu-state table by SetMenuState, with direct setEnabled calls for single
 * transitions. modelDrawn keeps potentiometry and recording off while no model is in force.
 * Samples are either typed into the E box and taken on Enter, or read in the on-line dialog loop.
 * Both go through applySample, and each accepted sample becomes a Tab-separated row from
 * AddSampleRow.
 */
#include "ise/windows/fmISEcli.h"
#include "core/forms.h"
#include "core/hooks.h"
#include "core/numtext.h"
#include "core/state.h"
#include "core/windows/formsize.h"
#include "core/windows/frmKARV.h"
#include "core/windows/frminfo.h"
#include "core/windows/screenparts.h"
#include "ise/calibration.h"
#include "link/averagesetting.h"
#include "platform/prompts.h"
#include "core/tables.h"
#include "core/textline.h"
#include "platform/system.h"
#include "tables/windows/frmQSave.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QPointer>

#include <QApplication>
#include <QMouseEvent>
#include <QShowEvent>

namespace ise {

namespace {

constexpr int kListLeft = 10100;  // right of the graph and of its LogC title, whose right end
                                  // reaches past 10000 twips with a long ion name
constexpr int kListWidth = 3000;
// Height of the calibration list. The slope row starts 120 twips below the list, at 400 + 3000 +
// 120 = 3520 twips.
constexpr int kListHeight = 3000;
// Vertical pitch of the seven sample rows. Each box is 285 twips tall, so 45 twips separate one
// row from the next.
constexpr int kBoxRowHeight = 330;
// The graph's drawing: its box ends at 9080 twips and its LogC labels at 6500.
constexpr int kGraphLeft = 480;
// The graph's right and bottom edges at zoom 1. placeCanvas scales them by the canvas zoom to find
// where the controls may stand.
constexpr int kGraphRight = 9200;
constexpr int kGraphBottom = 6600;

// px rounds to the nearest pixel and tw multiplies back, so px(tw(n)) is always n, but tw(px(t))
// can differ from t by the rounding.
int px(int twips) { return qRound(double(twips) / plat::kTwipsPerPixel); }
int tw(int pixels) { return pixels * plat::kTwipsPerPixel; }

// Registry name of the data-table window. It is shown, unloaded and looked up by this name
// throughout the file.
const QString kQSave = QStringLiteral("frmQSave");

// The captions beside the seven sample boxes, then the units after five of them.
const std::array<const char*, 12> kBoxCaptions = {
    "E", "LogC", "Conc.", "Conc.", "pH", "Sample T", "Cal. T", "mV", "mol/L", "ppm", "\u00B0C", "\u00B0C"};

} // namespace

// Works out the hint's new top-left corner from a drop point; all values are in twips. A drop at
// or left of the hint's current left edge snaps it to the area's left edge. A drop too far right
// puts the hint's right edge at the drop point. The vertical rule is the same, except that a drop
// near the bottom halves y. Example: left 1000, width 3000, areaWidth 9000, x 7000 gives left
// 4000; top 500, height 1000, areaHeight 6000, y 5500 gives top 2750.
HintPlace hintDropPlace(int x, int y, int left, int top, int width, int height, int areaWidth, int areaHeight)
{
    HintPlace p;
    if (x <= left)
        p.left = 0;
    else if (width + x >= areaWidth)
        p.left = x - width;
    else
        p.left = x;
    if (y <= top)
        p.top = 0;
    else if (height + y >= areaHeight)
        p.top = y / 2;
    else
        p.top = y;
    return p;
}

// Builds the whole window at once: the canvas, the menus with their handlers, and every box,
// label, list and hint, all hidden. onLoad and the commands show them later.
fmISEcli::fmISEcli()
{
    setWindowTitle(QStringLiteral("Pellaro"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    core::setWindowColour(this, qRgb(0xC0, 0xC0, 0xC0));
    setFont(core::designFont(QStringLiteral("MS Sans Serif"), 8.25, true));

    // The drawing area comes first, so the menu bar stays above it.
    m_ui.canvas = new plat::TwipsCanvas(this);
    // The canvas watches mouse moves even with no button pressed, because every move runs
    // MouseMove.
    m_ui.canvas->setBackgroundColour(7);
    m_ui.canvas->setMouseTracking(true);
    m_ui.canvas->installEventFilter(this);

    QMenuBar* bar = core::addMenuBar(this);
    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    // mnuFile holds the File items by position: 0 New, 1 Open submenu, 2 Save submenu, 3 Close, 4
    // Print submenu, 5 Exit. The menu-state code relies on these indexes.
    m_ui.mnuFile[0] = file->addAction(QStringLiteral("&New"));
    QMenu* open = file->addMenu(QStringLiteral("&Open"));
    m_ui.mnuOpen[0] = open->addAction(QStringLiteral("C&alibration"));
    m_ui.mnuOpen[1] = open->addAction(QStringLiteral("&Data Table"));
    m_ui.mnuFile[1] = open->menuAction();
    QMenu* save = file->addMenu(QStringLiteral("&Save"));
    m_ui.mnuSave[0] = save->addAction(QStringLiteral("C&alibration"));
    m_ui.mnuSave[1] = save->addAction(QStringLiteral("&Data Table"));
    m_ui.mnuFile[2] = save->menuAction();
    m_ui.mnuFile[3] = file->addAction(QStringLiteral("&Close"));
    QMenu* print = file->addMenu(QStringLiteral("&Print"));
    m_ui.mnuPrint[0] = print->addAction(QStringLiteral("C&alibration"));
    m_ui.mnuPrint[1] = print->addAction(QStringLiteral("Sample &Graphics"));
    m_ui.mnuPrint[2] = print->addAction(QStringLiteral("&Sample Data Table"));
    connect(m_ui.mnuPrint[0], &QAction::triggered, this,
            [] { core::hooks().printFromCalibrationWindow(core::CalibrationPrint::Calibration); });
    connect(m_ui.mnuPrint[1], &QAction::triggered, this,
            [] { core::hooks().printFromCalibrationWindow(core::CalibrationPrint::SampleGraphics); });
    connect(m_ui.mnuPrint[2], &QAction::triggered, this,
            [] { core::hooks().printFromCalibrationWindow(core::CalibrationPrint::SampleDataTable); });
    m_ui.mnuFile[4] = print->menuAction();
    m_ui.mnuFile[5] = file->addAction(QStringLiteral("E&xit"));
    connect(m_ui.mnuFile[0], &QAction::triggered, this, &fmISEcli::mnuNew_Click);
    // Index 0 of the Open and Save submenus is the calibration and index 1 the data table; the
    // handlers branch on it.
    for (int i = 0; i < 2; ++i) {
        connect(m_ui.mnuOpen[std::size_t(i)], &QAction::triggered, this, [this, i] { mnuOpen_Click(i); });
        connect(m_ui.mnuSave[std::size_t(i)], &QAction::triggered, this, [this, i] { mnuSave_Click(i); });
    }
    connect(m_ui.mnuFile[3], &QAction::triggered, this, &fmISEcli::mnuClose_Click);
    connect(m_ui.mnuFile[5], &QAction::triggered, this, &fmISEcli::mnuExit_Click);

    QMenu* option = bar->addMenu(QStringLiteral("&Option"));
    m_ui.mnuOption = option->menuAction();
    m_ui.mnuLinear = option->addAction(QStringLiteral("&Linear Regression"));
    m_ui.mnuNonLinear = option->addAction(QStringLiteral("&Partly Linear Calibration"));
    m_ui.mnuRgrsCli = option->addAction(QStringLiteral("&Best-fit Curve"));
    connect(m_ui.mnuLinear, &QAction::triggered, this, &fmISEcli::mnuLinear_Click);
    connect(m_ui.mnuNonLinear, &QAction::triggered, this, &fmISEcli::mnuNonLinear_Click);
    connect(m_ui.mnuRgrsCli, &QAction::triggered, this, &fmISEcli::mnuRgrsCli_Click);
    QMenu* scale = option->addMenu(QStringLiteral("&Change Scale"));
    m_ui.mnuS = scale->menuAction();
    QMenu* mv = scale->addMenu(QStringLiteral("&mV"));
    const char* mvItems[6] = {"    0 ... +500", "    0 ... +1000", " -500 ... +500",
                              "-1000 ... +1000", " -500 ... 0", "-1000 ... 0"};
    // The action index is the value stored as MvRangeIndex, so it must follow the order of these
    // captions, 0 to 5.
    for (int i = 0; i < 6; ++i) {
        m_ui.mnumV[std::size_t(i)] = mv->addAction(QString::fromLatin1(mvItems[i]));
        connect(m_ui.mnumV[std::size_t(i)], &QAction::triggered, this, [this, i] { mnumV_Click(i); });
    }
    QMenu* logC = scale->addMenu(QStringLiteral("&LogC"));
    const char* logCItems[4] = {"-3 ... +1", "-5 ... -1", "-7 ... -3", "-7 ... +1"};
    // The index becomes LogCRangeIndex, 0 to 3, in caption order.
    for (int i = 0; i < 4; ++i) {
        m_ui.mnuLogC[std::size_t(i)] = logC->addAction(QString::fromLatin1(logCItems[i]));
        connect(m_ui.mnuLogC[std::size_t(i)], &QAction::triggered, this, [this, i] { mnuLogC_Click(i); });
    }
    m_ui.mnuAvg = option->addAction(QStringLiteral("&Average Setting"));
    m_ui.mnuView = option->addAction(QStringLiteral("&View Data Table"));
    connect(m_ui.mnuAvg, &QAction::triggered, this, &fmISEcli::mnuAvg_Click);
    connect(m_ui.mnuView, &QAction::triggered, this, &fmISEcli::mnuView_Click);

    m_ui.mnuRefresh = bar->addAction(QStringLiteral("&Refresh"));
    connect(m_ui.mnuRefresh, &QAction::triggered, this, &fmISEcli::mnuRefresh_Click);
    m_potenMenu = bar->addMenu(QStringLiteral("&Potentiometry"));
    m_ui.mnuPotentiometry[0] = m_potenMenu->addAction(QStringLiteral("&KeyBoard Input"));
    m_ui.mnuPotentiometry[1] = m_potenMenu->addAction(QStringLiteral("&OnLine Reading"));
    m_ui.mnupoten = m_potenMenu->menuAction();
    for (int i = 0; i < 2; ++i)
        connect(m_ui.mnuPotentiometry[std::size_t(i)], &QAction::triggered, this,
                [this, i] { mnuPotentiometry_Click(i); });
    // Runs just before the Potentiometry menu drops down, each time.
    connect(m_potenMenu, &QMenu::aboutToShow, this, &fmISEcli::mnupoten_Opened);
    m_ui.mnuRecording = bar->addAction(QStringLiteral("Continuous Recording"));
    connect(m_ui.mnuRecording, &QAction::triggered, this, &fmISEcli::mnuRecording_Click);
    m_ui.mnumain = bar->addAction(QStringLiteral("&Back"));
    connect(m_ui.mnumain, &QAction::triggered, this, &fmISEcli::mnumain_Click);
    QMenu* help = bar->addMenu(QStringLiteral("&Help"));
    m_ui.mnuHelp[0] = help->addAction(QStringLiteral("&Notes"));
    m_ui.mnuHelp[1] = help->addAction(QStringLiteral("Abo&ut"));
    connect(m_ui.mnuHelp[0], &QAction::triggered, this, [] { core::ShowHelpSheet(); });
    connect(m_ui.mnuHelp[1], &QAction::triggered, this, [] { core::ShowAboutBox(); });

    QWidget* area = m_ui.canvas;
    // The list lives on the canvas and takes no focus or selection. It only displays the
    // calibration's lines.
    m_ui.lstCli = new QListWidget(area);
    m_ui.lstCli->setSelectionMode(QAbstractItemView::NoSelection);
    m_ui.lstCli->setFocusPolicy(Qt::NoFocus);
    m_ui.lstCli->hide();

    // Indexes 0 to 6 are the row captions and 7 to 11 the unit labels. placeCanvas puts the units
    // on rows 0, 2, 3, 5 and 6.
    for (int i = 0; i < 12; ++i) {
        auto* l = new QLabel(QString::fromUtf8(kBoxCaptions[std::size_t(i)]), area);
        l->hide();
        m_ui.LabelL[std::size_t(i)] = l;
    }
    // Box order: 0 E, 1 LogC, 2 mol/L, 3 ppm, 4 pH, 5 sample temperature, 6 calibration
    // temperature. Only box 0's key presses are handled in eventFilter.
    for (int i = 0; i < 7; ++i) {
        auto* t = new QLineEdit(area);
        t->hide();
        t->installEventFilter(this);
        m_ui.txtT[std::size_t(i)] = t;
    }
    for (int i = 0; i < 4; ++i) {
        // Only entry 0 has a caption and is ever shown. The other three slope labels and boxes are
        // created hidden and cleared on leaving.
        m_ui.Labslo1[std::size_t(i)] = new QLabel(i == 0 ? QStringLiteral(" Slope") : QString(), area);
        m_ui.Labslo1[std::size_t(i)]->hide();
        m_ui.txtslope[std::size_t(i)] = new QLineEdit(area);
        m_ui.txtslope[std::size_t(i)]->hide();
        plat::makeReadout(m_ui.txtslope[std::size_t(i)]);
    }
    // textEdited fires only for the user's edits, never for setText. That lets potentialTyped and
    // the pH and temperature flags tell typed values from values the code wrote.
    connect(m_ui.txtT[0], &QLineEdit::textEdited, this, &fmISEcli::potentialTyped);
    for (int i : {4, 5})
        connect(m_ui.txtT[std::size_t(i)], &QLineEdit::textEdited, this,
                [this, i] { m_typedAfterOnLine[std::size_t(i - 4)] = true; });
    // LogC, mol/L and ppm are the evaluation's results.
    for (int i = 1; i <= 3; ++i)
        plat::makeReadout(m_ui.txtT[std::size_t(i)]);
    m_ui.Labslo2 = new QLabel(QStringLiteral(" mV/dec"), area);
    m_ui.Labslo2->hide();

    // The start message and the option hint share this label. Clicking the canvas toggles it and
    // dragging moves it.
    m_ui.lblmsg = new QLabel(area);
    m_ui.lblmsg->setWordWrap(true);
    m_ui.lblmsg->setFrameShape(QFrame::Box);
    m_ui.lblmsg->setStyleSheet(QStringLiteral("color: #0000ff; background: transparent;"));
    m_ui.lblmsg->setCursor(Qt::OpenHandCursor);
    m_ui.lblmsg->installEventFilter(this);
    m_ui.lblmsg->hide();
}

fmISEcli::~fmISEcli() = default;

// Lays out the canvas below the menu bar, then the controls in twips scaled by the canvas zoom.
// Example at zoom 1: a canvas 12000 twips wide is narrower than 10100 + 3000, so the column starts
// at max(9200, 12000 − 3060) = 9200. The boxes go below the graph at 6600 only if 6600 + 2265 fits
// in the height; otherwise they start at 3520 + 420 = 3940.
void fmISEcli::placeCanvas()
{
    QMenuBar* bar = findChild<QMenuBar*>();
    const int top = bar ? bar->sizeHint().height() : 0;
    m_ui.canvas->setGeometry(0, top, width(), qMax(1, height() - top));
    // The list, the slope and the sample boxes stand in one column right of the
    // graph when the window is wide enough. On a narrower window the list and the
    // slope keep to the strip right of the graph, above its LogC title, and the
    // sample boxes go below the graph, so nothing covers the drawing.
    // On a larger screen the graph is drawn larger (Load sets the canvas's zoom);
    // the controls keep their size and stand where the grown graph ends.
    const double zoom = m_ui.canvas->zoom();
    const int listLeft = qRound(kListLeft * zoom);
    const int graphRight = qRound(kGraphRight * zoom);
    const int graphBottom = qRound(kGraphBottom * zoom);
    const int areaW = tw(m_ui.canvas->width());
    const int areaH = tw(m_ui.canvas->height());
    const bool beside = areaW >= listLeft + kListWidth;
    const int left = beside ? listLeft : qMax(graphRight, areaW - kListWidth - 60);
    const int listTop = 400;
    placeTwips(m_ui.lstCli, left, listTop, kListWidth, kListHeight);
    const int slopeTop = listTop + kListHeight + 120;
    placeTwips(m_ui.Labslo1[0], left, slopeTop, 700, 285);
    placeTwips(m_ui.txtslope[0], left + 720, slopeTop, 900, 285);
    placeTwips(m_ui.Labslo2, left + 1640, slopeTop, 800, 285);
    const int boxesHeight = 6 * kBoxRowHeight + 285;
    // The boxes only ever move below the graph when the column is not beside it. A wide window
    // keeps everything in the column.
    const bool below = !beside && graphBottom + boxesHeight <= areaH;
    const int boxTop = below ? graphBottom : slopeTop + 420;
    const int boxLeft = below ? qRound(kGraphLeft * zoom) : left;
    for (int i = 0; i < 7; ++i) {
        const int y = boxTop + i * kBoxRowHeight;
        placeTwips(m_ui.LabelL[std::size_t(i)], boxLeft, y, 900, 285);
        placeTwips(m_ui.txtT[std::size_t(i)], boxLeft + 920, y, 1300, 285);
    }
    // Puts each unit on its box: mV on E, mol/L and ppm on the two Conc. rows, °C on both
    // temperature rows.
    const int unitRow[5] = {0, 2, 3, 5, 6};
    for (int k = 0; k < 5; ++k)
        placeTwips(m_ui.LabelL[std::size_t(7 + k)], boxLeft + 2240, boxTop + unitRow[k] * kBoxRowHeight, 700, 285);
}

void fmISEcli::resizeEvent(QResizeEvent* event)
{
    plat::Form::resizeEvent(event);
    placeCanvas();
}

// Sizes the window to 82% of the screen and sets the graph's zoom from that size before the first
// layout. It then resets the sample count and the table series and hides the sample boxes. The
// start message appears only when ReturnFlag is 0.
void fmISEcli::onLoad()
{
    auto& st = core::state();
    core::SizeFormToScreen(this, 0.82f);
    QMenuBar* bar = findChild<QMenuBar*>();
    m_ui.canvas->setZoom(core::graphZoom(size(), bar ? bar->sizeHint().height() : 0));
    placeCanvas();
    st.ise.SampleCount = 0;
    st.table.endSeries();
    hidePotentiometryBoxes();
    SetMenuState(CalMenuState::Load);
    if (st.nav.ReturnFlag == 0)
        showStartMessage();
}

// Also ends any keyboard series: with the E box hidden, an Enter there must not be taken as a
// sample.
void fmISEcli::hidePotentiometryBoxes()
{
    m_keyboardSeries = false;
    for (QLabel* l : m_ui.LabelL)
        l->hide();
    for (QLabel* l : m_ui.Labslo1)
        l->hide();
    m_ui.Labslo2->hide();
    for (QLineEdit* t : m_ui.txtslope)
        t->hide();
    for (QLineEdit* t : m_ui.txtT) {
        t->clear();
        t->hide();
    }
}

// The text is set again by PrepareHintForPotentiometry, which also gives the large font and the
// central placement.
void fmISEcli::showStartMessage()
{
    m_ui.lblmsg->setText(kStartMessage);
    PrepareHintForPotentiometry();
    m_ui.lblmsg->show();
}

// Sets text, font and place only. Callers decide whether the hint is shown.
void fmISEcli::showOptionHint(int widthTwips)
{
    m_ui.lblmsg->setText(kOptionHint);
    m_ui.lblmsg->setFont(core::designFont(QStringLiteral("MS Sans Serif"), 9.75, true));
    placeTwips(m_ui.lblmsg, 4680, 300, widthTwips, 975);
}

void fmISEcli::PrepareHintForPotentiometry()
{
    m_ui.lblmsg->setText(kStartMessage);
    m_ui.lblmsg->setFont(core::designFont(QStringLiteral("MS Sans Serif"), 18, true));
    placeTwips(m_ui.lblmsg, 1080, 1920, 7575, 2295);
}

// Sets the File and Option items directly, outside the state table, for a window given over to
// potentiometry.
void fmISEcli::SetMenusForPotentiometry()
{
    m_ui.mnuFile[0]->setEnabled(true);
    m_ui.mnuFile[4]->setEnabled(false);
    m_ui.mnuOption->setEnabled(false);
    m_ui.mnuLinear->setEnabled(false);
    m_ui.mnuNonLinear->setEnabled(false);
    m_ui.mnuRgrsCli->setEnabled(false);
    m_ui.mnupoten->setEnabled(false);
    m_ui.mnuRecording->setEnabled(false);
    m_ui.mnuFile[2]->setEnabled(true);
    m_ui.mnuFile[1]->setEnabled(true);
}

// A refused calibration turns the fits, Save and Print off and re-enables Open. An accepted one
// turns them on. Potentiometry and recording stay off either way.
void fmISEcli::SetMenusForNewCalibration(bool accepted)
{
    if (!accepted)
        m_ui.mnuFile[1]->setEnabled(true);
    m_ui.mnuOption->setEnabled(true);
    for (QAction* a : {m_ui.mnuLinear, m_ui.mnuNonLinear, m_ui.mnuRgrsCli, m_ui.mnuFile[2], m_ui.mnuFile[4]})
        a->setEnabled(accepted);
    m_ui.mnupoten->setEnabled(false);
    m_ui.mnuRecording->setEnabled(false);
}

// Redraws the graph with its scale before the known-slope step draws on it. If that step fails,
// the menus are left untouched and false is returned. With a total slope of 0, only Print,
// Refresh, Potentiometry and Recording are switched on and no list is filled. Otherwise Open,
// Option and Save follow, and the fits go off because one point takes only the linear model.
bool fmISEcli::FinishOnePointCalibration(float knownSlope, float knownCelsius)
{
    redrawGraph(true);
    if (!ise::FinishOnePointCalibration(*m_ui.canvas, knownSlope, knownCelsius))
        return false;
    for (QAction* a : {m_ui.mnuFile[4], m_ui.mnuRefresh, m_ui.mnupoten, m_ui.mnuRecording})
        a->setEnabled(true);
    if (core::state().ise.TotalSlope == 0.0f)
        return true;
    for (QAction* a : {m_ui.mnuFile[1], m_ui.mnuOption, m_ui.mnuFile[2]})
        a->setEnabled(true);
    for (QAction* a : {m_ui.mnuLinear, m_ui.mnuNonLinear, m_ui.mnuRgrsCli})
        a->setEnabled(false);
    fillList();
    return true;
}

namespace {
// Maps a table item to its menu actions. Fits covers three actions; Count maps to none, so such an
// item is neither set nor reported enabled.
QList<QAction*> actionsOf(const fmISEcli::Ui& ui, CalMenuItem item)
{
    switch (item) {
    case CalMenuItem::Open: return {ui.mnuFile[1]};
    case CalMenuItem::Save: return {ui.mnuFile[2]};
    case CalMenuItem::Print: return {ui.mnuFile[4]};
    case CalMenuItem::SampleGraphics: return {ui.mnuPrint[1]};
    case CalMenuItem::SampleDataTable: return {ui.mnuPrint[2]};
    case CalMenuItem::Option: return {ui.mnuOption};
    case CalMenuItem::Fits: return {ui.mnuLinear, ui.mnuNonLinear, ui.mnuRgrsCli};
    case CalMenuItem::Refresh: return {ui.mnuRefresh};
    case CalMenuItem::Potentiometry: return {ui.mnupoten};
    case CalMenuItem::Recording: return {ui.mnuRecording};
    case CalMenuItem::Count: break;
    }
    return {};
}
} // namespace

// Applies one column of the table; kKeep entries are skipped. Example: Refused turns Save, Print,
// the fits, Refresh, Potentiometry and Recording off, and leaves Open, both sample prints and
// Option as they were.
void fmISEcli::SetMenuState(CalMenuState state)
{
    for (int i = 0; i < kMenuItemCount; ++i) {
        const auto item = CalMenuItem(i);
        if (const MenuSetting on = calMenuSetting(state, item))
            for (QAction* a : actionsOf(m_ui, item))
                a->setEnabled(*on);
    }
}

// Reports only the first action. For Fits that is Linear Regression.
bool fmISEcli::menuEnabled(CalMenuItem item) const
{
    const QList<QAction*> actions = actionsOf(m_ui, item);
    return !actions.isEmpty() && actions.front()->isEnabled();
}

// ---- The graph and the list -------------------------------------------------------

void fmISEcli::redrawGraph(bool setScale) { ise::redrawGraph(*m_ui.canvas, setScale); }

// Unlike fillList, this also turns Refresh off; fillList never turns it back on.
void fmISEcli::removeList()
{
    m_ui.lstCli->clear();
    m_ui.lstCli->hide();
    m_ui.mnuRefresh->setEnabled(false);
}

void fmISEcli::fillList()
{
    m_ui.lstCli->clear();
    m_ui.lstCli->addItems(calibrationListLines());
    m_ui.lstCli->show();
}

void fmISEcli::showOnePointCalibration()
{
    ShowOnePointCalibration(*m_ui.canvas);
    showOnePointBoxAndMenus();
}

void fmISEcli::showOnePointBoxAndMenus()
{
    m_ui.Labslo1[0]->show();
    m_ui.Labslo2->show();
    m_ui.txtslope[0]->setText(slopeBoxText());
    m_ui.txtslope[0]->show();
    for (QAction* a : {m_ui.mnuFile[1], m_ui.mnuOption, m_ui.mnupoten, m_ui.mnuRecording, m_ui.mnuFile[2],
                       m_ui.mnuFile[4], m_ui.mnuRefresh})
        a->setEnabled(true);
    for (QAction* a : {m_ui.mnuLinear, m_ui.mnuNonLinear, m_ui.mnuRgrsCli})
        a->setEnabled(false);
}

void fmISEcli::drawLinearModel()
{
    auto& cal = core::state().ise;
    if (cal.CalibrationCount == 1) {
        showOnePointCalibration();
        return;
    }
    DrawLinearFit(*m_ui.canvas, cal.CalibrationCount, cal.LogCRangeIndex, cal.MvRangeIndex);
}

// m_modelFailed records that a failure switched the two items off. A success re-enables them only
// after such a failure. Otherwise the state SetMenuState or another command set stands, so
// modelDrawn(true) never turns on items a menu state turned off.
void fmISEcli::modelDrawn(bool ok)
{
    // Samples are never evaluated with the coefficients of an earlier model: what
    // would use the model waits until one is in force again.
    if (!ok) {
        m_ui.mnupoten->setEnabled(false);
        m_ui.mnuRecording->setEnabled(false);
        m_modelFailed = true;
    } else if (m_modelFailed) {
        m_ui.mnupoten->setEnabled(true);
        m_ui.mnuRecording->setEnabled(true);
        m_modelFailed = false;
    }
}

// ---- Activation and the pointer ---------------------------------------------------

void fmISEcli::showEvent(QShowEvent* event)
{
    // Layout runs on every show. m_active ensures Activate runs once per show or activation, not
    // on every event.
    plat::Form::showEvent(event);
    placeCanvas();
    if (!m_active) {
        m_active = true;
        Activate();
    }
}

void fmISEcli::hideEvent(QHideEvent* event)
{
    m_active = false;
    plat::Form::hideEvent(event);
}

void fmISEcli::changeEvent(QEvent* event)
{
    plat::Form::changeEvent(event);
    if (event->type() != QEvent::ActivationChange)
        return;
    // Losing activation clears m_active, so the next activation calls Activate again; Activate's
    // own checks then decide whether anything is drawn.
    if (!isActiveWindow()) {
        m_active = false;
    } else if (!m_active) {
        m_active = true;
        Activate();
    }
}

// Draws a calibration waiting in memory when the window gains activation with ReturnFlag at 1. Two
// or more points are always drawn with the linear model, their list and the ShownNew menus. A
// single point is drawn only when frmPHSe is the active form number. m_waitingShown then blocks
// any redraw on later activations.
void fmISEcli::Activate()
{
    auto& st = core::state();
    auto& cal = st.ise;
    // The flag is shared with the sample-number prompt, which sets it on its way
    // out: a calibration already on show is not drawn and its menus not set again,
    // or the samples' points and their print items would be lost.
    if (st.nav.ReturnFlag != 1 || cal.CalibrationCount == 0 || m_waitingShown)
        return;
    if (cal.CalibrationCount >= 2) {
        m_waitingShown = true;
        cal.LinearModel = 1;
        cal.PartlyLinearModel = 0;
        cal.BestFitModel = 0;
        redrawGraph(true);
        const bool ok = DrawLinearFit(*m_ui.canvas, cal.CalibrationCount, cal.LogCRangeIndex, cal.MvRangeIndex);
        fillList();
        SetMenuState(CalMenuState::ShownNew);
        modelDrawn(ok);
    } else if (st.nav.ActiveFormNumber == core::form::frmPHSe) {
        m_waitingShown = true;
        redrawGraph(true);
        fillList();
        showOnePointCalibration();
        SetMenuState(CalMenuState::ShownNew);
    }
}

// Every pointer move over the canvas sets the method to potentiometry and may start the questions
// about a waiting calibration.
void fmISEcli::MouseMove()
{
    core::state().nav.MethodIndex = core::method::Potentiometry;
    SettleWaitingCalibration();
}

// Runs only while ReturnFlag is 1. With frmPHSe active, it asks whether to start the recording.
// Otherwise it asks whether to save. Yes adopts the new calibration temperature, writes the file,
// updates the list's temperature line if the list reaches that row, and shows the option hint. No
// clears the graph and the list, applies the Refused menus and drops all three models. Either
// answer to the save question ends with the flag at 0.
void fmISEcli::SettleWaitingCalibration()
{
    auto& st = core::state();
    if (st.nav.ReturnFlag != 1)
        return;
    // Cleared before asking, so no move during the questions asks again.
    st.nav.ReturnFlag = 0;
    if (st.nav.ActiveFormNumber == core::form::frmPHSe) {
        st.nav.ActiveFormNumber = 0;
        const plat::Answer a = plat::prompts().message(
            {QStringLiteral("Would you like to use this calibration and start the Continuous Recording"),
             QString(), plat::Buttons::YesNo, plat::Answer::Yes, plat::Icon::None});
        if (a == plat::Answer::Yes)
            mnuRecording_Click();
        return;
    }
    const plat::Answer a = plat::prompts().message({QStringLiteral("Would you like to save the calibration"),
                                                    QString(), plat::Buttons::YesNo, plat::Answer::Yes,
                                                    plat::Icon::None});
    auto& cal = st.ise;
    if (a == plat::Answer::Yes) {
        cal.CalibrationTemperature = cal.NewCalibrationTemperature;
        saveCalibrationFile();
        // The list can have fewer rows than kTemperatureListRow, or be empty; item() would then
        // give no item to write to.
        if (m_ui.lstCli->count() > kTemperatureListRow)
            m_ui.lstCli->item(kTemperatureListRow)->setText(temperatureListLine(cal.CalibrationTemperature));
        cal.ElectrodeSlope = roundedSlope(cal.TotalSlope);
        showOptionHint(3800);
        m_ui.lblmsg->show();
    } else {
        m_ui.lstCli->clear();
        m_ui.lstCli->hide();
        m_ui.canvas->clear();
        SetMenuState(CalMenuState::Refused);
        showStartMessage();
        cal.LinearModel = 0;
        cal.PartlyLinearModel = 0;
        cal.BestFitModel = 0;
    }
    st.nav.ReturnFlag = 0;
}

// A left click on the canvas toggles the hint, whatever its current state.
void fmISEcli::Click() { m_ui.lblmsg->setVisible(!m_ui.lblmsg->isVisible()); }

// Converts the hint's geometry and the canvas size to twips, lets hintDropPlace choose the corner,
// and moves the label back in pixels.
void fmISEcli::DropHint(int xTwips, int yTwips)
{
    const QRect g = m_ui.lblmsg->geometry();
    const HintPlace p = hintDropPlace(xTwips, yTwips, tw(g.x()), tw(g.y()), tw(g.width()), tw(g.height()),
                                      tw(m_ui.canvas->width()), tw(m_ui.canvas->height()));
    m_ui.lblmsg->move(px(p.left), px(p.top));
}

bool fmISEcli::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_ui.canvas) {
        if (event->type() == QEvent::MouseMove) {
            MouseMove();
        } else if (event->type() == QEvent::MouseButtonRelease) {
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
                Click();
        }
    } else if (watched == m_ui.txtT[0] && event->type() == QEvent::KeyPress) {
        txtT_KeyPress(0, static_cast<QKeyEvent*>(event)->key());
        return false; // the box still gets the key
    } else if (watched == m_ui.lblmsg) {
        if (event->type() == QEvent::MouseButtonPress) {
            m_dragging = true;
            m_ui.lblmsg->setCursor(Qt::ClosedHandCursor);
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease && m_dragging) {
            m_dragging = false;
            m_ui.lblmsg->setCursor(Qt::OpenHandCursor);
            // The release position is in the label's coordinates, so it is mapped into the canvas
            // before the bounds test.
            const QPoint at = m_ui.lblmsg->mapTo(m_ui.canvas, static_cast<QMouseEvent*>(event)->position().toPoint());
            if (m_ui.canvas->rect().contains(at))
                DropHint(tw(at.x()), tw(at.y()));
            return true;
        }
    }
    return plat::Form::eventFilter(watched, event);
}

// ---- The data table ---------------------------------------------------------------

// False while rows that were to be saved did not reach a file: the command that
// would drop them stops, and the next one asks again.
bool fmISEcli::settleDataTable() { return tables::SettleDataTable(tables::SettleWording::Leave); }

// Ends the series, unloads the table window and clears the pending quick save, with no question.
// Callers settle the table first when its rows matter.
void fmISEcli::discardDataTable()
{
    auto& table = core::state().table;
    table.endSeries();
    plat::windows().unload(kQSave);
    table.QuickSavePending = 0;
}

// Opens the table window for viewing only: its File items 0 and 2 are switched off. With more than
// 23 rows it scrolls so the last 22 show. Example: 30 rows puts row 8 on top. If the grid will not
// take that row, it falls back to row 1.
void fmISEcli::mnuView_Click()
{
    auto* t = plat::FormRegistry::instance().get<tables::frmQSave>(kQSave);
    if (!t)
        return;
    t->mnuFile[0]->setEnabled(false);
    t->mnuFile[2]->setEnabled(false);
    plat::windows().showModeless(kQSave);
    plat::DataGrid& grid = t->grid();
    if (grid.rows() > 23) {
        grid.setTopRow(grid.rows() - 22);
        if (grid.topRow() != grid.rows() - 22)
            grid.setTopRow(1);
    }
}

void fmISEcli::mnuOpen_Click(int index)
{
    if (index == 0) {
        openCalibration();
        return;
    }
    tables::OpenDataTableOverSeries();
}

void fmISEcli::mnuSave_Click(int index)
{
    if (index == 0) {
        saveCalibrationFile();
        return;
    }
    // Only rows that reached a file count as saved; after a cancelled or failed
    // save, leaving still asks.
    if (!tables::SaveDataTable())
        return;
    // The series is ended only after a save that wrote the rows.
    core::state().table.endSeries();
}

// ---- Calibration files ------------------------------------------------------------

void fmISEcli::saveCalibrationFile() { SaveCalibrationFile(); }

// Settles and discards the table before anything is opened, and unloads the reading dialog if it
// is the active form. Each open in the command redraws the window through the callback. The
// outcome is then drawn from what is in memory: the linear model after a successful open, the
// model in force after a refused file, or the start message when no calibration exists.
void fmISEcli::openCalibration()
{
    auto& st = core::state();
    if (!settleDataTable())
        return;
    if (st.nav.ActiveFormNumber == core::form::frmPtset)
        core::UnloadFormByNumber(core::form::frmPtset);
    discardDataTable();
    st.ise.SampleCount = 0;
    m_keptIonIndex = st.hw.IonIndex;

    const OpenOutcome outcome = openCalibrationCommand(m_keptIonIndex, [this](const OpenOutcome& one) {
        // Each open starts from a clear window; what is in memory afterwards is drawn.
        m_ui.canvas->clear();
        hidePotentiometryBoxes();
        switch (one.result) {
        case OpenResult::Opened:
            setWindowTitle(calibrationCaption(one.path));
            redrawGraph(true);
            SetMenuState(CalMenuState::FileRead);
            break;
        case OpenResult::Cancelled:
            removeList();
            break;
        case OpenResult::Failed:
            break;
        }
    });
    auto& cal = st.ise;
    // A refused file leaves the calibration in memory as it was, model included.
    const bool refused = outcome.result == OpenResult::Failed;
    if (cal.CalibrationCount > 0) {
        if (!refused) {
            cal.LinearModel = 1;
            cal.PartlyLinearModel = 0;
            cal.BestFitModel = 0;
        }
        m_ui.canvas->clear();
        redrawGraph(true);
        bool ok = true;
        if (refused) {
            drawActiveModels(*m_ui.canvas);
            ok = modelInForce(cal);
            if (cal.LinearModel == 1 && cal.CalibrationCount == 1)
                showOnePointBoxAndMenus();
        } else if (cal.CalibrationCount == 1) {
            showOnePointCalibration();
        } else {
            ok = DrawLinearFit(*m_ui.canvas, cal.CalibrationCount, cal.LogCRangeIndex, cal.MvRangeIndex);
        }
        fillList();
        SetMenuState(CalMenuState::ShownOpened);
        // Cleared first, so modelDrawn only turns items off on a failed model and never overrides
        // the ShownOpened column.
        m_modelFailed = false;
        modelDrawn(ok);
        // With the recording window active, ReturnFlag 1 lets the next pointer move ask whether to
        // record with this calibration.
        if (st.nav.ActiveFormNumber == core::form::frmPHSe)
            st.nav.ReturnFlag = 1;
        cal.ElectrodeSlope = roundedSlope(cal.TotalSlope);
        showOptionHint(3850);
    } else {
        // No calibration in memory: nothing of an earlier one stays on show.
        m_ui.canvas->clear();
        removeList();
        setWindowTitle(plat::kAppTitle);
        SetMenuState(CalMenuState::NoCalibration);
        showStartMessage();
    }
    m_ui.lblmsg->show();
}

// ---- The models and the scales ----------------------------------------------------

void fmISEcli::mnuLinear_Click()
{
    // A single point has only the linear model, so nothing is done for it. The table is settled
    // and discarded only when the model actually changes.
    auto& cal = core::state().ise;
    if (cal.CalibrationCount == 0) {
        chooseModelWithoutData();
        return;
    }
    if (cal.CalibrationCount == 1)
        return;
    if (cal.LinearModel != 1) {
        // The rows of the series measured against the other model are settled
        // before they are dropped, as the other two fits do.
        if (!settleDataTable())
            return;
        discardDataTable();
    }
    // modelDrawn runs only when the choice acted, so a choice that did nothing leaves the menus as
    // they were.
    const FitOutcome r = chooseModel(FitChoice::Linear, *m_ui.canvas);
    if (r.acted)
        modelDrawn(r.succeeded);
}

// Unlike the linear fit, this always settles and discards the table, even when the partly linear
// model is already in force.
void fmISEcli::mnuNonLinear_Click()
{
    if (core::state().ise.CalibrationCount == 0) {
        chooseModelWithoutData();
        return;
    }
    if (!settleDataTable())
        return;
    discardDataTable();
    const FitOutcome r = chooseModel(FitChoice::PartlyLinear, *m_ui.canvas);
    afterChoice(r);
}

void fmISEcli::mnuRgrsCli_Click()
{
    if (core::state().ise.CalibrationCount == 0) {
        chooseModelWithoutData();
        return;
    }
    if (!settleDataTable())
        return;
    discardDataTable();
    const FitOutcome r = chooseModel(FitChoice::BestFit, *m_ui.canvas);
    afterChoice(r);
}

// A fit that hides the slope readout empties it as well, so its value cannot show beside another
// model.
void fmISEcli::afterChoice(const FitOutcome& r)
{
    if (r.hideSlopeBox) {
        m_ui.txtslope[0]->clear();
        m_ui.txtslope[0]->hide();
        m_ui.Labslo1[0]->hide();
        m_ui.Labslo2->hide();
    }
    if (r.acted)
        modelDrawn(r.succeeded);
}

// After the notice, only Open and Option stay usable; everything that needs calibration data goes
// off.
void fmISEcli::chooseModelWithoutData()
{
    plat::prompts().message({kNoCalibrationData, windowTitle(), plat::Buttons::Ok, plat::Answer::Ok,
                             plat::Icon::None});
    m_ui.mnuFile[1]->setEnabled(true);
    m_ui.mnuOption->setEnabled(true);
    for (QAction* a : {m_ui.mnupoten, m_ui.mnuRecording, m_ui.mnuLinear, m_ui.mnuNonLinear, m_ui.mnuRgrsCli,
                       m_ui.mnuFile[2], m_ui.mnuFile[4]})
        a->setEnabled(false);
}

// Redraws on the new ranges. A single point gets its slope box and menus back. For two or more
// points, only the linear model counts as drawn: under another model, potentiometry and recording
// go off until a model is drawn again.
void fmISEcli::scaleChanged()
{
    auto& cal = core::state().ise;
    showOnNewScale(*m_ui.canvas);
    if (cal.CalibrationCount == 1) {
        showOnePointBoxAndMenus();
    } else if (cal.CalibrationCount >= 2) {
        modelDrawn(cal.LinearModel == 1);
    }
}

void fmISEcli::mnumV_Click(int index)
{
    core::state().ise.MvRangeIndex = qint16(index);
    scaleChanged();
}

void fmISEcli::mnuLogC_Click(int index)
{
    core::state().ise.LogCRangeIndex = qint16(index);
    scaleChanged();
}

// Clears E, LogC and mol/L but not ppm, and resets the sample count. The graph is redrawn on its
// present scale, with the models in force and without the samples' points.
void fmISEcli::mnuRefresh_Click()
{
    auto& cal = core::state().ise;
    for (int i = 0; i <= 2; ++i)
        m_ui.txtT[std::size_t(i)]->clear();
    cal.SampleCount = 0;
    redrawGraph(false);
    drawActiveModels(*m_ui.canvas);
    if (cal.LinearModel == 1 && cal.CalibrationCount == 1)
        showOnePointBoxAndMenus();
    if (cal.CalibrationCount >= 1)
        modelDrawn(modelInForce(cal));
}

void fmISEcli::mnuAvg_Click() { lnk::AverageSetting(); }

// ---- Leaving the window -----------------------------------------------------------

void fmISEcli::mnuNew_Click()
{
    auto& st = core::state();
    if (!settleDataTable())
        return;
    st.table.endSeries();
    st.ise.SampleCount = 0;
    st.reading.ContinueAcquisition = true;
    plat::windows().unload(kQSave);
    unloadSelf();
    plat::windows().showModeless(QStringLiteral("frmsetup"));
    st.nav.IseStage = {};
    st.nav.PhStage = {};
    st.nav.MethodIndex = core::method::IseCalibration;
    st.nav.IseStage[1] = 1;
}

// Back and Close both leave for the main menu. Back always ends the series, clears the pending
// quick save and empties the canvas and boxes. Close ends the series only when rows were in use,
// and resets the sample count instead.
void fmISEcli::leaveToMenu(bool back)
{
    auto& st = core::state();
    core::NavigationState& nav = st.nav;
    // Read before the settle question, so it reflects the table as it stood when the command was
    // chosen.
    const bool hadRows = st.table.TableInUse == 1;
    if (!settleDataTable())
        return;
    nav.PhStage = {};
    nav.IseStage = {};
    if (back || hadRows)
        st.table.endSeries();
    if (back)
        st.table.QuickSavePending = 0;
    else
        st.ise.SampleCount = 0;
    plat::windows().unload(kQSave);
    if (back) {
        m_ui.canvas->clear();
        for (int i = 0; i <= 3; ++i)
            m_ui.txtT[std::size_t(i)]->clear();
        for (QLineEdit* t : m_ui.txtslope)
            t->clear();
    }
    unloadSelf();
    // A link left running by an on-line series ends with the window.
    core::hooks().stopInterfaceLink();
    if (nav.ActiveFormNumber == core::form::frmPtset)
        core::UnloadFormByNumber(core::form::frmPtset);
    plat::windows().showModeless(QStringLiteral("frmenu"));
}

void fmISEcli::mnumain_Click() { leaveToMenu(true); }
void fmISEcli::mnuClose_Click() { leaveToMenu(false); }

void fmISEcli::mnuExit_Click() { core::ExitWithQuestion(); }

void fmISEcli::closeRequested() { mnuExit_Click(); }

// Unloads a reading dialog still registered, forces the linear model for a single point and
// enables the Sample Graphics print. The option hint's text and place are set while its visibility
// stays as it was.
void fmISEcli::mnupoten_Opened()
{
    auto& st = core::state();
    if (plat::windows().isRegistered(QStringLiteral("frmPtset")))
        plat::windows().unload(QStringLiteral("frmPtset"));
    if (st.ise.CalibrationCount == 1)
        st.ise.LinearModel = 1;
    m_ui.mnuPrint[1]->setEnabled(true);
    const bool shown = m_ui.lblmsg->isVisible();
    showOptionHint(3850);
    m_ui.lblmsg->setVisible(shown);
}

// The scale is set from the same range indexes as the axis labels before the points are drawn.
void fmISEcli::DrawCalibrationInMemory()
{
    const core::IseCalibration& cal = core::state().ise;
    DrawGraphAxes(*m_ui.canvas);
    DrawGraphAxisLabels(*m_ui.canvas, cal.MvRangeIndex, cal.LogCRangeIndex);
    SetCalibrationGraphScale(cal.MvRangeIndex, cal.LogCRangeIndex);
    DrawCalibrationPoints(*m_ui.canvas);
}

// ReturnFlag is raised before the recording window opens, and this window then unloads itself.
void fmISEcli::mnuRecording_Click()
{
    // The recording starts a table of its own: the measured rows are settled first.
    if (!settleDataTable())
        return;
    core::state().nav.ReturnFlag = 1;
    plat::windows().showModeless(QStringLiteral("frmPHSe"));
    unloadSelf();
}

// ---- Direct potentiometry ---------------------------------------------------------

namespace {

const QString kPtset = QStringLiteral("frmPtset");
const QString kQuickSaveQuestion =
    QStringLiteral("Would you like to save your data in a file while you are measuring");


// A cell typed by the operator stays one Tab-free cell of one line.
QString cellText(const QString& text) { return core::oneLine(text).replace(QLatin1Char('\t'), QLatin1Char(' ')); }

// Only an existing regular file counts; a folder of that name does not.
bool exists(const QString& path) { return QFileInfo(path).isFile(); }

} // namespace

// Picks the quick-save file for a potentiometry series. No, or a cancelled dialog, stores
// kNotSavedPath and returns true, so the series runs unsaved. False is returned only for an
// accepted dialog with an empty path. A name without a dot in its file part gets .TAB: "run1"
// becomes "run1.TAB", while "run1.txt" stays. For an existing file, a refused replacement reopens
// the dialog on that name.
bool fmISEcli::askQuickSave()
{
    auto& st = core::state();
    QString& path = st.table.QuickSavePath;
    const plat::Answer a = plat::prompts().message(
        {kQuickSaveQuestion, QString(), plat::Buttons::YesNo, plat::Answer::Yes, plat::Icon::None});
    // A refused file is no failed one: leaving asks the plain save question.
    st.table.QuickSaveFailed = 0;
    if (a != plat::Answer::Yes) {
        path = QLatin1String(core::kNotSavedPath);
        return true;
    }
    plat::FileRequest req;
    req.filter = QStringLiteral("All Data(*.Tab)|*.Tab");
    req.folder = st.paths.DialogFolder;
    req.fileName = QStringLiteral("*.TAB");
    plat::FileReply reply = plat::prompts().saveFile(req);
    if (!reply.accepted) {
        path = QLatin1String(core::kNotSavedPath);
        return true;
    }
    if (reply.path.isEmpty())
        return false;
    QString name = reply.path;
    if (!QFileInfo(name).fileName().contains(QLatin1Char('.')))
        name += QStringLiteral(".TAB");
    while (exists(name)) {
        if (plat::askReplaceFile(name))
            break;
        req.fileName = name;
        reply = plat::prompts().saveFile(req);
        if (!reply.accepted) {
            path = QLatin1String(core::kNotSavedPath);
            return true;
        }
        if (reply.path.isEmpty())
            return false;
        name = reply.path;
    }
    path = name;
    // Chosen, not yet written: the file holds the rows only once a quick save wrote them.
    st.table.QuickSaveFailed = 1;
    return true;
}

// Every caption and unit label is shown and every sample box emptied, so no earlier sample's
// values remain.
void fmISEcli::showSampleBoxes()
{
    for (QLabel* l : m_ui.LabelL)
        l->show();
    for (QLineEdit* t : m_ui.txtT) {
        t->clear();
        t->show();
    }
}

// Index 0 is keyboard input, 1 on-line reading. The quick-save question comes only while no path
// is stored; returning false leaves the table unmarked and the boxes hidden. A keyboard series
// puts focus on E, pH 7.5 and the calibration temperature as the sample temperature. An on-line
// series fills the calibration temperature box and runs the reading loop.
void fmISEcli::mnuPotentiometry_Click(int index)
{
    auto& st = core::state();
    m_ui.mnuPrint[2]->setEnabled(true);
    // A refused or chosen quick-save file stands until the window empties it.
    if (st.table.QuickSavePath.isEmpty() && !askQuickSave())
        return;
    st.table.TableInUse = 1;
    showSampleBoxes();
    m_keyboardSeries = index == 0;
    if (index == 0) {
        m_ui.txtT[0]->setFocus();
        m_ui.txtT[4]->setText(QStringLiteral("7.5"));
        m_ui.txtT[5]->setText(st.ise.CalibrationTemperature);
        return;
    }
    m_ui.txtT[6]->setText(st.ise.CalibrationTemperature);
    runOnLineSeries();
}

// Starts the link and loads the reading dialog. Its prompt depends on ASD, and it is placed
// relative to this window unless the window fills the screen. The dialog is then shown modally
// once per sample. The method and active form are set so the dialog evaluates for this window.
void fmISEcli::runOnLineSeries()
{
    auto& st = core::state();
    st.readings.ReadingCounter = 0;
    core::hooks().startInterfaceLink();
    frmPtset* d = frmPtset::load();
    if (!d)
        return;
    d->setClient(this);
    if (st.hw.ASD <= 0)
        d->SetPrompt(kImmerseStablePrompt);
    else
        d->SetPrompt(kImmersePrompt, 0);
    if (st.screen.FormSizeFraction == 1.0f)
        d->PlaceAt(4750, 960);
    else
        d->PlaceAt(leftTwips() + 4750, topTwips() + 960);
    showSampleTemperature(m_ui.txtT[5]->text(), 15);
    // The dialog evaluates for this window only while the method is potentiometry.
    st.nav.MethodIndex = core::method::Potentiometry;
    st.nav.ActiveFormNumber = core::form::frmPtset;

    // One display per sample: the dialog hides on a taken reading, the row and its
    // sample number are handled with the link stopped, and it is shown again.
    QPointer<frmPtset> dialog(d);
    // The modal display and AddSampleRow can unload this window or the dialog. These guards end
    // the loop instead of touching a deleted object.
    QPointer<fmISEcli> self(this);
    for (;;) {
        dialog->beginShow();
        plat::windows().showModal(kPtset);
        if (!self)
            return;
        // Any outcome but Taken, or a vanished dialog, ends the series.
        if (!dialog || dialog->outcome() != frmPtset::Outcome::Taken)
            break;
        // The link is stopped while the row is added and its message shown, then started again for
        // the next reading.
        core::hooks().stopInterfaceLink();
        AddSampleRow();
        if (!self || !dialog)
            return;
        core::hooks().startInterfaceLink();
    }
    // A display that ended without Ok or Cancel ends the series as Cancel does.
    if (dialog && dialog->outcome() == frmPtset::Outcome::Open)
        dialog->cmdset_Click(1);
    // The last sample's potential stays on show, selected, so that a potential
    // typed next replaces it; Enter records nothing until one is typed. E takes the
    // keyboard: the series may have been chosen from the menu by keys before any
    // box of the window had it, which would leave the keys with the menu bar.
    plat::focusForRetyping(m_ui.txtT[0]);
    // The pH and temperature now hold on-line values; potentialTyped replaces them unless the user
    // types over them first.
    m_typedAfterOnLine = {false, false};
}

// Fills LogC, mol/L and ppm with as many result texts as the evaluation shows. An uncomputed
// result clears the remaining ones: boxesShown 1 clears mol/L and ppm. A refusal shows its
// message. True means the sample was plotted and its row may be added.
bool fmISEcli::applySample(const SampleResult& r, float e)
{
    for (int k = 0; k < r.boxesShown; ++k)
        m_ui.txtT[std::size_t(k + 1)]->setText(r.boxes[std::size_t(k)]);
    // No earlier sample's result stays beside a potential that got none.
    if (!r.computed())
        for (int k = r.boxesShown; k < 3; ++k)
            m_ui.txtT[std::size_t(k + 1)]->clear();
    if (r.status == SampleResult::Status::Refused) {
        plat::prompts().message({r.message, r.title, plat::Buttons::Ok, plat::Answer::Ok, plat::Icon::None});
        return false;
    }
    if (!r.computed())
        return false;
    // Past the store's 101 points a sample is still recorded, only not marked.
    PlotSamplePoint(e, r.logC, 8);
    return true;
}

// Only Enter in the E box during a keyboard series records a sample. The typed potential is
// evaluated on the keyboard path, and a failed evaluation adds no row.
void fmISEcli::txtT_KeyPress(int index, int key)
{
    if (index != 0 || (key != Qt::Key_Return && key != Qt::Key_Enter))
        return;
    // Outside a keyboard series the box holds a measured potential (or nothing):
    // only one the user typed there is a new sample.
    if (!m_keyboardSeries)
        return;
    auto& st = core::state();
    const float e = typedSamplePotential(m_ui.txtT[0]->text());
    if (!applySample(evaluateSample(st.ise, st.hw.IonIndex, e, SamplePath::Keyboard), e))
        return;
    // AddSampleRow shows a modal message that can destroy the box, so it is reached only through
    // this guard.
    QPointer<QLineEdit> box = m_ui.txtT[0];
    AddSampleRow();
    // The next sample's potential is typed over this one's, not appended to it; the
    // selection runs back to the start so the box shows the value's beginning.
    if (box)
        box->setSelection(int(box->text().size()), -int(box->text().size()));
}

void fmISEcli::potentialTyped()
{
    if (m_keyboardSeries)
        return;
    // A potential typed after an on-line series starts a keyboard series: the pH
    // and the temperature are the keyboard's defaults, not the instrument's last
    // values (or its "----" for a value it did not send), unless the user has
    // typed them since.
    m_keyboardSeries = true;
    if (!m_typedAfterOnLine[0])
        m_ui.txtT[4]->setText(QStringLiteral("7.5"));
    if (!m_typedAfterOnLine[1])
        showSampleTemperature(core::state().ise.CalibrationTemperature, 15);
    m_ui.txtT[6]->clear();
}

// Puts a reading into E and evaluates it on the on-line path. The return tells whether the sample
// was plotted.
bool fmISEcli::takeReading(const QString& reading)
{
    auto& st = core::state();
    m_ui.txtT[0]->setText(reading);
    const float e = samplePotential(reading);
    return applySample(evaluateSample(st.ise, st.hw.IonIndex, e, SamplePath::OnLine), e);
}

bool fmISEcli::PlotSamplePoint(float mv, float logC, int colour)
{
    return ise::PlotSamplePoint(*m_ui.canvas, mv, logC, colour);
}

// Builds one Tab-joined row: number, an empty cell, time, E, ppm, mol/L, °C, °F, pH. The row's
// number is the table's row count less one, written with a leading space: 6 rows give " 5". An
// empty table gives "-1". The row is appended and the grid scrolled by one once past 23 rows. The
// reading dialog is then hidden and a modal message shown.
void fmISEcli::AddSampleRow()
{
    auto& st = core::state();
    auto* window = plat::FormRegistry::instance().get<tables::frmQSave>(kQSave);
    if (!window)
        return;
    // A file viewed in the table window gives way to the series the row belongs to.
    window->BackToSeries();
    tables::DataTable& table = window->table();
    const int number = table.rows() - 1;
    const QString numberText = number >= 0 ? QStringLiteral(" %1").arg(number) : QString::number(number);
    const QString celsius = cellText(m_ui.txtT[5]->text());
    // A temperature that is not a number becomes NaN before the conversion.
    const float fahrenheit = core::fncCelsiusToFahrenheit(core::typedSingle(celsius).value_or(qQNaN()));
    // A temperature that was not read has no Fahrenheit value either.
    const QString fahrenheitCell =
        celsius == QLatin1String("----") ? celsius : core::formatNumber(fahrenheit, u"#0.0");
    const QStringList cells = {
        numberText,
        QString(),
        plat::now().toString(QStringLiteral("hh:mm")),
        cellText(m_ui.txtT[0]->text()),
        core::formatNumber(core::leadingNumber(m_ui.txtT[3]->text()), u"#0.00"),
        m_ui.txtT[2]->text(),
        celsius,
        fahrenheitCell,
        cellText(m_ui.txtT[4]->text()),
    };
    plat::windows().showModeless(kQSave);
    table.addRow(cells.join(QLatin1Char('\t')));
    // A row not yet in a file: leaving asks about it, also after a Save or an Open
    // ended the series it follows.
    st.table.TableInUse = 1;
    plat::DataGrid& grid = window->grid();
    // The grid moves one row per sample. If it will not take the new top row, it returns to row 1.
    if (grid.rows() > 23) {
        const int top = grid.topRow() + 1;
        grid.setTopRow(top);
        if (grid.topRow() != top)
            grid.setTopRow(1);
    }
    if (st.nav.ActiveFormNumber == core::form::frmPtset)
        plat::windows().hide(kPtset);
    plat::windows().showModal(QStringLiteral("frmMsg"));
}

// A negative colour leaves the box's colour as it was and only changes the text.
void fmISEcli::showSampleTemperature(const QString& celsius, int colour)
{
    m_ui.txtT[5]->setText(celsius);
    if (colour < 0)
        return;
    m_sampleTemperatureColour = colour;
    // Through the palette: a style sheet would give the box another face than its neighbours.
    QPalette p = m_ui.txtT[5]->palette();
    p.setColor(QPalette::Base, QColor::fromRgb(plat::paletteRgb(colour)));
    m_ui.txtT[5]->setPalette(p);
}

QString fmISEcli::sampleTemperatureText() const { return m_ui.txtT[5]->text(); }

void fmISEcli::showSamplePh(const QString& text) { m_ui.txtT[4]->setText(text); }

// Marks values the instrument did not send with "----". The sample temperature is replaced only
// when channel 2 is enabled. The pH is replaced unless it is "N/A". A box already showing "----"
// is not written again.
void fmISEcli::showReadingMissing()
{
    const core::State& st = core::state();
    const QString none = QStringLiteral("----");
    // The sensor's temperature and electrode 2's pH are readings; a default
    // temperature and "N/A" stay.
    if (st.hw.ChannelEnabled[2] == 1 && m_ui.txtT[5]->text() != none)
        m_ui.txtT[5]->setText(none);
    if (m_ui.txtT[4]->text() != QLatin1String("N/A") && m_ui.txtT[4]->text() != none)
        m_ui.txtT[4]->setText(none);
}

PELLARO_REGISTER_FORM(fmISEcli);

} // namespace ise
