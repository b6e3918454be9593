#include "platform/qt/datagrid.h"
#include "platform/system.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QtGlobal>

namespace plat {

QtDataGrid::QtDataGrid(QWidget* parent) : QTableWidget(parent)
{
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setWordWrap(false);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(qMax(1, 240 / kTwipsPerPixel));
    horizontalHeader()->setMinimumSectionSize(0);
    horizontalHeader()->setDefaultSectionSize(kDefaultColWidthTwips / kTwipsPerPixel);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(false);
    setCols(2);
    setRows(2);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (m_settingTop)
            return;
        m_topRow = value + 1;
        m_topPending = false;
    });
}

int QtDataGrid::rows() const { return rowCount() + 1; }

void QtDataGrid::setRows(int count) { setRowCount(qMax(2, count) - 1); }

int QtDataGrid::cols() const { return columnCount(); }

void QtDataGrid::setCols(int count)
{
    count = qMax(1, count);
    const int old = columnCount();
    setColumnCount(count);
    m_widths.resize(count, -1);
    for (int c = old; c < count; ++c) {
        // An empty heading item, so the header shows no column numbers.
        setHorizontalHeaderItem(c, new QTableWidgetItem);
        horizontalHeader()->resizeSection(c, horizontalHeader()->defaultSectionSize());
    }
}

QString QtDataGrid::text(int row, int col) const
{
    if (col < 0 || col >= columnCount() || row < 0 || row > rowCount())
        return QString();
    const QTableWidgetItem* it = row == 0 ? horizontalHeaderItem(col) : item(row - 1, col);
    return it ? it->text() : QString();
}

void QtDataGrid::setText(int row, int col, const QString& text)
{
    if (col < 0 || col >= columnCount() || row < 0 || row > rowCount())
        return;
    if (row == 0) {
        QTableWidgetItem* h = horizontalHeaderItem(col);
        if (h)
            h->setText(text);
        else
            setHorizontalHeaderItem(col, new QTableWidgetItem(text));
        return;
    }
    if (QTableWidgetItem* it = item(row - 1, col))
        it->setText(text);
    else if (!text.isEmpty())
        setItem(row - 1, col, new QTableWidgetItem(text));
}

int QtDataGrid::colWidth(int col) const
{
    if (col < 0 || col >= m_widths.size())
        return 0;
    return m_widths[col] < 0 ? kDefaultColWidthTwips : m_widths[col];
}

void QtDataGrid::setColWidth(int col, int twips)
{
    if (col < 0 || col >= m_widths.size())
        return;
    m_widths[col] = qMax(0, twips);
    horizontalHeader()->resizeSection(col, qRound(double(m_widths[col]) / kTwipsPerPixel));
}

bool QtDataGrid::addItem(const QString& tabJoined, int index)
{
    if (index < 1 || index > rows())
        return false;
    const int r = index - 1;
    insertRow(r);
    const int n = columnCount();
    qsizetype start = 0;
    for (int c = 0; c < n; ++c) {
        qsizetype tab = tabJoined.indexOf(QLatin1Char('\t'), start);
        const qsizetype end = tab < 0 ? tabJoined.size() : tab;
        if (end > start)
            setItem(r, c, new QTableWidgetItem(tabJoined.mid(start, end - start)));
        if (tab < 0)
            break;
        start = tab + 1;
    }
    return true;
}

bool QtDataGrid::removeItem(int index)
{
    if (index < 1 || index >= rows() || rows() <= 2)
        return false;
    removeRow(index - 1);
    return true;
}

int QtDataGrid::topRow() const { return m_topRow; }

void QtDataGrid::setTopRow(int row)
{
    m_topRow = qBound(1, row, qMax(1, rows() - 1));
    m_topPending = true;
    applyTopRow();
}

void QtDataGrid::applyTopRow()
{
    QScrollBar* bar = verticalScrollBar();
    m_settingTop = true;
    bar->setValue(m_topRow - 1);
    m_settingTop = false;
    if (bar->value() == m_topRow - 1)
        m_topPending = false;
}

void QtDataGrid::updateGeometries()
{
    QTableWidget::updateGeometries();
    // A top row set before the widget had its size is shown once it can be.
    if (m_topPending)
        applyTopRow();
}

} // namespace plat
