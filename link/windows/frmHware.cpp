#include "link/windows/frmHware.h"
#include "core/exit.h"
#include "core/windows/screenparts.h"
#include "core/freeformat.h"
#include "core/fileerror.h"
#include "core/hooks.h"
#include "core/hardwaresettings.h"
#include "core/numtext.h"
#include "core/temperaturetext.h"
#include "core/windows/temperaturepair.h"
#include "core/state.h"
#include "core/tables.h"
#include "core/windows/formsize.h"
#include "core/windows/frmKARV.h"
#include "link/windows/frmInput.h"
#include "link/windows/frmPortSettings.h"
#include "platform/prompts.h"
#include "platform/qt/frame.h"
#include "platform/system.h"

#include <QCoreApplication>
#include <QFont>
#include <QEvent>
#include <QFile>
#include <QResizeEvent>
#include <cmath>

namespace lnk {

namespace {

const QString kPortEntry = QStringLiteral("Communication Port (COM%1)");
// The port search looks at COM1 to COM16; entry n - 1 is COMn.
constexpr int kHighestPort = 16;

QLabel* label(QWidget* parent, const QString& text, int l, int t, int w, int h)
{
    auto* x = new QLabel(text, parent);
    plat::Form::placeTwips(x, l, t, w, h);
    return x;
}

QLineEdit* box(QWidget* parent, const QString& text, int l, int t, int w, int h)
{
    auto* x = new QLineEdit(text, parent);
    plat::Form::placeTwips(x, l, t, w, h);
    return x;
}

QGroupBox* frame(QWidget* parent, const QString& caption, int l, int t, int w, int h)
{
    auto* x = new plat::Frame(caption, parent);
    plat::Form::placeTwips(x, l, t, w, h);
    return x;
}

} // namespace

frmHware::frmHware()
{
    setWindowTitle(QStringLiteral("Hardware Configuration"));
    // No control menu, no minimize or maximize button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    // The designed 8.25-point sans serif, so the twip layout keeps its room.
    setFont(plat::designFont(QStringLiteral("MS Sans Serif"), 8.25, false));

    menuBar = new QMenuBar(this);
    QMenu* mnuH = menuBar->addMenu(QStringLiteral("&Help"));
    mnuHelp[0] = mnuH->addAction(QStringLiteral("&Setup"));
    mnuHelp[1] = mnuH->addAction(QStringLiteral("&About"));
    connect(mnuHelp[0], &QAction::triggered, this, [this] { mnuHelp_Click(0); });
    connect(mnuHelp[1], &QAction::triggered, this, [this] { mnuHelp_Click(1); });
    m_body = new QWidget(this);
    QWidget* b = m_body;

    Fram[0] = frame(b, QStringLiteral("Channel 1 Electrode"), 240, 0, 8775, 1095);
    Chkchl[0] = new QCheckBox(QStringLiteral("pH Electrode 1 or Redox 1"), Fram[0]);
    placeTwips(Chkchl[0], 600, 280, 3855, 375);
    Label1[0] = label(Fram[0], QStringLiteral("Serial No."), 840, 750, 735, 240);
    txtNum[0] = box(Fram[0], QString(), 1560, 720, 2415, 285);
    Chkchl[1] = new QCheckBox(QStringLiteral("ISE Electrode"), Fram[0]);
    placeTwips(Chkchl[1], 5280, 240, 3255, 375);
    Label1[1] = label(Fram[0], QStringLiteral("Serial No."), 5400, 750, 735, 240);
    txtNum[1] = box(Fram[0], QString(), 6120, 720, 2415, 285);

    Fram[2] = frame(b, QStringLiteral("Channel 2 Electrode"), 240, 1200, 4700, 1095);
    Chkchl[3] = new QCheckBox(QStringLiteral("pH Electrode 2 or Redox 2"), Fram[2]);
    placeTwips(Chkchl[3], 600, 280, 3885, 300);
    Label1[2] = label(Fram[2], QStringLiteral("Serial No."), 960, 720, 735, 255);
    txtNum[2] = box(Fram[2], QString(), 1680, 720, 2055, 285);

    Fram[5] = frame(b, QStringLiteral("Port Setting"), 4920, 1200, 4095, 1095);
    lblC[9] = label(Fram[5], QStringLiteral("Port:"), 120, 405, 435, 255);
    cmbPort = new QComboBox(Fram[5]);
    placeTwips(cmbPort, 570, 360, 3315, 360);

    Fram[1] = frame(b, QStringLiteral("Temperature"), 240, 2400, 8775, 1095);
    Chkchl[2] = new QCheckBox(QStringLiteral("Temperature Sensor 1"), Fram[1]);
    placeTwips(Chkchl[2], 600, 280, 3885, 375);
    Chkchl[4] = new QCheckBox(QStringLiteral("Temperature Sensor 2"), Fram[1]);
    placeTwips(Chkchl[4], 600, 640, 3885, 375);
    lblC[0] = label(Fram[1], QStringLiteral("Default   Temperature"), 5630, 195, 1935, 255);
    lblC[0]->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    txtC[0] = box(Fram[1], QStringLiteral("22.5"), 5640, 440, 735, 285);
    txtC[2] = box(Fram[1], QStringLiteral("22.5"), 6840, 440, 735, 285);
    txtC[1] = box(Fram[1], QStringLiteral("22.5"), 5640, 760, 735, 285);
    txtC[3] = box(Fram[1], QStringLiteral("22.5"), 6840, 760, 735, 285);
    lblC[1] = label(Fram[1], QStringLiteral("\u00b0C"), 6420, 600, 255, 255);
    lblC[4] = label(Fram[1], QStringLiteral("\u00b0F"), 7620, 600, 255, 255);

    Fram[3] = frame(b, QStringLiteral("Detected Ion"), 240, 3600, 4695, 1095);
    cmbIon = new QComboBox(Fram[3]);
    placeTwips(cmbIon, 1200, 360, 2775, 480);
    cmbIon->setEditable(true);
    cmbIon->setInsertPolicy(QComboBox::NoInsert);
    cmbIon->setCompleter(nullptr);

    Fram[4] = frame(b, QStringLiteral("Reference Electrode"), 4920, 3600, 4095, 1095);
    lblC[6] = label(Fram[4], QStringLiteral("Type"), 120, 480, 375, 255);
    txtC[5] = box(Fram[4], QString(), 600, 480, 1335, 285);
    lblC[7] = label(Fram[4], QStringLiteral("Serial No."), 2040, 480, 735, 255);
    txtC[4] = box(Fram[4], QString(), 2760, 480, 1215, 285);

    for (int i = 0; i < 2; ++i) {
        Panel3D1[std::size_t(i)] = new QFrame(b);
        Panel3D1[std::size_t(i)]->setFrameShape(QFrame::Panel);
        Panel3D1[std::size_t(i)]->setFrameShadow(QFrame::Raised);
    }
    placeTwips(Panel3D1[1], 240, 4800, 8775, 495);
    Label3 = label(Panel3D1[1], QStringLiteral("ISAB/Notes"), 60, 200, 950, 240);
    lblC[8] = label(Panel3D1[1], QStringLiteral("(If ISAB is in use, please type in the details)"), 1080, 200, 3075, 255);
    txtISAB = box(Panel3D1[1], QStringLiteral("No ISAB"), 4140, 150, 4575, 300);
    // Our face runs wider than the designed one: the hint keeps its whole
    // caption and the box gives way by the difference, keeping its right edge.
    const int hintTwips = (lblC[8]->fontMetrics().horizontalAdvance(lblC[8]->text()) + 4) * plat::kTwipsPerPixel;
    if (1080 + hintTwips > 4140) {
        const int left = 1080 + hintTwips;
        placeTwips(lblC[8], 1080, 200, hintTwips, 255);
        placeTwips(txtISAB, left, 150, 4140 + 4575 - left, 300);
    }

    placeTwips(Panel3D1[0], 240, 5280, 8800, 495);
    Label4 = label(Panel3D1[0], QStringLiteral("Date Format"), 60, 200, 1100, 240);
    CmbFormat = new QComboBox(Panel3D1[0]);
    placeTwips(CmbFormat, 1120, 130, 950, 315);
    Label2[0] = label(Panel3D1[0], QString(), 2160, 200, 1395, 255);
    Label2[1] = label(Panel3D1[0], QStringLiteral("Operator Name:"), 4080, 200, 1395, 255);
    txtOp = box(Panel3D1[0], QString(), 5505, 150, 3220, 285);

    cmdHware[0] = new QPushButton(QStringLiteral("Back"), b);
    placeTwips(cmdHware[0], 2430, 5880, 1335, 375);
    cmdHware[1] = new QPushButton(QStringLiteral("Exit"), b);
    placeTwips(cmdHware[1], 4920, 5880, 1335, 375);

    // At design boxes 0 and 3 are ticked.
    Chkchl[0]->setChecked(true);
    Chkchl[3]->setChecked(true);

    for (int i = 0; i < 5; ++i)
        connect(Chkchl[std::size_t(i)], &QCheckBox::toggled, this, [this, i] { Chkchl_Click(i); });
    connect(cmbIon, &QComboBox::activated, this, &frmHware::cmbIon_Click);
    connect(cmbIon, &QComboBox::editTextChanged, this, [this](const QString& text) {
        // Choosing "Custom" shows that entry's text for a moment; what was shown
        // before it is what a cancelled entry goes back to.
        if (cmbIon->currentIndex() != core::kCustomIon || text != cmbIon->itemText(core::kCustomIon))
            rememberIon();
    });
    connect(cmbPort, &QComboBox::activated, this, &frmHware::cmbPort_Click);
    connect(CmbFormat, &QComboBox::activated, this, &frmHware::CmbFormat_Click);
    for (int i = 0; i < 2; ++i) {
        cmdHware[std::size_t(i)]->setAutoDefault(false);
        connect(cmdHware[std::size_t(i)], &QPushButton::clicked, this, [this, i] { cmdHware_Click(i); });
    }
    for (int i = 0; i < 6; ++i)
        connect(txtC[std::size_t(i)], &QLineEdit::returnPressed, this, [this, i] { txtC_Enter(i); });
    // Each electrode's default in °C and °F shows one temperature: the °C text is
    // what the settings keep.
    for (std::size_t i : {0u, 1u})
        new core::TemperaturePair(txtC[i], txtC[i + 2], core::TemperatureForm::OneDecimal);

    const int menuHeight = menuBar->sizeHint().height();
    setMinimumSize(0, 0);
    resize(9315 / plat::kTwipsPerPixel, 6345 / plat::kTwipsPerPixel + menuHeight);
}

void frmHware::resizeEvent(QResizeEvent* event)
{
    const int menuHeight = menuBar->sizeHint().height();
    menuBar->setGeometry(0, 0, event->size().width(), menuHeight);
    m_body->setGeometry(0, menuHeight, event->size().width(), qMax(0, event->size().height() - menuHeight));
    plat::Form::resizeEvent(event);
}

namespace {

const QString kTemperatureOutOfRange = QStringLiteral("Data out of range, please try again");

// A temperature converted in single precision; nothing when the typed value or
// the result does not fit it, or the typed value holds a decimal comma (also one
// left at the end, which the settings would keep as typed).
QString convertedTemperature(const QString& text, bool toFahrenheit)
{
    if (!core::enteredNumber(text))
        return {};
    return core::otherUnitText(text, toFahrenheit, core::TemperatureForm::OneDecimal);
}

} // namespace

QString frmHware::fahrenheitOf(const QString& celsiusText) const { return convertedTemperature(celsiusText, true); }

QString frmHware::celsiusOf(const QString& fahrenheitText) const { return convertedTemperature(fahrenheitText, false); }

void frmHware::showDate()
{
    const qint16 format = CmbFormat->currentIndex() == 1 ? 1 : 0;
    Label2[0]->setText(core::formatDateTime(plat::now(), core::dateTimePicture(format)));
}

void frmHware::setTemperatureHeading()
{
    const bool hideHeading = Chkchl[2]->isChecked() && (Chkchl[4]->isChecked() || !Chkchl[4]->isEnabled())
                             && txtC[1]->isHidden();
    for (int i : {0, 1, 4})
        lblC[std::size_t(i)]->setVisible(!hideHeading);
}

void frmHware::setSerialBox(int index, bool visible)
{
    Label1[std::size_t(index)]->setVisible(visible);
    txtNum[std::size_t(index)]->setVisible(visible);
}

void frmHware::moveDatePanel(int top)
{
    placeTwips(Panel3D1[0], 240, top, 8800, 495);
    // Back and Exit stay their designed distance below the panel where it moves down.
    const int buttons = qMax(5880, top + 495 + 105);
    placeTwips(cmdHware[0], 2430, buttons, 1335, 375);
    placeTwips(cmdHware[1], 4920, buttons, 1335, 375);
}

void frmHware::setIonSideEnabled(bool enabled)
{
    Fram[3]->setEnabled(enabled);
    Fram[4]->setEnabled(enabled);
    cmbIon->setEnabled(enabled);
    txtC[4]->setEnabled(enabled);
    txtC[5]->setEnabled(enabled);
}

int frmHware::ionListIndex() const
{
    const int i = cmbIon->currentIndex();
    return (i >= 0 && cmbIon->currentText() == cmbIon->itemText(i)) ? i : -1;
}

void frmHware::onLoad()
{
    core::State& s = core::state();
    const core::HardwareSettings& hw = s.hw;
    core::SizeFormToScreen(this, 0.82f);

    cmbPort->clear();
    // A port above COM4 chosen earlier keeps its entry; a hand-edited position
    // beyond any port leaves the list without a selection.
    const bool stored = hw.PortSetting >= 0 && hw.PortSetting < kHighestPort;
    showPortEntries(stored ? hw.PortSetting + 1 : 0);
    cmbPort->setCurrentIndex(stored ? hw.PortSetting : -1);

    cmbIon->clear();
    for (int i = 0; i < core::kCustomIon; ++i)
        cmbIon->addItem(s.ions.IonNames[std::size_t(i)]);
    cmbIon->addItem(QStringLiteral("Custom"));
    cmbIon->setCurrentIndex(-1);

    s.nav.ReturnFlag = 0;

    CmbFormat->clear();
    CmbFormat->addItems({QStringLiteral("Europe"), QStringLiteral("USA")});
    // Every date of the program is day first only for 0, so any other stored
    // value shows as "USA", the format in use.
    CmbFormat->setCurrentIndex(hw.DateFormat == 0 ? 0 : 1);
    showDate();

    Panel3D1[1]->setEnabled(true);
    txtNum[0]->setText(hw.SerialNumbers[1]);
    txtNum[1]->setText(hw.SerialNumbers[0]);
    txtNum[2]->setText(hw.SerialNumbers[2]);
    txtC[5]->setText(hw.ReferenceElectrode[0]);
    txtC[4]->setText(hw.ReferenceElectrode[1]);
    txtOp->setText(hw.Operator);
    // Every box starts from the settings, shown or hidden, so that Back never
    // stores a design text in place of a stored value.
    txtISAB->setText(hw.ISAB);
    txtC[0]->setText(hw.DefaultTemperatures[1]);
    txtC[2]->setText(fahrenheitOf(hw.DefaultTemperatures[1]));
    txtC[1]->setText(hw.DefaultTemperatures[2]);
    txtC[3]->setText(fahrenheitOf(hw.DefaultTemperatures[2]));

    for (int i = 0; i <= 4; ++i) {
        const bool on = hw.ChannelEnabled[std::size_t(i)] == 1;
        Chkchl[std::size_t(i)]->setChecked(on); // runs the click handling on a change
        switch (i) {
        case 0:
            if (on) {
                setSerialBox(0, true);
                setSerialBox(1, false);
                Panel3D1[1]->setVisible(false);
                moveDatePanel(5060);
                setIonSideEnabled(false);
            } else {
                setSerialBox(0, false);
                setSerialBox(1, false);
            }
            break;
        case 1:
            if (on) {
                setSerialBox(1, true);
                setSerialBox(0, false);
                if (hw.IonIndex == core::kCustomIon) {
                    cmbIon->setCurrentIndex(core::kCustomIon);
                    cmbIon->setEditText(hw.CustomIon);
                } else {
                    cmbIon->setCurrentIndex(hw.IonIndex >= 0 && hw.IonIndex < core::kIonCount ? hw.IonIndex : -1);
                }
                Panel3D1[1]->setVisible(true);
                txtISAB->setText(hw.ISAB);
                moveDatePanel(5400);
                setIonSideEnabled(true);
            }
            break;
        case 2:
            if (on) {
                txtC[0]->setVisible(false);
                txtC[2]->setVisible(false);
                for (int k : {0, 1, 4})
                    lblC[std::size_t(k)]->setVisible(true);
            } else {
                txtC[0]->setText(hw.DefaultTemperatures[1]);
                txtC[2]->setText(fahrenheitOf(hw.DefaultTemperatures[1]));
            }
            break;
        case 3:
            setSerialBox(2, on);
            break;
        case 4:
            if (on) {
                txtC[1]->setVisible(false);
                txtC[3]->setVisible(false);
            } else {
                txtC[1]->setText(hw.DefaultTemperatures[2]);
                txtC[3]->setText(fahrenheitOf(hw.DefaultTemperatures[2]));
            }
            break;
        }
        if (hw.ChannelEnabled[0] == 0 && hw.ChannelEnabled[1] == 0) {
            setSerialBox(0, true);
            setSerialBox(1, false);
            Chkchl[1]->setChecked(false);
            Chkchl[4]->setVisible(true);
            txtC[1]->setVisible(true);
            lblC[1]->setVisible(true);
        }
    }
    followElectrodeTwoTicks();
    rememberIon();
    s.nav.ReturnFlag = 1;
}


// Electrode 2's default follows the ticks as they stand, whatever their order: on
// show while sensor 2 is not in use, unless the ISE electrode has channel 1 and pH
// electrode 2 is not in use (nothing then takes it). So with pH electrode 2 beside
// the ISE electrode the box that Back asks for is on show, and a box nobody needs
// is neither shown nor judged.
void frmHware::followElectrodeTwoTicks()
{
    const bool shown = !Chkchl[4]->isChecked() && (Chkchl[3]->isChecked() || !Chkchl[1]->isChecked());
    txtC[1]->setVisible(shown);
    txtC[3]->setVisible(shown);
    setTemperatureHeading();
}

// A default-temperature pair (°C and °F) of electrode 1 or 2: shown with the
// stored value while its sensor is not in use, hidden while it is.
void frmHware::showDefaultTemperature(int electrode, bool show)
{
    QLineEdit* celsius = txtC[std::size_t(electrode - 1)];
    QLineEdit* fahrenheit = txtC[std::size_t(electrode + 1)];
    celsius->setVisible(show);
    fahrenheit->setVisible(show);
    if (show) {
        const QString& stored = core::state().hw.DefaultTemperatures[std::size_t(electrode)];
        celsius->setText(stored);
        fahrenheit->setText(fahrenheitOf(stored));
    }
}

void frmHware::Chkchl_Click(int index)
{
    const core::HardwareSettings& hw = core::state().hw;
    const bool on = Chkchl[std::size_t(index)]->isChecked();
    switch (index) {
    case 0:
        if (on) {
            Chkchl[1]->setChecked(false); // its own click handling runs first
            setSerialBox(0, true);
            setSerialBox(1, false);
            Chkchl[4]->setEnabled(true);
            txtC[1]->setVisible(true);
            txtC[3]->setVisible(true);
            Panel3D1[1]->setVisible(false);
            moveDatePanel(5060);
            setIonSideEnabled(false);
        } else {
            setSerialBox(0, false);
        }
        break;
    case 1:
        if (on) {
            Chkchl[0]->setChecked(false);
            setSerialBox(1, true);
            setSerialBox(0, false);
            setIonSideEnabled(true);
            if (hw.IonIndex >= 0 && hw.IonIndex < core::kIonCount) {
                // The stored ion is the one chosen before: a cancelled custom-ion
                // entry keeps the stored custom ion.
                m_ionBefore = {hw.IonIndex, hw.IonIndex == core::kCustomIon ? hw.CustomIon
                                                                           : cmbIon->itemText(hw.IonIndex)};
                cmbIon->setCurrentIndex(hw.IonIndex);
                cmbIon_Click();
            } else {
                cmbIon->setCurrentIndex(-1);
            }
            Panel3D1[1]->setVisible(true);
            txtISAB->setText(hw.ISAB);
            moveDatePanel(5400);
            Chkchl[4]->setEnabled(false);
            txtC[1]->setVisible(false);
            txtC[3]->setVisible(false);
        } else {
            setSerialBox(1, false);
        }
        break;
    case 2:
        showDefaultTemperature(1, !on);
        if (!on)
            txtC[0]->setFocus();
        break;
    case 3:
        setSerialBox(2, on);
        if (on)
            Chkchl[4]->setEnabled(true);
        break;
    case 4:
        showDefaultTemperature(2, !on);
        break;
    }
    followElectrodeTwoTicks();
}

void frmHware::cmbIon_Click()
{
    core::State& s = core::state();
    if (cmbIon->currentIndex() != core::kCustomIon || s.nav.ReturnFlag != 1)
        return;
    const IonShown before = m_ionBefore;
    bool named = false;
    auto* input = plat::FormRegistry::instance().get<frmInput>(QStringLiteral("frmInput"));
    const QMetaObject::Connection namedConnection =
        input ? connect(input, &frmInput::customIonNamed, this, [&named] { named = true; }) : QMetaObject::Connection();
    plat::windows().showModal(QStringLiteral("frmInput"));
    disconnect(namedConnection);
    if (named) {
        cmbIon->setEditText(s.hw.CustomIon);
        m_ionBefore = {core::kCustomIon, s.hw.CustomIon};
    } else {
        // Cancel or Escape: the ion chosen before stays, and Back stores it.
        cmbIon->setCurrentIndex(before.index);
        cmbIon->setEditText(before.text);
        m_ionBefore = before;
    }
}

void frmHware::rememberIon() { m_ionBefore = {cmbIon->currentIndex(), cmbIon->currentText()}; }

void frmHware::cmbPort_Click()
{
    core::State& s = core::state();
    if (s.nav.ReturnFlag != 1)
        return;
    if (cmbPort->currentText() == kPortEntry.arg(s.link.PortNumber))
        return;
    if (!frmPortSettings::PrepareForModalShow())
        return;
    plat::windows().showModal(QStringLiteral("frmPortSettings"));
    // A port above COM4 (a device mapped in the user's settings) gets its entry,
    // so the list names it and its position is what Back stores.
    showPortEntries(s.link.PortNumber);
    cmbPort->setCurrentIndex(cmbPort->findText(kPortEntry.arg(s.link.PortNumber)));
}

void frmHware::showPortEntries(int highest)
{
    const int last = qBound(4, highest, kHighestPort);
    for (int n = cmbPort->count() + 1; n <= last; ++n)
        cmbPort->addItem(kPortEntry.arg(n));
}

void frmHware::CmbFormat_Click()
{
    core::state().hw.DateFormat = qint16(CmbFormat->currentIndex());
    showDate();
}

void frmHware::txtC_Enter(int index)
{
    if (index <= 3) {
        // A number beyond single precision is refused as the overflow it is; the
        // other box keeps its value.
        const QString other = index < 2 ? fahrenheitOf(txtC[std::size_t(index)]->text())
                                        : celsiusOf(txtC[std::size_t(index)]->text());
        if (other.isEmpty())
            plat::showMessage(kTemperatureOutOfRange);
        else
            txtC[std::size_t(index < 2 ? index + 2 : index - 2)]->setText(other);
        return;
    }
    if (index == 5)
        txtC[4]->setFocus();
}

void frmHware::mnuHelp_Click(int index)
{
    if (index == 1) {
        core::ShowAboutBox();
        return;
    }
    const QString path = core::state().paths.TextFolder + QStringLiteral("Hware.TXT");
    QFile file(path);
    // A missing or unreadable help text is reported; the dialog stays usable.
    if (!file.exists()) {
        plat::prompts().message({core::fileNotFoundText(path), plat::kAppTitle, plat::Buttons::Ok, plat::Answer::Ok,
                                 plat::Icon::Warning});
        return;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        core::showFileError(core::fileErrorOf(file), QStringLiteral("Opening"), path, plat::kAppTitle);
        return;
    }
    core::ShowTextViewer(core::viewerText(core::readFreeFormatFields(file.readAll())));
}

void frmHware::cmdHware_Click(int index)
{
    core::State& s = core::state();
    s.nav.ReturnFlag = 0;
    if (index == 1) {
        if (core::confirmExit()) {
            core::EndProgram();
            return;
        }
        s.nav.ReturnFlag = 1; // the window stays fully usable
        return;
    }
    if (!back()) {
        s.nav.ReturnFlag = 1;
        return;
    }
    unloadSelf();
    plat::windows().showModeless(QStringLiteral("frmtxt"));
}

// A default is missing when either of its boxes was left without a number: the
// pair shows an emptied °F as -17.8 °C (an empty text reads 0), a default nobody
// typed. A °F box the pair itself left empty, for a °C beyond single precision in
// °F, is no such box: that °C is kept as typed. The box without a number gets the
// focus, its text selected, so what is typed there replaces it.
bool frmHware::askDefaultIfMissing(int electrode)
{
    QLineEdit* celsius = txtC[std::size_t(electrode - 1)];
    QLineEdit* fahrenheit = txtC[std::size_t(electrode + 1)];
    const bool fahrenheitLeftEmpty =
        !core::holdsNumber(fahrenheit->text())
        && !core::otherUnitText(celsius->text(), true, core::TemperatureForm::OneDecimal).isEmpty();
    QLineEdit* missing = !core::holdsNumber(celsius->text()) ? celsius
                         : fahrenheitLeftEmpty               ? fahrenheit
                                                             : nullptr;
    if (!missing)
        return true;
    plat::prompts().message(
        {QStringLiteral("You need to select the temperature channel or input a default for the electrode %1")
             .arg(electrode),
         QString()});
    plat::focusForRetyping(missing);
    return false;
}

bool frmHware::back()
{
    // A refusal about a box puts the focus there: the box is on show.
    auto refuse = [](const char* text, QLineEdit* box = nullptr) {
        plat::prompts().message({QString::fromLatin1(text), QString()});
        if (box)
            box->setFocus();
        return false;
    };
    const bool ph1 = Chkchl[0]->isChecked();
    const bool ise = Chkchl[1]->isChecked();
    const bool sensor1 = Chkchl[2]->isChecked();
    const bool ph2 = Chkchl[3]->isChecked();
    const bool sensor2 = Chkchl[4]->isChecked();
    // Every check first: a refused Back takes nothing from the boxes.
    if (!ph1 && !ise && !ph2)
        return refuse("Please select one electrode.");
    // The settings keep a default temperature as typed, and every screen reads the
    // number before a decimal comma: one typed in either unit is refused, also at the
    // end, before the °C box it left empty counts as missing. Only the boxes on
    // show: a hidden one keeps what the settings hold, and nobody can mend it here.
    for (std::size_t i : {0u, 2u, 1u, 3u}) {
        if (!txtC[i]->isHidden() && !core::enteredNumber(txtC[i]->text())) {
            plat::showMessage(kTemperatureOutOfRange);
            txtC[i]->setFocus();
            return false;
        }
    }
    if ((ph1 || ise) && !sensor1 && !askDefaultIfMissing(1))
        return false;
    if (ise && ionListIndex() < 0 && cmbIon->currentText().isEmpty())
        return refuse("You need to select an detected ion for the ISE measurement");
    if (ph2 && !sensor2 && !askDefaultIfMissing(2))
        return false;

    core::State& s = core::state();
    core::HardwareSettings& hw = s.hw;
    hw.Operator = txtOp->text();
    hw.ISAB = txtISAB->text();
    hw.ReferenceElectrode[0] = txtC[5]->text();
    hw.ReferenceElectrode[1] = txtC[4]->text();
    hw.PortSetting = qint16(cmbPort->currentIndex());
    hw.DateFormat = CmbFormat->currentIndex() == 1 ? 1 : 0;
    if (ph1)
        hw.SerialNumbers[1] = txtNum[0]->text();
    if (ise) {
        const int ion = ionListIndex();
        hw.IonIndex = qint16(ion < 0 ? core::kCustomIon : ion);
        hw.SerialNumbers[0] = txtNum[1]->text();
    }
    if (ph2)
        hw.SerialNumbers[2] = txtNum[2]->text();
    for (int i = 0; i <= 4; ++i)
        hw.ChannelEnabled[std::size_t(i)] = Chkchl[std::size_t(i)]->isChecked() ? 1 : 0;
    hw.DefaultTemperatures[1] = txtC[0]->text();
    hw.DefaultTemperatures[2] = txtC[1]->text();
    s.calInfo.CalOperator = hw.Operator;
    hw.NetworkPrinter = 1;
    s.calInfo.CalReference = hw.ReferenceElectrode;
    s.calInfo.CalSerials = hw.SerialNumbers;
    core::WriteHardwareSettings(); // one write; a failure has shown its message
    s.ise.CalibrationTemperature = hw.DefaultTemperatures[1];
    return true;
}

PELLARO_REGISTER_FORM(frmHware);

} // namespace lnk
