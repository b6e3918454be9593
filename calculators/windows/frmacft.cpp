#include "calculators/windows/frmacft.h"
#include "core/state.h"

namespace calculators {

frmacft::frmacft() : BareScreen(QStringLiteral("Activity Coefficients")) {}

PELLARO_REGISTER_FORM(frmacft);

} // namespace calculators
