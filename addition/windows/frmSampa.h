#pragma once
// The sample addition screen (form number 22): its caption, Back and Help; its working boxes come later.
#include "core/windows/screenparts.h"

namespace addition {

class frmSampa : public core::BareScreen {
    Q_OBJECT
public:
    frmSampa();
    void mnuBack_Click() override;
};

} // namespace addition
