/*
 * Fits the calibration points in memory and keeps the results in IseCalibration.
 * ComputeRegressionSums gathers the least-squares sums that linearFit solves for slope and Eo and
 * bestFit solves for the quadratic A, B and C. DrawLinearFit and DrawBestFitCurve store the
 * coefficients and draw them through graph.cpp. When a fit fails they clear their model flag and
 * show a message through plat::prompts(). The one-point path uses a known slope corrected to the
 * calibration temperature instead. chooseModel sets the three model flags for a choice, and
 * modelInForce reads them.
 */
#include "ise/models.h"
#include "core/numtext.h"
#include "ise/calslopes.h"
#include "ise/graph.h"
#include "platform/prompts.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace ise {

namespace {

bool finite(double v) { return std::isfinite(v); }

// The fits' failure messages: OK button, empty title.
void showFitMessage(const QString& text)
{
    plat::Message m;
    m.text = text;
    m.title = QString();
    plat::prompts().message(m);
}

// Caps a requested count at 0..points held, so loops never index past the arrays.
int pointsHeld(const core::IseCalibration& cal, int n) { return std::clamp(n, 0, calibrationPointCount(cal)); }

} // namespace

RegressionSums ComputeRegressionSums(const core::IseCalibration& cal, int n)
{
    RegressionSums r;
    // A count of zero or less returns all-zero sums, and the fits then refuse on a zero Sxx or
    // determinant.
    if (n <= 0)
        return r;
    const int held = pointsHeld(cal, n);
    // Each addition is rounded to the width of the field that receives it.
    for (int i = 1; i <= held; ++i) {
        const double x = cal.CalibrationLogC[i];
        const double y = cal.CalibrationMv[i];
        r.SumY = float(double(r.SumY) + y);
        r.SumX = float(double(r.SumX) + x);
        r.SumX2 = float(double(r.SumX2) + x * x);
        r.SumX4 = r.SumX4 + x * x * x * x;
        r.SumXY = float(double(r.SumXY) + x * y);
        r.SumX2Y = float(double(r.SumX2Y) + x * x * y);
        r.SumX3 = float(double(r.SumX3) + x * x * x);
    }
    // The centred sums take the count the caller gave, as the fits divide by it.
    const double cnt = n;
    // For example, LogC -3 and -2 give SumX -5 and SumX2 13, so Sxx = 13 - 25 / 2 = 0.5.
    r.Sxx = float(double(r.SumX2) - double(r.SumX) * r.SumX / cnt);
    r.Sx2x2 = r.SumX4 - double(r.SumX2) * r.SumX2 / cnt;
    r.Sxy = float(double(r.SumXY) - double(r.SumY) * r.SumX / cnt);
    r.Sx2y = float(double(r.SumX2Y) - double(r.SumY) * r.SumX2 / cnt);
    r.Sxx2 = float(double(r.SumX3) - double(r.SumX2) * r.SumX / cnt);
    return r;
}

std::optional<LinearFit> linearFit(const core::IseCalibration& cal, int n)
{
    const RegressionSums r = ComputeRegressionSums(cal, n);
    // An Sxx of 0 (no spread in LogC) or no points means no fit.
    if (r.Sxx == 0.0f || n <= 0)
        return std::nullopt;
    // Slope = Sxy / Sxx and Eo = mean mV - slope * mean LogC. With (-3, -10) and (-2, 48), Sxy =
    // -66 + 95 = 29, so the slope is 58 and Eo = (38 + 290) / 2 = 164.
    const float s = float(double(r.Sxy) / r.Sxx);
    const float eo = float((double(r.SumY) - double(s) * r.SumX) / n);
    if (!finite(s) || !finite(eo))
        return std::nullopt;
    return LinearFit{s, eo};
}

