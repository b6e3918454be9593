/*
 * Turns numbers into text and text into numbers without the process locale. Output goes through
 * Decimal: toDecimal takes significant digits from to_chars, roundFraction rounds those decimal
 * digits half away from zero, and shortForm or applyPicture (with a Picture parsed from the format
 * text) lay them out. Input goes through readMantissa, which gathers sign, digits and point into a
 * plain string. leadingNumber adds the exponent, and parseDecimal converts the result with
 * from_chars, turning overflow into an infinity. The comma checks, the single and 16-bit
 * conversions and the date pictures build on these.
 */
#include "core/numtext.h"
#include "core/checked.h"

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cmath>
#include <limits>
#include <string>

namespace core {

namespace {

// Blanks, Tabs and line feeds are passed over anywhere in a number, even between its digits, both
// when reading and when checking a field.
bool isSkipped(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n'); }
bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// A value as decimal digits: value = 0.d1d2d3... x 10^exponent, digits without
// leading zeros (empty for zero).
struct Decimal {
    bool negative = false;
    std::string digits;
    int exponent = 0; // position of the decimal point relative to the digits
};

// With precision significant - 1 in scientific form, to_chars gives exactly `significant` digits,
// already rounded. The point is dropped and the exponent moved up by one. For example, 1234.5 at 7
// digits is "1.234500e+03", which gives digits "12345" and exponent 4. Zero and values that are
// not finite give an empty Decimal.
Decimal toDecimal(double value, int significant)
{
    Decimal d;
    if (value == 0 || !std::isfinite(value))
        return d;
    d.negative = value < 0;
    // to_chars ignores the process locale: the point stays a point on every desktop.
    char buf[64];
    const auto written = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific,
                                       significant - 1);
    // buf: d.ddddde[+-]xx
    std::string s(buf, written.ptr);
    std::size_t e = s.find('e');
    int exp10 = 0;
    const char* expText = s.c_str() + e + 1;
    if (*expText == '+')
        ++expText;
    std::from_chars(expText, s.c_str() + s.size(), exp10);
    for (std::size_t i = 0; i < e; ++i)
        if (s[i] != '.')
            d.digits.push_back(s[i]);
    d.exponent = exp10 + 1;
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
    return d;
}

// Rounds the decimal to keep `keep` digits after the first digit position `pos`
// from the point (pos = number of fraction digits wanted), halves away from zero.
void roundFraction(Decimal& d, int fractionDigits)
{
    if (d.digits.empty())
        return;
    // keep counts the digits left of the cut. Digits "314159" with exponent 1 and 2 fraction
    // digits keep 3 and become "314", that is 3.14. A negative keep means the first digit lies
    // past the rounding digit, so the value rounds to zero.
    int keep = d.exponent + fractionDigits; // digits that stay
    if (keep >= int(d.digits.size()))
        return;
    if (keep < 0) {
        d.digits.clear();
        return;
    }
    bool up = d.digits[std::size_t(keep)] >= '5';
    d.digits.resize(std::size_t(keep));
    if (up) {
        // A carry runs back through the nines, and when all of them were nines the number gains a
        // place. "9995" with exponent 3 and no fraction digits becomes "1" with exponent 4, that
        // is 1000.
        int i = keep - 1;
        while (i >= 0 && d.digits[std::size_t(i)] == '9') {
            d.digits[std::size_t(i)] = '0';
            --i;
        }
        if (i < 0) {
            d.digits.insert(d.digits.begin(), '1');
            d.exponent += 1;
        } else {
            d.digits[std::size_t(i)] += 1;
        }
    }
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
    if (d.digits.empty())
        d.exponent = 0;
}

// Rounds to `count` significant digits, halves away from zero.
void roundSignificant(Decimal& d, int count)
{
    // Asking for count - exponent fraction digits leaves count digits. 12345 (exponent 5) rounded
    // to 2 significant digits cuts at fraction -3 and gives "12", that is 12000.
    roundFraction(d, count - d.exponent);
}

// Positions outside the stored digits read as '0', so any integer or fraction place can be asked
// for. Position -1 is the units digit.
char digitAt(const Decimal& d, int position) // position: 0 = first digit after the point
{
    int index = d.exponent + position;
    if (index < 0 || index >= int(d.digits.size()))
        return '0';
    return d.digits[std::size_t(index)];
}

// Gives an empty text when exponent is 0 or below, which is why the short form shows 0.5 as " .5".
QString integerPart(const Decimal& d)
{
    QString out;
    for (int i = 0; i < d.exponent; ++i)
        out += QLatin1Char(digitAt(d, i - d.exponent));
    return out;
}

// Uses the exponent form when the scientific exponent is below -4 or at least the digit count.
// 12345678 as a single gives sciExp 7 >= 7 and shows " 1.234568E+07". 0.00001 gives sciExp -5 and
// shows " 1E-05". The exponent is padded to at least two digits.
QString shortForm(double value, int significant)
{
    Decimal d = toDecimal(value, significant);
    if (d.digits.empty())
        return QStringLiteral(" 0");
    QString body;
    int sciExp = d.exponent - 1;
    if (sciExp < -4 || sciExp >= significant) {
        body += QLatin1Char(d.digits[0]);
        if (d.digits.size() > 1)
            body += QLatin1Char('.') + QString::fromStdString(d.digits.substr(1));
        body += QString::asprintf("E%c%02d", sciExp < 0 ? '-' : '+', std::abs(sciExp));
    } else {
        body = integerPart(d);
        int fraction = int(d.digits.size()) - d.exponent;
        if (fraction > 0) {
            body += QLatin1Char('.');
            for (int i = 0; i < fraction; ++i)
                body += QLatin1Char(digitAt(d, i));
        }
    }
    return (d.negative ? QStringLiteral("-") : QStringLiteral(" ")) + body;
}

struct Picture {
    int minInt = 0;       // '0' placeholders before the point
    int minFrac = 0;      // '0' placeholders after the point
    int maxFrac = 0;      // all placeholders after the point
    bool point = false;
    bool scientific = false;
    bool expAlwaysSign = false;
    int minExpDigits = 1;
    bool intPlaceholder = false;
    bool grouping = false; // a ',' among the integer placeholders: thousands separators
};

// Reads in three stages: integer placeholders up to '.' or 'E', then fraction placeholders up to
// 'E', then the exponent's sign and its placeholder count. Characters it does not know are passed
// over and never reach the output. "#.00E-0" gives no shown integer zero, two fraction digits, a
// sign only on negative exponents and at least one exponent digit.
Picture parsePicture(QStringView p)
{
    Picture pic;
    int i = 0;
    for (; i < p.size(); ++i) {
        QChar c = p[i];
        if (c == QLatin1Char('0')) {
            ++pic.minInt;
            pic.intPlaceholder = true;
        } else if (c == QLatin1Char('#')) {
            pic.intPlaceholder = true;
        } else if (c == QLatin1Char(',')) {
            pic.grouping = true;
        } else if (c == QLatin1Char('.') || c == QLatin1Char('E') || c == QLatin1Char('e')) {
            break;
        }
    }
    if (i < p.size() && p[i] == QLatin1Char('.')) {
        pic.point = true;
        for (++i; i < p.size(); ++i) {
            QChar c = p[i];
            if (c == QLatin1Char('0')) {
                ++pic.minFrac;
                ++pic.maxFrac;
            } else if (c == QLatin1Char('#')) {
                ++pic.maxFrac;
            } else if (c == QLatin1Char('E') || c == QLatin1Char('e')) {
                break;
            }
        }
    }
    if (i < p.size() && (p[i] == QLatin1Char('E') || p[i] == QLatin1Char('e'))) {
        pic.scientific = true;
        ++i;
        if (i < p.size() && (p[i] == QLatin1Char('+') || p[i] == QLatin1Char('-'))) {
            pic.expAlwaysSign = p[i] == QLatin1Char('+');
            ++i;
        }
        int zeros = 0;
        for (; i < p.size() && (p[i] == QLatin1Char('0') || p[i] == QLatin1Char('#')); ++i)
            ++zeros;
        pic.minExpDigits = qMax(1, zeros);
    }
    return pic;
}

// Takes maxFrac digits, then drops trailing zeros but keeps at least the '0' count. With "#0.0#",
// 2.5 gives "5", 2.25 gives "25" and 2 gives "0".
QString fractionText(const Decimal& d, const Picture& pic)
{
    QString frac;
    for (int i = 0; i < pic.maxFrac; ++i)
        frac += QLatin1Char(digitAt(d, i));
    while (frac.size() > pic.minFrac && frac.endsWith(QLatin1Char('0')))
        frac.chop(1);
    return frac;
}

// The scientific branch rounds to one integer digit plus the fraction places, then sets exponent
// to 1 so that digitAt reads the fraction from the second digit onward. 12345 with "0.0E-0" rounds
// to "12" with exp10 4 and shows "1.2E4". Zero keeps exp10 at 0.
QString applyPicture(Decimal d, const Picture& pic)
{
    QString out;
    if (pic.scientific) {
        int exp10 = 0;
        if (!d.digits.empty()) {
            roundSignificant(d, 1 + pic.maxFrac);
            exp10 = d.exponent - 1;
            d.exponent = 1;
        }
        QString mantissa = d.digits.empty() ? QString(pic.minInt > 0 ? QStringLiteral("0") : QString())
                                            : QString(QLatin1Char(d.digits[0]));
        QString frac = fractionText(d, pic);
        out = mantissa;
        if (pic.point)
            out += QLatin1Char('.') + frac;
        out += QLatin1Char('E');
        if (exp10 < 0)
            out += QLatin1Char('-');
        else if (pic.expAlwaysSign)
            out += QLatin1Char('+');
        out += QString::number(std::abs(exp10)).rightJustified(pic.minExpDigits, QLatin1Char('0'));
    } else {
        // The fixed branch rounds at the fraction places the picture can show. It then pads the
        // integer part to the '0' count and, when the picture has ',', inserts a separator every
        // three digits from the right: 1234567 with "#,##0" gives "1,234,567".
        roundFraction(d, pic.maxFrac);
        QString integer = d.exponent > 0 ? integerPart(d) : QString();
        if (integer.size() < pic.minInt)
            integer = integer.rightJustified(pic.minInt, QLatin1Char('0'));
        if (pic.grouping)
            for (qsizetype at = integer.size() - 3; at > 0; at -= 3)
                integer.insert(at, QLatin1Char(','));
        out = integer;
        if (pic.point)
            out += QLatin1Char('.') + fractionText(d, pic);
    }
    // A value rounded away to nothing keeps its negative flag, so the sign is added only when
    // digits remain. -0.004 with "#0.00" gives "0.00", not "-0.00".
    if (d.negative && !d.digits.empty())
        out.prepend(QLatin1Char('-'));
    return out;
}

// The C-locale reading of the collected number: from_chars never takes the
// desktop's decimal sign. Overflow becomes an infinity of its sign, which stands for
// the overflow; underflow becomes a zero of its sign.
double parseDecimal(const std::string& s)
{
    // The sign is removed here and applied at the end, because from_chars does not take a leading
    // '+'. This way "-1E400" becomes minus infinity.
    const bool negative = !s.empty() && s[0] == '-';
    const char* first = s.c_str() + (!s.empty() && (s[0] == '-' || s[0] == '+') ? 1 : 0);
    const char* last = s.c_str() + s.size();
    double value = 0;
    const auto result = std::from_chars(first, last, value, std::chars_format::general);
    // from_chars leaves value untouched when the result is out of range, so the direction has to
    // be worked out from the text itself.
    if (result.ec == std::errc::result_out_of_range) {
        // Which way it went: the value is about 0.d x 10^(intDigits - k + exponent),
        // k being the place of the first non-zero digit.
        long long intDigits = 0;
        long long digitIndex = 0;
        long long firstSignificant = -1;
        bool afterPoint = false;
        const char* p = first;
        for (; p != last && *p != 'e'; ++p) {
            if (*p == '.') {
                afterPoint = true;
                continue;
            }
            if (*p != '0' && firstSignificant < 0)
                firstSignificant = digitIndex;
            ++digitIndex;
            if (!afterPoint)
                ++intDigits;
        }
        // The exponent is held back only far beyond any count of digits a text can
        // hold, so a long run of zeros before or after the point still moves the
        // value the way its exponent says.
        constexpr long long kExponentBound = 1'000'000'000'000'000LL;
        long long exp10 = 0;
        const char* e = std::find(first, last, 'e');
        if (e != last) {
            const char* digits = e + 1;
            const bool expNegative = digits != last && *digits == '-';
            if (digits != last && (*digits == '-' || *digits == '+'))
                ++digits;
            for (; digits != last && exp10 < kExponentBound; ++digits)
                exp10 = exp10 * 10 + (*digits - '0');
            if (expNegative)
                exp10 = -exp10;
        }
        // For example, "1e400" gives 1 - 0 + 400 > 0, which is an infinity. "0.001e-400" gives 1 -
        // 3 - 400 < 0, which is a zero.
        value = intDigits - firstSignificant + exp10 > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    }
    return negative ? -value : value;
}

} // namespace

void useLocaleFreeNumbers() { std::setlocale(LC_NUMERIC, "C"); }

namespace {

// The sign and digits at the start of a text, as leadingNumber reads them: blanks,
// Tabs and line feeds skipped, an optional sign, digits with at most one ".".
struct Mantissa {
    std::string text;
    int end = 0; // where reading stopped
    bool digits = false;
};

// Blanks are skipped before the sign, after it and between digits, so "- 1 2.5" collects "-12.5".
// A second '.' or any other character ends the reading. end is left past any blanks after the last
// digit, which is where leadingNumber looks for an exponent.
Mantissa readMantissa(QStringView text)
{
    Mantissa m;
    int& i = m.end;
    const int n = int(text.size());
    auto skip = [&] {
        while (i < n && isSkipped(text[i]))
            ++i;
    };
    skip();
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        m.text.push_back(char(text[i].unicode()));
        ++i;
    }
    bool point = false;
    for (;; ++i) {
        skip();
        if (i >= n)
            break;
        QChar c = text[i];
        if (isDigit(c)) {
            m.text.push_back(char(c.unicode()));
            m.digits = true;
        } else if (c == QLatin1Char('.') && !point) {
            m.text.push_back('.');
            point = true;
        } else {
            break;
        }
    }
    return m;
}

} // namespace

