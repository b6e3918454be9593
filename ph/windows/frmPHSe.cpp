/*
 * Runs the setup window in one of two layouts over the shared core::state(). In the pH calibration
 * layout, each electrode gets Yes/No and a buffer count of 2 to kMaxBuffers; OK opens one modal
 * buffer dialog per buffer, checks the result, and offers to save it. In the recording layout, OK
 * first asks whether to start recording or open a file; it then fills the interval, period and
 * range lists and the electrode and ATC boxes, and a further OK starts the measurement window. For
 * ISE, a calibration choice is inserted between those steps: this window hands off to fmISEcli and
 * is reloaded with ReturnFlag set. m_calibrating blocks OK, Cancel and Close while buffer dialogs
 * run.
 */
#include "ph/windows/frmPHSe.h"
#include "core/forms.h"
#include "core/hooks.h"
#include "core/numtext.h"
#include "core/state.h"
#include "core/windows/formsize.h"
#include "core/windows/screenparts.h"
#include "link/averagesetting.h"
#include "ise/windows/fmISEcli.h"
#include "ph/phcalfile.h"
#include "ph/windows/frmPset.h"
#include "platform/prompts.h"
#include "platform/system.h"

#include <QApplication>
#include <QButtonGroup>
#include <QKeyEvent>
#include <QPointer>

namespace ph {

namespace {

// One name is used to get, show, find and unload the buffer dialog; the cancel check in
// CalibrateElectrode compares against the registry entry under this same name.
const QString kBufferDialog = QStringLiteral("frmPset");
// CalibrateElectrode joins this, the caption and kPromptEnd, so electrode 1's prompt reads
// "...then Immerse Electrode 1 in the solution, when Reading is stable...".
const QString kPromptStart =
    QStringLiteral("Please type in the pH of the buffer in the box below and press 'Enter', then Immerse ");
const QString kPromptEnd = QStringLiteral(" in the solution, when Reading is stable click on 'OK'");
const QString kSans = QStringLiteral("MS Sans Serif");

// A decimal comma ("3,5") is no count: it goes the way of any text that is not a
// number (back to 2), never to the 3 before the comma.
double numberOf(const QLineEdit* box) { return core::typedNumber(box->text()).value_or(0.0); }

// White text on the dark window; the check and option marks keep their own
// white boxes, so they stay visible.
void whiteText(QWidget* w)
{
    // Only the Active and Inactive groups are changed; the Disabled group keeps whatever colour
    // the palette already has.
    QPalette pal = w->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        pal.setColor(group, QPalette::WindowText, Qt::white);
    w->setPalette(pal);
}

// The three lists side by side, under their headings, as wide together as
// the two electrode frames below them.
constexpr int kListLeft[3] = {1320, 3645, 5970};
// Worked: lists start at 1320, 3645 and 5970 with width 2200, leaving gaps of 125; the last ends
// at 8170, which is 1320 + 6850, the width given to the electrode frames.
constexpr int kListWidth = 2200;

// Rounded to a whole number, halves to the even one; beyond 16 bits by its sign.
int roundedNumberOf(const QLineEdit* box)
{
    // Worked: "abc" reads as 0 and gives 0; "70000" is beyond 16 bits and gives 32767; "-1e9"
    // gives -32768.
    const double v = numberOf(box);
    if (const auto r = core::toInt16(v))
        return *r;
    return v < 0 ? -32768 : 32767;
}

} // namespace

frmPHSe::frmPHSe()
{
    // The title-only hint leaves the frame without close, minimise or maximise buttons; a
    // window-manager close still arrives through closeRequested, which acts as Cancel.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    core::setWindowColour(this, qRgb(0x00, 0x00, 0x80));
    setFont(core::designFont(kSans, 8.25, true));
    // File, Option and Help menus; Option's entries are greyed or the whole menu disabled
    // depending on the layout.
    QMenuBar* bar = core::addMenuBar(this);
    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    m_ui.mnuFile[0] = file->addAction(QStringLiteral("&Close"));
    m_ui.mnuFile[1] = file->addAction(QStringLiteral("&Exit"));
    connect(m_ui.mnuFile[0], &QAction::triggered, this, &frmPHSe::mnuClose_Click);
    connect(m_ui.mnuFile[1], &QAction::triggered, this, &frmPHSe::mnuExit_Click);
    QMenu* options = bar->addMenu(QStringLiteral("&Option"));
    m_ui.mnuO = options;
    m_ui.mnuOption[0] = options->addAction(QStringLiteral("Change Cal&ibration"));
    m_ui.mnuOption[1] = options->addAction(QStringLiteral("A&verage Setting"));
    connect(m_ui.mnuOption[0], &QAction::triggered, this, &frmPHSe::mnuChangeCalibration_Click);
    connect(m_ui.mnuOption[1], &QAction::triggered, this, &frmPHSe::mnuAverageSetting_Click);
    m_ui.mnuH = core::addHelpMenu(bar);

    const QString white = QStringLiteral("color: white; background: transparent;");
    static const char* const headings[4] = {"Measuring Intervals", " Monitoring Period", " pH Range",
                                            "Electrode(s) and Auto Temperature Compensation (ATC)"};
    for (int i = 0; i < 4; ++i) {
        m_ui.lbltxt[std::size_t(i)] = new QLabel(QString::fromLatin1(headings[i]), this);
        m_ui.lbltxt[std::size_t(i)]->setStyleSheet(white);
    }
    m_ui.lbltxt[4] = new QLabel(QStringLiteral("Calibration"), this);
    m_ui.lbltxt[4]->setAlignment(Qt::AlignCenter);
    m_ui.lbltxt[4]->setFont(core::designFont(kSans, 18, true));
    m_ui.lbltxt[4]->setStyleSheet(QStringLiteral("color: #000080; background: #c0c0c0;"));
    m_ui.lbltxt[4]->hide();
    // Editable so the "Second(s)" text can show before the recording step fills the list with
    // intervals.
    m_ui.CmbTime = new QComboBox(this);
    m_ui.CmbTime->setEditable(true);
    m_ui.CmbTime->setEditText(QStringLiteral("Second(s)"));
    // Typed text is no interval: it adds no entry and leaves none selected.
    m_ui.CmbTime->setInsertPolicy(QComboBox::NoInsert);
    // When the user types over a selected entry, the selection is dropped so that currentIndex no
    // longer claims an interval; setCurrentIndex(-1) clears the edit, so the typed text and cursor
    // are put back.
    connect(m_ui.CmbTime->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
        QComboBox* box = m_ui.CmbTime;
        if (box->currentIndex() < 0 || box->itemText(box->currentIndex()) == text)
            return;
        QLineEdit* edit = box->lineEdit();
        const int cursor = edit->cursorPosition();
        box->setCurrentIndex(-1);
        edit->setText(text);
        edit->setCursorPosition(cursor);
    });
    // activated fires only on a user pick, not on the setCurrentIndex calls in RecordingOK, so
    // only a user pick refills the periods and clears the period choice.
    connect(m_ui.CmbTime, &QComboBox::activated, this, [this] { CmbTime_Click(); });
    m_ui.cmbX = new QComboBox(this);
    m_ui.cmbY = new QComboBox(this);
    // The lists sit below the options of the first step, where the list step keeps them.
    placeListStep(2040, 2400);
    static const char* const checks[2][2] = {{"Electrode 1", "ATC 1"}, {"Electrode 2", "ATC 2"}};
    for (int i = 0; i < 2; ++i) {
        m_ui.frm3DChl[std::size_t(i)] = new QGroupBox(this);
        // Worked: the frames sit at x 1320 and 4870, each 3300 wide, so the second ends at 8170
        // like the lists above.
        placeTwips(m_ui.frm3DChl[std::size_t(i)], 1320 + 3550 * i, 3400, 3300, 1200);
        auto& boxes = i == 0 ? m_ui.chk1 : m_ui.chk2;
        for (int j = 0; j < 2; ++j) {
            boxes[std::size_t(j)] = new QCheckBox(QString::fromLatin1(checks[i][j]), m_ui.frm3DChl[std::size_t(i)]);
            whiteText(boxes[std::size_t(j)]);
            placeTwips(boxes[std::size_t(j)], 240, 240 + 420 * j, 2400, 300);
            // Row i and column j are captured by value, so each box reports its electrode and
            // whether it is the electrode box (0) or the ATC box (1).
            connect(boxes[std::size_t(j)], &QCheckBox::clicked, this, [this, i, j] {
                if (i == 0)
                    chk1_Click(j);
                else
                    chk2_Click(j);
            });
        }
    }

