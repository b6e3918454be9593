#include "ph/phcalfile.h"
#include "core/fileerror.h"
#include "core/inifile.h"
#include "core/numtext.h"
#include "core/state.h"
#include "platform/prompts.h"

#include <QFileInfo>
#include <QStringList>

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

bool phCalibrationInMemory()
{
    const core::PhCalibration& cal = core::state().ph;
    return cal.PhPointCount[1] != 0 || cal.PhPointCount[2] != 0;
}

QString latestPhCalibrationFile()
{
    const QString section = QStringLiteral("Latest Calibration Value");
    const QString ini = core::state().paths.IniPath;
    QString name = core::fncReadIniString(section, QStringLiteral("LastCaliFile"), ini);
    if (name.isEmpty() || !QFileInfo(name).isFile())
        name = core::state().paths.AppFolder + core::fncReadIniString(section, QStringLiteral("DefaultFile"), ini);
    return name;
}

void LoadLatestPhCalibration() { OpenPhCalibrationFile(latestPhCalibrationFile()); }

QString bufferListText(const QList<float>& phRow, int count)
{
    QStringList values;
    for (int i = 1; i <= count && i < phRow.size(); ++i)
        values << core::shortNumber(phRow[i]);
    return values.join(QStringLiteral(", "));
}

} // namespace ph
