#pragma once
// The ISE calibration logic in one include, for the calibration window and the
// screens that use the calibration (set-up, potentiometry, recording, printing,
// addition).
//
// How the window uses it:
// - Draw on its canvas (a plat::Surface): redrawGraph(canvas) then the model
//   (DrawLinearFit / ShowOnePointCalibration / drawActiveModels / chooseModel);
//   showOnNewScale(canvas) after setting a scale index; Refresh is
//   redrawGraph(canvas, false) + drawActiveModels(canvas).
// - A failed fit clears its own flag and shows its message: after any model call
//   enable Potentiometry and Continuous Recording only when modelInForce().
// - lstCli holds calibrationListLines(); row kTemperatureListRow is replaced by
//   temperatureListLine() after the save question's Yes.
// - Files: SaveCalibrationFile() and openCalibrationCommand(keptIon, afterEach)
//   ask their own questions (dialogs, replace, ion mismatch loop, serial warning)
//   through plat::prompts(). OpenResult::Failed leaves the calibration in memory
//   as it was: the window redraws it. Caption after Open: calibrationCaption(path).
#include "ise/calfile.h"
#include "ise/callist.h"
#include "ise/calslopes.h"
#include "ise/graph.h"
#include "ise/models.h"
