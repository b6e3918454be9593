#include "core/state.h"
#include "link/averagedreading.h"
#include "link/averagesetting.h"
#include "tests/common/testsupport.h"

using namespace lnk;
using Outcome = AveragedReading::Outcome;

namespace {

// One step of a reading screen's life, as the link and the operator make it happen.
struct Step {
    enum Kind { Start, Frame, Restart, Tick, Answer, Counter, Stop, Failure, Discard, Takeable };
    Step(Kind k = Start) : kind(k) {}
    Kind kind;
    std::array<float, 4> values{}; // Frame: the frame; Tick: CurrentReadings expected
    Outcome outcome = Outcome::NoFreshReading;
    int number = 0;                 // Tick: ReadingCounter after the tick; Counter: set it
    QString answer;
};
using Script = QList<Step>;

Step start() { return Step::Start; }
Step frame(float e1, float t1, float e2, float t2)
{
    Step s(Step::Frame);
    s.values = {e1, t1, e2, t2};
    return s;
}
// The link starts again: every value 0, no frame counted.
Step restart() { return Step::Restart; }
Step tick(Outcome o, std::array<float, 4> current, int counter)
{
    Step s(Step::Tick);
    s.values = current;
    s.outcome = o;
    s.number = counter;
    return s;
}
Step answer(const QString& text)
{
    Step s(Step::Answer);
    s.answer = text;
    return s;
}
Step counter(int n)
{
    Step s(Step::Counter);
    s.number = n;
    return s;
}
Step stop() { return Step::Stop; }
// A poll cycle that ended without a frame (silence, a broken frame, an unplug).
Step failure() { return Step::Failure; }
// The screen shows itself again: frames so far are no reading for it.
Step discard() { return Step::Discard; }
// What the screen shows may be taken (a fresh reading, no gap since), or not.
Step takeable(bool yes)
{
    Step s(Step::Takeable);
    s.number = yes;
    return s;
}

constexpr float kUntouched = -1.0f; // CurrentReadings of an input the screen does not name

// How the screen feeds its engine: from a timer with the frames the link signalled,
// or from a timer with the latest frame in the shared readings.
enum class Feed { Signalled, SharedState };

} // namespace

Q_DECLARE_METATYPE(Script)
Q_DECLARE_METATYPE(AveragingOptions)

