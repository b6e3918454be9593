#include "platform/qt/twipscanvas.h"
#include "platform/qt/form.h"
#include "platform/system.h"

#include <QFontMetricsF>
#include <QPainter>

namespace plat {

namespace {
QColor colourOf(int index) { return QColor::fromRgb(paletteRgb(index)); }
double toPx(double twips) { return twips / kTwipsPerPixel; }

QFont fontOf(const FontSpec& f) { return designFont(f.family, f.points, f.bold, f.underline); }
}

TwipsCanvas::TwipsCanvas(QWidget* parent) : QWidget(parent) {}

void TwipsCanvas::ensureImage()
{
    if (m_image.size() == size() && !m_image.isNull())
        return;
    QImage next(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    next.fill(m_background);
    if (!m_image.isNull()) {
        QPainter p(&next);
        p.drawImage(0, 0, m_image);
    }
    m_image = next;
}

void TwipsCanvas::drawLine(double x1, double y1, double x2, double y2, int colour, Pen pen, int width)
{
    recorder.drawLine(x1, y1, x2, y2, colour, pen, width);
    ensureImage();
    QPainter p(&m_image);
    QPen qpen(colourOf(colour));
    qpen.setWidth(qMax(1, width));
    qpen.setStyle(pen == Pen::Dash ? Qt::DashLine : pen == Pen::Dot ? Qt::DotLine : Qt::SolidLine);
    p.setPen(qpen);
    p.drawLine(QPointF(toPx(x1), toPx(y1)), QPointF(toPx(x2), toPx(y2)));
    update();
}

void TwipsCanvas::drawPoint(double x, double y, int colour, int width)
{
    recorder.drawPoint(x, y, colour, width);
    ensureImage();
    QPainter p(&m_image);
    p.setPen(Qt::NoPen);
    p.setBrush(colourOf(colour));
    double r = qMax(1.0, toPx(width) / 2.0 + 0.5);
    p.drawEllipse(QPointF(toPx(x), toPx(y)), r, r);
    update();
}

void TwipsCanvas::drawText(double x, double y, const QString& text, const FontSpec& font, int colour)
{
    recorder.drawText(x, y, text, font, colour);
    ensureImage();
    QPainter p(&m_image);
    QFont f = fontOf(font);
    p.setFont(f);
    p.setPen(colourOf(colour));
    QFontMetricsF fm(f);
    p.drawText(QPointF(toPx(x), toPx(y) + fm.ascent()), text);
    update();
}

void TwipsCanvas::clear()
{
    recorder.ops.clear();
    m_image = QImage();
    ensureImage();
    update();
}

void TwipsCanvas::setBackgroundColour(int paletteIndex)
{
    m_background = colourOf(paletteIndex);
    clear();
}

void TwipsCanvas::paintEvent(QPaintEvent*)
{
    ensureImage();
    QPainter p(this);
    p.drawImage(0, 0, m_image);
}

void TwipsCanvas::resizeEvent(QResizeEvent*) { ensureImage(); }

} // namespace plat
