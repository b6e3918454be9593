// The serial port over QSerialPort, installed as the platform's port when the
// program (or a test program) starts.
#include "platform/serialport.h"

#include <QFileInfo>
#include <QSerialPort>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>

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
            if (!m_port.isOpen())
                return;
            // A hung-up line can also read as an end of file (a read error): the
            // port would wake the program without end until it is closed.
            if (e == QSerialPort::ResourceError || (e == QSerialPort::ReadError && hungUp()))
                emit deviceLost();
        });
    }

    PortOpenResult open(int portNumber, qint32 bitRate) override
    {
        close();
        if (portNumber <= 0)
            return PortOpenResult::Missing;
        const QString path = serialDevicePath(portNumber);
        // An absent device is told by a look at its path: an open attempt takes
        // (and syncs to disk) a lock file first, and the link retries every second.
        if (!QFileInfo::exists(path))
            return PortOpenResult::Missing;
        m_port.setPortName(path);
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

    qint64 bytesHeldBack() const override
    {
        int waiting = 0;
        if (!m_port.isOpen() || m_threshold <= 1 || ::ioctl(int(m_port.handle()), FIONREAD, &waiting) != 0)
            return 0;
        return qMax(0, waiting);
    }

    void setReadThreshold(int bytes) override
    {
        m_threshold = qBound(1, bytes, 255);
        if (!m_port.isOpen())
            return;
        // A terminal in raw mode reports itself readable only once VMIN bytes are
        // in (with VTIME 0): one wake-up per frame instead of one per byte.
        termios t{};
        const int fd = int(m_port.handle());
        if (::tcgetattr(fd, &t) != 0)
            return;
        t.c_cc[VMIN] = cc_t(m_threshold);
        t.c_cc[VTIME] = 0;
        ::tcsetattr(fd, TCSANOW, &t);
    }

    QByteArray read(qint64 maxBytes) override { return m_port.isOpen() ? m_port.read(maxBytes) : QByteArray(); }

    void clearInput() override
    {
        if (m_port.isOpen())
            m_port.clear(QSerialPort::Input);
    }

private:
    bool hungUp() const
    {
        pollfd p{int(m_port.handle()), POLLIN, 0};
        return ::poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
    }

    QSerialPort m_port;
    int m_threshold = 1;
};

const bool installed = [] {
    setSerialPortFactory([] { return std::unique_ptr<SerialPort>(new QtSerialPort); });
    return true;
}();

} // namespace

} // namespace plat
