#include "ise/windows/fmISEcli.h"
#include "core/forms.h"
#include "core/hooks.h"
#include "core/navigation.h"
#include "core/state.h"
#include "core/windows/formsize.h"
#include "core/windows/screenparts.h"

namespace ise {

fmISEcli::fmISEcli()
{
    setWindowTitle(QStringLiteral("Pellaro"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    core::setWindowColour(this, qRgb(0xC0, 0xC0, 0xC0));
    setFont(core::designFont(QStringLiteral("MS Sans Serif"), 8.25, true));

    QMenuBar* bar = core::addMenuBar(this);
    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    mnuFile[0] = file->addAction(QStringLiteral("&New"));
    QMenu* open = file->addMenu(QStringLiteral("&Open"));
    open->addAction(QStringLiteral("C&alibration"));
    open->addAction(QStringLiteral("&Data Table"));
    mnuFile[1] = open->menuAction();
    QMenu* save = file->addMenu(QStringLiteral("&Save"));
    save->addAction(QStringLiteral("C&alibration"));
    save->addAction(QStringLiteral("&Data Table"));
    mnuFile[2] = save->menuAction();
    mnuFile[3] = file->addAction(QStringLiteral("&Close"));
    QMenu* print = file->addMenu(QStringLiteral("&Print"));
    print->addAction(QStringLiteral("C&alibration"));
    print->addAction(QStringLiteral("Sample &Graphics"));
    print->addAction(QStringLiteral("&Sample Data Table"));
    mnuFile[4] = print->menuAction();
    mnuFile[5] = file->addAction(QStringLiteral("E&xit"));
    connect(mnuFile[3], &QAction::triggered, this, &fmISEcli::mnuClose_Click);
    connect(mnuFile[5], &QAction::triggered, this, &fmISEcli::mnuExit_Click);

    QMenu* option = bar->addMenu(QStringLiteral("&Option"));
    mnuOption = option->menuAction();
    mnuLinear = option->addAction(QStringLiteral("&Linear Regression"));
    mnuNonLinear = option->addAction(QStringLiteral("&Partly Linear Calibration"));
    mnuRgrsCli = option->addAction(QStringLiteral("&Best-fit Curve"));
    mnuRefresh = bar->addAction(QStringLiteral("&Refresh"));
    QMenu* poten = bar->addMenu(QStringLiteral("&Potentiometry"));
    poten->addAction(QStringLiteral("&KeyBoard Input"));
    poten->addAction(QStringLiteral("&OnLine Reading"));
    mnupoten = poten->menuAction();
    mnuRecording = bar->addAction(QStringLiteral("Continuous Recording"));
    mnumain = bar->addAction(QStringLiteral("&Back"));
    connect(mnumain, &QAction::triggered, this, &fmISEcli::mnumain_Click);
    core::addHelpMenu(bar);

    lblmsg = new QLabel(this);
    lblmsg->setWordWrap(true);
    lblmsg->setFrameShape(QFrame::Box);
    lblmsg->setStyleSheet(QStringLiteral("color: #0000ff; background: transparent;"));
    lblmsg->hide();
}

void fmISEcli::onLoad()
{
    core::SizeFormToScreen(this, 0.82f);
    if (core::state().nav.ReturnFlag == 0) {
        lblmsg->setText(kStartMessage);
        lblmsg->setFont(core::designFont(QStringLiteral("MS Sans Serif"), 18, true));
        placeTwips(lblmsg, 1080, 1920, 7575, 2295);
        lblmsg->show();
    }
}

namespace {
void leaveToMenu(fmISEcli* w)
{
    core::NavigationState& nav = core::state().nav;
    nav.PhStage = {};
    nav.IseStage = {};
    plat::windows().unload(QStringLiteral("frmQSave"));
    w->unloadSelf();
    core::hooks().stopInterfaceLink();
    if (nav.ActiveFormNumber == 18)
        core::UnloadFormByNumber(18);
    plat::windows().showModeless(QStringLiteral("frmenu"));
}
}

void fmISEcli::mnumain_Click() { leaveToMenu(this); }
void fmISEcli::mnuClose_Click() { leaveToMenu(this); }

void fmISEcli::mnuExit_Click()
{
    if (core::confirmExit())
        core::EndProgram();
}

PELLARO_REGISTER_FORM(fmISEcli);

} // namespace ise
