#include "printing/page.h"

#include <algorithm>
#include <cmath>

namespace printing {

namespace {

QString trailingBlanksCut(const QString& text)
{
    qsizetype n = text.size();
    while (n > 0 && text[n - 1] == QLatin1Char(' '))
        --n;
    return text.left(n);
}

// The mean advance of a letter or digit: the width a character counts for when
// fields are set in a proportional face.
double averageChar(const plat::Surface& s, const plat::FontSpec& font)
{
    static const QString sample = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789");
    return s.textWidth(sample, font) / sample.size();
}

} // namespace

QString field(const QString& text, int width)
{
    return text.left(width).leftJustified(width, QLatin1Char(' '));
}

QString rule(QChar c, int count) { return QString(count, c); }

FieldLine fieldLine(const QStringList& texts, const QList<int>& widths)
{
    FieldLine line;
    for (qsizetype i = 0; i < texts.size() && i < widths.size(); ++i) {
        const int at = int(line.text.size());
        line.text += field(texts[i], widths[i]);
        line.parts.append({at, widths[i], at, widths[i]});
    }
    return line;
}

plat::FontSpec Page::bodyFont(double points, bool bold)
{
    plat::FontSpec f;
    f.family = QStringLiteral("Arial");
    f.points = points;
    f.bold = bold;
    return f;
}

void Page::setFont(double points, bool bold)
{
    m_font.points = points;
    m_font.bold = bold;
}

void Page::print(const QString& text)
{
    if (!text.isEmpty()) {
        if (m_inBlock)
            m_block.append({CurrentX, CurrentY, text, fitted(text, CurrentX)});
        else
            m_surface.drawText(CurrentX, CurrentY, text, fitted(text, CurrentX), 0);
    }
    CurrentY += m_surface.lineHeight(m_font);
    CurrentX = 0;
}

void Page::newPage()
{
    m_surface.newPage();
    CurrentX = 0;
    CurrentY = 0;
}

void Page::beginBlock()
{
    drawBlock();
    m_inBlock = true;
}

void Page::endBlock()
{
    drawBlock();
    m_inBlock = false;
}

void Page::drawBlock()
{
    // Part k of every line starts where the widest part k - 1 of the block ends, a
    // blank further on, at the next Tab stop of eight average characters; the
    // values (k = 1) never start before the 26-character label field ends.
    QList<QStringList> parts;
    int most = 0;
    for (const Queued& q : std::as_const(m_block)) {
        parts.append(q.text.split(kTab));
        most = std::max(most, int(parts.last().size()));
    }
    QList<double> starts(qMax(most, 1), 0.0);
    for (int k = 1; k < most; ++k) {
        double end = 0;
        for (qsizetype i = 0; i < m_block.size(); ++i) {
            if (parts[i].size() <= k)
                continue;
            const plat::FontSpec& f = m_block[i].font;
            double need = starts[k - 1] + m_surface.textWidth(trailingBlanksCut(parts[i][k - 1]), f) +
                          m_surface.textWidth(QStringLiteral(" "), f);
            const double average = averageChar(m_surface, f);
            const double stop = 8 * average;
            if (k == 1)
                need = std::max(need, 26 * average);
            if (stop > 0)
                need = std::ceil(need / stop) * stop;
            end = std::max(end, need);
        }
        starts[k] = end;
    }
    for (qsizetype i = 0; i < m_block.size(); ++i) {
        const Queued& q = m_block[i];
        if (parts[i].size() == 1) {
            m_surface.drawText(q.x, q.y, q.text, q.font, 0);
            continue;
        }
        QList<plat::TextColumn> columns;
        int from = 0;
        for (qsizetype k = 0; k < parts[i].size(); ++k) {
            columns.append({from, int(parts[i][k].size()), starts[k]});
            from += int(parts[i][k].size()) + 1;
        }
        // A value too long for the page is set smaller in its place, the columns kept.
        plat::FontSpec font = q.font;
        const qsizetype last = parts[i].size() - 1;
        const double room = m_surface.printableWidth() - q.x - starts[last];
        while (font.points > kSmallestPoints && m_surface.textWidth(parts[i][last], font) > room)
            font.points = std::max(kSmallestPoints, font.points - 0.25);
        m_surface.drawColumns(q.x, q.y, q.text, columns, font, 0);
    }
    m_block.clear();
}

double FieldColumns::at(int column) const
{
    const auto it = std::upper_bound(columns.begin(), columns.end(), column);
    if (it == columns.begin())
        return column * advance;
    const qsizetype i = it - columns.begin() - 1;
    return x[i] + (column - columns[i]) * advance;
}

double FieldColumns::room(int column) const
{
    const auto it = std::upper_bound(columns.begin(), columns.end(), column);
    if (it == columns.end())
        return 0;
    return x[it - columns.begin()] - at(column);
}

namespace {

// The fields' places at one advance: the cumulative push of texts that need more
// room than their share of the advance.
QList<double> placeColumns(const QList<int>& columns, const QList<double>& need, double advance)
{
    QList<double> x(columns.size(), 0.0);
    for (qsizetype i = 0; i < columns.size(); ++i) {
        x[i] = columns[i] * advance;
        if (i > 0)
            x[i] = std::max(x[i], x[i - 1] + need[i - 1]);
    }
    return x;
}

} // namespace

FieldColumns Page::fitFields(const QList<FieldLine>& lines, double x) const
{
    FieldColumns out;
    out.font = m_font;
    QList<int>& columns = out.columns;
    for (const FieldLine& line : lines)
        for (const FieldLine::Part& p : line.parts) {
            columns.append(p.column);
            columns.append(p.column + p.width);
        }
    std::sort(columns.begin(), columns.end());
    columns.erase(std::unique(columns.begin(), columns.end()), columns.end());
    // The end of a field that is no other field's start is no place of its own,
    // but the longest line's end is.
    QList<int> starts;
    for (const FieldLine& line : lines)
        for (const FieldLine::Part& p : line.parts)
            starts.append(p.column);
    if (!columns.isEmpty()) {
        const int end = columns.last();
        columns.removeIf([&](int c) { return c != end && !starts.contains(c); });
    }
    if (columns.isEmpty())
        return out;

    const double room = m_surface.printableWidth() - x;
    for (;;) {
        const plat::FontSpec& font = out.font;
        const double blank = m_surface.textWidth(QStringLiteral(" "), font);
        // What the text of each column needs, a blank after it included.
        QList<double> need(columns.size(), 0.0);
        double natural = averageChar(m_surface, font);
        for (const FieldLine& line : lines) {
            for (const FieldLine::Part& p : line.parts) {
                const QString text = trailingBlanksCut(line.text.mid(p.from, p.length));
                if (text.isEmpty())
                    continue;
                const qsizetype i = columns.indexOf(p.column);
                const double w = m_surface.textWidth(text, font) + blank;
                need[i] = std::max(need[i], w);
                if (p.width > 0)
                    natural = std::max(natural, w / p.width);
            }
        }
        auto fits = [&](double advance) { return placeColumns(columns, need, advance).last() <= room; };
        if (fits(0) || font.points <= kSmallestPoints) {
            double lo = 0, hi = natural;
            if (fits(hi)) {
                lo = hi;
            } else {
                for (int step = 0; step < 50; ++step) {
                    const double mid = (lo + hi) / 2;
                    (fits(mid) ? lo : hi) = mid;
                }
            }
            out.advance = lo;
            out.x = placeColumns(columns, need, lo);
            return out;
        }
        // Text widths scale with the size, near enough: straight to about the size
        // that fits, then down in quarter points.
        const double guess = std::floor(font.points * room / placeColumns(columns, need, 0).last() * 4) / 4;
        out.font.points = std::max(kSmallestPoints, std::min(font.points - 0.25, guess));
    }
}

void Page::printFields(const FieldLine& line)
{
    const plat::FontSpec& font = m_columns.font;
    QList<plat::TextColumn> columns;
    for (const FieldLine::Part& p : line.parts) {
        QString text = trailingBlanksCut(line.text.mid(p.from, p.length));
        // Only a page too narrow for the fields' texts at the smallest size cuts one at its room.
        const double room = m_columns.room(p.column);
        while (!text.isEmpty() && m_surface.textWidth(text, font) > room)
            text.chop(1);
        columns.append({p.from, int(text.size()), m_columns.at(p.column)});
    }
    if (m_inBlock)
        drawBlock();
    m_surface.drawColumns(CurrentX, CurrentY, line.text, columns, font, 0);
    CurrentY += m_surface.lineHeight(font);
    CurrentX = 0;
}

plat::FontSpec Page::fitted(const QString& text, double x) const
{
    plat::FontSpec font = m_font;
    const double room = m_surface.printableWidth() - x;
    // A line of Tab-separated parts is laid out by the surface: left as it is.
    const double width = text.contains(kTab) ? 0 : m_surface.textWidth(text, font);
    if (width <= room || room <= 0)
        return font;
    font.points = std::max(kSmallestPoints, std::floor(font.points * room / width * 20) / 20);
    while (font.points > kSmallestPoints && m_surface.textWidth(text, font) > room)
        font.points = std::max(kSmallestPoints, font.points - 0.05);
    return font;
}

} // namespace printing
