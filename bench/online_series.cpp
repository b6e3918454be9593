// What a long on-line series of direct potentiometry leaves behind: the number of
// top-level windows (and of port windows among them) and the memory in use
// (resident set) after the first sample and after the last, against a measuring
// interface on a pseudo-terminal (a child process). The modal displays run in the
// event loop as a user's do; each sample is taken as soon as the reading dialog
// shows a fresh reading, and its sample number is confirmed at once.
//
//   bench_online_series [samples]   (default 200)
#include "app/wiring.h"
#include "bench/quietprompts.h"
#include "bench/standinline.h"
#include "core/state.h"
#include "ise/graph.h"
#include "ise/windows/fmISEcli.h"
#include "ise/windows/frmPtset.h"
#include "link/linkservice.h"
#include "link/windows/frmPortSettings.h"
#include "platform/prompts.h"
#include "platform/qt/form.h"
#include "platform/usersettings.h"
#include "tables/windows/frmMsg.h"
#include "tests/common/calciumcalibration.h"
#include "tests/common/showwatch.h"

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

namespace {


// Runs in the child process and answers every poll on the master side with the same frame; it
// never returns, so the child ends only through the SIGTERM sent after the event loop.
[[noreturn]] void runStandIn(int master) { bench::serveFrame(master, "+0123\t+0745\t-0456\t+0700\x04"); }

// Resident set size: the second field of /proc/self/statm counts resident pages, so 25600 pages of
// 4096 bytes give 100.0 MiB; an unreadable file or a short line gives 0.
double residentMiB()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = f.readLine().split(' ');
    return fields.size() > 1 ? double(fields[1].toLongLong()) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0)
                             : 0;
}

struct Count {
    int topLevel = 0;
    int portWindows = 0;
    double mib = 0;
};

Count count()
{
    // topLevelWidgets() also lists hidden windows, so a window that is hidden but never deleted
    // still raises the count.
    Count c;
    const auto widgets = QApplication::topLevelWidgets();
    c.topLevel = int(widgets.size());
    for (QWidget* w : widgets)
        if (qobject_cast<lnk::frmPortSettings*>(w))
            ++c.portWindows;
    c.mib = residentMiB();
    return c;
}

// Calcium, E = -500 LogC, on electrode 1, one frame a reading, no quick-save file.
void calibration()
{
    auto& st = core::state();
    testing::linearCalciumCalibration();
    st.hw.ChannelEnabled = {0, 1, 0, 0, 0};
    st.hw.ASD = 0;
    st.readings.AverageCount = 1;
    st.table.QuickSavePath = QLatin1String(core::kNotSavedPath);
}

} // namespace

