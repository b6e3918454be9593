#pragma once
// The sample addition screen (form number 22): its caption, Back and Help. Its working boxes come with the addition screens.
#include "platform/qt/form.h"

#include <QAction>

namespace addition {

class frmSampa : public plat::Form {
    Q_OBJECT
public:
    frmSampa();
    void onLoad() override;

    QAction* mnuClose = nullptr;  // File > Close
    QAction* mnuBack = nullptr;   // "&Back"

public slots:
    void mnuBack_Click();
};

} // namespace addition
