#include "calculators/windows/frmacft.h"
#include "core/state.h"
#include "core/windows/formsize.h"
#include "core/windows/screenparts.h"

namespace calculators {

frmacft::frmacft()
{
    setWindowTitle(QStringLiteral("Activity Coefficients"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    QMenuBar* bar = core::addMenuBar(this);
    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    mnuClose = file->addAction(QStringLiteral("&Close"));
    mnuBack = bar->addAction(QStringLiteral("&Back"));
    core::addHelpMenu(bar);
    connect(mnuClose, &QAction::triggered, this, &frmacft::mnuBack_Click);
    connect(mnuBack, &QAction::triggered, this, &frmacft::mnuBack_Click);
}

void frmacft::onLoad() { core::SizeFormToScreen(this, 0.82f); }

void frmacft::mnuBack_Click()
{
    unloadSelf();
    plat::windows().showModeless(QStringLiteral("frmenu"));
}

PELLARO_REGISTER_FORM(frmacft);

} // namespace calculators
