#include "addition/windows/frmStanad01.h"
#include "core/state.h"

namespace addition {

frmStanad01::frmStanad01() : BareScreen(QStringLiteral("Standard Addition Method")) {}

void frmStanad01::mnuBack_Click()
{
    // Leaving an addition screen ends its series: the data table goes with it.
    core::state().nav.ActiveFormNumber = 0;
    plat::windows().unload(QStringLiteral("frmQSave"));
    BareScreen::mnuBack_Click();
}

PELLARO_REGISTER_FORM(frmStanad01);

} // namespace addition
