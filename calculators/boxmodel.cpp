/*
 * Holds a calculator window's box texts and enabled flags, along with the helpers the calculators
 * share: the key filter, the messages and the checked unit conversions. Every write goes through
 * setText or setEnabled. Both notify changed first, and setText runs the window's emptied rule for
 * a newly empty text.
 */
#include "calculators/boxmodel.h"
#include "core/checked.h"
#include "core/numtext.h"
#include "core/state.h"
#include "core/tables.h"
#include "platform/prompts.h"

namespace calculators {

BoxModel::BoxModel(int count)
{
    m_texts.resize(count);
    m_enabled.fill(true, count);
}

double BoxModel::read(int box) const { return core::enteredNumberOrFault(m_texts.at(box)); }

int BoxModel::boxWithDecimalComma() const
{
    for (int box = 0; box < count(); ++box)
        if (typedInput(box) && !core::enteredNumber(m_texts.at(box)))
            return box;
    return -1;
}

bool BoxModel::refusedDecimalComma(const QString& message)
{
    const int comma = boxWithDecimalComma();
    if (comma < 0)
        return false;
    m_focus = comma;
    tell(message);
    return true;
}

void BoxModel::setText(int box, const QString& text)
{
    // The early return for an unchanged text is what ends the emptied cascades, since clearing a
    // box that is already empty runs no rule. changed runs before emptied, so the window shows
    // this box before its partners clear.
    if (m_texts.at(box) == text)
        return;
    m_texts[box] = text;
    if (changed)
        changed(box);
    if (text.isEmpty())
        emptied(box);
}

void BoxModel::setEnabled(int box, bool enabled)
{
    if (m_enabled.at(box) == enabled)
        return;
    m_enabled[box] = enabled;
    if (changed)
        changed(box);
}

void tell(const QString& text, const QString& title)
{
    plat::prompts().message({text, title, plat::Buttons::Ok, plat::Answer::Ok, plat::Icon::None});
}

void reportArithmeticFault() { tell(QStringLiteral("Data out of range, please try again"), plat::kAppTitle); }

bool keyPasses(char16_t key, QStringView extra)
{
    if (key == kBackspace || key == u'.' || (key >= u'0' && key <= u'9'))
        return true;
    return extra.contains(QChar(key));
}

float ppmToMolar(double ppm, int ion)
{
    // The probe for a quotient too large for a float runs only for an ion inside the core table
    // that has a positive weight.
    if (ion >= 0 && ion < core::kIonCount) {
        const double weight = double(core::state().ions.MolecularWeights[std::size_t(ion)]);
        if (weight > 0)
            core::toSingle(core::checkedDiv(ppm, weight * 1000.0)); // faults before the conversion narrows
    }
    return core::fncPpmToMolar(ppm, qint16(ion));
}

double molarToPpm(double molar, int ion) { return core::checkedFinite(core::fncMolarToPpm(molar, qint16(ion))); }

QString ppmText(double value) { return core::formatNumber(value, u"#0.000"); }
QString molarText(float value) { return core::formatNumber(value, u"#.000E-0"); }

} // namespace calculators
