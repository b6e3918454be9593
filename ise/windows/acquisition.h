#pragma once
// The acquisition of a new calibration's standards: one point dialog per standard,
// then the points sorted, and for a single standard the known-slope dialog. Every
// dialog is shown from this one loop, one after the other.
#include <QString>
#include <QtGlobal>

namespace ise {

struct AcquisitionSetup {
    int mvRange = 0;    // 0..5
    int logCRange = 0;  // 0..3
    qint16 count = 1;   // 1..10 standards
    bool online = false;
};

inline const QString kKeyboardWord = QStringLiteral("Calibration point");
inline const QString kKeyboardTail =
    QStringLiteral(":  type in calibration data in the boxes below, press 'Enter', then click on 'OK'.");
inline const QString kOnlineWord = QStringLiteral("Reading");
inline const QString kOnlineTail = QStringLiteral(
    ":  type in the concentration (ppm, mol/L or Log), then immerse the electrode in the solution and press "
    "'Enter' to start the measurement.");

// The points are taken into a working copy of the calibration; only a completed
// acquisition (every point, and the known slope for one point) replaces the
// calibration in memory: scales, points, their temperature, the slope and Eo, the
// linear model in force. A cancel anywhere leaves it exactly as it was and gives
// false. The one-point calibration is drawn on the calibration window.
bool AcquireCalibrationPoints(const AcquisitionSetup& setup);

} // namespace ise
