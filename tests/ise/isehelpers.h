#pragma once
// Shared by the ISE calibration tests: points put straight into the calibration
// in memory, and the look-ups the drawing tests need.
#include "core/state.h"
#include "platform/surface.h"
#include "tests/common/testsupport.h"

#include <QList>
#include <cmath>

namespace isetest {

using Op = plat::RecordingSurface::Op;

// Points 1..n; ppm and mol/L follow from LogC for sodium (22.99 g/mol).
inline void setPoints(const QList<float>& logC, const QList<float>& mv)
{
    auto& cal = core::state().ise;
    cal.CalibrationCount = qint16(logC.size());
    cal.CalibrationLogC = QList<float>{0.0f} + logC;
    cal.CalibrationMv = QList<float>{0.0f} + mv;
    cal.CalibrationPpm = {0.0f};
    cal.CalibrationMolar = {0.0f};
    for (float l : logC) {
        const float molar = float(std::pow(10.0, double(l)));
        cal.CalibrationMolar << molar;
        cal.CalibrationPpm << molar * 1000.0f * 22.99f;
    }
}

inline void setFlags(int linear, int partly, int best)
{
    auto& cal = core::state().ise;
    cal.LinearModel = qint16(linear);
    cal.PartlyLinearModel = qint16(partly);
    cal.BestFitModel = qint16(best);
}

inline QList<Op> linesOfColour(const plat::RecordingSurface& s, int colour)
{
    QList<Op> out;
    for (const Op& op : s.ofKind(Op::Line))
        if (op.colour == colour)
            out << op;
    return out;
}

} // namespace isetest
