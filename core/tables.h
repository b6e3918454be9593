#pragma once
// The ion, method-title and temperature-sensor tables, and the unit conversions.
#include <QtGlobal>

namespace core {

inline constexpr int kIonCount = 26;
inline constexpr int kPhIon = 24;
inline constexpr int kCustomIon = 25;
inline constexpr float kDefaultCustomWeight = 100.0f;

void BuildIonNameTable();
void BuildMolecularWeightTable();
void BuildMethodTitleTable();
void BuildSensorTable();

// ppm / (weight x 1000); 0 for no ion (-1), for an ion outside the table and for a
// weight that is not above 0, so no conversion ever divides by zero.
float fncPpmToMolar(double ppm, qint16 ion);
// molar x 1000 x weight; 0 for no ion or an ion outside the table.
double fncMolarToPpm(double molar, qint16 ion);
// A temperature beyond single precision, or one whose conversion is, gives an
// infinity of its sign.
float fncCelsiusToFahrenheit(float celsius);
float fncFahrenheitToCelsius(float fahrenheit);

} // namespace core
