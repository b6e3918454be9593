#include "ph/windows/frmDsply.h"
#include "core/forms.h"
#include "core/hooks.h"
#include "core/state.h"
#include "ph/phcalfile.h"
#include "core/windows/formsize.h"
#include "core/windows/screenparts.h"

namespace ph {

frmDsply::frmDsply()
{
    setWindowTitle(QStringLiteral("pH Measurement"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    core::addHelpMenu(core::addMenuBar(this));
    for (auto& l : m_ui.lbltxt) {
        l = new QLabel(this);
        l->hide();
    }
    // Electrode 1 on the left, electrode 2 on the right: serial numbers, then the
    // latest calibration's date and buffers.
    const struct { int index, left, top; } placed[] = {
        {4, 1200, 1200}, {6, 5400, 1200}, {7, 1200, 1680}, {8, 1200, 2040},
        {10, 5400, 2040}, {9, 1200, 2400}, {12, 5400, 2400},
    };
    for (const auto& p : placed) {
        placeTwips(m_ui.lbltxt[std::size_t(p.index)], p.left, p.top, 3900, 300);
        m_ui.lbltxt[std::size_t(p.index)]->show();
    }
    m_ui.lbltxt[7]->setText(QStringLiteral("Latest Calibration was on:"));
    m_ui.Timer1 = new QTimer(this);
    m_ui.Timer1->setInterval(1000);
    m_ui.cmdBack = new QPushButton(QStringLiteral("Back"), this);
    placeTwips(m_ui.cmdBack, 4920, 5880, 1215, 375);
    connect(m_ui.cmdBack, &QPushButton::clicked, this, &frmDsply::cmdBack_Click);
}

void frmDsply::onLoad()
{
    core::SizeFormToScreen(this, 0.82f);
    core::State& s = core::state();
    s.nav.ActiveFormNumber = core::form::frmDsply;
    m_ui.lbltxt[4]->setText(s.hw.SerialNumbers[1]);
    m_ui.lbltxt[6]->setText(s.hw.SerialNumbers[2]);
    m_ui.lbltxt[7]->setText(QStringLiteral("Latest Calibration was on:"));
    m_ui.lbltxt[8]->setText(s.ph.PhCalDate[1]);
    m_ui.lbltxt[10]->setText(s.ph.PhCalDate[2]);
    ShowBufferLabels();
}

void frmDsply::ShowBufferLabels()
{
    const core::PhCalibration& ph = core::state().ph;
    m_ui.lbltxt[9]->setText(bufferListText(ph.PhPoints1[1], ph.PhPointCount[1]));
    m_ui.lbltxt[12]->setText(bufferListText(ph.PhPoints2[1], ph.PhPointCount[2]));
}

void frmDsply::closeRequested() { core::ExitWithQuestion(); }

void frmDsply::stopTimer() { m_ui.Timer1->stop(); }

void frmDsply::cmdBack_Click()
{
    stopTimer();
    core::hooks().stopInterfaceLink();
    unloadSelf();
    plat::windows().showModeless(QStringLiteral("frmenu"));
}

PELLARO_REGISTER_FORM(frmDsply);

} // namespace ph
