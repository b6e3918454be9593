/*
 * Builds the texts and values for a new calibration's set-up and point entry. It looks up the
 * scale list entries in fixed tables, and each LogC entry gets its two ends converted to ppm of
 * the ion. It parses the point count and stored list indexes from box text. It also turns one
 * typed concentration into the other two units. Conversions use checked arithmetic that throws
 * core::ArithmeticError, and convertConcentration turns that into false.
 */
#include "ise/pointentry.h"
#include "core/checked.h"
#include "core/numtext.h"
#include "core/tables.h"

#include <cmath>

namespace ise {

namespace {

const std::array<const char*, kMvScaleCount> kMvEntries = {
    "  0    ... +500 ", "  0    ... +1000 ", " -500  ... +500 ",
    " -1000 ... +1000 ", " -500  ...  0 ", " -1000 ...  0 "};
const std::array<const char*, kLogCScaleCount> kLogCLabels = {" -3 .. +1  ", " -5 ... -1  ", " -7 ... -3  ",
                                                              " -7 .. +1  "};
// Lower and upper decade of each LogC entry, in the same order as kLogCLabels; logCScaleEntry
// turns each decade d into 10^d mol/L and then into ppm of the ion.
const std::array<std::array<int, 2>, kLogCScaleCount> kLogCDecades = {{{-3, 1}, {-5, -1}, {-7, -3}, {-7, 1}}};

// A ppm value of the range: "0.00" below 1000, else its whole part with thousands
// separated by commas.
QString rangeValue(double ppm)
{
    if (ppm < 1000)
        return core::formatNumber(ppm, u"0.00");
    // Truncates rather than rounds, so 1234.9 ppm shows as 1234.
    QString digits = QString::number(qint64(std::trunc(ppm)));
    // Inserts a comma every three digits from the right and stops before the first digit:
    // "1234567" has size 7, so commas go in at 4 and then at 1, giving 1,234,567.
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, QLatin1Char(','));
    return digits;
}

} // namespace

QString mvScaleEntry(int index)
{
    // An index outside the table gives an empty string, not a failure.
    return index >= 0 && index < kMvScaleCount ? QString::fromLatin1(kMvEntries[std::size_t(index)]) : QString();
}

QString logCScaleEntry(int index, qint16 ion)
{
    if (index < 0 || index >= kLogCScaleCount)
        return {};
    const auto& d = kLogCDecades[std::size_t(index)];
    return QString::fromLatin1(kLogCLabels[std::size_t(index)]) + QLatin1Char('(')
           + rangeValue(core::fncMolarToPpm(std::pow(10.0, d[0]), ion)) + QStringLiteral("...")
           + rangeValue(core::fncMolarToPpm(std::pow(10.0, d[1]), ion)) + QLatin1Char(')');
}

int storedScaleIndex(const QString& text, int count)
{
    const std::optional<qint16> i = core::toInt16(core::leadingNumber(text));
    // A missing, non-numeric or out-of-list value falls back to entry 0, so a bad stored setting
    // still selects a real list row.
    return i && *i >= 0 && *i < count ? *i : 0;
}

std::optional<qint16> calibrationPointCount(const QString& text)
{
    // The settings keep the count as typed: a comma left at the end is no count.
    const std::optional<double> typed = core::enteredNumber(text);
    const std::optional<qint16> n = typed ? core::toInt16(*typed) : std::nullopt;
    if (n && *n >= 1 && *n <= kMaxCalibrationPoints)
        return n;
    return std::nullopt;
}

bool convertConcentration(int index, double v, qint16 ion, ConcentrationBoxes& boxes, ConcentrationValues* values)
{
    try {
        // Zero-filled, so slot 0 of values is always 0. The caller's array is written only after
        // every step has succeeded, so on failure it keeps its old contents.
        ConcentrationValues exact{};
        switch (index) {
        case 1: {
            // The LogC comes from the mol/L itself, not from its three digits in the box.
            const double molar = core::checkedFinite(core::fncPpmToMolar(v, ion));
            boxes[2] = core::formatNumber(float(molar), u"0.00E-00");
            const double logC = core::checkedLog10(molar);
            boxes[3] = core::formatNumber(logC, u"#0.0000");
            exact = {0, v, molar, logC};
            break;
        }
        case 2: {
            const double ppm = core::checkedFinite(core::fncMolarToPpm(v, ion));
            boxes[1] = core::formatNumber(ppm, u"#.0");
            const double logC = core::checkedLog10(v);
            boxes[3] = core::shortNumber(logC);
            exact = {0, ppm, v, logC};
            break;
        }
        case 3: {
            const double molar = core::checkedFinite(std::pow(10.0, v));
            boxes[2] = core::formatNumber(molar, u"#.00E-00");
            const double ppm = core::checkedFinite(core::fncMolarToPpm(molar, ion));
            boxes[1] = core::formatNumber(ppm, u"#.0");
            exact = {0, ppm, molar, v};
            break;
        }
        // Index 0 (the mV box) or any other index converts nothing and leaves both boxes and
        // values untouched.
        default:
            return false;
        }
        if (values)
            *values = exact;
        return true;
    } catch (const core::ArithmeticError&) {
        return false;
    }
}

bool isSlopeNumber(const QString& text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(v);
}

} // namespace ise