std::optional<BestFit> bestFit(const core::IseCalibration& cal, int n)
{
    const RegressionSums r = ComputeRegressionSums(cal, n);
    // This is the determinant of the two centred normal equations for B and C; a zero determinant,
    // as with fewer than three distinct LogC, means no fit.
    const float d = float(double(r.Sxx) * r.Sx2x2 - double(r.Sxx2) * r.Sxx2);
    if (d == 0.0f || n <= 0)
        return std::nullopt;
    BestFit f;
    // Cramer's rule gives B and C, and A is then the mean mV less B and C times the mean LogC and
    // LogC².
    f.b = (r.Sx2x2 * r.Sxy - double(r.Sxx2) * r.Sx2y) / d;
    f.c = float((double(r.Sxx) * r.Sx2y - double(r.Sxx2) * r.Sxy) / d);
    f.a = (double(r.SumY) - f.b * r.SumX - double(f.c) * r.SumX2) / n;
    if (!finite(f.a) || !finite(f.b) || !finite(f.c))
        return std::nullopt;
    return f;
}

std::optional<float> onePointSlope(float knownSlope, float knownCelsius, float calibrationCelsius)
{
    // Both temperatures are converted to kelvin. A known slope of 59.16 at 25 °C becomes 59.16 *
    // 308.15 / 298.15 ≈ 61.14 at 35 °C.
    const double below = double(knownCelsius) + 273.15;
    if (below == 0)
        return std::nullopt;
    const double s = double(knownSlope) * (double(calibrationCelsius) + 273.15) / below;
    // A result beyond the single-precision range is refused rather than narrowed to infinity.
    if (!finite(s) || std::fabs(s) > 3.4e38)
        return std::nullopt;
    return float(s);
}

float fncMinLogConcentration(const core::IseCalibration& cal, int count)
{
    const int n = pointsHeld(cal, count);
    if (n < 1)
        return 0;
    // The search starts from point 1, and no points gives 0.
    float v = cal.CalibrationLogC[1];
    for (int i = 1; i <= n; ++i)
        if (cal.CalibrationLogC[i] < v)
            v = cal.CalibrationLogC[i];
    return v;
}

float fncMaxLogConcentration(const core::IseCalibration& cal, int count)
{
    const int n = pointsHeld(cal, count);
    if (n < 1)
        return 0;
    float v = cal.CalibrationLogC[1];
    for (int i = 1; i <= n; ++i)
        if (cal.CalibrationLogC[i] > v)
            v = cal.CalibrationLogC[i];
    return v;
}

float fncMinLogConcentration(int count) { return fncMinLogConcentration(core::state().ise, count); }
float fncMaxLogConcentration(int count) { return fncMaxLogConcentration(core::state().ise, count); }

// Compares every pair in first..last and swaps when mV[i] < mV[j], which leaves mV ascending.
// LogC, ppm and mol/L move with their mV. A mol/L value is swapped only when both indexes exist in
// its array.
void SortCalibrationPoints(core::IseCalibration& cal, int first, int last)
{
    first = std::max(first, 1);
    last = std::min(last, calibrationPointCount(cal));
    for (int i = first; i <= last; ++i) {
        for (int j = first; j <= last; ++j) {
            if (cal.CalibrationMv[i] < cal.CalibrationMv[j]) {
                std::swap(cal.CalibrationMv[i], cal.CalibrationMv[j]);
                std::swap(cal.CalibrationLogC[i], cal.CalibrationLogC[j]);
                std::swap(cal.CalibrationPpm[i], cal.CalibrationPpm[j]);
                if (i < cal.CalibrationMolar.size() && j < cal.CalibrationMolar.size())
                    std::swap(cal.CalibrationMolar[i], cal.CalibrationMolar[j]);
            }
        }
    }
}

void SortCalibrationPoints(int first, int last) { SortCalibrationPoints(core::state().ise, first, last); }

bool DrawLinearFit(plat::Surface& s, int n, int logCRange, int mvRange)
{
    core::IseCalibration& cal = core::state().ise;
    const std::optional<LinearFit> fit = linearFit(cal, n);
    if (!fit) {
        // The flag goes with the failed fit, so no sample is read from the
        // coefficients of an earlier calibration.
        cal.LinearModel = 0;
        showFitMessage(kLinearFitFailed);
        return false;
    }
    // The coefficients are stored before drawing, as the other screens read TotalSlope and Eo from
    // memory.
    cal.TotalSlope = fit->slope;
    cal.Eo = fit->eo;
    drawFitLine(s, cal.Eo, cal.TotalSlope, logCRange, mvRange, 0);
    return true;
}

