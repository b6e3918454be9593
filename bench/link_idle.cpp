// Measures how busy the program is while the link service polls a measuring
// interface: a stand-in on a pseudo-terminal (a child process) answers each poll
// byte with a 24-byte frame paced at 9600 bit/s; the link polls it once a second
// for the given number of seconds (default 60), and the CPU time this process used
// is reported from getrusage. The link must stay idle between polls (< 1 % of one core).
//
//   bench_link_idle [seconds]
#include "bench/standinline.h"
#include "core/state.h"
#include "link/linkservice.h"
#include "platform/windows.h"
#include "platform/usersettings.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace {

double cpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// No windows here: the port set-up the link start loads is left out.
class NoWindows : public plat::WindowRegistry {
public:
    bool isRegistered(const QString&) const override { return false; }
    bool isLoaded(const QString&) const override { return false; }
    bool isVisible(const QString&) const override { return false; }
    void load(const QString&) override {}
    void unload(const QString&) override {}
    void showModeless(const QString&) override {}
    void showModal(const QString&) override {}
    void hide(const QString&) override {}
    void stopTimer(const QString&) override {}
};

[[noreturn]] void runStandIn(int master) { bench::serveFrame(master, "+0123\t+9668\t-0456\t+2055\x04"); }

} // namespace

int main(int argc, char** argv)
{
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 60;

    const std::optional<bench::StandInLine> line = bench::startStandIn(runStandIn);
    if (!line)
        return 1;
    const QByteArray& slavePath = line->slavePath;
    const int slaveKeep = line->slaveKeep;
    const pid_t child = line->child;

    QCoreApplication app(argc, argv);
    QTemporaryDir store;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, store.path());
    plat::SaveSetting(QStringLiteral("CommPort"), QStringLiteral("Ports"), QStringLiteral("COM1"),
                      QString::fromLocal8Bit(slavePath));
    core::resetState();

    NoWindows noWindows;
    plat::setWindows(&noWindows);
    lnk::LinkService link;
    lnk::installInterfaceLink(link);
    if (!link.start()) {
        std::fprintf(stderr, "cannot open %s\n", slavePath.constData());
        kill(child, SIGTERM);
        return 1;
    }
    int cycles = 0;
    QString lastStatus; // of the last cycle that ended
    QObject::connect(&link, &lnk::LinkService::cycleEnded, [&] {
        ++cycles;
        lastStatus = link.statusText();
    });
    quint64 signalled = 0;
    QObject::connect(&link, &lnk::LinkService::frameAccepted, [&](quint64 count, float, float, float, float) {
        signalled = count;
    });

    QElapsedTimer wall;
    wall.start();
    const double cpu0 = cpuSeconds();
    QTimer::singleShot(seconds * 1000, &app, &QCoreApplication::quit);
    app.exec();
    const double cpu = cpuSeconds() - cpu0;
    const double elapsed = double(wall.elapsed()) / 1000.0;

    link.stop();
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    ::close(slaveKeep);

    const quint64 frames = link.framesAccepted();
    std::printf("link_idle: %.1f s polling at 9600 bit/s, %d cycles, %llu frames accepted, last status \"%s\"\n",
                elapsed, cycles, static_cast<unsigned long long>(frames), qPrintable(lastStatus));
    std::printf("link_idle: CPU %.3f s = %.3f %% of one core (limit 1 %%)\n", cpu, 100.0 * cpu / elapsed);
    return (frames > 0 && signalled == frames && 100.0 * cpu / elapsed < 1.0) ? 0 : 2;
}
