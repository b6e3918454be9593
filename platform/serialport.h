#pragma once
// The serial port as the link sees it: opened by COM number, configured with a
// bit rate and 8 data bits, no parity, 1 stop bit, no handshaking; bytes out, a
// count of bytes waiting, bytes in, a signal when bytes arrive and one when the
// device is lost.
#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

namespace plat {

enum class PortOpenResult {
    Opened,
    Busy,     // held by another program, or access refused
    Missing,  // no such device
    Refused,  // the device opened but would not take the settings
};

class SerialPort : public QObject {
    Q_OBJECT
public:
    ~SerialPort() override = default;
    // Opens the device of COM portNumber with bitRate,N,8,1 and no handshaking.
    virtual PortOpenResult open(int portNumber, qint32 bitRate) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    virtual bool write(const QByteArray& bytes) = 0;
    virtual qint64 bytesAvailable() const = 0;
    virtual QByteArray read(qint64 maxBytes) = 0;
    // Drops every byte received so far, in the program and in the device.
    virtual void clearInput() = 0;
    // readyRead waits until this many bytes are in (where the device can hold
    // them back): a frame then wakes the program once, not once a byte.
    virtual void setReadThreshold(int bytes) { (void)bytes; }
    // Bytes received but held back below the threshold (not in bytesAvailable()).
    virtual qint64 bytesHeldBack() const { return 0; }

signals:
    void readyRead();
    // The device went away under the open port (unplugged, switched off); the port
    // stays open until its owner closes it.
    void deviceLost();
};

// The device path of COMn: what the per-user store maps it to (application
// "CommPort", section "Ports", key "COMn"), otherwise /dev/ttyS(n-1).
QString serialDevicePath(int portNumber);

// A new, closed port of the platform; null when the platform has none.
std::unique_ptr<SerialPort> createSerialPort();
void setSerialPortFactory(std::function<std::unique_ptr<SerialPort>()> factory);

} // namespace plat
