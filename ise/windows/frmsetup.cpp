/*
 * Runs the ISE calibration set-up window: combos for the mV scale, the LogC scale and the ion, a
 * point count with spin buttons, and two mutually exclusive input-mode boxes. onLoad fills these
 * from the ini file and shared state. The spin buttons and Enter in the count box keep the count
 * in bounds, and an event filter routes the count's keys to txtspin_KeyPress. OK runs failedCheck,
 * writes the choices to the ini file and runs AcquireCalibrationPoints, with the interface link up
 * for on-line reading. On success it shows the calibration window and settles its new calibration.
 * A refused or failed set-up sets ReturnFlag to 0 and unloads the calibration window; Cancel
 * clears the navigation stages and returns to the menu window.
 */
#include "ise/windows/frmsetup.h"
#include "core/forms.h"
#include "core/hooks.h"
#include "core/inifile.h"
#include "core/numtext.h"
#include "core/state.h"
#include "core/tables.h"
#include "core/windows/formsize.h"
#include "core/windows/screenparts.h"
#include "ise/pointentry.h"
#include "ise/windows/acquisition.h"
#include "ise/windows/fmISEcli.h"
#include "link/averagesetting.h"
#include "platform/prompts.h"
#include "platform/qt/typedkey.h"
#include "platform/system.h"

#include <QKeyEvent>

