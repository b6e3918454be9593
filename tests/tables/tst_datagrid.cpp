/*
 * Exercises the grid model and its Qt view. GridModel keeps row 0 as the heading row and an empty
 * last row at the end. QtDataGrid, attached with setGrid, follows the model's column widths, cells
 * and top row. The tests pin how tab-joined text splits into cells, which rows may be inserted or
 * removed, how twip widths turn into pixels, how columns grow for their text while the stored
 * twips stay, and how topRow follows the scroll bar.
 */
#include "platform/gridmodel.h"
#include "platform/qt/datagrid.h"
#include "tables/layouts.h"
#include "tests/common/testsupport.h"

#include <QScrollBar>

class DataGridTest : public QObject {
    Q_OBJECT
private slots:
    void addItemSplitsAtTabsBeforeTheLastRow()
    {
        testing::Fixture fx;
        plat::GridModel g;
        g.setCols(4);
        g.setRows(2);
        g.setText(0, 1, QStringLiteral("No."));
        // Inserting at rows() - 1 puts each row just above the empty last row, so two adds on 2
        // rows give 4.
        QVERIFY(g.addItem(QStringLiteral("1\tA\tB"), g.rows() - 1));
        QVERIFY(g.addItem(QStringLiteral("2\t\t\tD\tbeyond"), g.rows() - 1));
        QCOMPARE(g.rows(), 4);
        // rowText joins every column with tabs, so four columns always give three tabs, empty
        // cells included.
        QCOMPARE(g.rowText(0), QStringLiteral("\tNo.\t\t"));
        QCOMPARE(g.rowText(1), QStringLiteral("1\tA\tB\t"));
        // The fifth field, 'beyond', has no column and is dropped; the empty fields keep D in
        // column 3.
        QCOMPARE(g.rowText(2), QStringLiteral("2\t\t\tD"));
        QCOMPARE(g.rowText(3), QStringLiteral("\t\t\t")); // the empty last row stays last
        // Index 0 is refused, and so is 5, one past rows() of 4; neither changes the count.
        QVERIFY(!g.addItem(QStringLiteral("x"), 0));      // never into the heading row
        QVERIFY(!g.addItem(QStringLiteral("x"), 5));
        QCOMPARE(g.rows(), 4);
        QVERIFY(g.addItem(QStringLiteral("end"), g.rows())); // rows() appends
        QCOMPARE(g.text(4, 0), QStringLiteral("end"));
    }

    void removeKeepsTheHeadingAndOneRow()
    {
        testing::Fixture fx;
        plat::GridModel g;
        g.setCols(2);
        // On the default two rows, adds at 1 and 2 give 4.
        g.addItem(QStringLiteral("1\ta"), 1);
        g.addItem(QStringLiteral("2\tb"), 2);
        QCOMPARE(g.rows(), 4);
        QVERIFY(g.removeItem(1));
        QCOMPARE(g.text(1, 1), QStringLiteral("b"));
        QVERIFY(!g.removeItem(0));
        QVERIFY(g.removeItem(2));
        QCOMPARE(g.rows(), 2);
        // After row 2, the empty row, goes, only the heading and 'b' remain, and that last data
        // row is kept.
        QVERIFY(!g.removeItem(1)); // the last data row cannot go
        // setRows grows with empty cells and cuts from the end, so going back to 2 keeps 'b'.
        g.setRows(5);
        QCOMPARE(g.rows(), 5);
        QCOMPARE(g.text(4, 1), QString());
        g.setRows(2);
        QCOMPARE(g.rows(), 2);
        QCOMPARE(g.text(1, 1), QStringLiteral("b"));
    }

