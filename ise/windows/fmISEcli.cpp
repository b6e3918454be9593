#include "ise/windows/fmISEcli.h"
#include "core/forms.h"
#include "core/hooks.h"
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
    m_ui.mnuFile[0] = file->addAction(QStringLiteral("&New"));
    QMenu* open = file->addMenu(QStringLiteral("&Open"));
    open->addAction(QStringLiteral("C&alibration"));
    open->addAction(QStringLiteral("&Data Table"));
    m_ui.mnuFile[1] = open->menuAction();
    QMenu* save = file->addMenu(QStringLiteral("&Save"));
    save->addAction(QStringLiteral("C&alibration"));
    save->addAction(QStringLiteral("&Data Table"));
    m_ui.mnuFile[2] = save->menuAction();
    m_ui.mnuFile[3] = file->addAction(QStringLiteral("&Close"));
    QMenu* print = file->addMenu(QStringLiteral("&Print"));
    print->addAction(QStringLiteral("C&alibration"));
    print->addAction(QStringLiteral("Sample &Graphics"));
    print->addAction(QStringLiteral("&Sample Data Table"));
    m_ui.mnuFile[4] = print->menuAction();
    m_ui.mnuFile[5] = file->addAction(QStringLiteral("E&xit"));
    connect(m_ui.mnuFile[3], &QAction::triggered, this, &fmISEcli::mnuClose_Click);
    connect(m_ui.mnuFile[5], &QAction::triggered, this, &fmISEcli::mnuExit_Click);

    QMenu* option = bar->addMenu(QStringLiteral("&Option"));
    m_ui.mnuOption = option->menuAction();
    m_ui.mnuLinear = option->addAction(QStringLiteral("&Linear Regression"));
    m_ui.mnuNonLinear = option->addAction(QStringLiteral("&Partly Linear Calibration"));
    m_ui.mnuRgrsCli = option->addAction(QStringLiteral("&Best-fit Curve"));
    m_ui.mnuRefresh = bar->addAction(QStringLiteral("&Refresh"));
    QMenu* poten = bar->addMenu(QStringLiteral("&Potentiometry"));
    poten->addAction(QStringLiteral("&KeyBoard Input"));
    poten->addAction(QStringLiteral("&OnLine Reading"));
    m_ui.mnupoten = poten->menuAction();
    m_ui.mnuRecording = bar->addAction(QStringLiteral("Continuous Recording"));
    m_ui.mnumain = bar->addAction(QStringLiteral("&Back"));
    connect(m_ui.mnumain, &QAction::triggered, this, &fmISEcli::mnumain_Click);
    core::addHelpMenu(bar);

    m_ui.lblmsg = new QLabel(this);
    m_ui.lblmsg->setWordWrap(true);
    m_ui.lblmsg->setFrameShape(QFrame::Box);
    m_ui.lblmsg->setStyleSheet(QStringLiteral("color: #0000ff; background: transparent;"));
    m_ui.lblmsg->hide();
}

void fmISEcli::onLoad()
{
    core::SizeFormToScreen(this, 0.82f);
    if (core::state().nav.ReturnFlag == 0) {
        m_ui.lblmsg->setText(kStartMessage);
        PrepareHintForPotentiometry();
        m_ui.lblmsg->show();
    }
}

void fmISEcli::PrepareHintForPotentiometry()
{
    m_ui.lblmsg->setFont(core::designFont(QStringLiteral("MS Sans Serif"), 18, true));
    placeTwips(m_ui.lblmsg, 1080, 1920, 7575, 2295);
}

void fmISEcli::SetMenusForPotentiometry()
{
    m_ui.mnuFile[0]->setEnabled(true);
    m_ui.mnuFile[4]->setEnabled(false);
    m_ui.mnuOption->setEnabled(false);
    m_ui.mnuLinear->setEnabled(false);
    m_ui.mnuNonLinear->setEnabled(false);
    m_ui.mnuRgrsCli->setEnabled(false);
    m_ui.mnupoten->setEnabled(false);
    m_ui.mnuRecording->setEnabled(false);
    m_ui.mnuFile[2]->setEnabled(true);
    m_ui.mnuFile[1]->setEnabled(true);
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
    if (nav.ActiveFormNumber == core::form::frmPtset)
        core::UnloadFormByNumber(core::form::frmPtset);
    plat::windows().showModeless(QStringLiteral("frmenu"));
}
}

void fmISEcli::mnumain_Click() { leaveToMenu(this); }
void fmISEcli::mnuClose_Click() { leaveToMenu(this); }

void fmISEcli::mnuExit_Click() { core::ExitWithQuestion(); }

void fmISEcli::closeRequested() { mnuExit_Click(); }

PELLARO_REGISTER_FORM(fmISEcli);

} // namespace ise
