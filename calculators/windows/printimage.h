#pragma once
// The window-image print of the calculators' File > Print: the printer-ready check
// (skipped when the printer is a network printer) and the window's image on a page,
// or the printer-not-ready message.
class QWidget;

namespace calculators {

void printWindowImage(QWidget* window);

} // namespace calculators
