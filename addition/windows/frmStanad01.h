#pragma once
// The standard addition screen (form number 23).
#include "addition/windows/additionscreen.h"

namespace addition {

class frmStanad01 : public AdditionScreen {
    Q_OBJECT
public:
    frmStanad01() : AdditionScreen(Method::StandardAddition) {}
};

} // namespace addition
