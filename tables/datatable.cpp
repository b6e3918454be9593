/*
 * Holds the header block: setHeader() always emits headerChanged(), setBox() emits only when the
 * value changes; an index outside the boxes reads as empty and writes nothing.
 */
#include "tables/datatable.h"

namespace tables {

void DataTable::setHeader(const HeaderBlock& h)
{
    m_header = h;
    emit headerChanged();
}

const QString& DataTable::box(int k) const
{
    static const QString none;
    return k >= 0 && k < int(m_header.boxes.size()) ? m_header.boxes[std::size_t(k)] : none;
}

void DataTable::setBox(int k, const QString& text)
{
    if (k < 0 || k >= int(m_header.boxes.size()) || m_header.boxes[std::size_t(k)] == text)
        return;
    m_header.boxes[std::size_t(k)] = text;
    emit headerChanged();
}

} // namespace tables
