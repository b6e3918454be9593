#include "calculators/windows/frmselity.h"
#include "core/state.h"
#include "core/windows/formsize.h"
#include "core/windows/screenparts.h"

namespace calculators {

frmselity::frmselity()
{
    setWindowTitle(QStringLiteral("ISE Selectivity"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    QMenuBar* bar = core::addMenuBar(this);
    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    mnuClose = file->addAction(QStringLiteral("&Close"));
    mnuBack = bar->addAction(QStringLiteral("&Back"));
    core::addHelpMenu(bar);
    connect(mnuClose, &QAction::triggered, this, &frmselity::mnuBack_Click);
    connect(mnuBack, &QAction::triggered, this, &frmselity::mnuBack_Click);
}

void frmselity::onLoad() { core::SizeFormToScreen(this, 0.82f); }

void frmselity::mnuBack_Click()
{
    unloadSelf();
    plat::windows().showModeless(QStringLiteral("frmenu"));
}

PELLARO_REGISTER_FORM(frmselity);

} // namespace calculators
