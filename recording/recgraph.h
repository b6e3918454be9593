#pragma once
// The recording graph, drawn once against plat::Surface: the grid in the graph box
// (8530 x 5600 twips, data number 0 at the left, the lower end of the value axis
// at the bottom), the axis labels printed on the window around it, and the point
// mapping of the reading loop and the redraw.
#include "platform/surface.h"
#include "recording/recordingdata.h"

namespace recording {

inline constexpr double kGraphWidth = 8530;
inline constexpr double kGraphHeight = 5600;
// Where the graph box sits on the window.
inline constexpr int kGraphLeft = 680;
inline constexpr int kGraphTop = 480;

inline constexpr int kElectrodeColour[2] = {12, 9}; // light red, light blue
inline constexpr int kGridColour = 8;               // grey 128, 128, 128
inline constexpr int kLabelColour = 15;             // white on the dark window

double pointX(int k, int intervalCount);
float pointY(float value, float offset, float span);

void DrawRecordingGrid(plat::Surface& graph, bool phMode);
// On the window's own surface (window twips).
void DrawRecordingAxisLabels(plat::Surface& window, int intervalCount, float span, float offset, bool phMode);

// Reading k of electrode e with value v: the point into LastPoint (e, 1), its dot
// and, from k = 1 on, the segment from the previous point. A missing value is not
// drawn and breaks the line.
void plotPoint(plat::Surface& graph, RecordingData& d, int k, int e, float v);

// Every stored reading 0..lastIndex of the shown electrodes, with the present scale
// (the caller clears and draws the grid first). Leaves the latest points as the
// previous ones, so the next reading continues the line.
void redrawPoints(plat::Surface& graph, RecordingData& d, int lastIndex);

} // namespace recording