bool holdsNumber(QStringView text) { return readMantissa(text).digits; }

// The exponent may be written E, e, D or d and is handed to from_chars as 'e'. It is used only
// when at least one digit follows, so "12E" and "12E+" both read as 12. Blanks inside the exponent
// are skipped too, so "1 2E 3" reads as 12000.
double leadingNumber(QStringView text)
{
    const Mantissa m = readMantissa(text);
    if (!m.digits)
        return 0.0;
    std::string s = m.text;
    int i = m.end;
    const int n = int(text.size());
    while (i < n && isSkipped(text[i]))
        ++i;
    if (i < n && (text[i] == QLatin1Char('E') || text[i] == QLatin1Char('e') || text[i] == QLatin1Char('D')
                  || text[i] == QLatin1Char('d'))) {
        int j = i + 1;
        std::string e = "e";
        while (j < n && isSkipped(text[j]))
            ++j;
        if (j < n && (text[j] == QLatin1Char('+') || text[j] == QLatin1Char('-'))) {
            e.push_back(char(text[j].unicode()));
            ++j;
        }
        bool expDigits = false;
        for (; j < n; ++j) {
            if (isSkipped(text[j]))
                continue;
            if (!isDigit(text[j]))
                break;
            e.push_back(char(text[j].unicode()));
            expDigits = true;
        }
        if (expDigits)
            s += e;
    }
    return parseDecimal(s);
}

