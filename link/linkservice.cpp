#include "link/linkservice.h"
#include "core/state.h"
#include "platform/prompts.h"
#include "platform/windows.h"

#include <QCoreApplication>
#include <QPointer>

namespace lnk {

namespace {
LinkService* g_installed = nullptr;
}

LinkService::LinkService(QObject* parent) : QObject(parent), m_port(plat::createSerialPort())
{
    m_pollTimer.setInterval(kPollIntervalMs);
    m_waitTimer.setSingleShot(true);
    m_waitTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_pollTimer, &QTimer::timeout, this, &LinkService::tick);
    connect(&m_waitTimer, &QTimer::timeout, this, &LinkService::onTimeout);
    if (m_port) {
        connect(m_port.get(), &plat::SerialPort::readyRead, this, &LinkService::onReadyRead);
        // Handled once the port's own notification has returned: the port is closed there.
        connect(m_port.get(), &plat::SerialPort::deviceLost, this, &LinkService::onDeviceLost, Qt::QueuedConnection);
    }
}

LinkService::~LinkService()
{
    if (g_installed == this)
        g_installed = nullptr;
    m_pollTimer.stop();
    closePort();
}

LinkService& LinkService::instance()
{
    Q_ASSERT_X(g_installed, "LinkService::instance", "no link service installed");
    return *g_installed;
}

LinkService* LinkService::installed() { return g_installed; }

void LinkService::install(LinkService* service) { g_installed = service; }

bool LinkService::start()
{
    core::State& s = core::state();
    s.readings.InterfaceReadings = {};
    if (m_simulated) {
        abortCycle();
        m_running = true;
        return true;
    }
    m_running = true;
    m_faultReported = false;
    m_pollTimer.setInterval(kPollIntervalMs);
    m_pollTimer.start();
    // The first use after a stop loads the port set-up: port search and check.
    plat::windows().load(kPortSetupForm);
    LoadPortSettings();
    const bool opened = fncInitializeComPort(s.link.BitRate, s.link.PortNumber);
    SetCommTimeoutsFromBitRate(s.link.BitRate);
    // A port that would not open (held by another program, no access rights) is
    // not valid, whatever the load's check found: the user must see why. One that
    // opened is valid, whatever an earlier check found while its device was absent
    // (the port set-up stays loaded after Hardware Configuration used it).
    s.link.PortValid = opened;
    emit linkStarted(s.link.PortValid);
    return opened;
}

void LinkService::stop()
{
    if (m_simulated) {
        abortCycle();
        m_running = false;
        return;
    }
    // Without a start or the port set-up no link ran since the settings were last
    // stored; the settings in memory may be stale then and must not overwrite them.
    if (!m_running && !plat::windows().isLoaded(kPortSetupForm))
        return;
    m_pollTimer.stop();
    closePort();
    m_running = false;
    SavePortSettings();
    plat::windows().unload(kPortSetupForm);
}

bool LinkService::portOpen() const
{
    if (m_simulated)
        return m_running;
    return m_port && m_port->isOpen();
}

quint64 LinkService::framesAccepted() const { return core::state().readings.FramesAccepted; }

void LinkService::setWaitTimeoutMs(int ms) { m_waitTimeoutMs = qMax(1, ms); }

void LinkService::portOpened()
{
    m_port->setReadThreshold(kFrameLength);
    m_acknowledgedFaultPort.reset(); // a later fault is a new one
}

bool LinkService::fncInitializeComPort(qint32 bitRate, qint16 portNumber)
{
    closePort();
    const plat::PortOpenResult r = m_port ? m_port->open(portNumber, bitRate) : plat::PortOpenResult::Missing;
    m_openRate = bitRate;
    m_openPortNumber = portNumber;
    if (r == plat::PortOpenResult::Opened) {
        portOpened();
        return true;
    }
    setStatusText(unavailableText(portNumber));
    // A port whose device is absent (not plugged in yet) is kept and watched: the
    // poll tick opens it as soon as the device appears.
    if (m_port && m_running && portNumber > 0 && r == plat::PortOpenResult::Missing)
        m_lost = true;
    return false;
}

void LinkService::closePort()
{
    abortCycle(); // a cycle waiting on this port ends without reading it
    m_lost = false;
    if (m_port && m_port->isOpen())
        m_port->close();
}

void LinkService::SetCommTimeoutsFromBitRate(qint32 bitRate)
{
    // Our port reads by events; the values are kept as the link's time-outs of
    // record while the port is open.
    if (!portOpen())
        return;
    m_timeouts = commTimeoutsFor(bitRate);
}

void LinkService::setStatusText(const QString& text)
{
    if (text == m_status)
        return;
    m_status = text;
    emit statusTextChanged(m_status);
}

void LinkService::tick()
{
    if (m_simulated || m_cycle != Cycle::Idle)
        return;
    if (m_lost) {
        // The device went away: look for it once a tick, and report silence until
        // it answers the open again.
        if (m_port->open(m_openPortNumber, m_openRate) == plat::PortOpenResult::Opened) {
            portOpened();
            m_lost = false;
            // The stored port is usable again: the port set-up has nothing to ask.
            if (!core::state().link.PortValid) {
                core::state().link.PortValid = true;
                setStatusText(QString());
                emit linkStarted(true);
            }
        } else {
            // The screens hear that nothing answers; the status (what the port
            // set-up shows) names the port that cannot be opened, as at the start.
            m_cycle = Cycle::WaitingForFrame;
            setStatusText(unavailableText(m_openPortNumber));
            emit cycleFailed(QStringLiteral("System not responding: ") + fncTimeStamp());
            endCycle();
            return;
        }
    }
    // The port is closed while the user chooses another one: nothing to poll.
    if (!portOpen())
        return;
    sendPoll();
    beginCycle();
}

