/*
 * Cuts long text for display. head() takes a prefix without splitting a surrogate pair,
 * shownCell() cuts one string, and shownLines() cuts each LF-separated line on its own.
 */
#include "platform/showntext.h"

namespace plat {

namespace {
const QChar kEllipsis(0x2026);

// The first `limit` characters of a piece, never half of a pair of surrogates.
QStringView head(QStringView piece, qsizetype limit)
{
    // With limit 1000 and a high surrogate at index 999, only 999 characters are kept.
    if (limit > 0 && piece[limit - 1].isHighSurrogate())
        --limit;
    return piece.first(limit);
}
} // namespace

QString shownCell(const QString& text)
{
    return text.size() > kShownCellLength ? head(text, kShownCellLength).toString() + kEllipsis : text;
}

QString shownLines(const QString& text, qsizetype limit, bool* cut)
{
    if (cut)
        *cut = false;
    if (text.size() <= limit)
        return text;
    QString out;
    qsizetype from = 0;
    // The `<=` lets a text ending in LF go round once more for its empty last line. With limit 4,
    // "abcdef\nxy" becomes "abcd…\nxy".
    while (from <= text.size()) {
        qsizetype nl = text.indexOf(QLatin1Char('\n'), from);
        const qsizetype end = nl < 0 ? text.size() : nl;
        if (end - from > limit) {
            out += head(QStringView(text).sliced(from), limit);
            out += kEllipsis;
            if (cut)
                *cut = true;
        } else {
            out += QStringView(text).sliced(from, end - from);
        }
        if (nl < 0)
            break;
        out += QLatin1Char('\n');
        from = nl + 1;
    }
    return out;
}

} // namespace plat
