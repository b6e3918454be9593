#pragma once
// Free-format field reading of the shipped texts and the calibration files:
// fields end at a comma or a line end; a field that begins with a double quote runs
// to the closing quote, may hold commas and loses its quotes; leading blanks are
// skipped; an empty line is an empty field.
#include <QByteArray>
#include <QStringList>

namespace core {

// The bytes are read by the file-text rule (core/filetext.h).
QStringList readFreeFormatFields(const QByteArray& bytes);

// The text viewer's text: each field preceded by CR LF, starting from an empty text.
QString viewerText(const QStringList& fields);

} // namespace core
