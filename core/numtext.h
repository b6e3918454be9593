#pragma once
// The number and date text rules every screen and file shares: the leading-number
// reading of a text, 16-bit rounding, the short number form and the picture formats.
// None of them follows the process locale: "." is the decimal sign on every desktop.
#include <QDateTime>
#include <QString>
#include <QStringView>
#include <optional>

namespace core {

// Reads the number at the start of a text: blanks, Tabs and line feeds are skipped,
// then an optional sign, digits with at most one ".", and an optional exponent.
// Reading stops at the first character that cannot continue the number; a text that
// does not begin with a number reads as 0. A number beyond the range of a double
// ("1E400") reads as an infinity of its sign, never as 0, so every range check and
// checked conversion refuses it as the overflow it is.
double leadingNumber(QStringView text);

// Whether a text holds a number at all: a digit before the first character that
// ends leadingNumber's reading. An empty text, "x", "-" or "." hold none (and read
// as 0); ".5" and " -3" do.
bool holdsNumber(QStringView text);

// A number the user typed into a box: its leading number, or nothing when the text
// holds a decimal comma (a "," followed by a digit, as in "118,5" or ",5"). Such an
// entry is refused as the box refuses any other bad entry: reading "118,5" as 118, or
// as 118.5 on some desktops only, would give a number the user did not mean or one
// that depends on the desktop. Files do not go through here: their fields keep
// leadingNumber's rule.
std::optional<double> typedNumber(QStringView text);
// The same in single precision, as leadingSingle reads it.
std::optional<float> typedSingle(QStringView text);
// A number entered (Enter or OK) in a box whose keys bring a message for a comma:
// typedNumber's rule, and a comma at the end refused too. That message takes the
// keys typed after the comma, so "118,5" typed at speed reaches the box as "118,".
std::optional<double> enteredNumber(QStringView text);
// The typed number for a box that refuses bad entries with its out-of-range
// message: a decimal comma raises core::ArithmeticError, as an overflow does.
double typedNumberOrFault(QStringView text);
// The same by enteredNumber's rule.
double enteredNumberOrFault(QStringView text);

// Sets the C library's number conversions to the C locale. Qt's application object
// takes the whole locale from the environment; called right after it is made, so
// nothing that formats or reads through the C library follows the desktop's
// decimal sign.
void useLocaleFreeNumbers();

// True when the text is one number and nothing else, as a file's number field
// holds it: the characters leadingNumber skips aside, an optional sign, digits with
// at most one ".", and an optional exponent (E or D, optional sign, digits).
bool isNumberText(QStringView text);

// The leading number as a single-precision value. A number beyond single
// precision ("1E41") becomes an infinity of its sign instead of an undefined
// conversion, so a range check refuses it and core::toSingle raises overflow.
float leadingSingle(QStringView text);
// The same for a value already read: finite values beyond single become infinities.
float saturatedSingle(double value);

// Rounds to the nearest whole number, a half to the even one; nothing when the
// result does not fit a signed 16-bit value (or the value is not finite).
std::optional<qint16> toInt16(double value);

// The short number form: a blank before a value that is not negative, "-" before a
// negative one, no zero before the point of a value below 1 (" .5", "-.5").
// Single values show at most 7 significant digits, double values 15; very large or
// small magnitudes use the exponent form (" 1.234568E+07", " 1E-05").
QString shortNumber(float value);
QString shortNumber(double value);
// The short form without its leading blank.
QString trimmedNumber(float value);
QString trimmedNumber(double value);

// Fixed picture formats: "#0.00", "#.00", "0.00", "00.00", "##0.00", "#0.0",
// "#0.0000", "#.00E-0", "0.0E-0" and the like. '0' is a digit always shown, '#'
// one shown only when significant; halves round away from zero. Single values are
// taken at 7 significant digits first, doubles at 15, as they display. A value that
// is not finite gives an empty text: it is shown as missing, never as a number.
QString formatNumber(double value, QStringView picture);
QString formatNumber(float value, QStringView picture);
// A Celsius temperature text in Fahrenheit ("#0.0"), as the calibration records
// show it; empty for a temperature beyond single precision, which has none to show.
QString calibrationFahrenheitText(QStringView celsius);

// Date and time pictures: dd, d, mm, m (month, or minutes after an hour), yyyy, yy,
// hh, h, nn, ss, and literal separators.
QString formatDateTime(const QDateTime& when, QStringView picture);

// "dd/mm/yyyy hh:mm" for date format 0, "mm/dd/yyyy hh:mm" otherwise.
QString dateTimePicture(qint16 dateFormat);

} // namespace core
