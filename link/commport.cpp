/*
 * Turns the interface's 24-byte answers into four readings, derives the per-character time and
 * port time-outs from a bit rate, and formats the status time stamp. It also keeps BitRate,
 * PortNumber and PortList in the shared link settings: LoadPortSettings reads the per-user store
 * through storedNumber, SavePortSettings writes it back, and EnumerateComPorts probes the ports
 * one by one.
 */
#include "link/commport.h"
#include "core/numtext.h"
#include "core/state.h"
#include "platform/serialport.h"
#include "platform/system.h"
#include "platform/usersettings.h"

#include <QDateTime>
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
    // A number outside the caller's range also reads as missing, so the caller's default applies
    // instead of a truncated value.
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
    // Fields start every six bytes (0, 6, 12, 18); the sixth byte of each field is a separator and
    // is never read.
    for (int k = 0; k < 4; ++k) {
        const int b = 6 * k;
        const QString sign = fncDecodeReceivedByte(quint8(frame[b])).left(1);
        QString digits;
        for (int i = b + 1; i <= b + 4; ++i)
            digits += fncDecodeReceivedByte(quint8(frame[i]));
        // The four digit bytes count tenths: the magnitude is their number divided by 10, then
        // written with one decimal before the sign is put back in front.
        const float magnitude = float(core::leadingNumber(digits) / 10.0);
        const QString text = sign + core::formatNumber(magnitude, u"000.0");
        values[std::size_t(k)] = core::leadingSingle(text);
    }
    return values;
}

float fncCharTimeMs(qint32 bitRate)
{
    // A zero or negative rate gives 0 rather than dividing by zero.
    if (bitRate <= 0)
        return 0.0f;
    // Ten bits per character: 9600 bit/s gives 10000/9600 = 1.04, rounded to 1 ms; 300 bit/s gives
    // 33 ms.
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
    // At 9600 bit/s this is {1, 1, 1000, 1, 1000}.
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
    // Both writes are attempted before their results are combined, so a failed bit-rate write
    // still lets the port number be stored.
    const bool a = plat::SaveSetting(kApp, kStartup, QStringLiteral("BitRate"), QString::number(ls.BitRate));
    const bool b = plat::SaveSetting(kApp, kStartup, QStringLiteral("PortNumber"), QString::number(ls.PortNumber));
    return a && b;
}

void EnumerateComPorts()
{
    QStringList found;
    for (int n = 1; n <= 16; ++n) {
        // Each number gets a fresh port object; when none can be created, the search ends with
        // what it has found so far.
        auto port = plat::createSerialPort();
        if (!port)
            break;
        const plat::PortOpenResult r = port->open(n, 9600);
        if (r == plat::PortOpenResult::Opened)
            port->close();
        // A port another program holds (Busy) exists too, so it is listed; a port this probe
        // opened has already been closed again.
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

} // namespace lnk