    // One frame per pH electrode: Yes/No, and the number of buffers with its up-down.
    for (int e = 0; e < 2; ++e) {
        const auto k = std::size_t(e);
        auto* frame = new QGroupBox(QStringLiteral("Electrode %1").arg(e + 1), this);
        // Grey through the palette: a style sheet here would drop the window's bold face inside.
        core::setWindowColour(frame, qRgb(0xC0, 0xC0, 0xC0));
        // Hidden here; ArrangeAsPhCalibration shows and places both electrode frames.
        frame->hide();
        (e == 0 ? m_ui.FrmChannel1 : m_ui.FrmChannel2) = frame;
        auto& opt = e == 0 ? m_ui.OptCali1 : m_ui.OptCali2;
        for (int i = 0; i < 2; ++i) {
            opt[std::size_t(i)] = new QRadioButton(i == 0 ? QStringLiteral("Yes") : QStringLiteral("No"), frame);
            placeTwips(opt[std::size_t(i)], 360 + 1080 * i, 360, 960, 300);
            connect(opt[std::size_t(i)], &QRadioButton::clicked, this, [this, e, i] { OptCali_Click(e, i); });
        }
        // Yes starts checked; onLoad's calibration branch resets it from whether the channel is
        // enabled.
        opt[0]->setChecked(true);
        m_ui.lblbf[k] = new QLabel(QStringLiteral("Number of buffers"), frame);
        placeTwips(m_ui.lblbf[k], 2760, 360, 1800, 300);
        m_ui.txtbf[k] = new QLineEdit(frame);
        placeTwips(m_ui.txtbf[k], 4680, 300, 600, 375);
        m_ui.txtbf[k]->setAlignment(Qt::AlignHCenter);
        // The filter lets Enter in the count box apply txtbf_Enter instead of travelling on as a
        // key press.
        m_ui.txtbf[k]->installEventFilter(this);
        // textChanged also fires on setText, so the "2" written in onLoad and every spin-button
        // write pass through txtbf_Change.
        connect(m_ui.txtbf[k], &QLineEdit::textChanged, this, [this, e] { txtbf_Change(e); });
        m_ui.Spinbf[k] = new QWidget(frame);
        placeTwips(m_ui.Spinbf[k], 5280, 300, 255, 375);
        m_ui.SpinbfUp[k] = new QToolButton(m_ui.Spinbf[k]);
        m_ui.SpinbfUp[k]->setArrowType(Qt::UpArrow);
        placeTwips(m_ui.SpinbfUp[k], 0, 0, 255, 180);
        m_ui.SpinbfDown[k] = new QToolButton(m_ui.Spinbf[k]);
        m_ui.SpinbfDown[k]->setArrowType(Qt::DownArrow);
        placeTwips(m_ui.SpinbfDown[k], 0, 195, 255, 180);
        connect(m_ui.SpinbfUp[k], &QToolButton::clicked, this, [this, e] { Spinbf_UpClick(e); });
        connect(m_ui.SpinbfDown[k], &QToolButton::clicked, this, [this, e] { Spinbf_DownClick(e); });
    }

