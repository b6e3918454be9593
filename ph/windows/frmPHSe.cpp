#include "ph/windows/frmPHSe.h"
#include "core/state.h"
#include "core/windows/formsize.h"
#include "core/windows/screenparts.h"

namespace ph {

frmPHSe::frmPHSe()
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    QMenuBar* bar = core::addMenuBar(this);
    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    connect(file->addAction(QStringLiteral("&Close")), &QAction::triggered, this, &frmPHSe::mnuClose_Click);
    QMenu* options = bar->addMenu(QStringLiteral("&Options"));
    mnuOption[0] = options->addAction(QStringLiteral("Change Cal&ibration"));
    core::addHelpMenu(bar);

    static const char* const headings[4] = {"Interval", "X axis", "Y axis", "Channels"};
    for (int i = 0; i < 4; ++i) {
        lbltxt[std::size_t(i)] = new QLabel(QString::fromLatin1(headings[i]), this);
        placeTwips(lbltxt[std::size_t(i)], 1320, 600 + 500 * i, 2400, 300);
    }
    lbltxt[4] = new QLabel(QStringLiteral("Calibration"), this);
    lbltxt[4]->hide();
    CmbTime = new QComboBox(this);
    placeTwips(CmbTime, 3840, 600, 2400, 300);
    cmbX = new QComboBox(this);
    placeTwips(cmbX, 3840, 1100, 2400, 300);
    cmbY = new QComboBox(this);
    placeTwips(cmbY, 3840, 1600, 2400, 300);
    for (int i = 0; i < 2; ++i) {
        frm3DChl[std::size_t(i)] = new QGroupBox(QStringLiteral("Channel %1").arg(i + 1), this);
        placeTwips(frm3DChl[std::size_t(i)], 1320 + 3500 * i, 2400, 3300, 1200);
        chk1[std::size_t(i)] = new QCheckBox(QStringLiteral("pH"), frm3DChl[std::size_t(i)]);
        chk2[std::size_t(i)] = new QCheckBox(QStringLiteral("mV"), frm3DChl[std::size_t(i)]);
        placeTwips(chk1[std::size_t(i)], 240, 360, 1200, 300);
        placeTwips(chk2[std::size_t(i)], 240, 720, 1200, 300);
    }
    FrmChannel1 = new QGroupBox(QStringLiteral("Electrode 1"), this);
    FrmChannel1->hide();
    FrmChannel2 = new QGroupBox(QStringLiteral("Electrode 2"), this);
    FrmChannel2->hide();

    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    placeTwips(cmdCancel, 4920, 5880, 1215, 375);
    connect(cmdCancel, &QPushButton::clicked, this, &frmPHSe::cmdCancel_Click);
}

void frmPHSe::onLoad()
{
    core::SizeFormToScreen(this, 0.82f);
    const core::NavigationState& nav = core::state().nav;
    if (nav.PhMode == 0)
        setWindowTitle(QStringLiteral("ISE Continuous Recording Setup"));
    else if (nav.MethodIndex == 7 && nav.PhStage[1] == 1)
        setWindowTitle(QStringLiteral("pH Calibration"));
    else if (nav.MethodIndex == 7 && nav.PhStage[3] == 1)
        setWindowTitle(QStringLiteral("pH Continuous Recording Setup"));
}

void frmPHSe::ArrangeAsPhCalibration()
{
    for (int i = 0; i < 4; ++i)
        lbltxt[std::size_t(i)]->setVisible(false);
    CmbTime->setVisible(false);
    cmbX->setVisible(false);
    cmbY->setVisible(false);
    for (std::size_t i = 0; i < 2; ++i) {
        chk1[i]->setVisible(false);
        chk2[i]->setVisible(false);
        frm3DChl[i]->setVisible(false);
    }
    lbltxt[4]->setVisible(true);
    placeTwips(lbltxt[4], 1320, 1200, 6850, 500);
    FrmChannel1->setVisible(true);
    placeTwips(FrmChannel1, 1320, 2000, 6850, 850);
    FrmChannel2->setVisible(true);
    placeTwips(FrmChannel2, 1320, 3150, 6850, 850);
    setWindowTitle(QStringLiteral("pH Calibration"));
    mnuOption[0]->setEnabled(false);
}

void frmPHSe::cmdCancel_Click()
{
    unloadSelf();
    plat::windows().showModeless(QStringLiteral("frmenu"));
}

void frmPHSe::mnuClose_Click()
{
    unloadSelf();
    plat::windows().showModeless(QStringLiteral("frmtxt"));
}

PELLARO_REGISTER_FORM(frmPHSe);

} // namespace ph
