#pragma once
// The program's file-error messages: "Error" & number & verb & name & ":" & text & ".",
// and "File" & name & "Not Found.", with the warning icon.
#include <QFileDevice>
#include <QString>
#include <optional>

namespace core {

struct FileError {
    int number = 0;
    QString text;
};

// The error of a failed file operation in the old numbering (53 file not found,
// 70 permission denied, 75 path/file access error, 61 disk full, 62 input past end).
FileError fileErrorOf(const QFileDevice& file);
FileError fileErrorOf(QFileDevice::FileError error);

// Writes the whole file through a temporary one, or leaves the old file as it was
// and gives the error.
std::optional<FileError> writeWholeFile(const QString& path, const QByteArray& bytes);
// Why a file could not be opened for writing when the path itself is at fault (a
// folder, or a folder that does not exist): the old path/file access error 75.
std::optional<FileError> pathAccessError(const QString& path);

QString fileErrorText(const FileError& e, const QString& verb, const QString& name);
QString fileNotFoundText(const QString& name);
// The calibration files' opening error, which names the error by its text twice:
// "Error" & text & "Opening" & name & ":" & text & ".".
QString openingErrorText(const FileError& e, const QString& name);

// Shows the message with the warning icon and the given title.
void showFileError(const FileError& e, const QString& verb, const QString& name, const QString& title);

} // namespace core
