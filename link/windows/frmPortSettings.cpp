#include "link/windows/frmPortSettings.h"
#include "core/numtext.h"
#include "core/state.h"
#include "platform/prompts.h"
#include "platform/qt/frame.h"
#include "platform/system.h"

#include <QApplication>
#include <QFont>
#include <QKeySequence>
#include <QPointer>
#include <QScopedValueRollback>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTimer>

namespace lnk {

namespace {
const QStringList kBitRates{QStringLiteral("300"),  QStringLiteral("1200"),  QStringLiteral("2400"),
                            QStringLiteral("4800"), QStringLiteral("9600"),  QStringLiteral("19200"),
                            QStringLiteral("57600"), QStringLiteral("115200")};
const QString kName = QStringLiteral("frmPortSettings");
bool g_loadForModal = false;
}

QString absentEntry(int portNumber) { return QStringLiteral("COM%1 (absent)").arg(portNumber); }

frmPortSettings::frmPortSettings()
{
    setWindowTitle(QStringLiteral("Comm Port Setup"));
    // No control menu and no maximize button, hence no close box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint);

    // The designed 8.25-point sans serif, so the twip layout keeps its room.
    setFont(plat::designFont(QStringLiteral("MS Sans Serif"), 8.25, false));

    fraPort = new plat::Frame(QStringLiteral("Comm Port"), this);
    cboPort = new QComboBox(fraPort);
    fraBitRate = new plat::Frame(QStringLiteral("Bit Rate"), this);
    cboBitRate = new QComboBox(fraBitRate);

    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setShortcut(QKeySequence(Qt::Key_Escape));
    cmdCancel->setAutoDefault(false);
    connect(cmdCancel, &QPushButton::clicked, this, &frmPortSettings::cmdCancel_Click);

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setAutoDefault(false);
    connect(cmdOK, &QPushButton::clicked, this, &frmPortSettings::cmdOK_Click);

    txtStatus = new QPlainTextEdit(this);
    plat::makeReadout(txtStatus);
    const int width = placeControls();

    // The status reaches the box only while the window is on screen (showEvent
    // catches up): a hidden window costs the link nothing.
    connect(&link(), &LinkService::statusTextChanged, this, [this](const QString& text) {
        if (isVisible())
            txtStatus->setPlainText(text);
    });
    connect(&link(), &LinkService::linkStarted, this, &frmPortSettings::onLinkStarted);

    const plat::ScreenTwips screen = plat::screenTwips();
    setGeometryTwips((screen.width - width) / 2, (screen.height - 2265) / 2, width, 2265);
    setFixedSize(size());
    setWindowState(Qt::WindowMinimized); // the design state
}

int frmPortSettings::placeControls()
{
    // The designed 3180 twips, widened where our fonts need more: the port list
    // for its longest entry, the window for its caption in the title bar (with
    // room for the window manager's buttons).
    const int t = plat::kTwipsPerPixel;
    QStyleOptionComboBox option;
    option.initFrom(cboPort);
    const int entry = cboPort->fontMetrics().horizontalAdvance(absentEntry(16));
    const QSize combo = cboPort->style()->sizeFromContents(QStyle::CT_ComboBox, &option,
                                                          QSize(entry, cboPort->fontMetrics().height()), cboPort);
    const int comboWidth = qMax(1092, (combo.width() + 2) * t);
    const int frameWidth = comboWidth + 240;
    const int right = 1680 - 1332 + 2 * frameWidth;
    QFont titleFont = QApplication::font();
    titleFont.setBold(true);
    const int titleBar = qMax(18, style()->pixelMetric(QStyle::PM_TitleBarHeight));
    const int title = (QFontMetrics(titleFont).horizontalAdvance(windowTitle()) + 4 * titleBar) * t;
    const int width = qMax(right + 168, title);

    placeTwips(fraPort, 120, 120, frameWidth, 612);
    placeTwips(cboPort, 120, 240, comboWidth, 288);
    placeTwips(fraBitRate, right - frameWidth, 120, frameWidth, 612);
    placeTwips(cboBitRate, 120, 240, comboWidth, 288);
    placeTwips(cmdCancel, 240, 960, 1092, 492);
    placeTwips(cmdOK, width - 168 - 972, 960, 972, 492);
    placeTwips(txtStatus, 240, 1560, width - 168 - 240, 612);
    return width;
}

void frmPortSettings::onLoad()
{
    core::LinkSettings& ls = core::state().link;
    LoadPortSettings();
    // A fault the user has already dismissed is not reported again while it lasts.
    m_quietLoad = g_loadForModal || link().portFaultAcknowledged(ls.PortNumber);
    EnumerateComPorts();
    ls.PortInList = false;
    link().setStatusText(QString());
    ls.PortInList = ls.PortList.contains(QStringLiteral("COM%1").arg(ls.PortNumber));
    ls.PortValid = fncCheckForValidPort();

    cboPort->clear();
    cboPort->addItems(ls.PortList);
    // The stored port stays on the list while its device is absent: the link
    // watches it and opens it when the device appears.
    if (!ls.PortInList && ls.PortNumber > 0)
        cboPort->addItem(absentEntry(ls.PortNumber));
    // The lists show the settings in force, so OK without touching them keeps them.
    int stored = ls.PortList.indexOf(QStringLiteral("COM%1").arg(ls.PortNumber));
    if (stored < 0)
        stored = cboPort->findText(absentEntry(ls.PortNumber));
    cboPort->setCurrentIndex(stored >= 0 ? stored : 0);
    cboBitRate->clear();
    cboBitRate->addItems(kBitRates);
    const int rate = kBitRates.indexOf(QString::number(ls.BitRate));
    cboBitRate->setCurrentIndex(rate >= 0 ? rate : 4);
    m_quietLoad = false;
}

void frmPortSettings::onUnload()
{
    m_showRequested = false; // an unloaded window never comes up
    link().abortCycle();
    // An unloaded window whose own button is still being handled lives on until
    // then; it must not react to the link meanwhile.
    disconnect(&link(), nullptr, this, nullptr);
}

void frmPortSettings::showEvent(QShowEvent* event)
{
    if (txtStatus->toPlainText() != link().statusText())
        txtStatus->setPlainText(link().statusText());
    plat::Form::showEvent(event);
}

void frmPortSettings::stopTimer() { link().stopPolling(); }

bool frmPortSettings::fncInitializeComPort(qint32 bitRate, qint16 portNumber)
{
    return link().fncInitializeComPort(bitRate, portNumber);
}

frmPortSettings* frmPortSettings::loadForModal()
{
    plat::FormRegistry& reg = plat::FormRegistry::instance();
    if (frmPortSettings* f = reg.findAs<frmPortSettings>(kName)) {
        // Shown as an ordinary window before a modal one opened above it: its
        // modality cannot change while it is up, and hiding and showing it again
        // in one turn can leave it unmapped; a fresh window takes its place.
        if (!f->isVisible())
            return f;
        reg.unload(kName);
    }
    g_loadForModal = true;
    frmPortSettings* f = portSettings();
    g_loadForModal = false;
    return f;
}

void frmPortSettings::keepAboveModal()
{
    frmPortSettings* f = plat::FormRegistry::instance().findAs<frmPortSettings>(kName);
    if (!f || !f->isVisible() || f->windowModality() != Qt::NonModal)
        return;
    // Off screen before the dialog is on, and back above it on the next turn:
    // the dialog that needs the port never has the keyboard before it.
    f->hide();
    f->requestShow(true);
    f->m_modalAtRequest = nullptr; // the dialog that is opening needs the port
}

frmPortSettings* frmPortSettings::PrepareForModalShow()
{
    frmPortSettings* f = loadForModal();
    if (f) {
        f->setWindowModality(Qt::NonModal);
        f->setWindowState(Qt::WindowNoState);
    }
    return f;
}

void frmPortSettings::requestShow(bool normalSize)
{
    if (m_quietLoad)
        return;
    m_requestNormal = m_requestNormal || normalSize;
    if (m_showRequested)
        return;
    m_showRequested = true;
    m_modalAtRequest = QApplication::activeModalWidget();
    // The screen that starts the link is shown right after the start, in the same
    // turn; mapped after it, the window stands in front of it.
    QTimer::singleShot(0, this, [this] { presentRequested(); });
}

void frmPortSettings::presentRequested()
{
    if (!m_showRequested)
        return;
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == this) {
        // Shown modal by its caller already.
        m_showRequested = false;
        m_requestNormal = false;
        return;
    }
    // A dialog that opened since the request is the screen that needs the port
    // (a buffer or reading dialog shown after the link start): the window comes
    // above it before the user could type into it. A question (a message box, a
    // file dialog) or a dialog that was open already has the user's keys: wait.
    const bool openedForThePort = modal && modal != m_modalAtRequest && qobject_cast<plat::Form*>(modal);
    if (modal && !openedForThePort) {
        plat::prompts().afterQuestions(this, [this] { presentRequested(); });
        return;
    }
    m_showRequested = false;
    const bool normalSize = m_requestNormal;
    m_requestNormal = false;
    showOrdinary(normalSize);
}

