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

class Surface {
public:
    virtual ~Surface() = default;
    virtual void drawLine(double x1, double y1, double x2, double y2, int colour,
                          Pen pen = Pen::Solid, int width = 1) = 0;
    virtual void drawPoint(double x, double y, int colour, int width = 1) = 0;
    // (x, y) is the top left of the text, as the old drawing calls placed it.
    virtual void drawText(double x, double y, const QString& text, const FontSpec& font,
                          int colour = 0) = 0;
    virtual void clear() = 0;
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
    };
    void drawLine(double x1, double y1, double x2, double y2, int colour, Pen pen, int width) override;
    void drawPoint(double x, double y, int colour, int width) override;
    void drawText(double x, double y, const QString& text, const FontSpec& font, int colour) override;
    void clear() override;
    void newPage() override;
    void endDoc() override;

    QList<Op> ops;
    QList<Op> ofKind(Op::Kind kind) const;
};

} // namespace plat
