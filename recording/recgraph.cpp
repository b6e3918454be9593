/*
 * Places a recording's readings on a graph surface whose size is set by kGraphWidth and
 * kGraphHeight, and draws its dotted grid and axis labels. pointX and pointY map a reading number
 * and a value into that area, clamped to its edges. plotPoint draws one point and joins it to the
 * electrode's previous point. redrawPoints replots every held row in order.
 */
#include "recording/recgraph.h"
#include "core/numtext.h"

#include <cmath>

namespace recording {

namespace {
const plat::FontSpec kLabelFont{};
}

double pointX(int k, int intervalCount)
{
    if (intervalCount <= 0)
        return 0;
    // For example, k 10 of 20 intervals lands at half the width.
    return qBound(0.0, kGraphWidth * double(k) / double(intervalCount), kGraphWidth);
}

float pointY(float value, float offset, float span)
{
    if (!(span != 0.0f))
        return float(kGraphHeight);
    // The value above the offset, as a fraction of the span, is measured up from the bottom edge.
    // Zero span or a NaN result puts the point on the bottom edge.
    const float y = float(kGraphHeight) - (value - offset) / span * float(kGraphHeight);
    if (std::isnan(y))
        return float(kGraphHeight);
    return qBound(0.0f, y, float(kGraphHeight));
}

void DrawRecordingGrid(plat::Surface& graph, bool phMode)
{
    for (int i = 0; i <= 9; ++i)
        graph.drawLine(853.0 * i, 0, 853.0 * i, kGraphHeight, kGridColour, plat::Pen::Dot, 1);
    // pH draws 8 horizontal lines, 800 apart; ISE draws 11, 560 apart.
    const int lines = phMode ? 8 : 11;
    const double step = phMode ? 800 : 560;
    for (int i = 0; i < lines; ++i)
        graph.drawLine(0, step * i, kGraphWidth, step * i, kGridColour, plat::Pen::Dot, 1);
}

void DrawRecordingAxisLabels(plat::Surface& window, int intervalCount, float span, float offset, bool phMode)
{
    for (int i = 1; i <= 10; ++i)
        window.drawText(350 + 853 * i, 6100, core::shortNumber(float(i) * float(intervalCount) / 10.0f),
                        kLabelFont, kLabelColour);
    if (phMode) {
        // pH labels start at the offset and step span/7; ISE labels start at 0 and step span/10.
        for (int i = 0; i <= 7; ++i)
            window.drawText(100, 6000 - 800 * i, core::shortNumber(offset + float(i) * span / 7.0f), kLabelFont,
                            kLabelColour);
    } else {
        for (int i = 0; i <= 10; ++i)
            window.drawText(50, 6000 - 560 * i, core::shortNumber(float(i) * span / 10.0f), kLabelFont,
                            kLabelColour);
    }
}

void plotPoint(plat::Surface& graph, RecordingData& d, int k, int e, float v)
{
    const auto ue = std::size_t(e);
    if (isMissing(v)) {
        // A missing value sets the current point to NaN, so the next reading draws no line back
        // across the gap.
        d.LastPointX[ue][1] = NAN;
        d.LastPointY[ue][1] = NAN;
        return;
    }
    const double x = pointX(k, d.IntervalCount);
    const float y = pointY(v, d.axisOffset(), d.ValueSpan);
    d.LastPointX[ue][1] = float(x);
    d.LastPointY[ue][1] = y;
    const int colour = kElectrodeColour[ue];
    graph.drawPoint(x, y, colour, e == 0 ? 2 : 3);
    const float px = d.LastPointX[ue][0];
    const float py = d.LastPointY[ue][0];
    // A line is drawn only when the previous point ([0]) is known; [1] holds the point just
    // plotted.
    if (k >= 1 && !std::isnan(px) && !std::isnan(py))
        graph.drawLine(px, py, x, y, colour, plat::Pen::Solid, 1);
}

void redrawPoints(plat::Surface& graph, RecordingData& d, int lastIndex)
{
    d.shiftLastPoints();
    // last is clamped to the rows held.
    const int last = qMin(lastIndex, int(d.RecordedData.size()) - 1);
    for (int i = 0; i <= last; ++i) {
        for (int e = 0; e < 2; ++e)
            if (d.electrodeShown(e))
                plotPoint(graph, d, i, e, d.RecordedData[i][std::size_t(e)]);
        // shiftLastPoints runs after every row, so the next row's lines start from the points this
        // row left.
        d.shiftLastPoints();
    }
}

} // namespace recording
