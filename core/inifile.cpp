/*
 * Keeps a settings file as a list of text lines, so a value can be read or set without disturbing
 * comments, order or other sections. The constructor loads the whole file once, and value and
 * setValue then search those lines, comparing section and key names without regard to case. save
 * writes every line back at once, each ended by CR LF, in the text form and with the byte-order
 * marks the file came in with. A file that exists but could not be read is never overwritten: save
 * reports its read error instead. The free functions build a new document on every call.
 */
#include "core/inifile.h"
#include "core/fileerror.h"
#include "core/filetext.h"
#include "platform/prompts.h"

#include <QFile>
#include <QFileInfo>
#include <optional>

namespace core {

namespace {

// The section name of a "[name]" line, or nothing.
std::optional<QString> sectionOf(const QString& line)
{
    // For example, "  [ Hareware ] ; x" gives "Hareware", and "[abc" with no closing bracket still
    // counts as section "abc".
    QString t = line.trimmed();
    if (!t.startsWith(QLatin1Char('[')))
        return std::nullopt;
    qsizetype close = t.indexOf(QLatin1Char(']'));
    QString name = close < 0 ? t.mid(1) : t.mid(1, close - 1);
    return name.trimmed();
}

std::optional<QString> keyOf(const QString& line)
{
    // The text before the first '=' is the key; a line without '=' is no key, so it is kept in the
    // file but never matched.
    qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq < 0)
        return std::nullopt;
    return line.left(eq).trimmed();
}

bool same(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Line breaks in a key or value become blanks, so one setValue always writes exactly one line.
QString oneLine(QString s)
{
    s.replace(QLatin1Char('\r'), QLatin1Char(' '));
    s.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return s;
}

} // namespace

IniDocument::IniDocument(const QString& path) : m_path(path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        // Missing is an empty document; anything else there must not be replaced.
        const QFileInfo info(path);
        // A missing file leaves the document empty and writable, so save creates the file.
        if (info.exists()) {
            m_unreadable = true;
            // A file that is not readable is recorded as a permission error, and anything else
            // there that fails to open, such as a folder, as an open error; save later reports the
            // stored error.
            const FileError e = fileErrorOf(!info.isDir() && !info.isReadable() ? QFileDevice::PermissionsError
                                                                               : QFileDevice::OpenError);
            m_readError = e.number;
            m_readErrorText = e.text;
        }
        return;
    }
    const QByteArray all = f.readAll();
    // A read that fails midway also marks the document unreadable, with a fixed error of its own.
    if (f.error() != QFileDevice::NoError) {
        m_unreadable = true;
        m_readError = 57;
        m_readErrorText = QStringLiteral("Device I/O error");
        return;
    }
    // The mark of a UTF-8 file is no part of the first line; the file is written
    // back in the form it came in. Marks repeated after it (some editors add one
    // to a marked file) are no part of the first line either, and stay in front.
    DecodedText decoded = decodeFileText(all);
    m_form = decoded.form;
    QString text = std::move(decoded.text);
    qsizetype marks = 0;
    while (marks < text.size() && text[marks] == QChar(0xfeff))
        ++marks;
    m_marks = text.left(marks);
    text.remove(0, marks);
    // Splitting on LF and then chopping one CR per line accepts both CR LF and LF files; the empty
    // piece after a final line end is dropped, so "a\r\nb\r\n" gives the lines a and b.
    m_lines = text.split(QLatin1Char('\n'));
    if (!m_lines.isEmpty() && m_lines.last().isEmpty())
        m_lines.removeLast();
    for (QString& l : m_lines)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
}

QString IniDocument::value(const QString& section, const QString& key) const
{
    // Every section header resets inSection, so the key may be found in a later repeat of the same
    // section; the first match in file order wins.
    bool inSection = false;
    for (const QString& line : m_lines) {
        if (auto s = sectionOf(line)) {
            inSection = same(*s, section);
            continue;
        }
        if (!inSection)
            continue;
        auto k = keyOf(line);
        if (!k || !same(*k, key))
            continue;
        QString value = line.mid(line.indexOf(QLatin1Char('=')) + 1).trimmed();
        // One pair of matching quotes around the whole value is removed, so 'x' gives x, while a
        // value opening with one kind of quote and closing with the other stays as written.
        if (value.size() >= 2 && (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\''))
            && value.back() == value.front())
            value = value.mid(1, value.size() - 2);
        // The cut to kIniReadLimit characters applies after the quotes are removed.
        return value.left(kIniReadLimit);
    }
    return QString();
}

void IniDocument::setValue(const QString& section, const QString& key, const QString& value)
{
    const QString entry = oneLine(key) + QLatin1Char('=') + oneLine(value);

    int sectionStart = -1;
    int lastInSection = -1; // last non-blank line of the section
    int keyLine = -1;
    bool inSection = false;
    for (int i = 0; i < m_lines.size(); ++i) {
        if (auto s = sectionOf(m_lines[i])) {
            if (inSection)
                break; // only the first matching section counts
            inSection = same(*s, section);
            if (inSection) {
                sectionStart = i;
                lastInSection = i;
            }
            continue;
        }
        if (!inSection)
            continue;
        // Only non-blank lines move the insertion point, so blank lines separating this section
        // from the next stay after a new key.
        if (!m_lines[i].trimmed().isEmpty())
            lastInSection = i;
        auto k = keyOf(m_lines[i]);
        if (k && same(*k, key)) {
            keyLine = i;
            break;
        }
    }
    // For example, with the lines "[Hareware]", "ISAB=x", "", "[Next]", a new key goes in at index
    // 2, before the blank line; a section not found at all is added with its entry at the end of
    // the file.
    if (keyLine >= 0)
        m_lines[keyLine] = entry;
    else if (sectionStart >= 0)
        m_lines.insert(lastInSection + 1, entry);
    else
        m_lines << QLatin1Char('[') + oneLine(section) + QLatin1Char(']') << entry;
}

QByteArray IniDocument::bytes() const
{
    // Byte-order marks read in front are written in front again, and every line ends with CR LF,
    // so the file always ends with a line end.
    QString text = m_marks;
    for (const QString& l : m_lines)
        text += l + QStringLiteral("\r\n");
    return fileBytes(text, m_form);
}

bool IniDocument::save() const
{
    std::optional<FileError> error;
    // An unreadable file is reported with the error met while reading and left untouched, rather
    // than replaced by the empty document.
    if (m_unreadable)
        error = FileError{m_readError, m_readErrorText};
    else
        error = writeWholeFile(m_path, bytes());
    if (error)
        showFileError(*error, QStringLiteral("Saving"), m_path, plat::kAppTitle);
    return !error;
}

QString fncReadIniString(const QString& section, const QString& key, const QString& iniFile)
{
    // Each call reads the whole file again.
    return IniDocument(iniFile).value(section, key);
}

bool WriteIniString(const QString& section, const QString& key, const QString& value, const QString& iniFile)
{
    // Each call reads the file, changes one key and writes the whole file, so setting several keys
    // this way rewrites the file once per key.
    IniDocument doc(iniFile);
    doc.setValue(section, key, value);
    return doc.save();
}

} // namespace core
