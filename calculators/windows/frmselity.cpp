#include "calculators/windows/frmselity.h"
#include "core/state.h"

namespace calculators {

frmselity::frmselity() : BareScreen(QStringLiteral("ISE Selectivity")) {}

PELLARO_REGISTER_FORM(frmselity);

} // namespace calculators
