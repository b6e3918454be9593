#pragma once
// Direct potentiometry: a sample's potential turned into LogC, mol/L and ppm by the
// model in force, and the store of marked sample points with their read-off lines.
// One evaluator serves the typed potential and the on-line reading; the two paths
// differ only where SamplePath says.
#include "core/state.h"
#include "platform/surface.h"

#include <QString>
#include <array>

namespace ise {

enum class SamplePath {
    Keyboard, // Enter in the potential box: ±1000 mV check, point shortcuts, single mol/L
    OnLine,   // Ok of the reading dialog: always computed, double mol/L, its own formats and titles
};

struct SampleResult {
    enum class Status {
        Computed, // LogC and all three box texts
        Nothing,  // no model in force, or no segment to use: nothing shown, no message
        Refused,  // a message; boxesShown of the box texts were already written
    };
    Status status = Status::Nothing;
    float logC = 0;
    // Box texts LogC, mol/L, ppm (boxes 1 to 3 of the window), written in this order.
    std::array<QString, 3> boxes;
    int boxesShown = 0;
    QString message;
    QString title;
    bool computed() const { return status == Status::Computed; }
};

inline const QString kInputRange = QStringLiteral("Input data out of range(\u00B11000 mV), please re-typy again.");
inline const QString kDataRange = QStringLiteral("Data out of range, please try again.");
inline const QString kDataRangeTypeIn = QStringLiteral("Data out of range, please type in again.");
inline const QString kRunTimeFailure = QStringLiteral("Data out of range, please try again");
inline const QString kNoRoot =
    QStringLiteral("Square-roots are negative, or division by zero; function cannot be used");

// The potential of a box text: its leading number (0 when none), single precision.
float samplePotential(const QString& text);
// The potential the user typed into the E box: as samplePotential, but a decimal
// comma ("118,5", also "118," at the end) is no potential: it reads as an infinity, which the keyboard
// path's ±1000 mV check refuses with its message, never as the 118 before it.
float typedSamplePotential(const QString& text);

// Evaluates E under the first model in force (linear, partly linear, best fit) of
// `cal`, for the ion `ion` (-1 none). A zero slope, no ion and any other arithmetic
// fault refuse with "Data out of range, please try again" on both paths.
SampleResult evaluateSample(const core::IseCalibration& cal, qint16 ion, float e, SamplePath path);

// The store holds SampleMv/SampleLogC 0..100.
inline constexpr int kSampleStoreSize = 101;

// Stores the point and draws its dashed read-off lines in `colour`: from the mV axis
// to 50 twips past the point, and from 50 twips above the point down to the LogC
// axis. False, with nothing stored or drawn, when the store is full.
bool PlotSamplePoint(plat::Surface& s, float mv, float logC, int colour);

} // namespace ise
