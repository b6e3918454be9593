#pragma once
// The record of a continuous recording and the arithmetic around it: the interval
// table, the scale that N and the value axis follow, the elapsed-time texts, the
// concentration of an ISE potential, and the decision of the interval timer.
#include "core/state.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <cmath>

namespace recording {

// A value that is missing: no concentration could be computed, or an opened file
// marks it "N/A". It is shown as "N/A" and never plotted.
inline constexpr float MissingValue = 32000.0f;
inline bool isMissing(float v) { return v == MissingValue; }

// One row of the interval table (no selection counts as the first interval).
struct IntervalSetting {
    QString text;       // shown in the interval box
    qint16 step = 2;    // seconds below one minute, minutes otherwise
    qint16 skipTicks = 0;
    int timerMs = 2000;
};
IntervalSetting intervalSetting(int intervalIndex);

// Readings across the graph for a period index: 20, 50, 100, 200 (20 otherwise).
qint16 intervalCountFor(int periodIndex);
// Height and lower end of the value axis for a scale index in the given mode.
float valueSpanFor(bool phMode, int scaleIndex);
float axisOffsetFor(bool phMode, int scaleIndex);

// Columns of a recorded row.
enum Column { Value1 = 0, Value2 = 1, Mv1 = 2, Mv2 = 3, Celsius1 = 4, Celsius2 = 5 };
using RecordedRow = std::array<float, 6>;

struct RecordingData {
    bool PhMode = true;               // pH electrodes; false: one ISE electrode in ppm
    qint16 IntervalCount = 20;        // N: readings 0..N
    float ValueSpan = 14;
    qint16 PlottedCount = 0;
    qint16 PeriodIndex = 0;
    qint16 ScaleIndex = 0;
    std::array<bool, 2> ElectrodeOn{};
    // [e][0] the previous plotted point, [e][1] the latest; NaN: none to join.
    std::array<std::array<float, 2>, 2> LastPointX{{{NAN, NAN}, {NAN, NAN}}};
    std::array<std::array<float, 2>, 2> LastPointY{{{NAN, NAN}, {NAN, NAN}}};
    QList<RecordedRow> RecordedData;  // rows 0..N
    QStringList ReadingTimes;         // "hh:mm:ss" per reading
    qint16 SkipTicks = 0;
    qint16 TickCounter = 0;
    QString ElapsedHours = QStringLiteral("00");
    QString ElapsedMinutes = QStringLiteral("00");
    QString ElapsedSeconds = QStringLiteral("00");
    qint16 IntervalStep = 2;

    // IntervalCount and ValueSpan from the period and scale (kept in the record).
    void SetRecordingScale(int periodIndex, int scaleIndex);
    float axisOffset() const { return axisOffsetFor(PhMode, ScaleIndex); }
    // Rows 0..N of zeros and empty times: sized in every state of the window, so a
    // table or a save of a recording that never started finds them.
    void dimension();
    void applyInterval(const IntervalSetting& s);
    void resetElapsed();
    // One interval more; the new "hh:mm:ss".
    QString AdvanceElapsedTime();
    QString elapsedText() const;
    // The electrodes drawn and processed: pH mode the ticked ones, ISE mode electrode 1.
    bool electrodeShown(int e) const { return PhMode ? ElectrodeOn[std::size_t(e)] : e == 0; }
    // The latest point of each electrode becomes the previous one.
    void shiftLastPoints();
};

// What the interval timer does at a tick.
enum class TickAction { Wait, Read, Finish };
TickAction intervalTick(RecordingData& d, qint16 readingCounter);

// Concentration in ppm of potential E through the ISE calibration in memory; with
// two or more points it leaves them in ascending order of potential. MissingValue
// where the calibration cannot give one (no point, equal concentrations or
// potentials in the segment used, a concentration that is not positive).
float fncConcentrationFromMv(core::IseCalibration& cal, float E);

// What one reading needs besides CurrentReadings: the ATC boxes and the clock text.
struct ReadingContext {
    std::array<bool, 2> atc{};
    QString timeText;
};

// The values of reading k = d's next row, written into the record from
// core::state().readings.CurrentReadings (already averaged). Per electrode e the
// value computed, or nothing for an electrode not recorded.
struct ReadingValues {
    int k = -1;
    std::array<bool, 2> taken{};
    std::array<float, 2> value{};
};
ReadingValues recordReading(RecordingData& d, int k, const ReadingContext& ctx);
// Reading k when no frame arrived for it: every value of the row is missing (the
// files write "N/A", the graph's line breaks there), its time is kept.
ReadingValues recordMissingReading(RecordingData& d, int k, const ReadingContext& ctx);

// A value box: "#0.00", or "N/A" for a missing value.
QString valueText(float v);

} // namespace recording
