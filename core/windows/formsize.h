#pragma once
#include "platform/qt/form.h"

namespace core {

// Puts the window in the normal state, sets FormSizeFraction to the fraction (1.0
// while ScreenScale is 1.0), sizes the window to it and centres it.
void SizeFormToScreen(plat::Form* form, float fraction);

// How much a window's graph grows: the factor by which the window's room below its
// menu bar (`room`, pixels, `menuHeight` of it above) exceeds the room the same
// window has on a 1024 x 768 screen, in the smaller direction; 1 when it does not.
// A 1024 x 768 screen (and a wider one of that height) keeps the designed graph.
double graphZoom(const QSize& window, int menuHeight);

} // namespace core
