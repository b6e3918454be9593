/*
 * Draws the calibration graph on any plat::Surface and converts LogC and mV to twips inside a
 * fixed box. SetCalibrationGraphScale copies one LogC table row and one mV table row into the
 * shared GraphScale. fncLogCToX and fncMvToY read that scale, so it must be set before points or
 * lines are placed. redrawGraph clears the surface and draws the axes, labels and points.
 * drawActiveModels and showOnNewScale then call the fits in models.cpp, which store their
 * coefficients in IseCalibration and draw back through drawFitLine and drawBestFitCurve.
 */
#include "ise/graph.h"
#include "core/numtext.h"
#include "ise/calslopes.h"
#include "ise/models.h"

#include <cmath>

namespace ise {

namespace {

// One LogC scale: the axis ends, the decades spanned by the 8600-twip width, the offset that puts
// the left end on kBoxLeft, and the label step.
struct LogCRow {
    float left, right, decades;
    qint16 xOffset;
    float step;
};

LogCRow logCRow(int logCRange)
{
    switch (logCRange) {
    // In range 0, LogC -3 maps to 480 + 6450 - 3 * 8600 / 4 = 480 and LogC 1 maps to 9080. The
    // default row serves index 3 and any index outside 0..2.
    case 0: return {-3, 1, 4, 6450, 0.5f};
    case 1: return {-5, -1, 4, 10750, 0.5f};
    case 2: return {-7, -3, 4, 15050, 0.5f};
    default: return {-7, 1, 8, 7525, 1};
    }
}

// One mV scale: the label ends, the mV span and the twips that span covers.
struct MvRow {
    float top, bottom;
    qint16 span;
    float ySpan;
};

// Nothing for an index outside the table.
std::optional<MvRow> mvRow(int mvRange)
{
    switch (mvRange) {
    // Ranges 0, 1, 4 and 5 are one-sided, so their span covers all 6000 twips. Ranges 2 and 3 run
    // from plus to minus, so each half covers 3000.
    case 0: return MvRow{500, 0, 500, 6000};
    case 1: return MvRow{1000, 0, 1000, 6000};
    case 2: return MvRow{500, -500, 500, 3000};
    case 3: return MvRow{1000, -1000, 1000, 3000};
    case 4: return MvRow{0, -500, 500, 6000};
    case 5: return MvRow{0, -1000, 1000, 6000};
    default: return std::nullopt;
    }
}

bool finite(double v) { return std::isfinite(v); }

} // namespace

plat::FontSpec graphFont()
{
    plat::FontSpec f;
    f.family = QStringLiteral("MS Sans Serif");
    f.points = 8.25;
    f.bold = true;
    return f;
}

plat::FontSpec graphTitleFont()
{
    plat::FontSpec f = graphFont();
    f.points = 12;
    return f;
}

void SetCalibrationGraphScale(int mvRange, int logCRange)
{
    core::GraphScale& g = core::state().graph;
    const LogCRow l = logCRow(logCRange);
    g.GraphDecades = l.decades;
    g.GraphXOffset = l.xOffset;
    if (const std::optional<MvRow> m = mvRow(mvRange)) {
        g.GraphMvSpan = m->span;
        g.GraphYSpan = m->ySpan;
    }
}

float fncLogCToX(float logC)
{
    const core::GraphScale& g = core::state().graph;
    // With 8 decades one decade is 1075 twips, the same as the LogC tick spacing.
    return float(kBoxLeft) + float(g.GraphXOffset) + logC * 8600.0f / g.GraphDecades;
}

float fncMvToY(float mv)
{
    const core::GraphScale& g = core::state().graph;
    // Zero mV lies at kBoxTop + ySpan: the bottom (6400) for ranges 0 and 1, the middle (3400) for
    // ranges 2 and 3, and the top for ranges 4 and 5. The index is read from memory, not from
    // GraphScale, so the two must agree. For example, range 0 and 250 mV give 400 + 6000 - 3000 =
    // 3400.
    const float z = core::state().ise.MvRangeIndex < 4 ? g.GraphYSpan : 0.0f;
    const float r = std::fabs(mv) * g.GraphYSpan / float(g.GraphMvSpan);
    return mv >= 0 ? float(kBoxTop) + z - r : float(kBoxTop) + z + r;
}

float fncLogCAxisLeft(int logCRange) { return logCRow(logCRange).left; }
float fncLogCAxisRight(int logCRange) { return logCRow(logCRange).right; }
// An index outside the table gives 0 for both ends.
float fncMvAxisTop(int mvRange) { return mvRow(mvRange) ? mvRow(mvRange)->top : 0.0f; }
float fncMvAxisBottom(int mvRange) { return mvRow(mvRange) ? mvRow(mvRange)->bottom : 0.0f; }

QStringList mvAxisLabels(int mvRange)
{
    const std::optional<MvRow> m = mvRow(mvRange);
    const float top = m ? m->top : 0.0f;
    const float bottom = m ? m->bottom : 0.0f;
    QStringList out;
    for (int i = 0; i <= 10; ++i)
        out << core::shortNumber(top - float(i) * (top - bottom) / 10.0f);
    return out;
}

QStringList logCAxisLabels(int logCRange)
{
    const LogCRow l = logCRow(logCRange);
    QStringList out;
    for (int k = 0; k <= 8; ++k)
        out << core::shortNumber(l.left + float(k) * l.step);
    return out;
}

QString logCAxisTitle(int ionIndex)
{
    if (ionIndex == 24)
        return QStringLiteral("LogC(pH)");
    const auto& names = core::state().ions.IonNames;
    // An index outside IonNames gives an empty name rather than reading past the list.
    const QString name = ionIndex >= 0 && ionIndex < int(names.size()) ? names[size_t(ionIndex)] : QString();
    return QStringLiteral("LogC(") + name + QStringLiteral(") ");
}

void DrawGraphAxes(plat::Surface& s)
{
    s.drawLine(kBoxLeft, kBoxTop, kBoxLeft, kBoxBottom, 0);
    for (int i = 0; i <= 10; ++i)
        s.drawLine(400, kBoxTop + 600 * i, 500, kBoxTop + 600 * i, 0);
    s.drawLine(kBoxLeft, kBoxBottom, kBoxRight, kBoxBottom, 0);
    for (int i = 0; i <= 8; ++i)
        s.drawLine(kBoxLeft + 1075 * i, kBoxBottom, kBoxLeft + 1075 * i, 6500, 0);
}

void DrawGraphAxisLabels(plat::Surface& s, int mvRange, int logCRange)
{
    const plat::FontSpec font = graphFont();
    const QStringList mv = mvAxisLabels(mvRange);
    for (int i = 0; i < mv.size(); ++i)
        s.drawText(i == 0 ? 10 : 0, 350 + 600 * i, mv[i], font);
    s.drawText(50, 80, QStringLiteral("E (mV)"), graphTitleFont());
    const QStringList logC = logCAxisLabels(logCRange);
    for (int k = 0; k < logC.size(); ++k)
        s.drawText(k == 0 ? 500 : 345 + 1075 * k, 6220, logC[k], font);
    // The title uses the hardware IonIndex, not a value from the calibration.
    s.drawText(8400, 5930, logCAxisTitle(core::state().hw.IonIndex), graphTitleFont());
}

void DrawCalibrationPoints(plat::Surface& s)
{
    const core::IseCalibration& cal = core::state().ise;
    const int n = calibrationPointCount(cal);
    for (int i = 1; i <= n; ++i) {
        const double x = fncLogCToX(cal.CalibrationLogC[i]);
        const double y = fncMvToY(cal.CalibrationMv[i]);
        // A point outside the box is skipped, not clipped to the edge.
        if (insideBox(x, y))
            s.drawPoint(x, y, 0, 5);
    }
}

void DrawPartlyLinear(plat::Surface& s, int count, double xShift)
{
    const core::IseCalibration& cal = core::state().ise;
    // The count the caller gives is capped at the points the arrays hold.
    const int n = std::min(count, calibrationPointCount(cal));
    if (n < 2)
        return;
    double x1 = fncLogCToX(cal.CalibrationLogC[1]);
    double y1 = fncMvToY(cal.CalibrationMv[1]);
    for (int i = 2; i <= n; ++i) {
        const double x2 = fncLogCToX(cal.CalibrationLogC[i]);
        const double y2 = fncMvToY(cal.CalibrationMv[i]);
        // A segment is drawn only when both ends lie in the box, and the box is tested before
        // xShift is applied.
        if (insideBox(x1, y1) && insideBox(x2, y2))
            s.drawLine(x1 + xShift, y1, x2 + xShift, y2, 9);
        x1 = x2;
        y1 = y2;
    }
}

Segment fitLineEnds(float eo, float slope, int logCRange, int mvRange)
{
    Segment seg;
    // One end: where the line meets the axis end, or the top or bottom edge when it
    // leaves the box before. A step that does not compute keeps what it held.
    auto end = [&](float logCEnd, double& x, double& y) {
        // If y0 is not finite, y keeps the Segment's 0. That is above the box, so the end moves to
        // the top edge.
        const float y0 = fncMvToY(eo + slope * logCEnd);
        if (finite(y0))
            y = y0;
        if (y < kBoxTop) {
            y = kBoxTop;
            // This solves eo + slope * LogC = axis top for LogC. For example, in range 0 with eo
            // 200 and slope 100, the left end gives -100 mV, below the box. That end moves to y
            // 6400 at LogC -2, which is x = 480 + 6450 - 4300 = 2630. A zero slope gives a
            // non-finite cut, so x is kept.
            const float cut = fncLogCToX((fncMvAxisTop(mvRange) - eo) / slope);
            if (finite(cut))
                x = cut;
        } else if (y > kBoxBottom) {
            y = kBoxBottom;
            const float cut = fncLogCToX((fncMvAxisBottom(mvRange) - eo) / slope);
            if (finite(cut))
                x = cut;
        }
    };
    end(fncLogCAxisLeft(logCRange), seg.x1, seg.y1);
    end(fncLogCAxisRight(logCRange), seg.x2, seg.y2);
    return seg;
}

void drawFitLine(plat::Surface& s, float eo, float slope, int logCRange, int mvRange, int colour, double xShift)
{
    const Segment seg = fitLineEnds(eo, slope, logCRange, mvRange);
    s.drawLine(seg.x1 + xShift, seg.y1, seg.x2 + xShift, seg.y2, colour);
}

void drawBestFitCurve(plat::Surface& s, int count, int colour, double xShift)
{
    const core::IseCalibration& cal = core::state().ise;
    const int n = std::min(count, calibrationPointCount(cal));
    // With no points there is no LogC range to span.
    if (n < 1)
        return;
    const double a = cal.BestFitA, b = cal.BestFitB, c = cal.BestFitC;
    // The quadratic E = A + B * LogC + C * LogC², computed in double.
    auto mvAt = [&](float l) { return float(a + b * l + c * double(l) * l); };
    float l = fncMinLogConcentration(cal, n);
    const float lMax = fncMaxLogConcentration(cal, n);
    const float step = (lMax - l) / 100.0f;
    double x1 = fncLogCToX(l);
    double y1 = fncMvToY(mvAt(l));
    // 100 steps, one more when the summed single-precision LogC stays just below the
    // end; the bound keeps a step too small to move LogC from running for ever.
    for (int k = 0; k < 102 && l < lMax; ++k) {
        l += step;
        const double x2 = fncLogCToX(l);
        const double y2 = fncMvToY(mvAt(l));
        if (insideBox(x1, y1) && insideBox(x2, y2))
            s.drawLine(x1 + xShift, y1, x2 + xShift, y2, colour);
        x1 = x2;
        y1 = y2;
    }
}

void redrawGraph(plat::Surface& s, bool setScale)
{
    const core::IseCalibration& cal = core::state().ise;
    s.clear();
    DrawGraphAxes(s);
    DrawGraphAxisLabels(s, cal.MvRangeIndex, cal.LogCRangeIndex);
    // The labels take the indexes directly, but the points need GraphScale, so the scale is set
    // before DrawCalibrationPoints. Passing false keeps the scale already in force.
    if (setScale)
        SetCalibrationGraphScale(cal.MvRangeIndex, cal.LogCRangeIndex);
    DrawCalibrationPoints(s);
}

void drawActiveModels(plat::Surface& s)
{
    core::IseCalibration& cal = core::state().ise;
    // This uses CalibrationCount as stored, not capped at the points held. A count of 1 routes the
    // linear model to the one-point line.
    const int n = cal.CalibrationCount;
    if (cal.LinearModel == 1) {
        if (n == 1)
            ShowOnePointCalibration(s);
        else
            DrawLinearFit(s, n, cal.LogCRangeIndex, cal.MvRangeIndex);
    }
    // The flags are tested one by one, so a best-fit choice on two points, which sets only the
    // partly linear flag, may leave the linear flag set and draw both.
    if (cal.PartlyLinearModel == 1)
        DrawPartlyLinear(s, n);
    if (cal.BestFitModel == 1)
        DrawBestFitCurve(s, n);
}

void showOnNewScale(plat::Surface& s)
{
    core::IseCalibration& cal = core::state().ise;
    redrawGraph(s, true);
    // A new scale resets two or more points to the linear model alone. With one point the flags
    // are left as they are, and with no points only the redraw happens.
    if (cal.CalibrationCount >= 2) {
        cal.LinearModel = 1;
        cal.PartlyLinearModel = 0;
        cal.BestFitModel = 0;
        DrawLinearFit(s, cal.CalibrationCount, cal.LogCRangeIndex, cal.MvRangeIndex);
    } else if (cal.CalibrationCount == 1) {
        ShowOnePointCalibration(s);
    }
}

} // namespace ise
