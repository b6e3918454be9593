#include "core/hooks.h"
#include "core/windows/frmKARV.h"
#include "link/windows/frmPortSettings.h"
#include "platform/qt/form.h"
#include "platform/qt/qtprompts.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pellaro"));
    plat::installQtPlatform();
    plat::FormRegistry::instance().quitWhenNoneVisible = true;
    core::hooks().startInterfaceLink = [] { lnk::StartInterfaceLink(); };
    core::hooks().stopInterfaceLink = [] {
        // Only a link whose port is open is stopped; the port set-up is not loaded for it.
        if (plat::FormRegistry::instance().isLoaded(QStringLiteral("frmPortSettings")) && lnk::fncPortOpen())
            lnk::StopInterfaceLink();
    };
    core::Main();
    int rc = app.exec();
    plat::FormRegistry::instance().unloadAll();
    return rc;
}
