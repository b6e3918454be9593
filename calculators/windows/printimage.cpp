/*
 * Hands the window-image print on to core::hooks().
 */
#include "calculators/windows/printimage.h"

#include "core/hooks.h"

#include <QWidget>

namespace calculators {

void printWindowImage(QWidget* window) { core::hooks().printWindowImage(window); }

} // namespace calculators
