#pragma once
// The pH calibration file.
#include <QString>

namespace ph {

// Reads a pH calibration file into PhCalibration. A name that finds no file gives
// "File" & name & "Not Found." with the warning icon and loads nothing. Returns true
// when a calibration was loaded.
bool OpenPhCalibrationFile(const QString& fileName);

} // namespace ph