class AveragedReadingTest : public QObject {
    Q_OBJECT
private:
    void run(const Script& script, AveragingOptions options, int count, Feed feed)
    {
        core::Readings& r = core::state().readings;
        r.AverageCount = qint16(count);
        r.CurrentReadings.fill(kUntouched);
        r.FramesAccepted = 40; // frames before the screen opened
        r.InterfaceReadings = {9, 9, 9, 9, 0};
        AveragedReading engine(options);
        engine.frameAccepted(40, 9, 9, 9, 9);
        int ticks = 0;
        for (const Step& s : script) {
            switch (s.kind) {
            case Step::Start:
                engine.start();
                break;
            case Step::Frame:
                for (std::size_t k = 0; k < 4; ++k)
                    r.InterfaceReadings[k] = s.values[k];
                ++r.FramesAccepted;
                engine.frameAccepted(r.FramesAccepted, s.values[0], s.values[1], s.values[2], s.values[3]);
                break;
            case Step::Restart:
                r.InterfaceReadings.fill(0.0f);
                break;
            case Step::Failure:
                engine.cycleFailed(QStringLiteral("System not responding"));
                break;
            case Step::Answer:
                testing::prompts().expectInput(s.answer);
                AverageSetting();
                break;
            case Step::Counter:
                r.ReadingCounter = qint16(s.number);
                break;
            case Step::Stop:
                engine.stop();
                break;
            case Step::Discard:
                engine.discardPending();
                break;
            case Step::Takeable:
                QVERIFY2(engine.hasReading() == bool(s.number), qPrintable(QStringLiteral("after tick %1").arg(ticks)));
                break;
            case Step::Tick: {
                ++ticks;
                const Outcome o = feed == Feed::Signalled ? engine.tick() : engine.tickFromState();
                engine.advance();
                const QByteArray at = "tick " + QByteArray::number(ticks);
                QVERIFY2(o == s.outcome, at.constData());
                for (std::size_t k = 0; k < 4; ++k) {
                    const float want = options.inputs[k] ? s.values[k] : kUntouched;
                    QVERIFY2(qFuzzyCompare(1.0f + r.CurrentReadings[k], 1.0f + want),
                             qPrintable(QStringLiteral("%1 input %2: %3, expected %4")
                                            .arg(QLatin1String(at)).arg(k).arg(r.CurrentReadings[k]).arg(want)));
                }
                QVERIFY2(r.ReadingCounter == s.number, at.constData());
                break;
            }
            }
        }
        VERIFY_PROMPTS_DONE();
    }

private slots:
    void averagedReading_data()
    {
        QTest::addColumn<Script>("script");
        QTest::addColumn<AveragingOptions>("options");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("sharedStateToo");
        const auto all = AveragingOptions::allInputs();
        constexpr auto S = Outcome::Seeded, A = Outcome::Averaged, X = Outcome::Stopped,
                       none = Outcome::NoFreshReading, miss = Outcome::Missing;

        // The electrodes climb to a step in N readings; the sensors follow at once.
        QTest::newRow("N 5 step response")
            << Script{start(),
                      frame(100, 700, 50, 600), tick(S, {100, 700, 50, 600}, 1),
                      frame(200, 710, 150, 610), tick(A, {120, 710, 70, 610}, 2),
                      frame(200, 720, 150, 620), tick(A, {140, 720, 90, 620}, 3),
                      frame(200, 730, 150, 630), tick(A, {160, 730, 110, 630}, 4),
                      frame(200, 740, 150, 640), tick(A, {180, 740, 130, 640}, 5),
                      frame(200, 750, 150, 650), tick(A, {200, 750, 150, 650}, 6),
                      frame(200, 760, 150, 660), tick(A, {200, 760, 150, 660}, 7)}
            << all << 5 << true;
        QTest::newRow("N 1 takes each reading")
            << Script{start(), frame(10, 1, 20, 2), tick(S, {10, 1, 20, 2}, 1),
                      frame(-30, 3, 40, 4), tick(A, {-30, 3, 40, 4}, 2)}
            << all << 1 << true;
        // The first tick waits for a frame that came after the start, however long.
        QTest::newRow("first tick waits for a fresh frame")
            << Script{start(), tick(none, {0, 0, 0, 0}, 0), tick(miss, {0, 0, 0, 0}, 0),
                      frame(12, 700, 34, 600), tick(S, {12, 700, 34, 600}, 1),
                      tick(none, {12, 700, 34, 600}, 1)}
            << all << 3 << true;
        // An unconnected second electrode and sensor read +0000 from the first frame on.
        QTest::newRow("channel reading exactly 0")
            << Script{start(), frame(25.5f, 745.8f, 0, 0), tick(S, {25.5f, 745.8f, 0, 0}, 1),
                      frame(28.5f, 745.8f, 0, 0), tick(A, {26.5f, 745.8f, 0, 0}, 2)}
            << all << 3 << true;
        // The zeros a restart writes never count as a reading; two ticks without a
        // frame are a gap, and the average starts again after it.
        QTest::newRow("link restart between frames")
            << Script{start(), frame(100, 700, 50, 600), tick(S, {100, 700, 50, 600}, 1),
                      frame(110, 700, 60, 600), tick(A, {102, 700, 52, 600}, 2),
                      restart(), tick(none, {102, 700, 52, 600}, 2), tick(miss, {102, 700, 52, 600}, 2),
                      frame(120, 700, 70, 600), tick(S, {120, 700, 70, 600}, 3)}
            << all << 5 << true;
        // One empty tick between two frames (timers drifting) is no gap.
        QTest::newRow("one empty tick keeps the average")
            << Script{start(), frame(100, 700, 50, 600), tick(S, {100, 700, 50, 600}, 1),
                      tick(none, {100, 700, 50, 600}, 1), frame(110, 700, 60, 600), frame(120, 700, 70, 600),
                      tick(A, {104, 700, 54, 600}, 2)}
            << all << 5 << true;
        // A failed cycle makes the next empty tick a gap at once; the frame after it
        // seeds a new average instead of mixing with the values from before.
        QTest::newRow("failed cycle then the instrument returns")
            << Script{start(), frame(100, 700, 50, 600), tick(S, {100, 700, 50, 600}, 1),
                      failure(), tick(miss, {100, 700, 50, 600}, 1), failure(), tick(miss, {100, 700, 50, 600}, 1),
                      frame(300, 710, 250, 610), tick(S, {300, 710, 250, 610}, 2),
                      frame(310, 710, 260, 610), tick(A, {302, 710, 252, 610}, 3)}
            << all << 5 << true;
        // Only a fresh reading with no gap after it, since the start or the screen
        // showing itself again, may be taken.
        QTest::newRow("what the screen may take")
            << Script{start(), takeable(false), frame(100, 700, 50, 600), takeable(false),
                      tick(S, {100, 700, 50, 600}, 1), takeable(true), tick(none, {100, 700, 50, 600}, 1),
                      takeable(true), tick(miss, {100, 700, 50, 600}, 1), takeable(false),
                      frame(110, 700, 60, 600), tick(S, {110, 700, 60, 600}, 2), takeable(true),
                      frame(120, 700, 70, 600), discard(), takeable(false), tick(none, {110, 700, 60, 600}, 2),
                      frame(130, 700, 80, 600), tick(A, {114, 700, 64, 600}, 3), takeable(true),
                      stop(), takeable(true), start(), takeable(false)}
            << all << 5 << true;
        // A failure followed by a frame before the tick: the frame is fresh.
        QTest::newRow("failure then a frame before the tick")
            << Script{start(), frame(100, 700, 50, 600), tick(S, {100, 700, 50, 600}, 1),
                      failure(), frame(110, 700, 60, 600), tick(A, {102, 700, 52, 600}, 2)}
            << all << 5 << true;
        QTest::newRow("link restart right after a frame")
            << Script{start(), frame(100, 700, 50, 600), tick(S, {100, 700, 50, 600}, 1),
                      frame(110, 700, 60, 600), restart(), tick(A, {102, 700, 52, 600}, 2)}
            << all << 5 << false;
        QTest::newRow("link restart before the first frame")
            << Script{start(), restart(), tick(none, {0, 0, 0, 0}, 0),
                      frame(100, 700, 50, 600), tick(S, {100, 700, 50, 600}, 1)}
            << all << 5 << true;
        // Several frames between two ticks: the latest counts, once.
        QTest::newRow("latest frame since the last tick")
            << Script{start(), frame(1, 1, 1, 1), frame(2, 2, 2, 2), frame(90, 3, 30, 4), tick(S, {90, 3, 30, 4}, 1),
                      frame(100, 5, 40, 6), frame(120, 7, 60, 8), tick(A, {105, 7, 45, 8}, 2)}
            << all << 2 << true;
        // A new count refills the window from the next reading, ReadingCounter goes on.
        QTest::newRow("new N mid-run seeds from the next reading")
            << Script{start(), frame(100, 700, 50, 600), tick(S, {100, 700, 50, 600}, 1),
                      frame(200, 700, 150, 600), tick(A, {120, 700, 70, 600}, 2),
                      answer(QStringLiteral("2")), tick(none, {120, 700, 70, 600}, 2),
                      frame(300, 710, 250, 610), tick(S, {300, 710, 250, 610}, 3),
                      frame(400, 720, 350, 620), tick(A, {350, 720, 300, 620}, 4)}
            << all << 5 << true;
        QTest::newRow("same N again refills too")
            << Script{start(), frame(100, 700, 50, 600), tick(S, {100, 700, 50, 600}, 1),
                      answer(QStringLiteral("5")),
                      frame(300, 710, 250, 610), tick(S, {300, 710, 250, 610}, 2),
                      frame(400, 720, 350, 620), tick(A, {320, 720, 270, 620}, 3)}
            << all << 5 << true;
        // Values stay live after ReadingLimit readings; the counter holds at the limit.
        QTest::newRow("counter never wraps")
            << Script{start(), frame(100, 700, 50, 600), tick(S, {100, 700, 50, 600}, 1), counter(31999),
                      frame(110, 701, 60, 601), tick(A, {105, 701, 55, 601}, 32000),
                      frame(120, 702, 70, 602), tick(A, {115, 702, 65, 602}, 32000),
                      frame(130, 703, 80, 603), tick(A, {125, 703, 75, 603}, 32000)}
            << all << 2 << true;
        QTest::newRow("stop and start again")
            << Script{start(), frame(100, 700, 50, 600), tick(S, {100, 700, 50, 600}, 1), stop(),
                      frame(200, 710, 150, 610), tick(X, {100, 700, 50, 600}, 1),
                      start(), tick(none, {0, 0, 0, 0}, 0),
                      frame(300, 720, 250, 620), tick(S, {300, 720, 250, 620}, 1)}
            << all << 3 << true;
        QTest::newRow("not started")
            << Script{frame(100, 700, 50, 600), tick(X, {kUntouched, kUntouched, kUntouched, kUntouched}, 0)}
            << AveragingOptions{{false, false, false, false}} << 3 << true;
        // The caller of the reading dialog starts the next reading by the counter alone.
        QTest::newRow("counter set to 0 starts over")
            << Script{start(), frame(100, 700, 50, 600), tick(S, {100, 700, 50, 600}, 1),
                      frame(200, 700, 150, 600), tick(A, {150, 700, 100, 600}, 2), counter(0),
                      tick(none, {150, 700, 100, 600}, 0),
                      frame(20, 710, 30, 610), tick(S, {20, 710, 30, 610}, 1)}
            << all << 2 << true;
        // The buffer dialog of electrode 2 reads inputs 2 and 3 only.
        QTest::newRow("electrode 2 and its sensor")
            << Script{start(), frame(100, 700, 50, 600), tick(S, {0, 0, 50, 600}, 1),
                      frame(200, 710, 150, 610), tick(A, {0, 0, 100, 610}, 2)}
            << AveragingOptions::electrode(2) << 2 << true;
    }
    void averagedReading()
    {
        QFETCH(Script, script);
        QFETCH(AveragingOptions, options);
        QFETCH(int, count);
        QFETCH(bool, sharedStateToo);
        {
            testing::Fixture fx;
            run(script, options, count, Feed::Signalled);
        }
        if (sharedStateToo && !QTest::currentTestFailed()) {
            testing::Fixture fx;
            run(script, options, count, Feed::SharedState);
        }
    }

