/*
 * Drives the number-text routines of core through Qt Test's data-driven slots: each *_data slot
 * fills a table of rows, and its paired slot fetches one row at a time and compares the routine's
 * result with it. The tables cover reading the leading number of a text, judging a whole field as
 * a number, narrowing to single precision, telling an empty read from a zero, refusing decimal
 * commas in typed and entered boxes, rounding to a 16-bit integer, short and picture formatting,
 * date pictures and the temperature shown in the other unit's box. initTestCase switches the C
 * library to the environment's locale before any row runs, so every expected digit must hold under
 * a decimal-comma locale too.
 */
#include "core/checked.h"
#include "core/numtext.h"
#include "core/temperaturetext.h"
#include "tests/common/testsupport.h"

#include <clocale>
#include <limits>

using namespace core;

// Qt Test runs each private slot X once per row added by X_data, and QFETCH reads that row's
// columns by the names declared with addColumn.
class NumTextTest : public QObject {
    Q_OBJECT
private slots:
    // The rules run under the desktop's own locale for the C library, as Qt's
    // application object sets it from the environment: a decimal-comma desktop
    // (the runs under de_DE and fr_FR) must not change a digit.
    void initTestCase() { std::setlocale(LC_ALL, ""); }
    // Runs once after the last test slot, so the locale set in initTestCase stays in force for
    // every row of every test.
    void cleanupTestCase() { useLocaleFreeNumbers(); }

