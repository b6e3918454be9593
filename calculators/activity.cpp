/*
 * Computes the activity coefficient of the chosen ion from the ionic strength, then converts
 * between activity and concentration, each in ppm and mol/L. Each Enter runs one enter step that
 * reads other boxes' texts as shown and writes results through setText, so the emptied clearing
 * rule runs at every write. Arithmetic faults from the checked helpers are caught in enter and
 * chooseIon. Nothing is computed until an ion is chosen. Choosing another ion keeps the ionic
 * strength and the activity in ppm and recomputes the rest.
 */
#include "calculators/activity.h"
#include "core/checked.h"
#include "core/numtext.h"

#include <cmath>

namespace calculators {

namespace {

const QString kSelectIon = QStringLiteral("Please select an Ion from the Ion-box.");
const QString kMissingData = QStringLiteral("There is insufficient data to calculate");
const QString kInvalidStrength = QStringLiteral("Sorry, input value is invalid, cannot be calculated correctly.");
const QString kWrongType = QStringLiteral("Wrong data type, please re-enter.");

struct SizeAndCharge {
    float a; // nm
    float z;
};

// Indexed by ion number. NH3 is a neutral molecule: no charge, so γ is 1.
const SizeAndCharge kIons[24] = {
    {0.25f, 1}, {0.5f, 2},  {0.3f, 1},  {0.6f, 2},  {0.5f, 2},  {0.3f, 1},  {0.35f, 1}, {0.3f, 1},
    {0.45f, 2}, {0.6f, 2},  {0.35f, 1}, {0.9f, 1},  {0.5f, 2},  {0.3f, 1},  {0.3f, 1},  {0.45f, 1},
    {0.4f, 0},  {0.25f, 1}, {0.3f, 1},  {0.3f, 1},  {0.35f, 1}, {0.45f, 2}, {0.5f, 2},  {0.35f, 1},
};

// An index outside the table, such as kIonList, gives size and charge 0, and so a coefficient of
// exactly 1.
bool listed(int ion) { return ion >= 0 && ion < int(std::size(kIons)); }

} // namespace

float ionSize(int ion) { return listed(ion) ? kIons[ion].a : 0.0f; }
float ionCharge(int ion) { return listed(ion) ? kIons[ion].z : 0.0f; }

float activityCoefficient(int ion, double ionicStrength)
{
    const double s = core::checkedSqrt(ionicStrength);
    const double a = double(ionSize(ion));
    const double z = double(ionCharge(ion));
    const float d = core::toSingle(1.0 + 3.29 * a * s);
    const float t = core::toSingle(core::checkedDiv(0.51 * z * z * s, double(d)));
    const float logGamma = core::toSingle(-(double(t) - 0.1 * z * z * ionicStrength));
    return core::toSingle(std::pow(10.0, double(logGamma)));
}

ActivityModel::ActivityModel() : BoxModel(BoxCount) {}

// Besides the shared filter, '-' and 'E' also pass, so exponent-form molar values can be typed;
// any other key brings the wrong-type message.
void ActivityModel::keyPress(int box, char16_t key)
{
    if (key == kEnter)
        enter(box);
    else if (!keyPasses(key, u"-E"))
        tell(kWrongType);
}

void ActivityModel::enter(int box)
{
    m_focus = box; // a message leaves the focus where Enter was pressed
    // With no ion chosen, the focus goes to the ion list rather than the box.
    if (m_ion < 0) {
        tell(kSelectIon);
        m_focus = kIonList;
        return;
    }
    // This check comes before any read, since read would raise an arithmetic fault on a comma, and
    // Enter shows the wrong-type message instead.
    if (refusedDecimalComma(kWrongType))
        return;
    try {
        switch (box) {
        case IonicStrength: enterIonicStrength(); break;
        case ActivityPpm: enterActivityPpm(); break;
        case ActivityMolar: enterActivityMolar(); break;
        case ConcentrationPpm: enterConcentrationPpm(); break;
        case ConcentrationMolar: enterConcentrationMolar(); break;
        default: break; // the coefficient is a result (or typed over), not an input to compute
        }
    } catch (const core::ArithmeticError&) {
        reportArithmeticFault();
    }
}

// The formula holds from 0 to 0.6 mol/L; a strength outside writes nothing, and the
// coefficient of the old strength is no longer shown.
bool ActivityModel::ionicStrengthAccepted(double i)
{
    if (i >= 0 && i <= kMaxIonicStrength)
        return true;
    // Coefficient has no rule in emptied, so the activity and concentration boxes keep their old
    // texts.
    setText(Coefficient, QString());
    m_focus = IonicStrength;
    tell(kInvalidStrength);
    return false;
}

void ActivityModel::enterIonicStrength()
{
    if (isEmpty(IonicStrength)) {
        tell(kMissingData);
        return;
    }
    const double i = read(IonicStrength);
    if (!ionicStrengthAccepted(i))
        return;
    // These are written before the activity box is checked, so an empty activity still shows the
    // new coefficient.
    setText(HiddenPpm, ppmText(molarToPpm(i, m_ion)));
    setText(Coefficient, ppmText(double(activityCoefficient(m_ion, i))));
    if (isEmpty(ActivityPpm)) {
        m_focus = ActivityPpm;
        return;
    }
    concentrationFromActivity();
}

// Boxes 5 and 6 from the activity in ppm as shown, divided by the coefficient as shown.
void ActivityModel::concentrationFromActivity()
{
    // Example: 9.000 ppm over a coefficient shown as 0.899 gives 10.011; the molar box then
    // converts that rounded text.
    setText(ConcentrationPpm, ppmText(core::checkedDiv(read(ActivityPpm), read(Coefficient))));
    setText(ConcentrationMolar, molarText(ppmToMolar(read(ConcentrationPpm), m_ion)));
    m_focus = kIonList;
}

// Boxes 3 and 4 from the concentration in ppm as shown, times the coefficient as shown.
void ActivityModel::activityFromConcentration()
{
    setText(ActivityPpm, ppmText(core::checkedFinite(read(ConcentrationPpm) * read(Coefficient))));
    setText(ActivityMolar, molarText(ppmToMolar(read(ActivityPpm), m_ion)));
    m_focus = kIonList;
}

void ActivityModel::enterActivityPpm()
{
    // The mutual calls between partner boxes end after one step, because each calls the other only
    // when the other's box is filled.
    if (isEmpty(ActivityPpm)) {
        // An empty box converts from its filled partner, never writes 0 over it.
        if (!isEmpty(ActivityMolar))
            enterActivityMolar();
        else
            m_focus = ActivityMolar;
        return;
    }
    // The concentration divides by the coefficient's text, which would read as 0 when empty.
    if (isEmpty(Coefficient)) {
        tell(kMissingData);
        return;
    }
    setText(ActivityMolar, molarText(ppmToMolar(read(ActivityPpm), m_ion)));
    concentrationFromActivity();
}

void ActivityModel::enterActivityMolar()
{
    if (isEmpty(ActivityMolar)) {
        if (!isEmpty(ActivityPpm))
            enterActivityPpm();
        else
            m_focus = ConcentrationPpm;
        return;
    }
    if (isEmpty(Coefficient)) {
        tell(kMissingData);
        return;
    }
    setText(ActivityPpm, ppmText(molarToPpm(read(ActivityMolar), m_ion)));
    concentrationFromActivity();
}

void ActivityModel::enterConcentrationPpm()
{
    if (isEmpty(ConcentrationPpm)) {
        if (!isEmpty(ConcentrationMolar))
            enterConcentrationMolar();
        else
            m_focus = ConcentrationMolar;
        return;
    }
    if (isEmpty(Coefficient)) {
        tell(kMissingData);
        return;
    }
    setText(ConcentrationMolar, molarText(ppmToMolar(read(ConcentrationPpm), m_ion)));
    activityFromConcentration();
}

void ActivityModel::enterConcentrationMolar()
{
    // With both concentration boxes empty, this step ends in the missing-data message rather than
    // a focus move.
    if (isEmpty(ConcentrationMolar)) {
        if (!isEmpty(ConcentrationPpm))
            enterConcentrationPpm();
        else
            tell(kMissingData);
        return;
    }
    if (isEmpty(Coefficient)) {
        tell(kMissingData);
        return;
    }
    setText(ConcentrationPpm, ppmText(molarToPpm(read(ConcentrationMolar), m_ion)));
    activityFromConcentration();
}

void ActivityModel::chooseIon(int ion)
{
    // The ion is set first so the conversions below use it; a negative ion leaves every box as it
    // is.
    m_ion = ion;
    m_focus = kIonList; // stays on the list unless the ionic strength is wanted
    if (ion < 0)
        return;
    if (isEmpty(IonicStrength)) {
        m_focus = IonicStrength;
        return;
    }
    if (refusedDecimalComma(kWrongType))
        return;
    try {
        // The ionic strength belongs to the solution: a new ion keeps it and gets its
        // own coefficient.
        const double i = read(IonicStrength);
        if (!ionicStrengthAccepted(i))
            return;
        setText(HiddenPpm, ppmText(molarToPpm(i, m_ion)));
        setText(Coefficient, ppmText(double(activityCoefficient(m_ion, i))));
        // With an activity in ppm present, that value is held, and the molar activity and both
        // concentrations are recomputed for the new ion.
        if (isEmpty(ActivityPpm))
            return;
        setText(ActivityMolar, molarText(ppmToMolar(read(ActivityPpm), m_ion)));
        setText(ConcentrationPpm, ppmText(core::checkedDiv(read(ActivityPpm), read(Coefficient))));
        setText(ConcentrationMolar, molarText(ppmToMolar(read(ConcentrationPpm), m_ion)));
    } catch (const core::ArithmeticError&) {
        reportArithmeticFault();
    }
}

void ActivityModel::refresh()
{
    // chooseIon(-1) only drops the ion; the loop then clears every box.
    if (m_ion >= 0)
        chooseIon(-1);
    for (int box = HiddenPpm; box < BoxCount; ++box)
        setText(box, QString());
    m_focus = kIonList;
}

void ActivityModel::emptied(int box)
{
    // setText returns early for an already empty box, which ends the cascade of emptied calls
    // these writes start.
    auto empty = [this](std::initializer_list<int> boxes) {
        for (int b : boxes)
            setText(b, QString());
    };
    switch (box) {
    // Each activity or concentration box clears the other three, since all four are derived from
    // one another.
    case HiddenPpm: empty({IonicStrength, Coefficient}); break;
    case IonicStrength: empty({HiddenPpm, Coefficient}); break;
    case ActivityPpm: empty({ActivityMolar, ConcentrationPpm, ConcentrationMolar}); break;
    case ActivityMolar: empty({ActivityPpm, ConcentrationPpm, ConcentrationMolar}); break;
    case ConcentrationPpm: empty({ActivityPpm, ActivityMolar, ConcentrationMolar}); break;
    case ConcentrationMolar: empty({ActivityPpm, ActivityMolar, ConcentrationPpm}); break;
    default: break;
    }
}

} // namespace calculators
