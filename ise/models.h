#pragma once
// The calibration models over the points of IseCalibration: the regression sums,
// the linear fit E = Eo + S*LogC, the best fit E = A + B*LogC + C*LogC², the
// one-point slope, the sort of the points and their LogC bounds. The Draw...
// procedures store the model, draw it on a surface, or show its message.
#include "core/state.h"

#include <QString>
#include <optional>

namespace plat {
class Surface;
}

namespace ise {

inline const QString kLinearFitFailed =
    QStringLiteral("'E =Eo + S*LogC' function cannot be used with some of the X values");
inline const QString kBestFitFailed = QStringLiteral("Some data divided by zero, function cannot be used");
inline const QString kNoCalibrationData =
    QStringLiteral("There is no data to calculate, please choose 'New' / 'Open' to get the data.");

// Sums over points 1..n, each rounded to the width of its field.
struct RegressionSums {
    float SumY = 0, SumX = 0, SumX2 = 0;
    double SumX4 = 0;
    float SumXY = 0, SumX2Y = 0, SumX3 = 0;
    float Sxx = 0;
    double Sx2x2 = 0;
    float Sxy = 0, Sx2y = 0, Sxx2 = 0;
};
RegressionSums ComputeRegressionSums(const core::IseCalibration& cal, int n);

struct LinearFit {
    float slope = 0; // TotalSlope, mV per decade
    float eo = 0;    // Eo, mV at LogC 0
};
// Nothing when Sxx is exactly 0 (no point, one point, all points at one LogC) or
// the arithmetic fails.
std::optional<LinearFit> linearFit(const core::IseCalibration& cal, int n);

struct BestFit {
    double a = 0, b = 0;
    float c = 0;
};
// Nothing when the determinant (single precision) is exactly 0 or the arithmetic fails.
std::optional<BestFit> bestFit(const core::IseCalibration& cal, int n);

// A known slope Sk at Tk (°C) carried to the calibration temperature T (°C).
// Nothing when the arithmetic fails (Tk of -273.15).
std::optional<float> onePointSlope(float knownSlope, float knownCelsius, float calibrationCelsius);

// Smallest and largest of CalibrationLogC(1..count) (strictly smaller/larger
// replaces, starting from point 1). 0 when there is no point 1.
float fncMinLogConcentration(const core::IseCalibration& cal, int count);
float fncMaxLogConcentration(const core::IseCalibration& cal, int count);
float fncMinLogConcentration(int count); // of the calibration in memory
float fncMaxLogConcentration(int count);

// Sorts points first..last in place by ascending potential, the four values of a
// point together (the exchange order of the old sort, kept for equal potentials).
void SortCalibrationPoints(core::IseCalibration& cal, int first, int last);
void SortCalibrationPoints(int first, int last); // the calibration in memory

// ---- Models on the calibration in memory, drawn on a surface --------------------
// Every procedure below expects SetCalibrationGraphScale to have run (graph.h).

// Fits the n points, stores TotalSlope and Eo and draws the line in black. When
// the fit fails: the message (OK, empty title), LinearModel cleared, nothing
// drawn and TotalSlope/Eo untouched. True when the line was drawn.
bool DrawLinearFit(plat::Surface& s, int n, int logCRange, int mvRange);

// Fits and stores BestFitA/B/C and draws the curve in light red between the
// smallest and largest LogC. When the fit fails: the message, BestFitModel cleared,
// nothing drawn. True when the curve was computed.
bool DrawBestFitCurve(plat::Surface& s, int n);

// A one-point calibration from the TotalSlope in memory: Eo = E1 - S*LogC1, the
// line in black. The window shows the slope box (slopeBoxText()) and sets its menus.
void ShowOnePointCalibration(plat::Surface& s);
// "##0.00" of TotalSlope, for the slope box.
QString slopeBoxText();

// A new one-point calibration: S from the known slope and temperatures (NewCalibrationTemperature
// is the calibration temperature), Eo from point 1, both stored; the line in light
// magenta when S is not 0. False (nothing stored) when S cannot be computed.
bool FinishOnePointCalibration(plat::Surface& s, float knownSlope, float knownCelsius);

// The Option menu's three models, once the window has settled the data table and
// handled "no calibration" (n = 0). Sets the model flags and draws over the graph.
enum class FitChoice { Linear, PartlyLinear, BestFit };
struct FitOutcome {
    bool acted = false;        // false: nothing happened (Linear on one point)
    bool hideSlopeBox = false; // the slope box hidden and emptied
    bool succeeded = false;    // the model is in force and drawn (failed fits clear their flag)
};
FitOutcome chooseModel(FitChoice choice, plat::Surface& s);

// Any model flag set: Potentiometry and Continuous Recording may be offered.
bool modelInForce(const core::IseCalibration& cal);

// ElectrodeSlope: TotalSlope rounded to two decimals through "#0.00".
float roundedSlope(float totalSlope);

} // namespace ise
