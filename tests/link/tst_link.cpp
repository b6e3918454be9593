#include "core/state.h"
#include "link/commport.h"
#include "core/hooks.h"
#include "link/linkservice.h"
#include "link/windows/frmPortSettings.h"
#include "platform/usersettings.h"
#include "tests/common/testsupport.h"
#include "tests/common/userinput.h"
#include "tests/link/ptyinterface.h"

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QSerialPort>
#include <QSignalSpy>
#include <sys/resource.h>

using namespace lnk;

namespace {

const QString kApp = QStringLiteral("CommPort");

void storePort(const QString& port, const QString& rate = QString())
{
    if (!port.isNull())
        plat::SaveSetting(kApp, QStringLiteral("Startup"), QStringLiteral("PortNumber"), port);
    if (!rate.isNull())
        plat::SaveSetting(kApp, QStringLiteral("Startup"), QStringLiteral("BitRate"), rate);
}

// Every COM number points at a path that does not exist, so the machine's own
// serial ports never take part in a test.
void mapNoPorts(const testing::Fixture& fx)
{
    for (int n = 1; n <= 16; ++n)
        testing::mapComPort(n, fx.path(QStringLiteral("no-such-tty%1").arg(n)));
}

LinkService& link() { return LinkService::instance(); }

double cpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// The fixture's link runs without a port; these cases drive the real one.
void useSerialPort() { link().setSimulated(false); }

std::array<float, 4> readings()
{
    const auto& r = core::state().readings.InterfaceReadings;
    return {r[0], r[1], r[2], r[3]};
}

// One poll cycle driven by hand, with the poll timer stopped; waits for its end.
bool runCycle(int timeoutMs = 15000)
{
    QSignalSpy ended(&link(), &LinkService::cycleEnded);
    link().tick();
    return ended.count() > 0 || ended.wait(timeoutMs);
}

const QByteArray kWorked = testing::PtyInterface::frame("+0123", "+9668", "-0456", "+2055");

} // namespace

class LinkTest : public QObject {
    Q_OBJECT

    struct Env {
        testing::Fixture fx;
        testing::PtyInterface pty;
        Env()
        {
            useSerialPort();
            mapNoPorts(fx);
            testing::mapComPort(1, pty.slavePath());
        }
        // Starts the link on COM1 and stops the poll timer, so the test drives ticks.
        frmPortSettings* start()
        {
            storePort(QStringLiteral("1"), QStringLiteral("9600"));
            StartInterfaceLink();
            frmPortSettings* f = plat::FormRegistry::instance().findAs<frmPortSettings>(QStringLiteral("frmPortSettings"));
            if (f)
                link().stopPolling();
            return f;
        }
    };

private slots:
    void decodeByte_data()
    {
        QTest::addColumn<int>("byte");
        QTest::addColumn<QString>("text");
        QTest::newRow("plus") << 0x2B << "+";
        QTest::newRow("minus") << 0x2D << "-";
        QTest::newRow("zero") << 0x30 << "0";
        QTest::newRow("nine") << 0x39 << "9";
        QTest::newRow("tab") << 0x09 << "\t";
        QTest::newRow("eot") << 0x04 << "[EOT]";
        QTest::newRow("blank") << 0x20 << "Error";
        QTest::newRow("colon") << 0x3A << "Error";
        QTest::newRow("high") << 0xB0 << "Error";
    }
    void decodeByte()
    {
        QFETCH(int, byte);
        QFETCH(QString, text);
        QCOMPARE(fncDecodeReceivedByte(quint8(byte)), text);
    }

    // The first field of a frame, its other fields +0000.
    void parseField_data()
    {
        QTest::addColumn<QByteArray>("field");
        QTest::addColumn<float>("value");
        QTest::newRow("worked") << QByteArray("+0123") << 12.3f;
        QTest::newRow("negative") << QByteArray("-0056") << -5.6f;
        QTest::newRow("minus zero") << QByteArray("-0000") << 0.0f;
        QTest::newRow("largest") << QByteArray("+9999") << 999.9f;
        QTest::newRow("smallest") << QByteArray("-9999") << -999.9f;
        QTest::newRow("tab sign reads plus") << QByteArray("\t0123") << 12.3f;
        QTest::newRow("blank sign gives 0") << QByteArray(" 0123") << 0.0f;
        QTest::newRow("digit as sign") << QByteArray("50123") << 5012.3f;
        QTest::newRow("eot as sign") << QByteArray("\x04" "0123") << 0.0f;
        QTest::newRow("bad digit stops") << QByteArray("+01x3") << 0.1f;
        QTest::newRow("tab among digits") << QByteArray("+0\t12") << 1.2f;
    }
    void parseField()
    {
        QFETCH(QByteArray, field);
        QFETCH(float, value);
        QByteArray f = field + "\t+0000\t+0000\t+0000\x04";
        QCOMPARE(f.size(), 24);
        const auto v = ParseReadingFrame(f);
        QCOMPARE(v[0], value);
        QCOMPARE(v[1], 0.0f);
    }