bool DrawBestFitCurve(plat::Surface& s, int n)
{
    core::IseCalibration& cal = core::state().ise;
    const std::optional<BestFit> fit = bestFit(cal, n);
    if (!fit) {
        cal.BestFitModel = 0;
        showFitMessage(kBestFitFailed);
        return false;
    }
    cal.BestFitA = fit->a;
    cal.BestFitB = fit->b;
    cal.BestFitC = fit->c;
    // Colour 12 is drawBestFitCurve's default.
    drawBestFitCurve(s, n, 12);
    return true;
}

void ShowOnePointCalibration(plat::Surface& s)
{
    core::IseCalibration& cal = core::state().ise;
    if (calibrationPointCount(cal) < 1)
        return;
    // Eo is derived from point 1 and the TotalSlope already in memory. A non-finite result keeps
    // the previous Eo, which is then drawn.
    const float eo = cal.CalibrationMv[1] - cal.TotalSlope * cal.CalibrationLogC[1];
    if (finite(eo))
        cal.Eo = eo;
    drawFitLine(s, cal.Eo, cal.TotalSlope, cal.LogCRangeIndex, cal.MvRangeIndex, 0);
}

QString slopeBoxText() { return core::formatNumber(core::state().ise.TotalSlope, u"##0.00"); }

bool FinishOnePointCalibration(plat::Surface& s, float knownSlope, float knownCelsius)
{
    core::IseCalibration& cal = core::state().ise;
    if (calibrationPointCount(cal) < 1)
        return false;
    // The calibration temperature is read from the NewCalibrationTemperature text. On any refusal
    // below, TotalSlope and Eo stay as they were.
    const float t = core::leadingSingle(cal.NewCalibrationTemperature);
    const std::optional<float> slope = onePointSlope(knownSlope, knownCelsius, t);
    if (!slope)
        return false;
    const float eo = cal.CalibrationMv[1] - *slope * cal.CalibrationLogC[1];
    if (!finite(eo))
        return false;
    cal.TotalSlope = *slope;
    cal.Eo = eo;
    // A zero slope is stored but no line is drawn.
    if (*slope != 0.0f)
        drawFitLine(s, cal.Eo, cal.TotalSlope, cal.LogCRangeIndex, cal.MvRangeIndex, 13);
    return true;
}

FitOutcome chooseModel(FitChoice choice, plat::Surface& s)
{
    core::IseCalibration& cal = core::state().ise;
    const int n = cal.CalibrationCount;
    FitOutcome out;
    switch (choice) {
    case FitChoice::Linear:
        // Linear needs two points. Below that, acted stays false and no flag changes.
        if (n < 2)
            return out;
        out.acted = true;
        cal.LinearModel = 1;
        cal.PartlyLinearModel = 0;
        cal.BestFitModel = 0;
        out.succeeded = DrawLinearFit(s, n, cal.LogCRangeIndex, cal.MvRangeIndex);
        return out;
    case FitChoice::PartlyLinear:
        out.acted = true;
        out.hideSlopeBox = true;
        cal.LinearModel = 0;
        cal.PartlyLinearModel = 1;
        cal.BestFitModel = 0;
        DrawPartlyLinear(s, n);
        // DrawPartlyLinear draws nothing below two points, so the choice counts as acted but not
        // succeeded.
        out.succeeded = n >= 2;
        return out;
    case FitChoice::BestFit:
        out.acted = true;
        // Only the partly linear flag is set here. The others keep their values, and the slope box
        // stays visible.
        if (n == 2) {
            // Two points have no curve: the segment between them stands for it.
            cal.PartlyLinearModel = 1;
            DrawPartlyLinear(s, n);
            out.succeeded = true;
            return out;
        }
        out.hideSlopeBox = true;
        cal.LinearModel = 0;
        cal.PartlyLinearModel = 0;
        cal.BestFitModel = 1;
        out.succeeded = DrawBestFitCurve(s, n);
        return out;
    }
    return out;
}

bool modelInForce(const core::IseCalibration& cal)
{
    // There must be points and at least one model flag set for the calibration to be usable.
    return cal.CalibrationCount > 0 && (cal.LinearModel == 1 || cal.PartlyLinearModel == 1 || cal.BestFitModel == 1);
}

// The slope is rounded to the two decimals of its "#0.00" text.
float roundedSlope(float totalSlope) { return core::leadingSingle(core::formatNumber(totalSlope, u"#0.00")); }

} // namespace ise
