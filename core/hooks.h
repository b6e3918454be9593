#pragma once
// Calls from the core into subsystems built above it. The program's wiring
// (app/wiring.h) installs every one at start-up, in the program and in the tests
// alike. A hook left at its default does the harmless thing and reports that it
// was never installed: a warning in the program, a failed case in the tests.
#include <functional>

class QObject;

namespace core {

// The calibration window's Print items.
enum class CalibrationPrint { Calibration, SampleGraphics, SampleDataTable };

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
    // The print commands of windows that the printing subsystem itself builds on
    // (the calibration window, the calculators); each runs the whole command: the
    // printer-ready check, the print, the pointer.
    std::function<void(CalibrationPrint)> printFromCalibrationWindow = [](CalibrationPrint) {
        reportMissingHook("printFromCalibrationWindow");
    };
    // The image of a calculator window (a QWidget) on a page of its own.
    std::function<void(QObject* window)> printWindowImage = [](QObject*) { reportMissingHook("printWindowImage"); };
};

Hooks& hooks();

} // namespace core
