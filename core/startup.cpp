#include "core/startup.h"
#include "core/forms.h"
#include "core/inifile.h"
#include "core/numtext.h"
#include "core/state.h"
#include "core/tables.h"
#include "platform/system.h"

#include <QDir>
#include <cmath>

namespace core {

namespace {

const QString kSection = QStringLiteral("Hareware");

QString readText(const char* key)
{
    return fncReadIniString(kSection, QString::fromLatin1(key), state().paths.IniPath);
}

double readNumber(const char* key) { return leadingNumber(readText(key)); }

// A 16-bit key whose value does not fit takes the value of a missing key.
qint16 readInt16(const char* key, qint16 missing = 0)
{
    const QString text = readText(key);
    if (text.isEmpty())
        return missing;
    return toInt16(leadingNumber(text)).value_or(missing);
}

} // namespace

void SetApplicationPaths()
{
    AppPaths& p = state().paths;
    p.AppFolder = QDir::fromNativeSeparators(plat::programFolder());
    if (!p.AppFolder.endsWith(QLatin1Char('/')))
        p.AppFolder += QLatin1Char('/');
    p.DialogFolder = p.AppFolder;
    p.TextFolder = p.AppFolder;
}

void ReadHardwareSettings()
{
    State& s = state();
    HardwareSettings& hw = s.hw;
    hw.PortSetting = readInt16("PortSetting");
    hw.IonIndex = readInt16("IonIndex");
    hw.DateFormat = readInt16("DateFormat");

    hw.Operator = readText("Operator");
    hw.ReferenceElectrode[0] = readText("RefType");
    hw.ReferenceElectrode[1] = readText("RefNum");
    hw.SerialNumbers[0] = readText("ISENum");
    hw.SerialNumbers[1] = readText("ph1Num");
    hw.SerialNumbers[2] = readText("ph2Num");

    hw.ISAB = readText("ISAB");
    if (hw.ISAB.isEmpty())
        hw.ISAB = QStringLiteral("None");

    hw.ASD = readInt16("ASD");
    if (hw.ASD == 0)
        hw.ASD = 1;

    hw.NetworkPrinter = readInt16("NetworkPrinter");

    if (hw.IonIndex == kCustomIon) {
        hw.CustomIon = readText("CustomIon");
        hw.CustomWeight = float(readNumber("CustomWeight"));
        // A hand-edited weight that is missing, 0 or negative would make every
        // concentration conversion divide by it: take the default weight instead.
        if (!(hw.CustomWeight > 0.0f) || !std::isfinite(hw.CustomWeight))
            hw.CustomWeight = kDefaultCustomWeight;
        s.ions.IonNames[kCustomIon] = hw.CustomIon;
        s.ions.MolecularWeights[kCustomIon] = hw.CustomWeight;
    }

    s.calInfo.CalOperator = hw.Operator;
    s.calInfo.CalReference = hw.ReferenceElectrode;
    s.calInfo.CalSerials = hw.SerialNumbers;

    for (int i = 0; i <= 4; ++i) {
        const QByteArray key = "Channel" + QByteArray::number(i);
        hw.ChannelEnabled[std::size_t(i)] = readInt16(key.constData());
    }
    for (int i = 1; i <= 2; ++i) {
        const QByteArray key = "Temperature" + QByteArray::number(i);
        hw.DefaultTemperatures[std::size_t(i)] = readText(key.constData());
    }
    s.ise.CalibrationTemperature = hw.DefaultTemperatures[1];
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
