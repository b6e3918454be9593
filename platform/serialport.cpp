#include "platform/serialport.h"
#include "platform/usersettings.h"

namespace plat {

namespace {
std::function<std::unique_ptr<SerialPort>()>& factory()
{
    static std::function<std::unique_ptr<SerialPort>()> f;
    return f;
}
}

QString serialDevicePath(int portNumber)
{
    const QString key = QStringLiteral("COM%1").arg(portNumber);
    const QString mapped = GetSetting(QStringLiteral("CommPort"), QStringLiteral("Ports"), key).trimmed();
    if (!mapped.isEmpty())
        return mapped;
    return QStringLiteral("/dev/ttyS%1").arg(portNumber - 1);
}

std::unique_ptr<SerialPort> createSerialPort()
{
    return factory() ? factory()() : nullptr;
}

void setSerialPortFactory(std::function<std::unique_ptr<SerialPort>()> f) { factory() = std::move(f); }

} // namespace plat