void LinkService::sendPoll() { m_port->write(QByteArray(1, kPollByte)); }

void LinkService::beginCycle()
{
    m_cycle = Cycle::WaitingForFrame;
    setStatusText(QString());
    // After the poll byte went out: bytes left from earlier cycles are dropped.
    m_port->clearInput();
    m_waitTimer.start(m_waitTimeoutMs);
    if (m_port->bytesAvailable() >= kFrameLength)
        takeFrame();
}

void LinkService::onReadyRead()
{
    if (m_cycle == Cycle::WaitingForFrame && portOpen() && m_port->bytesAvailable() >= kFrameLength)
        takeFrame();
}

void LinkService::onTimeout()
{
    if (m_cycle != Cycle::WaitingForFrame)
        return;
    // A part of a frame may still wait below the port's read threshold.
    const qint64 waitingBytes =
        (m_port && m_port->isOpen()) ? m_port->bytesAvailable() + m_port->bytesHeldBack() : 0;
    fail((waitingBytes == 0 ? QStringLiteral("System not responding: ")
                            : QStringLiteral("Data transmission Timeout Error: "))
         + fncTimeStamp());
    endCycle();
}

void LinkService::onDeviceLost()
{
    if (!m_port || !m_port->isOpen())
        return;
    // A cycle waiting on the device ends at its time-out as for silence.
    m_port->close();
    m_lost = true;
}

void LinkService::takeFrame()
{
    m_waitTimer.stop();
    m_frameBytes = m_port->read(kFrameLength);
    if (m_frameBytes.size() == kFrameLength && m_frameBytes[kFrameLength - 1] == kEndOfFrame) {
        accept(ParseReadingFrame(m_frameBytes));
        endCycle();
        return;
    }
    // A damaged frame ends its cycle at once: polling goes on while its message
    // waits, so a screen that reads on its own (a recording) is never held up by
    // it. The message comes once in a run of faults, until a frame is accepted
    // again, and never over one of its own that still waits.
    const QString text = QStringLiteral("Data transmission uncompleted: ") + fncTimeStamp();
    emit cycleFailed(text);
    endCycle();
    if (m_faultMessageWaiting || m_faultReported)
        return;
    m_faultReported = true;
    m_faultMessageWaiting = true;
    // Shown once the port's read notification has returned, so that a stop while
    // it is up never closes the port under its own handler; and never over a
    // question the user is answering (the live-file question, a file dialog, a
    // dialog): the keys typed for it would go to the message. It comes once that
    // question has closed, also when the link has stopped since.
    const quint64 run = m_faultRun;
    QTimer::singleShot(0, this, [this, text, run] {
        plat::prompts().afterQuestions(this, [this, text, run] {
            if (run != m_faultRun)
                return; // the link was reset meanwhile
            QPointer<LinkService> self(this);
            plat::prompts().message({text, plat::kAppTitle});
            if (self)
                self->m_faultMessageWaiting = false;
        });
    });
}

void LinkService::accept(const std::array<float, 4>& values)
{
    core::Readings& r = core::state().readings;
    for (std::size_t k = 0; k < 4; ++k)
        r.InterfaceReadings[k] = values[k];
    ++r.FramesAccepted;
    m_faultReported = false; // readings are back: the next fault is a new one
    emit frameAccepted(r.FramesAccepted, values[0], values[1], values[2], values[3]);
}

void LinkService::fail(const QString& status)
{
    setStatusText(status);
    emit cycleFailed(status);
}

void LinkService::endCycle()
{
    m_waitTimer.stop();
    if (m_status.isEmpty())
        setStatusText(QStringLiteral("Data transfer completed: ") + fncTimeStamp());
    m_cycle = Cycle::Idle;
    emit cycleEnded();
}

void LinkService::abortCycle()
{
    if (m_cycle == Cycle::Idle)
        return;
    m_waitTimer.stop();
    m_cycle = Cycle::Idle;
}

void LinkService::reset()
{
    m_pollTimer.stop();
    closePort();
    m_running = false;
    m_simulated = false;
    m_acknowledgedFaultPort.reset();
    m_faultReported = false;
    m_faultMessageWaiting = false;
    ++m_faultRun; // a message still waiting goes with it
    m_waitTimeoutMs = kReceiveTimeoutMs;
    m_timeouts = {};
    m_frameBytes.clear();
    setStatusText(QString());
}

void LinkService::deliverFrame(float e1, float t1, float e2, float t2)
{
    abortCycle();
    m_cycle = Cycle::WaitingForFrame;
    setStatusText(QString());
    accept({e1, t1, e2, t2});
    endCycle();
}

void LinkService::deliverFailure(const QString& status)
{
    abortCycle();
    m_cycle = Cycle::WaitingForFrame;
    fail(status);
    endCycle();
}

void LinkService::setSimulated(bool on)
{
    if (on == m_simulated)
        return;
    m_pollTimer.stop();
    closePort();
    m_running = false;
    m_simulated = on;
}

void installInterfaceLink(LinkService& service) { LinkService::install(&service); }

void StartInterfaceLink() { LinkService::instance().start(); }

void StopInterfaceLink() { LinkService::instance().stop(); }

void StopOpenInterfaceLink()
{
    // Only a link whose port is open (or whose device went away) is stopped.
    LinkService& link = LinkService::instance();
    if (link.portOpen() || link.portLost())
        link.stop();
}

bool fncPortOpen()
{
    LinkService& link = LinkService::instance();
    if (!link.simulated())
        plat::windows().load(kPortSetupForm);
    return link.portOpen();
}

} // namespace lnk