namespace ise {

namespace {

const QString kSans = QStringLiteral("MS Sans Serif");
const QString kCalibrationWindow = QStringLiteral("fmISEcli");

// The combo is editable so the design text shows as a caption, and NoInsert keeps typed text out
// of the list; listIndex relies on that to tell a typed text from a chosen entry.
QComboBox* scaleCombo(QWidget* parent, const QString& designText)
{
    auto* c = new QComboBox(parent);
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setEditText(designText);
    return c;
}

// Enter may come as either carriage return or line feed.
bool isEnter(QChar c) { return c == QLatin1Char('\r') || c == QLatin1Char('\n'); }

} // namespace

frmsetup::frmsetup()
{
    setWindowTitle(QStringLiteral("Pellaro : Calibration Setup"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFont(core::designFont(kSans, 8.25, true));
    QMenuBar* bar = core::addMenuBar(this);
    QMenu* option = bar->addMenu(QStringLiteral("Opt&ion"));
    m_ui.mnuOption[0] = option->addAction(QStringLiteral("A&verage Setting"));
    m_ui.mnuOption[1] = option->addAction(QStringLiteral("&Edit ASD"));
    for (int i = 0; i < 2; ++i)
        connect(m_ui.mnuOption[std::size_t(i)], &QAction::triggered, this, [this, i] { mnuOption_Click(i); });
    core::addHelpMenu(bar);

    const char* headings[3] = {"mV Scale", "LogC (ppm) Scale", "Detected Ion"};
    const int lefts[3] = {600, 3600, 7200};
    for (int i = 0; i < 3; ++i) {
        m_ui.lbltxt[std::size_t(i)] = new QLabel(QString::fromLatin1(headings[i]), this);
        placeTwips(m_ui.lbltxt[std::size_t(i)], lefts[i], 600, 2800, 285);
    }
    m_ui.cmbspE = scaleCombo(this, QStringLiteral("  E(mV) Scale"));
    placeTwips(m_ui.cmbspE, 600, 960, 2700, 315);
    m_ui.CmbspC = scaleCombo(this, QStringLiteral(" LogC (ppm) Scale"));
    placeTwips(m_ui.CmbspC, 3600, 960, 3300, 315);
    m_ui.cmbspion = scaleCombo(this, QStringLiteral("  Detected Ion"));
    placeTwips(m_ui.cmbspion, 7200, 960, 1800, 315);

    m_ui.Frame1[0] = new QGroupBox(QStringLiteral(" Data Input Mode "), this);
    placeTwips(m_ui.Frame1[0], 600, 1800, 5400, 2400);
    m_ui.Text2 = new QLabel(QStringLiteral("Number of Calibration Points"), m_ui.Frame1[0]);
    placeTwips(m_ui.Text2, 240, 420, 2800, 285);
    m_ui.txtspin = new QLineEdit(QStringLiteral("1"), m_ui.Frame1[0]);
    placeTwips(m_ui.txtspin, 3120, 390, 720, 315);
    m_ui.txtspin->installEventFilter(this);
    m_ui.Spin2Up = new QToolButton(m_ui.Frame1[0]);
    m_ui.Spin2Up->setArrowType(Qt::UpArrow);
    placeTwips(m_ui.Spin2Up, 3860, 390, 255, 158);
    m_ui.Spin2Down = new QToolButton(m_ui.Frame1[0]);
    m_ui.Spin2Down->setArrowType(Qt::DownArrow);
    placeTwips(m_ui.Spin2Down, 3860, 548, 255, 158);
    connect(m_ui.Spin2Up, &QToolButton::clicked, this, &frmsetup::Spin2_UpClick);
    connect(m_ui.Spin2Down, &QToolButton::clicked, this, &frmsetup::Spin2_DownClick);

    m_ui.chkdat[0] = new QCheckBox(QStringLiteral("Keyboard Input   "), m_ui.Frame1[0]);
    placeTwips(m_ui.chkdat[0], 240, 1080, 3000, 315);
    m_ui.chkdat[1] = new QCheckBox(QStringLiteral("On Line Reading "), m_ui.Frame1[0]);
    placeTwips(m_ui.chkdat[1], 240, 1560, 3000, 315);
    // Stability detection is never offered here: its frame stays hidden.
    m_ui.Frame1[1] = new QGroupBox(QStringLiteral("Automatic Stability Detection"), this);
    m_ui.Frame1[1]->hide();
    m_ui.chkdat[2] = new QCheckBox(QStringLiteral("Use Auto Stability Detection"), m_ui.Frame1[1]);
    for (int i = 0; i < 3; ++i) {
        // The box's own toggle is replaced by the click rule of the two modes.
        QCheckBox* box = m_ui.chkdat[std::size_t(i)];
        connect(box, &QCheckBox::clicked, this, [this, i] { chkdat_Click(i); });
    }

    m_ui.cmdspok = new QPushButton(QStringLiteral("Ok"), this);
    placeTwips(m_ui.cmdspok, 6600, 2400, 1215, 495);
    m_ui.cmdspcel = new QPushButton(QStringLiteral("Cancel"), this);
    placeTwips(m_ui.cmdspcel, 6600, 3240, 1215, 495);
    connect(m_ui.cmdspok, &QPushButton::clicked, this, &frmsetup::cmdspok_Click);
    connect(m_ui.cmdspcel, &QPushButton::clicked, this, &frmsetup::cmdspcel_Click);
}

void frmsetup::onLoad()
{
    core::State& st = core::state();
    core::SizeFormToScreen(this, 0.82f);
    // Each load starts in on-line mode with stability detection off; DataMode is written by OK but
    // not read back here.
    m_ui.chkdat[0]->setChecked(false);
    m_ui.chkdat[1]->setChecked(true);
    m_ui.chkdat[2]->setChecked(false);
    // The stored count goes into the box as text and is only checked at OK.
    m_ui.txtspin->setText(core::fncReadIniString(QStringLiteral("Setting"), QStringLiteral("CaliPtr"), st.paths.IniPath));
    m_ui.mnuOption[1]->setVisible(false);

    for (const QString& name : st.ions.IonNames)
        m_ui.cmbspion->addItem(name);
    // With no ion set (-1) entry 10 is selected; any other stored index is clamped into 0 …
    // kIonCount − 1.
    m_ui.cmbspion->setCurrentIndex(st.hw.IonIndex == -1 ? 10 : qBound(0, int(st.hw.IonIndex), core::kIonCount - 1));
    for (int i = 0; i < kMvScaleCount; ++i)
        m_ui.cmbspE->addItem(mvScaleEntry(i));
    // A stored index outside the list selects the first entry.
    m_ui.cmbspE->setCurrentIndex(storedScaleIndex(
        core::fncReadIniString(QStringLiteral("Setting"), QStringLiteral("mV"), st.paths.IniPath), kMvScaleCount));
    // The ranges follow the ion configured now, not one picked later in the list.
    for (int i = 0; i < kLogCScaleCount; ++i)
        m_ui.CmbspC->addItem(logCScaleEntry(i, st.hw.IonIndex));
    // Like the mV scale, a stored LogC index outside the list selects the first entry.
    m_ui.CmbspC->setCurrentIndex(storedScaleIndex(
        core::fncReadIniString(QStringLiteral("Setting"), QStringLiteral("LogC"), st.paths.IniPath), kLogCScaleCount));
}

int frmsetup::listIndex(const QComboBox* combo)
{
    const int i = combo->currentIndex();
    // The shown text must equal the current entry's text: with entry "Na+" current but "Na" typed,
    // the result is -1, and so is an empty text.
    return i >= 0 && combo->currentText() == combo->itemText(i) ? i : -1;
}

// ---- The mode boxes and the point count -------------------------------------------

void frmsetup::chkdat_Click(int index)
{
    // The stability box is never left checked: any click clears it again.
    if (index == 2) {
        m_ui.chkdat[2]->setChecked(false);
        return;
    }
    // Checking one mode box clears the other; unchecking one leaves both empty, which failedCheck
    // refuses.
    if (m_ui.chkdat[std::size_t(index)]->isChecked())
        m_ui.chkdat[std::size_t(1 - index)]->setChecked(false);
}

void frmsetup::Spin2_DownClick()
{
    // A decimal comma counts as no number, never as the number before it.
    const std::optional<qint16> n = core::toInt16(core::typedNumber(m_ui.txtspin->text()).value_or(0) - 1);
    // Examples: "3" gives 2; "1" or an empty box gives 0 or -1, not above 0, so "1"; a count with
    // no 16-bit value also shows "1".
    m_ui.txtspin->setText(n && *n > 0 ? core::shortNumber(float(*n)) : QStringLiteral("1"));
    m_ui.chkdat[0]->setFocus();
}

void frmsetup::Spin2_UpClick()
{
    const std::optional<qint16> n = core::toInt16(core::typedNumber(m_ui.txtspin->text()).value_or(0) + 1);
    // Examples: "3" gives 4; an empty box gives 1; a count past kMaxCalibrationPoints, or with no
    // 16-bit value, shows "10".
    m_ui.txtspin->setText(n && *n <= kMaxCalibrationPoints ? core::shortNumber(float(*n)) : QStringLiteral("10"));
    // After a spin, focus moves to the Keyboard Input box, as it does after Enter.
    m_ui.chkdat[0]->setFocus();
}

void frmsetup::txtspin_KeyPress(QChar key)
{
    if (isEnter(key)) {
        // "3,5" is no count of 3, and neither is "3,": the settings keep the text.
        const std::optional<double> typed = core::enteredNumber(m_ui.txtspin->text());
        if (!typed) {
            plat::showMessage(kWrongCountKey);
            return;
        }
        const std::optional<qint16> n = core::toInt16(*typed);
        if (!n) {
            plat::showMessage(kDataOutOfRange);
            return;
        }
        // Enter clamps the count that parsed: "12" becomes "10", "1" becomes "2", and a count
        // between stays as typed.
        if (*n > kMaxCalibrationPoints)
            m_ui.txtspin->setText(QStringLiteral("10"));
        else if (*n < 2)
            m_ui.txtspin->setText(QStringLiteral("2"));
        m_ui.chkdat[0]->setFocus();
        return;
    }
    // Digits and backspace pass silently; any other key warns but still reaches the box, so OK
    // checks the text again.
    if (key == QLatin1Char('\b') || (key >= QLatin1Char('0') && key <= QLatin1Char('9')))
        return;
    plat::showMessage(kWrongCountKey);
}

bool frmsetup::eventFilter(QObject* watched, QEvent* event)
{
    // Enter is consumed; backspace is handled and passed on to the box; printable keys go to the
    // handler and then to the base filter.
    if (watched == m_ui.txtspin && event->type() == QEvent::KeyPress) {
        const char16_t typed = plat::typedCharacter(static_cast<QKeyEvent*>(event));
        if (typed == 13) {
            txtspin_KeyPress(QLatin1Char('\r'));
            return true;
        }
        if (typed == 8) {
            txtspin_KeyPress(QLatin1Char('\b'));
            return false;
        }
        if (typed >= u' ')
            txtspin_KeyPress(QChar(typed));
    }
    return plat::Form::eventFilter(watched, event);
}

// ---- OK and Cancel ----------------------------------------------------------------

QString frmsetup::failedCheck()
{
    core::State& st = core::state();
    // Scales come first, then the ion, then the mode, then the count; only the first failure is
    // reported.
    if (listIndex(m_ui.CmbspC) < 0 || listIndex(m_ui.cmbspE) < 0)
        return kSetupIncomplete + kSelectScales + kSetupOptions;
    // The chosen ion is stored in shared state as a side effect, before the later checks, and is
    // -1 when the typed text names no ion.
    st.hw.IonIndex = qint16(listIndex(m_ui.cmbspion));
    if (st.hw.IonIndex < 0)
        return kSetupIncomplete + kSelectIon + kSetupOptions;
    if (!m_ui.chkdat[0]->isChecked() && !m_ui.chkdat[1]->isChecked())
        return kSetupIncomplete + kSelectMode + kSetupOptions;
    // The acquisition and the calibration window take 1 to 10 standards only.
    if (!calibrationPointCount(m_ui.txtspin->text()))
        return kPointCountRange;
    return {};
}

void frmsetup::refuse(const QString& message)
{
    plat::prompts().message({message, QString(), plat::Buttons::Ok, plat::Answer::Ok, plat::Icon::None});
    // Every refusal undoes the ReturnFlag of 1 that OK set and drops the calibration window.
    core::state().nav.ReturnFlag = 0;
    plat::windows().unload(kCalibrationWindow);
}

void frmsetup::cmdspok_Click()
{
    // OK or Cancel clicked while AcquireCalibrationPoints still runs inside an earlier OK does
    // nothing.
    if (m_running)
        return;
    core::State& st = core::state();
    // ReturnFlag is raised and the calibration window's menus are switched off before the checks;
    // the menus come back only once the checks pass.
    st.nav.ReturnFlag = 1;
    auto& registry = plat::FormRegistry::instance();
    if (auto* cal = registry.get<fmISEcli>(kCalibrationWindow))
        cal->SetMenusForNewCalibration(false);
    const QString failed = failedCheck();
    if (!failed.isEmpty()) {
        refuse(failed);
        // Only a count failure puts focus on the count box.
        if (failed == kPointCountRange)
            m_ui.txtspin->setFocus();
        return;
    }
    // With the stability box unchecked, ASD is stored as -1 and is written to the ini file below
    // with the other choices.
    if (!m_ui.chkdat[2]->isChecked())
        st.hw.ASD = -1;
    if (auto* cal = registry.get<fmISEcli>(kCalibrationWindow))
        cal->SetMenusForNewCalibration(true);

    AcquisitionSetup setup;
    setup.mvRange = listIndex(m_ui.cmbspE);
    setup.logCRange = listIndex(m_ui.CmbspC);
    // failedCheck has already confirmed that calibrationPointCount yields a value, so the
    // dereference holds.
    setup.count = *calibrationPointCount(m_ui.txtspin->text());
    setup.online = m_ui.chkdat[1]->isChecked();

    core::IniDocument ini(st.paths.IniPath);
    const QString setting = QStringLiteral("Setting");
    ini.setValue(setting, QStringLiteral("LogC"), QString::number(setup.logCRange));
    ini.setValue(setting, QStringLiteral("mV"), QString::number(setup.mvRange));
    ini.setValue(setting, QStringLiteral("Ion"), QString::number(listIndex(m_ui.cmbspion)));
    // The count taken, not the box's text: a key the count's warning let through
    // ("5x") is no part of it.
    ini.setValue(setting, QStringLiteral("CaliPtr"), QString::number(setup.count));
    ini.setValue(QStringLiteral("Hareware"), QStringLiteral("ASD"), QString::number(st.hw.ASD));
    // DataMode is 0 for keyboard input and 1 for on-line reading.
    ini.setValue(setting, QStringLiteral("DataMode"), QString::number(m_ui.chkdat[0]->isChecked() ? 0 : 1));
    ini.save();

    // Set for this run; a Cancel met during the acquisition, such as the known-slope dialog's,
    // sets it false.
    st.reading.ContinueAcquisition = true;
    st.readings.SensorFaultShown = 0;
    // The link runs only for on-line reading and is stopped whatever the acquisition's outcome.
    if (setup.online)
        core::hooks().startInterfaceLink();
    m_running = true;
    const bool taken = AcquireCalibrationPoints(setup);
    m_running = false;
    if (setup.online)
        core::hooks().stopInterfaceLink();
    // The sensor-fault flag is cleared both before and after the run, so a fault shown during it
    // is not carried on.
    st.readings.SensorFaultShown = 0;

    if (!taken) {
        // The previous calibration stays in memory as it was; the choices stay here.
        st.nav.ReturnFlag = 0;
        registry.unload(kCalibrationWindow);
        return;
    }
    // The new calibration is stamped with the current time in the configured date format.
    st.ise.NewCalibrationDate = core::formatDateTime(plat::now(), core::dateTimePicture(st.hw.DateFormat));
    // If ReturnFlag is still 1 after the acquisition, the form named by ActiveFormNumber is
    // unloaded before the calibration window is shown.
    if (st.nav.ReturnFlag == 1 && st.nav.ActiveFormNumber != core::form::None)
        core::UnloadFormByNumber(st.nav.ActiveFormNumber);
    unloadSelf();
    plat::windows().showModeless(kCalibrationWindow);
    // The new calibration is settled now, not at the pointer's first move over the
    // graph: a user who goes on by the menu bar finds it saved (or dropped), its
    // temperature and slope in use.
    if (auto* cal = registry.findAs<fmISEcli>(kCalibrationWindow))
        cal->SettleWaitingCalibration();
}

void frmsetup::cmdspcel_Click()
{
    if (m_running)
        return;
    core::NavigationState& nav = core::state().nav;
    // Cancel clears every ISE and pH stage before going back to the menu window.
    nav.IseStage.fill(0);
    nav.PhStage.fill(0);
    if (nav.ReturnFlag == 1 && nav.ActiveFormNumber != core::form::None)
        core::UnloadFormByNumber(nav.ActiveFormNumber);
    unloadSelf();
    plat::windows().showModeless(QStringLiteral("frmenu"));
}

void frmsetup::mnuOption_Click(int index)
{
    // Only Average Setting acts; the hidden Edit ASD entry does nothing.
    if (index == 0)
        lnk::AverageSetting();
}

PELLARO_REGISTER_FORM(frmsetup);

} // namespace ise
