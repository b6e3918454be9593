/*
 * Maps Qt file errors to the program's old numbered messages, and writes whole files through
 * QSaveFile so that a failed write leaves the previous file untouched. The text helpers join their
 * parts without adding spaces, and showFileError shows such a text with the warning icon.
 */
#include "core/fileerror.h"
#include "platform/prompts.h"

#include <QFileInfo>
#include <QSaveFile>

namespace core {

FileError fileErrorOf(QFileDevice::FileError error)
{
    switch (error) {
    case QFileDevice::NoError: return {0, QString()};
    case QFileDevice::PermissionsError: return {70, QStringLiteral("Permission denied")};
    case QFileDevice::ResourceError: return {61, QStringLiteral("Disk full")};
    case QFileDevice::ReadError: return {62, QStringLiteral("Input past end of file")};
    case QFileDevice::WriteError: return {57, QStringLiteral("Device I/O error")};
    // Any other error, open failures among them, becomes 75.
    default: return {75, QStringLiteral("Path/File access error")};
    }
}

FileError fileErrorOf(const QFileDevice& file) { return fileErrorOf(file.error()); }

// Writes the whole file or leaves the old one as it was.
std::optional<FileError> pathAccessError(const QString& path)
{
    // A path that is a folder, or whose parent folder does not exist, is a fault of the path
    // itself.
    if (QFileInfo(path).isDir() || !QFileInfo(QFileInfo(path).absolutePath()).isDir())
        return FileError{75, QStringLiteral("Path/File access error")};
    return std::nullopt;
}

std::optional<FileError> writeWholeFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile f(path);
    // Unbuffered, so a short write is seen here: a failed flush inside commit()
    // would still replace the old file with the cut one.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        if (const auto e = pathAccessError(path))
            return e;
        // Without a path fault, only a permission refusal keeps its own number, 70; every other
        // open failure maps to 75.
        return fileErrorOf(f.error() == QFileDevice::PermissionsError ? QFileDevice::PermissionsError
                                                                      : QFileDevice::OpenError);
    }
    // A short write with no error set is taken as a full disk, 61. cancelWriting drops the
    // temporary file, so the old file stays as it was.
    if (f.write(bytes) != bytes.size() || f.error() != QFileDevice::NoError) {
        const FileError e =
            f.error() == QFileDevice::NoError ? fileErrorOf(QFileDevice::ResourceError) : fileErrorOf(f);
        f.cancelWriting();
        return e;
    }
    // A commit that fails without an error of its own is reported as the I/O error 57.
    if (!f.commit())
        return fileErrorOf(f.error() == QFileDevice::NoError ? QFileDevice::WriteError : f.error());
    return std::nullopt;
}

QString fileErrorText(const FileError& e, const QString& verb, const QString& name)
{
    // The parts are joined as given: number 61, verb " writing " and name "a.txt" give "Error61
    // writing a.txt:Disk full."
    return QStringLiteral("Error") + QString::number(e.number) + verb + name + QLatin1Char(':') + e.text
           + QLatin1Char('.');
}

QString fileNotFoundText(const QString& name) { return QStringLiteral("File") + name + QStringLiteral("Not Found."); }

QString openingErrorText(const FileError& e, const QString& name)
{
    return QStringLiteral("Error") + e.text + QStringLiteral("Opening") + name + QLatin1Char(':') + e.text
           + QLatin1Char('.');
}

void showFileError(const FileError& e, const QString& verb, const QString& name, const QString& title)
{
    plat::showMessage(fileErrorText(e, verb, name), title, plat::Icon::Warning);
}

} // namespace core
