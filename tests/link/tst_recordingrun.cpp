// A whole recording left alone against an instrument that mixes good frames with
// damaged, short and missing ones, driven through the pseudo-terminal stand-in:
// the interface's message never halts it, and every row is what the instrument
// sent or missing.
#include "core/forms.h"
#include "core/state.h"
#include "link/linkservice.h"
#include "ph/windows/frmPHSe.h"
#include "platform/usersettings.h"
#include "recording/windows/frmPHMe.h"
#include "tests/common/testsupport.h"
#include "tests/link/ptyinterface.h"

#include <QComboBox>
#include <QSignalSpy>
#include <QTimer>

using namespace lnk;

namespace {

LinkService& link() { return LinkService::instance(); }

// What the instrument does at reading k: a good frame, a damaged one (bad end
// byte), a short one, or nothing. Runs of faults and lone faults both occur.
enum class Answer { Good, Damaged, Short, Silent };
Answer answerAt(int k)
{
    static const char pattern[] = "GDGGSGDDGGGGDGTGGDDG"; // 20 readings, repeated
    switch (pattern[k % 20]) {
    case 'D': return Answer::Damaged;
    case 'T': return Answer::Short;
    case 'S': return Answer::Silent;
    default: return Answer::Good;
    }
}

// The potential of a good frame at reading k, in tenths of a mV.
int tenthsAt(int k) { return 1770 - 13 * k; }

QByteArray frameOf(int tenths, char end = 0x04)
{
    const QByteArray field = (tenths < 0 ? "-" : "+") + QByteArray::number(qAbs(tenths)).rightJustified(4, '0');
    return testing::PtyInterface::frame(field.constData(), "+0000", "+0000", "+0000", end);
}

constexpr int kFrameCeilingMs = 30000;
constexpr int kPartWaitMs = 800;
constexpr int kSilenceWaitMs = 200;

// Reading after reading, from the event loop, as the window's timers would: one
// poll cycle to its end, then the due tick and the reading. It goes on inside a
// message box's wait as well as outside it.
class Driver : public QObject {
public:
    Driver(recording::frmPHMe* w, testing::PtyInterface& pty, int readings) : m_w(w), m_pty(pty), m_readings(readings)
    {
        connect(&m_timer, &QTimer::timeout, this, &Driver::step);
        m_timer.start(2);
    }
    bool done() const { return m_k >= m_readings; }

private:
    void step()
    {
        if (done()) {
            m_timer.stop();
            return;
        }
        if (!m_polled) {
            // A whole frame ends its cycle as it arrives, so its wait is only a
            // ceiling for a busy machine; the cycles meant to end at the wait get
            // a short one.
            switch (answerAt(m_k)) {
            case Answer::Good:
                m_pty.reply = frameOf(tenthsAt(m_k));
                link().setWaitTimeoutMs(kFrameCeilingMs);
                break;
            case Answer::Damaged:
                m_pty.reply = frameOf(tenthsAt(m_k), 'X');
                link().setWaitTimeoutMs(kFrameCeilingMs);
                break;
            case Answer::Short:
                m_pty.reply = frameOf(tenthsAt(m_k)).left(10);
                link().setWaitTimeoutMs(kPartWaitMs);
                break;
            case Answer::Silent:
                m_pty.reply.clear();
                link().setWaitTimeoutMs(kSilenceWaitMs);
                break;
            }
            link().tick();
            m_polled = true;
            return;
        }
        if (link().CycleBusy())
            return;
        m_w->Timer1_Timer();
        m_w->Timer2_Timer();
        m_polled = false;
        ++m_k;
    }

    recording::frmPHMe* m_w;
    testing::PtyInterface& m_pty;
    int m_readings;
    int m_k = 0;
    bool m_polled = false;
    QTimer m_timer;
};

} // namespace

