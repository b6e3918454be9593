#pragma once
// The menu states of the calibration window: which items each situation switches
// on or off, as one table. An item a state does not name keeps what it had.
#include <array>
#include <optional>

namespace ise {

enum class CalMenuItem {
    Open,             // File > Open
    Save,             // File > Save
    Print,            // File > Print
    SampleGraphics,   // Print > Sample Graphics
    SampleDataTable,  // Print > Sample Data Table
    Option,
    Fits,             // Linear Regression, Partly Linear Calibration, Best-fit Curve
    Refresh,
    Potentiometry,
    Recording,        // Continuous Recording
    Count
};

enum class CalMenuState {
    Load,
    FileRead,             // a calibration file was read
    ShownNew,             // a new calibration is shown
    ShownOpened,          // an opened calibration is shown
    NoCalibration,        // an Open without points
    Refused,              // the save question answered No
    PotentiometryOpened,  // the Potentiometry menu dropped down
    Count
};

using MenuSetting = std::optional<bool>; // on, off, or unchanged
inline constexpr MenuSetting kOn = true;
inline constexpr MenuSetting kOff = false;
inline constexpr MenuSetting kKeep = std::nullopt;

inline constexpr int kMenuItemCount = int(CalMenuItem::Count);
inline constexpr int kMenuStateCount = int(CalMenuState::Count);

// One column per state, one row per item, in the order of the enums.
inline constexpr std::array<std::array<MenuSetting, kMenuStateCount>, kMenuItemCount> kCalMenuTable = {{
    //  Load   FileRead ShownNew ShownOpened NoCal Refused PotenOpened
    {kKeep, kOn, kKeep, kKeep, kOn, kKeep, kKeep},   // Open
    {kKeep, kKeep, kKeep, kKeep, kOff, kOff, kKeep}, // Save
    {kKeep, kKeep, kOn, kOn, kOff, kOff, kKeep},     // Print
    {kOff, kKeep, kOff, kOff, kKeep, kKeep, kOn},    // Sample Graphics
    {kKeep, kKeep, kOff, kOff, kKeep, kKeep, kKeep}, // Sample Data Table
    {kOff, kOn, kOn, kOn, kOn, kKeep, kKeep},        // Option
    {kKeep, kOn, kKeep, kKeep, kOff, kOff, kKeep},   // the three fits
    {kOff, kKeep, kOn, kOn, kKeep, kOff, kKeep},     // Refresh
    {kKeep, kKeep, kOn, kOn, kOff, kOff, kKeep},     // Potentiometry
    {kKeep, kKeep, kOn, kOn, kOff, kOff, kKeep},     // Continuous Recording
}};

inline MenuSetting calMenuSetting(CalMenuState state, CalMenuItem item)
{
    return kCalMenuTable[std::size_t(item)][std::size_t(state)];
}

} // namespace ise
