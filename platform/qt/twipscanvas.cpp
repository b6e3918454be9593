/*
 * A widget that paints a persistent image surface. Each draw call multiplies its twip positions by
 * the zoom and draws on the image. The unscaled call is mirrored into an optional record, and a
 * repaint is scheduled that copies the image onto the widget.
 */
#include "platform/qt/twipscanvas.h"
#include "platform/system.h"

#include <QPainter>

namespace plat {

namespace {
bool g_keepRecords = false;
// 1440 twips make an inch, so 15 twips a pixel gives 96 dpi.
constexpr double kScreenDpi = 1440.0 / kTwipsPerPixel;
}

void TwipsCanvas::setKeepRecords(bool keep) { g_keepRecords = keep; }

TwipsCanvas::TwipsCanvas(QWidget* parent)
    : QWidget(parent), m_surface(QSize(1, 1), kScreenDpi)
{
    // The flag is read only here: a canvas keeps or lacks its record for life, whatever is set
    // later.
    if (g_keepRecords)
        m_record = std::make_unique<RecordingSurface>();
    m_surface.resize(size());
}

void TwipsCanvas::drawLine(double x1, double y1, double x2, double y2, int colour, Pen pen, int width)
{
    if (m_record)
        m_record->drawLine(x1, y1, x2, y2, colour, pen, width);
    m_surface.resize(size()); // a hidden widget gets its resize event late
    // At zoom 2, a line given from (100, 0) is drawn at (200, 0), while the record keeps 100.
    m_surface.drawLine(x1 * m_zoom, y1 * m_zoom, x2 * m_zoom, y2 * m_zoom, colour, pen, width);
    update();
}

void TwipsCanvas::drawPoint(double x, double y, int colour, int width)
{
    if (m_record)
        m_record->drawPoint(x, y, colour, width);
    m_surface.resize(size());
    m_surface.drawPoint(x * m_zoom, y * m_zoom, colour, width);
    update();
}

void TwipsCanvas::drawText(double x, double y, const QString& text, const FontSpec& font, int colour)
{
    if (m_record)
        m_record->drawText(x, y, text, font, colour);
    m_surface.resize(size());
    m_surface.drawText(x * m_zoom, y * m_zoom, text, font, colour);
    update();
}

void TwipsCanvas::clear()
{
    // The record is emptied rather than given a Clear op, so it holds only what was drawn since.
    if (m_record)
        m_record->ops.clear();
    m_surface.clear();
    update();
}

void TwipsCanvas::setBackgroundColour(int paletteIndex)
{
    if (m_record)
        m_record->ops.clear();
    m_surface.setBackground(paletteColour(paletteIndex));
    update();
}

void TwipsCanvas::paintEvent(QPaintEvent*)
{
    m_surface.resize(size());
    QPainter p(this);
    p.drawImage(0, 0, m_surface.image());
}

void TwipsCanvas::resizeEvent(QResizeEvent*) { m_surface.resize(size()); }

} // namespace plat
