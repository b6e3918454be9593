#pragma once
// A drawing surface in twips with the old 16-colour palette. Graph code is written
// once against it: screens draw on a persistent canvas, printing on pages (printer
// or PDF), tests on an image or the recorder. The painter-based implementations
// live in platform/qt/paintersurface.h and platform/qt/twipscanvas.h.
#include <QList>
#include <QString>
#include <QtMath>
#include <cstdint>

namespace plat {

// RGB of palette index 0..15 (0 black, 8 grey, 9 light blue, 12 light red,
// 13 light magenta, 14 light yellow, 15 bright white).
std::uint32_t paletteRgb(int index);

enum class Pen { Solid, Dash, Dot };

struct FontSpec {
    QString family = QStringLiteral("MS Sans Serif");
    double points = 8.25;
    bool bold = false;
    bool underline = false;
    bool operator==(const FontSpec&) const = default;
};

// One part of a text line drawn at its own place: characters [from, from + length)
// of the line, with their left edge `x` twips right of the line's start.
struct TextColumn {
    int from = 0;
    int length = 0;
    double x = 0;
    bool operator==(const TextColumn&) const = default;
};

class Surface {
public:
    virtual ~Surface() = default;
    virtual void drawLine(double x1, double y1, double x2, double y2, int colour,
                          Pen pen = Pen::Solid, int width = 1) = 0;
    virtual void drawPoint(double x, double y, int colour, int width = 1) = 0;
    // (x, y) is the top left of the text, as the old drawing calls placed it.
    virtual void drawText(double x, double y, const QString& text, const FontSpec& font,
                          int colour = 0) = 0;
    // A line whose parts stand in columns (fixed fields, labels and their values):
    // each part's top left at (x + column.x, y). By default each part is one text.
    virtual void drawColumns(double x, double y, const QString& line, const QList<TextColumn>& columns,
                             const FontSpec& font, int colour = 0);
    virtual void clear() = 0;
    // How far a text advances in the font, in twips. Devices without metrics (the
    // recorder) count half an em a character.
    virtual double textWidth(const QString& text, const FontSpec& font) const
    {
        return text.size() * font.points * 10;
    }
    // The width of the drawable area in twips; devices without one give an A4 page's
    // printable width.
    virtual double printableWidth() const { return 11185; }
    // The height of one text line in the font, in twips: how far a printed line moves
    // the position down. Devices without metrics (the recorder) use 1.15 em.
    virtual double lineHeight(const FontSpec& font) const { return qRound(font.points * 20 * 1.15); }
    // Pages, where the device has them (printer, PDF): the next page, and the end of
    // the document. A device without pages ignores both.
    virtual void newPage() {}
    virtual void endDoc() {}
};

// Keeps every call so tests can assert coordinates, colours and texts.
class RecordingSurface : public Surface {
public:
    struct Op {
        enum Kind { Line, Point, Text, Clear, NewPage, EndDoc } kind;
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        int colour = 0;
        Pen pen = Pen::Solid;
        int width = 1;
        QString text;
        FontSpec font;
        QList<TextColumn> columns; // a line drawn in columns; empty for a plain text
    };
    void drawLine(double x1, double y1, double x2, double y2, int colour, Pen pen, int width) override;
    void drawPoint(double x, double y, int colour, int width) override;
    void drawText(double x, double y, const QString& text, const FontSpec& font, int colour) override;
    // Kept as one text op holding the whole line and its columns.
    void drawColumns(double x, double y, const QString& line, const QList<TextColumn>& columns,
                     const FontSpec& font, int colour) override;
    void clear() override;
    void newPage() override;
    void endDoc() override;

    QList<Op> ops;
    QList<Op> ofKind(Op::Kind kind) const;
};

} // namespace plat
