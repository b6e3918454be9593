#pragma once
// The conversion and dilution calculator (form number 4): its caption, Back and Help; its working boxes come later.
#include "core/windows/screenparts.h"

namespace calculators {

class frmcnvs : public core::BareScreen {
    Q_OBJECT
public:
    frmcnvs();
};

} // namespace calculators
