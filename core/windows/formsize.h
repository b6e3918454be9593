#pragma once
#include "platform/qt/form.h"

namespace core {

// Puts the window in the normal state, sets FormSizeFraction to the fraction (1.0
// while ScreenScale is 1.0), sizes the window to it and centres it.
void SizeFormToScreen(plat::Form* form, float fraction);

} // namespace core
