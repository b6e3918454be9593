#pragma once
// The ISE calibration file (.ISE): one value a line, CR LF, 8-bit text (see
// core/filetext.h); numbers bare in the short form with "." whatever the locale,
// texts in double quotes (a double quote inside a text is written as a single
// quote). Lines: LogC scale, mV scale, ion, n, n LogC, n mV, n ppm, n mol/L,
// temperature, date, operator, reference type, reference serial, ISE serial, and
// the slope for n = 1 only.
#include "core/fileerror.h"
#include "core/state.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace ise {

struct CalibrationFile {
    qint16 logCRange = 0;
    qint16 mvRange = 0;
    qint16 ion = -1;
    qint16 count = 0;
    QList<float> logC, mv, ppm, molar; // points 1..n at index 1..n, index 0 none
    QString temperature, dateTime, operatorName, referenceType, referenceSerial, iseSerial;
    float totalSlope = 0; // written and read for n = 1 only
    bool operator==(const CalibrationFile&) const = default;
};

QByteArray calibrationFileBytes(const CalibrationFile& file);

// Every count, index and value is checked before anything is returned: scales
// 0..3 and 0..5, ion -1..25, n 0..10, every line present and numeric where a number
// belongs. The texts read as a save writes them back (a control character as a
// blank, a double quote as a single one), so a file opened, saved and opened again
// gives the same calibration. `error` says why a file was refused.
struct CalibrationRead {
    std::optional<CalibrationFile> file;
    core::FileError error;
};
CalibrationRead readCalibrationFile(const QByteArray& bytes);

// What saving writes from the records in memory. An opened calibration (points
// from a file, no set-up in this run since: NewCalibrationDate empty) keeps the
// file's date and temperature; a new one takes the clock and CalibrationTemperature.
CalibrationFile calibrationToSave(const core::State& st, const QDateTime& now);

// Puts a file read whole into IseCalibration, IonIndex and CalibrationInfo; the
// model flags and fit values are left for the window's drawing. NewCalibrationDate
// is emptied: the calibration in memory was not set up in this run.
void adoptCalibrationFile(const CalibrationFile& file);

// Row IonIndex (0..24) of IonCalibrationStore (not for a save without points) and
// CalibrationInfo after a save.
void recordSavedCalibration(const CalibrationFile& saved, const QDateTime& now);

// ---- The commands, asking through plat::prompts() --------------------------------

enum class SaveResult { Saved, Cancelled, Failed };
// SaveCalibrationFile: the save dialog ("All Data(*.ISE)|*.ISE"), ".ISE" added to a
// name without a dot, the replace question loop, the file written whole, then the
// store and CalibrationInfo. A failure shows the file-error message and changes
// no record.
SaveResult SaveCalibrationFile();

enum class OpenResult {
    Opened,    // the file was read whole and is the calibration in memory
    Cancelled, // dialog cancelled (or no name): CalibrationCount 0, IonIndex back to keptIon,
               // SerialNumbers(0)/ReferenceElectrode from CalibrationInfo
    Failed,    // missing or bad file: message shown, the calibration in memory as it was
};
struct OpenOutcome {
    OpenResult result = OpenResult::Cancelled;
    QString path; // the file chosen
};
// OpenCalibrationFile: the open dialog ("All Data(*.ise)|*.ise") and the read.
OpenOutcome OpenCalibrationFile(qint16 keptIon);

// File > Open > Calibration once the window has settled the data table:
// OpenCalibrationFile, then while the file's ion is not -1 and differs from keptIon
// the ion message and the dialog again, then the serial/reference "Warning" when
// the hardware settings differ from the file's. `afterEachOpen` runs after every
// OpenCalibrationFile (the window clears and draws what is in memory).
OpenOutcome openCalibrationCommand(qint16 keptIon,
                                   const std::function<void(const OpenOutcome&)>& afterEachOpen = {});

// "ISE Measurement:" & path & "    " & the date of the calibration opened.
QString calibrationCaption(const QString& path);

inline const QString kSerialWarning = QStringLiteral(
    "The ion electrode or the reference electrode serial number is different from the hardware setup. "
    "Please use Option/View Data for more details");
QString ionMismatchMessage(qint16 fileIon, qint16 keptIon);

} // namespace ise
