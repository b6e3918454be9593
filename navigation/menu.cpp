/*
 * Turns a menu family into the captions, positions and visibility of the main menu's buttons and
 * labels, then reads a click back from those same captions. menuActionFor picks the action from
 * the clicked button's caption, button 2's caption and PhMode. channelRefusal can then stop that
 * action, and targetFormOf or introductionFileName names where it leads. readIntroductionText
 * loads an introduction and reports its own failures. Because dispatch compares the very strings
 * that menuLayoutFor writes, any caption changed in one function must change identically in the
 * other.
 */
#include "navigation/menu.h"
#include "core/fileerror.h"
#include "core/freeformat.h"
#include "platform/prompts.h"

#include <QFile>
#include <QFileInfo>

namespace navigation {

using namespace core;

MenuLayout menuLayoutFor(MenuFamily family)
{
    MenuLayout m;
    switch (family) {
    case MenuFamily::Ph:
        m.caption = QStringLiteral("Pellaro : pH Measurement");
        m.title = QStringLiteral("pH Measurement");
        m.count = 4;
        // Only the first count entries are placed, so the zeros in slots 4 and 5 are never used
        // for this family.
        m.buttonLeft = {4920, 4920, 4920, 4920, 0, 0};
        m.tops = {1320, 2400, 3480, 4560, 0, 0};
        m.buttonCaptions = {QStringLiteral("Introduction"), QStringLiteral("Calibration"),
                            QStringLiteral("Measurement"), QStringLiteral("pH Continuous Recording"), {}, {}};
        m.labelCaptions = {
            QStringLiteral("To learn more about the pH measurement, select Introduction"),
            QStringLiteral("To start a calibration, using up to 4 different buffer solutions, select Calibration"),
            QStringLiteral("To read / display a current measurement based on the latest calibration, select Measurement"),
            QStringLiteral("For continuous monitoring and graphical display, select pH Continuous Recording"),
            {}, {}};
        // The ISE layout shows buttons and labels 4 and 5, so the pH layout hides them in case the
        // menu last held the ISE family.
        m.hidden = {4, 5};
        // pH gives -1 and ISE gives 0. menuActionFor's rows 3 and 5 only test for zero, so any
        // nonzero value counts as pH.
        m.phMode = -1;
        m.setsAverageCount = true;
        m.hidesIntroduction = true;
        break;
    case MenuFamily::Ise:
        m.caption = QStringLiteral("Pellaro : ISE Measurement");
        m.title = QStringLiteral("ISE Measurement");
        m.count = 6;
        m.buttonLeft = {4900, 4920, 4920, 4920, 4920, 4920};
        m.tops = {1200, 1960, 2720, 3480, 4240, 5000};
        m.buttonCaptions = {QStringLiteral("Introduction"),      QStringLiteral("Calibration"),
                            QStringLiteral("Potentiometry"),     QStringLiteral("Standard Addition"),
                            QStringLiteral("Sample Addition"),   QStringLiteral("ISE Continuous Recording")};
        m.labelCaptions = {
            QStringLiteral("To learn more about the ISE measurement, select Introduction"),
            QStringLiteral("To start an Ion-selective electrode calibration, select Calibration "),
            QStringLiteral("To read / display a current measurement based on an old / saved calibration, also to "
                           "view and print old / saved data files, select Potentiometry"),
            QStringLiteral("To start a standard addition measurement, select Standard Addition"),
            QStringLiteral("To start a sample addition measurement, select Sample Addition"),
            QStringLiteral("For continuous monitoring and graphical display, select ISE Continuous Recording")};
        // Sets visibility only for 4 and 5; buttons 0 to 3 keep whatever state they already had.
        m.shown = {4, 5};
        m.phMode = 0;
        m.setsAverageCount = true;
        m.hidesIntroduction = false;
        break;
    case MenuFamily::Utilities:
        m.caption = QStringLiteral("Pellaro : Laboratory Utilities");
        m.title = QStringLiteral("Quimbro");
        m.count = 3;
        m.buttonLeft = {4920, 4920, 4920, 0, 0, 0};
        m.tops = {1680, 3000, 4320, 0, 0, 0};
        m.buttonCaptions = {QStringLiteral("Conversion / Dilution"), QStringLiteral("ISE Selectivity"),
                            QStringLiteral("Activity Coefficients"), {}, {}, {}};
        m.labelCaptions = {
            QStringLiteral("To calculate a conversion of concentration units, or dilution factors, select "
                           "Conversion / Dilution"),
            QStringLiteral("To calculate and display selectivity coefficients and interference effects, select "
                           "ISE Selectivity"),
            QStringLiteral("To calculate activity coefficients and convert from activity to concentration, select "
                           "Activity Coefficients"),
            {}, {}, {}};
        // No phMode is set here, so PhMode keeps the value the last pH or ISE layout gave it when
        // the utilities are shown.
        m.hidden = {3, 4, 5};
        m.hidesIntroduction = true;
        break;
    }
    return m;
}

// An index outside 0 to 5 gives None before the captions are touched, which keeps the array access
// in range.
MenuAction menuActionFor(int index, const std::array<QString, 6>& captions, qint16 phMode)
{
    if (index < 0 || index > 5)
        return MenuAction::None;
    const QString& own = captions[std::size_t(index)];
    // Example: "Introduction" on button 0 with "Potentiometry" on button 2 gives IseIntroduction,
    // and with "Measurement" gives PhIntroduction. The utilities' "Activity Coefficients" on
    // button 2 matches neither, so only "Conversion / Dilution" can match there.
    const QString& below = captions[2]; // tells the two families' shared captions apart
    auto is = [](const QString& a, const char* b) { return a == QLatin1String(b); };
    switch (index) {
    case 0:
        if (is(own, "Conversion / Dilution"))
            return MenuAction::Conversion;
        if (is(own, "Introduction") && is(below, "Potentiometry"))
            return MenuAction::IseIntroduction;
        if (is(own, "Introduction") && is(below, "Measurement"))
            return MenuAction::PhIntroduction;
        break;
    case 1:
        if (is(own, "Calibration") && is(below, "Potentiometry"))
            return MenuAction::IseCalibration;
        if (is(own, "ISE Selectivity"))
            return MenuAction::Selectivity;
        if (is(own, "Calibration") && is(below, "Measurement"))
            return MenuAction::PhCalibration;
        break;
    case 2:
        if (is(own, "Measurement"))
            return MenuAction::PhMeasurement;
        if (is(own, "Activity Coefficients"))
            return MenuAction::ActivityCoefficients;
        if (is(own, "Potentiometry"))
            return MenuAction::Potentiometry;
        break;
    case 3:
        // The same index means pH recording or standard addition depending on PhMode, and the
        // caption must also agree. A mismatch falls through to None.
        if (phMode != 0 && is(own, "pH Continuous Recording"))
            return MenuAction::PhRecording;
        if (phMode == 0 && is(own, "Standard Addition"))
            return MenuAction::StandardAddition;
        break;
    case 4:
        if (is(own, "Sample Addition"))
            return MenuAction::SampleAddition;
        break;
    case 5:
        // The caption is not checked here: with PhMode 0, any click on button 5 opens ISE
        // recording.
        if (phMode == 0)
            return MenuAction::IseRecording;
        break;
    }
    return MenuAction::None;
}

std::optional<QString> channelRefusal(MenuAction action, const HardwareSettings& hw)
{
    // Example: ChannelEnabled[0] = 0 and ChannelEnabled[3] = 1 still make ph true; ise depends on
    // entry 1 alone.
    const bool ise = hw.ChannelEnabled[1] != 0;
    const bool ph = hw.ChannelEnabled[0] != 0 || hw.ChannelEnabled[3] != 0;
    switch (action) {
    case MenuAction::IseCalibration:
    case MenuAction::Potentiometry:
        // Each group of actions gets its own wording, even though both the first and last groups
        // depend only on the ISE channel.
        return ise ? std::nullopt : std::optional<QString>(kIseChannelRefusal);
    case MenuAction::PhCalibration:
    case MenuAction::PhMeasurement:
        return ph ? std::nullopt : std::optional<QString>(kNoChannelRefusal);
    case MenuAction::StandardAddition:
    case MenuAction::SampleAddition:
        return ise ? std::nullopt : std::optional<QString>(kChannelRefusal);
    // The introductions, selectivity, conversion, activity coefficients, both recordings and None
    // are never refused here.
    default:
        return std::nullopt;
    }
}

QString targetFormOf(MenuAction action)
{
    switch (action) {
    case MenuAction::Conversion: return QStringLiteral("frmcnvs");
    case MenuAction::IseCalibration: return QStringLiteral("frmsetup");
    case MenuAction::Selectivity: return QStringLiteral("frmselity");
    case MenuAction::PhCalibration:
    case MenuAction::PhRecording:
    // pH calibration and both recordings open the same window; the caller has to tell them apart
    // by other means.
    case MenuAction::IseRecording: return QStringLiteral("frmPHSe");
    case MenuAction::PhMeasurement: return QStringLiteral("frmDsply");
    case MenuAction::ActivityCoefficients: return QStringLiteral("frmacft");
    case MenuAction::Potentiometry: return QStringLiteral("fmISEcli");
    case MenuAction::StandardAddition: return QStringLiteral("frmStanad01");
    case MenuAction::SampleAddition: return QStringLiteral("frmSampa");
    default: return QString();
    }
}

QString introductionFileName(MenuAction action)
{
    if (action == MenuAction::IseIntroduction)
        return QStringLiteral("ISEINTRO.TXT");
    if (action == MenuAction::PhIntroduction)
        return QStringLiteral("PHINTRO.TXT");
    return QString();
}

std::optional<QString> readIntroductionText(const QString& path)
{
    QFile file(path);
    // The file is checked before it is opened, so a missing path, or a directory, gets the
    // not-found message rather than a file error.
    if (!QFileInfo(path).isFile()) {
        plat::showMessage(fileNotFoundText(path), plat::kAppTitle, plat::Icon::Warning);
        return std::nullopt;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        showFileError(fileErrorOf(file), QStringLiteral("Opening"), path, plat::kAppTitle);
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    // A failure during the read itself is reported with the same "Opening" wording as a failed
    // open.
    if (file.error() != QFileDevice::NoError) {
        showFileError(fileErrorOf(file), QStringLiteral("Opening"), path, plat::kAppTitle);
        return std::nullopt;
    }
    // The raw bytes are split into free-format fields first, and only then turned into the text
    // the viewer shows.
    return viewerText(readFreeFormatFields(bytes));
}

} // namespace navigation
