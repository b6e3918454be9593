#include "link/commport.h"
#include "core/numtext.h"
#include "core/state.h"
#include "platform/prompts.h"
#include "platform/system.h"
#include "platform/usersettings.h"

#include <QLocale>
#include <cmath>
#include <limits>
#include <optional>

namespace lnk {

namespace {

const QString kApp = QStringLiteral("CommPort");
const QString kStartup = QStringLiteral("Startup");

// A stored value that is not a whole decimal number (a decimal fraction is rounded,
// half to even) reads as missing.
std::optional<qint64> storedNumber(const QString& key, qint64 min, qint64 max)
{
    const QString text = plat::GetSetting(kApp, kStartup, key).trimmed();
    if (text.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    const double r = std::nearbyint(v);
    if (r < double(min) || r > double(max))
        return std::nullopt;
    return qint64(r);
}

} // namespace

QString fncDecodeReceivedByte(quint8 byte)
{
    switch (byte) {
    case 0x2B: return QStringLiteral("+");
    case 0x2D: return QStringLiteral("-");
    case 0x09: return QStringLiteral("\t");
    case 0x04: return QStringLiteral("[EOT]");
    default:
        if (byte >= 0x30 && byte <= 0x39)
            return QString(QChar(byte));
        return QStringLiteral("Error");
    }
}

std::array<float, 4> ParseReadingFrame(const QByteArray& frame)
{
    std::array<float, 4> values{};
    if (frame.size() < kFrameLength)
        return values;
    for (int k = 0; k < 4; ++k) {
        const int b = 6 * k;
        const QString sign = fncDecodeReceivedByte(quint8(frame[b])).left(1);
        QString digits;
        for (int i = b + 1; i <= b + 4; ++i)
            digits += fncDecodeReceivedByte(quint8(frame[i]));
        const float magnitude = float(core::leadingNumber(digits) / 10.0);
        const QString text = sign + core::formatNumber(magnitude, u"000.0");
        values[std::size_t(k)] = float(core::leadingNumber(text));
    }
    return values;
}

float fncCharTimeMs(qint32 bitRate)
{
    if (bitRate <= 0)
        return 0.0f;
    return float(std::nearbyint(10000.0 / double(bitRate)));
}

QString fncTimeStamp()
{
    const QDateTime when = plat::now();
    const QLocale locale = QLocale::system();
    // The long time form without its time-zone name.
    QString timeFormat = locale.timeFormat(QLocale::LongFormat);
    timeFormat.remove(QLatin1Char('t'));
    timeFormat = timeFormat.trimmed();
    return locale.toString(when.date(), QLocale::ShortFormat) + QStringLiteral(", ")
        + locale.toString(when.time(), timeFormat);
}

QString unavailableText(int portNumber)
{
    return QStringLiteral("COM%1 is unavailable. Please select a different port.").arg(portNumber);
}

CommTimeouts commTimeoutsFor(qint32 bitRate)
{
    const int t = int(fncCharTimeMs(bitRate));
    return CommTimeouts{t, t, 1000, t, 1000};
}

void LoadPortSettings()
{
    core::LinkSettings& ls = core::state().link;
    const auto rate = storedNumber(QStringLiteral("BitRate"), std::numeric_limits<qint32>::min(),
                                   std::numeric_limits<qint32>::max());
    ls.BitRate = qint32(rate.value_or(9600));
    if (ls.BitRate < 300)
        ls.BitRate = 9600;
    const auto port = storedNumber(QStringLiteral("PortNumber"), std::numeric_limits<qint16>::min(),
                                   std::numeric_limits<qint16>::max());
    ls.PortNumber = qint16(port.value_or(1));
    if (ls.PortNumber <= 0)
        ls.PortNumber = 1;
}

bool SavePortSettings()
{
    const core::LinkSettings& ls = core::state().link;
    const bool a = plat::SaveSetting(kApp, kStartup, QStringLiteral("BitRate"), QString::number(ls.BitRate));
    const bool b = plat::SaveSetting(kApp, kStartup, QStringLiteral("PortNumber"), QString::number(ls.PortNumber));
    return a && b;
}

void EnumerateComPorts()
{
    QStringList found;
    for (int n = 1; n <= 16; ++n) {
        auto port = plat::createSerialPort();
        if (!port)
            break;
        const plat::PortOpenResult r = port->open(n, 9600);
        if (r == plat::PortOpenResult::Opened)
            port->close();
        if (r == plat::PortOpenResult::Opened || r == plat::PortOpenResult::Busy)
            found << QStringLiteral("COM%1").arg(n);
    }
    if (found.isEmpty())
        found = QStringList(16, QString());
    core::state().link.PortList = found;
}

int portNumberOfEntry(const QString& entry)
{
    return int(core::leadingNumber(QStringView(entry).mid(3)));
}

SerialLink::SerialLink(QObject* parent) : QObject(parent), m_port(plat::createSerialPort())
{
    tmrTransferInterval.setInterval(kPollIntervalMs);
    tmrTimeout.setInterval(kReceiveTimeoutMs);
    tmrTimeout.setSingleShot(true);
    tmrTimeout.setTimerType(Qt::PreciseTimer);
    connect(&tmrTransferInterval, &QTimer::timeout, this, &SerialLink::tick);
    connect(&tmrTimeout, &QTimer::timeout, this, &SerialLink::onTimeout);
    if (m_port)
        connect(m_port.get(), &plat::SerialPort::readyRead, this, &SerialLink::onReadyRead);
}

SerialLink::~SerialLink()
{
    closePort();
}

bool SerialLink::fncInitializeComPort(qint32 bitRate, qint16 portNumber)
{
    closePort();
    if (m_port && m_port->open(portNumber, bitRate) == plat::PortOpenResult::Opened)
        return true;
    setStatusText(unavailableText(portNumber));
    return false;
}

void SerialLink::closePort()
{
    abortCycle(); // a cycle waiting on this port ends without reading it
    if (m_port && m_port->isOpen())
        m_port->close();
}

bool SerialLink::portOpen() const { return m_port && m_port->isOpen(); }

void SerialLink::SetCommTimeoutsFromBitRate(qint32 bitRate)
{
    // Our port reads by events; the values are kept as the link's time-outs of
    // record while the port is open.
    if (!portOpen())
        return;
    m_timeouts = commTimeoutsFor(bitRate);
}

void SerialLink::startPolling()
{
    tmrTransferInterval.setInterval(kPollIntervalMs);
    tmrTransferInterval.start();
}

void SerialLink::stopPolling() { tmrTransferInterval.stop(); }

void SerialLink::setStatusText(const QString& text)
{
    if (text == m_status)
        return;
    m_status = text;
    emit statusTextChanged(m_status);
}

void SerialLink::tick()
{
    // The port is closed while the user chooses another one: nothing to poll.
    if (m_cycleBusy || !portOpen())
        return;
    SendCommand(QStringLiteral("2"));
    ReceiveCycle();
}

void SerialLink::SendCommand(const QString& command)
{
    if (command == QLatin1String("2"))
        m_port->write(QByteArray(1, kPollByte));
}

void SerialLink::ReceiveCycle()
{
    m_cycleBusy = true;
    ++m_cycle;
    setStatusText(QString());
    // After the poll byte went out: bytes left from earlier cycles are dropped.
    m_port->clearInput();
    ReadFrame();
}

void SerialLink::ReadFrame()
{
    tmrTimeout.start(kReceiveTimeoutMs);
    TimeoutElapsed = false;
    m_waiting = true;
    if (m_port->bytesAvailable() >= kFrameLength)
        takeFrame();
}

void SerialLink::onReadyRead()
{
    if (m_waiting && portOpen() && m_port->bytesAvailable() >= kFrameLength)
        takeFrame();
}

void SerialLink::onTimeout()
{
    tmrTimeout.stop();
    TimeoutElapsed = true;
    if (!m_waiting)
        return;
    m_waiting = false;
    TimeoutElapsed = false;
    const qint64 waitingBytes = portOpen() ? m_port->bytesAvailable() : 0;
    setStatusText((waitingBytes == 0 ? QStringLiteral("System not responding: ")
                                     : QStringLiteral("Data transmission Timeout Error: "))
                  + fncTimeStamp());
    endCycle();
}

void SerialLink::takeFrame()
{
    m_waiting = false;
    tmrTimeout.stop();
    FrameBytes = m_port->read(kFrameLength);
    if (FrameBytes.size() == kFrameLength && FrameBytes[kFrameLength - 1] == kEndOfFrame) {
        const std::array<float, 4> v = ParseReadingFrame(FrameBytes);
        core::Readings& r = core::state().readings;
        for (std::size_t k = 0; k < 4; ++k)
            r.InterfaceReadings[k] = v[k];
        ++r.FramesAccepted;
    } else {
        // CycleBusy stays set while the box is open, so no poll runs meanwhile.
        const quint64 cycle = m_cycle;
        QPointer<SerialLink> self(this);
        plat::prompts().message({QStringLiteral("Data transmission uncompleted: ") + fncTimeStamp(),
                                 plat::kAppTitle});
        // A link stop while the box was open has ended this cycle already.
        if (!self || m_cycle != cycle || !m_cycleBusy)
            return;
    }
    endCycle();
}

void SerialLink::endCycle()
{
    if (m_status.isEmpty())
        setStatusText(QStringLiteral("Data transfer completed: ") + fncTimeStamp());
    m_cycleBusy = false;
    emit cycleEnded();
}

void SerialLink::abortCycle()
{
    if (!m_cycleBusy && !m_waiting)
        return;
    tmrTimeout.stop();
    m_waiting = false;
    TimeoutElapsed = false;
    m_cycleBusy = false;
    ++m_cycle;
}

} // namespace lnk
