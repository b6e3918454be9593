#pragma once
// The hardware settings in section "Hareware" of the settings file: one table of
// their keys, each with the form it is written in, and one reader and one writer
// over it.
#include "core/inifile.h"
#include "core/state.h"

#include <QString>
#include <span>
#include <variant>

namespace core {

inline const QString kHardwareSection = QStringLiteral("Hareware");

// How a value is written. Every number form reads back through its leading number
// (a 16-bit key out of range reads as a missing one, 0).
enum class IniForm {
    Number,      // "5", "-1"
    BlankNumber, // a blank where a plus sign would stand: " 1", "-1"
    Flag,        // "1" for 1, "0" for anything else
    Text,        // as it stands
    TrimmedText, // without blanks around it
    Single,      // the short single-precision form: " 6.94"
};

enum class KeyUse {
    Always,
    CustomIon, // read and written only while IonIndex is the custom ion
    ReadOnly,  // read at start-up, never written here
};

struct HardwareKey {
    const char* key; // spelled as it is written
    IniForm form;
    KeyUse use;
    std::variant<qint16*, float*, QString*> (*field)(HardwareSettings&);
};

// Every key, in the order a first write adds them to the section.
std::span<const HardwareKey> hardwareKeys();

// Reads every key into HardwareSettings, then: ISAB "None" when empty, ASD 1 when
// 0, the custom ion's name and weight (a weight that is missing, 0 or negative
// takes the default) into the ion tables, the identification into
// CalibrationInfo and temperature 1 into the calibration temperature.
void ReadHardwareSettings(const IniDocument& doc);
// The same from the settings file at IniPath.
void ReadHardwareSettings();

// Writes every key but the read-only ones into the settings file at IniPath, in
// one write. With the custom ion, a missing name becomes "Custom" and a weight
// that is not above 0 the default, and both go into the ion tables first. A failed
// write shows the "Saving" message once, leaves the file as it was and keeps every
// value in memory.
bool WriteHardwareSettings();

} // namespace core
