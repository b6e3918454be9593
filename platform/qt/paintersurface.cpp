/*
 * Draws in twips through a QPainter scaled so that one unit is one twip, turning design fonts,
 * line widths and dot sizes into that unit. PainterSurface draws on a painter it borrows and
 * restores when it goes. ImageSurface opens a short-lived painter on its image for each call.
 * PageSurface holds one painter on a printer or PDF device from construction until endDoc,
 * forwarding to a PainterSurface in paper mode.
 */
#include "platform/qt/paintersurface.h"
#include "platform/qt/form.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QStringList>
#include <QtMath>
#include <algorithm>
#include <cmath>

namespace plat {

namespace {
constexpr double kTwipsPerInch = 1440.0;
// About 56.69 twips to the millimetre.
constexpr double kTwipsPerMm = kTwipsPerInch / 25.4;

template <class F> void paintOn(QImage& image, double dpi, QColor background, F&& draw)
{
    // The surface is declared after the painter, so it is destroyed first and restores the
    // painter's state before the painter ends.
    QPainter p(&image);
    PainterSurface s(p, dpi, background);
    draw(s);
}
} // namespace

QColor paletteColour(int index) { return QColor::fromRgb(paletteRgb(index)); }

QFont twipsFont(const FontSpec& font, double dpi)
{
    QFont f = designFont(font.family, font.points, font.bold, font.underline);
    // A point size would shrink by the device's dpi ratio under the twips scale.
    const double dots = qMax(1.0, double(qRound(font.points * dpi / 72.0)));
    // For 10 points at 96 dpi: 10 * 96 / 72 = 13.33 rounds to 13 dots, and 13 * 1440 / 96 = 195
    // twips, which the twips scale draws as 13 pixels.
    f.setPixelSize(qMax(1, qRound(dots * kTwipsPerInch / dpi)));
    return f;
}

double paperLineWidth(int width, int colour)
{
    // A width of 1 in colour 0 is 0.2 * 56.69, about 11 twips; in any other colour about 20. Zero
    // or negative widths count as 1.
    return qMax(1, width) * (colour == 0 ? 0.2 : 0.35) * kTwipsPerMm;
}

double paperDotSize(int width) { return qMax(1, width) * 0.1 * kTwipsPerMm; }

PainterSurface::PainterSurface(QPainter& painter, double dpi, QColor background)
    : m_painter(painter), m_dpi(dpi), m_twipsPerDot(kTwipsPerInch / dpi), m_background(background)
{
    m_painter.save();
    // After this one unit is one twip: at 96 dpi the factor is 96 / 1440, and m_twipsPerDot is 15.
    m_painter.scale(dpi / kTwipsPerInch, dpi / kTwipsPerInch);
    m_painter.setRenderHint(QPainter::Antialiasing, false);
}

// The painter must outlive the surface, since this restores the save made in the constructor.
PainterSurface::~PainterSurface() { m_painter.restore(); }

void PainterSurface::drawLine(double x1, double y1, double x2, double y2, int colour, Pen pen, int width)
{
    QPen qpen(paletteColour(colour));
    qpen.setWidthF(m_paper ? paperLineWidth(width, colour) : qMax(1, width) * m_twipsPerDot);
    qpen.setStyle(pen == Pen::Dash ? Qt::DashLine : pen == Pen::Dot ? Qt::DotLine : Qt::SolidLine);
    if (m_paper && pen != Pen::Solid) {
        // In twips on the page (the pattern counts in pen widths): dashes of 2 mm
        // with 1.2 mm gaps, dots of 0.4 mm with 1 mm gaps.
        const double w = qpen.widthF();
        // Flat caps keep each dash at its pattern length; the pattern's numbers are twips divided
        // by the pen width because Qt counts dash patterns in pen widths.
        qpen.setCapStyle(Qt::FlatCap);
        qpen.setDashPattern(pen == Pen::Dash ? QList<qreal>{113 / w, 68 / w} : QList<qreal>{23 / w, 57 / w});
    }
    m_painter.setPen(qpen);
    m_painter.drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

void PainterSurface::drawPoint(double x, double y, int colour, int width)
{
    const double d = m_paper ? paperDotSize(width) : qMax(1, width) * m_twipsPerDot;
    // With no pen the filled shape is exactly d across; the brush is cleared afterwards so that
    // later shapes are not filled.
    m_painter.setPen(Qt::NoPen);
    m_painter.setBrush(paletteColour(colour));
    // Thin screen dots are squares, so a width of 1 fills one whole pixel instead of an
    // antialiasing-free circle that may lose it.
    if (width <= 2 && !m_paper)
        m_painter.drawRect(QRectF(x - d / 2, y - d / 2, d, d));
    else
        m_painter.drawEllipse(QPointF(x, y), d / 2, d / 2);
    m_painter.setBrush(Qt::NoBrush);
}

void PainterSurface::drawText(double x, double y, const QString& text, const FontSpec& font, int colour)
{
    const QFont f = twipsFont(font, m_dpi);
    m_painter.setFont(f);
    m_painter.setPen(paletteColour(colour));
    const QFontMetricsF metrics(f);
    if (text.contains(QLatin1Char('\t'))) {
        // Printed label-and-value lines: a Tab goes on to the next stop of eight
        // average characters, counted from the text's left edge. The labels are
        // padded with blanks to one length so that their values share a column;
        // in a proportional face blanks are narrow, so a part counts at least
        // its characters' average width, and never less than it really takes.
        const double average = metrics.averageCharWidth();
        const double stop = 8 * average;
        const QStringList parts = text.split(QLatin1Char('\t'));
        double cx = x;
        for (qsizetype i = 0; i < parts.size(); ++i) {
            m_painter.drawText(QPointF(cx, y + metrics.ascent()), parts[i]);
            cx += std::max(metrics.horizontalAdvance(parts[i]), parts[i].size() * average);
            // With an average width of 100 twips the stop is 800: a 4-character part 300 twips
            // wide counts 400 and moves to 800, and a part ending exactly on 800 moves on to 1600.
            // The stop test skips the division when the average width is zero.
            if (i + 1 < parts.size() && stop > 0)
                cx = x + (std::floor((cx - x) / stop) + 1) * stop;
        }
        return;
    }
    // The old calls place the top of the text; drawText places the baseline.
    m_painter.drawText(QPointF(x, y + metrics.ascent()), text);
}

// Measuring with the same twips font as drawText keeps heights and widths in agreement with what
// is drawn.
double PainterSurface::lineHeight(const FontSpec& font) const { return QFontMetricsF(twipsFont(font, m_dpi)).height(); }

double PainterSurface::textWidth(const QString& text, const FontSpec& font) const
{
    return QFontMetricsF(twipsFont(font, m_dpi)).horizontalAdvance(text);
}

// The device's width in dots, converted: 400 dots at 96 dpi is 6000 twips.
double PainterSurface::printableWidth() const { return m_painter.device()->width() * m_twipsPerDot; }

void PainterSurface::clear()
{
    m_painter.save();
    // Without the twips scale the fill is in device pixels and covers the whole device; the
    // restore brings the scale back.
    m_painter.resetTransform();
    const QPaintDevice* d = m_painter.device();
    m_painter.fillRect(QRect(0, 0, d->width(), d->height()), m_background);
    m_painter.restore();
}

ImageSurface::ImageSurface(QSize pixels, double dpi, QColor background)
    : m_image(pixels.expandedTo(QSize(1, 1)), QImage::Format_RGB32), m_dpi(dpi), m_background(background)
{
    m_image.fill(m_background);
}

void ImageSurface::drawLine(double x1, double y1, double x2, double y2, int colour, Pen pen, int width)
{
    // Each call opens and ends its own painter, so the image is free between calls and can be read
    // or resized.
    paintOn(m_image, m_dpi, m_background, [&](PainterSurface& s) { s.drawLine(x1, y1, x2, y2, colour, pen, width); });
}

void ImageSurface::drawPoint(double x, double y, int colour, int width)
{
    paintOn(m_image, m_dpi, m_background, [&](PainterSurface& s) { s.drawPoint(x, y, colour, width); });
}

void ImageSurface::drawText(double x, double y, const QString& text, const FontSpec& font, int colour)
{
    paintOn(m_image, m_dpi, m_background, [&](PainterSurface& s) { s.drawText(x, y, text, font, colour); });
}

void ImageSurface::clear() { m_image.fill(m_background); }

double ImageSurface::textWidth(const QString& text, const FontSpec& font) const
{
    return QFontMetricsF(twipsFont(font, m_dpi)).horizontalAdvance(text);
}

double ImageSurface::printableWidth() const { return m_image.width() * kTwipsPerInch / m_dpi; }

void ImageSurface::resize(QSize pixels)
{
    pixels = pixels.expandedTo(QSize(1, 1));
    // An unchanged size keeps the image as it is; otherwise the old drawing is copied to the top
    // left, cropped when shrinking and bordered by background when growing.
    if (pixels == m_image.size())
        return;
    QImage next(pixels, QImage::Format_RGB32);
    next.fill(m_background);
    QPainter p(&next);
    p.drawImage(0, 0, m_image);
    p.end();
    m_image = next;
}

void ImageSurface::setBackground(QColor colour)
{
    m_background = colour;
    // Changing the background wipes whatever was drawn.
    clear();
}

PageSurface::PageSurface(QPagedPaintDevice& device) : m_device(device)
{
    // If the device cannot be opened m_surface stays empty: drawing then does nothing and
    // measurements fall back to the Surface defaults.
    if (m_painter.begin(&device)) {
        m_surface.emplace(m_painter, device.logicalDpiX());
        m_surface->setPaper(true);
    }
}

PageSurface::~PageSurface() { endDoc(); }

void PageSurface::drawLine(double x1, double y1, double x2, double y2, int colour, Pen pen, int width)
{
    if (m_surface)
        m_surface->drawLine(x1, y1, x2, y2, colour, pen, width);
}

void PageSurface::drawPoint(double x, double y, int colour, int width)
{
    if (m_surface)
        m_surface->drawPoint(x, y, colour, width);
}

void PageSurface::drawText(double x, double y, const QString& text, const FontSpec& font, int colour)
{
    if (m_surface)
        m_surface->drawText(x, y, text, font, colour);
}

void PageSurface::clear()
{
    if (m_surface)
        m_surface->clear();
}

double PageSurface::lineHeight(const FontSpec& font) const
{
    return m_surface ? m_surface->lineHeight(font) : Surface::lineHeight(font);
}

double PageSurface::textWidth(const QString& text, const FontSpec& font) const
{
    return m_surface ? m_surface->textWidth(text, font) : Surface::textWidth(text, font);
}

double PageSurface::printableWidth() const
{
    return m_surface ? m_surface->printableWidth() : Surface::printableWidth();
}

void PageSurface::newPage()
{
    if (m_surface)
        m_device.newPage();
}

void PageSurface::endDoc()
{
    if (!m_surface)
        return;
    // The surface is reset before the painter ends so that its restore runs on an active painter;
    // the reset also makes a second endDoc, as from the destructor, do nothing.
    m_surface.reset();
    m_painter.end();
}

} // namespace plat