    // Rows for leadingNumber, which reads as much of a number as the text starts with and stops at
    // the first character that cannot continue it. The rows therefore show what ends a number, not
    // what rejects the text.
    void leading_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("plain") << "12" << 12.0;
        QTest::newRow("letters after") << "12abc" << 12.0;
        QTest::newRow("blank-led fraction") << " .5" << 0.5;
        QTest::newRow("negative fraction") << "-.5" << -0.5;
        // Blanks are skipped inside the number as well as in front of it, so " 1 2.5" joins its
        // digits into 12.5.
        QTest::newRow("blanks inside") << " 1 2.5" << 12.5;
        QTest::newRow("tab and line feed") << "\t\n7" << 7.0;
        QTest::newRow("second point stops") << "1.2.3" << 1.2;
        QTest::newRow("exponent") << "1.5E3" << 1500.0;
        QTest::newRow("negative exponent") << "25e-2x" << 0.25;
        // An exponent letter with no digits after it is dropped without spoiling the mantissa, so
        // "3E" reads as 3.
        QTest::newRow("bare exponent letter") << "3E" << 3.0;
        QTest::newRow("not a number") << "abc" << 0.0;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("sign only") << "-" << 0.0;
        // The comma ends the number even under a decimal-comma locale, so "2,5" gives 2, not 2.5.
        QTest::newRow("comma is no point") << "2,5" << 2.0;
        QTest::newRow("plus sign") << "+4" << 4.0;
        QTest::newRow("potential") << "118.5" << 118.5;
        QTest::newRow("slope") << "59.16" << 59.16;
        QTest::newRow("trailing point") << "5." << 5.0;
        QTest::newRow("leading zeros") << "007.25" << 7.25;
        // D marks an exponent just as E does: 2.5 times 10 to the -3 is 0.0025.
        QTest::newRow("D exponent") << "2.5D-3" << 0.0025;
        QTest::newRow("largest double") << "1.7976931348623157E308" << std::numeric_limits<double>::max();
        // 1000 times 10^306 is 1E309, past the largest double near 1.8E308, so the result is an
        // infinity even though the exponent alone would fit.
        QTest::newRow("overflow by the mantissa") << "1000E306" << qInf();
        // 0.0001E312 is 1E308, inside the range. The exponent alone would overflow, so the digits
        // and the exponent must be combined before the range is judged.
        QTest::newRow("fraction far out") << "0.0001E312" << 1E308;
        // 0.00001E-320 is 1E-325, below the smallest subnormal double near 4.9E-324, so it reads
        // 0.
        QTest::newRow("underflow by the mantissa") << "0.00001E-320" << 0.0;
        // Leading zeros in the exponent add nothing to it: the exponent is 400 and the value
        // overflows to an infinity.
        QTest::newRow("long exponent") << "1E0000000000000000400" << qInf();
        // Overflow is kept as an infinity for the reader's checks; underflow is 0.
        QTest::newRow("overflow") << "1E400" << qInf();
        // The infinity keeps the sign written in the text.
        QTest::newRow("negative overflow") << "-1E400" << -qInf();
        QTest::newRow("underflow") << "1E-400" << 0.0;
    }

    // A run of zeros longer than any exponent a double needs still counts, on either
    // side of the point: the digits and the exponent together say where the value is.
    void longDigitRuns_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        // zeros holds 100000 digits, and each row pairs it with an exponent of about that size.
        // Neither the run nor the exponent alone decides the value.
        const QString zeros(100000, QLatin1Char('0'));
        // 1 followed by 100000 zeros is 1E100000; with E-1000000 that is 1E-900000, which
        // underflows to 0.
        QTest::newRow("whole run, far smaller exponent") << "1" + zeros + "E-1000000" << 0.0;
        // A point, 100000 zeros and then 1 is 1E-100001; times 1E1000000 that is 1E899999, far
        // past the double range.
        QTest::newRow("fraction run, far larger exponent") << "0." + zeros + "1E1000000" << qInf();
        QTest::newRow("negative fraction run, far larger exponent") << "-0." + zeros + "1E1000000" << -qInf();
        // An exponent too long for a 64-bit integer must still count as a huge negative power
        // rather than wrap around, so the value stays 0.
        QTest::newRow("whole run, exponent beyond 64 bits")
            << "1" + zeros + "E-99999999999999999999999" << 0.0;
        // 1E100000 times 1E-100000 is exactly 1, so the run and the exponent must cancel without
        // losing precision.
        QTest::newRow("whole run, matching exponent") << "1" + zeros + "E-100000" << 1.0;
        // 1E-100001 times 1E100001 is 1.
        QTest::newRow("fraction run, matching exponent") << "0." + zeros + "1E100001" << 1.0;
        // 1E100000 times 1E-99690 is 1E310, beyond the largest double.
        QTest::newRow("whole run, overflow by 10") << "1" + zeros + "E-99690" << qInf();
        // 1E-100001 times 1E99600 is 1E-401, below the smallest double, so the value is 0.
        QTest::newRow("fraction run, underflow by the run") << "0." + zeros + "1E99600" << 0.0;
    }
    void longDigitRuns()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        QCOMPARE(leadingNumber(text), value);
    }

    // A file's number field holds one number and nothing else, blanks aside; a
    // damaged field of any length is judged at once.
    void numberText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("number");
        // Blanks may fall between any two parts of the field, even inside the exponent. A carriage
        // return, a comma, a second point, a second exponent or a sign after the digits makes the
        // field no number. Unlike leadingNumber, an exponent letter here needs digits after it, so
        // "5e" and "5e+" are refused.
        const struct {
            const char* text;
            bool number;
        } rows[] = {{"5", true},       {"+5", true},       {"-5.", true},     {".5", true},      {"5.5E3", true},
                    {"5.e-3", true},   {"1D+2", true},     {".5d3", true},    {" 1 2 . 5 e - 3 ", true},
                    {"\t-25\n", true}, {"", false},        {" ", false},      {".", false},      {"+", false},
                    {"-.", false},     {"5e", false},      {"5e+", false},    {".e3", false},    {"e5", false},
                    {"1.2.3", false},  {"1e2.5", false},   {"++1", false},    {"1e--2", false},  {"1x", false},
                    {"5,5", false},    {"25\r", false},    {"1e2e3", false},  {"5-", false}};
        for (const auto& r : rows)
            QTest::newRow(*r.text ? r.text : "empty") << QString::fromLatin1(r.text) << r.number;
        // A million-digit run is still a number. The rows ending in x put the bad character only
        // after a million-digit mantissa, fraction or exponent, so the whole field must be scanned
        // before it is refused.
        const QString digits(1000000, QLatin1Char('7'));
        QTest::newRow("a million digits") << digits << true;
        QTest::newRow("a million digits and an x") << digits + QLatin1Char('x') << false;
        QTest::newRow("a million digits, a point, a million and an x")
            << digits + QLatin1Char('.') + digits + QLatin1Char('x') << false;
        QTest::newRow("a million exponent digits and an x") << "1e" + digits + QLatin1Char('x') << false;
    }
    void numberText()
    {
        QFETCH(QString, text);
        QFETCH(bool, number);
        QCOMPARE(core::isNumberText(text), number);
    }

    // Into single precision: beyond its range an infinity of the sign, never an
    // undefined conversion; its own largest value stays.
    void leadingSingle_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<float>("value");
        QTest::newRow("plain") << "22.5" << 22.5f;
        QTest::newRow("beyond single") << "1E41" << std::numeric_limits<float>::infinity();
        // -3.5E38 lies just past the largest float, about 3.4028235E38, yet well inside a double,
        // so only the narrowing overflows.
        QTest::newRow("negative beyond single") << "-3.5E38" << -std::numeric_limits<float>::infinity();
        // 3.4028234E38 rounds to the largest float instead of overflowing.
        QTest::newRow("largest single") << "3.4028234E38" << std::numeric_limits<float>::max();
        // A text that is already infinite as a double stays infinite as a float.
        QTest::newRow("beyond double") << "1E400" << std::numeric_limits<float>::infinity();
        // 1E-50 is below the smallest float subnormal, near 1.4E-45, so it narrows to 0.
        QTest::newRow("below single's smallest") << "1E-50" << 0.0f;
    }
    void leadingSingle()
    {
        QFETCH(QString, text);
        QFETCH(float, value);
        QCOMPARE(core::leadingSingle(text), value);
    }
    void leading()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        QCOMPARE(leadingNumber(text), value);
    }

    // A text that holds no number reads as 0 like "0" does; only this tells them apart.
    void holdsNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("holds");
        QTest::newRow("empty") << "" << false;
        QTest::newRow("blanks") << "  " << false;
        QTest::newRow("letter") << "x" << false;
        // The read stops at the letter before reaching any digit, so "x7" holds no number even
        // though it contains one.
        QTest::newRow("letter before digits") << "x7" << false;
        QTest::newRow("sign only") << "-" << false;
        QTest::newRow("point only") << "." << false;
        QTest::newRow("sign and point") << "-." << false;
        QTest::newRow("exponent without mantissa") << "E5" << false;
        QTest::newRow("zero") << "0" << true;
        QTest::newRow("blank-led negative fraction") << " -.5" << true;
        QTest::newRow("letters after") << "25x" << true;
        // A point with a digit before it counts as a number, but a point alone does not.
        QTest::newRow("trailing point") << "5." << true;
    }
    void holdsNumber()
    {
        QFETCH(QString, text);
        QFETCH(bool, holds);
        QCOMPARE(core::holdsNumber(text), holds);
    }

    // A number typed into a box: a decimal comma is refused, never cut at the comma.
    void typed_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<double>("value");
        // A comma is refused only when digits follow it, even after a blank. A comma at the end or
        // before a letter just ends the number, so "118," reads as 118.
        QTest::newRow("decimal comma") << "118,5" << true << 0.0;
        QTest::newRow("comma before the digits") << ",5" << true << 0.0;
        QTest::newRow("comma then blank") << "118, 5" << true << 0.0;
        QTest::newRow("negative with exponent") << "-2,5E3" << true << 0.0;
        QTest::newRow("thousands comma") << "1,000" << true << 0.0;
        QTest::newRow("point") << "118.5" << false << 118.5;
        QTest::newRow("comma at the end") << "118," << false << 118.0;
        QTest::newRow("comma before a letter") << "7,x" << false << 7.0;
        QTest::newRow("empty") << "" << false << 0.0;
        QTest::newRow("letters") << "abc" << false << 0.0;
        // Overflow is not a refusal: 1E400 comes back as an infinity, and typedSingle gives a
        // float infinity.
        QTest::newRow("overflow kept") << "1E400" << false << qInf();
    }
    void typed()
    {
        QFETCH(QString, text);
        QFETCH(bool, refused);
        QFETCH(double, value);
        // The double reader and the single reader must refuse the same texts. The single result is
        // compared with the row's double narrowed to float, so 118.5 is checked as 118.5f.
        const std::optional<double> v = typedNumber(text);
        QCOMPARE(!v.has_value(), refused);
        if (v)
            QCOMPARE(*v, value);
        const std::optional<float> single = typedSingle(text);
        QCOMPARE(!single.has_value(), refused);
        if (single)
            QCOMPARE(*single, float(value));
    }

    // A box whose keys bring a message for the comma: that message takes the keys
    // typed after it, so what is left of "118,5" is "118,", refused on Enter too.
    void entered_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<double>("value");
        // Unlike typedNumber, a trailing comma is refused here, with or without a blank after it.
        // A comma before a letter still reads the number before it.
        QTest::newRow("comma at the end") << "118," << true << 0.0;
        QTest::newRow("comma and a blank at the end") << "-2, " << true << 0.0;
        QTest::newRow("comma alone") << "," << true << 0.0;
        QTest::newRow("decimal comma") << "118,5" << true << 0.0;
        QTest::newRow("comma before a letter") << "7,x" << false << 7.0;
        QTest::newRow("point") << "118.5" << false << 118.5;
    }
    void entered()
    {
        QFETCH(QString, text);
        QFETCH(bool, refused);
        QFETCH(double, value);
        const std::optional<double> v = core::enteredNumber(text);
        QCOMPARE(!v.has_value(), refused);
        if (v)
            QCOMPARE(*v, value);
        // enteredNumberOrFault must refuse the same texts by throwing core::ArithmeticError, and
        // return the same value for the rest.
        if (refused)
            QVERIFY_THROWS_EXCEPTION(core::ArithmeticError, core::enteredNumberOrFault(text));
        else
            QCOMPARE(core::enteredNumberOrFault(text), value);
    }

    void int16_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("expected"); // 99999 = does not fit
        // A half rounds to the even neighbour, so 2.5 gives 2 and 3.5 gives 4; 2.6 rounds up as
        // usual.
        QTest::newRow("2.5 to even") << 2.5 << 2;
        QTest::newRow("3.5 to even") << 3.5 << 4;
        QTest::newRow("-2.5 to even") << -2.5 << -2;
        QTest::newRow("2.6 up") << 2.6 << 3;
        QTest::newRow("max") << 32767.0 << 32767;
        QTest::newRow("min") << -32768.0 << -32768;
        // 32767.5 rounds to the even 32768, one past the int16 maximum, so it does not fit.
        QTest::newRow("rounds over max") << 32767.5 << 99999;
        QTest::newRow("over") << 40000.0 << 99999;
        QTest::newRow("under") << -32769.0 << 99999;
    }
    void int16()
    {
        QFETCH(double, value);
        QFETCH(int, expected);
        // toInt16 returns an empty optional when the value does not fit. value_or(-1) only matters
        // when a row that expects a fit gets none, and then the comparison fails.
        auto r = toInt16(value);
        if (expected == 99999)
            QVERIFY(!r.has_value());
        else
            QCOMPARE(int(r.value_or(-1)), expected);
    }

    void shortForm_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("single");
        QTest::addColumn<QString>("text");
        // A value that is not negative starts with a blank where the minus sign would go, and a
        // zero before the point is left out: 0.5 becomes " .5".
        QTest::newRow("half") << 0.5 << true << " .5";
        QTest::newRow("minus half") << -0.5 << true << "-.5";
        QTest::newRow("zero") << 0.0 << true << " 0";
        QTest::newRow("whole") << 100.0 << true << " 100";
        QTest::newRow("negative whole") << -3.0 << true << "-3";
        QTest::newRow("single digits") << 6.941 << true << " 6.941";
        // Single precision prints 7 significant digits and double prints 15, so one third gives
        // .3333333 or .333333333333333.
        QTest::newRow("single 1/3") << 1.0 / 3 << true << " .3333333";
        QTest::newRow("double 1/3") << 1.0 / 3 << false << " .333333333333333";
        // 12345678 has 8 digits, more than single precision shows, so it switches to exponent form
        // with 7 digits and a signed two-digit exponent.
        QTest::newRow("large single") << 12345678.0 << true << " 1.234568E+07";
        // 0.00001 switches to exponent form, while 0.0001 stays in fixed form.
        QTest::newRow("small single") << 0.00001 << true << " 1E-05";
        QTest::newRow("small fixed") << 0.0001 << true << " .0001";
        QTest::newRow("mixed") << 22.5 << true << " 22.5";
        QTest::newRow("one and a half") << 1.5 << true << " 1.5";
        QTest::newRow("double fraction") << -59.16 << false << "-59.16";
        QTest::newRow("double exponent") << 2.5E-20 << false << " 2.5E-20";
    }
    void shortForm()
    {
        QFETCH(double, value);
        QFETCH(bool, single);
        QFETCH(QString, text);
        QCOMPARE(single ? shortNumber(float(value)) : shortNumber(value), text);
    }

    void picture_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("single");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("text");
        QTest::newRow("#0.00") << 12.345 << false << "#0.00" << "12.35";
        QTest::newRow("#0.00 small") << 0.5 << false << "#0.00" << "0.50";
        QTest::newRow("#0.00 negative") << -3.14159 << false << "#0.00" << "-3.14";
        // 2.675 given as a single must show 2.68, rounding the half away from zero.
        QTest::newRow("#0.00 half away") << 2.675 << true << "#0.00" << "2.68";
        // -0.001 rounds to zero and shows with no minus sign.
        QTest::newRow("#0.00 tiny negative") << -0.001 << false << "#0.00" << "0.00";
        // With # before the point a zero whole part is dropped, so 0.5 shows as .50, whereas #0.00
        // keeps it as 0.50.
        QTest::newRow("#.00 below 1") << 0.5 << false << "#.00" << ".50";
        QTest::newRow("#.00 zero") << 0.0 << false << "#.00" << ".00";
        QTest::newRow("#.00 pH") << 14.0 << false << "#.00" << "14.00";
        QTest::newRow("#.00 negative") << -0.25 << false << "#.00" << "-.25";
        QTest::newRow("0.00") << 3.0 << false << "0.00" << "3.00";
        // Each 0 left of the point forces a digit, so 3.14159 is padded to 03.14. A longer whole
        // part still shows in full, as in 123.46.
        QTest::newRow("00.00") << 3.14159 << false << "00.00" << "03.14";
        QTest::newRow("00.00 large") << 123.456 << false << "00.00" << "123.46";
        QTest::newRow("##0.00") << 7.0 << false << "##0.00" << "7.00";
        QTest::newRow("#0.0") << 98.6 << true << "#0.0" << "98.6";
        QTest::newRow("#0.0 rounds") << 22.25 << false << "#0.0" << "22.3";
        QTest::newRow("#0.0000") << 400.78 << true << "#0.0000" << "400.7800";
        // Rounding 9.999 to two places carries into a new whole digit, giving 10.00.
        QTest::newRow("#0.00 carry") << 9.999 << false << "#0.00" << "10.00";
        // With E-0 the mantissa is scaled to one digit before the point, and the exponent is shown
        // with no plus sign or padding: 0.0282066 becomes 2.82E-2.
        QTest::newRow("#.00E-0") << 0.0282066 << true << "#.00E-0" << "2.82E-2";
        QTest::newRow("#.00E-0 large") << 12345.0 << false << "#.00E-0" << "1.23E4";
        // 0.009999 first rounds to 10.00E-3 and must be renormalised to 1.00E-2.
        QTest::newRow("#.00E-0 carry") << 0.009999 << false << "#.00E-0" << "1.00E-2";
        QTest::newRow("#.00E-0 negative") << -0.001 << false << "#.00E-0" << "-1.00E-3";
        QTest::newRow("0.0E-0") << 0.00012 << false << "0.0E-0" << "1.2E-4";
        // Zero under an exponent picture follows the # rule and shows as .00E0.
        QTest::newRow("#.00E-0 zero") << 0.0 << false << "#.00E-0" << ".00E0";
        // A comma in the picture groups the whole part by thousands; 1234567.5 rounds to
        // 1,234,568.
        QTest::newRow("#,##0 thousands") << 833333.33 << false << "#,##0" << "833,333";
        QTest::newRow("#,##0 millions") << 1234567.5 << false << "#,##0" << "1,234,568";
        QTest::newRow("#,##0 below 1000") << 100.4 << false << "#,##0" << "100";
        QTest::newRow("#,##0.00") << -2100.0 << false << "#,##0.00" << "-2,100.00";
        QTest::newRow("#,##0.00 small") << 0.4 << true << "#,##0.00" << "0.40";
        QTest::newRow("#0.00 quarter") << 7.25 << false << "#0.00" << "7.25";
        QTest::newRow("#.000E-0 molar") << 0.02495 << true << "#.000E-0" << "2.495E-2";
        // An infinity has no picture: missing, never "0.0" or a row of digits.
        QTest::newRow("infinity single") << qInf() << true << "#0.0" << "";
        QTest::newRow("infinity double") << -qInf() << false << "#0.0" << "";
        QTest::newRow("not a number") << qQNaN() << false << "#0.00" << "";
    }
    void picture()
    {
        QFETCH(double, value);
        QFETCH(bool, single);
        QFETCH(QString, picture);
        QFETCH(QString, text);
        QCOMPARE(single ? formatNumber(float(value), picture) : formatNumber(value, picture), text);
    }

    void dates_data()
    {
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("text");
        // The same mm gives the month after d and the minutes after h. Single letters drop the
        // leading zero, and yy keeps the last two digits of the year.
        QTest::newRow("day first") << "dd/mm/yyyy hh:mm" << "03/07/2026 14:05";
        QTest::newRow("month first") << "mm/dd/yyyy hh:mm" << "07/03/2026 14:05";
        QTest::newRow("time") << "hh:mm:ss" << "14:05:09";
        QTest::newRow("short") << "d/m/yy" << "3/7/26";
    }
    void dates()
    {
        QFETCH(QString, picture);
        QFETCH(QString, text);
        // The day and month differ so the two orders can be told apart, and both are single digits
        // so dd and mm must pad them.
        QDateTime when(QDate(2026, 7, 3), QTime(14, 5, 9));
        QCOMPARE(formatDateTime(when, picture), text);
    }

    // What the other unit's box shows for a typed temperature, in both forms the
    // windows write; empty for a text that holds no temperature.
    void otherUnit_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("celsius");
        QTest::addColumn<QString>("oneDecimal");
        QTest::addColumn<QString>("shortForm");
        // celsius says the typed text is in °C. 25 °C is 77 °F, and 77.5 °F is 25.2777… °C, which
        // shows as 25.3 with one decimal and 25.27778 in short form.
        QTest::newRow("°C") << "25" << true << "77.0" << " 77";
        QTest::newRow("°F") << "77.5" << false << "25.3" << " 25.27778";
        QTest::newRow("partly typed") << "7" << false << "-13.9" << "-13.88889";
        // An empty box reads as 0, so 0 °C shows as 32 °F.
        QTest::newRow("empty reads 0") << "" << true << "32.0" << " 32";
        QTest::newRow("text after the number") << "25x" << true << "77.0" << " 77";
        QTest::newRow("a new line after it") << "25\n" << true << "77.0" << " 77";
        // A comma followed by digits refuses the text as typedNumber does and leaves the other box
        // empty. A trailing comma reads the number before it.
        QTest::newRow("decimal comma") << "7,5" << false << "" << "";
        QTest::newRow("comma first") << ",5" << true << "" << "";
        QTest::newRow("comma at the end reads the number") << "7," << false << "-13.9" << "-13.88889";
        // 1E39 is past the float range, so nothing is shown. 3E38 °C is about 5.4E38 °F, also past
        // that range, while 3E38 °F is about 1.67E38 °C and fits.
        QTest::newRow("beyond single") << "1E39" << true << "" << "";
        QTest::newRow("°F beyond single from °C") << "3E38" << true << "" << "";
        // The one-decimal form writes every digit with no exponent, while the short form switches
        // to exponent notation.
        QTest::newRow("largest °F") << "3E38" << false << "166666700000000000000000000000000000000.0"
                                    << " 1.666667E+38";
    }
    void otherUnit()
    {
        QFETCH(QString, text);
        QFETCH(bool, celsius);
        QFETCH(QString, oneDecimal);
        QFETCH(QString, shortForm);
        QCOMPARE(otherUnitText(text, celsius, TemperatureForm::OneDecimal), oneDecimal);
        QCOMPARE(otherUnitText(text, celsius, TemperatureForm::ShortNumber), shortForm);
        // typedTemperature must accept exactly the texts for which the other box shows something.
        QCOMPARE(typedTemperature(text, celsius).has_value(), !oneDecimal.isEmpty());
    }
};

PELLARO_TEST(NumTextTest);
#include "tst_numtext.moc"