    // The shared buffers keep the shape the screens and the Average Setting expect.
    void buffersFollowTheCount()
    {
        testing::Fixture fx;
        core::Readings& r = core::state().readings;
        r.AverageCount = 3;
        AveragedReading engine;
        r.BadCalibrationShown = true;
        engine.start();
        QVERIFY(!r.BadCalibrationShown);
        QCOMPARE(r.AverageWindow, QList<float>(4, 0.0f));
        for (const auto& row : r.AverageHistory)
            QCOMPARE(row, QList<float>(4, 0.0f));
        QCOMPARE(engine.tick(r.FramesAccepted + 1, {4, 5, 6, 7}), Outcome::Seeded);
        engine.advance();
        QCOMPARE(r.AverageHistory[0], QList<float>({0, 4, 4, 4}));
        QCOMPARE(r.AverageHistory[1], QList<float>({0, 5, 5, 5}));
        QCOMPARE(engine.tick(r.FramesAccepted + 2, {10, 8, 9, 9}), Outcome::Averaged);
        QCOMPARE(r.AverageHistory[0], QList<float>({0, 4, 4, 10}));
        QCOMPARE(r.AverageHistory[2], QList<float>({0, 6, 6, 9}));
        QCOMPARE(r.CurrentReadings[0], 6.0f);
        // A count changed elsewhere (the introduction screen) without new buffers.
        r.AverageCount = 1;
        engine.advance();
        QCOMPARE(engine.tick(r.FramesAccepted + 3, {20, 8, 30, 9}), Outcome::Seeded);
        QCOMPARE(r.AverageWindow.size(), 2);
        QCOMPARE(r.AverageHistory[3], QList<float>({0, 9}));
    }

