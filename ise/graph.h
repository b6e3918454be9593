#pragma once
// The calibration graph, drawn once against plat::Surface so that the window's
// canvas, the tests' recording surface and the printed page share it. Twips: the
// box runs from x 480 (the potential axis) to 9080 and from y 400 to 6400 (the
// LogC axis). GraphScale (core::state().graph) holds the scale in force.
#include "core/state.h"
#include "platform/surface.h"

#include <QString>
#include <QStringList>

namespace ise {

inline constexpr double kBoxLeft = 480, kBoxRight = 9080, kBoxTop = 400, kBoxBottom = 6400;

inline bool insideBox(double x, double y)
{
    return x >= kBoxLeft && x <= kBoxRight && y >= kBoxTop && y <= kBoxBottom;
}

// The window's font (bold 8.25 points) and the axis titles' (12 points).
plat::FontSpec graphFont();
plat::FontSpec graphTitleFont();

// Sets GraphScale from the two tables; an mvRange outside 0..5 leaves the mV span
// and height as they were.
void SetCalibrationGraphScale(int mvRange, int logCRange);

// Value to twips with the scale in force (fncMvToY takes MvRangeIndex from memory).
// Neither clips.
float fncLogCToX(float logC);
float fncMvToY(float mv);

float fncLogCAxisLeft(int logCRange);
float fncLogCAxisRight(int logCRange);
float fncMvAxisTop(int mvRange);
float fncMvAxisBottom(int mvRange);

// The label texts in the short number form: eleven potential labels top to bottom
// (all " 0" outside 0..5) and nine LogC labels left to right.
QStringList mvAxisLabels(int mvRange);
QStringList logCAxisLabels(int logCRange);
// "LogC(" & ion name & ") ", or "LogC(pH)" for ion 24; the name is "" for no ion.
QString logCAxisTitle(int ionIndex);

void DrawGraphAxes(plat::Surface& s);
void DrawGraphAxisLabels(plat::Surface& s, int mvRange, int logCRange);
// Black dots of width 5 at the points of the calibration in memory that lie in the box.
void DrawCalibrationPoints(plat::Surface& s);

// Light-blue segments joining neighbouring points, each only when both ends lie
// in the box; nothing below 2 points. `xShift` moves the drawing right (the
// printed graph lies 500 twips right of the screen's); the box test is before the shift.
void DrawPartlyLinear(plat::Surface& s, int count, double xShift = 0);

// The ends of the line E = eo + slope*LogC across the LogC axis, cut at y 400 and
// 6400 where it leaves the box. A step whose arithmetic fails keeps the default end.
struct Segment {
    double x1 = kBoxLeft, y1 = 0, x2 = kBoxRight, y2 = 0;
};
Segment fitLineEnds(float eo, float slope, int logCRange, int mvRange);
void drawFitLine(plat::Surface& s, float eo, float slope, int logCRange, int mvRange, int colour,
                 double xShift = 0);

// The best-fit curve of the coefficients in memory in 100 equal steps from the
// smallest to the largest calibration LogC; a step with an end outside the box is
// left out, not cut.
void drawBestFitCurve(plat::Surface& s, int count, int colour = 12, double xShift = 0);

// A full redraw in the callers' order: clear, axes, labels, the scale (unless
// Refresh keeps it), points. Scales and ion from the calibration in memory.
void redrawGraph(plat::Surface& s, bool setScale = true);

// Refresh's model drawing: each model whose flag is set (linear: the one-point line
// for one point, else the fit; partly linear; best fit).
void drawActiveModels(plat::Surface& s);

// A scale change (mV or LogC menu) after the index is set: full redraw, then the
// linear model made active and drawn (or the one-point line for one point).
void showOnNewScale(plat::Surface& s);

} // namespace ise