// NaN stays NaN. A value that fitsSingle refuses becomes an infinity of its sign, and any other
// value is narrowed by the ordinary conversion.
float saturatedSingle(double value)
{
    if (std::isnan(value))
        return std::numeric_limits<float>::quiet_NaN();
    if (!fitsSingle(value))
        return value < 0 ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
    return float(value);
}

bool isNumberText(QStringView text)
{
    // One pass, one look at each character: a damaged field of any length is judged
    // in time linear in it (a backtracking pattern took the square of it).
    enum class At { Start, Sign, Digits, PointAfterDigits, LonePoint, Fraction, Exponent, ExponentSign, ExponentDigits };
    At at = At::Start;
    for (const QChar c : text) {
        if (isSkipped(c))
            continue;
        const bool digit = isDigit(c);
        const bool sign = c == QLatin1Char('+') || c == QLatin1Char('-');
        const bool point = c == QLatin1Char('.');
        const bool exponent = c == QLatin1Char('E') || c == QLatin1Char('e') || c == QLatin1Char('D')
                              || c == QLatin1Char('d');
        switch (at) {
        case At::Start:
            if (sign) {
                at = At::Sign;
                continue;
            }
            [[fallthrough]];
        case At::Sign:
            if (digit)
                at = At::Digits;
            else if (point)
                at = At::LonePoint;
            else
                return false;
            break;
        case At::Digits:
            if (point)
                at = At::PointAfterDigits;
            else if (exponent)
                at = At::Exponent;
            else if (!digit)
                return false;
            break;
        case At::PointAfterDigits:
        case At::Fraction:
            if (digit)
                at = At::Fraction;
            else if (exponent)
                at = At::Exponent;
            else
                return false;
            break;
        case At::LonePoint:
            if (!digit)
                return false;
            at = At::Fraction;
            break;
        case At::Exponent:
            if (sign) {
                at = At::ExponentSign;
                continue;
            }
            [[fallthrough]];
        case At::ExponentSign:
        case At::ExponentDigits:
            if (!digit)
                return false;
            at = At::ExponentDigits;
            break;
        }
    }
    // Only states ending on a digit, or on a point after digits, accept. "5." and ".5" pass, while
    // ".", "-", "5E", "5E+" and the empty text fail.
    return at == At::Digits || at == At::PointAfterDigits || at == At::Fraction || at == At::ExponentDigits;
}

