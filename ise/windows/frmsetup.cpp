#include "ise/windows/frmsetup.h"
#include "core/windows/formsize.h"
#include "core/windows/screenparts.h"

namespace ise {

frmsetup::frmsetup()
{
    setWindowTitle(QStringLiteral("ISE Calibration Setup"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    core::addHelpMenu(core::addMenuBar(this));
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    placeTwips(cmdCancel, 4920, 5880, 1215, 375);
    connect(cmdCancel, &QPushButton::clicked, this, &frmsetup::cmdCancel_Click);
}

void frmsetup::onLoad() { core::SizeFormToScreen(this, 0.82f); }

void frmsetup::cmdCancel_Click()
{
    unloadSelf();
    plat::windows().showModeless(QStringLiteral("frmenu"));
}

PELLARO_REGISTER_FORM(frmsetup);

} // namespace ise