    void charTime()
    {
        const QList<QPair<int, int>> table{{300, 33}, {1200, 8}, {2400, 4},  {4800, 2},
                                           {9600, 1}, {19200, 1}, {57600, 0}, {115200, 0}};
        for (const auto& [rate, ms] : table) {
            QCOMPARE(fncCharTimeMs(rate), float(ms));
            const CommTimeouts t = commTimeoutsFor(rate);
            QCOMPARE(t.ReadIntervalTimeout, ms);
            QCOMPARE(t.ReadTotalTimeoutMultiplier, ms);
            QCOMPARE(t.WriteTotalTimeoutMultiplier, ms);
            QCOMPARE(t.ReadTotalTimeoutConstant, 1000);
            QCOMPARE(t.WriteTotalTimeoutConstant, 1000);
        }
        QCOMPARE(fncCharTimeMs(8000), 1.0f); // 1.25 rounds down
        QCOMPARE(fncCharTimeMs(4000), 2.0f); // 2.5 to even
    }

    void storeDefaults_data()
    {
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("port");
        QTest::addColumn<int>("wantRate");
        QTest::addColumn<int>("wantPort");
        QTest::newRow("empty store") << QString() << QString() << 9600 << 1;
        QTest::newRow("stored") << "19200" << "12" << 19200 << 12;
        QTest::newRow("rate below 300") << "200" << "2" << 9600 << 2;
        QTest::newRow("lowest rate") << "300" << "2" << 300 << 2;
        QTest::newRow("port 0") << "9600" << "0" << 9600 << 1;
        QTest::newRow("port -3") << "9600" << "-3" << 9600 << 1;
        QTest::newRow("not numbers") << "fast" << "COM2" << 9600 << 1;
        QTest::newRow("port too large") << "9600" << "40000" << 9600 << 1;
    }
    void storeDefaults()
    {
        QFETCH(QString, rate);
        QFETCH(QString, port);
        QFETCH(int, wantRate);
        QFETCH(int, wantPort);
        testing::Fixture fx;
        storePort(port, rate);
        LoadPortSettings();
        QCOMPARE(int(core::state().link.BitRate), wantRate);
        QCOMPARE(int(core::state().link.PortNumber), wantPort);
        QVERIFY(SavePortSettings());
        QCOMPARE(plat::GetSetting(kApp, QStringLiteral("Startup"), QStringLiteral("BitRate")), QString::number(wantRate));
        QCOMPARE(plat::GetSetting(kApp, QStringLiteral("Startup"), QStringLiteral("PortNumber")), QString::number(wantPort));
    }

