#pragma once
// The data grid as logic sees it: row 0 holds the column headings, rows 1.. the
// data; cells by row and column, column widths in twips, one Tab-joined row added
// at an index, a row removed, the top row shown. The model that holds the cells
// is platform/gridmodel.h, its view platform/qt/datagrid.h.
#include <QString>

namespace plat {

class DataGrid {
public:
    virtual ~DataGrid() = default;

    virtual int rows() const = 0;
    // At least 2 (the heading row and one more); rows beyond the count are dropped,
    // new rows are empty.
    virtual void setRows(int count) = 0;
    virtual int cols() const = 0;
    virtual void setCols(int count) = 0;

    virtual QString text(int row, int col) const = 0;  // empty outside the grid
    virtual void setText(int row, int col, const QString& text) = 0;

    virtual int colWidth(int col) const = 0;           // twips
    virtual void setColWidth(int col, int twips) = 0;

    // Inserts one row at index 1..rows() (rows() appends), its cells taken from
    // the text split at Tabs starting at column 0; cells beyond the last column are
    // dropped. False, and nothing changed, for any other index.
    virtual bool addItem(const QString& tabJoined, int index) = 0;
    // Removes data row 1..rows()-1 while another data row remains; false otherwise.
    virtual bool removeItem(int index) = 0;

    virtual int topRow() const = 0;                    // first data row in view
    virtual void setTopRow(int row) = 0;

    // The cells of a row, column 0 to the last, joined by single Tabs.
    QString rowText(int row) const;
};

} // namespace plat
