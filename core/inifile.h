#pragma once
// The settings file: a profile (INI) text file in 8-bit text (marked UTF-8 when it was
// read so or a value does not fit Latin-1, see core/filetext.h) with CR LF line ends
// and case-blind sections and keys. IniDocument reads it once, takes changes key by
// key in memory and writes it once, whole, through the safe writer; the old one-key
// calls are thin calls on it.
#include "core/filetext.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace core {

inline constexpr int kIniReadLimit = 254;

class IniDocument {
public:
    // Reads the file. A missing file gives an empty document; a file that exists
    // but cannot be read gives an unreadable one, which is never written over.
    explicit IniDocument(const QString& path);

    const QString& path() const { return m_path; }
    bool unreadable() const { return m_unreadable; }

    // The value of key in section: trimmed, one pair of enclosing quotes removed, at
    // most 254 characters; empty when the section or the key is missing.
    QString value(const QString& section, const QString& key) const;

    // Sets key=value in section, in memory: an existing key's line is replaced where
    // it stands, a new key goes after the last line of its section, a new section
    // at the end. CR and LF in the key or value become blanks; lines the document
    // does not understand are kept.
    void setValue(const QString& section, const QString& key, const QString& value);

    // The whole file as it would be written.
    QByteArray bytes() const;

    // Writes the whole file at once. On failure, or when the file could not be
    // read, shows the "Saving" file-error message, leaves the file as it was and
    // returns false; the document keeps its changes.
    bool save() const;

private:
    QString m_path;
    TextForm m_form; // how the file held its text, kept on writing
    QString m_marks; // U+FEFF characters the text began with (a second mark), kept on writing
    QStringList m_lines;
    bool m_unreadable = false;
    int m_readError = 0; // the file-error number of a failed read
    QString m_readErrorText;
};

// One key from the file (see IniDocument::value).
QString fncReadIniString(const QString& section, const QString& key, const QString& iniFile);

// One key into the file (see IniDocument::setValue and save): the file is read,
// changed and written whole. Returns false after showing the "Saving" message.
bool WriteIniString(const QString& section, const QString& key, const QString& value, const QString& iniFile);

} // namespace core
