#pragma once
// A measuring-interface stand-in on a pseudo-terminal: the link opens the slave side
// by its path; the master side answers every poll byte 02h with the reply the test
// chose (a frame, nothing, a short frame, a bad end byte, more than 24 bytes).
#include <QByteArray>
#include <QObject>
#include <QSocketNotifier>
#include <QString>
#include <memory>

namespace testing {

class PtyInterface : public QObject {
    Q_OBJECT
public:
    PtyInterface();
    ~PtyInterface() override;
    bool ok() const { return m_master >= 0; }
    QString slavePath() const { return m_slavePath; }
    // The instrument goes away (unplugged, switched off): both sides are closed,
    // and the device path of setStablePath() disappears with it.
    void unplug();
    // The instrument comes back: a new pseudo-terminal, reached again through
    // the device path of setStablePath().
    bool replug();
    // A device path (a symbolic link) that stays the same across unplug and
    // replug, as a USB adapter's name does; map the port to it.
    bool setStablePath(const QString& path);
    QString stablePath() const { return m_linkPath; }

    // Written in answer to each poll byte; empty: the interface stays silent.
    QByteArray reply;
    int polls = 0;

    // The 24 bytes of a frame of four values given as five-character fields
    // ("+0123"), joined by Tab and ended by EOT.
    static QByteArray frame(const char* f1, const char* f2, const char* f3, const char* f4,
                            char end = 0x04);

private:
    void onReadable();
    bool open();
    int m_master = -1;
    int m_slaveKeep = -1; // keeps the line up while the link closes and reopens it
    QString m_slavePath;
    QString m_linkPath;
    std::unique_ptr<QSocketNotifier> m_notifier;
};

// Points COMn at a device path through the per-user store.
void mapComPort(int portNumber, const QString& devicePath);

} // namespace testing