void frmPortSettings::showOrdinary(bool normalSize)
{
    if (m_quietLoad)
        return;
    QWidget* modal = QApplication::activeModalWidget();
    const bool overModal = modal && modal != this;
    if (isVisible()) {
        if (overModal && windowModality() == Qt::NonModal) {
            // A modal window opened above it since it was shown: it must come up
            // again above that one, on a later turn (see loadForModal).
            hide();
            QTimer::singleShot(0, this, [this] { showOrdinary(true); });
            return;
        }
        if (normalSize || overModal)
            setWindowState(windowState() & ~Qt::WindowMinimized);
    } else {
        setWindowModality(overModal ? Qt::ApplicationModal : Qt::NonModal);
        // A minimized window over a modal one would block the program unseen.
        if (normalSize || overModal)
            setWindowState(windowState() & ~Qt::WindowMinimized);
        show();
    }
    raise();
    if (!(windowState() & Qt::WindowMinimized))
        activateWindow();
    // The screen that started the link is often shown after this, in the same turn.
    QTimer::singleShot(0, this, [this] {
        if (isVisible() && !(windowState() & Qt::WindowMinimized)) {
            raise();
            activateWindow();
        }
    });
}

bool frmPortSettings::fncCheckForValidPort()
{
    core::LinkSettings& ls = core::state().link;
    bool valid = true;
    if (ls.PortNumber <= 0) {
        requestShow(false);
        cboPort->setCurrentIndex(-1);
        link().setStatusText(QStringLiteral("Please select a COM port."));
        valid = false;
    }
    if (!ls.PortInList) {
        requestShow(false);
        cboPort->setCurrentIndex(-1);
        link().setStatusText(unavailableText(ls.PortNumber));
        valid = false;
    }
    if (!link().statusText().isEmpty())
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
    const QScopedValueRollback<int> handling(m_handling, m_handling + 1);
    core::LinkSettings& ls = core::state().link;
    link().setStatusText(QString());
    ApplyPortDialog();
    ls.PortInList = ls.PortList.contains(QStringLiteral("COM%1").arg(ls.PortNumber));
    ls.PortValid = fncCheckForValidPort();
    if (ls.PortValid) {
        // Stored at once, so the next link start uses the confirmed choice.
        SavePortSettings();
        plat::prompts().message({QStringLiteral("The test on Comm%1 is successful.").arg(ls.PortNumber), QString()});
        hideAndHandBack();
    } else {
        cboPort->setCurrentIndex(-1);
    }
}

void frmPortSettings::cmdCancel_Click()
{
    const QScopedValueRollback<int> handling(m_handling, m_handling + 1);
    const core::LinkSettings& ls = core::state().link;
    if (!ls.PortValid)
        link().acknowledgePortFault(ls.PortNumber);
    hideAndHandBack();
}

void frmPortSettings::hideAndHandBack()
{
    m_showRequested = false;
    m_requestNormal = false;
    const bool hadKeyboard = isActiveWindow();
    hide();
    // Without a window manager nobody else hands the keyboard to the window that
    // the user came from (a dialog below, the screen that needs the port).
    if (hadKeyboard)
        plat::activateFront();
}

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

void frmPortSettings::onLinkStarted(bool portValid)
{
    // The design state, for a window that is not on show.
    if (!isVisible())
        setWindowState(windowState() | Qt::WindowMinimized);
    SetBitRateComboBox();
    SetPortComboBox();
    if (portValid) {
        m_showRequested = false;
        m_requestNormal = false;
        hide();
    } else if (isVisible() || m_showRequested || !link().portFaultAcknowledged(core::state().link.PortNumber)) {
        requestShow(true);
    }
}

PELLARO_REGISTER_FORM(frmPortSettings);

} // namespace lnk
