#include "core/freeformat.h"
#include "core/filetext.h"

namespace core {

QStringList readFreeFormatFields(const QByteArray& bytes)
{
    const QString text = fileText(bytes);
    QStringList fields;
    const int n = int(text.size());
    int i = 0;
    // Marks repeated after a file's mark (some editors add one to a marked file) are
    // no part of its first field.
    while (i < n && text[i] == QChar(0xfeff))
        ++i;
    auto atLineEnd = [&](int k) { return k < n && (text[k] == QLatin1Char('\r') || text[k] == QLatin1Char('\n')); };
    auto skipLineEnd = [&] {
        if (i < n && text[i] == QLatin1Char('\r'))
            ++i;
        if (i < n && text[i] == QLatin1Char('\n'))
            ++i;
    };
    while (i < n) {
        while (i < n && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t')))
            ++i;
        QString field;
        if (i < n && text[i] == QLatin1Char('"')) {
            int close = text.indexOf(QLatin1Char('"'), i + 1);
            if (close < 0)
                close = n;
            field = text.mid(i + 1, close - i - 1);
            i = qMin(n, close + 1);
            // Whatever follows the closing quote up to the separator is not kept.
            while (i < n && text[i] != QLatin1Char(',') && !atLineEnd(i))
                ++i;
        } else {
            int start = i;
            while (i < n && text[i] != QLatin1Char(',') && !atLineEnd(i))
                ++i;
            field = text.mid(start, i - start);
        }
        fields << field;
        if (i < n && text[i] == QLatin1Char(',')) {
            ++i;
            if (i >= n || atLineEnd(i)) { // a comma ending a line leaves an empty field
                fields << QString();
                skipLineEnd();
            }
        } else {
            skipLineEnd();
        }
    }
    return fields;
}

QString viewerText(const QStringList& fields)
{
    QString out;
    for (const QString& f : fields)
        out += QStringLiteral("\r\n") + f;
    return out;
}

} // namespace core
