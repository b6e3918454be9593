#include "addition/windows/frmSampa.h"
#include "core/state.h"

namespace addition {

frmSampa::frmSampa() : BareScreen(QStringLiteral("Sample Addition Method")) {}

void frmSampa::mnuBack_Click()
{
    // Leaving an addition screen ends its series: the data table goes with it.
    core::state().nav.ActiveFormNumber = 0;
    plat::windows().unload(QStringLiteral("frmQSave"));
    BareScreen::mnuBack_Click();
}

PELLARO_REGISTER_FORM(frmSampa);

} // namespace addition
