#pragma once
// The link to the measuring interface as one service of the program: it owns the
// serial port, the poll timer, the wait for a frame and the status text of each
// cycle, keeps InterfaceReadings and FramesAccepted, and tells every listener of
// each accepted frame and of each cycle that ended without one. The program makes
// one at start-up and installs it (installInterfaceLink); the port set-up window
// "Comm Port Setup" only shows it and changes its port and bit rate.
//
// A reading screen subscribes like this:
//
//     auto& link = lnk::LinkService::instance();
//     connect(&link, &lnk::LinkService::frameAccepted, this, &MyScreen::onFrame);
//     connect(&link, &lnk::LinkService::cycleFailed, this, &MyScreen::onLinkFailed);
//     core::hooks().startInterfaceLink();   // and stopInterfaceLink() when it ends
//
// and tells a fresh frame from an old one by its count (framesAccepted()).
//
// Tests: deliverFrame() and deliverFailure() feed the service by hand, through the
// same path as the port, so the same signals fire and InterfaceReadings and the
// frame count change exactly as for a frame from the interface. With
// setSimulated(true) start(), stop() and portOpen() act without any serial port
// (the test fixture puts the installed service in that mode for every case; a case
// that drives the real port through a pseudo-terminal switches it off).
#include "link/commport.h"
#include "platform/serialport.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>
#include <memory>
#include <optional>

namespace lnk {

// The name of the port set-up window, which the link loads at its start and
// unloads at its stop.
inline const QString kPortSetupForm = QStringLiteral("frmPortSettings");

class LinkService : public QObject {
    Q_OBJECT
public:
    // The state of one poll cycle.
    enum class Cycle {
        Idle,            // no cycle: the next poll tick sends the poll byte
        WaitingForFrame, // the poll byte went out; waiting for 24 bytes or the time-out
    };

    explicit LinkService(QObject* parent = nullptr);
    ~LinkService() override;

    // The installed service; asserts when none is installed.
    static LinkService& instance();
    static LinkService* installed();
    // Makes the service the program's one (null uninstalls); the caller keeps it.
    static void install(LinkService* service);

    // The link start: readings zeroed, polling on, the port set-up loaded (it
    // searches the ports and checks the stored one), the stored settings read and
    // the port opened with them. The port set-up shows itself when the port is not
    // usable, unless the user dismissed it for the same fault already (see
    // acknowledgePortFault). True when the port opened.
    bool start();
    // The link stop: polling off, port closed, settings stored, the port set-up
    // unloaded. Nothing when no link ran and the port set-up is not loaded.
    void stop();
    bool running() const { return m_running; }
    bool portOpen() const;
    // The device went away under an open port (unplugged, switched off): the port
    // is closed and each poll tick tries to open it again.
    bool portLost() const { return m_lost; }
    // Frames accepted since the program started (never reset by a link start).
    quint64 framesAccepted() const;

    // The longest wait for a frame after the poll byte (3000 ms by default).
    void setWaitTimeoutMs(int ms);
    int waitTimeoutMs() const { return m_waitTimeoutMs; }

    // Configures and opens the port; on failure the status text names the port.
    bool fncInitializeComPort(qint32 bitRate, qint16 portNumber);
    void closePort();
    void SetCommTimeoutsFromBitRate(qint32 bitRate);
    const CommTimeouts& timeouts() const { return m_timeouts; }

    // The user dismissed the port set-up that reported this port unusable. While
    // that fault lasts (until a port opens) a link start leaves the window hidden,
    // so a series that restarts the link for each sample reports the fault once.
    void acknowledgePortFault(qint16 portNumber) { m_acknowledgedFaultPort = portNumber; }
    bool portFaultAcknowledged(qint16 portNumber) const { return m_acknowledgedFaultPort == portNumber; }

    const QString& statusText() const { return m_status; }
    void setStatusText(const QString& text);

    // The poll timer (1000 ms) runs from the start to the stop of the link.
    bool polling() const { return m_pollTimer.isActive(); }
    void stopPolling() { m_pollTimer.stop(); }
    // The poll tick: nothing while a cycle runs or the port is closed; on a lost
    // device it reopens the port, or reports "System not responding" to the
    // screens while the status names the port that cannot be opened.
    void tick();
    // Ends the running cycle without touching the port (no signal).
    void abortCycle();
    Cycle cycle() const { return m_cycle; }
    bool CycleBusy() const { return m_cycle != Cycle::Idle; }
    // The bytes of the last frame taken from the port.
    const QByteArray& frameBytes() const { return m_frameBytes; }
    // The message of a damaged frame is up, or about to come up: it waits while
    // the user answers a question of the program. Polling goes on meanwhile.
    bool faultMessageWaiting() const { return m_faultMessageWaiting; }

    // Back to how the program starts: link stopped, port closed, cycle idle,
    // status empty, the default wait, not simulated.
    void reset();

    // Test double. A frame of four values, as if it had arrived in a cycle: the
    // readings and the count change and frameAccepted fires.
    void deliverFrame(float e1, float t1, float e2, float t2);
    // A cycle that ended without a frame: the status text and cycleFailed.
    void deliverFailure(const QString& status);
    // Without a port: start() and stop() only switch the link on and off, portOpen()
    // is true while it runs, and ticks do nothing.
    void setSimulated(bool on);
    bool simulated() const { return m_simulated; }

signals:
    // Every accepted frame: the count after it and the four values (e1 mV, T1 raw,
    // e2 mV, T2 raw), already in InterfaceReadings.
    void frameAccepted(quint64 count, float e1, float t1, float e2, float t2);
    // Every cycle that ended without a frame (silence, short frame, bad last byte,
    // lost device), with its status text.
    void cycleFailed(const QString& status);
    void statusTextChanged(const QString& text);
    // Every cycle's end, accepted or not.
    void cycleEnded();
    // After start(): whether the stored port is usable; the port set-up hides or
    // shows itself on it.
    void linkStarted(bool portValid);

private:
    // What every successful open of the port does, at the start or when its device returns.
    void portOpened();
    void sendPoll();
    void beginCycle();
    void onReadyRead();
    void onTimeout();
    void onDeviceLost();
    void takeFrame();
    void accept(const std::array<float, 4>& values);
    void fail(const QString& status);
    void endCycle();

    std::unique_ptr<plat::SerialPort> m_port;
    QTimer m_pollTimer;
    QTimer m_waitTimer;
    CommTimeouts m_timeouts;
    QString m_status;
    QByteArray m_frameBytes;
    Cycle m_cycle = Cycle::Idle;
    int m_waitTimeoutMs = kReceiveTimeoutMs;
    bool m_running = false;
    bool m_lost = false;
    bool m_simulated = false;
    bool m_faultMessageWaiting = false;
    bool m_faultReported = false; // since the last accepted frame
    quint64 m_faultRun = 0;       // counts resets: a message from before one is not shown
    qint32 m_openRate = 0;
    qint16 m_openPortNumber = 0;
    std::optional<qint16> m_acknowledgedFaultPort;
};

// Makes the service the program's one; the program's main and the test main call
// it, and the wiring (app/wiring.h) points the core's link hooks at the two calls
// below.
void installInterfaceLink(LinkService& service);

// The old names, on the installed service.
void StartInterfaceLink();
void StopInterfaceLink();
// The stop the screens ask for through the core's hook: only when the port is open
// or its device was lost.
void StopOpenInterfaceLink();
// The port's open state; loads the port set-up window when it is not loaded.
bool fncPortOpen();

} // namespace lnk
