#include "core/evaluation.h"
#include "core/checked.h"
#include "core/forms.h"
#include "core/state.h"
#include "platform/prompts.h"
#include "platform/windows.h"

#include <algorithm>
#include <vector>

namespace core {

float fncMovingAverage(qint16 takeReading, float reading)
{
    Readings& r = state().readings;
    const int n = qMax<int>(1, r.AverageCount);
    if (r.AverageWindow.size() < n + 1)
        r.AverageWindow.resize(n + 1);
    if (takeReading != 0) {
        if (n < 2) {
            r.AverageWindow[1] = reading;
        } else {
            for (int i = 1; i <= n - 1; ++i)
                r.AverageWindow[i] = r.AverageWindow[i + 1];
            r.AverageWindow[n] = reading;
        }
    }
    float sum = 0.0f;
    for (int i = 1; i <= n; ++i)
        sum += r.AverageWindow[i];
    return sum / float(n);
}

float fncSensorToCelsius(float raw)
{
    const SensorTable& t = state().sensor;
    int i = 0;
    while (i < 10 && !(raw >= t.SensorRaw[std::size_t(i)]))
        ++i;
    if (i == 10)
        i = 9;
    if (i == 0)
        i = 1;
    const auto a = std::size_t(i - 1), b = std::size_t(i);
    float s = float((double(t.SensorRaw[a]) - double(t.SensorRaw[b]))
                    / (double(t.SensorCelsius[b]) - double(t.SensorCelsius[a])));
    return float((double(t.SensorRaw[a]) - double(raw)) / double(s) + double(t.SensorCelsius[a]));
}

namespace {

quint64 g_badCalibrations = 0;

float badCalibration()
{
    // The owning screen stays open with its timer stopped (the on-line reading
    // dialog excepted: electrode 2's pH is a side value there, the potential being
    // measured goes on, and the dialog shows "N/A" instead). ActiveFormNumber is kept:
    // the screen's later rows must still go to the data table under its own layout.
    // The timer stops before the box shows, or it would tick again under the box;
    // the box shows once per start of the screen (both electrodes may fail in a tick).
    ++g_badCalibrations;
    const qint16 active = state().nav.ActiveFormNumber;
    if (active == 6 || active == 15)
        plat::windows().stopTimer(formNameByNumber(active));
    bool& shown = state().readings.BadCalibrationShown;
    if (!shown) {
        shown = true;
        plat::showMessage(QStringLiteral("Bad calibration data, please re-do the calibration"), QString());
    }
    return 0.0f;
}

} // namespace

quint64 badCalibrationCount() { return g_badCalibrations; }

void rearmBadCalibrationMessage()
{
    state().readings.BadCalibrationShown = false;
}

float fncPhFromMv(qint16 electrode, qint16 bufferCount, float mV)
{
    const PhCalibration& c = state().ph;
    const auto& points = electrode == 2 ? c.PhPoints2 : c.PhPoints1;
    // A single buffer gives no slope; a count beyond the stored points is bad data too.
    if (bufferCount < 2 || points[1].size() <= bufferCount || points[2].size() <= bufferCount)
        return badCalibration();

    // The buffers may have been measured in any order: the pair is chosen on the
    // buffers taken by falling potential, so it brackets the reading whatever the
    // order of the file (equal potentials keep their order).
    struct Buffer {
        float ph, mv;
    };
    std::vector<Buffer> b;
    for (int k = 1; k <= bufferCount; ++k)
        b.push_back({points[1][k], points[2][k]});
    std::stable_sort(b.begin(), b.end(), [](const Buffer& x, const Buffer& y) { return x.mv > y.mv; });

    // Positions from 1, as the buffers are numbered.
    int i = 1;
    while (i <= bufferCount && !(mV >= b[std::size_t(i - 1)].mv))
        ++i;
    if (i == 1)
        i = 2;
    if (i > bufferCount)
        i = bufferCount;

    const float phLow = b[std::size_t(i - 2)].ph, phHigh = b[std::size_t(i - 1)].ph;
    const float mvLow = b[std::size_t(i - 2)].mv, mvHigh = b[std::size_t(i - 1)].mv;
    const float step = float(double(phHigh) - double(phLow));
    if (step == 0.0f)
        return badCalibration();
    const float w = float((double(mvLow) - double(mvHigh)) / double(step));
    if (w == 0.0f || !std::isfinite(w))
        return badCalibration();
    return float((double(mvLow) - double(mV)) / double(w) + double(phLow));
}

float fncPhTemperatureCorrection(float pH, float calibrationTemperature, float sampleTemperature)
{
    // Absolute zero (as typed, in single precision) or below has no meaning and
    // would divide by zero or by a rounding remnant of it.
    if (sampleTemperature <= -273.15f)
        throw ArithmeticError("sample temperature at or below absolute zero");
    if (!std::isfinite(sampleTemperature))
        throw ArithmeticError("sample temperature beyond single precision");
    const float d = float(7.0 - double(pH));
    const float quotient = toSingle(checkedDiv((double(calibrationTemperature) + 273.15) * double(d),
                                               double(sampleTemperature) + 273.15));
    return float(7.0 - double(quotient));
}

} // namespace core