class RecordingRunTest : public QObject {
    Q_OBJECT
private slots:
    // 101 readings (period 100) with no user action: the first damaged frame's
    // message stays up for the whole run, the recording keeps its pace under it,
    // no second message comes over it, and the live file holds one row per
    // reading: the potential sent, or "N/A" where nothing usable came.
    void mixedFaultsLeftAlone()
    {
        testing::Fixture fx;
        testing::PtyInterface pty;
        QVERIFY(pty.ok());
        link().setSimulated(false);
        for (int n = 1; n <= 16; ++n)
            testing::mapComPort(n, fx.path(QStringLiteral("no-such-tty%1").arg(n)));
        testing::mapComPort(1, pty.slavePath());
        plat::SaveSetting(QStringLiteral("CommPort"), QStringLiteral("Startup"), QStringLiteral("PortNumber"),
                          QStringLiteral("1"));

        auto& s = core::state();
        s.hw.ChannelEnabled = {1, 0, 0, 0, 0};
        s.hw.DefaultTemperatures[1] = QStringLiteral("25");
        s.ph.PhPointCount[1] = 2;
        s.ph.PhPoints1[1] = {0.0f, 7.0f, 4.0f};
        s.ph.PhPoints1[2] = {0.0f, 0.0f, 177.0f};
        s.ph.PhCalTemperature[1] = 25.0f;
        s.readings.AverageCount = 1;
        s.nav.PhMode = -1;
        s.nav.MethodIndex = core::method::Ph;
        s.nav.PhStage[3] = 1;

        const QString live = fx.path(QStringLiteral("RUN.phc"));
        testing::prompts()
            .expectMessage(QStringLiteral("Would you like to save your data in a file while you are measuring"),
                           plat::Answer::Yes)
            .expectSaveFile(live);
        plat::windows().showModeless(QStringLiteral("frmPHSe"));
        auto* setup = fx.registry().findAs<ph::frmPHSe>(QStringLiteral("frmPHSe"));
        QVERIFY(setup);
        setup->cmdOK_Click();
        const_cast<QComboBox*>(setup->ui().cmbX)->setCurrentIndex(2); // 100 intervals
        setup->cmdOK_Click();
        auto* w = fx.registry().findAs<recording::frmPHMe>(QStringLiteral("frmPHMe"));
        QVERIFY(w);
        VERIFY_PROMPTS_DONE();
        QVERIFY(link().portOpen());
        link().stopPolling();
        w->ui().Timer1->stop();
        // The port's first answer may be slow to arrive; the run starts after it.
        pty.reply = frameOf(0);
        link().setWaitTimeoutMs(kFrameCeilingMs);
        QSignalSpy ended(&link(), &LinkService::cycleEnded);
        link().tick();
        QVERIFY(ended.count() > 0 || ended.wait(kFrameCeilingMs + 10000));

        const int readings = 101;
        int readingsUnderTheMessage = -1;
        Driver* driver = nullptr;
        testing::prompts().expectMessage(QStringLiteral("Data transmission uncompleted: ")).during([&] {
            const qint16 before = s.readings.ReadingCounter;
            QTRY_VERIFY_WITH_TIMEOUT(driver->done(), 60000);
            readingsUnderTheMessage = s.readings.ReadingCounter - before;
        });
        Driver run(w, pty, readings);
        driver = &run;
        QTRY_VERIFY_WITH_TIMEOUT(run.done() && testing::prompts().done(), 90000);
        QVERIFY(readingsUnderTheMessage >= readings - 3);
        QCOMPARE(testing::prompts().messages.size(), 2); // the live-file question and the one message
        QCOMPARE(s.readings.ReadingCounter, qint16(readings));
        QCOMPARE(w->ui().txtTT[3]->text(), QStringLiteral("00:03:20"));
        w->Timer1_Timer();
        QVERIFY(!w->ui().Timer1->isActive()); // finished

        QList<QByteArray> rows = fx.readFile(QStringLiteral("RUN.phc")).split('\n');
        rows.removeAll(QByteArray());
        QVERIFY(rows.size() >= readings);
        rows = rows.mid(rows.size() - readings);
        int missing = 0;
        for (int k = 0; k < readings; ++k) {
            const QList<QByteArray> cells = rows[k].trimmed().split('\t');
            QCOMPARE(cells.value(1).trimmed(), QByteArray::number(k));
            QVERIFY(!cells.value(2).isEmpty()); // its time
            if (answerAt(k) != Answer::Good) {
                for (int c = 3; c <= 6; ++c)
                    QCOMPARE(cells.value(c), QByteArray("N/A"));
                ++missing;
                continue;
            }
            QVERIFY2(cells.value(5) == "25.0", rows[k].constData());
            const double mv = tenthsAt(k) / 10.0;
            QCOMPARE(cells.value(4), QByteArray::number(mv, 'f', 2));
            QVERIFY2(qAbs(cells.value(3).toDouble() - (7.0 - mv / 59.0)) < 0.0051, rows[k].constData());
        }
        QVERIFY(missing >= 40);

        // Back: the file named once, and no interface message after it.
        testing::prompts().expectMessage(QStringLiteral("Your data have been saved: ") + live);
        w->mnuMainMenu_Click();
        VERIFY_PROMPTS_DONE();
        pty.reply = frameOf(100, 'X');
        QTest::qWait(50);
        QCOMPARE(testing::prompts().messages.size(), 3);
    }
};

PELLARO_TEST(RecordingRunTest);
#include "tst_recordingrun.moc"
