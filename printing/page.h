#pragma once
// The conventions every print-out shares, on a twips surface: a current position,
// the body font in points, text lines that move the position down by one line of
// the font (and x back to 0), the 60-twip advance, fixed fields and rules.
//
//   printing::Page page(surface);
//   page.setFont(12); page.CurrentX = 500; page.print(printing::field("Ion:") + '\t' + name);
//   page.advance(); page.CurrentX = 500;
#include "platform/surface.h"

#include <QString>

namespace printing {

inline constexpr double kAdvance = 60;
// A page breaks after a table line below this.
inline constexpr double kPageFoot = 15000;
inline constexpr QChar kTab = QLatin1Char('\t');

// Left-aligned in a field of `width` characters: cut when longer, blanks behind when shorter.
QString field(const QString& text, int width = 26);
QString rule(QChar c, int count);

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

    plat::Surface& surface() { return m_surface; }

private:
    plat::Surface& m_surface;
    plat::FontSpec m_font = bodyFont(12);

public:
    // The printer's own typeface (never chosen by a print-out), at a size.
    static plat::FontSpec bodyFont(double points, bool bold = false);
};

} // namespace printing
