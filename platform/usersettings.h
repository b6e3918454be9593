#pragma once
// The per-user program-settings store: application, section and key, each value a
// text. Kept in the user's configuration folder in the platform's native format.
#include <QHash>
#include <QString>

namespace plat {

// The stored text, or defaultValue when the key is missing.
QString GetSetting(const QString& application, const QString& section, const QString& key,
                   const QString& defaultValue = QString());
// Stores the text; false when the store cannot be written.
bool SaveSetting(const QString& application, const QString& section, const QString& key,
                 const QString& value);

// The keys and values of one section, read again only when the application's file
// changed since the last call (written by this program, or its size or time
// changed on disk): for a value looked up every second.
class SettingsSection {
public:
    SettingsSection(QString application, QString section);
    QString value(const QString& key);

private:
    void refreshIfChanged();
    QString m_application, m_section;
    QString m_file;
    quint64 m_writes = ~quint64(0);
    qint64 m_size = -1;
    qint64 m_modified = -1;
    QHash<QString, QString> m_values;
};

} // namespace plat
