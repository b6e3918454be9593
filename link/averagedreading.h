#pragma once
// The averaged reading of the on-line screens: each fresh frame of the measuring
// interface enters a moving average of the last AverageCount readings per electrode,
// temperature sensors are taken as they come. One engine, owned by each reading
// screen; the screen names its inputs and feeds it frames, it never calls the link.
//
// The averaging buffers stay in core::Readings (AverageCount, AverageWindow,
// AverageHistory, CurrentReadings, ReadingCounter): the screens read them, the
// Average Setting changes them, and the callers of the reading dialog set
// ReadingCounter to start a new reading. The engine keeps only what belongs to one
// screen: its inputs, its stop flag, and which frame it used last.
#include <QObject>
#include <QString>
#include <array>

namespace lnk {

// The counter stops growing here, so a screen left running keeps showing live values.
inline constexpr qint16 ReadingLimit = 32000;

// Interface inputs: 0 electrode 1 mV, 1 temperature sensor 1 raw, 2 electrode 2 mV,
// 3 temperature sensor 2 raw. Only the electrodes are averaged.
struct AveragingOptions {
    std::array<bool, 4> inputs{true, true, true, true};

    static AveragingOptions allInputs() { return {}; }
    // One electrode (1 or 2) and its temperature sensor, as the buffer dialog reads.
    static AveragingOptions electrode(int e)
    {
        AveragingOptions o;
        o.inputs = {e == 1, e == 1, e == 2, e == 2};
        return o;
    }
};

class AveragedReading : public QObject {
    Q_OBJECT
public:
    enum class Outcome {
        Stopped,        // the screen is stopped: nothing changed
        NoFreshReading, // no frame arrived since the last tick: nothing changed
        Missing,        // no frame for too long, or the link failed since the last
                        // one: no reading arrives; the next frame starts a new average
        Seeded,         // first reading of a measurement (or after a new count)
        Averaged,       // a later reading shifted into the average
    };
    static bool fresh(Outcome o) { return o == Outcome::Seeded || o == Outcome::Averaged; }

    explicit AveragedReading(AveragingOptions options = {}, QObject* parent = nullptr);

    const AveragingOptions& options() const { return m_options; }
    void setOptions(const AveragingOptions& options) { m_options = options; }

    // A new measurement: ReadingCounter 0, the buffers cleared for AverageCount,
    // the screen's inputs in CurrentReadings 0, the screen running, and the
    // bad-calibration message armed again. Its first reading is the first frame that
    // arrives after this call.
    void start();
    // Frames that arrived so far are no reading for what comes next (a dialog shown
    // again): the next fresh tick needs a frame that arrives after this call.
    void discardPending();
    // The screen's own stop; ReadingCounter keeps its value.
    void stop() { m_running = false; }
    bool isRunning() const { return m_running; }

    // Feed from a screen timer: uses the latest frame recorded by frameAccepted().
    Outcome tick();
    // Feed with a frame directly (its count and the four values).
    Outcome tick(quint64 frameCount, const std::array<float, 4>& values);
    // Feed from the latest frame in core::Readings (FramesAccepted, InterfaceReadings).
    Outcome tickFromState();

    // Ticks in a row without a frame after which the reading is missing even when
    // the link reported no failure (2 by default: one empty tick happens when the
    // screen's timer and the poll drift past each other; a screen that reads
    // less often than the link polls uses 1).
    void setMissedTickLimit(int ticks) { m_missedLimit = qMax(1, ticks); }
    // The last tick found no reading (Missing), and no fresh one came since.
    bool readingMissing() const { return m_gap; }
    // A fresh reading came since start() or discardPending(), and none went missing
    // since: what the screen shows is a measured value it may take.
    bool hasReading() const { return m_hasReading; }

    // After the screen has used a fresh tick's values: ReadingCounter + 1, held at
    // ReadingLimit. Nothing after a tick that was not fresh.
    void advance();

public slots:
    // Connect the link service's frame signal here; the values are kept for tick().
    void frameAccepted(quint64 count, float e1, float t1, float e2, float t2);
    // Connect the link service's failed-cycle signal here: the value on show is no
    // longer current, so the next tick without a frame reports it missing.
    void cycleFailed(const QString& status);
public:
    // The status text of the last failed cycle since the last frame (why no
    // reading arrives); empty when none failed since.
    const QString& lastFailure() const { return m_lastFailure; }

private:
    void seed(const std::array<float, 4>& values);
    void average(const std::array<float, 4>& values);

    AveragingOptions m_options;
    bool m_running = false;
    bool m_tickWasFresh = false;
    bool m_gap = false;           // missing since the last fresh reading
    bool m_hasReading = false;
    bool m_failedSinceFrame = false;
    int m_missed = 0;             // ticks in a row without a frame
    int m_missedLimit = 2;
    QString m_lastFailure;
    quint64 m_usedFrame = 0;        // count of the last frame this screen took or skipped
    quint64 m_latestCount = 0;      // the latest frame seen by frameAccepted()
    std::array<float, 4> m_latest{};
};

} // namespace lnk
