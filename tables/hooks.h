#pragma once
// Calls from the data table into screens built above it. The program's wiring
// (app/wiring.h) installs each one once its screen exists; until then the
// default does the harmless thing and reports the missing hook (see core/hooks.h).
#include "core/hooks.h"

#include <QString>
#include <QStringList>
#include <array>
#include <functional>

namespace tables {

struct TableHooks {
    // Header boxes 0 to 4 of an addition table, from the screen of that form number
    // (22 sample addition, 23 standard addition): the calibration date and time it
    // shows, the electrode slope, the calibration temperature in °C and in °F, and
    // the selected ion.
    std::function<std::array<QString, 5>(int formNumber)> additionHeader = [](int) {
        core::reportMissingHook("additionHeader");
        return std::array<QString, 5>{};
    };
    // The printer-ready query with its sample count: 1 ready, 0 or -1 not.
    std::function<int(int samples)> printerReady = [](int) {
        core::reportMissingHook("printerReady");
        return -1;
    };
    // Prints the data table from the vertical position in twips and ends the document.
    std::function<void(float top)> printDataTable = [](float) { core::reportMissingHook("printDataTable"); };
    // The slopes between neighbouring points of the ISE calibration in memory, as the
    // calibration box and the file show them; computed by the ISE subsystem.
    std::function<QStringList()> calibrationSlopes = [] {
        core::reportMissingHook("calibrationSlopes");
        return QStringList{};
    };
    // The on-line reading dialog's instruction back to its first text.
    std::function<void()> resetReadingDialog = [] { core::reportMissingHook("resetReadingDialog"); };
};

TableHooks& hooks();

} // namespace tables
