#pragma once
// The conversion and dilution calculator (form number 4): its caption, Back and Help. Its working boxes come with the calculators.
#include "platform/qt/form.h"

#include <QAction>

namespace calculators {

class frmcnvs : public plat::Form {
    Q_OBJECT
public:
    frmcnvs();
    void onLoad() override;

    QAction* mnuClose = nullptr;  // File > Close
    QAction* mnuBack = nullptr;   // "&Back"

public slots:
    void mnuBack_Click();
};

} // namespace calculators
