#include "app/wiring.h"
#include "core/numtext.h"
#include "core/windows/frmKARV.h"
#include "link/linkservice.h"
#include "ph/phcalfile.h"
#include "platform/qt/form.h"
#include "platform/qt/qtprompts.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Qt took the desktop's locale for the C library too; numbers never follow it.
    core::useLocaleFreeNumbers();
    QApplication::setApplicationName(QStringLiteral("Pellaro"));
    plat::installQtPlatform();
    plat::FormRegistry::instance().quitWhenNoneVisible = true;
    lnk::LinkService link;
    lnk::installInterfaceLink(link);
    app::installHooks();
    core::Main();
    // The installation's default pH calibration, named in the settings file when
    // the key is not there yet; a user's own settings are kept.
    ph::ProvideDefaultCalibrationKey();
    int rc = app.exec();
    plat::FormRegistry::instance().unloadAll();
    return rc;
}
