#pragma once
// The pH calibration file, and the latest calibration that the screens load when
// none is in memory.
#include <QList>
#include <QString>

namespace ph {

// Reads a pH calibration file into PhCalibration. A name that finds no file gives
// "File" & name & "Not Found." with the warning icon and loads nothing. Returns true
// when a calibration was loaded.
bool OpenPhCalibrationFile(const QString& fileName);

// Either pH electrode has buffers in memory.
bool phCalibrationInMemory();

// "LastCaliFile" when it names an existing file, else AppFolder & "DefaultFile".
QString latestPhCalibrationFile();

// Reads the latest pH calibration through OpenPhCalibrationFile, which reports a
// missing or unreadable file itself.
void LoadLatestPhCalibration();

// Buffer pH values 1..count of a row, each in the short form, joined by ", ".
QString bufferListText(const QList<float>& phRow, int count);

} // namespace ph
