/*
 * Implements the per-screen averaging engine over buffers kept in shared core::Readings. A screen
 * calls start, then tick on each timer beat, then advance once it has used a fresh result;
 * frameAccepted and cycleFailed record the latest frame and link failures between ticks. tick
 * compares the frame count with the last one used to tell a new frame from an empty beat or a
 * missing reading. For a new frame it either seeds the buffers or shifts the value into the
 * electrode's moving average, while temperature inputs are copied straight through. Slot 0 of
 * every buffer row is never filled.
 */
#include "link/averagedreading.h"
#include "core/evaluation.h"
#include "core/state.h"

namespace lnk {

namespace {

bool isElectrode(std::size_t input) { return input == 0 || input == 2; }

int averageCount()
{
    core::Readings& r = core::state().readings;
    // A count of zero or less in state is corrected to 1 in place, so each row keeps at least one
    // slot after slot 0: AverageCount 5 gives rows of 6.
    if (r.AverageCount <= 0)
        r.AverageCount = 1;
    return r.AverageCount;
}

// Buffers shaped for the present count (slot 0 unused), every slot 0.
void clearBuffers(int n)
{
    core::Readings& r = core::state().readings;
    r.AverageWindow = QList<float>(n + 1, 0.0f);
    for (auto& row : r.AverageHistory)
        row = QList<float>(n + 1, 0.0f);
}

// After the Average Setting changes AverageCount, the rows no longer match it, and tick reseeds
// instead of averaging over a window of the wrong size.
bool buffersFit(int n)
{
    const core::Readings& r = core::state().readings;
    if (r.AverageWindow.size() != n + 1)
        return false;
    for (const auto& row : r.AverageHistory)
        if (row.size() != n + 1)
            return false;
    return true;
}

} // namespace

AveragedReading::AveragedReading(AveragingOptions options, QObject* parent)
    : QObject(parent), m_options(options)
{
}

void AveragedReading::start()
{
    core::Readings& r = core::state().readings;
    r.ReadingCounter = 0;
    r.AverageReseed = false;
    clearBuffers(averageCount());
    for (std::size_t j = 0; j < 4; ++j)
        if (m_options.inputs[j])
            r.CurrentReadings[j] = 0.0f;
    core::rearmBadCalibrationMessage();
    // Frames that came before the start are not this measurement's.
    m_usedFrame = qMax(r.FramesAccepted, m_latestCount);
    m_tickWasFresh = false;
    m_gap = false;
    m_hasReading = false;
    m_failedSinceFrame = false;
    m_missed = 0;
    m_running = true;
}

void AveragedReading::discardPending()
{
    m_usedFrame = qMax(core::state().readings.FramesAccepted, m_latestCount);
    m_missed = 0;
    m_tickWasFresh = false;
    m_hasReading = false;
}

AveragedReading::Outcome AveragedReading::tick()
{
    return tick(m_latestCount, m_latest);
}

AveragedReading::Outcome AveragedReading::tickFromState()
{
    const core::Readings& r = core::state().readings;
    const auto& v = r.InterfaceReadings;
    return tick(r.FramesAccepted, {v[0], v[1], v[2], v[3]});
}

AveragedReading::Outcome AveragedReading::tick(quint64 frameCount, const std::array<float, 4>& values)
{
    m_tickWasFresh = false;
    if (!m_running)
        return Outcome::Stopped;
    // An equal count means no new frame. With the default limit of 2, a first empty tick gives
    // NoFreshReading and a second gives Missing; after cycleFailed, the first empty tick already
    // gives Missing.
    if (frameCount <= m_usedFrame) {
        // A count that went back belongs to a new link: wait for its next frame.
        m_usedFrame = frameCount;
        ++m_missed;
        if (m_failedSinceFrame || m_missed >= m_missedLimit) {
            m_gap = true;
            m_hasReading = false;
            return Outcome::Missing;
        }
        return Outcome::NoFreshReading;
    }
    m_usedFrame = frameCount;
    m_tickWasFresh = true;
    m_hasReading = true;
    m_missed = 0;
    m_failedSinceFrame = false;
    // No average mixes values from before and after a gap.
    const bool afterGap = m_gap;
    m_gap = false;

    core::Readings& r = core::state().readings;
    // Reseeding happens after a gap, at the first reading (counter 0), when AverageReseed asks for
    // it, or when the buffers no longer fit AverageCount.
    if (afterGap || r.ReadingCounter == 0 || r.AverageReseed || !buffersFit(averageCount())) {
        seed(values);
        return Outcome::Seeded;
    }
    average(values);
    return Outcome::Averaged;
}

void AveragedReading::seed(const std::array<float, 4>& values)
{
    core::Readings& r = core::state().readings;
    const int n = averageCount();
    if (!buffersFit(n))
        clearBuffers(n);
    r.AverageReseed = false;
    for (std::size_t j = 0; j < 4; ++j) {
        if (!m_options.inputs[j])
            continue;
        const float v = values[j];
        // Readings before the first count as copies of it.
        QList<float>& row = r.AverageHistory[j];
        // The history row is filled from slot 1 on; slot 0 stays unused.
        std::fill(row.begin() + 1, row.end(), v);
        if (isElectrode(j)) {
            std::fill(r.AverageWindow.begin() + 1, r.AverageWindow.end(), v);
            r.CurrentReadings[j] = core::fncMovingAverage(0, v);
        } else {
            r.CurrentReadings[j] = v;
        }
    }
}

void AveragedReading::average(const std::array<float, 4>& values)
{
    core::Readings& r = core::state().readings;
    for (std::size_t j = 0; j < 4; ++j) {
        if (!m_options.inputs[j])
            continue;
        if (!isElectrode(j)) {
            r.CurrentReadings[j] = values[j];
            continue;
        }
        // The row moves into the window and back, so no slot is copied.
        r.AverageWindow = std::move(r.AverageHistory[j]);
        r.CurrentReadings[j] = core::fncMovingAverage(1, values[j]);
        // The row is copied back from the window, so whatever the window holds after the call
        // becomes this electrode's history for its next reading.
        r.AverageHistory[j] = r.AverageWindow;
    }
}

void AveragedReading::advance()
{
    if (!m_tickWasFresh)
        return;
    m_tickWasFresh = false;
    core::Readings& r = core::state().readings;
    // The counter stops at ReadingLimit: at 32000 it stays 32000.
    r.ReadingCounter = qint16(qMin(int(r.ReadingCounter) + 1, int(ReadingLimit)));
}

void AveragedReading::frameAccepted(quint64 count, float e1, float t1, float e2, float t2)
{
    m_latestCount = count;
    m_latest = {e1, t1, e2, t2};
    // A frame that arrives clears the failure flag, so only a failure after the latest frame makes
    // the next empty tick Missing.
    m_failedSinceFrame = false;
    // A fault that readings followed is over: the next gap reports its own.
    m_lastFailure.clear();
}

void AveragedReading::cycleFailed(const QString& status)
{
    m_failedSinceFrame = true;
    m_lastFailure = status;
}

} // namespace lnk
