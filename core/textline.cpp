/*
 * Rewrites user text in single passes: control characters become blanks, and line ends are changed
 * between CR LF, lone CR and LF.
 */
#include "core/textline.h"

namespace core {

QString oneLine(QString text)
{
    // Every code below 0x20 counts, so Tab, CR and LF each become one blank and the length stays
    // the same.
    for (QChar& c : text)
        if (c.unicode() < 0x20)
            c = QLatin1Char(' ');
    return text;
}

QString lineFeedEnds(QStringView text, bool loneCr)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != QLatin1Char('\r')) {
            out += text[i];
        } else if (i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) {
            out += QLatin1Char('\n');
            ++i;
        } else {
            out += loneCr ? QLatin1Char('\n') : QLatin1Char('\r');
        }
    }
    return out;
}

QString crLfEnds(QStringView text)
{
    QString out;
    // One extra character is reserved for each LF, which is exactly the output length.
    out.reserve(text.size() + text.count(QLatin1Char('\n')));
    for (const QChar c : text) {
        if (c == QLatin1Char('\n'))
            out += QLatin1Char('\r');
        out += c;
    }
    return out;
}

} // namespace core
