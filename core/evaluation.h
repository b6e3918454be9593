#pragma once
// Turning raw interface readings into what the measuring screens show.
#include <QtGlobal>

namespace core {

// Moving average over AverageWindow(1..AverageCount); a non-zero takeReading
// shifts the reading in first.
float fncMovingAverage(qint16 takeReading, float reading);

// °C of a temperature sensor's raw value, by the sensor table; a negative result
// means the sensor is not working.
float fncSensorToCelsius(float raw);

// pH of a potential through the buffer calibration of electrode 1 or 2. Bad
// calibration data (fewer than two buffers, equal buffer pH, zero slope) stops the
// measuring timer of the screen of ActiveFormNumber, shows "Bad calibration data,
// please re-do the calibration" unless it was shown since that screen last started,
// and returns 0.
float fncPhFromMv(qint16 electrode, qint16 bufferCount, float mV);
// A screen that starts measuring lets the bad-calibration message show again.
void rearmBadCalibrationMessage();
// How many conversions found a bad pH calibration so far: a caller compares the
// count before and after a conversion to tell a failed one from a pH of 0.
quint64 badCalibrationCount();

// pH moved about pH 7 from the calibration to the sample temperature (°C).
// A sample temperature of -273.15 °C raises ArithmeticError.
float fncPhTemperatureCorrection(float pH, float calibrationTemperature, float sampleTemperature);
} // namespace core
