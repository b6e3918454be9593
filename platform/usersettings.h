#pragma once
// The per-user program-settings store: application, section and key, each value a
// text. Kept in the user's configuration folder in the platform's native format.
#include <QString>

namespace plat {

// The stored text, or defaultValue when the key is missing.
QString GetSetting(const QString& application, const QString& section, const QString& key,
                   const QString& defaultValue = QString());
// Stores the text; false when the store cannot be written.
bool SaveSetting(const QString& application, const QString& section, const QString& key,
                 const QString& value);

} // namespace plat