float leadingSingle(QStringView text) { return saturatedSingle(leadingNumber(text)); }

namespace {
// Every comma is checked, wherever it stands, even after the number ends. A comma followed (past
// blanks) by a digit refuses the text. A comma with only blanks after it refuses the text only
// when commaAtEndRefused is set. A comma followed by anything else is let through, so "118, x"
// reads as 118.
std::optional<double> numberWithoutComma(QStringView text, bool commaAtEndRefused)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != QLatin1Char(','))
            continue;
        qsizetype j = i + 1;
        while (j < text.size() && isSkipped(text[j]))
            ++j;
        if (j < text.size() ? isDigit(text[j]) : commaAtEndRefused)
            return std::nullopt;
    }
    return leadingNumber(text);
}

double orFault(std::optional<double> v)
{
    if (!v)
        throw ArithmeticError("decimal comma");
    return *v;
}
} // namespace

std::optional<double> typedNumber(QStringView text) { return numberWithoutComma(text, false); }
std::optional<double> enteredNumber(QStringView text) { return numberWithoutComma(text, true); }
double typedNumberOrFault(QStringView text) { return orFault(typedNumber(text)); }
double enteredNumberOrFault(QStringView text) { return orFault(enteredNumber(text)); }

std::optional<float> typedSingle(QStringView text)
{
    const std::optional<double> v = typedNumber(text);
    if (!v)
        return std::nullopt;
    return saturatedSingle(*v);
}

