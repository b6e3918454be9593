/*
 * Registers frmStanad01, the standard addition screen built on AdditionScreen, through
 * PELLARO_REGISTER_FORM.
 */
#include "addition/windows/frmStanad01.h"

namespace addition {
PELLARO_REGISTER_FORM(frmStanad01);
} // namespace addition
