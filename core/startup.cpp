/*
 * Brings the shared state to its starting values. StartUp resets every record, then sets the
 * screen scale and the averaging and channel defaults. It fills the folder paths and builds the
 * settings file path from AppFolder, so SetApplicationPaths must run before that line. Only after
 * this does it call ReadHardwareSettings.
 */
#include "core/startup.h"
#include "core/forms.h"
#include "core/hardwaresettings.h"
#include "core/state.h"
#include "platform/system.h"

#include <QDir>

namespace core {

void SetApplicationPaths()
{
    AppPaths& p = state().paths;
    p.AppFolder = QDir::fromNativeSeparators(plat::programFolder());
    // The trailing '/' lets file names be appended directly, as in AppFolder + "OMBRI.ini".
    if (!p.AppFolder.endsWith(QLatin1Char('/')))
        p.AppFolder += QLatin1Char('/');
    p.DialogFolder = p.AppFolder;
    p.TextFolder = p.AppFolder;
}

void StartUp()
{
    resetState(); // every record back to 0 or empty, the tables built
    State& s = state();
    s.screen.ScreenScale = screenScaleFor(plat::screenTwips());
    s.readings.AverageCount = 1;
    s.readings.AverageWindow = {0.0f, 0.0f};
    SetApplicationPaths();
    s.paths.IniPath = s.paths.AppFolder + QStringLiteral("OMBRI.ini");
    s.readings.ElectrodeChannels = 2;
    ReadHardwareSettings();
    s.nav.PhMode = 0;
}

} // namespace core
