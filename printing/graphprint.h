#pragma once
// The printed calibration page and sample page of the calibration window: the
// screen graph moved 500 twips right (fit lines, axes, points, labels), the sample
// read-off lines with their footer, and the calibration report below.
#include "platform/surface.h"

namespace printing {

inline constexpr double kPrintShift = 500;
// The sample store holds this many points.
inline constexpr int kMaxSamples = 101;

enum class GraphPage { Calibration, Samples };

void PrintGraphAxes(plat::Surface& s);
void PrintCalibrationPoints(plat::Surface& s);
void PrintGraphAxisLabels(plat::Surface& s, int mvRange, int logCRange);
void PrintSampleReadOff(plat::Surface& s, float mv, float logC, int colour);
// The fit line of each active model, in the order linear, partly linear, best fit.
void PrintActiveFits(plat::Surface& s);
// The report's block from y = top (7000 under the calibration, 7500 under the samples).
void PrintCalibrationReport(plat::Surface& s, float top);

// The whole page: title, fits, axes, points, labels, (samples: read-offs and the
// footer once), report. Leaves the document open.
void PrintCalibrationGraphPage(plat::Surface& s, GraphPage which);

} // namespace printing