    // The steps of the recording set-up, hidden until their layout shows them.
    static const char* const panels[3] = {"Please select one of the following options:", "", ""};
    for (int i = 0; i < 3; ++i) {
        // Worked: the three rows sit at y 600, 1020 and 1440; only the third, which has empty
        // text, starts visible.
        m_ui.Panelopt[std::size_t(i)] = new QLabel(QString::fromLatin1(panels[i]), this);
        m_ui.Panelopt[std::size_t(i)]->setStyleSheet(white);
        placeTwips(m_ui.Panelopt[std::size_t(i)], 1320, 600 + 420 * i, 6850, 400);
        m_ui.Panelopt[std::size_t(i)]->setVisible(i == 2);
    }
    static const char* const opts[2] = {
        "           Start the continuous recording",
        "Open an exsiting file to view graphics and          data table (using Option menu)"};
    // One choice, so a group of its own: Qt's automatic exclusivity takes in every
    // option button below the window, tries to clear an electrode frame's checked
    // "Yes" instead of the other option, and leaves both options selected.
    auto* choice = new QButtonGroup(this);
    for (int i = 0; i < 2; ++i) {
        m_ui.Opt[std::size_t(i)] = new QRadioButton(QString::fromLatin1(opts[i]), this);
        whiteText(m_ui.Opt[std::size_t(i)]);
        placeTwips(m_ui.Opt[std::size_t(i)], 1320, 1020 + 420 * i, 6850, 400);
        m_ui.Opt[std::size_t(i)]->hide();
        choice->addButton(m_ui.Opt[std::size_t(i)]);
    }
    // Start recording is the default choice.
    m_ui.Opt[0]->setChecked(true);
    m_ui.frameISE = new QGroupBox(this);
    // In the place of the first step's options, which it follows.
    placeTwips(m_ui.frameISE, 1320, 600, 6850, 1200);
    static const char* const isePicks[2] = {"Use the latest calibration",
                                            "Use an exsiting calibration from a file or start a new calibration"};
    for (int i = 0; i < 2; ++i) {
        m_ui.optise[std::size_t(i)] = new QRadioButton(QString::fromLatin1(isePicks[i]), m_ui.frameISE);
        whiteText(m_ui.optise[std::size_t(i)]);
        placeTwips(m_ui.optise[std::size_t(i)], 240, 240 + 420 * i, 6400, 300);
    }
    m_ui.frameISE->hide();

    m_ui.cmdOK = new QPushButton(QStringLiteral("OK"), this);
    placeTwips(m_ui.cmdOK, 3240, 5880, 1215, 375);
    m_ui.cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    placeTwips(m_ui.cmdCancel, 4920, 5880, 1215, 375);
    // Enter on a focused button clicks it; Enter on the other controls never does.
    plat::pressOnEnter(m_ui.cmdOK);
    plat::pressOnEnter(m_ui.cmdCancel);
    connect(m_ui.cmdOK, &QPushButton::clicked, this, &frmPHSe::cmdOK_Click);
    connect(m_ui.cmdCancel, &QPushButton::clicked, this, &frmPHSe::cmdCancel_Click);

