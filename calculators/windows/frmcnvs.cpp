#include "calculators/windows/frmcnvs.h"
#include "core/state.h"
#include "core/windows/formsize.h"
#include "core/windows/screenparts.h"

namespace calculators {

frmcnvs::frmcnvs()
{
    setWindowTitle(QStringLiteral("Conversion of Concentration Units and Dilution"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    QMenuBar* bar = core::addMenuBar(this);
    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    mnuClose = file->addAction(QStringLiteral("&Close"));
    mnuBack = bar->addAction(QStringLiteral("&Back"));
    core::addHelpMenu(bar);
    connect(mnuClose, &QAction::triggered, this, &frmcnvs::mnuBack_Click);
    connect(mnuBack, &QAction::triggered, this, &frmcnvs::mnuBack_Click);
}

void frmcnvs::onLoad() { core::SizeFormToScreen(this, 0.82f); }

void frmcnvs::mnuBack_Click()
{
    unloadSelf();
    plat::windows().showModeless(QStringLiteral("frmenu"));
}

PELLARO_REGISTER_FORM(frmcnvs);

} // namespace calculators
