#pragma once
// The standard addition screen (form number 23): its caption, Back and Help. Its working boxes come with the addition screens.
#include "platform/qt/form.h"

#include <QAction>

namespace addition {

class frmStanad01 : public plat::Form {
    Q_OBJECT
public:
    frmStanad01();
    void onLoad() override;

    QAction* mnuClose = nullptr;  // File > Close
    QAction* mnuBack = nullptr;   // "&Back"

public slots:
    void mnuBack_Click();
};

} // namespace addition
