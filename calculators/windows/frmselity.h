#pragma once
// The selectivity calculator (form number 20): its caption, Back and Help. Its working boxes come with the calculators.
#include "platform/qt/form.h"

#include <QAction>

namespace calculators {

class frmselity : public plat::Form {
    Q_OBJECT
public:
    frmselity();
    void onLoad() override;

    QAction* mnuClose = nullptr;  // File > Close
    QAction* mnuBack = nullptr;   // "&Back"

public slots:
    void mnuBack_Click();
};

} // namespace calculators
