#include "calculators/windows/printimage.h"

namespace calculators {

// The printing subsystem supplies the check and the page; until then nothing prints.
void printWindowImage(QWidget* window) { (void)window; }

} // namespace calculators
