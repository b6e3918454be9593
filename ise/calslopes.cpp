/*
 * Computes how many calibration points are usable and the partial slopes between neighbouring
 * points. The list, the graph and the fits all bound their point loops with calibrationPointCount.
 */
#include "ise/calslopes.h"
#include "core/numtext.h"

#include <algorithm>
#include <cmath>

namespace ise {

int calibrationPointCount(const core::IseCalibration& cal)
{
    // Index 0 is unused, so arrays of sizes 11, 11 and 6 hold 5 points. A CalibrationCount of 8
    // then gives 5, and a negative count gives 0.
    const qsizetype held =
        std::min({cal.CalibrationPpm.size(), cal.CalibrationMv.size(), cal.CalibrationLogC.size()}) - 1;
    return int(std::clamp<qsizetype>(cal.CalibrationCount, 0, std::max<qsizetype>(held, 0)));
}

std::optional<float> partialSlope(const core::IseCalibration& cal, int b)
{
    if (b < 2 || b > calibrationPointCount(cal))
        return std::nullopt;
    // Single precision, as the calibration holds its values.
    const float dLog = cal.CalibrationLogC[b] - cal.CalibrationLogC[b - 1];
    if (dLog == 0.0f)
        return std::nullopt;
    // For example, -10 mV at LogC -3 and 48 mV at LogC -2 give 58 mV per decade.
    const float slope = (cal.CalibrationMv[b] - cal.CalibrationMv[b - 1]) / dLog;
    if (!std::isfinite(slope))
        return std::nullopt;
    return slope;
}

QStringList calibrationSlopes(const core::IseCalibration& cal)
{
    const int n = calibrationPointCount(cal);
    QStringList out;
    for (int b = 2; b <= n; ++b) {
        const std::optional<float> slope = partialSlope(cal, b);
        out << (slope ? core::formatNumber(*slope, u"#.00") : QStringLiteral("N/A"));
    }
    return out;
}

} // namespace ise
