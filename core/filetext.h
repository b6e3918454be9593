#pragma once
// How the program's text files hold their characters.
//
// Writing: a text that fits Latin-1 is written one byte per character, as the files
// always were ("°" is the byte B0h, a no-break space A0h), with nothing in front. A
// text with any character beyond Latin-1 is written whole as UTF-8 behind the
// byte-order mark EF BB BF, so nothing typed is lost.
//
// Reading: a file that begins with the mark and is valid UTF-8 after it is UTF-8;
// the mark is its first three bytes only and no part of the text. Whatever follows
// is text, a second mark too: a text that begins with the character U+FEFF is
// written behind the mark as EF BB BF EF BB BF and reads back with its U+FEFF. Every
// other file is Latin-1, byte for byte. The reader never guesses from the bytes:
// "5×µl" written as Latin-1 is D7 B5, which also happens to be valid UTF-8 for a
// Hebrew letter, and must read back as "×µ".
//
// So every file the program writes reads back exactly as written. A file that is
// read and written again (the settings file, the note pad) is written in the form
// it came in (fileBytes with its TextForm): a marked UTF-8 file stays marked UTF-8,
// also when its text now fits Latin-1; a Latin-1 file stays Latin-1, behind the mark
// it began with if any, while its text fits and reads back the same, else it becomes
// marked UTF-8. An unchanged text thus keeps its bytes: Latin-1 maps every byte to
// one character and back, whatever the file's origin. A foreign UTF-8 file without
// the mark reads as Latin-1: its letters beyond ASCII show as two characters each,
// but its bytes survive a re-save.
//
// The one Latin-1 text that would read back otherwise is one beginning with the
// characters of the mark ("ï»¿"); it is written as marked UTF-8.
#include <QByteArray>
#include <QString>

namespace core {

// The UTF-8 byte-order mark.
inline const QByteArray kUtf8Mark = QByteArrayLiteral("\xef\xbb\xbf");

// True when every character of the text has a Latin-1 byte.
bool fitsLatin1(const QString& text);

// True when the bytes are valid UTF-8 (pure ASCII is).
bool validUtf8(const QByteArray& bytes);

// The form a file's text came in, so that writing it again keeps it.
struct TextForm {
    bool mark = false; // the file began with the UTF-8 mark
    bool utf8 = false; // ... and was valid UTF-8 after it
};

struct DecodedText {
    QString text;
    TextForm form;
};

// A file's text by the rule above, and the form it came in.
DecodedText decodeFileText(const QByteArray& bytes);
// A file's text by the rule above.
QString fileText(const QByteArray& bytes);

// The bytes of a whole file's text: Latin-1 when it fits, otherwise the mark and UTF-8.
QByteArray fileBytes(const QString& text);
// The bytes of a whole file's text written back in the form it was read in, by the
// rule above.
QByteArray fileBytes(const QString& text, TextForm form);

// True when the bytes can be a text file: no control byte but Tab, line feed, form
// feed, carriage return and the end-of-file mark 1Ah of old editors. A binary file
// (NUL bytes and the like) is not; the program never writes other control bytes
// into its files (core/textline.h).
bool holdsText(const QByteArray& bytes);

// True when the file's bytes are read as UTF-8: lines appended to it must be UTF-8 too.
bool isUtf8Text(const QByteArray& bytes);

// The bytes of lines appended to a file (no mark): UTF-8 in a UTF-8 file, otherwise
// Latin-1. A character beyond Latin-1 cannot be held by a Latin-1 file that is only
// appended to; such lines are written as UTF-8 so that the bytes keep it.
QByteArray appendedBytes(const QString& text, bool utf8File);

} // namespace core
