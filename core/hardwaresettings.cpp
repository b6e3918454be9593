/*
 * Maps each key of the "Hareware" section of the settings file onto one member of the shared
 * HardwareSettings through a table. Each table entry gives the key, its written form, when it is
 * used, and a function returning a pointer to the member. Reading walks the table in order,
 * converts each text by the member's type, then fills defaults and copies the custom ion and the
 * identification into the other shared tables. Writing opens the settings file afresh, sets every
 * writable key in table order and saves the whole document once, so other sections and unnamed
 * keys stay as they were.
 */
#include "core/hardwaresettings.h"
#include "core/numtext.h"
#include "core/tables.h"

#include <array>
#include <cmath>

namespace core {

namespace {

using Field = std::variant<qint16*, float*, QString*>;
using H = HardwareSettings;

// IonIndex must stay first: the reader tests the CustomIon and CustomWeight entries against
// IonIndex while walking, so they must see the value just read rather than the one held before.
// Each accessor's pointer type must match its form, because written() takes it with std::get and a
// mismatch throws std::bad_variant_access.
const std::array<HardwareKey, 21> kKeys{{
    {"IonIndex", IniForm::Number, KeyUse::Always, [](H& h) -> Field { return &h.IonIndex; }},
    {"CustomIon", IniForm::Text, KeyUse::CustomIon, [](H& h) -> Field { return &h.CustomIon; }},
    {"CustomWeight", IniForm::Single, KeyUse::CustomIon, [](H& h) -> Field { return &h.CustomWeight; }},
    {"DateFormat", IniForm::Number, KeyUse::Always, [](H& h) -> Field { return &h.DateFormat; }},
    {"Operator", IniForm::Text, KeyUse::Always, [](H& h) -> Field { return &h.Operator; }},
    {"RefType", IniForm::Text, KeyUse::Always, [](H& h) -> Field { return &h.ReferenceElectrode[0]; }},
    {"RefNum", IniForm::Text, KeyUse::Always, [](H& h) -> Field { return &h.ReferenceElectrode[1]; }},
    {"ISENum", IniForm::Text, KeyUse::Always, [](H& h) -> Field { return &h.SerialNumbers[0]; }},
    {"ph1Num", IniForm::Text, KeyUse::Always, [](H& h) -> Field { return &h.SerialNumbers[1]; }},
    {"pH2Num", IniForm::Text, KeyUse::Always, [](H& h) -> Field { return &h.SerialNumbers[2]; }},
    {"NetworkPrinter", IniForm::BlankNumber, KeyUse::Always, [](H& h) -> Field { return &h.NetworkPrinter; }},
    {"ISAB", IniForm::Text, KeyUse::Always, [](H& h) -> Field { return &h.ISAB; }},
    {"PortSetting", IniForm::BlankNumber, KeyUse::Always, [](H& h) -> Field { return &h.PortSetting; }},
    {"Channel0", IniForm::Flag, KeyUse::Always, [](H& h) -> Field { return &h.ChannelEnabled[0]; }},
    {"Channel1", IniForm::Flag, KeyUse::Always, [](H& h) -> Field { return &h.ChannelEnabled[1]; }},
    {"Channel2", IniForm::Flag, KeyUse::Always, [](H& h) -> Field { return &h.ChannelEnabled[2]; }},
    {"Channel3", IniForm::Flag, KeyUse::Always, [](H& h) -> Field { return &h.ChannelEnabled[3]; }},
    {"Channel4", IniForm::Flag, KeyUse::Always, [](H& h) -> Field { return &h.ChannelEnabled[4]; }},
    {"Temperature1", IniForm::TrimmedText, KeyUse::Always, [](H& h) -> Field { return &h.DefaultTemperatures[1]; }},
    {"Temperature2", IniForm::TrimmedText, KeyUse::Always, [](H& h) -> Field { return &h.DefaultTemperatures[2]; }},
    {"ASD", IniForm::Number, KeyUse::ReadOnly, [](H& h) -> Field { return &h.ASD; }},
}};

// Keys marked CustomIon apply only while IonIndex equals kCustomIon; every other key applies,
// ReadOnly ones included, since the writer filters those out separately.
bool applies(const HardwareKey& k, const HardwareSettings& hw)
{
    return k.use != KeyUse::CustomIon || hw.IonIndex == kCustomIon;
}

void readKey(const HardwareKey& k, const IniDocument& doc, HardwareSettings& hw)
{
    // A key absent from the section reads as an empty text, so each branch below decides what
    // "none" means for its type.
    const QString text = doc.value(kHardwareSection, QString::fromLatin1(k.key));
    const Field field = k.field(hw);
    // The branch follows the member's pointer type, not the form, so Number, BlankNumber and Flag
    // keys read alike; a Flag key holding 2 keeps 2 here and is written back as "0".
    if (auto* n = std::get_if<qint16*>(&field))
        **n = text.isEmpty() ? 0 : toInt16(leadingNumber(text)).value_or(0);
    else if (auto* f = std::get_if<float*>(&field)) {
        // No message can be shown while the settings are read: a value beyond
        // single precision counts as none, as an unreadable one does.
        const float v = leadingSingle(text);
        **f = std::isinf(v) ? 0.0f : v;
    }
    else if (k.form == IniForm::TrimmedText && !std::isfinite(leadingSingle(text)))
        // A default temperature beyond single precision ("1E39") counts as none.
        *std::get<QString*>(field) = QString();
    else
        *std::get<QString*>(field) = text;
}

// Gives the text stored for a key, chosen by its form, with the member's pointer taken through
// std::get.
QString written(const HardwareKey& k, HardwareSettings& hw)
{
    const Field field = k.field(hw);
    switch (k.form) {
    case IniForm::Number: return QString::number(*std::get<qint16*>(field));
    case IniForm::BlankNumber: {
        const qint16 v = *std::get<qint16*>(field);
        // For example, 1 gives " 1", 0 gives " 0" and -1 gives "-1".
        return v >= 0 ? QStringLiteral(" %1").arg(v) : QString::number(v);
    }
    // Only exactly 1 writes "1"; a member holding 2 or -1 writes "0".
    case IniForm::Flag: return *std::get<qint16*>(field) == 1 ? QStringLiteral("1") : QStringLiteral("0");
    case IniForm::Text: return *std::get<QString*>(field);
    // Blanks typed around a default temperature are dropped from the file, while the member keeps
    // them until it is read back.
    case IniForm::TrimmedText: return std::get<QString*>(field)->trimmed();
    case IniForm::Single: return shortNumber(*std::get<float*>(field));
    }
    // Reached only for a form value that the switch does not list.
    return QString();
}

} // namespace

// Exposes the table read-only, in the order used for both reading and writing.
std::span<const HardwareKey> hardwareKeys() { return kKeys; }

void ReadHardwareSettings(const IniDocument& doc)
{
    State& s = state();
    HardwareSettings& hw = s.hw;
    // Each applicable key overwrites its member; custom-ion keys skipped while another ion is
    // chosen keep what they held in memory.
    for (const HardwareKey& k : kKeys)
        if (applies(k, hw))
            readKey(k, doc, hw);

    // A missing key also reads as empty, so it too becomes "None".
    if (hw.ISAB.isEmpty())
        hw.ISAB = QStringLiteral("None");
    // A stored 0 becomes 1, and so does a missing or unreadable ASD key, because it reads as 0.
    if (hw.ASD == 0)
        hw.ASD = 1;
    // The weight test catches NaN as well, since NaN fails the > comparison. Without the custom
    // ion, the ion tables keep their kCustomIon entry untouched.
    if (hw.IonIndex == kCustomIon) {
        // A hand-edited weight that is missing, 0 or negative would make every
        // concentration conversion divide by it: take the default weight instead.
        if (!(hw.CustomWeight > 0.0f) || !std::isfinite(hw.CustomWeight))
            hw.CustomWeight = kDefaultCustomWeight;
        s.ions.IonNames[kCustomIon] = hw.CustomIon;
        s.ions.MolecularWeights[kCustomIon] = hw.CustomWeight;
    }

    // The operator, the reference electrode pair and the serial numbers are copied whole into
    // CalibrationInfo. Only temperature 1 becomes the calibration temperature; temperature 2 stays
    // in HardwareSettings alone.
    s.calInfo.CalOperator = hw.Operator;
    s.calInfo.CalReference = hw.ReferenceElectrode;
    s.calInfo.CalSerials = hw.SerialNumbers;
    s.ise.CalibrationTemperature = hw.DefaultTemperatures[1];
}

// Builds a fresh document for each call; a file that cannot be read holds no lines, so every key
// then reads as none.
void ReadHardwareSettings() { ReadHardwareSettings(IniDocument(state().paths.IniPath)); }

bool WriteHardwareSettings()
{
    State& s = state();
    HardwareSettings& hw = s.hw;
    // The name and weight are fixed up before the document is built, so the defaults land both in
    // the file and in the ion tables.
    if (hw.IonIndex == kCustomIon) {
        if (hw.CustomIon.isEmpty())
            hw.CustomIon = QStringLiteral("Custom");
        if (!(hw.CustomWeight > 0.0f))
            hw.CustomWeight = kDefaultCustomWeight;
        s.ions.IonNames[kCustomIon] = hw.CustomIon;
        s.ions.MolecularWeights[kCustomIon] = hw.CustomWeight;
    }
    // Loads the current file so that sections and keys the table does not name survive the write;
    // keys missing from the section are added after its last non-blank line, in table order.
    IniDocument doc(s.paths.IniPath);
    // ASD is never written, and custom-ion keys are written only while the custom ion is chosen,
    // so lines from an earlier choice stay in the file unchanged.
    for (const HardwareKey& k : kKeys)
        if (k.use != KeyUse::ReadOnly && applies(k, hw))
            doc.setValue(kHardwareSection, QString::fromLatin1(k.key), written(k, hw));
    // On failure the in-memory values, including any defaults filled in above, stay changed.
    return doc.save();
}

} // namespace core
