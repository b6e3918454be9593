#include "ph/windows/frmPHSe.h"
#include "core/forms.h"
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
    m_ui.mnuOption[0] = options->addAction(QStringLiteral("Change Cal&ibration"));
    core::addHelpMenu(bar);

    static const char* const headings[4] = {"Interval", "X axis", "Y axis", "Channels"};
    for (int i = 0; i < 4; ++i) {
        m_ui.lbltxt[std::size_t(i)] = new QLabel(QString::fromLatin1(headings[i]), this);
        placeTwips(m_ui.lbltxt[std::size_t(i)], 1320, 600 + 500 * i, 2400, 300);
    }
    m_ui.lbltxt[4] = new QLabel(QStringLiteral("Calibration"), this);
    m_ui.lbltxt[4]->hide();
    m_ui.CmbTime = new QComboBox(this);
    placeTwips(m_ui.CmbTime, 3840, 600, 2400, 300);
    m_ui.cmbX = new QComboBox(this);
    placeTwips(m_ui.cmbX, 3840, 1100, 2400, 300);
    m_ui.cmbY = new QComboBox(this);
    placeTwips(m_ui.cmbY, 3840, 1600, 2400, 300);
    for (int i = 0; i < 2; ++i) {
        m_ui.frm3DChl[std::size_t(i)] = new QGroupBox(QStringLiteral("Channel %1").arg(i + 1), this);
        placeTwips(m_ui.frm3DChl[std::size_t(i)], 1320 + 3500 * i, 2400, 3300, 1200);
        m_ui.chk1[std::size_t(i)] = new QCheckBox(QStringLiteral("pH"), m_ui.frm3DChl[std::size_t(i)]);
        m_ui.chk2[std::size_t(i)] = new QCheckBox(QStringLiteral("mV"), m_ui.frm3DChl[std::size_t(i)]);
        placeTwips(m_ui.chk1[std::size_t(i)], 240, 360, 1200, 300);
        placeTwips(m_ui.chk2[std::size_t(i)], 240, 720, 1200, 300);
    }
    m_ui.FrmChannel1 = new QGroupBox(QStringLiteral("Electrode 1"), this);
    m_ui.FrmChannel1->hide();
    m_ui.FrmChannel2 = new QGroupBox(QStringLiteral("Electrode 2"), this);
    m_ui.FrmChannel2->hide();

    m_ui.cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    placeTwips(m_ui.cmdCancel, 4920, 5880, 1215, 375);
    connect(m_ui.cmdCancel, &QPushButton::clicked, this, &frmPHSe::cmdCancel_Click);
}

void frmPHSe::onLoad()
{
    core::SizeFormToScreen(this, 0.82f);
    const core::NavigationState& nav = core::state().nav;
    if (nav.PhMode == 0)
        setWindowTitle(QStringLiteral("ISE Continuous Recording Setup"));
    else if (nav.MethodIndex == core::method::Ph && nav.PhStage[1] == 1)
        setWindowTitle(QStringLiteral("pH Calibration"));
    else if (nav.MethodIndex == core::method::Ph && nav.PhStage[3] == 1)
        setWindowTitle(QStringLiteral("pH Continuous Recording Setup"));
}

void frmPHSe::ArrangeAsPhCalibration()
{
    for (int i = 0; i < 4; ++i)
        m_ui.lbltxt[std::size_t(i)]->setVisible(false);
    m_ui.CmbTime->setVisible(false);
    m_ui.cmbX->setVisible(false);
    m_ui.cmbY->setVisible(false);
    for (std::size_t i = 0; i < 2; ++i) {
        m_ui.chk1[i]->setVisible(false);
        m_ui.chk2[i]->setVisible(false);
        m_ui.frm3DChl[i]->setVisible(false);
    }
    m_ui.lbltxt[4]->setVisible(true);
    placeTwips(m_ui.lbltxt[4], 1320, 1200, 6850, 500);
    m_ui.FrmChannel1->setVisible(true);
    placeTwips(m_ui.FrmChannel1, 1320, 2000, 6850, 850);
    m_ui.FrmChannel2->setVisible(true);
    placeTwips(m_ui.FrmChannel2, 1320, 3150, 6850, 850);
    setWindowTitle(QStringLiteral("pH Calibration"));
    m_ui.mnuOption[0]->setEnabled(false);
}

void frmPHSe::cmdCancel_Click()
{
    unloadSelf();
    plat::windows().showModeless(QStringLiteral("frmenu"));
}

void frmPHSe::closeRequested() { cmdCancel_Click(); }

void frmPHSe::mnuClose_Click()
{
    unloadSelf();
    plat::windows().showModeless(QStringLiteral("frmtxt"));
}

PELLARO_REGISTER_FORM(frmPHSe);

} // namespace ph
