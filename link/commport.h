#pragma once
// The protocol of the measuring interface: the poll byte 02h once a second, the
// 24-byte answer of four signed values in tenths ending with EOT, its decoding, the
// time stamp of the status texts, and the stored port settings. The link service
// (linkservice.h) runs the poll cycle with these.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>

namespace lnk {

inline constexpr int kFrameLength = 24;
inline constexpr char kPollByte = 0x02;
inline constexpr char kEndOfFrame = 0x04;
inline constexpr int kPollIntervalMs = 1000;
inline constexpr int kReceiveTimeoutMs = 3000; // the link service's default wait for a frame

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

} // namespace lnk
