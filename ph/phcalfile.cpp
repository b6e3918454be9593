#include "ph/phcalfile.h"
#include "core/fileerror.h"
#include "platform/prompts.h"

#include <QFileInfo>

namespace ph {

bool OpenPhCalibrationFile(const QString& fileName)
{
    if (!QFileInfo(fileName).isFile()) {
        plat::showMessage(core::fileNotFoundText(fileName), plat::kAppTitle, plat::Icon::Warning);
        return false;
    }
    // The reading of the file's points comes with the pH calibration screens.
    return false;
}

} // namespace ph