// The range check applies to the rounded value. 32767.5 rounds to 32768 and is refused, while
// -32768.4 rounds to -32768 and fits.
std::optional<qint16> toInt16(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    double r = std::nearbyint(value); // the default rounding mode takes halves to even
    if (r < -32768.0 || r > 32767.0)
        return std::nullopt;
    return qint16(r);
}

QString shortNumber(float value) { return shortForm(double(value), 7); }
QString shortNumber(double value) { return shortForm(value, 15); }
QString trimmedNumber(float value) { return shortNumber(value).trimmed(); }
QString trimmedNumber(double value) { return shortNumber(value).trimmed(); }

QString formatNumber(double value, QStringView picture)
{
    if (!std::isfinite(value))
        return QString(); // no picture holds an infinity: shown as missing, never as "0.0"
    // The value is first cut to 15 digits by to_chars, then rounded half away from zero on those
    // decimal digits. 2.675 is held slightly below 2.675 but reads as 2.67500000000000, so "#0.00"
    // shows "2.68".
    return applyPicture(toDecimal(value, 15), parsePicture(picture));
}

QString formatNumber(float value, QStringView picture)
{
    if (!std::isfinite(value))
        return QString();
    // A single is widened and cut to 7 digits. 0.1f therefore reads as 0.1, not 0.100000001490116,
    // and "0.000000000" shows "0.100000000".
    return applyPicture(toDecimal(double(value), 7), parsePicture(picture));
}

