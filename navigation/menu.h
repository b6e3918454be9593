#pragma once
// The introduction screen's family layouts of the main menu, the menu's dispatch
// decision and channel checks, and the introduction texts. The windows in
// navigation/windows put these on screen.
#include "core/state.h"

#include <QList>
#include <QString>
#include <array>
#include <optional>

namespace navigation {

enum class MenuFamily { Ph, Ise, Utilities };

// What a family writes into the main menu.
struct MenuLayout {
    QString caption;                    // window caption
    QString title;                      // labmnu
    int count = 0;                      // buttons 0..count-1 are placed and captioned
    std::array<int, 6> buttonLeft{};
    std::array<int, 6> tops{};          // button i and label i share a top
    int labelLeft = 480;
    std::array<QString, 6> buttonCaptions;
    std::array<QString, 6> labelCaptions;
    QList<int> hidden;                  // buttons and labels hidden
    QList<int> shown;                   // buttons and labels made visible
    std::optional<qint16> phMode;       // the utilities leave PhMode alone
    bool setsAverageCount = false;      // AverageCount becomes 1
    bool hidesIntroduction = false;     // the ISE family leaves it shown behind the menu
};

MenuLayout menuLayoutFor(MenuFamily family);

enum class MenuAction {
    None,
    Conversion,
    IseIntroduction,
    PhIntroduction,
    IseCalibration,
    Selectivity,
    PhCalibration,
    PhMeasurement,
    ActivityCoefficients,
    Potentiometry,
    PhRecording,
    StandardAddition,
    SampleAddition,
    IseRecording,
};

// The row of the dispatch table a click on button `index` matches, judged by the
// captions of the menu's buttons (exact, case-sensitive) and PhMode.
MenuAction menuActionFor(int index, const std::array<QString, 6>& captions, qint16 phMode);

inline const QString kIseChannelRefusal =
    QStringLiteral("The ISE channel is not avaliable, please re-configure the hardware setup.");
inline const QString kNoChannelRefusal =
    QStringLiteral("None of the channels are avaliable, please re-configure the hardware setup.");
inline const QString kChannelRefusal =
    QStringLiteral("The channel is not avaliable, please re-configure the hardware setup.");
inline const QString kNoCalibrationQuestion = QStringLiteral(
    "No calibration data for the selected ion, click on 'Yes' to do the calibration now, click on 'No' to type "
    "in the electrode slope and temperature");

// The refusal message when the inputs the action needs are not enabled.
std::optional<QString> channelRefusal(MenuAction action, const core::HardwareSettings& hw);

// The window an action opens (empty for the introductions and None).
QString targetFormOf(MenuAction action);

// "ISEINTRO.TXT" or "PHINTRO.TXT" for the two introductions, else empty.
QString introductionFileName(MenuAction action);

// The viewer text of an introduction file, read by free-format fields. A missing
// file is reported as "File" & name & "Not Found.", one that cannot be read with the
// "Opening" file-error message, both with the warning icon; then nothing is returned.
std::optional<QString> readIntroductionText(const QString& path);

} // namespace navigation
