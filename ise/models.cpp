#include "ise/models.h"
#include "ise/graph.h"

namespace ise {

RegressionSums ComputeRegressionSums(const core::IseCalibration&, int) { return {}; }
std::optional<LinearFit> linearFit(const core::IseCalibration&, int) { return std::nullopt; }
std::optional<BestFit> bestFit(const core::IseCalibration&, int) { return std::nullopt; }
std::optional<float> onePointSlope(float, float, float) { return std::nullopt; }
float fncMinLogConcentration(const core::IseCalibration&, int) { return 0; }
float fncMaxLogConcentration(const core::IseCalibration&, int) { return 0; }
float fncMinLogConcentration(int) { return 0; }
float fncMaxLogConcentration(int) { return 0; }
void SortCalibrationPoints(core::IseCalibration&, int, int) {}
void SortCalibrationPoints(int, int) {}
bool DrawLinearFit(plat::Surface&, int, int, int) { return false; }
bool DrawBestFitCurve(plat::Surface&, int) { return false; }
void ShowOnePointCalibration(plat::Surface&) {}
QString slopeBoxText() { return {}; }
bool FinishOnePointCalibration(plat::Surface&, float, float) { return false; }
FitOutcome chooseModel(FitChoice, plat::Surface&) { return {}; }
bool modelInForce(const core::IseCalibration&) { return false; }
float roundedSlope(float) { return 0; }

} // namespace ise
