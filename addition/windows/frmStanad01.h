#pragma once
// The standard addition screen (form number 23): its caption, Back and Help; its working boxes come later.
#include "core/windows/screenparts.h"

namespace addition {

class frmStanad01 : public core::BareScreen {
    Q_OBJECT
public:
    frmStanad01();
    void mnuBack_Click() override;
};

} // namespace addition
