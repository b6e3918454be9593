#include "addition/windows/frmSampa.h"
#include "core/state.h"
#include "core/windows/formsize.h"
#include "core/windows/screenparts.h"

namespace addition {

frmSampa::frmSampa()
{
    setWindowTitle(QStringLiteral("Sample Addition Method"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    QMenuBar* bar = core::addMenuBar(this);
    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    mnuClose = file->addAction(QStringLiteral("&Close"));
    mnuBack = bar->addAction(QStringLiteral("&Back"));
    core::addHelpMenu(bar);
    connect(mnuClose, &QAction::triggered, this, &frmSampa::mnuBack_Click);
    connect(mnuBack, &QAction::triggered, this, &frmSampa::mnuBack_Click);
}

void frmSampa::onLoad() { core::SizeFormToScreen(this, 0.82f); }

void frmSampa::mnuBack_Click()
{
    core::state().nav.ActiveFormNumber = 0;
    plat::windows().unload(QStringLiteral("frmQSave"));
    unloadSelf();
    plat::windows().showModeless(QStringLiteral("frmenu"));
}

PELLARO_REGISTER_FORM(frmSampa);

} // namespace addition
