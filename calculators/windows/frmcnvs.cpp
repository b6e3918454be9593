#include "calculators/windows/frmcnvs.h"
#include "core/state.h"

namespace calculators {

frmcnvs::frmcnvs() : BareScreen(QStringLiteral("Conversion of Concentration Units and Dilution")) {}

PELLARO_REGISTER_FORM(frmcnvs);

} // namespace calculators
