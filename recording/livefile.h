#pragma once
// The live recording file: a data-table file written while the recording runs.
// The header and heading are written once; every reading then appends its line
// (opened, written, flushed and closed per line), so a crash loses at most the
// reading in progress.
#include "core/fileerror.h"
#include "recording/recordingdata.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace recording {

// The cells of reading k (Tab-joined, no line end): eleven cells in pH mode,
// nine and a trailing Tab in ISE mode. An electrode not recorded (its channel not
// in use, or not ticked for this recording) gives "N/A";
// the ppm cell keeps two decimals so low concentrations survive the file.
// For the data table of an opened file (fileView) the electrode cells are written
// whatever the channels say; a missing value is "N/A" in every case.
QString liveLineCells(const RecordingData& d, int k, bool fileView = false);

// Creates (or replaces) the file with the given header bytes; the error when that fails.
std::optional<core::FileError> createLiveFile(const QString& path, const QByteArray& headerBytes);
// Appends one line (CR LF added) in the file's encoding (utf8File: its header went
// out as UTF-8) and closes the file; a missing file is created.
std::optional<core::FileError> appendLiveLine(const QString& path, const QString& cells, bool utf8File = false);

// The most data lines a recorded file may hold (data numbers 0 to 200).
inline constexpr int kMaxFileLines = 201;
// N for a file whose last data number is L: the smallest of 20, 50, 100, 200 not
// below L; 0 when no N fits.
qint16 intervalCountForLast(int last);
// A value cell read back: "N/A" is MissingValue, anything else its leading number.
float cellValue(const QString& cell);
// The data lines of a recorded file (cells of each) into d: sized afresh for its
// N, the time and the value columns of the mode, the electrodes with values
// switched on. False, d untouched, when the file holds more than kMaxFileLines.
bool loadRecordedRows(RecordingData& d, const QList<QStringList>& rows);

} // namespace recording
