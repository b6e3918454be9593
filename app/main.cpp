#include "core/windows/frmKARV.h"
#include "platform/qt/form.h"
#include "platform/qt/qtprompts.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pellaro"));
    plat::installQtPlatform();
    plat::FormRegistry::instance().quitWhenNoneVisible = true;
    core::Main();
    int rc = app.exec();
    plat::FormRegistry::instance().unloadAll();
    return rc;
}
