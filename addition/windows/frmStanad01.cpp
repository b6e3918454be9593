#include "addition/windows/frmStanad01.h"
#include "core/state.h"
#include "core/windows/formsize.h"
#include "core/windows/screenparts.h"

namespace addition {

frmStanad01::frmStanad01()
{
    setWindowTitle(QStringLiteral("Standard Addition Method"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    QMenuBar* bar = core::addMenuBar(this);
    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    mnuClose = file->addAction(QStringLiteral("&Close"));
    mnuBack = bar->addAction(QStringLiteral("&Back"));
    core::addHelpMenu(bar);
    connect(mnuClose, &QAction::triggered, this, &frmStanad01::mnuBack_Click);
    connect(mnuBack, &QAction::triggered, this, &frmStanad01::mnuBack_Click);
}

void frmStanad01::onLoad() { core::SizeFormToScreen(this, 0.82f); }

void frmStanad01::mnuBack_Click()
{
    core::state().nav.ActiveFormNumber = 0;
    plat::windows().unload(QStringLiteral("frmQSave"));
    unloadSelf();
    plat::windows().showModeless(QStringLiteral("frmenu"));
}

PELLARO_REGISTER_FORM(frmStanad01);

} // namespace addition