    // Tab follows the screen from top to bottom: the first step's options (or the
    // calibration choice in their place), the lists, the electrode boxes, OK, Cancel.
    QList<QWidget*> order{m_ui.Opt[0], m_ui.Opt[1], m_ui.optise[0], m_ui.optise[1], m_ui.CmbTime, m_ui.cmbX,
                          m_ui.cmbY, m_ui.chk1[0], m_ui.chk1[1], m_ui.chk2[0], m_ui.chk2[1]};
    for (int e = 0; e < 2; ++e) {
        const auto& opt = e == 0 ? m_ui.OptCali1 : m_ui.OptCali2;
        const auto k = std::size_t(e);
        order << opt[0] << opt[1] << m_ui.txtbf[k] << m_ui.SpinbfUp[k] << m_ui.SpinbfDown[k];
    }
    order << m_ui.cmdOK << m_ui.cmdCancel;
    // Chains each widget to the next, so Tab walks the list in the order built above and hidden
    // widgets are skipped.
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

// Every load resets both buffer counts to 2 and then picks the layout from nav: PhMode 0 gives the
// ISE recording setup; the pH method at stage 1 gives calibration; at stage 3 it gives the pH
// recording setup.
void frmPHSe::onLoad()
{
    core::SizeFormToScreen(this, 0.82f);
    m_ui.txtbf[0]->setText(QStringLiteral("2"));
    m_ui.txtbf[1]->setText(QStringLiteral("2"));
    const core::State& s = core::state();
    const core::NavigationState& nav = s.nav;
    if (nav.PhMode == 0) {
        setWindowTitle(QStringLiteral("ISE Continuous Recording Setup"));
        ArrangeAsRecordingSetup();
    } else if (nav.MethodIndex == core::method::Ph && nav.PhStage[1] == 1) {
        setWindowTitle(QStringLiteral("pH Calibration"));
        for (int e = 0; e < 2; ++e) {
            // ChannelEnabled[0] and [3] are the inputs of electrodes 1 and 2; a disabled electrode
            // starts on No with its count hidden.
            const bool inUse = s.hw.ChannelEnabled[e == 0 ? 0 : 3] != 0;
            auto& opt = e == 0 ? m_ui.OptCali1 : m_ui.OptCali2;
            opt[inUse ? 0 : 1]->setChecked(true);
            ShowBufferCount(e, inUse);
        }
        for (QLabel* p : m_ui.Panelopt)
            p->hide();
        for (QRadioButton* o : m_ui.Opt)
            o->hide();
    } else if (nav.MethodIndex == core::method::Ph && nav.PhStage[3] == 1) {
        setWindowTitle(QStringLiteral("pH Continuous Recording Setup"));
        ArrangeAsRecordingSetup();
    }
    // A calibration handed back by the calibration window goes straight on.
    if (nav.PhMode == 0 && nav.ReturnFlag == 1)
        cmdOK_Click();
}

// The calibration layout is recognised only by its window title, so a change to the title text in
// onLoad or ArrangeAsPhCalibration changes which path OK takes. ISE mode never counts as
// calibration.
bool frmPHSe::inCalibrationLayout() const
{
    return core::state().nav.PhMode != 0 && windowTitle() == QLatin1String("pH Calibration");
}

// Hides every recording widget and places the heading at y 1200 and the two electrode frames at
// 2000 and 3150. Change Calibration is disabled in this layout.
void frmPHSe::ArrangeAsPhCalibration()
{
    for (int i = 0; i < 4; ++i)
        m_ui.lbltxt[std::size_t(i)]->setVisible(false);
    m_ui.CmbTime->setVisible(false);
    m_ui.cmbX->setVisible(false);
    m_ui.cmbY->setVisible(false);
    for (std::size_t i = 0; i < 2; ++i) {
        m_ui.chk1[i]->setVisible(false);
        m_ui.chk2[i]->setVisible(false);
        m_ui.frm3DChl[i]->setVisible(false);
    }
    m_ui.lbltxt[4]->setVisible(true);
    placeTwips(m_ui.lbltxt[4], 1320, 1200, 6850, 500);
    m_ui.FrmChannel1->setVisible(true);
    placeTwips(m_ui.FrmChannel1, 1320, 2000, 6850, 850);
    m_ui.FrmChannel2->setVisible(true);
    placeTwips(m_ui.FrmChannel2, 1320, 3150, 6850, 850);
    setWindowTitle(QStringLiteral("pH Calibration"));
    m_ui.mnuOption[0]->setEnabled(false);
    for (QLabel* p : m_ui.Panelopt)
        p->hide();
    for (QRadioButton* o : m_ui.Opt)
        o->hide();
}

void frmPHSe::ShowBufferCount(int electrode, bool shown)
{
    const auto k = std::size_t(electrode);
    m_ui.lblbf[k]->setVisible(shown);
    m_ui.txtbf[k]->setVisible(shown);
    m_ui.Spinbf[k]->setVisible(shown);
}

// Index 1 is No and always hides the count. Yes stands only for an enabled channel; otherwise the
// user is told, and the choice falls back to No.
void frmPHSe::OptCali_Click(int electrode, int index)
{
    if (index == 1) {
        ShowBufferCount(electrode, false);
        return;
    }
    if (core::state().hw.ChannelEnabled[electrode == 0 ? 0 : 3] != 0) {
        ShowBufferCount(electrode, true);
        return;
    }
    plat::prompts().message({kChannelNotInUse, QString(), plat::Buttons::Ok, plat::Answer::Ok, plat::Icon::None});
    (electrode == 0 ? m_ui.OptCali1 : m_ui.OptCali2)[1]->setChecked(true);
    ShowBufferCount(electrode, false);
}

// Worked: "2.6" rounds to 3 and becomes "4"; "4" would become 5, which is above kMaxBuffers, so
// "4" is written back.
void frmPHSe::Spinbf_UpClick(int electrode)
{
    QLineEdit* box = m_ui.txtbf[std::size_t(electrode)];
    const int n = roundedNumberOf(box) + 1;
    box->setText(n > kMaxBuffers ? QStringLiteral("4") : core::shortNumber(double(n)));
}

void frmPHSe::Spinbf_DownClick(int electrode)
{
    QLineEdit* box = m_ui.txtbf[std::size_t(electrode)];
    // Worked: "2" would become 1, so "2" is written back; "3.4" rounds to 3 and gives "2".
    const int n = roundedNumberOf(box) - 1;
    box->setText(n < 2 ? QStringLiteral("2") : core::shortNumber(double(n)));
}

void frmPHSe::txtbf_Change(int electrode)
{
    // Every edit keeps the box within 2..4; fractions in range stay as typed.
    QLineEdit* box = m_ui.txtbf[std::size_t(electrode)];
    // An empty or non-numeric box reads as 0, so clearing the box immediately writes "2". The
    // setText here fires textChanged again, and the second pass finds the value in range.
    const double v = numberOf(box);
    if (v < 2)
        box->setText(QStringLiteral("2"));
    else if (v > kMaxBuffers)
        box->setText(QStringLiteral("4"));
}

// Acts only when the rounded count lies outside 2 to kMaxBuffers; a fraction whose rounding lies
// in range, such as "3.5", keeps its text.
void frmPHSe::txtbf_Enter(int electrode)
{
    QLineEdit* box = m_ui.txtbf[std::size_t(electrode)];
    const int n = roundedNumberOf(box);
    if (n < 2)
        box->setText(QStringLiteral("2"));
    else if (n > kMaxBuffers)
        box->setText(QStringLiteral("4"));
}

bool frmPHSe::eventFilter(QObject* watched, QEvent* event)
{
    // Other keys, and Enter in other widgets, go on to the base filter unchanged.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            for (int e = 0; e < 2; ++e) {
                if (watched == m_ui.txtbf[std::size_t(e)]) {
                    txtbf_Enter(e);
                    return true; // not a click on OK
                }
            }
        }
    }
    return plat::Form::eventFilter(watched, event);
}

