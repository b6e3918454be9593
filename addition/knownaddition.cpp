/*
 * Models the two known-addition methods without any widgets: eighteen box texts, a yellow "asked
 * for" flag per box, a focus target and a verdict. Enter in a box goes through keyPress to
 * runStep, whose step checks the value's range, accepts it, writes the boxes derived from it and
 * asks for the next box. Every write passes through setText, which keeps the clearing rule: an
 * emptied box turns yellow, the results go and its unit partner is emptied too. calculate checks
 * every input again, computes the concentration with sampleConcentration and picks the verdict
 * from deviation. The slope, calibration rows and ion come from core::state(), and some steps
 * write back to it.
 */
#include "addition/knownaddition.h"
#include "core/checked.h"
#include "core/numtext.h"
#include "core/state.h"
#include "core/tables.h"
#include "core/temperaturetext.h"
#include "platform/prompts.h"

#include <QDateTime>
#include <cmath>

namespace addition {

namespace {

const Differences kSample{22,
                          QStringLiteral("Pellaro : Sample Addition Method"),
                          QStringLiteral("Sample Addition Method"),
                          QStringLiteral("Standard"),
                          QStringLiteral("Standard + Sample"),
                          10.0,
                          0.05,
                          10.0f,
                          1000.0f,
                          QStringLiteral("#0.00"),
                          true,
                          false,
                          QStringLiteral("Data out of range, please re-enter"),
                          QStringLiteral("Data missing, there are no values in some of the boxes, please complete"),
                          plat::kAppTitle,
                          QStringLiteral("Bad measurement, please re-do the procedure."),
                          285,
                          570,
                          QStringLiteral("Detected Ion"),
                          QStringLiteral("Suggest Volume"),
                          QStringLiteral("Actual  Volume"),
                          QStringLiteral("Actual  Concentration"),
                          QStringLiteral("Electrode Slope")};

// Form 23 with factors 0.1 and 20 and a standard volume range of 1 to 99; an empty box 3 or 9
// turns white on Enter, and box 4 has no missing-data title. For example, a 50 mL sample suggests
// 5 mL, and an expected 2 ppm suggests 40 ppm.
const Differences kStandard{23,
                            QStringLiteral("Pellaro : Standard Addition Method"),
                            QStringLiteral("Standard Addition Method"),
                            QStringLiteral("Sample"),
                            QStringLiteral("Sample + Standard"),
                            0.1,
                            20.0,
                            1.0f,
                            99.0f,
                            QStringLiteral("#0.0"),
                            false,
                            true,
                            QStringLiteral("Data out of range, pleas re-enter"),
                            QStringLiteral("Data missing, there are no value in some of the boxes, please complete"),
                            QString(),
                            QStringLiteral("Bad measurement, please re-do the procedure"),
                            280,
                            560,
                            QStringLiteral("Detected  Ion"),
                            QStringLiteral("Suggest  Volume"),
                            QStringLiteral("Actual Volume"),
                            QStringLiteral("Actual Concentration"),
                            QStringLiteral("Electrode Slope ")};

// The unit partner of a box, -1 for none.
int partner(int k)
{
    // The pairs are the sample °C/°F boxes (1, 2), the expected ppm/mol/L boxes (3, 4), the
    // standard ppm/mol/L boxes (9, 10) and the calibration °C/°F boxes (12, 13). setText empties
    // the partner of an emptied box, and edit mirrors the temperature pairs.
    switch (k) {
    case 1: return 2;
    case 2: return 1;
    case 3: return 4;
    case 4: return 3;
    case 9: return 10;
    case 10: return 9;
    case 12: return 13;
    case 13: return 12;
    default: return -1;
    }
}

// Conversions that must not pass an infinite value on into a box.
QString molarText(double ppm, int ion)
{
    // The ion index is narrowed to qint16 for the conversion; a non-finite result throws before
    // any text is made, and keyPress or calculate catch it as core::ArithmeticError.
    const float m = core::fncPpmToMolar(ppm, qint16(ion));
    core::checkedFinite(double(m));
    return core::formatNumber(m, u"#.00E-0");
}

double molarToPpm(double molar, int ion) { return core::checkedFinite(core::fncMolarToPpm(molar, qint16(ion))); }

// Whether a box's text begins with a number at all ("abc" does not).
bool beginsWithNumber(const QString& text)
{
    // Whitespace is dropped, then one sign and one leading point may come before a digit: " -.5"
    // and "+3x" pass, while "abc", "-" and "." fail. calculate uses this to tell a box with no
    // number at all (reported as missing) from one whose number is malformed (reported as the
    // wrong type).
    QString t = text;
    t.remove(QLatin1Char(' ')).remove(QLatin1Char('\t')).remove(QLatin1Char('\n'));
    int i = 0;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+')))
        ++i;
    if (i < t.size() && t[i] == QLatin1Char('.'))
        ++i;
    return i < t.size() && t[i].isDigit();
}

} // namespace

const Differences& differences(Method m) { return m == Method::SampleAddition ? kSample : kStandard; }

double sampleConcentration(Method m, double vx, double t, double vs, double cs, double slope, double tc,
                           double e1, double e2)
{
    using core::checkedDiv;
    using core::checkedFinite;
    // The electrode slope is scaled from the calibration temperature tc to the sample temperature
    // t in kelvin, and r is the concentration ratio that the potential step e2 − e1 implies.
    // Standard addition with vx 50, vs 5, cs 100 and r 2 gives 100·5 / (2·55 − 50) = 8.33 ppm.
    // Sample addition with vx 5, vs 50, cs 10 and r 1.2 gives 10·(1.2·55/5 − 50/5) = 32 ppm.
    const double slopeT = slope * checkedDiv(t + 273.15, tc + 273.15);
    const double r = checkedFinite(std::pow(10.0, checkedDiv(e2 - e1, slopeT)));
    if (m == Method::SampleAddition)
        return checkedFinite(cs * (checkedDiv(checkedFinite(r * (vx + vs)), vx) - checkedDiv(vs, vx)));
    return checkedDiv(cs * vs, checkedFinite(r * (vx + vs)) - vx);
}

double deviation(double c, double expected)
{
    // The deviation is always divided by the smaller of the two values. A result of 12 against 4
    // expected gives 8/4 = 2, and a result of 2 against 8 gives 6/2 = 3; equal values give 0. The
    // -999 sentinel for a result at or below 0 is what verdictFor turns into the bad-measurement
    // text.
    if (c <= 0)
        return -999;
    // The comparison works on the values as single-precision numbers.
    const double cs = double(core::toSingle(c));
    const double es = double(core::toSingle(expected));
    double d = cs - es;
    if (cs > es)
        d = std::fabs(core::checkedDiv(d, es));
    else if (cs < es)
        d = std::fabs(core::checkedDiv(d, cs));
    return d;
}

QString verdictFor(Method m, double d)
{
    // The thresholds: -999 means a bad measurement, above 10 asks for a repeat, 3 to 10 is
    // acceptable and below 3 is good. A deviation of exactly 10 is still acceptable.
    if (d == -999)
        return differences(m).badMeasurement;
    if (d > 10)
        return kRepeat;
    if (d >= 3)
        return kAcceptable;
    return kGood;
}

KnownAddition::KnownAddition(Method m) : m_method(m), m_verdictHeight(differences(m).verdictOneLine) {}

// readSingle rounds the entered number to single precision so that the steps compare ranges as
// floats; readDouble only insists on a finite value.
float KnownAddition::readSingle(int k) const { return core::toSingle(core::enteredNumberOrFault(text(k))); }
double KnownAddition::readDouble(int k) const { return core::checkedFinite(core::enteredNumberOrFault(text(k))); }

void KnownAddition::askFor(int k)
{
    m_yellow[std::size_t(k)] = true;
    moveFocus(k);
}

void KnownAddition::refuse() { plat::showMessage(diff().outOfRange, QString()); }

void KnownAddition::missing(const QString& title) { plat::showMessage(diff().missingData, title); }

// Each write to boxes 16 and 17 goes through setText, which marks an emptied box yellow, so
// white() follows to undo that mark. setText's early return on unchanged text stops this method
// from calling itself again without end.
void KnownAddition::clearResults()
{
    writeText(16, QString());
    writeText(17, QString());
    white(16);
    white(17);
    m_verdict.clear();
    m_verdictHeight = diff().verdictOneLine;
}

QString KnownAddition::nowText() const
{
    // The clock reading is formatted with the date picture chosen by the hardware set-up's date
    // format.
    return core::formatDateTime(QDateTime::currentDateTime(), core::dateTimePicture(core::state().hw.DateFormat));
}

void KnownAddition::setText(int k, const QString& t)
{
    // Unchanged text returns at once; this also ends the recursion between setText, clearResults
    // and a partner emptying this box in turn.
    if (m_text[std::size_t(k)] == t)
        return;
    m_text[std::size_t(k)] = t;
    // Once box 8 differs from the volume the screen computed, volumeComputed turns false and the
    // standard volume range applies again.
    if (k == 8 && t != m_computedVolume)
        m_computedVolume.clear(); // from now on the user's own volume
    if (!t.isEmpty()) {
        // A new potential makes the result on show stale.
        if ((k == 14 || k == 15) && (!text(16).isEmpty() || !text(17).isEmpty() || !m_verdict.isEmpty()))
            clearResults();
        return;
    }
    // An emptied box is asked for again and the result goes. The partner's own setText then
    // empties this box, which is already empty and so returns at once.
    m_yellow[std::size_t(k)] = true;
    clearResults();
    if (const int p = partner(k); p >= 0)
        writeText(p, QString());
}

// Only the temperature pairs are mirrored. The partner is written straight into m_text, outside
// setText, so writing it runs no clearing rule.
void KnownAddition::edit(int k, const QString& t)
{
    setText(k, t);
    const bool celsius = k == 1 || k == 12;
    const bool fahrenheit = k == 2 || k == 13;
    if (t.isEmpty() || !(celsius || fahrenheit))
        return; // an emptied box has emptied its partner by the clearing rule
    const int p = partner(k);
    const QString other = core::otherUnitText(t, celsius, core::TemperatureForm::ShortNumber);
    if (other.isEmpty()) {
        // Emptied as the clearing rule empties a box, but not handed back to the
        // box being typed in.
        if (!text(p).isEmpty()) {
            m_text[std::size_t(p)].clear();
            m_yellow[std::size_t(p)] = true;
            clearResults();
        }
        return;
    }
    m_text[std::size_t(p)] = other;
}

// Accepted codes are backspace (8), the point (46), the digits, the minus sign (45) and a capital
// E (69). Any other key only shows the message, and eventFilter still lets the character into the
// box.
void KnownAddition::keyPress(int k, int code)
{
    if (code != 13) {
        const bool passes = code == 8 || code == 46 || (code >= 48 && code <= 57) || code == 45 || code == 69;
        if (!passes)
            plat::showMessage(kWrongType, QString());
        return;
    }
    // A decimal comma is refused as its key was, never read as the number before it.
    if (!core::enteredNumber(text(k))) {
        plat::showMessage(kWrongType, QString());
        return;
    }
    // A value entered after a verdict clears the verdict but leaves the numbers in boxes 16 and
    // 17. A step that asks for a box moves the focus on again; a refused value leaves it on
    // Calculate.
    if (!m_verdict.isEmpty()) {
        plat::showMessage(kDataChanged, QString());
        m_verdict.clear();
        moveFocus(kFocusCalculate);
    }
    // Any step may throw from a conversion or a division; the step then stops where it was, and
    // only the message is shown.
    try {
        runStep(k);
    } catch (const core::ArithmeticError&) {
        plat::showMessage(kTryAgain);
    }
}

void KnownAddition::runStep(int k)
{
    // Boxes 12 and 13 share the sample temperature steps through p. The readouts 5, 6, 7, 16 and
    // 17 and any other index fall to the default.
    switch (k) {
    case 0: enterSampleVolume(); break;
    case 1:
    case 12: enterCelsius(k); break;
    case 2:
    case 13: enterFahrenheit(k); break;
    case 3: enterExpectedPpm(); break;
    case 4: enterExpectedMolar(); break;
    case 8: enterStandardVolume(); break;
    case 9: enterStandardPpm(); break;
    case 10: enterStandardMolar(); break;
    case 11: enterSlope(); break;
    case 14: enterFirstPotential(); break;
    case 15: enterSecondPotential(); break;
    default: plat::showMessage(kDataMistake, QString()); break;
    }
}

void KnownAddition::enterSampleVolume()
{
    const float v = readSingle(0);
    // The range test is written as a negated conjunction, so a NaN also counts as out of range; a
    // refused box keeps its yellow mark. The other steps test their ranges the same way.
    if (!(v >= 1.0f && v <= 999.0f))
        return refuse();
    accept(0);
    askFor(3);
}

void KnownAddition::enterCelsius(int p)
{
    // An empty °C box hands the entry to its °F partner, p + 1.
    if (!hasText(p)) {
        white(p);
        askFor(p + 1);
        return;
    }
    const float x = readSingle(p);
    if (!(x >= 0.0f && x <= 99.0f))
        return refuse();
    accept(p);
    writeText(p + 1, core::otherUnitText(text(p), true, core::TemperatureForm::ShortNumber));
    white(p + 1);
    // The calibration temperature comes from its own box, never from the sample's.
    if (p == 12)
        core::state().calInfo.CalTemperature = text(12);
    // With both potentials already entered, the entry ends at the temperature check. Otherwise the
    // calibration temperature leads on to box 0, and the sample temperature leads on to box 9.
    if (hasText(14) && hasText(15)) {
        temperatureCheck();
        return;
    }
    askFor(p == 12 ? 0 : 9);
}

void KnownAddition::enterFahrenheit(int p)
{
    // Here, unlike the °C box, an empty box is reported as missing. The °C text is written to p −
    // 1, and neither the range nor the next box depends on which pair p belongs to.
    if (!hasText(p))
        return missing();
    const float x = readSingle(p);
    if (!(x >= 32.0f && x <= 212.2f))
        return refuse();
    accept(p);
    writeText(p - 1, core::otherUnitText(text(p), false, core::TemperatureForm::ShortNumber));
    white(p - 1);
    if (hasText(14) && hasText(15)) {
        temperatureCheck();
        return;
    }
    askFor(p == 13 ? 0 : 9);
}

void KnownAddition::temperatureCheck()
{
    // A temperature typed with a decimal comma holds no number to compare: Calculate
    // refuses it, never the number before the comma.
    const std::optional<double> sample = core::enteredNumber(text(1));
    const std::optional<double> calibration = core::enteredNumber(text(12));
    // The sample and calibration temperatures are compared in °C: 25 against 26.5 warns, while 25
    // against 26 is exactly 1 and does not.
    if (sample && calibration && std::fabs(*sample - *calibration) > 1) {
        if (writesShown)
            writesShown();
        plat::showMessage(kTemperatureWarning, QString(), plat::Icon::Warning);
    }
    moveFocus(kFocusCalculate);
}

void KnownAddition::suggestions()
{
    // Box 7 reads box 6 back from its "#0.00" text, so the mol/L value follows the rounded
    // concentration. With a 50 mL sample and 2 ppm expected (sample addition), box 5 holds 500 and
    // box 6 holds 0.10.
    writeText(5, core::shortNumber(core::checkedFinite(readDouble(0) * diff().suggestVolumeFactor)));
    writeText(6, core::formatNumber(core::checkedFinite(readDouble(3) * diff().suggestConcentrationFactor), u"#0.00"));
    writeText(7, molarText(readDouble(6), m_ion));
    askFor(9);
}

void KnownAddition::enterExpectedPpm()
{
    // An empty ppm box moves the entry on to its mol/L partner; only standard addition also clears
    // the yellow mark.
    if (!hasText(3)) {
        if (diff().whiteWhenConcentrationEmpty)
            white(3);
        askFor(4);
        return;
    }
    const double c = readDouble(3);
    if (!(c >= 0.0001 && c <= 99999))
        return refuse();
    accept(3);
    writeText(4, molarText(c, m_ion));
    suggestions();
}

void KnownAddition::enterExpectedMolar()
{
    if (!hasText(4))
        return missing(diff().missingBox4Title);
    const double m = readDouble(4);
    if (!(m >= 0.000001 && m <= 99.99))
        return refuse();
    accept(4);
    const double ppm = molarToPpm(m, m_ion);
    // Sample addition writes the ppm value in short number form, standard addition with two
    // decimals.
    writeText(3, diff().expectedPpmPlain ? core::shortNumber(ppm) : core::formatNumber(ppm, u"#0.00"));
    suggestions();
}

void KnownAddition::writeComputedVolume(double v, QStringView picture)
{
    // The exact text is kept so that volumeComputed can recognise it later and exempt it from the
    // range check.
    m_computedVolume = core::formatNumber(v, picture);
    writeText(8, m_computedVolume);
}

void KnownAddition::enterStandardVolume()
{
    const float v = readSingle(8);
    // A computed volume passes even outside the range: in sample addition, 500 mL × 0.10 ppm /
    // 0.04 ppm gives 1250 mL, which stays accepted although the typed maximum is 1000.
    if (!volumeComputed() && !(v >= diff().standardVolumeMin && v <= diff().standardVolumeMax))
        return refuse();
    accept(8);
    askFor(9);
}

void KnownAddition::enterStandardPpm()
{
    if (!hasText(9)) {
        if (diff().whiteWhenConcentrationEmpty)
            white(9);
        askFor(10);
        return;
    }
    const double c = readDouble(9);
    if (!(c >= 0.0001 && c <= 99999))
        return refuse();
    accept(9);
    writeText(10, molarText(c, m_ion));
    // An empty box 8 gets the volume that delivers the suggested amount: box 6 × box 5 / box 9.
    // For standard addition, 40 ppm × 5 mL / 100 ppm gives 2.0 mL.
    if (!hasText(8)) {
        const double v = core::checkedDiv(readDouble(6) * readDouble(5), readDouble(9));
        writeComputedVolume(v, diff().standardVolumePpmPicture);
    }
    // The input-mode choice becomes usable from here on; the screen enables its check boxes from
    // this flag.
    m_modeEnabled = true;
    askFor(14);
}

void KnownAddition::enterStandardMolar()
{
    if (!hasText(10))
        return missing();
    const double m = readDouble(10);
    if (!(m >= 0.000001 && m <= 99.99))
        return refuse();
    accept(10);
    writeText(9, core::formatNumber(molarToPpm(m, m_ion), u"#0.00"));
    if (!hasText(8)) {
        const double v = core::checkedDiv(readDouble(6) * readDouble(5), readDouble(9));
        writeComputedVolume(v, u"#0.00");
    }
    // The store holds the ions 0 to 24 only; any other ion has no stored slope.
    if (m_ion < 0 || m_ion >= int(core::state().ionStore.IonCalibrations.size()))
        throw core::ArithmeticError("no stored calibration row for this ion");
    const auto& row = core::state().ionStore.IonCalibrations[std::size_t(m_ion)];
    // A stored slope whose leading number is not 0 fills the slope and both calibration
    // temperatures and skips their entry. Otherwise the user types them in, starting at box 11.
    if (core::leadingNumber(row[0]) != 0) {
        writeText(11, row[0]);
        writeText(12, row[1]);
        writeText(13, row[2]);
        // The date shown belongs to the calibration whose slope is now in use.
        m_calDate = row[3];
        m_modeEnabled = true;
        askFor(14);
        return;
    }
    // The message comes only when all three boxes are still empty; the focus moves to the slope
    // box in either case.
    if (!hasText(11) && !hasText(12) && !hasText(13)) {
        plat::showMessage(kNoStoredCalibration, diff().caption);
        m_yellow[11] = true;
    }
    moveFocus(11);
}

void KnownAddition::enterSlope()
{
    const float s = readSingle(11);
    if (!(s >= -99.99f && s <= 99.99f))
        return refuse();
    accept(11);
    askFor(12);
}

void KnownAddition::enterFirstPotential()
{
    const float e = readSingle(14);
    if (!(e >= -999.0f && e <= 999.0f))
        return refuse();
    accept(14);
    askFor(15);
}

void KnownAddition::enterSecondPotential()
{
    const float e = readSingle(15);
    if (!(e >= -500.0f && e <= 500.0f))
        return refuse();
    accept(15);
    // The entry ends at Calculate only once the sample temperature is there; otherwise it goes
    // back for box 1.
    if (hasText(1))
        moveFocus(kFocusCalculate);
    else
        askFor(1);
}

void KnownAddition::click(int k)
{
    // Emptying box 8 here, through the clearing rule, makes the next Enter in box 9 or 10 compute
    // the standard volume again.
    if (k == 9 || k == 10)
        writeText(8, QString());
}

void KnownAddition::clearForNew()
{
    // The texts are cleared directly, so no partner or clearing rule runs while every box empties.
    for (int k = 0; k < kBoxCount; ++k)
        m_text[std::size_t(k)].clear();
    m_yellow.fill(false);
    m_yellow[0] = true;
    moveFocus(0);
    m_verdict.clear();
    m_verdictHeight = diff().verdictOneLine;
    m_ion = -1;
    // The sample-addition screen keeps working with the ion of the hardware set-up.
    if (m_method == Method::SampleAddition)
        ionClick();
}

void KnownAddition::open()
{
    const core::State& s = core::state();
    m_modeEnabled = false;
    m_verdict.clear();
    m_verdictHeight = diff().verdictOneLine;
    core::state().table.TableInUse = 0;
    core::state().table.QuickSavePath.clear();
    core::state().nav.ActiveFormNumber = qint16(diff().formNumber);
    m_loaded = false;
    m_yellow.fill(false);
    m_yellow[0] = true;
    m_firstTab = 0;
    try {
        // A slope in the shared state fills box 11, and box 12 gets the stored calibration
        // temperature with one decimal. Box 13 is then read back from box 12's text, so an empty
        // or unreadable box 12 ends in the catch.
        if (s.ise.ElectrodeSlope != 0) {
            writeText(11, core::shortNumber(s.ise.ElectrodeSlope));
            m_calDate = s.calInfo.CalDateTime;
            const QString t = s.calInfo.CalTemperature;
            writeText(12, t.isEmpty() ? QString() : core::formatNumber(core::toSingle(core::leadingNumber(t)), u"#0.0"));
            writeText(13, core::formatNumber(core::fncCelsiusToFahrenheit(readSingle(12)), u"#0.0"));
        } else {
            // With no slope, the entry starts at the slope box, and the calibration date shown is
            // the present time.
            m_firstTab = 11;
            m_yellow[11] = true;
            m_yellow[0] = false;
            m_calDate = nowText();
            writeText(12, QString());
            writeText(13, QString());
        }
    } catch (const core::ArithmeticError&) {
        // A calibration temperature beyond any scale shows no temperature.
        writeText(12, QString());
        writeText(13, QString());
    }
    // The boxes emptied above are not asked for: only the first one is marked.
    for (int k = 0; k < kBoxCount; ++k)
        m_yellow[std::size_t(k)] = (k == m_firstTab);
    // An ion index outside 0 to 25 leaves no ion chosen and puts the ion list first. Box 11 is
    // still marked, so the slope is asked for after the ion.
    const int configured = s.hw.IonIndex;
    if (configured < 0 || configured > 25) {
        m_firstTab = kFocusIonList;
        m_yellow[11] = true;
        m_yellow[0] = false;
        m_ion = -1;
    } else {
        // m_loaded is still false here, so standard addition's ionClick asks no calibration
        // question during the opening.
        chooseIon(configured);
    }
    moveFocus(m_firstTab);
    m_loaded = true;
}

void KnownAddition::chooseIon(int ion)
{
    // Values outside -1 to 25 become -1. An index past the stored calibration rows is caught
    // later, in enterStandardMolar.
    if (ion < -1 || ion > 25)
        ion = -1;
    m_ion = ion;
    ionClick();
}

void KnownAddition::ionClick()
{
    if (m_method == Method::SampleAddition) {
        // This screen always works with the ion of the hardware set-up.
        int configured = core::state().hw.IonIndex;
        if (configured < -1 || configured > 25)
            configured = -1;
        m_ion = configured;
        return;
    }
    // The question comes only after the opening has finished and only while no electrode slope is
    // known.
    if (!m_loaded || core::state().ise.ElectrodeSlope != 0)
        return;
    const plat::Answer a = plat::askYesNo(kNoCalibrationQuestion, QString(), plat::Answer::Yes);
    if (a == plat::Answer::Yes) {
        // The shared navigation values are set before the callback, so the calibration set-up
        // finds them set. handOver resets them if the data table cannot be settled.
        core::state().nav.MethodIndex = 0;
        core::state().nav.ReturnFlag = 1;
        core::state().nav.ActiveFormNumber = 23;
        if (handOverToCalibration)
            handOverToCalibration();
        return;
    }
    // Emptying every box marks them all yellow through the clearing rule; the fill that follows
    // then leaves only the slope box asked for.
    for (int k = 0; k < kBoxCount; ++k)
        writeText(k, QString());
    m_yellow.fill(false);
    m_verdict.clear();
    m_verdictHeight = diff().verdictOneLine;
    m_yellow[11] = true;
    moveFocus(11);
    m_calDate = nowText();
}

void KnownAddition::ionKeyPress(int code)
{
    // Any key except Enter with no ion chosen moves the focus to box 3, whether or not an ion is
    // chosen.
    if (code == 13 && m_ion < 0) {
        plat::showMessage(diff().missingData);
        return;
    }
    moveFocus(3);
}

bool KnownAddition::calculate()
{
    // A temperature that holds none (a decimal comma, a value beyond single
    // precision), typed in either unit, is refused as such before the other unit's
    // box, left empty by it, counts as missing.
    for (int k : {1, 2, 12, 13}) {
        // An empty temperature box is skipped here; the check for missing boxes below reports it.
        if (!hasText(k))
            continue;
        if (!core::enteredNumber(text(k))) {
            plat::showMessage(kWrongType, QString());
            moveFocus(k);
            return false;
        }
        if (!core::typedTemperature(text(k), k == 1 || k == 12)) {
            refuse();
            moveFocus(k);
            return false;
        }
    }
    // Every box from 0 to 15 must hold text, including the suggestions and the mol/L and °F
    // partners, so a skipped step shows up as missing data.
    for (int k = 0; k <= 15; ++k) {
        if (!hasText(k)) {
            plat::showMessage(diff().missingData, QString());
            return false;
        }
    }
    // Every box the arithmetic uses must hold a number within its range, so a value
    // typed over without Enter cannot slip past the checks of the guided entry.
    struct Range {
        int box;
        double min, max;
    };
    // Only the boxes the arithmetic reads are range checked. Boxes 2, 4, 10 and 13 need only be
    // non-empty, and the slope limits are written as floats so they match the step's own test.
    const Range ranges[] = {{0, 1, 999},
                            {1, 0, 99},
                            {3, 0.0001, 99999},
                            {8, diff().standardVolumeMin, diff().standardVolumeMax},
                            {9, 0.0001, 99999},
                            {11, -99.99f, 99.99f},
                            {12, 0, 99},
                            {14, -999, 999},
                            {15, -500, 500}};
    for (const Range& r : ranges) {
        // Text that begins with no number counts as missing; text that begins with one but is not
        // a number as a whole is reported as the wrong type.
        if (!beginsWithNumber(text(r.box))) {
            plat::showMessage(diff().missingData, QString());
            moveFocus(r.box);
            return false;
        }
        if (!core::enteredNumber(text(r.box))) {
            plat::showMessage(kWrongType, QString());
            moveFocus(r.box);
            return false;
        }
        if (r.box == 8 && volumeComputed())
            continue;
        // Compared as the guided entry compares them, in single precision.
        const float v = core::leadingSingle(text(r.box));
        if (!(v >= float(r.min) && v <= float(r.max))) {
            refuse();
            moveFocus(r.box);
            return false;
        }
    }
    try {
        // The arguments are sample volume (box 0), sample °C (box 1), standard volume (box 8),
        // standard ppm (box 9), slope (box 11), calibration °C (box 12) and the two potentials
        // (boxes 14 and 15).
        const double c = sampleConcentration(m_method, readDouble(0), readDouble(1), readDouble(8), readDouble(9),
                                             readDouble(11), readDouble(12), readDouble(14), readDouble(15));
        writeText(16, core::formatNumber(c, u"#0.00"));
        writeText(17, molarText(c, m_ion));
        // The comment field is reset to one line before the verdict is chosen; only the repeat
        // verdict needs two lines.
        m_verdictHeight = diff().verdictOneLine;
        const double d = deviation(c, readDouble(3));
        m_verdict = verdictFor(m_method, d);
        if (m_verdict == kRepeat)
            m_verdictHeight = diff().verdictTwoLines;
    } catch (const core::ArithmeticError&) {
        plat::showMessage(kTryAgain);
        return false;
    }
    // The callback lets the screen show the result and the verdict before the modal save question
    // appears.
    if (resultShown)
        resultShown();
    return plat::askYesNo(kSaveQuestion, QString(), plat::Answer::Yes, plat::Icon::None) == plat::Answer::Yes;
}

} // namespace addition
