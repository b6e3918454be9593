#include "link/windows/frmPortSettings.h"
#include "core/numtext.h"
#include "core/state.h"
#include "platform/prompts.h"
#include "platform/system.h"

#include <QApplication>
#include <QFont>
#include <QKeySequence>

namespace lnk {

namespace {
const QStringList kBitRates{QStringLiteral("300"),  QStringLiteral("1200"),  QStringLiteral("2400"),
                            QStringLiteral("4800"), QStringLiteral("9600"),  QStringLiteral("19200"),
                            QStringLiteral("57600"), QStringLiteral("115200")};
const QString kName = QStringLiteral("frmPortSettings");
}

frmPortSettings::frmPortSettings()
{
    setWindowTitle(QStringLiteral("Comm Port Setup"));
    // No control menu and no maximize button, hence no close box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint);

    // The designed 8.25-point sans serif, so the twip layout keeps its room.
    setFont(plat::designFont(QStringLiteral("MS Sans Serif"), 8.25, false));

    fraPort = new QGroupBox(QStringLiteral("Comm Port"), this);
    placeTwips(fraPort, 120, 120, 1332, 612);
    cboPort = new QComboBox(fraPort);
    placeTwips(cboPort, 120, 240, 1092, 288);

    fraBitRate = new QGroupBox(QStringLiteral("Bit Rate"), this);
    placeTwips(fraBitRate, 1680, 120, 1332, 612);
    cboBitRate = new QComboBox(fraBitRate);
    placeTwips(cboBitRate, 120, 240, 1092, 288);

    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    placeTwips(cmdCancel, 240, 960, 1092, 492);
    cmdCancel->setShortcut(QKeySequence(Qt::Key_Escape));
    cmdCancel->setAutoDefault(false);
    connect(cmdCancel, &QPushButton::clicked, this, &frmPortSettings::cmdCancel_Click);

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    placeTwips(cmdOK, 2040, 960, 972, 492);
    cmdOK->setAutoDefault(false);
    connect(cmdOK, &QPushButton::clicked, this, &frmPortSettings::cmdOK_Click);

    txtStatus = new QPlainTextEdit(this);
    placeTwips(txtStatus, 240, 1560, 2772, 612);
    txtStatus->setReadOnly(true);

    MSComm1 = new SerialLink(this);
    connect(MSComm1, &SerialLink::statusTextChanged, txtStatus, &QPlainTextEdit::setPlainText);

    const plat::ScreenTwips screen = plat::screenTwips();
    setGeometryTwips((screen.width - 3180) / 2, (screen.height - 2265) / 2, 3180, 2265);
    setFixedSize(size());
    setWindowState(Qt::WindowMinimized); // the design state
}

void frmPortSettings::onLoad()
{
    core::LinkSettings& ls = core::state().link;
    LoadPortSettings();
    EnumerateComPorts();
    ls.PortInList = false;
    MSComm1->setStatusText(QString());
    ls.PortInList = ls.PortList.contains(QStringLiteral("COM%1").arg(ls.PortNumber));
    ls.PortValid = fncCheckForValidPort();

    cboPort->clear();
    cboPort->addItems(ls.PortList);
    // The lists show the settings in force, so OK without touching them keeps them.
    const int stored = ls.PortList.indexOf(QStringLiteral("COM%1").arg(ls.PortNumber));
    cboPort->setCurrentIndex(stored >= 0 ? stored : 0);
    cboBitRate->clear();
    cboBitRate->addItems(kBitRates);
    const int rate = kBitRates.indexOf(QString::number(ls.BitRate));
    cboBitRate->setCurrentIndex(rate >= 0 ? rate : 4);
}

void frmPortSettings::onUnload() { MSComm1->abortCycle(); }

void frmPortSettings::stopTimer() { MSComm1->stopPolling(); }

bool frmPortSettings::fncInitializeComPort(qint32 bitRate, qint16 portNumber)
{
    return MSComm1->fncInitializeComPort(bitRate, portNumber);
}

void frmPortSettings::showOrdinary(bool normalSize)
{
    if (isVisible()) {
        if (normalSize)
            setWindowState(windowState() & ~Qt::WindowMinimized);
        return;
    }
    QWidget* modal = QApplication::activeModalWidget();
    const bool overModal = modal && modal != this;
    setWindowModality(overModal ? Qt::ApplicationModal : Qt::NonModal);
    // A minimized window over a modal one would block the program unseen.
    if (normalSize || overModal)
        setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
}

bool frmPortSettings::fncCheckForValidPort()
{
    core::LinkSettings& ls = core::state().link;
    bool valid = true;
    if (ls.PortNumber <= 0) {
        showOrdinary(false);
        cboPort->setCurrentIndex(-1);
        MSComm1->setStatusText(QStringLiteral("Please select a COM port."));
        valid = false;
    }
    if (!ls.PortInList) {
        showOrdinary(false);
        cboPort->setCurrentIndex(-1);
        MSComm1->setStatusText(unavailableText(ls.PortNumber));
        valid = false;
    }
    if (!MSComm1->statusText().isEmpty())
        valid = false;
    return valid;
}

void frmPortSettings::ApplyPortDialog()
{
    core::LinkSettings& ls = core::state().link;
    ls.BitRate = qint32(core::leadingNumber(cboBitRate->currentText()));
    const auto port = core::toInt16(portNumberOfEntry(cboPort->currentText()));
    ls.PortNumber = port.value_or(0);
    fncInitializeComPort(ls.BitRate, ls.PortNumber);
}

void frmPortSettings::cmdOK_Click()
{
    core::LinkSettings& ls = core::state().link;
    MSComm1->setStatusText(QString());
    ApplyPortDialog();
    ls.PortInList = ls.PortList.contains(QStringLiteral("COM%1").arg(ls.PortNumber));
    ls.PortValid = fncCheckForValidPort();
    if (ls.PortValid) {
        // Stored at once, so the next link start uses the confirmed choice.
        SavePortSettings();
        plat::prompts().message({QStringLiteral("The test on Comm%1 is successful.").arg(ls.PortNumber), QString()});
        hide();
    } else {
        cboPort->setCurrentIndex(-1);
    }
}

void frmPortSettings::cmdCancel_Click() { hide(); }

void frmPortSettings::SetBitRateComboBox()
{
    if (cboBitRate->currentIndex() >= 0)
        return;
    const qint32 rate = core::state().link.BitRate;
    for (int i = 0; i < cboBitRate->count(); ++i) {
        cboBitRate->setCurrentIndex(i);
        if (qint64(core::leadingNumber(cboBitRate->itemText(i))) == rate)
            break;
    }
}

void frmPortSettings::SetPortComboBox()
{
    if (cboPort->currentIndex() >= 0)
        return;
    const qint16 port = core::state().link.PortNumber;
    for (int i = 0; i < cboPort->count(); ++i) {
        cboPort->setCurrentIndex(i);
        if (portNumberOfEntry(cboPort->itemText(i)) == port)
            break;
    }
}

frmPortSettings* portSettings() { return plat::FormRegistry::instance().get<frmPortSettings>(kName); }

bool fncPortOpen()
{
    frmPortSettings* f = portSettings();
    return f && f->PortOpen();
}

void StartInterfaceLink()
{
    core::State& s = core::state();
    s.readings.InterfaceReadings = {};
    frmPortSettings* f = portSettings();
    if (!f)
        return;
    f->MSComm1->startPolling();
    f->setWindowState(f->windowState() | Qt::WindowMinimized);
    LoadPortSettings();
    const bool opened = f->fncInitializeComPort(s.link.BitRate, s.link.PortNumber);
    f->SetBitRateComboBox();
    f->SetPortComboBox();
    f->MSComm1->SetCommTimeoutsFromBitRate(s.link.BitRate);
    // A port that would not open (held by another program, no access rights) is
    // not valid, whatever the load's check found: the user must see why.
    if (!opened)
        s.link.PortValid = false;
    if (s.link.PortValid)
        f->hide();
    else
        f->showOrdinary(true);
}

void StopInterfaceLink()
{
    plat::FormRegistry& reg = plat::FormRegistry::instance();
    frmPortSettings* f = reg.findAs<frmPortSettings>(kName);
    // Without the window no link ran since the settings were last stored; the
    // settings in memory may be stale then and must not overwrite the store.
    if (!f)
        return;
    f->MSComm1->stopPolling();
    f->MSComm1->closePort();
    SavePortSettings();
    reg.unload(kName);
}

PELLARO_REGISTER_FORM(frmPortSettings);

} // namespace lnk
