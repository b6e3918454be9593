#include "calculators/windows/printimage.h"

#include "printing/windows/printjob.h"

namespace calculators {

void printWindowImage(QWidget* window) { printing::PrintFormScreenCommand(window); }

} // namespace calculators
