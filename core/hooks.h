#pragma once
// Calls from the core into subsystems built above it, set by those subsystems
// when the program starts; each has a harmless default.
#include <functional>

namespace core {

struct Hooks {
    // Before the program ends: settle rows of the data table that were not saved
    // (the owning screen's save question, or the saved-file notice). Returns false
    // when the user cancelled and the program must not end.
    std::function<bool()> settleUnsavedRows = [] { return true; };
    // The serial link of the measuring interface: start, and stop when the port is open.
    std::function<void()> startInterfaceLink = [] {};
    std::function<void()> stopInterfaceLink = [] {};
};

Hooks& hooks();

} // namespace core
