#include "platform/usersettings.h"
#include "platform/prompts.h"

#include <QDateTime>
#include <QFileInfo>
#include <QSettings>

namespace plat {

// One file per application in the program's own folder of the user's configuration
// directory, e.g. ~/.config/Pellaro/CommPort.conf.
QString GetSetting(const QString& application, const QString& section, const QString& key,
                   const QString& defaultValue)
{
    QSettings s(QSettings::NativeFormat, QSettings::UserScope, kAppTitle, application);
    const QVariant v = s.value(section + QLatin1Char('/') + key);
    return v.isValid() ? v.toString() : defaultValue;
}

namespace {
quint64 g_writes = 0; // SaveSetting calls so far: a write always counts as a change
}

bool SaveSetting(const QString& application, const QString& section, const QString& key,
                 const QString& value)
{
    ++g_writes;
    QSettings s(QSettings::NativeFormat, QSettings::UserScope, kAppTitle, application);
    s.setValue(section + QLatin1Char('/') + key, value);
    s.sync();
    return s.status() == QSettings::NoError;
}

} // namespace plat

namespace plat {

SettingsSection::SettingsSection(QString application, QString section)
    : m_application(std::move(application)), m_section(std::move(section))
{
}

QString SettingsSection::value(const QString& key)
{
    refreshIfChanged();
    return m_values.value(key);
}

void SettingsSection::refreshIfChanged()
{
    // One look at the file: a new settings object (and a parse) only on a change.
    if (!m_file.isEmpty() && m_writes == g_writes) {
        const QFileInfo info(m_file);
        const qint64 size = info.exists() ? info.size() : -1;
        const qint64 modified = info.exists() ? info.lastModified().toMSecsSinceEpoch() : -1;
        if (size == m_size && modified == m_modified)
            return;
    }
    QSettings s(QSettings::NativeFormat, QSettings::UserScope, kAppTitle, m_application);
    m_file = s.fileName();
    m_writes = g_writes;
    const QFileInfo info(m_file);
    m_size = info.exists() ? info.size() : -1;
    m_modified = info.exists() ? info.lastModified().toMSecsSinceEpoch() : -1;
    m_values.clear();
    s.beginGroup(m_section);
    const QStringList keys = s.childKeys();
    for (const QString& k : keys)
        m_values.insert(k, s.value(k).toString());
    s.endGroup();
}

} // namespace plat
