#pragma once
// Form numbers, window sizing to the screen and closing a window by its number.
#include "platform/system.h"

#include <QString>

namespace core {

// Window name for a form number 1..24 but 5; empty otherwise.
QString formNameByNumber(int formNumber);

struct FormGeometry {
    int left = 0, top = 0, width = 0, height = 0; // twips
};

// Width and height the fraction of the screen, centred.
FormGeometry formGeometryFor(plat::ScreenTwips screen, float fraction);

// 1.0 on a 9600 x 7200-twip screen, else the window's own fraction.
float sizeFractionFor(float ownFraction);

// The screen class of start-up: 1.0 for exactly 9600 x 7200 twips, else 1.2.
float screenScaleFor(plat::ScreenTwips screen);

// Closes the window of that number (1..24 but 5; nothing otherwise) and sets
// ActiveFormNumber to 0 in every case.
void UnloadFormByNumber(int formNumber);

} // namespace core