int main(int argc, char** argv)
{
    // At least 2, so the first and the last counts come from different samples; a non-numeric
    // argument gives atoi 0 and so 2.
    const int samples = argc > 1 ? std::max(2, std::atoi(argv[1])) : 200;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    const std::optional<bench::StandInLine> line = bench::startStandIn(runStandIn);
    if (!line)
        return 1;

    // Test mode keeps the standard paths away from the user's own directories.
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    QTemporaryDir store;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, store.path());
    plat::SaveSetting(QStringLiteral("CommPort"), QStringLiteral("Ports"), QStringLiteral("COM1"),
                      QString::fromLocal8Bit(line->slavePath));
    for (int n = 2; n <= 16; ++n)
        plat::SaveSetting(QStringLiteral("CommPort"), QStringLiteral("Ports"), QStringLiteral("COM%1").arg(n),
                          store.filePath(QStringLiteral("none%1").arg(n)));
    plat::SaveSetting(QStringLiteral("CommPort"), QStringLiteral("Startup"), QStringLiteral("PortNumber"),
                      QStringLiteral("1"));
    core::resetState();
    core::state().paths.IniPath = store.filePath(QStringLiteral("OMBRI.ini"));

    bench::QuietPrompts prompts;
    plat::setPrompts(&prompts);
    plat::setWindows(&plat::FormRegistry::instance());
    lnk::LinkService link;
    lnk::installInterfaceLink(link);
    app::installHooks();
    calibration();

    plat::windows().showModeless(QStringLiteral("fmISEcli"));
    auto* window = plat::FormRegistry::instance().findAs<ise::fmISEcli>(QStringLiteral("fmISEcli"));
    if (!window)
        return 1;

    int taken = 0;
    bool failed = false;
    Count first, last;
    auto sample = [&](ise::frmPtset* d) {
        // Polling and the dialog's timer stop here, so the only new frame for this sample comes
        // from the tick below.
        d->stopTimer(); // ticks as soon as a frame is in
        link.stopPolling();
        if (taken == 1)
            first = count();
        if (taken >= samples || failed) {
            last = count();
            // cmdset[1] rather than cmdset[0], the button that takes a sample, so the series ends
            // here.
            d->ui().cmdset[1]->click();
            return;
        }
        QEventLoop wait;
        QObject::connect(&link, &lnk::LinkService::cycleEnded, &wait, &QEventLoop::quit);
        // The 3 s timer ends the wait if no cycle ever ends, so a dead link becomes a failed
        // sample instead of a hang.
        QTimer::singleShot(3000, &wait, &QEventLoop::quit);
        link.tick();
        // If tick() already finished the cycle, cycleEnded has fired before exec(), and waiting
        // would always run out the 3 s.
        if (link.CycleBusy())
            wait.exec();
        d->Timer1_Timer();
        // cmdset[0] stays disabled until the dialog has a fresh reading, so a disabled button here
        // means the poll brought none.
        if (!d->ui().cmdset[0]->isEnabled()) {
            std::fprintf(stderr, "no reading at sample %d: %s\n", taken + 1, qPrintable(link.statusText()));
            failed = true;
            d->ui().cmdset[1]->click();
            return;
        }
        ++taken;
        d->ui().cmdset[0]->click();
    };
    testing::ShowWatch watch([&](QWidget* shown) {
        if (auto* msg = qobject_cast<tables::frmMsg*>(shown)) {
            // Deferred to the event loop, so the click lands once the shown window's own loop is
            // running; each sample is named S followed by the count taken so far.
            QTimer::singleShot(0, msg, [msg, &taken] {
                msg->Text1->setText(QStringLiteral("S%1").arg(taken));
                msg->Command1[0]->click();
            });
        } else if (auto* d = qobject_cast<ise::frmPtset*>(shown)) {
            QTimer::singleShot(0, d, [d, &sample] { sample(d); });
        } else if (auto* f = qobject_cast<lnk::frmPortSettings*>(shown)) {
            std::fprintf(stderr, "the port window came up: %s\n", qPrintable(link.statusText()));
        }
    });
    // Chosen from the menu, as the event loop delivers it.
    QTimer::singleShot(0, window, [window] {
        // Returns only when the series and its modal dialogs are over; exit(0) then ends
        // app.exec().
        window->mnuPotentiometry_Click(1);
        QCoreApplication::exit(0);
    });
    app.exec();

    // Windows go first, then the link, then the child is killed and reaped so no zombie is left.
    plat::FormRegistry::instance().unloadAll();
    link.stop();
    kill(line->child, SIGTERM);
    waitpid(line->child, nullptr, 0);

    std::printf("online_series: %d samples taken\n", taken);
    std::printf("online_series: after sample 1: %d top-level windows (%d port windows), %.1f MiB resident\n",
                first.topLevel, first.portWindows, first.mib);
    std::printf("online_series: after sample %d: %d top-level windows (%d port windows), %.1f MiB resident\n",
                taken, last.topLevel, last.portWindows, last.mib);
    // Success needs every sample taken with no failure, the same number of top-level windows after
    // the last sample as after the first, and at most one port window; any miss gives 2, while a
    // setup failure earlier gives 1.
    return (!failed && taken == samples && last.topLevel == first.topLevel && last.portWindows <= 1) ? 0 : 2;
}
