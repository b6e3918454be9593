#pragma once
// Set-up shared by the print tests and the print-queue tests.
#include "core/state.h"

namespace testing {

// The calibration details a print-out heads with, and the operator and ion.
inline void calibrationDetails()
{
    auto& info = core::state().calInfo;
    info.CalOperator = QStringLiteral("Ann");
    info.CalDateTime = QStringLiteral("01/02/2026 10:15");
    info.CalReference = {QStringLiteral("Ag/AgCl"), QStringLiteral("12")};
    info.CalSerials[0] = QStringLiteral("K-77");
    info.CalTemperature = QStringLiteral("25");
    core::state().hw.IonIndex = 14;
    core::state().hw.Operator = QStringLiteral("Bob");
}

} // namespace testing
