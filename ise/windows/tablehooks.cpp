// The data table shows and writes the slopes of the calibration in memory, which
// only the ISE subsystem computes.
#include "core/state.h"
#include "ise/calslopes.h"
#include "tables/hooks.h"

namespace ise {

static const bool calibrationSlopesInstalled = [] {
    tables::hooks().calibrationSlopes = [] { return calibrationSlopes(core::state().ise); };
    return true;
}();

} // namespace ise
