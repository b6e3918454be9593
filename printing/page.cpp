#include "printing/page.h"

namespace printing {

QString field(const QString& text, int width)
{
    return text.left(width).leftJustified(width, QLatin1Char(' '));
}

QString rule(QChar c, int count) { return QString(count, c); }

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
    if (!text.isEmpty())
        m_surface.drawText(CurrentX, CurrentY, text, m_font, 0);
    CurrentY += m_surface.lineHeight(m_font);
    CurrentX = 0;
}

void Page::newPage()
{
    m_surface.newPage();
    CurrentX = 0;
    CurrentY = 0;
}

} // namespace printing
