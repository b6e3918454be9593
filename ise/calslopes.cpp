#include "ise/calslopes.h"
#include "core/numtext.h"

#include <algorithm>
#include <cmath>

namespace ise {

int calibrationPointCount(const core::IseCalibration& cal)
{
    const qsizetype held =
        std::min({cal.CalibrationPpm.size(), cal.CalibrationMv.size(), cal.CalibrationLogC.size()}) - 1;
    return int(std::clamp<qsizetype>(cal.CalibrationCount, 0, std::max<qsizetype>(held, 0)));
}

QStringList calibrationSlopes(const core::IseCalibration& cal)
{
    const int n = calibrationPointCount(cal);
    QStringList out;
    for (int k = 1; k < n; ++k) {
        // Single precision, as the calibration holds its values.
        const float dLog = cal.CalibrationLogC[k + 1] - cal.CalibrationLogC[k];
        const float slope = (cal.CalibrationMv[k + 1] - cal.CalibrationMv[k]) / dLog;
        out << ((dLog == 0.0f || !std::isfinite(slope)) ? QStringLiteral("N/A") : core::formatNumber(slope, u"#.00"));
    }
    return out;
}

} // namespace ise