// The count actually used, whatever fraction the box shows. Worked: "2.5" rounds to even 2; "3.5"
// gives 4; "3.7" gives 4.
qint16 frmPHSe::BufferCount(int electrode) const
{
    return qint16(qBound(2, roundedNumberOf(m_ui.txtbf[std::size_t(electrode)]), int(kMaxBuffers)));
}

void frmPHSe::cmdOK_Click()
{
    // showModal in CalibrateElectrode keeps events running, so a second OK during the buffer
    // dialogs would otherwise start a nested calibration.
    if (m_calibrating)
        return;
    // Reset on every OK; RecordingOK may then set it to -1 when an ISE file is to be opened.
    core::state().table.GridFromFile = 0;
    if (!inCalibrationLayout()) {
        RecordingOK();
        return;
    }
    m_calibrating = true;
    RunCalibration();
    m_calibrating = false;
}

void frmPHSe::RunCalibration()
{
    core::State& s = core::state();
    // What a cancelled buffer puts back.
    const core::PhCalibration before = s.ph;
    core::PhCalibration& cal = s.ph;
    // Index 0 holds the total over the selected electrodes; indices 1 and 2 hold each electrode's
    // count.
    cal.PhPointCount[0] = 0;
    const std::array<bool, 3> selected{false, m_ui.OptCali1[0]->isChecked(), m_ui.OptCali2[0]->isChecked()};
    for (int e = 1; e <= 2; ++e) {
        if (!selected[std::size_t(e)])
            continue; // an electrode left out keeps its calibration
        const qint16 n = BufferCount(e - 1);
        cal.PhPointCount[std::size_t(e)] = n;
        cal.PhPointCount[0] = qint16(cal.PhPointCount[0] + n);
        auto& pts = e == 1 ? cal.PhPoints1 : cal.PhPoints2;
        // n + 1 entries because the buffers are numbered from 1; entry 0 is never written. Row 1
        // holds buffer pH values and row 2 holds millivolts.
        pts[1] = QList<float>(n + 1, 0.0f);
        pts[2] = QList<float>(n + 1, 0.0f);
    }
    if (!selected[1] && !selected[2]) {
        plat::prompts().message({kNoElectrode, QString(), plat::Buttons::Ok, plat::Answer::Ok, plat::Icon::None});
        return;
    }
    // Electrode 2 runs only after electrode 1 succeeded; a failure or cancel returns here and
    // skips ClearStages.
    for (int e = 1; e <= 2; ++e)
        if (selected[std::size_t(e)] && !CalibrateElectrode(e, before))
            return;
    // The total set above is at least 2 for any selected electrode, so this block runs only when
    // code called during calibration has brought it back to 0.
    if (s.ph.PhPointCount[0] == 0) {
        // The new calibration is in use from here on, saved or not: it belongs to the
        // electrode configured now, and the data table's header names it. An electrode
        // left out keeps the serial number of its own calibration.
        for (int e = 1; e <= 2; ++e)
            if (selected[std::size_t(e)])
                s.calInfo.CalSerials[std::size_t(e)] = s.hw.SerialNumbers[std::size_t(e)];
        const plat::Answer a = plat::prompts().message(
            {kSaveQuestion, QString(), plat::Buttons::YesNo, plat::Answer::Yes, plat::Icon::None});
        // Yes keeps the new calibration for the measurement, also when the save
        // dialog is cancelled; No brings the latest saved one back.
        if (a == plat::Answer::Yes)
            SavePhCalibrationFile();
        else
            LoadLatestPhCalibration();
        // Leaves this window for the main menu whichever answer was given.
        unloadSelf();
        plat::windows().showModeless(QStringLiteral("frmenu"));
    }
    ClearStages();
}

