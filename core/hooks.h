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
};

Hooks& hooks();

} // namespace core
