#pragma once
// The sample addition screen (form number 22).
#include "addition/windows/additionscreen.h"

namespace addition {

class frmSampa : public AdditionScreen {
    Q_OBJECT
public:
    frmSampa() : AdditionScreen(Method::SampleAddition) {}
};

} // namespace addition
