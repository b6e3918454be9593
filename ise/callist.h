#pragma once
// The calibration list: the text lines of lstCli.
#include "core/state.h"

#include <QString>
#include <QStringList>

namespace ise {

// "Calibration Data:", "Total Slope:   ..", "Temperature:  ..", "", the heading and
// one line per point with its partial slope, from the calibration in memory and
// the temperature of CalibrationInfo.
QStringList calibrationListLines(const core::IseCalibration& cal, const QString& calTemperature);
QStringList calibrationListLines(); // the records in memory

// The temperature line, which the window replaces at row 2 after a save.
QString temperatureListLine(const QString& celsiusText);
inline constexpr int kTemperatureListRow = 2;

} // namespace ise
