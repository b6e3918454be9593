/*
 * Turns setup indices into the recording's scale and timing, keeps the elapsed-time texts, and
 * writes each reading into the record. intervalTick decides at each timer tick whether a reading
 * is due. recordReading then fills row k of RecordedData from core::state()'s current readings: pH
 * per ticked electrode, or one ISE concentration through fncConcentrationFromMv.
 * recordMissingReading fills the row with MissingValue instead. SetRecordingScale must come before
 * dimension, which sizes the rows from IntervalCount, and k must fall inside those rows or nothing
 * is written.
 */
#include "recording/recordingdata.h"
#include "core/checked.h"
#include "core/evaluation.h"
#include "core/numtext.h"

#include <cmath>
#include <utility>

namespace recording {

IntervalSetting intervalSetting(int intervalIndex)
{
    struct Row { const char* text; qint16 step; qint16 skip; int ms; };
    static const Row rows[9] = {
        {"2 Sec.", 2, 0, 2000},    {"5 Sec.", 5, 0, 5000},   {"10 Sec.", 10, 0, 10000},
        {"30 Sec.", 30, 0, 30000}, {"1 Min.", 1, 0, 60000},  {"2 Min.", 2, 1, 60000},
        {"5 Min.", 5, 4, 60000},   {"10 Min.", 10, 9, 60000}, {"30 Min.", 30, 29, 60000},
    };
    // An index outside 0..8, such as -1 for no selection, takes the first row. From "2 Min." on,
    // the timer stays at 60000 ms and skip counts the ticks waited between readings: "5 Min."
    // waits four ticks and reads at the fifth.
    const Row& r = rows[intervalIndex >= 0 && intervalIndex < 9 ? intervalIndex : 0];
    return {QString::fromLatin1(r.text), r.step, r.skip, r.ms};
}

qint16 intervalCountFor(int periodIndex)
{
    switch (periodIndex) {
    case 1: return 50;
    case 2: return 100;
    case 3: return 200;
    default: return 20;
    }
}

float valueSpanFor(bool phMode, int scaleIndex)
{
    if (phMode) {
        switch (scaleIndex) {
        case 0: case 1: case 3: return 7.0f;
        case 2: return 3.5f;
        default: return 14.0f;
        }
    }
    switch (scaleIndex) {
    case 1: return 100.0f;
    case 2: return 1000.0f;
    case 3: return 10000.0f;
    default: return 10.0f;
    }
}

float axisOffsetFor(bool phMode, int scaleIndex)
{
    if (!phMode)
        return 0.0f;
    switch (scaleIndex) {
    case 1: return 3.0f;
    case 2: return 4.0f;
    case 3: return 7.0f;
    default: return 0.0f;
    }
}

void RecordingData::SetRecordingScale(int periodIndex, int scaleIndex)
{
    IntervalCount = intervalCountFor(periodIndex);
    ValueSpan = valueSpanFor(PhMode, scaleIndex);
}

void RecordingData::dimension()
{
    // Readings run 0..N, so there are N + 1 rows: 21 for the default N = 20. A negative count
    // still gives one row.
    const int rows = qMax<int>(IntervalCount, 0) + 1;
    RecordedData = QList<RecordedRow>(rows, RecordedRow{});
    ReadingTimes = QStringList();
    ReadingTimes.resize(rows);
}

void RecordingData::applyInterval(const IntervalSetting& s)
{
    SkipTicks = s.skipTicks;
    IntervalStep = s.step;
}

void RecordingData::resetElapsed()
{
    ElapsedHours = ElapsedMinutes = ElapsedSeconds = QStringLiteral("00");
}

QString RecordingData::elapsedText() const
{
    return ElapsedHours + QLatin1Char(':') + ElapsedMinutes + QLatin1Char(':') + ElapsedSeconds;
}

QString RecordingData::AdvanceElapsedTime()
{
    const auto two = [](double v) { return core::formatNumber(v, u"00"); };
    int minutesToAdd = 0;
    // Only the second rows (2, 5, 10, 30 s) count seconds; "1 Min." has step 1, and the skip rows
    // count whole minutes. Example: 50 s plus a 30 s step is 80, shown as "20" with one minute
    // carried.
    if (IntervalStep >= 2 && SkipTicks == 0) {
        const int s = int(core::leadingNumber(ElapsedSeconds)) + IntervalStep;
        if (s < 60) {
            ElapsedSeconds = two(s);
        } else {
            ElapsedSeconds = two(s - 60);
            minutesToAdd = 1;
        }
    } else {
        // A reading of a minute row adds step minutes: "5 Min." adds 5.
        minutesToAdd = IntervalStep;
    }
    if (minutesToAdd > 0) {
        const int m = int(core::leadingNumber(ElapsedMinutes)) + minutesToAdd;
        // Minutes wrap at 60 and carry one hour: 58 + 5 gives "03" and the hour one higher. "#00"
        // lets the hours grow past two digits.
        if (m < 60) {
            ElapsedMinutes = two(m);
        } else {
            ElapsedMinutes = two(m - 60);
            ElapsedHours = core::formatNumber(core::leadingNumber(ElapsedHours) + 1, u"#00");
        }
    }
    return elapsedText();
}

void RecordingData::shiftLastPoints()
{
    for (int e = 0; e < 2; ++e) {
        LastPointX[std::size_t(e)][0] = LastPointX[std::size_t(e)][1];
        LastPointY[std::size_t(e)][0] = LastPointY[std::size_t(e)][1];
    }
}

TickAction intervalTick(RecordingData& d, qint16 readingCounter)
{
    // TickCounter climbs to SkipTicks and resets only when a reading is due, so with SkipTicks 0
    // every tick is due.
    if (d.TickCounter != d.SkipTicks) {
        ++d.TickCounter;
        return TickAction::Wait;
    }
    // A due tick with the counter past reading N ends the recording rather than reading.
    if (readingCounter <= d.IntervalCount) {
        d.TickCounter = 0;
        return TickAction::Read;
    }
    return TickAction::Finish;
}

namespace {

// A result that a single cannot hold is no concentration either.
float singleOrMissing(double v)
{
    return core::fitsSingle(v) ? float(v) : MissingValue;
}

} // namespace

float fncConcentrationFromMv(core::IseCalibration& cal, float E)
{
    const int n = cal.CalibrationCount;
    // The calibration arrays are used from index 1 to n, with index 0 unused, so each must hold
    // more than n entries.
    if (n < 1 || cal.CalibrationMv.size() <= n || cal.CalibrationPpm.size() <= n)
        return MissingValue;
    if (n == 1) {
        // The electrode's linear model.
        const int ion = core::state().hw.IonIndex;
        if (cal.TotalSlope == 0 || ion < 0 || ion >= int(core::state().ions.MolecularWeights.size()))
            return MissingValue;
        // With one point, the line E = Eo + TotalSlope · log10 C gives C, which is then scaled by
        // 1000 and by the selected ion's molecular weight.
        const double logC = (double(E) - cal.Eo) / cal.TotalSlope;
        return singleOrMissing(std::pow(10.0, logC) * 1000.0 * core::state().ions.MolecularWeights[std::size_t(ion)]);
    }

    auto& mv = cal.CalibrationMv;
    auto& ppm = cal.CalibrationPpm;
    const bool withLogC = cal.CalibrationLogC.size() > n;
    const bool withMolar = cal.CalibrationMolar.size() > n;
    // Ascending potentials, each point's four values together, in the exchange
    // order the calibration's own sort uses.
    for (int i = 1; i <= n; ++i) {
        // The sort works on the caller's calibration in place, so the calibration stays sorted
        // afterwards.
        for (int j = 1; j <= n; ++j) {
            if (mv[i] < mv[j]) {
                std::swap(mv[i], mv[j]);
                std::swap(ppm[i], ppm[j]);
                if (withLogC)
                    std::swap(cal.CalibrationLogC[i], cal.CalibrationLogC[j]);
                if (withMolar)
                    std::swap(cal.CalibrationMolar[i], cal.CalibrationMolar[j]);
            }
        }
    }
    // i stops at the first point whose potential is not below E, or at n + 1 when E lies above
    // every point.
    int i = 1;
    while (i <= n && mv[i] < E)
        ++i;
    // An exact hit returns the stored ppm, except on the top point, which is computed through the
    // segment below it.
    if (i < n && E == mv[i])
        return ppm[i];
    // The segment is a-1..a: points 1 and 2 below the lowest potential, n-1 and n above the
    // highest, otherwise the two around E. Example with potentials -50, 0, 50 and E = 20: i = 3,
    // so a = 3 and points 2 and 3 are used.
    const int a = i == 1 ? 2 : (i == n + 1 ? n : i);
    if (!(ppm[a - 1] > 0) || !(ppm[a] > 0))
        return MissingValue;
    const double l0 = std::log10(double(ppm[a - 1]));
    const double l1 = std::log10(double(ppm[a]));
    if (float(l1 - l0) == 0.0f)
        return MissingValue;
    // This is millivolts per decade of ppm. Example: 10 ppm at 0 mV and 100 ppm at 59 mV give
    // slope 59; E = 29.5 then gives 10^(0.5 + 1), about 31.6 ppm.
    const float slope = float((double(mv[a]) - mv[a - 1]) / (l1 - l0));
    if (slope == 0.0f)
        return MissingValue;
    return singleOrMissing(std::pow(10.0, (double(E) - mv[a - 1]) / slope + l0));
}

ReadingValues recordReading(RecordingData& d, int k, const ReadingContext& ctx)
{
    ReadingValues out;
    out.k = k;
    // When k lies outside the record, no row is written and no electrode is taken.
    if (k < 0 || k >= d.RecordedData.size())
        return out;
    core::State& s = core::state();
    const auto& now = s.readings.CurrentReadings;
    RecordedRow& row = d.RecordedData[k];
    // pH mode looks at both electrodes; ISE mode looks only at electrode 0.
    for (int e = 0; e < (d.PhMode ? 2 : 1); ++e) {
        const auto ue = std::size_t(e);
        // The temperature recorded, which the compensation then uses: the sensor
        // only when it is in use, else the default temperature.
        const float celsius = s.hw.ChannelEnabled[std::size_t(2 * e + 2)] == 1
                                  ? core::fncSensorToCelsius(now[std::size_t(2 * e + 1)])
                                  : core::leadingSingle(s.hw.DefaultTemperatures[ue + 1]);
        // The temperature column is written before the electrode check, so an unticked pH
        // electrode still gets its temperature.
        row[ue + 4] = celsius;
        if (d.PhMode && !d.ElectrodeOn[ue])
            continue;
        const float mV = now[std::size_t(2 * e)];
        row[ue + 2] = mV;
        float value = 0.0f;
        if (d.PhMode) {
            // Without buffer points the value stays 0.
            const qint16 buffers = s.ph.PhPointCount[ue + 1];
            if (buffers != 0) {
                // fncPhFromMv reports a bad calibration by raising this count, so the count is
                // read before and after the call.
                const quint64 failures = core::badCalibrationCount();
                value = core::fncPhFromMv(qint16(e + 1), buffers, mV);
                // A bad calibration gives no pH: the reading is missing, never pH 0.
                if (core::badCalibrationCount() != failures)
                    value = MissingValue;
                else if (ctx.atc[ue]) {
                    try {
                        value = core::fncPhTemperatureCorrection(value, s.ph.PhCalTemperature[ue + 1], celsius);
                    } catch (const core::ArithmeticError&) {
                        // No correction at an impossible temperature: the pH as measured.
                    }
                }
            }
        } else {
            value = fncConcentrationFromMv(s.ise, mV);
        }
        row[ue] = value;
        out.taken[ue] = true;
        out.value[ue] = value;
    }
    // The time is written only where ReadingTimes has the row.
    if (k < d.ReadingTimes.size())
        d.ReadingTimes[k] = ctx.timeText;
    return out;
}

ReadingValues recordMissingReading(RecordingData& d, int k, const ReadingContext& ctx)
{
    ReadingValues out;
    out.k = k;
    if (k < 0 || k >= d.RecordedData.size())
        return out;
    // Every column becomes MissingValue, the mV and temperature columns included.
    d.RecordedData[k].fill(MissingValue);
    for (int e = 0; e < (d.PhMode ? 2 : 1); ++e) {
        if (d.PhMode && !d.ElectrodeOn[std::size_t(e)])
            continue;
        out.taken[std::size_t(e)] = true;
        out.value[std::size_t(e)] = MissingValue;
    }
    if (k < d.ReadingTimes.size())
        d.ReadingTimes[k] = ctx.timeText;
    return out;
}

QString valueText(float v)
{
    // MissingValue is matched exactly, so only that sentinel shows as N/A.
    return isMissing(v) ? QStringLiteral("N/A") : core::formatNumber(v, u"#0.00");
}

} // namespace recording
