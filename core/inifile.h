#pragma once
// The settings file: a profile (INI) text file in 8-bit text with CR LF line ends,
// case-blind sections and keys, read and rewritten one key at a time.
#include <QString>

namespace core {

inline constexpr int kIniReadLimit = 254;

// The value of key in section: trimmed, one pair of enclosing quotes removed, at
// most 254 characters; empty when the file, the section or the key is missing.
QString fncReadIniString(const QString& section, const QString& key, const QString& iniFile);

// Writes key=value into section, creating the file, section and key when missing
// and replacing an existing key's line in place; lines it does not understand are
// kept. A failed write shows the "Saving" file-error message (once per IniWriteBatch)
// and returns false; the values in memory keep working.
bool WriteIniString(const QString& section, const QString& key, const QString& value, const QString& iniFile);

// While one is alive, a run of writes that fail shows a single message.
class IniWriteBatch {
public:
    IniWriteBatch();
    ~IniWriteBatch();
    IniWriteBatch(const IniWriteBatch&) = delete;
    IniWriteBatch& operator=(const IniWriteBatch&) = delete;
};

} // namespace core
