#pragma once
// The slopes of an ISE calibration: the one place they are computed.
#include "core/state.h"

#include <QStringList>
#include <optional>

namespace ise {

// The calibration points 1..n its arrays really hold.
int calibrationPointCount(const core::IseCalibration& cal);

// The partial slope in mV per decade from point b - 1 to point b (b = 2..n), in
// single precision; nothing when the two points share a LogC or it is not finite.
std::optional<float> partialSlope(const core::IseCalibration& cal, int b);

// The slope in mV per decade between each pair of neighbouring points (n - 1 of
// them), "#.00"; "N/A" where the two points share a LogC or the slope is not finite.
QStringList calibrationSlopes(const core::IseCalibration& cal);

} // namespace ise
