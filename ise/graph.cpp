#include "ise/graph.h"

namespace ise {

plat::FontSpec graphFont() { return {}; }
plat::FontSpec graphTitleFont() { return {}; }
void SetCalibrationGraphScale(int, int) {}
float fncLogCToX(float) { return 0; }
float fncMvToY(float) { return 0; }
float fncLogCAxisLeft(int) { return 0; }
float fncLogCAxisRight(int) { return 0; }
float fncMvAxisTop(int) { return 0; }
float fncMvAxisBottom(int) { return 0; }
QStringList mvAxisLabels(int) { return {}; }
QStringList logCAxisLabels(int) { return {}; }
QString logCAxisTitle(int) { return {}; }
void DrawGraphAxes(plat::Surface&) {}
void DrawGraphAxisLabels(plat::Surface&, int, int) {}
void DrawCalibrationPoints(plat::Surface&) {}
void DrawPartlyLinear(plat::Surface&, int, double) {}
Segment fitLineEnds(float, float, int, int) { return {}; }
void drawFitLine(plat::Surface&, float, float, int, int, int, double) {}
void drawBestFitCurve(plat::Surface&, int, int, double) {}
void redrawGraph(plat::Surface&, bool) {}
void drawActiveModels(plat::Surface&) {}
void showOnNewScale(plat::Surface&) {}

} // namespace ise
