#include "app/wiring.h"
#include "core/hooks.h"
#include "core/state.h"
#include "ise/calslopes.h"
#include "ise/windows/frmPtset.h"
#include "link/linkservice.h"
#include "tables/hooks.h"
#include "tables/windows/frmQSave.h"

namespace app {

void installHooks()
{
    core::Hooks& c = core::hooks();
    // An Exit with rows in the table settles them first, in the owning screen's words.
    c.settleUnsavedRows = [] { return tables::SettleDataTableOnExit(); };
    c.startInterfaceLink = [] { lnk::StartInterfaceLink(); };
    c.stopInterfaceLink = [] { lnk::StopOpenInterfaceLink(); };

    tables::TableHooks& t = tables::hooks();
    // The data table shows and writes the slopes that only the ISE logic computes.
    t.calibrationSlopes = [] { return ise::calibrationSlopes(core::state().ise); };
    // Between two on-line samples the sample-number prompt resets the reading dialog.
    t.resetReadingDialog = [] { ise::ResetReadingDialog(); };

    // Still at their defaults until their screens exist: the addition header
    // (the addition screens), printerReady and printDataTable (printing). Each is
    // set here, beside the others, by the change that builds its screen.
}

} // namespace app