bool frmPHSe::CalibrateElectrode(int electrode, const core::PhCalibration& before)
{
    core::State& s = core::state();
    auto& registry = plat::FormRegistry::instance();
    const auto k = std::size_t(electrode);
    // The count was set by RunCalibration just before this call.
    const qint16 count = s.ph.PhPointCount[k];
    // The date is stamped before any buffer is measured, in the hardware's chosen date format.
    s.ph.PhCalDate[k] = core::formatDateTime(plat::now(), core::dateTimePicture(s.hw.DateFormat));
    s.ph.BufferDialogCaption = QStringLiteral("Electrode %1").arg(electrode);
    s.ph.BufferDialogPrompt = kPromptStart + s.ph.BufferDialogCaption + kPromptEnd;
    // The temperature is preset exactly when the dialog will not measure it.
    const bool measured = frmPset::MeasuresTemperature(electrode);

    for (int i = 1; i <= count; ++i) {
        // Each buffer gets a fresh dialog from the registry; if none can be had, the electrode
        // fails without restoring the snapshot.
        QPointer<frmPset> dialog = registry.get<frmPset>(kBufferDialog);
        if (!dialog)
            return false;
        if (measured)
            dialog->HideDefaultNote();
        else
            dialog->PresetTemperature(s.hw.DefaultTemperatures[k]);
        if (i > 1)
            dialog->HideTemperature(); // asked with the first buffer only
        // The interface link runs only while each buffer dialog is open; it is stopped after every
        // buffer, cancelled or not.
        core::hooks().startInterfaceLink();
        plat::windows().showModal(kBufferDialog);

        // Cancel unloads the dialog and marks the calibration cancelled.
        const bool cancelled = s.nav.ActiveFormNumber == core::form::PhCalibrationCancelled
                               || !dialog || registry.find(kBufferDialog) != dialog.data();
        if (!cancelled) {
            auto& pts = electrode == 1 ? s.ph.PhPoints1 : s.ph.PhPoints2;
            // Values are read before unload, because unload can destroy the dialog. Entry i
            // belongs to buffer i.
            pts[1][i] = dialog->BufferPh();
            pts[2][i] = dialog->Millivolts();
            if (i == 1)
                s.ph.PhCalTemperature[k] = dialog->Celsius();
        }
        registry.unload(kBufferDialog);
        core::hooks().stopInterfaceLink();
        if (cancelled) {
            // A cancelled buffer ends the calibration and leaves nothing of it in use.
            s.ph = before;
            // The snapshot still holds the old total, so it is zeroed again after restoring.
            s.ph.PhPointCount[0] = 0;
            s.nav.ActiveFormNumber = core::form::None;
            return false;
        }
    }
    // A result of 0 from the check rejects the electrode; the latest saved calibration replaces
    // what was just measured.
    if (fncCheckPhCalibration(qint16(electrode), count) == 0) {
        LoadLatestPhCalibration();
        return false;
    }
    return true;
}

// Zeroes every ISE and pH stage, so the next load of this window matches none of onLoad's stage
// branches until a stage is set again.
void frmPHSe::ClearStages()
{
    core::NavigationState& nav = core::state().nav;
    nav.IseStage.fill(0);
    nav.PhStage.fill(0);
}

void frmPHSe::ArrangeAsRecordingSetup()
{
    // Option and Help stay disabled while the start/open choice is on show; RecordingOK enables
    // them again when recording is chosen.
    m_ui.mnuO->menuAction()->setEnabled(false);
    m_ui.mnuH->menuAction()->setEnabled(false);
    for (QLabel* p : m_ui.Panelopt)
        p->show();
    for (QRadioButton* o : m_ui.Opt)
        o->show();
    m_ui.Opt[0]->setChecked(true);
    m_ui.Opt[0]->setFocus();
    m_ui.lbltxt[4]->hide();
    m_ui.FrmChannel1->hide();
    m_ui.FrmChannel2->hide();
    for (int i = 0; i < 4; ++i)
        m_ui.lbltxt[std::size_t(i)]->show();
    m_ui.CmbTime->show();
    m_ui.cmbX->show();
    m_ui.cmbY->show();
    for (std::size_t i = 0; i < 2; ++i) {
        m_ui.chk1[i]->show();
        m_ui.chk2[i]->show();
        m_ui.frm3DChl[i]->show();
    }
}

