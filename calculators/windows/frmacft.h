#pragma once
// The activity-coefficient calculator (form number 3): its caption, Back and Help; its working boxes come later.
#include "core/windows/screenparts.h"

namespace calculators {

class frmacft : public core::BareScreen {
    Q_OBJECT
public:
    frmacft();
};

} // namespace calculators
