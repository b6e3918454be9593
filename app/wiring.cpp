#include "app/wiring.h"
#include "core/hooks.h"
#include "link/linkservice.h"
#include "tables/windows/frmQSave.h"

namespace app {

void installHooks()
{
    core::Hooks& c = core::hooks();
    // An Exit with rows in the table settles them first, in the owning screen's words.
    c.settleUnsavedRows = [] { return tables::SettleDataTableOnExit(); };
    c.startInterfaceLink = [] { lnk::StartInterfaceLink(); };
    c.stopInterfaceLink = [] { lnk::StopOpenInterfaceLink(); };

    // Still at their defaults until their screens exist: the addition header
    // (the addition screens), printerReady and printDataTable (printing) and
    // resetReadingDialog (the on-line reading dialog). Each is set here, beside
    // the others, by the change that builds its screen.
}

} // namespace app
