#include "core/inifile.h"
#include "core/fileerror.h"
#include "platform/prompts.h"

#include <QFile>
#include <QList>
#include <optional>

namespace core {

namespace {

int g_batchDepth = 0;
bool g_batchReported = false;

QList<QByteArray> readLines(const QString& path, bool* exists)
{
    QFile f(path);
    *exists = f.open(QIODevice::ReadOnly);
    if (!*exists)
        return {};
    QByteArray all = f.readAll();
    QList<QByteArray> lines = all.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QByteArray& l : lines)
        if (l.endsWith('\r'))
            l.chop(1);
    return lines;
}

// The section name of a "[name]" line, or nothing.
std::optional<QString> sectionOf(const QByteArray& line)
{
    QByteArray t = line.trimmed();
    if (!t.startsWith('['))
        return std::nullopt;
    int close = t.indexOf(']');
    QByteArray name = close < 0 ? t.mid(1) : t.mid(1, close - 1);
    return QString::fromLatin1(name.trimmed());
}

std::optional<QString> keyOf(const QByteArray& line)
{
    int eq = line.indexOf('=');
    if (eq < 0)
        return std::nullopt;
    return QString::fromLatin1(line.left(eq).trimmed());
}

bool same(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

QString oneLine(QString s)
{
    s.replace(QLatin1Char('\r'), QLatin1Char(' '));
    s.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return s;
}

} // namespace

QString fncReadIniString(const QString& section, const QString& key, const QString& iniFile)
{
    bool exists = false;
    const QList<QByteArray> lines = readLines(iniFile, &exists);
    bool inSection = false;
    for (const QByteArray& line : lines) {
        if (auto s = sectionOf(line)) {
            inSection = same(*s, section);
            continue;
        }
        if (!inSection)
            continue;
        auto k = keyOf(line);
        if (!k || !same(*k, key))
            continue;
        QString value = QString::fromLatin1(line.mid(line.indexOf('=') + 1)).trimmed();
        if (value.size() >= 2 && (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\''))
            && value.back() == value.front())
            value = value.mid(1, value.size() - 2);
        return value.left(kIniReadLimit);
    }
    return QString();
}

bool WriteIniString(const QString& section, const QString& key, const QString& value, const QString& iniFile)
{
    bool exists = false;
    QList<QByteArray> lines = readLines(iniFile, &exists);
    const QByteArray entry = oneLine(key).toLatin1() + '=' + oneLine(value).toLatin1();

    int sectionStart = -1;
    int lastInSection = -1; // last non-blank line of the section
    int keyLine = -1;
    bool inSection = false;
    for (int i = 0; i < lines.size(); ++i) {
        if (auto s = sectionOf(lines[i])) {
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
        if (!lines[i].trimmed().isEmpty())
            lastInSection = i;
        auto k = keyOf(lines[i]);
        if (k && same(*k, key)) {
            keyLine = i;
            break;
        }
    }
    if (keyLine >= 0)
        lines[keyLine] = entry;
    else if (sectionStart >= 0)
        lines.insert(lastInSection + 1, entry);
    else
        lines << '[' + oneLine(section).toLatin1() + ']' << entry;

    QByteArray bytes;
    for (const QByteArray& l : std::as_const(lines))
        bytes += l + "\r\n";
    const std::optional<FileError> error = writeWholeFile(iniFile, bytes);
    const bool ok = !error;
    if (!ok) {
        if (g_batchDepth == 0 || !g_batchReported)
            showFileError(*error, QStringLiteral("Saving"), iniFile, plat::kAppTitle);
        if (g_batchDepth > 0)
            g_batchReported = true;
    }
    return ok;
}

IniWriteBatch::IniWriteBatch()
{
    if (g_batchDepth++ == 0)
        g_batchReported = false;
}

IniWriteBatch::~IniWriteBatch() { --g_batchDepth; }

} // namespace core
