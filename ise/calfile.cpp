#include "ise/calfile.h"

namespace ise {

QByteArray calibrationFileBytes(const CalibrationFile&) { return {}; }
CalibrationRead readCalibrationFile(const QByteArray&) { return {}; }
CalibrationFile calibrationToSave(const core::State&, const QDateTime&) { return {}; }
void adoptCalibrationFile(const CalibrationFile&) {}
void recordSavedCalibration(const CalibrationFile&, const QDateTime&) {}
SaveResult SaveCalibrationFile() { return SaveResult::Cancelled; }
OpenOutcome OpenCalibrationFile(qint16) { return {}; }
OpenOutcome openCalibrationCommand(qint16, const std::function<void(const OpenOutcome&)>&) { return {}; }
QString calibrationCaption(const QString&) { return {}; }
QString ionMismatchMessage(qint16, qint16) { return {}; }

} // namespace ise
