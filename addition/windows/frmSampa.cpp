/*
 * Registers frmSampa, the sample addition screen built on AdditionScreen, through
 * PELLARO_REGISTER_FORM.
 */
#include "addition/windows/frmSampa.h"

namespace addition {
PELLARO_REGISTER_FORM(frmSampa);
} // namespace addition
