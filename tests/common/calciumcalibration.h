#pragma once
// A linear calcium calibration, E = -500 LogC at 25 °C over three standards: easy
// numbers for a sample's potential and its concentration.
#include "core/state.h"
#include "ise/graph.h"

namespace testing {

inline void linearCalciumCalibration()
{
    auto& st = core::state();
    auto& cal = st.ise;
    st.hw.IonIndex = 3;
    cal.CalibrationCount = 3;
    cal.CalibrationLogC = {0, -3, -2, -1};
    cal.CalibrationMv = {0, 1500, 1000, 500};
    cal.CalibrationMolar = {0, 1e-3f, 1e-2f, 1e-1f};
    cal.CalibrationPpm = {0, 40.078f, 400.78f, 4007.8f};
    cal.TotalSlope = -500;
    cal.Eo = 0;
    cal.LinearModel = 1;
    cal.LogCRangeIndex = 3;
    cal.MvRangeIndex = 3;
    cal.CalibrationTemperature = QStringLiteral("25");
    st.calInfo.CalTemperature = QStringLiteral("25");
    ise::SetCalibrationGraphScale(3, 3);
}

} // namespace testing
