#pragma once
// The data grid over QTableWidget. Row 0 of the grid is the widget's column
// header, so the headings stay in view while the data rows scroll; grid row r
// (r >= 1) is widget row r - 1. Column widths are kept in twips as set, so a
// 1- or 10-twip column reads back as set although it shows as 0 or 1 pixel.
#include "platform/datagrid.h"

#include <QList>
#include <QTableWidget>

namespace plat {

class QtDataGrid : public QTableWidget, public DataGrid {
    Q_OBJECT
public:
    explicit QtDataGrid(QWidget* parent = nullptr);

    int rows() const override;
    void setRows(int count) override;
    int cols() const override;
    void setCols(int count) override;
    QString text(int row, int col) const override;
    void setText(int row, int col, const QString& text) override;
    int colWidth(int col) const override;
    void setColWidth(int col, int twips) override;
    bool addItem(const QString& tabJoined, int index) override;
    bool removeItem(int index) override;
    int topRow() const override;
    void setTopRow(int row) override;

    // Width of a column whose width was never set.
    static constexpr int kDefaultColWidthTwips = 960;

protected:
    void updateGeometries() override;

private:
    void applyTopRow();
    QList<int> m_widths;   // twips, -1 = default
    int m_topRow = 1;
    bool m_topPending = false;
    bool m_settingTop = false;
};

} // namespace plat
