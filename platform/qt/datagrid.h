#pragma once
// The data grid's view: a QTableView over a GridModel. The model's headings are the
// view's column header, so they stay in view while the data rows scroll. Columns
// are as wide as the model's twips say, and never narrower than their heading or
// than the cells they have shown.
#include "platform/gridmodel.h"

#include <QPointer>
#include <QTableView>

namespace plat {

class QtDataGrid : public QTableView {
    Q_OBJECT
public:
    explicit QtDataGrid(QWidget* parent = nullptr);

    // Shows `grid` (not owned); null shows nothing.
    void setGrid(GridModel* grid);
    GridModel* grid() const { return m_grid; }

    // The pixel width a column shows at: its twips, or its whole heading or widest
    // cell when wider.
    int shownWidth(int col) const;

protected:
    void updateGeometries() override;

private:
    void applyWidths();
    void applyWidth(int col);
    void applyTopRow();
    // Widens the columns for the cells of rows first..last (data rows from 0).
    void measureCells(int first, int last);
    // Forgets the cells measured, measures the rows from the top again and sets
    // every column's width.
    void remeasureWidths();
    QList<int> m_cellWidths; // per column: the widest cell measured, in pixels
    QPointer<GridModel> m_grid;
    bool m_topPending = false;
    bool m_settingTop = false;
};

} // namespace plat
