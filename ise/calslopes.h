#pragma once
// The slopes of an ISE calibration: the one place they are computed.
#include "core/state.h"

#include <QStringList>

namespace ise {

// The calibration points 1..n its arrays really hold.
int calibrationPointCount(const core::IseCalibration& cal);

// The slope in mV per decade between each pair of neighbouring points (n - 1 of
// them), "#.00"; "N/A" where the two points share a LogC or the slope is not finite.
QStringList calibrationSlopes(const core::IseCalibration& cal);

} // namespace ise