    void frames_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QList<float>>("values");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("worked frame") << kWorked << QList<float>{12.3f, 966.8f, -45.6f, 205.5f} << true;
        QTest::newRow("zero and largest")
            << testing::PtyInterface::frame("-0000", "+9999", "-9999", "+0001") << QList<float>{0.0f, 999.9f, -999.9f, 0.1f}
            << true;
        QTest::newRow("more than 24 bytes") << QByteArray(testing::PtyInterface::frame("+0001", "+0002", "+0003", "+0004") + "+0777\t")
                                            << QList<float>{0.1f, 0.2f, 0.3f, 0.4f} << true;
        QTest::newRow("bad last byte") << testing::PtyInterface::frame("+0001", "+0002", "+0003", "+0004", 0x0D)
                                       << QList<float>{12.3f, 966.8f, -45.6f, 205.5f} << false;
    }
    void frames()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QList<float>, values);
        QFETCH(bool, accepted);
        Env env;
        QVERIFY(env.pty.ok());
        frmPortSettings* f = env.start();
        QVERIFY(f);
        QVERIFY(f->PortOpen());
        QVERIFY(!f->isVisible());

        // A first frame, so that a refused one shows it leaves the readings alone.
        env.pty.reply = kWorked;
        QVERIFY(runCycle());
        QCOMPARE(core::state().readings.FramesAccepted, quint64(1));
        const QString stamp = fncTimeStamp();
        QCOMPARE(link().statusText(), QStringLiteral("Data transfer completed: ") + stamp);
        // The hidden window's box is left alone; shown, it has the link's text.
        QVERIFY(f->txtStatus->toPlainText().isEmpty());
        f->show();
        QCOMPARE(f->txtStatus->toPlainText(), link().statusText());
        f->hide();

        env.pty.reply = reply;
        if (!accepted)
            testing::prompts().expectMessage(QStringLiteral("Data transmission uncompleted: ") + stamp).during([] {
                // The cycle ended with the frame: the next poll need not wait for the box.
                QVERIFY(!link().CycleBusy());
                QVERIFY(link().faultMessageWaiting());
            });
        QVERIFY(runCycle());
        QTRY_VERIFY_WITH_TIMEOUT(testing::prompts().done(), 10000);
        QVERIFY(!link().faultMessageWaiting());
        QCOMPARE(env.pty.polls, 2);
        const auto r = readings();
        for (int k = 0; k < 4; ++k)
            QCOMPARE(r[std::size_t(k)], values[k]);
        QCOMPARE(core::state().readings.InterfaceReadings[4], 0.0f);
        QCOMPARE(core::state().readings.FramesAccepted, quint64(accepted ? 2 : 1));
        QCOMPARE(link().statusText(), QStringLiteral("Data transfer completed: ") + stamp);
        QVERIFY(!link().CycleBusy());
        if (!accepted) {
            QCOMPARE(testing::prompts().messages.last().title, plat::kAppTitle);
            QCOMPARE(testing::prompts().messages.last().text, QStringLiteral("Data transmission uncompleted: ") + stamp);
        }
        VERIFY_PROMPTS_DONE();
        StopInterfaceLink();
        QVERIFY(!plat::FormRegistry::instance().isLoaded(QStringLiteral("frmPortSettings")));
    }

    // Silence waits for the real 3000 ms; the short frame runs with a short wait.
    void timeouts_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("waitMs");
        QTest::addColumn<QString>("status");
        QTest::newRow("silence, real wait") << QByteArray() << 3000 << "System not responding: ";
        // Long enough for the part to reach the port on a busy machine.
        QTest::newRow("ten bytes") << kWorked.left(10) << 1500 << "Data transmission Timeout Error: ";
    }
    void timeouts()
    {
        QFETCH(QByteArray, reply);
        QFETCH(int, waitMs);
        QFETCH(QString, status);
        Env env;
        frmPortSettings* f = env.start();
        QVERIFY(f);
        QCOMPARE(link().waitTimeoutMs(), 3000);
        env.pty.reply = kWorked;
        QVERIFY(runCycle());
        link().setWaitTimeoutMs(waitMs);
        env.pty.reply = reply;
        QElapsedTimer clock;
        clock.start();
        QSignalSpy ended(&link(), &LinkService::cycleEnded);
        link().tick();
        QTRY_COMPARE_WITH_TIMEOUT(env.pty.polls, 2, waitMs / 2);
        QVERIFY(link().CycleBusy());
        link().tick(); // a tick during the wait does nothing
        QVERIFY(ended.wait(waitMs + 10000));
        QCOMPARE(env.pty.polls, 2);
        QVERIFY(clock.elapsed() >= waitMs - 100);
        QCOMPARE(link().statusText(), status + fncTimeStamp());
        const auto r = readings();
        QCOMPARE(r[0], 12.3f);
        QCOMPARE(r[3], 205.5f);
        QCOMPARE(core::state().readings.FramesAccepted, quint64(1));
        QVERIFY(!link().CycleBusy());
        // Polling goes on: the next answer is taken again.
        env.pty.reply = testing::PtyInterface::frame("+0001", "+0002", "+0003", "+0004");
        QVERIFY(runCycle());
        QCOMPARE(readings()[0], 0.1f);
        StopInterfaceLink();
    }

    // What a reading screen hears: one signal per cycle, a frame with its count and
    // values, or a failure with its status text that leaves readings and count alone.
    void listenerSignals_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("failure"); // empty: the frame is accepted
        QTest::newRow("frame") << testing::PtyInterface::frame("-0001", "+0000", "+1234", "+0250") << QString();
        QTest::newRow("silence") << QByteArray() << "System not responding: ";
        QTest::newRow("short frame") << kWorked.left(23) << "Data transmission Timeout Error: ";
        QTest::newRow("bad last byte") << testing::PtyInterface::frame("+0001", "+0002", "+0003", "+0004", 0x0D)
                                       << "Data transmission uncompleted: ";
    }
    void listenerSignals()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, failure);
        Env env;
        QVERIFY(env.start());
        QSignalSpy frames(&link(), &LinkService::frameAccepted);
        QSignalSpy failures(&link(), &LinkService::cycleFailed);
        env.pty.reply = kWorked;
        QVERIFY(runCycle());
        QCOMPARE(frames.count(), 1);
        QCOMPARE(frames[0], (QVariantList{quint64(1), 12.3f, 966.8f, -45.6f, 205.5f}));
        QCOMPARE(failures.count(), 0);

        env.pty.reply = reply;
        // A whole frame ends the cycle as it arrives; part of one needs the time
        // to reach the port before the wait ends, even on a busy machine.
        link().setWaitTimeoutMs(reply.isEmpty() ? 250 : 1500);
        const QString stamp = fncTimeStamp();
        if (reply.endsWith('\r'))
            testing::prompts().expectMessage(QStringLiteral("Data transmission uncompleted: ") + stamp);
        QVERIFY(runCycle());
        QTRY_VERIFY_WITH_TIMEOUT(testing::prompts().done(), 10000);
        if (failure.isEmpty()) {
            QCOMPARE(failures.count(), 0);
            QCOMPARE(frames.count(), 2);
            QCOMPARE(frames[1], (QVariantList{quint64(2), -0.1f, 0.0f, 123.4f, 25.0f}));
            QCOMPARE(link().framesAccepted(), quint64(2));
            QCOMPARE(readings()[2], 123.4f);
        } else {
            QCOMPARE(frames.count(), 1);
            QCOMPARE(failures.count(), 1);
            QCOMPARE(failures[0][0].toString(), failure + stamp);
            QCOMPARE(link().framesAccepted(), quint64(1));
            const auto r = readings();
            QCOMPARE(r[0], 12.3f);
            QCOMPARE(r[1], 966.8f);
            QCOMPARE(r[2], -45.6f);
            QCOMPARE(r[3], 205.5f);
        }
        StopInterfaceLink();
        QCOMPARE(frames.count() + failures.count(), 2);
    }

    // Damaged frames never hold up polling: while the message of one waits the
    // link goes on polling and takes good frames. A run of faults is said once,
    // until a frame is accepted again, and never over a message still waiting.
    void faultMessageOncePerRun()
    {
        Env env;
        QVERIFY(env.start());
        const QByteArray bad = testing::PtyInterface::frame("+0001", "+0002", "+0003", "+0004", 0x0D);
        const QString text = QStringLiteral("Data transmission uncompleted: ");
        QSignalSpy frames(&link(), &LinkService::frameAccepted);
        QSignalSpy failures(&link(), &LinkService::cycleFailed);
        const auto answer = [&env](const QByteArray& reply) {
            env.pty.reply = reply;
            QVERIFY(runCycle());
            QCoreApplication::processEvents();
        };
        testing::prompts().expectMessage(text).during([&] {
            answer(bad);
            answer(bad);
            answer(kWorked);
            answer(bad); // a new run, but a message is up
            QCOMPARE(frames.count(), 1);
            QCOMPARE(readings()[0], 12.3f);
        });
        answer(bad);
        QTRY_VERIFY_WITH_TIMEOUT(testing::prompts().done(), 10000);
        QCOMPARE(env.pty.polls, 5);
        QCOMPARE(failures.count(), 4);

        // The run that began under the waiting message is said now, once.
        testing::prompts().expectMessage(text);
        answer(bad);
        QTRY_VERIFY_WITH_TIMEOUT(testing::prompts().done(), 10000);
        answer(bad);
        QTest::qWait(20);
        // Readings back, then a fault: said again.
        answer(kWorked);
        testing::prompts().expectMessage(text);
        answer(bad);
        QTRY_VERIFY_WITH_TIMEOUT(testing::prompts().done(), 10000);
        QCOMPARE(testing::prompts().messages.size(), 3);
        QCOMPARE(env.pty.polls, 9);
        StopInterfaceLink();
    }

    // Damaged frames while a dialog is open: their message waits until the dialog
    // has closed and then comes once, also when the link stopped meanwhile.
    void faultMessageWaitsForTheDialog()
    {
        Env env;
        QVERIFY(env.start());
        bool quietWhileOpen = false;
        env.fx.onModal([&](plat::Form* modal) {
            env.pty.reply = testing::PtyInterface::frame("+0001", "+0002", "+0003", "+0004", 0x0D);
            QVERIFY(runCycle());
            QVERIFY(runCycle());
            QTest::qWait(50);
            quietWhileOpen = testing::prompts().messages.isEmpty() && link().faultMessageWaiting();
            StopInterfaceLink();
            modal->unloadSelf();
        });
        testing::prompts().expectMessage(QStringLiteral("Data transmission uncompleted: "));
        plat::windows().showModal(QStringLiteral("frmKARV"));
        QVERIFY(quietWhileOpen);
        QTRY_VERIFY_WITH_TIMEOUT(testing::prompts().done(), 10000);
        QTest::qWait(50);
        QCOMPARE(testing::prompts().messages.size(), 1);
        QVERIFY(!link().faultMessageWaiting());
    }

    // A stop, or the end of the service itself, while the box of a bad frame is up:
    // the cycle ends without touching the closed port or the freed service.
    void stopWhileBoxOpen_data()
    {
        QTest::addColumn<bool>("deleteService");
        QTest::newRow("link stop") << false;
        QTest::newRow("service deleted") << true;
    }
    void stopWhileBoxOpen()
    {
        QFETCH(bool, deleteService);
        Env env;
        LinkService* const installed = LinkService::installed();
        LinkService* own = nullptr;
        if (deleteService) {
            own = new LinkService;
            LinkService::install(own);
        }
        QVERIFY(env.start());
        QVERIFY(link().portOpen());
        env.pty.reply = testing::PtyInterface::frame("+0001", "+0002", "+0003", "+0004", 0x0D);
        QSignalSpy failures(&link(), &LinkService::cycleFailed);
        bool boxStateShown = false;
        testing::prompts()
            .expectMessage(QStringLiteral("Data transmission uncompleted: "))
            .during([&] {
                boxStateShown = LinkService::installed()->faultMessageWaiting();
                if (own)
                    delete own;
                else
                    StopInterfaceLink();
            });
        link().tick();
        QTRY_VERIFY_WITH_TIMEOUT(testing::prompts().done(), 10000);
        QVERIFY(boxStateShown);
        QCOMPARE(failures.count(), 1);
        if (own) {
            QCOMPARE(LinkService::installed(), nullptr); // it uninstalled itself
            LinkService::install(installed);
        } else {
            QVERIFY(!link().portOpen());
            QVERIFY(!link().CycleBusy());
            QVERIFY(!plat::FormRegistry::instance().isLoaded(QStringLiteral("frmPortSettings")));
        }
        QTest::qWait(50);
        QCOMPARE(core::state().readings.FramesAccepted, quint64(0));
        QCOMPARE(readings()[0], 0.0f);
    }

    // The instrument goes away mid-run: silence is reported on each tick with the
    // values kept, the program stays idle, and a returning instrument is read again.
    void unplugged()
    {
        testing::Fixture fx;
        useSerialPort();
        mapNoPorts(fx);
        auto pty = std::make_unique<testing::PtyInterface>();
        // The device path the user configured; the instrument behind it comes and goes.
        const QString device = fx.path(QStringLiteral("tty-") + QFileInfo(fx.folder().chopped(1)).fileName());
        QVERIFY(QFile::link(pty->slavePath(), device));
        testing::mapComPort(1, device);
        storePort(QStringLiteral("1"), QStringLiteral("9600"));
        pty->reply = kWorked;
        link().setWaitTimeoutMs(300);
        QVERIFY(link().start());
        QTRY_COMPARE_WITH_TIMEOUT(link().framesAccepted(), quint64(1), 20000);

        QSignalSpy frames(&link(), &LinkService::frameAccepted);
        QSignalSpy failures(&link(), &LinkService::cycleFailed);
        pty->unplug();
        // The device node goes with it (a freed pseudo-terminal number may soon
        // belong to another program).
        QVERIFY(QFile::remove(device));
        QTRY_VERIFY_WITH_TIMEOUT(link().portLost(), 20000);
        QVERIFY(!link().portOpen());

        const double cpu0 = cpuSeconds();
        QElapsedTimer wall;
        wall.start();
        {
            // A plain event loop: qWait would poll on its own every few milliseconds.
            QEventLoop idle;
            QTimer::singleShot(10000, &idle, &QEventLoop::quit);
            idle.exec();
        }
        const double cpu = cpuSeconds() - cpu0;
        const double share = cpu / (double(wall.elapsed()) / 1000.0);
        // A device that fails each read keeps a core busy (near 1.0); the sanitized
        // idle loop itself takes about 0.005, the release build far less.
        QVERIFY2(share < 0.03, qPrintable(QStringLiteral("CPU %1 s over 10 s").arg(cpu)));
        QVERIFY(failures.count() >= 8); // about one a tick
        for (const auto& f : std::as_const(failures))
            QVERIFY(f[0].toString().startsWith(QLatin1String("System not responding: ")));
        QCOMPARE(frames.count(), 0);
        QCOMPARE(link().framesAccepted(), quint64(1));
        QCOMPARE(readings()[0], 12.3f);
        // The port set-up names the port whose device is gone.
        QCOMPARE(link().statusText(), QStringLiteral("COM1 is unavailable. Please select a different port."));

        // Plugged in again: the same path leads to a new instrument.
        pty.reset();
        testing::PtyInterface again;
        again.reply = testing::PtyInterface::frame("+0001", "+0002", "+0003", "+0004");
        QVERIFY(QFile::link(again.slavePath(), device));
        QTRY_VERIFY_WITH_TIMEOUT(frames.count() >= 1, 20000);
        QVERIFY(!link().portLost());
        QVERIFY(link().portOpen());
        QCOMPARE(frames[0][0].toULongLong(), quint64(2));
        QCOMPARE(readings()[0], 0.1f);
        // The screen's stop hook stops a link whose device is lost as well.
        core::hooks().stopInterfaceLink();
        QVERIFY(!link().running());
        QVERIFY(!link().polling());
    }

    // The test double a screen's tests use: no port, no port set-up, the same
    // signals and readings.
    void simulatedLink()
    {
        testing::Fixture fx;
        LinkService& l = link();
        QVERIFY(l.simulated());
        QSignalSpy frames(&l, &LinkService::frameAccepted);
        QSignalSpy failures(&l, &LinkService::cycleFailed);
        core::state().readings.InterfaceReadings[0] = 5.0f;
        QVERIFY(!l.portOpen());
        core::hooks().startInterfaceLink();
        QVERIFY(l.portOpen());
        QCOMPARE(readings()[0], 0.0f); // a start zeros the readings
        QVERIFY(!plat::FormRegistry::instance().isLoaded(QStringLiteral("frmPortSettings")));

        l.deliverFrame(1.5f, 966.8f, -2.5f, 0.0f);
        QCOMPARE(frames.count(), 1);
        QCOMPARE(frames[0], (QVariantList{quint64(1), 1.5f, 966.8f, -2.5f, 0.0f}));
        QCOMPARE(l.framesAccepted(), quint64(1));
        QCOMPARE(readings(), (std::array<float, 4>{1.5f, 966.8f, -2.5f, 0.0f}));

        const QString silence = QStringLiteral("System not responding: ") + fncTimeStamp();
        l.deliverFailure(silence);
        QCOMPARE(failures.count(), 1);
        QCOMPARE(failures[0][0].toString(), silence);
        QCOMPARE(l.statusText(), silence);
        QCOMPARE(l.framesAccepted(), quint64(1));
        QCOMPARE(readings()[0], 1.5f);

        core::hooks().stopInterfaceLink();
        QVERIFY(!l.portOpen());
        QVERIFY(!l.running());
    }

    void pollTimerRuns()
    {
        Env env;
        env.pty.reply = kWorked;
        storePort(QStringLiteral("1"));
        StartInterfaceLink();
        QCOMPARE(core::state().readings.InterfaceReadings[0], 0.0f);
        QTRY_COMPARE_WITH_TIMEOUT(core::state().readings.FramesAccepted, quint64(2), 20000);
        QCOMPARE(readings()[2], -45.6f);
        // A second start zeros the readings again and reopens the port.
        StartInterfaceLink();
        QCOMPARE(readings()[0], 0.0f);
        QVERIFY(fncPortOpen());
        StopInterfaceLink();
        QVERIFY(!plat::FormRegistry::instance().isLoaded(QStringLiteral("frmPortSettings")));
    }

    void stopDuringWait()
    {
        Env env;
        frmPortSettings* f = env.start();
        QVERIFY(f);
        env.pty.reply.clear();
        link().setWaitTimeoutMs(150);
        link().tick();
        QVERIFY(link().cycle() == LinkService::Cycle::WaitingForFrame);
        QSignalSpy frames(&link(), &LinkService::frameAccepted);
        QSignalSpy failures(&link(), &LinkService::cycleFailed);
        QSignalSpy ended(&link(), &LinkService::cycleEnded);
        storePort(QStringLiteral("7"), QStringLiteral("300"));
        StopInterfaceLink();
        QVERIFY(link().cycle() == LinkService::Cycle::Idle);
        QVERIFY(!link().portOpen());
        QVERIFY(!plat::FormRegistry::instance().isLoaded(QStringLiteral("frmPortSettings")));
        // The stop stored the settings in force, not what the store held meanwhile.
        QCOMPARE(plat::GetSetting(kApp, QStringLiteral("Startup"), QStringLiteral("PortNumber")), QStringLiteral("1"));
        QCOMPARE(plat::GetSetting(kApp, QStringLiteral("Startup"), QStringLiteral("BitRate")), QStringLiteral("9600"));
        env.pty.reply = kWorked;
        QTest::qWait(300); // past the wait the cycle had: no late failure or frame
        QCOMPARE(core::state().readings.FramesAccepted, quint64(0));
        QCOMPARE(frames.count() + failures.count() + ended.count(), 0);
    }

    void portListAndCheck()
    {
        testing::Fixture fx;
        useSerialPort();
        testing::PtyInterface com1, com3;
        mapNoPorts(fx);
        testing::mapComPort(1, com1.slavePath());
        testing::mapComPort(3, com3.slavePath());
        storePort(QStringLiteral("2"), QStringLiteral("19200"));

        frmPortSettings* f = portSettings();
        const core::LinkSettings& ls = core::state().link;
        QCOMPARE(ls.PortList, QStringList({QStringLiteral("COM1"), QStringLiteral("COM3")}));
        QVERIFY(!ls.PortInList);
        QVERIFY(!ls.PortValid);
        QTRY_VERIFY(f->isVisible()); // once the load's caller is done
        QVERIFY(f->windowState() & Qt::WindowMinimized);
        QCOMPARE(f->txtStatus->toPlainText(), QStringLiteral("COM2 is unavailable. Please select a different port."));
        // The stored port stays on the list, marked absent, and chosen.
        QCOMPARE(f->cboPort->count(), 3);
        QCOMPARE(f->cboPort->currentText(), QStringLiteral("COM2 (absent)"));
        QCOMPARE(f->cboBitRate->currentText(), QStringLiteral("19200"));
        QCOMPARE(f->cboBitRate->count(), 8);
        QVERIFY(!f->PortOpen());

        // Cancel changes nothing.
        f->cmdCancel->click();
        QVERIFY(!f->isVisible());
        QCOMPARE(int(ls.PortNumber), 2);
        QCOMPARE(int(ls.BitRate), 19200);

        // A port held by another program is listed, and its test fails.
        QSerialPort holder(com3.slavePath());
        QVERIFY(holder.open(QIODevice::ReadWrite));
        EnumerateComPorts();
        QCOMPARE(ls.PortList, QStringList({QStringLiteral("COM1"), QStringLiteral("COM3")}));
        f->show();
        f->cboPort->setCurrentIndex(1);
        f->cmdOK->click();
        QCOMPARE(f->txtStatus->toPlainText(), QStringLiteral("COM3 is unavailable. Please select a different port."));
        QVERIFY(f->isVisible());
        QVERIFY(!ls.PortValid);
        QVERIFY(!f->PortOpen());
        QCOMPARE(f->cboPort->currentIndex(), -1);
        holder.close();

        // The free port passes; the choice is stored at once.
        f->cboPort->setCurrentIndex(1);
        testing::prompts().expectMessage(QStringLiteral("The test on Comm3 is successful."));
        f->cmdOK->click();
        VERIFY_PROMPTS_DONE();
        QCOMPARE(testing::prompts().messages.last().title, QString());
        QVERIFY(!f->isVisible());
        QVERIFY(ls.PortValid);
        QVERIFY(f->PortOpen());
        QCOMPARE(int(ls.PortNumber), 3);
        QCOMPARE(int(ls.BitRate), 19200);
        QCOMPARE(plat::GetSetting(kApp, QStringLiteral("Startup"), QStringLiteral("PortNumber")), QStringLiteral("3"));
        QCOMPARE(plat::GetSetting(kApp, QStringLiteral("Startup"), QStringLiteral("BitRate")), QStringLiteral("19200"));
    }

    void loadSelectsStoredPort()
    {
        Env env;
        storePort(QStringLiteral("1"), QStringLiteral("57600"));
        frmPortSettings* f = portSettings();
        QVERIFY(!f->isVisible());
        QVERIFY(core::state().link.PortValid);
        QCOMPARE(f->cboPort->currentText(), QStringLiteral("COM1"));
        QCOMPARE(f->cboBitRate->currentText(), QStringLiteral("57600"));
        testing::prompts().expectMessage(QStringLiteral("The test on Comm1 is successful."));
        f->cmdOK->click();
        VERIFY_PROMPTS_DONE();
        QCOMPARE(int(core::state().link.BitRate), 57600);
    }

    // The port set-up cancelled in Hardware Configuration while the device was
    // absent, then the device plugged in: the next link start opens the port, and
    // the port window stays away (it has no fault to show), also over the polls.
    void deviceBackAfterCancelledSetup()
    {
        testing::Fixture fx;
        useSerialPort();
        mapNoPorts(fx);
        storePort(QStringLiteral("1"), QStringLiteral("9600"));
        QVERIFY(frmPortSettings::PrepareForModalShow());
        fx.onModal([](plat::Form* modal) {
            auto* f = qobject_cast<frmPortSettings*>(modal);
            QVERIFY(f);
            QCOMPARE(f->txtStatus->toPlainText(), QStringLiteral("COM1 is unavailable. Please select a different port."));
            f->cmdCancel->click();
        });
        plat::windows().showModal(QStringLiteral("frmPortSettings"));
        QVERIFY(!core::state().link.PortValid);

        testing::PtyInterface pty;
        pty.reply = kWorked;
        testing::mapComPort(1, pty.slavePath());
        QVERIFY(link().start());
        QVERIFY(core::state().link.PortValid);
        QTRY_VERIFY_WITH_TIMEOUT(link().framesAccepted() >= 2, 20000);
        auto* f = plat::FormRegistry::instance().findAs<frmPortSettings>(QStringLiteral("frmPortSettings"));
        QVERIFY(!f || (!f->isVisible() && !f->showRequested()));
        StopInterfaceLink();
    }

    void noPortAtAll()
    {
        testing::Fixture fx;
        useSerialPort();
        mapNoPorts(fx);
        frmPortSettings* f = portSettings();
        QCOMPARE(core::state().link.PortList, QStringList(16, QString()));
        QTRY_VERIFY(f->isVisible());
        QCOMPARE(f->txtStatus->toPlainText(), QStringLiteral("COM1 is unavailable. Please select a different port."));
        // An empty entry gives port 0.
        f->cboPort->setCurrentIndex(0);
        f->cmdOK->click();
        QCOMPARE(f->txtStatus->toPlainText(), QStringLiteral("COM0 is unavailable. Please select a different port."));
        QVERIFY(f->isVisible());
        // Ticks while the port is closed do nothing.
        link().tick();
        QVERIFY(!link().CycleBusy());
    }

    void startOnHeldPortShowsSetup()
    {
        Env env;
        QSerialPort holder(env.pty.slavePath());
        QVERIFY(holder.open(QIODevice::ReadWrite));
        storePort(QStringLiteral("1"));
        StartInterfaceLink();
        frmPortSettings* f = plat::FormRegistry::instance().findAs<frmPortSettings>(QStringLiteral("frmPortSettings"));
        QVERIFY(f);
        QVERIFY(!core::state().link.PortValid);
        QTRY_VERIFY(f->isVisible());
        QVERIFY(!(f->windowState() & Qt::WindowMinimized));
        QCOMPARE(f->txtStatus->toPlainText(), QStringLiteral("COM1 is unavailable. Please select a different port."));
        QVERIFY(!f->PortOpen());
        QVERIFY(link().polling());
        link().tick();
        QVERIFY(!link().CycleBusy());
        StopInterfaceLink();
    }

    // The screen that starts the link is shown right after the start, in the same
    // turn; the port set-up that the failed start asks for comes after it, in
    // front of it with the keyboard.
    void failedStartStandsAboveScreen()
    {
        Env env;
        storePort(QStringLiteral("5")); // not present
        StartInterfaceLink();
        auto* f = plat::FormRegistry::instance().findAs<frmPortSettings>(QStringLiteral("frmPortSettings"));
        QVERIFY(f && f->showRequested());
        plat::FormRegistry::instance().showModeless(QStringLiteral("frmKARV"));
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(f));
        QCOMPARE(f->windowModality(), Qt::NonModal);
        StopInterfaceLink();
    }

    // The link started again from within a modal window the user is in, the port
    // set-up already on show or not: it does not come over that window and take
    // its keys; it is in front, with the keyboard, once that window has closed.
    void startUnderModalWindow_data()
    {
        QTest::addColumn<bool>("shownBefore");
        QTest::newRow("shown before") << true;
        QTest::newRow("not shown before") << false;
    }
    void startUnderModalWindow()
    {
        QFETCH(bool, shownBefore);
        Env env;
        storePort(QStringLiteral("5")); // not present
        auto port = [] {
            return plat::FormRegistry::instance().findAs<frmPortSettings>(QStringLiteral("frmPortSettings"));
        };
        if (shownBefore) {
            StartInterfaceLink();
            QTRY_VERIFY(port() && port()->isVisible());
        }
        bool keptOff = false;
        env.fx.onModal([&](plat::Form* modal) {
            // (Offscreen, a window on show before keeps being the active one.)
            const bool active = !shownBefore && testing::showActive(modal);
            StartInterfaceLink();
            link().stopPolling();
            QTest::qWait(50);
            keptOff = port() && port()->windowModality() == Qt::NonModal && port()->isVisible() == shownBefore
                && QApplication::activeModalWidget() == modal && (!active || QApplication::activeWindow() == modal);
            modal->unloadSelf();
        });
        plat::windows().showModal(QStringLiteral("frmKARV"));
        QVERIFY(keptOff);
        QTRY_VERIFY(port() && port()->isVisible() && QApplication::activeWindow() == port());
        QCOMPARE(port()->txtStatus->toPlainText(), QStringLiteral("COM5 is unavailable. Please select a different port."));
        StopInterfaceLink();
    }
};

PELLARO_TEST(LinkTest);
#include "tst_link.moc"
