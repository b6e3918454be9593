#pragma once
// The serial link to the measuring interface: the poll byte 02h once a second, the
// 24-byte answer of four signed values in tenths ending with EOT, its decoding into
// InterfaceReadings, the status texts of each cycle, and the stored port settings.
#include "platform/serialport.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <array>
#include <memory>

namespace lnk {

inline constexpr int kFrameLength = 24;
inline constexpr char kPollByte = 0x02;
inline constexpr char kEndOfFrame = 0x04;
inline constexpr int kPollIntervalMs = 1000;
inline constexpr int kReceiveTimeoutMs = 3000;

// The text of one received byte: "+", "-", a digit, a Tab, "[EOT]" or "Error".
QString fncDecodeReceivedByte(quint8 byte);
// The four values of a frame (at least 24 bytes), field by field as the interface
// writes them: sign, four digits in tenths, separator.
std::array<float, 4> ParseReadingFrame(const QByteArray& frame);
// Milliseconds one character of ten bits takes at the bit rate, rounded (half to even).
float fncCharTimeMs(qint32 bitRate);
// The date in the system's short form, ", ", and the time with seconds.
QString fncTimeStamp();
// "COM" & n & " is unavailable. Please select a different port."
QString unavailableText(int portNumber);

// The read and write time-outs that go with a bit rate, in milliseconds.
struct CommTimeouts {
    int ReadIntervalTimeout = 0;
    int ReadTotalTimeoutMultiplier = 0;
    int ReadTotalTimeoutConstant = 0;
    int WriteTotalTimeoutMultiplier = 0;
    int WriteTotalTimeoutConstant = 0;
};
CommTimeouts commTimeoutsFor(qint32 bitRate);

// BitRate and PortNumber of LinkSettings from the per-user store (application
// "CommPort", section "Startup"): missing or not a number gives 9600 and 1, a bit
// rate below 300 becomes 9600, a port of 0 or less becomes 1.
void LoadPortSettings();
// Writes both as decimal texts; false when the store cannot be written.
bool SavePortSettings();
// PortList: "COMn" for each of COM1..COM16 that opens or is held by another
// program, in ascending order; 16 empty entries when there is none.
void EnumerateComPorts();
// The number after the first three characters of a list entry ("COM12" gives 12).
int portNumberOfEntry(const QString& entry);

// One serial link: the port, the poll timer, the receive time-out and the cycle.
// Everything runs on the user-interface thread; the wait for a frame is driven by
// the port's ready-read and the one-shot time-out, never by a spin.
class SerialLink : public QObject {
    Q_OBJECT
public:
    explicit SerialLink(QObject* parent = nullptr);
    ~SerialLink() override;

    // Configures and opens the port; on failure the status text names the port.
    bool fncInitializeComPort(qint32 bitRate, qint16 portNumber);
    void closePort();
    bool portOpen() const;
    void SetCommTimeoutsFromBitRate(qint32 bitRate);
    const CommTimeouts& timeouts() const { return m_timeouts; }

    void startPolling();
    void stopPolling();
    bool polling() const { return tmrTransferInterval.isActive(); }
    // The poll tick: nothing while a cycle runs or the port is closed.
    void tick();
    // Ends a cycle that waits for its frame without touching the port.
    void abortCycle();

    bool CycleBusy() const { return m_cycleBusy; }
    bool waiting() const { return m_waiting; }
    const QString& statusText() const { return m_status; }
    void setStatusText(const QString& text);

    QByteArray FrameBytes;
    bool TimeoutElapsed = false;
    QTimer tmrTransferInterval;
    QTimer tmrTimeout;

signals:
    void statusTextChanged(const QString& text);
    void cycleEnded();

private:
    void SendCommand(const QString& command);
    void ReceiveCycle();
    void ReadFrame();
    void onReadyRead();
    void onTimeout();
    void takeFrame();
    void endCycle();

    std::unique_ptr<plat::SerialPort> m_port;
    CommTimeouts m_timeouts;
    QString m_status;
    bool m_cycleBusy = false;
    bool m_waiting = false;
    quint64 m_cycle = 0;
};

} // namespace lnk