    void averageSetting_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("count"); // 0: refused
        QTest::newRow("empty") << "" << true << 1;
        QTest::newRow("cancel") << "" << false << 1;
        QTest::newRow("letters") << "abc" << true << 1;
        QTest::newRow("0") << "0" << true << 1;
        QTest::newRow("0.3") << "0.3" << true << 1;
        QTest::newRow("-4") << "-4" << true << 1;
        QTest::newRow("-40000") << "-40000" << true << 1;
        QTest::newRow("12 and words") << "12 abc" << true << 12;
        QTest::newRow("2.5 to even") << "2.5" << true << 2;
        QTest::newRow("3.5 to even") << "3.5" << true << 4;
        QTest::newRow("leading blanks") << "  20" << true << 20;
        QTest::newRow("largest") << "32767" << true << 32767;
        QTest::newRow("40000") << "40000" << true << 0;
        QTest::newRow("rounds past the largest") << "32767.5" << true << 0;
        QTest::newRow("decimal comma refused, not 3") << "3,5" << true << 0;
    }
    void averageSetting()
    {
        QFETCH(QString, reply);
        QFETCH(bool, accepted);
        QFETCH(int, count);
        testing::Fixture fx;
        core::Readings& r = core::state().readings;
        r.AverageCount = 7;
        r.AverageWindow = QList<float>(8, 3.0f);
        r.AverageHistory.fill(QList<float>(8, 3.0f));
        r.ReadingCounter = 42;
        testing::prompts().expectInput(reply, accepted);
        if (count == 0)
            testing::prompts().expectMessage(kAverageOutOfRange);
        QCOMPARE(AverageSetting(), count != 0);
        VERIFY_PROMPTS_DONE();

        const plat::InputRequest asked = testing::prompts().inputs.value(0);
        QCOMPARE(asked.prompt, QStringLiteral("For experienced operators using on-line measurement only!         "
                                              "Please type in the number of readings (taken at 1 sec. intervals) "
                                              "to be averaged for each measurement, in the box below"));
        QCOMPARE(asked.title, QStringLiteral("Average Setup"));
        QCOMPARE(asked.defaultText, QStringLiteral(" 7"));
        QCOMPARE(r.ReadingCounter, qint16(42));
        if (count == 0) {
            QCOMPARE(testing::prompts().messages.value(0).title, QString());
            QCOMPARE(r.AverageCount, qint16(7));
            QCOMPARE(r.AverageWindow, QList<float>(8, 3.0f));
            QVERIFY(!r.AverageReseed);
        } else {
            QCOMPARE(int(r.AverageCount), count);
            QCOMPARE(r.AverageWindow, QList<float>(count + 1, 0.0f));
            for (const auto& row : r.AverageHistory)
                QCOMPARE(row, QList<float>(count + 1, 0.0f));
            QVERIFY(r.AverageReseed);
        }
    }
};

PELLARO_TEST(AveragedReadingTest);
#include "tst_averagedreading.moc"