namespace {

const char* const kIntervals[9] = {"2  Seconds", "5  Seconds", "10  Seconds", "30  Seconds", "1  Minute",
                                   "2  Minutes", "5  Minutes", "10  Minutes", "30  Minutes"};
// Row i lists the four periods offered for kIntervals[i]; both tables have nine entries, so a
// valid interval index is also a valid row.
const char* const kPeriods[9][4] = {
    {"40 Seconds", "100 Seconds", "3 Minutes", "6 Minutes"},
    {"100 Seconds", "4 Minutes", "8 Minutes", "15 Minutes"},
    {"3 Minutes", "8 Minutes", "15 Minutes", "30 Minutes"},
    {"10 Minutes", "25 Minutes", "50 Minutes", "100 Minutes"},
    {"20 Minutes", "50 Minutes", "100 Minutes", "3 Hours"},
    {"40 Minutes", "100 Minutes", "3 Hours", "6 Hours"},
    {"100 Minutes", "4 Hours", "8 Hours", "15 Hours"},
    {"3 Hours", "8 Hours", "15 Hours", "30 Hours"},
    {"10 Hours", "1 Day", "2 Days", "4 Days"},
};

// The number right-aligned in eight characters, a blank, the unit.
QString periodText(const char* text)
{
    const QString t = QString::fromLatin1(text);
    const qsizetype blank = t.indexOf(QLatin1Char(' '));
    return t.left(blank).rightJustified(8, QLatin1Char(' ')) + t.mid(blank);
}

} // namespace

// A typed interval gives index -1 and leaves the period list empty.
void frmPHSe::FillPeriods(int intervalIndex)
{
    m_ui.cmbX->clear();
    if (intervalIndex < 0 || intervalIndex > 8)
        return;
    for (const char* p : kPeriods[intervalIndex])
        m_ui.cmbX->addItem(periodText(p));
}

// The period choice is cleared, so each new interval needs a new period pick.
void frmPHSe::CmbTime_Click()
{
    FillPeriods(m_ui.CmbTime->currentIndex());
    m_ui.cmbX->setCurrentIndex(-1);
}

// Unticking always stands; ticking is undone at once while electrode 1's channel is disabled.
void frmPHSe::chk1_Click(int box)
{
    if (core::state().hw.ChannelEnabled[0] == 0)
        m_ui.chk1[std::size_t(box)]->setChecked(false);
}

void frmPHSe::chk2_Click(int box)
{
    if (core::state().hw.ChannelEnabled[3] == 0)
        m_ui.chk2[std::size_t(box)]->setChecked(false);
}

// Opens the hardware setup and unloads this window; callers return straight after.
void frmPHSe::RefuseChannel(const QString& message)
{
    plat::prompts().message({message, QString(), plat::Buttons::Ok, plat::Answer::Ok, plat::Icon::None});
    plat::windows().showModeless(QStringLiteral("frmHware"));
    unloadSelf();
}

// Both callers put the lists 360 twips below their headings; the ISE layout uses 2540 to drop them
// lower, while the electrode heading stays at 3000.
void frmPHSe::placeListStep(int headingTop, int listTop)
{
    QLabel* const headings[3] = {m_ui.lbltxt[0], m_ui.lbltxt[1], m_ui.lbltxt[2]};
    QComboBox* const lists[3] = {m_ui.CmbTime, m_ui.cmbX, m_ui.cmbY};
    for (int i = 0; i < 3; ++i) {
        placeTwips(headings[i], kListLeft[i], headingTop, kListWidth, 300);
        placeTwips(lists[i], kListLeft[i], listTop, kListWidth, 300);
    }
    placeTwips(m_ui.lbltxt[3], 1320, 3000, 6850, 300);
}

