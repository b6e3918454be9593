#pragma once
// Start-up: the screen class, the start values of the shared state, the tables,
// the program-folder paths and the hardware settings read from the settings file.
// The splash window that follows is shown by the window side (core/windows).
#include "core/hardwaresettings.h" // ReadHardwareSettings

namespace core {

// AppFolder is the program's folder with a trailing separator; DialogFolder and
// TextFolder equal it.
void SetApplicationPaths();

// Steps 1 to 6 of start-up, everything before the splash window.
void StartUp();

} // namespace core
