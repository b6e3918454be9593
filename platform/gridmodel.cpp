/*
 * Stores grid row 0 in m_headings and grid row r in m_rows[r - 1], so every DataGrid call shifts
 * the row by one before it touches model indices. Row changes go through the model's begin/end
 * calls so an attached view stays in step; a column-count change or a whole load resets the model,
 * and widths and the top row go out through their own signals.
 */
#include "platform/gridmodel.h"
#include "platform/showntext.h"

namespace plat {

GridModel::GridModel(QObject* parent) : QAbstractTableModel(parent)
{
    // Two columns and one empty data row, so rows() starts at 2, the least setRows keeps.
    m_headings.resize(2);
    m_widths.resize(2, -1);
    m_rows.resize(1);
}

void GridModel::setRows(int count)
{
    // The count includes the heading row: setRows(5) keeps 4 data rows, and setRows(0) or
    // setRows(1) still keeps one.
    const int data = qMax(2, count) - 1;
    const int old = int(m_rows.size());
    if (data < old) {
        beginRemoveRows({}, data, old - 1);
        m_rows.resize(data);
        endRemoveRows();
    } else if (data > old) {
        beginInsertRows({}, old, data - 1);
        m_rows.resize(data);
        endInsertRows();
    }
}

void GridModel::setCols(int count)
{
    count = qMax(1, count);
    if (count == cols())
        return;
    beginResetModel();
    m_headings.resize(count);
    m_widths.resize(count, -1);
    for (QStringList& r : m_rows)
        if (r.size() > count)
            r.resize(count);
    endResetModel();
}

QString GridModel::text(int row, int col) const
{
    if (col < 0 || col >= cols() || row < 0 || row >= rows())
        return QString();
    return row == 0 ? m_headings[col] : m_rows[row - 1].value(col);
}

void GridModel::setText(int row, int col, const QString& text)
{
    if (col < 0 || col >= cols() || row < 0 || row >= rows())
        return;
    if (row == 0) {
        m_headings[col] = text;
        emit headerDataChanged(Qt::Horizontal, col, col);
        return;
    }
    QStringList& r = m_rows[row - 1];
    // A short row grows only for non-empty text; writing empty past its end changes nothing, since
    // text() already reads empty there.
    if (r.size() <= col) {
        if (text.isEmpty())
            return;
        r.resize(col + 1);
    }
    r[col] = text;
    const QModelIndex i = index(row - 1, col);
    emit dataChanged(i, i, {Qt::DisplayRole});
}

int GridModel::colWidth(int col) const
{
    if (col < 0 || col >= m_widths.size())
        return 0;
    // -1 means never set and reads as the default; setColWidth stores at least 0.
    return m_widths[col] < 0 ? kDefaultColWidthTwips : m_widths[col];
}

void GridModel::setColWidth(int col, int twips)
{
    if (col < 0 || col >= m_widths.size())
        return;
    m_widths[col] = qMax(0, twips);
    emit colWidthChanged(col);
}

QStringList GridModel::splitRow(const QString& tabJoined) const
{
    QStringList cells = tabJoined.split(QLatin1Char('\t'));
    if (cells.size() > cols())
        cells.resize(cols());
    return cells;
}

bool GridModel::addItem(const QString& tabJoined, int index)
{
    // index may equal rows() to append: with rows() 3, addItem(t, 3) becomes model row 2, after
    // both data rows.
    if (index < 1 || index > rows())
        return false;
    beginInsertRows({}, index - 1, index - 1);
    m_rows.insert(index - 1, splitRow(tabJoined));
    endInsertRows();
    return true;
}

bool GridModel::removeItem(int index)
{
    // The last remaining data row is never removed: with rows() 2 this returns false.
    if (index < 1 || index >= rows() || rows() <= 2)
        return false;
    beginRemoveRows({}, index - 1, index - 1);
    m_rows.removeAt(index - 1);
    endRemoveRows();
    return true;
}

void GridModel::setTopRow(int row)
{
    // Clamped to the data rows: with rows() 10, setTopRow(0) gives 1 and setTopRow(50) gives 9;
    // the signal goes out even when the value is unchanged.
    m_topRow = qBound(1, row, qMax(1, rows() - 1));
    emit topRowRequested(m_topRow);
}

void GridModel::setDataRows(const QStringList& tabJoinedRows)
{
    beginResetModel();
    m_rows.clear();
    m_rows.reserve(tabJoinedRows.size() + 1);
    for (const QString& r : tabJoinedRows)
        m_rows.append(splitRow(r));
    // The trailing empty row keeps rows() at 2 or more even for an empty list.
    m_rows.append(QStringList());
    m_topRow = 1;
    endResetModel();
}

int GridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

int GridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : cols(); }

QVariant GridModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    return shownCell(m_rows[index.row()].value(index.column()));
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section >= cols())
        return {};
    return m_headings[section];
}

} // namespace plat
