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
            m_block.append({CurrentX, CurrentY, text, m_font});
        else
            m_surface.drawText(CurrentX, CurrentY, text, m_font, 0);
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
        m_surface.drawColumns(q.x, q.y, q.text, columns, q.font, 0);
    }
    m_block.clear();
}

double Page::fitFields(const QList<FieldLine>& lines, double x) const
{
    const double blank = m_surface.textWidth(QStringLiteral(" "), m_font);
    double need = averageChar(m_surface, m_font);
    int chars = 0;
    for (const FieldLine& line : lines) {
        for (const FieldLine::Part& p : line.parts) {
            chars = std::max(chars, p.column + p.width);
            const QString text = trailingBlanksCut(line.text.mid(p.from, p.length));
            if (!text.isEmpty() && p.width > 0)
                need = std::max(need, (m_surface.textWidth(text, m_font) + blank) / p.width);
        }
    }
    if (chars == 0)
        return need;
    return std::min(need, (m_surface.printableWidth() - x) / chars);
}

void Page::printFields(const FieldLine& line)
{
    QList<plat::TextColumn> columns;
    for (const FieldLine::Part& p : line.parts) {
        QString text = trailingBlanksCut(line.text.mid(p.from, p.length));
        // Only a page too narrow for the fields' texts cuts one at its room.
        const double room = p.width * m_fieldAdvance;
        while (!text.isEmpty() && m_surface.textWidth(text, m_font) > room)
            text.chop(1);
        columns.append({p.from, int(text.size()), p.column * m_fieldAdvance});
    }
    if (m_inBlock)
        drawBlock();
    m_surface.drawColumns(CurrentX, CurrentY, line.text, columns, m_font, 0);
    CurrentY += m_surface.lineHeight(m_font);
    CurrentX = 0;
}

} // namespace printing
