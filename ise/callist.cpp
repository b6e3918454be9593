#include "ise/callist.h"

namespace ise {

QStringList calibrationListLines(const core::IseCalibration&, const QString&) { return {}; }
QStringList calibrationListLines() { return {}; }
QString temperatureListLine(const QString&) { return {}; }

} // namespace ise
