/*
 * Shows a GridModel in a read-only table view and sizes its columns itself: each is as wide as the
 * largest of its set width, its heading and the widest cell measured so far. Model signals drive
 * the measuring: a reset measures afresh, while inserted or changed rows can only widen columns.
 * The top row flows both ways: the model's requests scroll the view, and scroll bar moves are
 * noted back into the model, with m_settingTop keeping the view's own scrolling from echoing back.
 */
#include "platform/qt/datagrid.h"
#include "platform/showntext.h"
#include "platform/system.h"

#include <QFontMetricsF>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QtGlobal>

namespace plat {

namespace {
constexpr int kMeasuredRowsOnReset = 500;
}

QtDataGrid::QtDataGrid(QWidget* parent) : QTableView(parent)
{
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setWordWrap(false);
    verticalHeader()->hide();
    // Fixed row heights: a view of 10 000 rows never measures them.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // 240 twips per row turned into pixels, never below one pixel.
    verticalHeader()->setDefaultSectionSize(qMax(1, 240 / kTwipsPerPixel));
    horizontalHeader()->setMinimumSectionSize(0);
    horizontalHeader()->setDefaultSectionSize(GridModel::kDefaultColWidthTwips / kTwipsPerPixel);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(false);
    // Scroll value v is data row v + 1, since model row 0 is grid row 1; a scroll by the user also
    // drops any top row still waiting.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (m_settingTop || !m_grid)
            return;
        m_grid->noteTopRow(value + 1);
        m_topPending = false;
    });
}

void QtDataGrid::setGrid(GridModel* grid)
{
    // Drops every connection from the old model to this view before the new one is attached.
    if (m_grid)
        disconnect(m_grid, nullptr, this, nullptr);
    m_grid = grid;
    setModel(grid);
    if (!grid)
        return;
    connect(grid, &GridModel::colWidthChanged, this, &QtDataGrid::applyWidth);
    // A heading change can change the width its text needs.
    connect(grid, &GridModel::headerDataChanged, this, [this](Qt::Orientation, int first, int last) {
        for (int c = first; c <= last; ++c)
            applyWidth(c);
    });
    connect(grid, &GridModel::modelReset, this, &QtDataGrid::remeasureWidths);
    connect(grid, &GridModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) { measureCells(first, last); });
    connect(grid, &GridModel::dataChanged, this,
            [this](const QModelIndex& from, const QModelIndex& to) { measureCells(from.row(), to.row()); });
    connect(grid, &GridModel::topRowRequested, this, [this](int) {
        m_topPending = true;
        applyTopRow();
    });
    remeasureWidths();
}

void QtDataGrid::remeasureWidths()
{
    m_cellWidths.clear();
    // A large file is measured by its first rows only, so opening it stays quick.
    measureCells(0, qMin(m_grid->rows() - 2, kMeasuredRowsOnReset - 1));
    applyWidths();
}

void QtDataGrid::measureCells(int first, int last)
{
    if (!m_grid || first > last)
        return;
    const int cols = m_grid->cols();
    // A different column count starts every measured width from zero.
    if (m_cellWidths.size() != cols)
        m_cellWidths = QList<int>(cols, 0);
    // The text's exact advance, rounded up: a cell one fraction of a pixel too
    // narrow is drawn elided ("09:…"). Inside a cell the text keeps a margin on
    // each side, and the grid line takes one pixel.
    const QFontMetricsF fm(font());
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    for (int c = 0; c < cols; ++c) {
        int widest = m_cellWidths[c];
        for (int r = first; r <= last; ++r)
            widest = qMax(widest, qCeil(fm.horizontalAdvance(shownCell(m_grid->text(r + 1, c)))) + 2 * margin + 1);
        // Widths only grow here; a column gets narrower only through a reset.
        if (widest > m_cellWidths[c]) {
            m_cellWidths[c] = widest;
            applyWidth(c);
        }
    }
}

int QtDataGrid::shownWidth(int col) const
{
    if (!m_grid)
        return 0;
    const int set = qRound(double(m_grid->colWidth(col)) / kTwipsPerPixel);
    const QString heading = m_grid->text(0, col);
    if (heading.isEmpty())
        return set; // hidden columns (1 or 10 twips) stay hidden
    const QHeaderView* h = horizontalHeader();
    const int margin = h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
    const int needed = qCeil(QFontMetricsF(h->font()).horizontalAdvance(heading)) + 2 * margin + 1;
    // value() gives 0 for a column not measured yet.
    return qMax(qMax(set, needed), m_cellWidths.value(col));
}

void QtDataGrid::applyWidth(int col)
{
    if (m_grid && col >= 0 && col < m_grid->cols())
        horizontalHeader()->resizeSection(col, shownWidth(col));
}

void QtDataGrid::applyWidths()
{
    if (!m_grid)
        return;
    for (int c = 0; c < m_grid->cols(); ++c)
        applyWidth(c);
}

void QtDataGrid::applyTopRow()
{
    if (!m_grid)
        return;
    QScrollBar* bar = verticalScrollBar();
    const int top = m_grid->topRow();
    m_settingTop = true;
    bar->setValue(top - 1);
    m_settingTop = false;
    // The scroll bar clamps the value while the view has too few rows or no size yet; the request
    // then stays pending for updateGeometries.
    if (bar->value() == top - 1)
        m_topPending = false;
}

void QtDataGrid::updateGeometries()
{
    QTableView::updateGeometries();
    // A top row set before the view had its size is shown once it can be.
    if (m_topPending)
        applyTopRow();
}

} // namespace plat