// Finiteness is tested at single precision, but the conversion uses the double reading. "37" gives
// 37 x 1.8 + 32 = 98.6, shown as "98.6". A text without a number reads as 0 and shows "32.0".
QString calibrationFahrenheitText(QStringView celsius)
{
    if (!std::isfinite(leadingSingle(celsius)))
        return QString();
    return formatNumber(leadingNumber(celsius) * 1.8 + 32, u"#0.0");
}

// Letters are matched in runs regardless of case, and each run prints one field. "d" gives 5 and
// "dd" gives 05. A year run of four or more letters prints the full year; a shorter one prints two
// digits. An m run means minutes when an h run came before it with only literals between, so in
// "dd/mm/yyyy hh:mm" the first mm is the month and the second the minutes.
QString formatDateTime(const QDateTime& when, QStringView picture)
{
    const QDate date = when.date();
    const QTime time = when.time();
    QString out;
    bool afterHour = false;
    int i = 0;
    auto run = [&](QChar c) {
        int k = i;
        while (k < picture.size() && picture[k].toLower() == c)
            ++k;
        int len = k - i;
        i = k;
        return len;
    };
    while (i < picture.size()) {
        QChar c = picture[i].toLower();
        if (c == QLatin1Char('d')) {
            int len = run(c);
            out += len >= 2 ? QString::asprintf("%02d", date.day()) : QString::number(date.day());
        } else if (c == QLatin1Char('y')) {
            int len = run(c);
            out += len >= 4 ? QString::number(date.year()) : QString::asprintf("%02d", date.year() % 100);
        } else if (c == QLatin1Char('h')) {
            int len = run(c);
            out += len >= 2 ? QString::asprintf("%02d", time.hour()) : QString::number(time.hour());
            afterHour = true;
            continue;
        } else if (c == QLatin1Char('m') || c == QLatin1Char('n')) {
            int len = run(c);
            bool minutes = c == QLatin1Char('n') || afterHour;
            int v = minutes ? time.minute() : date.month();
            out += len >= 2 ? QString::asprintf("%02d", v) : QString::number(v);
        } else if (c == QLatin1Char('s')) {
            int len = run(c);
            out += len >= 2 ? QString::asprintf("%02d", time.second()) : QString::number(time.second());
        } else {
            out += picture[i];
            ++i;
            continue; // separators keep the hour context ("hh:mm")
        }
        afterHour = false;
    }
    return out;
}

QString dateTimePicture(qint16 dateFormat)
{
    return dateFormat == 0 ? QStringLiteral("dd/mm/yyyy hh:mm") : QStringLiteral("mm/dd/yyyy hh:mm");
}

} // namespace core
