/*
 * Fills the ion-name, molecular-weight, method-title and sensor tables in the shared state, and
 * converts between ppm and molar and between °C and °F. The ion tables share one index (0..25),
 * which also checks every conversion's ion.
 */
#include "core/tables.h"
#include "core/numtext.h"
#include "core/state.h"

namespace core {

namespace {
// Rejects -1 (no ion) and every index past the 26 table rows before any array is read.
bool validIon(qint16 ion) { return ion >= 0 && ion < kIonCount; }
}

void BuildIonNameTable()
{
    // The order fixes the ion indices: "pH(Hydrogen)" sits at kPhIon (24) and "Custom" at
    // kCustomIon (25).
    static const char* const names[kIonCount] = {
        "Ag", "Ba", "Br", "Ca", "Cd", "Cl", "ClO4", "CN", "CO3", "Cu", "F", "H", "Hg",
        "I", "K", "Na", "NH3", "NH4", "NO2", "NO3", "OH", "Pb", "S", "SCN", "pH(Hydrogen)", "Custom",
    };
    for (int i = 0; i < kIonCount; ++i)
        state().ions.IonNames[std::size_t(i)] = QString::fromLatin1(names[i]);
}

void BuildMolecularWeightTable()
{
    // Same order as the names. The custom ion starts at kDefaultCustomWeight and pH at 1.
    static const float weights[kIonCount] = {
        107.8682f, 137.327f, 79.904f, 40.078f, 112.41f, 35.4527f, 99.4506f, 26.0179f, 60.0094f,
        63.546f, 18.9984f, 1.0079f, 200.59f, 126.9044f, 39.0983f, 22.9898f, 17.03061f, 18.0386f,
        46.0055f, 62.0049f, 17.00737f, 207.19f, 32.066f, 58.0819f, 1.0f, kDefaultCustomWeight,
    };
    for (int i = 0; i < kIonCount; ++i)
        state().ions.MolecularWeights[std::size_t(i)] = weights[i];
}

void BuildMethodTitleTable()
{
    static const char* const titles[8] = {
        "Calibration", "Direct Potentiometry", "Standard Addtion", "Sample Addtion",
        "Selectivity", "Conversion of Concentration", "Activity Cofficients", "pH Measurement",
    };
    for (int i = 0; i < 8; ++i)
        state().help.MethodTitles[std::size_t(i)] = QString::fromLatin1(titles[i]);
    state().help.HelpSheetTitle = QStringLiteral("  Help Sheet and Note pad");
}

void BuildSensorTable()
{
    // Paired by index, so SensorRaw[i] goes with SensorCelsius[i]. The raw values fall as the
    // temperature rises.
    static const float raw[10] = {966.8f, 894.0f, 799.6f, 745.8f, 688.7f, 570.8f, 456.9f, 355.9f, 271.9f, 205.5f};
    static const float celsius[10] = {0, 10, 20, 25, 30, 40, 50, 60, 70, 80};
    for (int i = 0; i < 10; ++i) {
        state().sensor.SensorRaw[std::size_t(i)] = raw[i];
        state().sensor.SensorCelsius[std::size_t(i)] = celsius[i];
    }
}

// For example, 35.4527 ppm of Cl (ion 5, weight 35.4527) gives 35.4527 / 35452.7 = 0.001 molar.
float fncPpmToMolar(double ppm, qint16 ion)
{
    if (!validIon(ion))
        return 0.0f;
    double weight = double(state().ions.MolecularWeights[std::size_t(ion)]);
    if (!(weight > 0))
        return 0.0f;
    return float(ppm / (weight * 1000.0));
}

// No weight check here: a zero weight only multiplies to 0, with no division to fail.
double fncMolarToPpm(double molar, qint16 ion)
{
    if (!validIon(ion))
        return 0.0;
    return molar * 1000.0 * double(state().ions.MolecularWeights[std::size_t(ion)]);
}

// For example, 25 °C gives 25 × 1.8 + 32 = 77 °F. It is worked in double and then saturated to
// single precision.
float fncCelsiusToFahrenheit(float celsius) { return saturatedSingle(double(celsius) * 1.8 + 32.0); }
float fncFahrenheitToCelsius(float fahrenheit) { return saturatedSingle((double(fahrenheit) - 32.0) / 1.8); }

} // namespace core