    void widthsInTwipsIncludingHiddenColumns()
    {
        testing::Fixture fx;
        plat::GridModel g;
        plat::QtDataGrid view;
        view.setGrid(&g);
        tables::setupGridColumns(g, tables::GridLayout::ISE);
        QCOMPARE(g.colWidth(0), 10);
        QCOMPARE(g.colWidth(1), 2050);
        QCOMPARE(g.colWidth(8), plat::GridModel::kDefaultColWidthTwips); // never set
        QVERIFY(view.columnWidth(0) <= 1);
        // 1050 twips give 70 pixels, 15 twips a pixel, so the 10-twip column 0 rounds to at most
        // 1.
        QCOMPARE(view.columnWidth(2), 70); // 1050 twips
        // A new layout on the same model resets it to 13 columns, 2 rows and its own headings; the
        // 1-twip column shows as 0 pixels.
        tables::setupGridColumns(g, tables::GridLayout::SampleAddition);
        QCOMPARE(g.cols(), 13);
        QCOMPARE(g.colWidth(0), 1);
        QCOMPARE(view.columnWidth(0), 0);
        QCOMPARE(g.colWidth(12), 1200);
        QCOMPARE(g.rows(), 2);
        QCOMPARE(g.text(0, 0), QString());
        QCOMPARE(g.text(0, 12), QStringLiteral("Sample (mol/L)"));
    }

    // A column shows its cells whole (the time of an addition row in its 500-twip
    // column) while the twips the table's files and print-outs use stay as set;
    // hidden columns stay hidden.
    void columnsWidenForTheirCells()
    {
        testing::Fixture fx;
        plat::GridModel g;
        plat::QtDataGrid view;
        view.setGrid(&g);
        tables::setupGridColumns(g, tables::GridLayout::StandardAddition);
        const int before = view.columnWidth(2);
        g.addItem(QStringLiteral(" 1\t7\t21:05\t25.0"), g.rows() - 1);
        const int needed = view.fontMetrics().horizontalAdvance(QStringLiteral("21:05"));
        QVERIFY2(view.columnWidth(2) > needed + 2, qPrintable(QString::number(view.columnWidth(2))));
        QVERIFY(view.columnWidth(2) > before);
        // The stored twips stay 500 while the shown pixels grow.
        QCOMPARE(g.colWidth(2), 500);
        QCOMPARE(view.columnWidth(0), 0);
        // A cell typed in later widens its column as well; a wide column keeps its width.
        g.setText(1, 1, QStringLiteral("sample from the river bank"));
        QVERIFY(view.columnWidth(1) > view.fontMetrics().horizontalAdvance(QStringLiteral("sample from the river bank")));
        // Column 12 is already wider than '1', so its width stays.
        const int wide = view.columnWidth(12);
        g.setText(1, 12, QStringLiteral("1"));
        QCOMPARE(view.columnWidth(12), wide);
        // A table read whole from a file is measured too.
        g.setDataRows({QStringLiteral(" 1\t\t23:59:59")});
        QVERIFY(view.columnWidth(2) > view.fontMetrics().horizontalAdvance(QStringLiteral("23:59:59")));
    }

    void topRowShowsTheRow()
    {
        testing::Fixture fx;
        plat::GridModel g;
        plat::QtDataGrid view;
        view.setGrid(&g);
        view.resize(300, 200);
        g.setCols(2);
        for (int i = 1; i <= 40; ++i)
            g.addItem(QString::number(i), g.rows() - 1);
        view.show();
        QCOMPARE(g.topRow(), 1);
        g.setTopRow(20);
        QCOMPARE(g.topRow(), 20);
        // Grid row 0 is the heading, so a view row is the grid row less one; the scroll value 4 is
        // grid row 5, and setTopRow(0) ends at 1.
        QCOMPARE(view.rowAt(1) + 1, 20); // view row 19 is grid row 20
        view.verticalScrollBar()->setValue(4);
        QCOMPARE(g.topRow(), 5);
        g.setTopRow(0);
        QCOMPARE(g.topRow(), 1);
    }
};

PELLARO_TEST(DataGridTest);
#include "tst_datagrid.moc"