void frmPHSe::RecordingOK()
{
    core::State& s = core::state();
    core::NavigationState& nav = s.nav;
    const bool phFamily = nav.PhMode != 0;
    // isVisibleTo(this) tests the window's own settings, so the step is recognised whether or not
    // the window itself is on screen yet.
    const bool choiceStep = (m_ui.Opt[0]->isVisibleTo(this) && m_ui.Opt[1]->isVisibleTo(this))
                            || m_ui.frameISE->isVisibleTo(this)
                            || nav.ReturnFlag == 1;
    if (choiceStep) {
        // Opening a file goes through the start path at the end with FileViewMode 1, so no
        // interface link is started.
        if (m_ui.Opt[1]->isChecked()) {
            s.table.FileViewMode = 1;
            if (!phFamily)
                s.table.GridFromFile = -1;
            // A file is to be shown: the lists hold nothing and no box is ticked.
            m_ui.CmbTime->clear();
            m_ui.cmbX->clear();
            m_ui.cmbY->clear();
            for (std::size_t i = 0; i < 2; ++i) {
                m_ui.chk1[i]->setChecked(false);
                m_ui.chk2[i]->setChecked(false);
            }
        } else {
            const auto& ch = s.hw.ChannelEnabled;
            // pH recording needs electrode 1 or electrode 2 enabled.
            if (phFamily && ch[0] == 0 && ch[3] == 0) {
                RefuseChannel(QStringLiteral(
                    "None of the pH channels are avaliable, please re-configure the hardware setup."));
                return;
            }
            s.table.FileViewMode = 0;
            for (QLabel* p : m_ui.Panelopt)
                p->hide();
            nav.PhStage.fill(0);
            // Stage 3 is what onLoad reads as the pH recording setup; it is set for ISE too.
            nav.PhStage[3] = 1;
            for (QRadioButton* o : m_ui.Opt)
                o->hide();
            m_ui.mnuO->menuAction()->setEnabled(true);
            m_ui.mnuH->menuAction()->setEnabled(true);
            m_ui.CmbTime->clear();
            for (const char* t : kIntervals)
                m_ui.CmbTime->addItem(QStringLiteral("          ") + QString::fromLatin1(t));
            m_ui.CmbTime->setCurrentIndex(0);
            FillPeriods(0);
            m_ui.cmbX->setCurrentIndex(0);
            if (phFamily) {
                placeListStep(2040, 2400);
                m_ui.lbltxt[2]->setText(QStringLiteral(" pH Range"));
                m_ui.lbltxt[3]->show();
                for (QGroupBox* f : m_ui.frm3DChl)
                    f->show();
                m_ui.cmbY->clear();
                m_ui.cmbY->addItems({QStringLiteral("0 - 7"), QStringLiteral("3 - 10 "), QStringLiteral("4 - 7.5"),
                                     QStringLiteral("7 - 14"), QStringLiteral("0 - 14")});
                // Index 4 is "0 - 14", the full pH range.
                m_ui.cmbY->setCurrentIndex(4);
            } else {
                if (ch[1] == 0) {
                    RefuseChannel(
                        QStringLiteral("Ion channel is not avaliable, please re-configure in the Hardware Setup."));
                    return;
                }
                // First OK of the ISE step: this shows the choice and waits for the next OK.
                // "Latest" is offered only when a calibration count and date exist.
                if (nav.ReturnFlag != 1 && !m_ui.frameISE->isVisibleTo(this)) {
                    // Which calibration the recording uses.
                    m_ui.frameISE->show();
                    const bool none = s.ise.CalibrationCount == 0 || s.calInfo.CalDateTime.isEmpty();
                    m_ui.optise[0]->setEnabled(!none);
                    m_ui.optise[none ? 1 : 0]->setChecked(true);
                    m_ui.optise[none ? 1 : 0]->setFocus();
                    return;
                }
                if (nav.ReturnFlag != 1) {
                    const bool latest = m_ui.optise[0]->isChecked();
                    // ReturnFlag 1 tells the reloaded window and fmISEcli to use the calibration
                    // in memory. This window is unloaded; onLoad later re-enters RecordingOK
                    // through cmdOK_Click.
                    nav.ReturnFlag = latest ? 1 : 0;
                    nav.ActiveFormNumber = core::form::frmPHSe;
                    m_ui.frameISE->hide();
                    plat::windows().showModeless(QStringLiteral("fmISEcli"));
                    if (latest)
                        if (auto* cal = plat::FormRegistry::instance().findAs<ise::fmISEcli>(QStringLiteral("fmISEcli")))
                            cal->DrawCalibrationInMemory();
                    unloadSelf();
                    return;
                }
                // Cleared so the next OK is no longer a choice step and goes on to start.
                nav.ReturnFlag = 0;
                placeListStep(2540, 2900);
                m_ui.lbltxt[2]->setText(QStringLiteral(" ppm Range"));
                m_ui.lbltxt[3]->hide();
                for (QGroupBox* f : m_ui.frm3DChl)
                    f->hide();
                m_ui.cmbY->clear();
                m_ui.cmbY->addItems({QStringLiteral("0 - 10"), QStringLiteral("0 - 100 "), QStringLiteral("0 - 1000"),
                                     QStringLiteral("0 - 10000")});
                // Index 3 is "0 - 10000".
                m_ui.cmbY->setCurrentIndex(3);
            }
            // The ISE electrode comes in on electrode 1's input.
            m_ui.chk1[0]->setChecked(ch[0] == 1 || !phFamily);
            m_ui.chk2[0]->setChecked(ch[3] == 1);
            m_ui.chk1[1]->setChecked(false);
            m_ui.chk2[1]->setChecked(false);
            return;
        }
    }
    // Start.
    ClearStages();
    if (s.table.FileViewMode == 0)
        core::hooks().startInterfaceLink();
    plat::windows().showModeless(QStringLiteral("frmPHMe"));
}

void frmPHSe::cmdCancel_Click()
{
    if (m_calibrating)
        return;
    ClearStages();
    unloadSelf();
    // Cancel discards any calibration still in memory by reloading the latest saved one.
    LoadLatestPhCalibration();
    plat::windows().showModeless(QStringLiteral("frmenu"));
}

void frmPHSe::closeRequested() { cmdCancel_Click(); }

void frmPHSe::mnuClose_Click()
{
    if (m_calibrating)
        return;
    // Unlike Cancel, this keeps the stages and the calibration in memory as they are.
    unloadSelf();
    plat::windows().showModeless(QStringLiteral("frmtxt"));
}

void frmPHSe::mnuExit_Click() { core::ExitWithQuestion(); }

// An empty name is passed.
void frmPHSe::mnuChangeCalibration_Click() { OpenPhCalibrationFile(QString()); }

void frmPHSe::mnuAverageSetting_Click() { lnk::AverageSetting(); }

PELLARO_REGISTER_FORM(frmPHSe);

} // namespace ph
