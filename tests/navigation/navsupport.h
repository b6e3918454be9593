#pragma once
// Starts the program as a user would, up to the introduction screen.
#include "core/startup.h"
#include "core/state.h"
#include "navigation/windows/frmenu.h"
#include "navigation/windows/frmtxt.h"
#include "ph/phcalfile.h"
#include "platform/system.h"
#include "tests/common/testsupport.h"

#include <QFile>

namespace navtest {

inline navigation::frmtxt* startAtIntroduction(testing::Fixture& fx, const QByteArray& ini = QByteArray())
{
    if (!ini.isEmpty())
        fx.writeFile(QStringLiteral("OMBRI.ini"), ini);
    core::StartUp();
    plat::windows().showModeless(QStringLiteral("frmtxt"));
    return fx.registry().findAs<navigation::frmtxt>(QStringLiteral("frmtxt"));
}

// The introduction screen's family button, then the menu it filled.
inline navigation::frmenu* chooseFamily(testing::Fixture& fx, int family)
{
    auto* intro = fx.registry().get<navigation::frmtxt>(QStringLiteral("frmtxt"));
    intro->ui().cmdMain[std::size_t(family)]->click();
    return fx.registry().findAs<navigation::frmenu>(QStringLiteral("frmenu"));
}

inline int px(int twips) { return qRound(double(twips) / plat::kTwipsPerPixel); }

inline QByteArray channels(int ph1, int ise, int ph2)
{
    return QStringLiteral("[Hareware]\r\nChannel0=%1\r\nChannel1=%2\r\nChannel3=%3\r\n")
        .arg(ph1)
        .arg(ise)
        .arg(ph2)
        .toLatin1();
}

// The default pH calibration shipped beside the program, and the settings lines
// that name it, for screens whose way out loads the latest calibration.
inline QByteArray shippedDefaultCalibration(testing::Fixture& fx)
{
    QFile shipped(QStringLiteral(PELLARO_SOURCE_DIR "/data/") + ph::kDefaultCalibrationName);
    fx.writeFile(ph::kDefaultCalibrationName, shipped.open(QIODevice::ReadOnly) ? shipped.readAll() : QByteArray());
    return "[Latest Calibration Value]\r\nDefaultFile=" + ph::kDefaultCalibrationName.toLatin1() + "\r\n";
}

} // namespace navtest
