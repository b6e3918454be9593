// The serial port over QSerialPort, installed as the platform's port when the
// program (or a test program) starts.
#include "platform/serialport.h"

#include <QSerialPort>

namespace plat {

namespace {

class QtSerialPort : public SerialPort {
public:
    QtSerialPort()
    {
        connect(&m_port, &QSerialPort::readyRead, this, &SerialPort::readyRead);
        // A removed device (or a pseudo-terminal whose other side closed) reads
        // and writes with errors from now on.
        connect(&m_port, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError e) {
            if (e == QSerialPort::ResourceError && m_port.isOpen())
                emit deviceLost();
        });
    }

    PortOpenResult open(int portNumber, qint32 bitRate) override
    {
        close();
        if (portNumber <= 0)
            return PortOpenResult::Missing;
        m_port.setPortName(serialDevicePath(portNumber));
        if (!m_port.open(QIODevice::ReadWrite)) {
            // Qt locks the device: a second program gets a permission error, as
            // does a user without access rights to the device.
            return m_port.error() == QSerialPort::PermissionError ? PortOpenResult::Busy
                                                                   : PortOpenResult::Missing;
        }
        // A pseudo-terminal refuses the modem lines; that is harmless.
        const bool ok = m_port.setBaudRate(bitRate) && m_port.setDataBits(QSerialPort::Data8)
            && m_port.setParity(QSerialPort::NoParity) && m_port.setStopBits(QSerialPort::OneStop)
            && m_port.setFlowControl(QSerialPort::NoFlowControl);
        if (!ok) {
            m_port.close();
            return PortOpenResult::Refused;
        }
        return PortOpenResult::Opened;
    }

    void close() override
    {
        if (m_port.isOpen())
            m_port.close();
    }

    bool isOpen() const override { return m_port.isOpen(); }

    bool write(const QByteArray& bytes) override
    {
        return m_port.isOpen() && m_port.write(bytes) == bytes.size();
    }

    qint64 bytesAvailable() const override { return m_port.isOpen() ? m_port.bytesAvailable() : 0; }

    QByteArray read(qint64 maxBytes) override { return m_port.isOpen() ? m_port.read(maxBytes) : QByteArray(); }

    void clearInput() override
    {
        if (m_port.isOpen())
            m_port.clear(QSerialPort::Input);
    }

private:
    QSerialPort m_port;
};

const bool installed = [] {
    setSerialPortFactory([] { return std::unique_ptr<SerialPort>(new QtSerialPort); });
    return true;
}();

} // namespace

} // namespace plat
