/*
 * Holds the palette lookup, the default column drawing that splits a line into separate texts, and
 * the recorder. The recorder appends one Op per call to `ops`, in call order, for tests to filter
 * by kind.
 */
#include "platform/surface.h"

namespace plat {

std::uint32_t paletteRgb(int index)
{
    static const std::uint32_t table[16] = {
        0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0xC0C0C0,
        0x808080, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF,
    };
    // The mask wraps any index into 0..15: 17 gives entry 1, and -1 gives entry 15.
    return table[index & 15];
}

void Surface::drawColumns(double x, double y, const QString& line, const QList<TextColumn>& columns,
                          const FontSpec& font, int colour)
{
    for (const TextColumn& c : columns) {
        // mid() clamps a column that runs past the line's end to what is there. A part that is
        // empty or only spaces is not drawn.
        const QString part = line.mid(c.from, c.length);
        if (!part.trimmed().isEmpty())
            drawText(x + c.x, y, part, font, colour);
    }
}

void RecordingSurface::drawLine(double x1, double y1, double x2, double y2, int colour, Pen pen, int width)
{
    ops.append({Op::Line, x1, y1, x2, y2, colour, pen, width, {}, {}, {}});
}

void RecordingSurface::drawPoint(double x, double y, int colour, int width)
{
    ops.append({Op::Point, x, y, x, y, colour, Pen::Solid, width, {}, {}, {}});
}

void RecordingSurface::drawText(double x, double y, const QString& text, const FontSpec& font, int colour)
{
    ops.append({Op::Text, x, y, x, y, colour, Pen::Solid, 1, text, font, {}});
}

void RecordingSurface::drawColumns(double x, double y, const QString& line, const QList<TextColumn>& columns,
                                   const FontSpec& font, int colour)
{
    Op op{Op::Text, x, y, x, y, colour, Pen::Solid, 1, line, font, {}};
    op.columns = columns;
    ops.append(op);
}

void RecordingSurface::clear()
{
    // Clearing is recorded as one more op; the earlier ops stay in the list.
    Op op{Op::Clear, 0, 0, 0, 0, 0, Pen::Solid, 1, {}, {}, {}};
    ops.append(op);
}

void RecordingSurface::newPage() { ops.append({Op::NewPage, 0, 0, 0, 0, 0, Pen::Solid, 1, {}, {}, {}}); }

void RecordingSurface::endDoc() { ops.append({Op::EndDoc, 0, 0, 0, 0, 0, Pen::Solid, 1, {}, {}, {}}); }

QList<RecordingSurface::Op> RecordingSurface::ofKind(Op::Kind kind) const
{
    QList<Op> out;
    // Keeps the call order among the ops of that kind.
    for (const Op& op : ops)
        if (op.kind == kind)
            out.append(op);
    return out;
}

} // namespace plat
