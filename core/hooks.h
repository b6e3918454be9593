#pragma once
// Calls from the core into subsystems built above it. The program's wiring
// (app/wiring.h) installs every one at start-up, in the program and in the tests
// alike. A hook left at its default does the harmless thing and reports that it
// was never installed: a warning in the program, a failed case in the tests.
#include <functional>

namespace core {

// Tells of a hook called before anything installed it. The default handler
// prints a warning; the test main turns it into a failure of the running case.
using MissingHookHandler = void (*)(const char* hookName);
MissingHookHandler setMissingHookHandler(MissingHookHandler handler); // gives the previous one
void reportMissingHook(const char* hookName);

struct Hooks {
    // Before the program ends: settle rows of the data table that were not saved
    // (the owning screen's save question, or the saved-file notice). Returns false
    // when the user cancelled and the program must not end.
    std::function<bool()> settleUnsavedRows = [] {
        reportMissingHook("settleUnsavedRows");
        return true;
    };
    // The serial link of the measuring interface: start, and stop when the port is open.
    std::function<void()> startInterfaceLink = [] { reportMissingHook("startInterfaceLink"); };
    std::function<void()> stopInterfaceLink = [] { reportMissingHook("stopInterfaceLink"); };
};

Hooks& hooks();

} // namespace core
