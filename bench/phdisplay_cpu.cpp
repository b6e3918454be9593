// How busy the program is with the live pH display on screen: a measuring
// interface on a pseudo-terminal (a child process) answers each poll with a steady
// frame for the given number of seconds (default 60), then it is unplugged and the
// display runs as long again. The CPU time this process used in each phase comes
// from getrusage; the machine's load average is printed beside it, since other
// programs' work slows ours. Limits: 0.3 % of one core steady, 0.5 % unplugged.
//
//   bench_phdisplay_cpu [seconds]
#include "bench/quietprompts.h"
#include "bench/standinline.h"
#include "core/state.h"
#include "link/linkservice.h"
#include "ph/windows/frmDsply.h"
#include "platform/prompts.h"
#include "platform/qt/form.h"
#include "platform/usersettings.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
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

QString loadAverage()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readLine()).section(QLatin1Char(' '), 0, 2)
                                       : QStringLiteral("?");
}


[[noreturn]] void runStandIn(int master) { bench::serveFrame(master, "+0123\t+0745\t-0456\t+0700\x04"); }

double runFor(QApplication& app, int seconds, double* elapsed)
{
    QElapsedTimer wall;
    wall.start();
    const double cpu0 = cpuSeconds();
    // exit(), not quit(): quit() first asks the windows to close, and the display refuses.
    QTimer::singleShot(seconds * 1000, &app, [] { QCoreApplication::exit(0); });
    app.exec();
    *elapsed = double(wall.elapsed()) / 1000.0;
    return cpuSeconds() - cpu0;
}

} // namespace

int main(int argc, char** argv)
{
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 60;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    const std::optional<bench::StandInLine> line = bench::startStandIn(runStandIn);
    if (!line)
        return 1;
    const QByteArray& slavePath = line->slavePath;
    const int slaveKeep = line->slaveKeep;
    const pid_t child = line->child;

    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    QTemporaryDir store;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, store.path());
    // The device path the port is mapped to: it disappears when unplugged.
    const QString device = store.filePath(QStringLiteral("tty-instrument"));
    QFile::link(QString::fromLocal8Bit(slavePath), device);
    plat::SaveSetting(QStringLiteral("CommPort"), QStringLiteral("Ports"), QStringLiteral("COM1"), device);
    for (int n = 2; n <= 16; ++n)
        plat::SaveSetting(QStringLiteral("CommPort"), QStringLiteral("Ports"), QStringLiteral("COM%1").arg(n),
                          store.filePath(QStringLiteral("none%1").arg(n)));
    plat::SaveSetting(QStringLiteral("CommPort"), QStringLiteral("Startup"), QStringLiteral("PortNumber"),
                      QStringLiteral("1"));
    core::resetState();
    auto& s = core::state();
    // Both electrodes calibrated, both sensors in use.
    s.hw.ChannelEnabled = {1, 0, 1, 1, 1};
    s.ph.PhPointCount = {0, 3, 3};
    s.ph.PhPoints1[1] = {0.0f, 4.0f, 7.0f, 10.0f};
    s.ph.PhPoints1[2] = {0.0f, 171.0f, 0.0f, -171.0f};
    s.ph.PhPoints2 = s.ph.PhPoints1;
    s.ph.PhCalTemperature = {0.0f, 25.0f, 25.0f};
    for (int i = 0; i < 10; ++i) {
        s.sensor.SensorRaw[std::size_t(i)] = float(1000 - 100 * i);
        s.sensor.SensorCelsius[std::size_t(i)] = float(10 * i);
    }

    bench::QuietPrompts prompts;
    plat::setPrompts(&prompts);
    plat::setWindows(&plat::FormRegistry::instance());
    lnk::LinkService link;
    lnk::installInterfaceLink(link);
    auto* display = plat::FormRegistry::instance().get<ph::frmDsply>(QStringLiteral("frmDsply"));
    display->show();
    if (!link.start()) {
        std::fprintf(stderr, "cannot open %s\n", slavePath.constData());
        kill(child, SIGTERM);
        return 1;
    }
    QApplication::processEvents();

    double steadyWall = 0, lostWall = 0;
    const QString loadBefore = loadAverage();
    const double steady = runFor(app, seconds, &steadyWall);
    const quint64 frames = link.framesAccepted();
    const QString shown = display->ui().lbldata[1]->text();
    const QString loadSteady = loadAverage();

    // Unplugged: the interface goes, and its device path with it.
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    ::close(slaveKeep);
    QFile::remove(device);
    const double lost = runFor(app, seconds, &lostWall);
    const QString loadLost = loadAverage();
    const QString notice = display->ui().lblLink->text();

    plat::FormRegistry::instance().unloadAll();
    link.stop();

    const double steadyShare = 100.0 * steady / steadyWall, lostShare = 100.0 * lost / lostWall;
    std::printf("phdisplay_cpu: steady %.1f s, %llu frames, showing %s mV: CPU %.3f s = %.3f %% of one core "
                "(limit 0.3 %%), load average %s -> %s\n",
                steadyWall, static_cast<unsigned long long>(frames), qPrintable(shown), steady, steadyShare,
                qPrintable(loadBefore), qPrintable(loadSteady));
    std::printf("phdisplay_cpu: unplugged %.1f s: CPU %.3f s = %.3f %% of one core (limit 0.5 %%), load average %s; "
                "the display says \"%s\"\n",
                lostWall, lost, lostShare, qPrintable(loadLost), qPrintable(notice));
    return (frames > 0 && steadyShare < 0.3 && lostShare < 0.5) ? 0 : 2;
}
