#pragma once
// The conventions every print-out shares, on a twips surface: a current position,
// the body font in points, text lines that move the position down by one line of
// the font (and x back to 0), the 60-twip advance, fixed fields and rules. Nothing
// is printed past the right edge of the printable area: a line too long for it
// is set smaller, keeping its line's height.
//
//   printing::Page page(surface);
//   page.beginBlock();                 // label lines: one value column
//   page.setFont(12); page.CurrentX = 500; page.print(printing::field("Ion:") + '\t' + name);
//   page.advance(); page.CurrentX = 500;
//   page.endBlock();
//
//   page.setFieldColumns(page.fitFields(lines, 500));   // fixed fields: one column each
//   for (const auto& l : lines) { page.CurrentX = 500; page.printFields(l); page.advance(); }
#include "platform/surface.h"

#include <QList>
#include <QString>

namespace printing {

inline constexpr double kAdvance = 60;
// A page breaks after a table line below this.
inline constexpr double kPageFoot = 15000;
inline constexpr QChar kTab = QLatin1Char('\t');
// The smallest size a line or a table is set in to fit the page.
inline constexpr double kSmallestPoints = 4;

// Left-aligned in a field of `width` characters: cut when longer, blanks behind when shorter.
QString field(const QString& text, int width = 26);
QString rule(QChar c, int count);

// A line of fixed fields: the text as the fields build it, and for each field the
// characters it takes, the character column it stands at and the characters it may
// fill there. A field's column is its offset in the rows that the line heads.
struct FieldLine {
    struct Part {
        int from = 0;
        int length = 0;
        int column = 0;
        int width = 0;
    };
    QString text;
    QList<Part> parts;
};

// Each text in a field of its width, the fields side by side.
FieldLine fieldLine(const QStringList& texts, const QList<int>& widths);

// The places of a table's fixed fields: the x (from the line's start) of each
// character column a field starts at, ascending, the last entry being where the
// longest line ends; and the font the fields were fitted in.
struct FieldColumns {
    QList<int> columns;
    QList<double> x;
    double advance = 0; // for a column between those listed
    plat::FontSpec font;
    double at(int column) const;
    // The room of the field starting at `column`: up to the next listed column.
    double room(int column) const;
};

class Page {
public:
    explicit Page(plat::Surface& surface) : m_surface(surface) {}

    double CurrentX = 0;
    double CurrentY = 0;

    void setFont(double points, bool bold = false);
    void setBold(bool bold) { m_font.bold = bold; }
    const plat::FontSpec& font() const { return m_font; }

    // The text with its top left at the current position; then y down one line, x to 0.
    // An empty text only moves the position.
    void print(const QString& text = QString());
    void advance() { CurrentY += kAdvance; }
    // A new sheet, the position at its top left.
    void newPage();

    // Lines printed between these stand in one block: every Tab-separated part of a
    // line starts in the column of its place in all the block's lines (the labels,
    // then each value), whatever the face's widths. The block is drawn at its end.
    void beginBlock();
    void endBlock();

    // Where fixed fields stand, for lines printed from x in the current font. Each
    // field starts at its character column times one advance, so fields keep the
    // proportions of their widths, but never before the field left of it has room
    // for its whole text and a blank. The advance is as wide as every field's text
    // needs where the page allows, narrower where it does not; when the texts alone
    // are wider than the page, the fields are set in a smaller size until they fit.
    FieldColumns fitFields(const QList<FieldLine>& lines, double x) const;
    void setFieldColumns(const FieldColumns& columns) { m_columns = columns; }
    // The line with every field at its place, in the size the places were fitted
    // for. A text wider than its room (a page too narrow even at the smallest size)
    // is cut there. Moves on like print().
    void printFields(const FieldLine& line);

    plat::Surface& surface() { return m_surface; }

private:
    struct Queued {
        double x, y;
        QString text;
        plat::FontSpec font;
    };
    void drawBlock();
    // The font, made smaller when needed, in which the text fits from x to the
    // right edge of the printable area.
    plat::FontSpec fitted(const QString& text, double x) const;

    plat::Surface& m_surface;
    plat::FontSpec m_font = bodyFont(12);
    bool m_inBlock = false;
    QList<Queued> m_block;
    FieldColumns m_columns;

public:
    // The printer's own typeface (never chosen by a print-out), at a size.
    static plat::FontSpec bodyFont(double points, bool bold = false);
};

} // namespace printing
