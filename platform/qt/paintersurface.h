#pragma once
// The one painter-based twips surface. A PainterSurface draws through a QPainter
// scaled so that one unit is one twip; the backing image of a screen canvas (and
// of image tests) and the pages of a printer or PDF file are the devices it serves.
//
//   plat::ImageSurface image(QSize(400, 300));      // 96 dpi: 15 twips a pixel
//   graph.draw(image); image.image().pixelColor(...)
//
//   QPdfWriter pdf(path); pdf.setResolution(1440);  // or a QPrinter
//   plat::PageSurface pages(pdf);
//   draw(pages); pages.newPage(); draw(pages); pages.endDoc();
#include "platform/surface.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <optional>

class QPagedPaintDevice;

namespace plat {

QColor paletteColour(int index);

// The design font for a painter whose unit is the twip: its pixel size in twips,
// rounded to whole dots of a `dpi` device as the screen rounds it.
QFont twipsFont(const FontSpec& font, double dpi);

// On paper, in twips: a line of width 1 is 0.2 mm, one in any colour but black
// 0.35 mm (a monochrome printer greys a colour, and a thin grey line fades); wider
// lines in proportion. A dot of width n is n tenths of a millimetre across.
double paperLineWidth(int width, int colour);
double paperDotSize(int width);

class PainterSurface : public Surface {
public:
    // `painter` is active on a device of `dpi` dots per inch. The painter is scaled
    // for the surface's life and restored afterwards.
    PainterSurface(QPainter& painter, double dpi, QColor background = Qt::white);
    // Paper: every line, dash and dot of a fixed size on the page, not of a few
    // device dots, so that a print-out looks the same at every printer resolution.
    void setPaper(bool on) { m_paper = on; }
    ~PainterSurface() override;
    PainterSurface(const PainterSurface&) = delete;
    PainterSurface& operator=(const PainterSurface&) = delete;

    // Widths are in dots of the device, as the old DrawWidth; on paper, see paperLineWidth
    // and paperDotSize.
    void drawLine(double x1, double y1, double x2, double y2, int colour, Pen pen = Pen::Solid,
                  int width = 1) override;
    void drawPoint(double x, double y, int colour, int width = 1) override;
    void drawText(double x, double y, const QString& text, const FontSpec& font, int colour = 0) override;
    void clear() override; // the whole device in the background colour
    double lineHeight(const FontSpec& font) const override;
    double textWidth(const QString& text, const FontSpec& font) const override;
    double printableWidth() const override;

    double twipsPerDot() const { return m_twipsPerDot; }

private:
    QPainter& m_painter;
    double m_dpi;
    double m_twipsPerDot;
    QColor m_background;
    bool m_paper = false;
};

// Persistent drawing on an image: what is drawn stays until clear(), and a resize
// keeps it. The screen canvas's backing image, and the surface of image tests.
class ImageSurface : public Surface {
public:
    explicit ImageSurface(QSize pixels = QSize(1, 1), double dpi = 96, QColor background = Qt::white);

    void drawLine(double x1, double y1, double x2, double y2, int colour, Pen pen = Pen::Solid,
                  int width = 1) override;
    void drawPoint(double x, double y, int colour, int width = 1) override;
    void drawText(double x, double y, const QString& text, const FontSpec& font, int colour = 0) override;
    void clear() override;
    double textWidth(const QString& text, const FontSpec& font) const override;
    double printableWidth() const override;

    void resize(QSize pixels);
    void setBackground(QColor colour); // clears
    const QImage& image() const { return m_image; }

private:
    QImage m_image;
    double m_dpi;
    QColor m_background;
};

// The pages of a printer or a PDF file, in twips from the top left of the page's
// printable area. Painting begins with the surface and ends with endDoc() (or the
// surface's end).
class PageSurface : public Surface {
public:
    explicit PageSurface(QPagedPaintDevice& device);
    ~PageSurface() override;
    PageSurface(const PageSurface&) = delete;
    PageSurface& operator=(const PageSurface&) = delete;

    // False when the device could not be opened (no printer, a PDF that cannot be written).
    bool isActive() const { return m_surface.has_value(); }

    void drawLine(double x1, double y1, double x2, double y2, int colour, Pen pen = Pen::Solid,
                  int width = 1) override;
    void drawPoint(double x, double y, int colour, int width = 1) override;
    void drawText(double x, double y, const QString& text, const FontSpec& font, int colour = 0) override;
    void clear() override;
    double lineHeight(const FontSpec& font) const override;
    double textWidth(const QString& text, const FontSpec& font) const override;
    double printableWidth() const override;
    void newPage() override;
    void endDoc() override;

private:
    QPagedPaintDevice& m_device;
    QPainter m_painter;
    std::optional<PainterSurface> m_surface;
};

} // namespace plat
