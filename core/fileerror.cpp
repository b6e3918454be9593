#include "core/fileerror.h"
#include "platform/prompts.h"

namespace core {

FileError fileErrorOf(QFileDevice::FileError error)
{
    switch (error) {
    case QFileDevice::NoError: return {0, QString()};
    case QFileDevice::PermissionsError: return {70, QStringLiteral("Permission denied")};
    case QFileDevice::ResourceError: return {61, QStringLiteral("Disk full")};
    case QFileDevice::ReadError: return {62, QStringLiteral("Input past end of file")};
    case QFileDevice::WriteError: return {57, QStringLiteral("Device I/O error")};
    default: return {75, QStringLiteral("Path/File access error")};
    }
}

FileError fileErrorOf(const QFileDevice& file) { return fileErrorOf(file.error()); }

QString fileErrorText(const FileError& e, const QString& verb, const QString& name)
{
    return QStringLiteral("Error") + QString::number(e.number) + verb + name + QLatin1Char(':') + e.text
           + QLatin1Char('.');
}

QString fileNotFoundText(const QString& name) { return QStringLiteral("File") + name + QStringLiteral("Not Found."); }

void showFileError(const FileError& e, const QString& verb, const QString& name, const QString& title)
{
    plat::showMessage(fileErrorText(e, verb, name), title, plat::Icon::Warning);
}

} // namespace core
