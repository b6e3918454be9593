#pragma once
// The selectivity calculator (form number 20): its caption, Back and Help; its working boxes come later.
#include "core/windows/screenparts.h"

namespace calculators {

class frmselity : public core::BareScreen {
    Q_OBJECT
public:
    frmselity();
};

} // namespace calculators
