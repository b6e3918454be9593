#pragma once
// The arithmetic of a new calibration's set-up and point entry: the LogC scale
// entries with their ppm ranges, the point count, the three concentration units of
// a standard (each computed from the typed value, whatever the boxes round), and
// the known-slope dialog's checks.
#include <QString>
#include <array>
#include <optional>

namespace ise {

inline const QString kDataOutOfRange = QStringLiteral("Data out of range, please try again");

// The set-up's mV scale entries (index 0..5) and LogC scale entries (0..3) with
// the ppm range of the ion, e.g. " -3 .. +1  (19.00...189,983)" for F.
QString mvScaleEntry(int index);
QString logCScaleEntry(int index, qint16 ion);
inline constexpr int kMvScaleCount = 6;
inline constexpr int kLogCScaleCount = 4;

// A list index stored as text ("mV", "LogC"): its value rounded; 0 when missing,
// not a number or outside the list.
int storedScaleIndex(const QString& text, int count);

inline constexpr int kMaxCalibrationPoints = 10;
// The number of standards a box text asks for: its value rounded to a whole number,
// when that is 1..10. A decimal comma, also one at the end, asks for none.
std::optional<qint16> calibrationPointCount(const QString& text);

// Boxes of the point dialog: 0 E (mV), 1 ppm, 2 mol/L, 3 LogC.
using ConcentrationBoxes = std::array<QString, 4>;
// The standard's concentration in ppm, mol/L and LogC (indexes 1..3, 0 unused)
// without the rounding of the boxes' pictures: what the calibration keeps.
using ConcentrationValues = std::array<double, 4>;
// Enter in concentration box `index` (1..3) with value v (not 0): fills the other
// two from it. Each step writes its box before the next is computed, so on an
// arithmetic failure the boxes filled so far keep their text; false then.
// `values`, when given, receives the unrounded concentration on success: the
// typed value and the other two computed from it, never from a rounded box text.
bool convertConcentration(int index, double v, qint16 ion, ConcentrationBoxes& boxes,
                          ConcentrationValues* values = nullptr);

// The known slope as typed: a number, and nothing else.
bool isSlopeNumber(const QString& text);
// The known slope's temperature range in °C and °F.
inline bool knownCelsiusInRange(float t) { return t >= 0.0f && t <= 99.9f; }
inline bool knownFahrenheitInRange(float t) { return t >= 32.0f && t <= 212.0f; }

} // namespace ise
