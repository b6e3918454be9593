#include "ise/sample.h"
#include "core/checked.h"
#include "core/numtext.h"
#include "core/tables.h"
#include "ise/graph.h"
#include "ise/models.h"
#include "platform/prompts.h"

#include <cmath>
#include <limits>

namespace ise {

namespace {

SampleResult refused(SampleResult r, const QString& message, const QString& title)
{
    r.status = SampleResult::Status::Refused;
    r.message = message;
    r.title = title;
    return r;
}

// A point's own stored values, as the keyboard path shows them at its potential.
SampleResult storedPoint(const core::IseCalibration& cal, int i)
{
    SampleResult r;
    r.status = SampleResult::Status::Computed;
    r.logC = cal.CalibrationLogC.value(i);
    r.boxes = {core::formatNumber(cal.CalibrationLogC.value(i), u"#0.00"),
               core::formatNumber(cal.CalibrationMolar.value(i), u"#.00E-0"),
               core::formatNumber(cal.CalibrationPpm.value(i), u"#0.00")};
    r.boxesShown = 3;
    return r;
}

// mol/L and ppm of a computed LogC, written box by box so a failure leaves the
// boxes before it shown.
SampleResult convert(float logC, qint16 ion, SamplePath path, bool partOrBestFit, bool secondRoot)
{
    SampleResult r;
    r.logC = logC;
    r.boxes[0] = core::formatNumber(logC, u"#0.00");
    r.boxesShown = 1;
    try {
        double molar;
        if (path == SamplePath::Keyboard)
            molar = core::toSingle(std::pow(10.0f, logC));
        else
            molar = core::checkedFinite(std::pow(10.0, double(logC)));
        const bool oneDecimal = path == SamplePath::Keyboard && secondRoot;
        r.boxes[1] = oneDecimal ? core::formatNumber(float(molar), u"0.0E-0")
                                : (path == SamplePath::Keyboard ? core::formatNumber(float(molar), u"#.00E-0")
                                                                : core::formatNumber(molar, u"#.00E-0"));
        r.boxesShown = 2;
        const auto& weights = core::state().ions.MolecularWeights;
        // Without an ion there is no weight: no ppm and no row on either path.
        if (ion < 0 || ion >= qint16(weights.size()))
            throw core::ArithmeticError("no ion");
        double ppm;
        if (path == SamplePath::Keyboard)
            ppm = core::toSingle(double(float(molar) * 1000.0f * weights[std::size_t(ion)]));
        else
            ppm = core::checkedFinite(core::fncMolarToPpm(molar, ion));
        const bool fourDecimals = path == SamplePath::OnLine && partOrBestFit;
        r.boxes[2] = core::formatNumber(ppm, fourDecimals ? u"#0.0000" : u"#0.00");
        r.boxesShown = 3;
    } catch (const core::ArithmeticError&) {
        return refused(r, kRunTimeFailure, plat::kAppTitle);
    }
    r.status = SampleResult::Status::Computed;
    return r;
}

SampleResult linear(const core::IseCalibration& cal, qint16 ion, float e, SamplePath path)
{
    const int n = cal.CalibrationCount;
    if (path == SamplePath::Keyboard && n == 2) {
        for (int i = 1; i <= 2; ++i)
            if (cal.CalibrationMv.value(i) == e)
                return storedPoint(cal, i);
    }
    float logC;
    try {
        logC = core::toSingle(core::checkedDiv(double(e - cal.Eo), double(cal.TotalSlope)));
    } catch (const core::ArithmeticError&) {
        return refused({}, kRunTimeFailure, plat::kAppTitle);
    }
    return convert(logC, ion, path, false, false);
}

SampleResult partlyLinear(const core::IseCalibration& cal, qint16 ion, float e, SamplePath path)
{
    const int n = cal.CalibrationCount;
    if (n <= 1)
        return {};
    for (int i = 1; i <= n - 1; ++i) {
        const float mv1 = cal.CalibrationMv.value(i), mv2 = cal.CalibrationMv.value(i + 1);
        if (path == SamplePath::Keyboard && mv1 == e)
            return storedPoint(cal, i);
        if ((e >= mv1 && e <= mv2) || (e <= mv1 && e >= mv2)) {
            // Two equal potentials give no line to read from.
            if (mv1 == mv2)
                return {};
            const float l1 = cal.CalibrationLogC.value(i), l2 = cal.CalibrationLogC.value(i + 1);
            float logC;
            try {
                logC = core::toSingle(l1 + (e - mv1) * (l2 - l1) / (mv2 - mv1));
            } catch (const core::ArithmeticError&) {
                return refused({}, kRunTimeFailure, plat::kAppTitle);
            }
            return convert(logC, ion, path, true, false);
        }
    }
    return refused({}, kDataRange, QString());
}

SampleResult bestFit(const core::IseCalibration& cal, qint16 ion, float e, SamplePath path)
{
    const int n = cal.CalibrationCount;
    const QString rootTitle = path == SamplePath::Keyboard ? QString() : plat::kAppTitle;
    const double a = cal.BestFitA, b = cal.BestFitB, c = cal.BestFitC;
    const float lo = fncMinLogConcentration(cal, n), hi = fncMaxLogConcentration(cal, n);
    // Compared as the single-precision LogC it becomes.
    const auto inRange = [&](double r) { return core::fitsSingle(r) && float(r) >= lo && float(r) <= hi; };
    if (c == 0) {
        // No curvature: the fit is a straight line, read the sample off it.
        if (b == 0)
            return refused({}, kNoRoot, rootTitle);
        const double r = (double(e) - a) / b;
        if (inRange(r))
            return convert(float(r), ion, path, true, false);
        return path == SamplePath::Keyboard ? refused({}, kDataRange, QString())
                                            : refused({}, kDataRangeTypeIn, plat::kAppTitle);
    }
    // In double precision: a near-straight calibration has a tiny C, and the
    // discriminant rounded to single loses the digits the root depends on.
    const double d = b * b - 4.0 * c * (a - double(e));
    if (!std::isfinite(d) || d < 0)
        return refused({}, kNoRoot, rootTitle);
    const double sq = std::sqrt(d);
    // (-B ± sqrt(D)) / 2C without subtracting nearly equal numbers: q carries the
    // sign of B, q / C is one root and (A - E) / q the other. r1 and r2 keep the
    // meaning of the textbook form, r1 being the "+" root.
    const double q = -0.5 * (b + std::copysign(sq, b));
    double r1, r2;
    if (b == 0) {
        r1 = sq / (2.0 * c);
        r2 = -sq / (2.0 * c);
    } else {
        const double viaQ = q / c, viaProduct = (a - double(e)) / q;
        r1 = b < 0 ? viaQ : viaProduct;
        r2 = b < 0 ? viaProduct : viaQ;
    }
    if (inRange(r1))
        return convert(float(r1), ion, path, true, false);
    if (inRange(r2))
        return convert(float(r2), ion, path, true, true);
    return path == SamplePath::Keyboard ? refused({}, kDataRange, QString())
                                        : refused({}, kDataRangeTypeIn, plat::kAppTitle);
}

} // namespace

float samplePotential(const QString& text) { return core::leadingSingle(text); }

float typedSamplePotential(const QString& text)
{
    // The row keeps the potential as typed: a comma left at the end is refused as a
    // decimal comma is, by the range check.
    const std::optional<double> typed = core::enteredNumber(text);
    return typed ? core::saturatedSingle(*typed) : std::numeric_limits<float>::infinity();
}

SampleResult evaluateSample(const core::IseCalibration& cal, qint16 ion, float e, SamplePath path)
{
    if (path == SamplePath::Keyboard && std::fabs(e) > 1000.0f)
        return refused({}, kInputRange, QString());
    if (cal.LinearModel == 1)
        return linear(cal, ion, e, path);
    if (cal.PartlyLinearModel == 1)
        return partlyLinear(cal, ion, e, path);
    if (cal.BestFitModel == 1)
        return bestFit(cal, ion, e, path);
    return {};
}

bool PlotSamplePoint(plat::Surface& s, float mv, float logC, int colour)
{
    auto& cal = core::state().ise;
    if (cal.SampleCount >= kSampleStoreSize || cal.SampleCount < 0)
        return false;
    const int k = cal.SampleCount;
    if (cal.SampleMv.size() <= k)
        cal.SampleMv.resize(kSampleStoreSize);
    if (cal.SampleLogC.size() <= k)
        cal.SampleLogC.resize(kSampleStoreSize);
    cal.SampleMv[k] = mv;
    cal.SampleLogC[k] = logC;
    cal.SampleCount = qint16(k + 1);
    const double y = fncMvToY(mv);
    const double x = fncLogCToX(logC);
    s.drawLine(kBoxLeft, y, x + 50, y, colour, plat::Pen::Dash, 1);
    s.drawLine(x, y - 50, x, kBoxBottom, colour, plat::Pen::Dash, 1);
    return true;
}

} // namespace ise
