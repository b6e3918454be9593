#pragma once
// How the program's text files hold their characters. A text that fits Latin-1 is
// written one byte per character, as the files always were ("°" is the byte B0h);
// a text with any character beyond it is written whole as UTF-8, so nothing typed
// is lost. A file is read as UTF-8 when its bytes are valid UTF-8, else as Latin-1.
#include <QByteArray>
#include <QString>

namespace core {

// True when every character of the text has a Latin-1 byte.
bool fitsLatin1(const QString& text);

// The bytes of a whole file's text: Latin-1 when it fits, otherwise UTF-8.
QByteArray fileBytes(const QString& text);
// The bytes of a text for a file already held as UTF-8 (utf8File) or Latin-1: a
// UTF-8 file stays UTF-8; otherwise as fileBytes(text).
QByteArray fileBytes(const QString& text, bool utf8File);

// True when the bytes are valid UTF-8 (pure ASCII is).
bool validUtf8(const QByteArray& bytes);
// True when the bytes are valid UTF-8 and hold a byte above 7Fh: such a file was
// written as UTF-8 (pure ASCII reads the same either way).
bool isUtf8Text(const QByteArray& bytes);

// A file's text: UTF-8 when the bytes are valid UTF-8, otherwise Latin-1.
QString fileText(const QByteArray& bytes);

} // namespace core
