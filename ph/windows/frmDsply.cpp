#include "ph/windows/frmDsply.h"
#include "core/hooks.h"
#include "core/navigation.h"
#include "core/state.h"
#include "core/windows/formsize.h"
#include "core/windows/screenparts.h"

namespace ph {

frmDsply::frmDsply()
{
    setWindowTitle(QStringLiteral("pH Measurement"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    core::addHelpMenu(core::addMenuBar(this));
    for (auto& l : lbltxt) {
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
        placeTwips(lbltxt[std::size_t(p.index)], p.left, p.top, 3900, 300);
        lbltxt[std::size_t(p.index)]->show();
    }
    lbltxt[7]->setText(QStringLiteral("Latest Calibration was on:"));
    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    cmdBack = new QPushButton(QStringLiteral("Back"), this);
    placeTwips(cmdBack, 4920, 5880, 1215, 375);
    connect(cmdBack, &QPushButton::clicked, this, &frmDsply::cmdBack_Click);
}

void frmDsply::onLoad()
{
    core::SizeFormToScreen(this, 0.82f);
    core::State& s = core::state();
    s.nav.ActiveFormNumber = 6;
    lbltxt[4]->setText(s.hw.SerialNumbers[1]);
    lbltxt[6]->setText(s.hw.SerialNumbers[2]);
    lbltxt[7]->setText(QStringLiteral("Latest Calibration was on:"));
    lbltxt[8]->setText(s.ph.PhCalDate[1]);
    lbltxt[10]->setText(s.ph.PhCalDate[2]);
    ShowBufferLabels();
}

void frmDsply::ShowBufferLabels()
{
    const core::PhCalibration& ph = core::state().ph;
    lbltxt[9]->setText(core::bufferListText(ph.PhPoints1[1], ph.PhPointCount[1]));
    lbltxt[12]->setText(core::bufferListText(ph.PhPoints2[1], ph.PhPointCount[2]));
}

void frmDsply::stopTimer() { Timer1->stop(); }

void frmDsply::cmdBack_Click()
{
    stopTimer();
    core::hooks().stopInterfaceLink();
    unloadSelf();
    plat::windows().showModeless(QStringLiteral("frmenu"));
}

PELLARO_REGISTER_FORM(frmDsply);

} // namespace ph
