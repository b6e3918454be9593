#pragma once
// The data grid's cells as a model a view shows: row 0 (the column headings) is the
// model's horizontal header, grid row r >= 1 is model row r - 1. Column widths are
// kept in twips as set and the top row as asked; the view follows both. A very long
// cell is shown cut (platform/showntext.h); text() gives it whole.
#include "platform/datagrid.h"

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>

namespace plat {

class GridModel : public QAbstractTableModel, public DataGrid {
    Q_OBJECT
public:
    explicit GridModel(QObject* parent = nullptr);

    // DataGrid
    int rows() const override { return int(m_rows.size()) + 1; }
    void setRows(int count) override;
    int cols() const override { return int(m_headings.size()); }
    void setCols(int count) override;
    QString text(int row, int col) const override;
    void setText(int row, int col, const QString& text) override;
    int colWidth(int col) const override;
    void setColWidth(int col, int twips) override;
    bool addItem(const QString& tabJoined, int index) override;
    bool removeItem(int index) override;
    int topRow() const override { return m_topRow; }
    void setTopRow(int row) override;

    // Every data row at once, each a Tab-joined text, followed by one empty row:
    // one model reset, however many rows.
    void setDataRows(const QStringList& tabJoinedRows);
    // The view reports the row its scrolling brought to the top.
    void noteTopRow(int row) { m_topRow = row; }

    // Width of a column whose width was never set.
    static constexpr int kDefaultColWidthTwips = 960;

    // QAbstractTableModel
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

signals:
    void colWidthChanged(int col);
    void topRowRequested(int row);

private:
    QStringList splitRow(const QString& tabJoined) const;

    QStringList m_headings;          // one per column
    QList<QStringList> m_rows;       // grid rows 1..; a row may hold fewer cells than columns
    QList<int> m_widths;             // twips, -1 = default
    int m_topRow = 1;
};

} // namespace plat
