#pragma once
#include "platform/qt/form.h"

namespace core {

// Puts the window in the normal state, sizes it to the fraction of the screen
// (1.0 on a 9600 x 7200-twip screen) and centres it.
void SizeFormToScreen(plat::Form* form, float fraction);

} // namespace core
