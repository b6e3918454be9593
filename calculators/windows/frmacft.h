#pragma once
// The activity-coefficient calculator (form number 3): its caption, Back and Help. Its working boxes come with the calculators.
#include "platform/qt/form.h"

#include <QAction>

namespace calculators {

class frmacft : public plat::Form {
    Q_OBJECT
public:
    frmacft();
    void onLoad() override;

    QAction* mnuClose = nullptr;  // File > Close
    QAction* mnuBack = nullptr;   // "&Back"

public slots:
    void mnuBack_Click();
};

} // namespace calculators
