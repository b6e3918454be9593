#include "platform/usersettings.h"
#include "platform/prompts.h"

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

bool SaveSetting(const QString& application, const QString& section, const QString& key,
                 const QString& value)
{
    QSettings s(QSettings::NativeFormat, QSettings::UserScope, kAppTitle, application);
    s.setValue(section + QLatin1Char('/') + key, value);
    s.sync();
    return s.status() == QSettings::NoError;
}

} // namespace plat
