#pragma once
// The pH calibration in memory (core::state().ph), its .Cli file, the check a fresh
// buffer calibration must pass, and the latest calibration that the screens load
// when none is in memory.
//
// The .Cli file: 8-bit text, CR LF, one quoted value a line. For electrode 1 then 2:
// date, temperature (°C), serial number of the pH electrode, buffer count; then the
// (buffer pH, mV) pairs of electrode 1, then those of electrode 2.
#include "core/fileerror.h"
#include "core/state.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <array>
#include <optional>

namespace ph {

inline const QString kCalibrationFilter = QStringLiteral("All Data(*.Cli)|*.Cli");
inline const QString kCalibrationSection = QStringLiteral("Latest Calibration Value");
inline const QString kLastCaliFileKey = QStringLiteral("LastCaliFile");
inline const QString kDefaultFileKey = QStringLiteral("DefaultFile");
// The default calibration shipped beside the program.
inline const QString kDefaultCalibrationName = QStringLiteral("DEFAULT.CLI");
inline const QString kBadCalibration = QStringLiteral("Bad calibration data, please re-do the calibration");
inline const QString kReplaceQuestion = QStringLiteral("   This file already exists, would you like to replace it?");
inline constexpr qint16 kMaxBuffers = 4;

// The bytes of a .Cli file for the calibration, with the given serial numbers of the
// pH electrodes ([1], [2]). A double quote inside a text is written as a single
// quote, and a line break as a blank, so every value stays one quoted line.
QByteArray phCalibrationFileBytes(const core::PhCalibration& cal, const std::array<QString, 3>& serialNumbers);

// Reads .Cli bytes on top of cal and serials ([1], [2]), which the caller passes as
// copies of what is in use: an electrode whose count is 0 keeps its points. A file
// that is no text, a number field that holds other than a number, a line missing or
// a count outside 0..4 gives the error, and cal and serials are then half-written:
// the caller discards them.
std::optional<core::FileError> parsePhCalibrationFile(const QByteArray& bytes, core::PhCalibration& cal,
                                                      std::array<QString, 3>& serials);

// Loads a .Cli file into PhCalibration and CalSerials(1..2). An empty name asks for
// the file with the Open dialog (cancel: nothing happens). A missing file gives
// "File" & path & "Not Found.", any other failure the opening error, both with the
// warning icon; then nothing in memory changes. True when the file was loaded.
bool OpenPhCalibrationFile(const QString& fileName);

// Asks for a file name with the Save dialog (".CLI" added when the file name has
// no dot; an existing file only after the replace question), writes the whole
// calibration, each electrode with the serial number of its calibration
// (CalSerials), through the safe writer and stores the path under "LastCaliFile".
// A failed write leaves the old file and "LastCaliFile" as they were. True when
// the file was written.
bool SavePhCalibrationFile();

// 1 when the last two buffer points of the electrode (1 or 2) differ in pH and in
// mV; else 0 after showing "Bad calibration data, please re-do the calibration".
qint16 fncCheckPhCalibration(qint16 electrode, qint16 bufferCount);

// Either pH electrode has buffers in memory.
bool phCalibrationInMemory();

// The electrode (1 or 2) has a usable calibration: at least two buffers. A file may
// hold one buffer; it loads, but the electrode counts as not calibrated.
bool electrodeCalibrated(int electrode);

// "LastCaliFile" when it names an existing file, else AppFolder & "DefaultFile".
QString latestPhCalibrationFile();

// Reads the latest pH calibration through OpenPhCalibrationFile, which reports a
// missing or unreadable file itself.
void LoadLatestPhCalibration();

// At program start: adds "DefaultFile" naming the shipped default calibration to
// the settings file when the key is missing or empty. Nothing else in the file
// changes; an unreadable or unwritable settings file is left alone, silently.
void ProvideDefaultCalibrationKey();

// Buffer pH values 1..count of a row, each in the short form, joined by ", ".
QString bufferListText(const QList<float>& phRow, int count);

} // namespace ph
