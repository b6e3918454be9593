#pragma once
// The ISE calibration set-up (form number 21). Its scales, ion, points and input
// mode come with the ISE calibration screens; here it opens and leads back.
#include "platform/qt/form.h"

#include <QPushButton>

namespace ise {

class frmsetup : public plat::Form {
    Q_OBJECT
public:
    frmsetup();
    void onLoad() override;
    // The window has no close box: the window manager's close is its Cancel.
    void closeRequested() override { cmdCancel_Click(); }

    QPushButton* cmdCancel = nullptr;

public slots:
    void cmdCancel_Click();
};

} // namespace ise
