/*
 * Stands in for a measuring instrument on a pseudo-terminal. The link opens the slave path, and a
 * socket notifier on the master side counts each poll byte and writes the chosen reply. unplug
 * closes both descriptors and removes the symbolic link, and replug opens a fresh pair and points
 * the same link at it.
 */
#include "tests/link/ptyinterface.h"
#include "platform/usersettings.h"

#include <QFile>

#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

namespace testing {

PtyInterface::PtyInterface() { open(); }

bool PtyInterface::open()
{
    // Non-blocking, so the read in onReadable returns at once instead of waiting for input.
    m_master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (m_master < 0)
        return false;
    if (grantpt(m_master) != 0 || unlockpt(m_master) != 0) {
        ::close(m_master);
        m_master = -1;
        return false;
    }
    m_slavePath = QString::fromLocal8Bit(ptsname(m_master));
    m_slaveKeep = ::open(ptsname(m_master), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (m_slaveKeep >= 0) {
        termios t{};
        tcgetattr(m_slaveKeep, &t);
        // Raw mode passes the bytes through unchanged, with no echo or line editing.
        cfmakeraw(&t);
        tcsetattr(m_slaveKeep, TCSANOW, &t);
    }
    m_notifier = std::make_unique<QSocketNotifier>(m_master, QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &PtyInterface::onReadable);
    return true;
}

PtyInterface::~PtyInterface() { unplug(); }

void PtyInterface::unplug()
{
    // The notifier goes first so that it never watches a descriptor that has already been closed.
    m_notifier.reset();
    if (m_slaveKeep >= 0)
        ::close(m_slaveKeep);
    if (m_master >= 0)
        ::close(m_master);
    m_slaveKeep = -1;
    m_master = -1;
    if (!m_linkPath.isEmpty())
        ::unlink(QFile::encodeName(m_linkPath).constData());
}

bool PtyInterface::replug()
{
    unplug();
    if (!open())
        return false;
    return m_linkPath.isEmpty() || setStablePath(m_linkPath);
}

bool PtyInterface::setStablePath(const QString& path)
{
    m_linkPath = path;
    const QByteArray link = QFile::encodeName(path);
    ::unlink(link.constData());
    return ::symlink(QFile::encodeName(m_slavePath).constData(), link.constData()) == 0;
}

void PtyInterface::onReadable()
{
    char buf[256];
    const ssize_t n = ::read(m_master, buf, sizeof buf);
    if (n <= 0)
        return;
    for (ssize_t i = 0; i < n; ++i) {
        // Each 02h in a chunk earns one reply: three poll bytes read together add 3 to polls and
        // write the reply three times.
        if (buf[i] != 0x02)
            continue;
        ++polls;
        if (!reply.isEmpty())
            (void)::write(m_master, reply.constData(), size_t(reply.size()));
    }
}

QByteArray PtyInterface::frame(const char* f1, const char* f2, const char* f3, const char* f4, char end)
{
    QByteArray b;
    // Four five-character fields, three tabs and the end byte give 5×4+3+1 = 24 bytes.
    b.append(f1).append('\t').append(f2).append('\t').append(f3).append('\t').append(f4).append(end);
    return b;
}

void mapComPort(int portNumber, const QString& devicePath)
{
    // The device path is saved under the key "COM" plus portNumber, for example COM3.
    plat::SaveSetting(QStringLiteral("CommPort"), QStringLiteral("Ports"), QStringLiteral("COM%1").arg(portNumber),
                      devicePath);
}

} // namespace testing
