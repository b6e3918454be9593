/*
 * Converts a concentration of the chosen ion between ppm and mol/L, with its log10. With a density
 * it gives ppm by weight and mg percent, and it finds the volume of a standard that dilutes to a
 * target concentration. Each enter step reads boxes as shown, writes through setText and hands on
 * to the next stage: densityStep after the concentration, and volumeStep once volume, target and
 * standard are all filled. enter catches the arithmetic faults of the checked helpers and reports
 * them.
 */
#include "calculators/conversion.h"
#include "core/checked.h"
#include "core/numtext.h"

namespace calculators {

namespace {
const QString kSelectIon = QStringLiteral("Please select an ion before starting the conversion");
const QString kMissingData = QStringLiteral("Insufficient data, conversion cannot be finished");
const QString kWeakStandard = QStringLiteral("Please use higher concentration standard");
const QString kWrongType = QStringLiteral("Wrong data type, please re-enter");
}

ConversionModel::ConversionModel() : BoxModel(BoxCount) {}

void ConversionModel::keyPress(int box, char16_t key)
{
    if (key == kEnter)
        enter(box);
    else if (!keyPasses(key))
        tell(kWrongType);
}

void ConversionModel::enter(int box)
{
    m_focus = box; // a message leaves the focus where Enter was pressed
    // Unlike in the activity window, a missing ion leaves the focus on the box.
    if (m_ion < 0) {
        tell(kSelectIon);
        return;
    }
    if (refusedDecimalComma(kWrongType))
        return;
    try {
        switch (box) {
        case Ppm: enterPpm(); break;
        case Molar: enterMolar(); break;
        case Density:
            if (isEmpty(Density))
                tell(kMissingData);
            else
                densityStep();
            break;
        case Volume:
            if (isEmpty(Volume)) {
                tell(kMissingData);
            } else if (!isEmpty(TargetPpm) && !isEmpty(StandardPpm)) {
                if (targetTooHigh()) {
                    m_focus = Volume;
                    tell(kWeakStandard);
                } else {
                    volumeStep();
                    m_focus = kIonList;
                }
            } else {
                m_focus = TargetPpm;
            }
            break;
        case TargetPpm: enterTarget(); break;
        case TargetMolar: enterTargetMolar(); break;
        case StandardPpm: enterStandard(); break;
        case StandardMolar: enterStandardMolar(); break;
        default: break; // the result boxes compute nothing
        }
    } catch (const core::ArithmeticError&) {
        reportArithmeticFault();
    }
}

// The LogC box follows box 1 as shown; a value whose logarithm fails leaves it
// empty before the fault is reported.
void ConversionModel::writeLogC()
{
    // Molar's text is read as formatted, so LogC is the logarithm of the rounded value, not of the
    // unrounded conversion.
    const double molar = read(Molar);
    if (!(molar > 0))
        setText(LogC, QString());
    setText(LogC, ppmText(core::checkedLog10(molar)));
}

void ConversionModel::writeMolar(double ppm)
{
    setText(Molar, molarText(ppmToMolar(ppm, m_ion)));
    writeLogC();
}

void ConversionModel::enterPpm()
{
    if (isEmpty(Ppm)) {
        // An empty box converts from its filled partner, never writes 0 over it.
        if (!isEmpty(Molar))
            enterMolar();
        else
            m_focus = Molar;
        return;
    }
    writeMolar(read(Ppm));
    densityStep();
}

void ConversionModel::enterMolar()
{
    if (isEmpty(Molar)) {
        if (isEmpty(Ppm))
            tell(kMissingData);
        else
            enterPpm();
        return;
    }
    setText(Ppm, ppmText(molarToPpm(read(Molar), m_ion)));
    writeLogC();
    densityStep();
}

void ConversionModel::densityStep()
{
    if (isEmpty(Density)) {
        m_focus = Density;
        return;
    }
    // The density is narrowed to float before the division. Example: 500 ppm at density 1.25 gives
    // 400.000 in PpmWeight and 40.0000 in MgPercent, which is read back from that text.
    const float density = core::toSingle(read(Density));
    setText(PpmWeight, ppmText(core::checkedDiv(read(Ppm), double(density))));
    setText(MgPercent, core::formatNumber(read(PpmWeight) * 0.1, u"#0.0000"));
    m_focus = Volume;
}

bool ConversionModel::targetTooHigh() const { return read(TargetPpm) > read(StandardPpm); }

void ConversionModel::volumeStep()
{
    // Standard volume is target × volume ÷ standard: a 10 ppm target, a volume of 100 and a 1000
    // ppm standard give 1.000. VolumeCopy repeats Volume's text.
    setText(StandardVolume, ppmText(core::checkedDiv(read(TargetPpm) * read(Volume), read(StandardPpm))));
    setText(VolumeCopy, text(Volume));
}

void ConversionModel::afterTarget(int box)
{
    // If any of the three boxes is still empty, the focus goes to StandardPpm, even when Volume is
    // the empty one.
    if (isEmpty(Volume) || isEmpty(TargetPpm) || isEmpty(StandardPpm)) {
        m_focus = StandardPpm;
        return;
    }
    if (targetTooHigh()) {
        // When the standard is weaker than the target, the focus returns to the box where Enter
        // was pressed.
        m_focus = box;
        tell(kWeakStandard);
        return;
    }
    volumeStep();
    m_focus = kIonList;
}

void ConversionModel::enterTarget()
{
    if (isEmpty(TargetPpm)) {
        if (!isEmpty(TargetMolar))
            enterTargetMolar();
        else
            m_focus = TargetMolar;
        return;
    }
    setText(TargetMolar, molarText(ppmToMolar(read(TargetPpm), m_ion)));
    afterTarget(TargetPpm);
}

void ConversionModel::enterTargetMolar()
{
    if (isEmpty(TargetMolar)) {
        if (isEmpty(TargetPpm))
            tell(kMissingData);
        else
            enterTarget();
        return;
    }
    setText(TargetPpm, ppmText(molarToPpm(read(TargetMolar), m_ion)));
    afterTarget(TargetMolar);
}

void ConversionModel::enterStandard()
{
    if (isEmpty(StandardPpm)) {
        if (!isEmpty(StandardMolar))
            enterStandardMolar();
        else
            m_focus = StandardMolar;
        return;
    }
    // The comparison comes before StandardMolar is written, so a refused standard leaves its molar
    // box unchanged.
    if (targetTooHigh()) {
        m_focus = StandardPpm;
        tell(kWeakStandard);
        return;
    }
    setText(StandardMolar, molarText(ppmToMolar(read(StandardPpm), m_ion)));
    m_focus = kIonList;
    if (isEmpty(Volume))
        tell(kMissingData);
    else
        volumeStep();
}

void ConversionModel::enterStandardMolar()
{
    if (isEmpty(StandardMolar)) {
        if (isEmpty(StandardPpm))
            tell(kMissingData);
        else
            enterStandard();
        return;
    }
    // StandardPpm is written before the comparison because targetTooHigh reads the ppm boxes; a
    // refused molar entry keeps the converted ppm text.
    setText(StandardPpm, ppmText(molarToPpm(read(StandardMolar), m_ion)));
    if (targetTooHigh()) {
        m_focus = StandardMolar;
        tell(kWeakStandard);
        return;
    }
    m_focus = kIonList;
    if (isEmpty(Volume))
        tell(kMissingData);
    else
        volumeStep();
}

void ConversionModel::chooseIon(int ion)
{
    // A negative ion drops the choice and sends the focus to Ppm; the boxes keep their texts.
    m_ion = ion;
    if (ion < 0) {
        m_focus = Ppm;
        return;
    }
    if (refusedDecimalComma(kWrongType))
        return;
    try {
        // Each filled ppm box gets its molar partner recomputed for the new ion, while the ppm
        // texts stay. The focus ends at the furthest stage reached: Density, StandardPpm or the
        // ion list.
        if (!isEmpty(Ppm)) {
            writeMolar(read(Ppm));
            m_focus = Density;
        } else {
            m_focus = Ppm;
        }
        if (!isEmpty(TargetPpm)) {
            setText(TargetMolar, molarText(ppmToMolar(read(TargetPpm), m_ion)));
            m_focus = StandardPpm;
        }
        if (!isEmpty(StandardPpm)) {
            setText(StandardMolar, molarText(ppmToMolar(read(StandardPpm), m_ion)));
            m_focus = kIonList;
        }
    } catch (const core::ArithmeticError&) {
        reportArithmeticFault();
    }
}

void ConversionModel::refresh()
{
    for (int box = Ppm; box <= VolumeCopy; ++box)
        setText(box, QString());
    if (m_ion >= 0)
        chooseIon(-1);
    m_focus = kIonList;
}

void ConversionModel::emptied(int box)
{
    // Each box cleared here runs emptied again, and the early return in setText for an already
    // empty box ends the cascade. Clearing Ppm reaches LogC through Molar.
    auto empty = [this](std::initializer_list<int> boxes) {
        for (int b : boxes)
            setText(b, QString());
    };
    switch (box) {
    case Ppm: empty({Molar}); break;
    case Molar: empty({Ppm, LogC}); break;
    case Density: empty({PpmWeight, MgPercent}); break;
    case Volume: empty({StandardVolume, VolumeCopy}); break;
    // Each target or standard box clears its partner and the dilution result, since StandardVolume
    // depends on all of them.
    case TargetPpm: empty({TargetMolar, StandardVolume, VolumeCopy}); break;
    case TargetMolar: empty({TargetPpm, StandardVolume, VolumeCopy}); break;
    case StandardPpm: empty({StandardMolar, StandardVolume, VolumeCopy}); break;
    case StandardMolar: empty({StandardPpm, StandardVolume, VolumeCopy}); break;
    default: break;
    }
}

} // namespace calculators
