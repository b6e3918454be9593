/*
 * Maps COM numbers to device paths through the per-user store, and builds ports through a factory
 * that the platform installs; with none installed, createSerialPort() gives null.
 */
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
    // Asked at every attempt to reopen a lost device, once a second.
    static SettingsSection ports(QStringLiteral("CommPort"), QStringLiteral("Ports"));
    const QString mapped = ports.value(QStringLiteral("COM%1").arg(portNumber)).trimmed();
    if (!mapped.isEmpty())
        return mapped;
    // An unmapped COM3 gives /dev/ttyS2. A mapped value is trimmed, and a blank one falls back to
    // this path.
    return QStringLiteral("/dev/ttyS%1").arg(portNumber - 1);
}

std::unique_ptr<SerialPort> createSerialPort()
{
    return factory() ? factory()() : nullptr;
}

void setSerialPortFactory(std::function<std::unique_ptr<SerialPort>()> f) { factory() = std::move(f); }

} // namespace plat
