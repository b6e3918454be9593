/*
 * Drives the data-table window frmQSave and the functions around it, SaveDataTable, OpenDataTable
 * and SettleDataTable, with dialogs and messages answered by the prompts set up in
 * testing::prompts() and checked by VERIFY_PROMPTS_DONE. The shared core::state() decides the
 * layout and file extension through ActiveFormNumber and PhMode. Its quick-save path and flags
 * decide whether a numbered row rewrites a file. In the usual path, addRow inserts a row and shows
 * the table. numberSample then closes the frmMsg prompt, the sample number lands in column 1, and
 * the whole table is written to the quick-save file. Each test builds its own Fixture first.
 */
#include "core/hooks.h"
#include "tablehelpers.h"
#include "tables/hooks.h"
#include "platform/showntext.h"
#include "tables/tablefile.h"
#include "tests/common/userinput.h"
#include "tests/common/writefault.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <csignal>
#include <optional>
#include <ctime>
#include <sys/resource.h>

using namespace tabletest;

namespace {

// A nine-field ISE row: number n, sample in column 1 (empty by default), time 09:(30+n), so row 1
// reads 09:31, then fixed readings. Passing the sample gives the row as it reads after numbering,
// which the comparisons use.
QString row(int n, const QString& sample = QString())
{
    return QStringLiteral("%1\t%2\t09:%3\t-12.5\t3.25\t1.41E-04\t25.0\t77.0\tN/A").arg(n).arg(sample).arg(30 + n);
}

// The bytes tableFileBytes builds from the table as it is now; written files are compared with
// these, so no test spells out the file format.
QByteArray tableBytes()
{
    return tables::tableFileBytes(table()->table());
}

} // namespace

class DataTableTest : public QObject {
    Q_OBJECT
private slots:
    // Each row pairs ActiveFormNumber and PhMode with the column count, the heading of column 1
    // and the caption of label 0. PhMode -1 gives the 11-column pH layout only on screens 6 and
    // 15; 18 and 23 ignore it, and screen 0 falls back to nine columns.
    void layoutByMode_data()
    {
        QTest::addColumn<int>("afn");
        QTest::addColumn<int>("phMode");
        QTest::addColumn<int>("cols");
        QTest::addColumn<QString>("heading1");
        QTest::addColumn<QString>("label0");
        QTest::newRow("pH display") << 6 << -1 << 11 << "No." << "Calibration date/time:";
        QTest::newRow("pH recording") << 15 << -1 << 11 << "No." << "Calibration date/time:";
        QTest::newRow("ISE recording") << 15 << 0 << 9 << "Sample Number" << "Calibration:";
        QTest::newRow("potentiometry") << 18 << -1 << 9 << "Sample Number" << "Calibration:";
        QTest::newRow("sample addition") << 22 << 0 << 13 << "No." << "Calibration:";
        QTest::newRow("standard addition") << 23 << -1 << 13 << "No." << "Calibration:";
        QTest::newRow("no screen") << 0 << 0 << 9 << "Sample Number" << "Calibration:";
    }
    void layoutByMode()
    {
        QFETCH(int, afn);
        QFETCH(int, phMode);
        QFETCH(int, cols);
        QFETCH(QString, heading1);
        QFETCH(QString, label0);
        testing::Fixture fx;
        core::state().nav.ActiveFormNumber = qint16(afn);
        core::state().nav.PhMode = qint16(phMode);
        // The hook holds the 'cal n' values only across the table() call, so the boxes set up then
        // show them; addition screens 22 and 23 check boxes 0, 4 and 6.
        tables::hooks().additionHeader = [](int n) {
            return std::array<QString, 5>{QStringLiteral("cal %1").arg(n), QStringLiteral("58.1"),
                                          QStringLiteral("24"), QStringLiteral("75.2"), QStringLiteral("K")};
        };
        auto* t = table();
        tables::hooks().additionHeader = [](int) { return std::array<QString, 5>{}; };
        QCOMPARE(t->windowTitle(), QStringLiteral("Data Table"));
        QCOMPARE(t->grid().cols(), cols);
        QCOMPARE(t->grid().rows(), 2);
        QCOMPARE(t->grid().text(0, 0), QString());
        QCOMPARE(t->grid().text(0, 1), heading1);
        // A fresh table has the heading row and one empty row of cols - 1 tabs.
        QCOMPARE(t->grid().rowText(1), QString(cols - 1, QLatin1Char('\t')));
        QCOMPARE(t->labelText(0), label0);
        // The ISE-style header shows label 10 and box 7; the pH header names Electrode 1 and hides
        // label 10.
        if (label0 == QLatin1String("Calibration:")) {
            QCOMPARE(t->labelText(1), QStringLiteral("Stanard (ppm)  Value (mV)  Slopes  "));
            QCOMPARE(t->labelText(10), QStringLiteral("ISAB/Notes :"));
            QVERIFY(!t->txtData[7]->isHidden());
        } else {
            QCOMPARE(t->labelText(7), QStringLiteral("Electrode 1"));
            QVERIFY(t->Label1[10]->isHidden());
        }
        if (afn == 22 || afn == 23) {
            QCOMPARE(t->boxText(0), QStringLiteral("cal %1").arg(afn));
            QCOMPARE(t->boxText(4), QStringLiteral("K"));
            QCOMPARE(t->boxText(6), QStringLiteral("Operator: "));
        }
        // A fresh table enables File item 0 but not item 2, which Back can enable again.
        QVERIFY(t->mnuFile[0]->isEnabled());
        QVERIFY(!t->mnuFile[2]->isEnabled());
    }

    // Add a row, number it in the prompt, and the quick-save file holds the whole table.
    void sampleNumberRewritesQuickSave()
    {
        testing::Fixture fx;
        setIseBasics();
        setSeveralPoints();
        auto& st = core::state();
        // TableInUse 1 and a real path make each numbered row rewrite SERIES.TAB in the fixture
        // folder.
        st.table.TableInUse = 1;
        st.table.QuickSavePath = fx.path(QStringLiteral("SERIES.TAB"));

        addRow(row(1));
        // Ok writes the number into column 1, clears QuickSavePending and ReturnFlag, hides the
        // table and unloads the prompt.
        numberSample(fx, QStringLiteral("S-01"), Way::Ok);
        auto& g = table()->grid();
        QCOMPARE(g.text(1, 1), QStringLiteral("S-01"));
        QCOMPARE(st.table.QuickSavePending, qint16(0));
        QCOMPARE(st.nav.ReturnFlag, qint16(0));
        QVERIFY(!fx.registry().isVisible(QStringLiteral("frmQSave")));
        QVERIFY(!fx.registry().isLoaded(QStringLiteral("frmMsg")));
        QCOMPARE(fx.readFile(QStringLiteral("SERIES.TAB")), tableBytes());

        addRow(row(2));
        // A tab typed into the number becomes a space, so 'A\tB' cannot split into extra cells.
        numberSample(fx, QStringLiteral("A\tB"), Way::Enter);
        QCOMPARE(g.text(2, 1), QStringLiteral("A B"));
        const QByteArray twoRows = fx.readFile(QStringLiteral("SERIES.TAB"));
        QCOMPARE(twoRows, tableBytes());
        // The file ends with both rows as CRLF lines in Latin-1.
        QVERIFY(twoRows.endsWith((row(1, "S-01") + "\r\n" + row(2, "A B") + "\r\n").toLatin1()));

        addRow(row(3));
        // Cancel removes the row just added, leaving the empty row of 8 tabs, and the file keeps
        // its two rows.
        numberSample(fx, QStringLiteral("never"), Way::Cancel);
        QCOMPARE(dataRows(g), (QStringList{row(1, "S-01"), row(2, "A B"), QString(8, QLatin1Char('\t'))}));
        QCOMPARE(fx.readFile(QStringLiteral("SERIES.TAB")), twoRows);
        QCOMPARE(st.table.QuickSavePending, qint16(0));
        QCOMPARE(st.nav.ReturnFlag, qint16(0));

        addRow(row(3));
        // An empty number with Ok keeps the row, column 1 empty, and rewrites the file.
        numberSample(fx, QString(), Way::Ok);
        QCOMPARE(g.text(3, 1), QString());
        QCOMPARE(fx.readFile(QStringLiteral("SERIES.TAB")), tableBytes());
        VERIFY_PROMPTS_DONE();
    }

    // The sample-number prompt as the keyboard meets it: the box has the focus, Enter
    // in it or on a focused button acts, Escape is Cancel.
    void samplePromptKeys_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("cell"); // the sample number written; "removed": the row went
        QTest::addColumn<bool>("open");
        // The steps run in order through testing::drive, with controls looked up by the names box,
        // Ok and Cancel.
        QTest::newRow("Enter in the box") << QStringList{"type S-7", "key Enter"} << "S-7" << false;
        QTest::newRow("Tab to Ok, Enter") << QStringList{"type S-7", "key Tab", "key Enter"} << "S-7" << false;
        QTest::newRow("Tab to Ok, Space") << QStringList{"type S-7", "key Tab", "key Space"} << "S-7" << false;
        QTest::newRow("Tab to Cancel, Enter")
            << QStringList{"type S-7", "key Tab", "key Tab", "key Enter"} << "removed" << false;
        // Tab first moves the focus off the box, so the click brings it back before typing.
        QTest::newRow("click in the box, type, click Ok")
            << QStringList{"key Tab", "click box", "type 9", "click Ok"} << "9" << false;
        QTest::newRow("Escape is Cancel") << QStringList{"type S-7", "key Escape"} << "removed" << false;
    }
    void samplePromptKeys()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, cell);
        QFETCH(bool, open);
        testing::Fixture fx;
        setIseBasics();
        core::state().table.TableInUse = 1;
        core::state().table.QuickSavePath = QString::fromLatin1(core::kNotSavedPath);
        addRow(row(1));
        bool stillOpen = false;
        fx.onModal([&](plat::Form* f) {
            auto* msg = qobject_cast<tables::frmMsg*>(f);
            QVERIFY(msg);
            // The prompt must be active with its box focused before any key is sent, or the keys
            // would go elsewhere.
            QVERIFY(testing::showActive(msg));
            QCOMPARE(testing::focused(), msg->Text1);
            const testing::ControlLookup controls = [msg](const QString& name) -> QWidget* {
                if (name == QLatin1String("box"))
                    return msg->Text1;
                if (name == QLatin1String("Ok"))
                    return msg->Command1[0];
                if (name == QLatin1String("Cancel"))
                    return msg->Command1[1];
                return nullptr;
            };
            testing::drive(steps, controls);
            // If the steps left the prompt loaded, the typed text and focus are checked and Cancel
            // closes it so the test goes on.
            stillOpen = fx.registry().isLoaded(QStringLiteral("frmMsg"));
            if (stillOpen) {
                QCOMPARE(msg->Text1->text(), QStringLiteral("S-7"));
                QCOMPARE(testing::focused(), msg->Text1);
                msg->Command1[1]->click();
            }
        });
        plat::windows().showModal(QStringLiteral("frmMsg"));
        QCOMPARE(stillOpen, open);
        auto& g = table()->grid();
        // 'removed' and a prompt left open both end with 2 rows: heading and empty row.
        if (cell == QLatin1String("removed") || open)
            QCOMPARE(g.rows(), 2);
        else
            QCOMPARE(g.text(1, 1), cell);
    }

    void handOverWithoutQuickSaveFile_data()
    {
        QTest::addColumn<QString>("path");
        // An empty path and '-999' both leave no quick-save file: numbering still clears
        // QuickSavePending, the table keeps a snapshot and the folder stays empty.
        QTest::newRow("not asked") << QString();
        QTest::newRow("declined") << QStringLiteral("-999");
    }
    void handOverWithoutQuickSaveFile()
    {
        QFETCH(QString, path);
        testing::Fixture fx;
        setIseBasics();
        core::state().table.QuickSavePath = path;
        addRow(row(1));
        numberSample(fx, QStringLiteral("7"), Way::Ok);
        QCOMPARE(core::state().table.QuickSavePending, qint16(0));
        QVERIFY(table()->hasSnapshot());
        QCOMPARE(QDir(fx.folder()).entryList(QDir::Files), QStringList{});
    }

    // The prompt closed with ReturnFlag 1: the table's activation shows the screen
    // that owns the table again.
    void handOverShowsTheMeasuringScreen_data()
    {
        QTest::addColumn<int>("afn");
        QTest::addColumn<int>("phMode");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<int>("way");
        QTest::newRow("pH display, Ok") << 6 << -1 << "frmDsply" << int(Way::Ok);
        QTest::newRow("sample addition, Enter") << 22 << 0 << "frmSampa" << int(Way::Enter);
        QTest::newRow("standard addition, Cancel") << 23 << 0 << "frmStanad01" << int(Way::Cancel);
    }
    void handOverShowsTheMeasuringScreen()
    {
        QFETCH(int, afn);
        QFETCH(int, phMode);
        QFETCH(QString, screen);
        QFETCH(int, way);
        testing::Fixture fx;
        // The screen must be registered for its visibility to be checked.
        QVERIFY(fx.registry().isRegistered(screen));
        setIseBasics();
        core::state().nav.ActiveFormNumber = qint16(afn);
        core::state().nav.PhMode = qint16(phMode);
        core::state().table.QuickSavePath = QStringLiteral("-999");
        addRow(QStringLiteral("1\t\t09:31"));
        // The owning screen is hidden before numbering and shown after, however the prompt closes;
        // ReturnFlag goes back to 0 and ActiveFormNumber is unchanged.
        QVERIFY(!fx.registry().isVisible(screen));
        numberSample(fx, QStringLiteral("1"), Way(way));
        QVERIFY(fx.registry().isVisible(screen));
        QVERIFY(!fx.registry().isVisible(QStringLiteral("frmQSave")));
        QCOMPARE(core::state().nav.ReturnFlag, qint16(0));
        QCOMPARE(core::state().nav.ActiveFormNumber, qint16(afn));
        // Cancel removes the added row, leaving 2 rows; Ok and Enter keep it, giving 3.
        QCOMPARE(table()->grid().rows(), Way(way) == Way::Cancel ? 2 : 3);
    }

    // The header boxes are views of the table's values, both ways.
    void headerBoxesShowTheTable()
    {
        testing::Fixture fx;
        setIseBasics();
        auto* t = table();
        // Box 0 is a one-line edit: keys typed there reach table().box(0) at once.
        auto* date = qobject_cast<QLineEdit*>(t->txtData[0]);
        QVERIFY(date);
        date->clear();
        QTest::keyClicks(date, QStringLiteral("run 7"));
        QCOMPARE(t->table().box(0), QStringLiteral("run 7"));
        auto* calibration = qobject_cast<QPlainTextEdit*>(t->txtData[1]);
        QVERIFY(calibration);
        // Box 1 has several lines: CRLF stored in the table shows as LF, and text typed there is
        // stored back with CRLF.
        t->table().setBox(1, QStringLiteral("a\r\nb\r\nc"));
        QCOMPARE(calibration->toPlainText(), QStringLiteral("a\nb\nc"));
        calibration->moveCursor(QTextCursor::End);
        QTest::keyClicks(calibration, QStringLiteral("d"));
        QCOMPARE(t->table().box(1), QStringLiteral("a\r\nb\r\ncd"));
        // Labels work the same way: setHeader with a changed label updates Label1[5].
        tables::HeaderBlock h = t->header();
        h.labels[5] = QStringLiteral("Run:");
        t->table().setHeader(h);
        QCOMPARE(t->Label1[5]->text(), QStringLiteral("Run:"));
    }

    // The Tab key goes through the header as it reads, row by row, left to right,
    // then into the grid.
    void headerTabOrder()
    {
        testing::Fixture fx;
        setIseBasics();
        auto* t = table();
        QVERIFY(testing::showActive(t));
        t->txtData[0]->setFocus(Qt::TabFocusReason);
        QList<int> order;
        // Records the focused box's index in txtData before each Tab; a focus outside txtData
        // would record 8.
        for (int i = 0; i < 8; ++i) {
            order << int(std::find(t->txtData.begin(), t->txtData.end(), testing::focused()) - t->txtData.begin());
            testing::press(Qt::Key_Tab);
        }
        // Calibration, °C, °F, ion, the points box; experiment and its second box; notes.
        QCOMPARE(order, (QList<int>{0, 2, 3, 4, 1, 5, 6, 7}));
        QCOMPARE(testing::focused(), static_cast<QWidget*>(t->Grid1));
    }

    // Opened for viewing, the table has the focus in its grid, where a key changes
    // nothing; the header keeps the calibration date. So also after a click into
    // the header box, Back, and the table viewed again.
    void viewingStartsInTheGrid()
    {
        testing::Fixture fx;
        setIseBasics();
        auto* t = table();
        // Shows the table and calls PrepareForViewing(22); doing both each time lets the second
        // round check that an earlier click into a box does not carry over.
        const auto view = [] {
            plat::windows().showModeless(QStringLiteral("frmQSave"));
            table()->PrepareForViewing(22);
        };
        view();
        QVERIFY(testing::showActive(t));
        QCOMPARE(testing::focused(), static_cast<QWidget*>(t->Grid1));
        const QString calibration = t->boxText(0);
        QVERIFY(!calibration.isEmpty());
        // A '7' typed into the grid changes nothing, and box 0 keeps the calibration date.
        testing::type(QStringLiteral("7"));
        QCOMPARE(t->boxText(0), calibration);

        // After a click moves the focus to box 0 and Back hides the table, viewing again must put
        // the focus back in the grid.
        testing::clickOn(t->txtData[0]);
        QCOMPARE(testing::focused(), t->txtData[0]);
        t->mnuBack->trigger();
        QVERIFY(!t->isVisible());
        view();
        QVERIFY(testing::showActive(t));
        QCOMPARE(testing::focused(), static_cast<QWidget*>(t->Grid1));
        testing::type(QStringLiteral("7"));
        QCOMPARE(t->boxText(0), calibration);
        QCOMPARE(static_cast<QLineEdit*>(t->txtData[0])->text(), calibration);
    }

    void onlineReadingDialogReset_data()
    {
        QTest::addColumn<int>("asd");
        QTest::addColumn<int>("counter");
        // ASD 1 resets the reading dialog once and brings ReadingCounter from 5 to 1; ASD -1 calls
        // no reset and keeps 5.
        QTest::newRow("stability on") << 1 << 1;
        QTest::newRow("stability off") << -1 << 5;
    }
    void onlineReadingDialogReset()
    {
        QFETCH(int, asd);
        QFETCH(int, counter);
        testing::Fixture fx;
        setIseBasics();
        core::state().hw.ASD = qint16(asd);
        core::state().readings.ReadingCounter = 5;
        int resets = 0;
        // Counts resets and is put back to a no-op right after numbering.
        tables::hooks().resetReadingDialog = [&resets] { ++resets; };
        addRow(row(1));
        numberSample(fx, QStringLiteral("1"), Way::Enter);
        tables::hooks().resetReadingDialog = [] {};
        QCOMPARE(int(core::state().readings.ReadingCounter), counter);
        QCOMPARE(resets, asd > 0 ? 1 : 0);
    }

    // After a file was viewed, Back and Close put the current series back.
    void backAndCloseRestoreTheSeries_data()
    {
        QTest::addColumn<int>("afn");
        QTest::addColumn<bool>("back");
        QTest::newRow("Back, potentiometry") << 18 << true;
        QTest::newRow("Close, sample addition") << 22 << false;
    }
    void backAndCloseRestoreTheSeries()
    {
        QFETCH(int, afn);
        QFETCH(bool, back);
        testing::Fixture fx;
        setIseBasics();
        core::state().nav.ActiveFormNumber = qint16(afn);
        // Differs from the viewed file's '10/12/2026 14:05', so the restored header can be told
        // from the viewed one.
        core::state().calInfo.CalDateTime = QStringLiteral("11/12/2026 10:00");
        core::state().table.QuickSavePath = QStringLiteral("-999");
        // Thirteen fields fill the addition layout; the nine-column layout drops the extra ones,
        // as addItem does.
        const QString r1 = QStringLiteral("1\t\t09:31\t1\t2\t3\t4\t5\t6\t7\t8\t9\t10");
        const QString r2 = QStringLiteral("2\t\t09:32\t1\t2\t3\t4\t5\t6\t7\t8\t9\t10");
        addRow(r1);
        numberSample(fx, QStringLiteral("first"), Way::Ok);
        addRow(r2);
        numberSample(fx, QStringLiteral("second"), Way::Ok);
        auto* t = table();
        const QStringList series = dataRows(t->grid());
        const tables::HeaderBlock seriesHeader = t->header();
        // Changed after the series is built, so box 7 shows whether the header was set up again.
        core::state().hw.ISAB = QStringLiteral("new notes");

        fx.writeFile(QStringLiteral("viewed.tab"), testing::goldenFile("tables/golden/ise_points.Tab"));
        testing::prompts().expectOpenFile(fx.path(QStringLiteral("viewed.tab")));
        // File item 0 opens the golden file over the series: 2 data rows, its own calibration date
        // and sample S-01.
        t->mnuFile_Click(0);
        QCOMPARE(t->grid().rows(), 4);
        QCOMPARE(t->boxText(0), QStringLiteral("10/12/2026 14:05"));
        QVERIFY(t->grid().text(1, 1).startsWith(QLatin1String("S-01")));

        if (back) {
            // Item 2 is disabled first so that Back can be seen enabling it, and the serial labels
            // come from the state again.
            t->mnuFile[2]->setEnabled(false);
            t->mnuBack_Click();
            QVERIFY(t->mnuFile[2]->isEnabled());
            QCOMPARE(t->labelText(8), QStringLiteral("Serial No. ISE-199"));
            QCOMPARE(t->labelText(9), QStringLiteral("Serial No. ISE-204"));
            QCOMPARE(t->boxText(7), QStringLiteral("new notes"));
        } else {
            t->mnuFile_Click(1);
            QCOMPARE(t->boxText(7), QStringLiteral("ISAB II")); // Close re-runs no set-up
        }
        QCOMPARE(dataRows(t->grid()), series);
        // Boxes 0 to 6 match the series header taken before the file was opened; box 7 is checked
        // in each branch.
        for (int k = 0; k <= 6; ++k)
            QCOMPARE(t->boxText(k), seriesHeader.boxes[k]);
        QVERIFY(!t->isVisible());
        VERIFY_PROMPTS_DONE();
    }

    // A file viewed over rows not yet saved: saving the series saves the series,
    // into a file asked for, and leaves the viewed file as it was.
    void savingWhileAFileIsViewedSavesTheSeries()
    {
        testing::Fixture fx;
        setIseBasics();
        auto& st = core::state();
        st.nav.ActiveFormNumber = 18;
        st.table.TableInUse = 1;
        st.table.QuickSavePath = QStringLiteral("-999");
        addRow(row(1));
        numberSample(fx, QStringLiteral("first"), Way::Ok);
        addRow(row(2));
        numberSample(fx, QStringLiteral("second"), Way::Ok);
        auto* t = table();
        const QStringList series = dataRows(t->grid());
        const QByteArray viewed = testing::goldenFile("tables/golden/ise_points.Tab");
        fx.writeFile(QStringLiteral("viewed.tab"), viewed);
        testing::prompts().expectOpenFile(fx.path(QStringLiteral("viewed.tab")));
        t->mnuFile_Click(0);
        QVERIFY(t->grid().text(1, 1).startsWith(QLatin1String("S-01")));

        // SettleDataTable asks whether to save and then for a file. The saved file holds the
        // series, first and second, not the viewed S-01, and viewed.tab stays byte for byte.
        testing::prompts()
            .expectMessage(QStringLiteral("Would you like to save the data table?"), plat::Answer::Yes)
            .expectSaveFile(fx.path(QStringLiteral("series")));
        QVERIFY(tables::SettleDataTable());
        VERIFY_PROMPTS_DONE();
        QCOMPARE(dataRows(t->grid()), series);
        QCOMPARE(fx.readFile(QStringLiteral("viewed.tab")), viewed);
        const QByteArray saved = fx.readFile(QStringLiteral("series.tab"));
        QVERIFY(saved.contains("\tfirst\t") && saved.contains("\tsecond\t"));
        QVERIFY(!saved.contains("S-01"));
    }

    void backScrollsLongTables_data()
    {
        QTest::addColumn<int>("dataRows");
        QTest::addColumn<int>("top");
        // Back on 22 data rows, 24 grid rows, sets topRow 2; on 21 rows, 23 grid rows, it stays at
        // 1.
        QTest::newRow("22 rows: Rows 24") << 22 << 2;
        QTest::newRow("21 rows: Rows 23") << 21 << 1;
    }
    void backScrollsLongTables()
    {
        QFETCH(int, dataRows);
        QFETCH(int, top);
        testing::Fixture fx;
        auto* t = table();
        for (int i = 1; i <= dataRows; ++i)
            t->grid().addItem(row(i), t->grid().rows() - 1);
        core::state().table.QuickSavePending = 1;
        t->Activate();
        t->mnuBack_Click();
        // Back keeps every data row, plus the heading and the empty last row.
        QCOMPARE(t->grid().rows(), dataRows + 2);
        QCOMPARE(t->grid().topRow(), top);
    }

    void backWithoutSnapshotOrFromRecordingFile()
    {
        testing::Fixture fx;
        auto* t = table();
        t->grid().addItem(row(1), 1);
        // With GridFromFile -1, Back hides the table, keeps its 3 rows and leaves item 2 disabled;
        // with 0, Back empties the grid to the heading and one row of 8 tabs.
        core::state().table.GridFromFile = -1;
        plat::windows().showModeless(QStringLiteral("frmQSave"));
        t->mnuBack_Click();
        QVERIFY(!t->isVisible());
        QCOMPARE(t->grid().rows(), 3);
        QVERIFY(!t->mnuFile[2]->isEnabled());
        core::state().table.GridFromFile = 0;
        t->mnuBack_Click();
        QCOMPARE(t->grid().rows(), 2);
        QCOMPARE(t->grid().rowText(1), QString(8, QLatin1Char('\t')));
    }

    void saveDialogPaths_data()
    {
        QTest::addColumn<int>("afn");
        QTest::addColumn<int>("phMode");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("filter");
        // The extension follows screen and PhMode: .tab for ISE, .pht and .phc for pH display and
        // recording, .smt and .sdt for the additions. It is added only when the file name has no
        // dot; the dot in folder 'd.x' does not count, and 'run1.txt' stays.
        QTest::newRow("ISE, no dot") << 18 << 0 << "run1" << "run1.tab" << "All Data(*.Tab)|*.tab";
        QTest::newRow("pH display, no dot") << 6 << -1 << "Run1" << "Run1.pht" << "All Data(*.pht)|*.pht";
        QTest::newRow("pH recording") << 15 << -1 << "r" << "r.phc" << "All Data(*.phc)|*.phc";
        QTest::newRow("ISE recording") << 15 << 0 << "r" << "r.tab" << "All Data(*.Tab)|*.tab";
        QTest::newRow("sample addition") << 22 << 0 << "s" << "s.smt" << "All Data(*.smt)|*.smt";
        QTest::newRow("standard addition") << 23 << 0 << "s" << "s.sdt" << "All Data(*.sdt)|*.sdt";
        QTest::newRow("dotted folder") << 18 << 0 << "d.x/run1" << "d.x/run1.tab" << "All Data(*.Tab)|*.tab";
        QTest::newRow("own extension") << 18 << 0 << "run1.txt" << "run1.txt" << "All Data(*.Tab)|*.tab";
    }
    void saveDialogPaths()
    {
        QFETCH(int, afn);
        QFETCH(int, phMode);
        QFETCH(QString, chosen);
        QFETCH(QString, written);
        QFETCH(QString, filter);
        testing::Fixture fx;
        QDir(fx.folder()).mkdir(QStringLiteral("d.x"));
        core::state().nav.ActiveFormNumber = qint16(afn);
        core::state().nav.PhMode = qint16(phMode);
        core::state().paths.DialogFolder = fx.folder();
        tables::hooks().additionHeader = [](int) { return std::array<QString, 5>{}; }; // no addition screen yet
        testing::prompts().expectSaveFile(fx.path(chosen));
        QVERIFY(tables::SaveDataTable());
        VERIFY_PROMPTS_DONE();
        // After saving, the table is shown, and the dialog received the layout's filter and
        // DialogFolder as its start.
        QVERIFY(fx.registry().isVisible(QStringLiteral("frmQSave")));
        QCOMPARE(testing::prompts().fileRequests.first().filter, filter);
        QCOMPARE(testing::prompts().fileRequests.first().folder, fx.folder());
        QCOMPARE(fx.readFile(written), tableBytes());
        // dialogFileName keeps the path with the extension added.
        QCOMPARE(table()->dialogFileName(), fx.path(written));
        // The second Save writes the same file again without asking.
        table()->grid().addItem(row(1), 1);
        QVERIFY(tables::SaveDataTable());
        QCOMPARE(fx.readFile(written), tableBytes());
    }

    void replaceQuestionLoop()
    {
        testing::Fixture fx;
        setIseBasics();
        fx.writeFile(QStringLiteral("old.tab"), "old");
        fx.writeFile(QStringLiteral("other.tab"), "other");
        // Follows the full path in the question; after the window is unloaded the question is
        // expected as this text alone.
        const QString replace = QStringLiteral("   This file already exists, would you like to replace it?");
        // No, then Cancel: nothing written, and the next Save asks again.
        testing::prompts()
            .expectSaveFile(fx.path("old"))
            .expectMessage(fx.path("old.tab") + replace, plat::Answer::No)
            .expectSaveFile(QString());
        // 'old' is completed to old.tab before the existence check; No and then an empty name
        // return false with old.tab untouched.
        QVERIFY(!tables::SaveDataTable());
        QCOMPARE(fx.readFile("old.tab"), QByteArray("old"));
        // The question has no title and Yes as its default button.
        QCOMPARE(testing::prompts().messages.last().title, QString());
        QCOMPARE(testing::prompts().messages.last().defaultButton, plat::Answer::Yes);
        // No, another existing name is asked about in turn, then a new name without a
        // dot is written as chosen.
        testing::prompts()
            .expectSaveFile(fx.path("old.tab"))
            .expectMessage(fx.path("old.tab") + replace, plat::Answer::No)
            .expectSaveFile(fx.path("other.tab"))
            .expectMessage(fx.path("other.tab") + replace, plat::Answer::No)
            .expectSaveFile(fx.path("fresh"));
        QVERIFY(tables::SaveDataTable());
        QCOMPARE(fx.readFile("fresh"), tableBytes());
        QCOMPARE(fx.readFile("other.tab"), QByteArray("other"));
        VERIFY_PROMPTS_DONE();
        // Yes replaces.
        fx.registry().unload(QStringLiteral("frmQSave"));
        testing::prompts().expectSaveFile(fx.path("old.tab")).expectMessage(replace, plat::Answer::Yes);
        QVERIFY(tables::SaveDataTable());
        QCOMPARE(fx.readFile("old.tab"), tableBytes());
        VERIFY_PROMPTS_DONE();
    }

    void saveAfterOpenWritesTheOpenedFile()
    {
        testing::Fixture fx;
        setIseBasics();
        fx.writeFile(QStringLiteral("viewed.tab"), testing::goldenFile("tables/golden/ise_points.Tab"));
        testing::prompts().expectOpenFile(fx.path("viewed.tab"));
        // Opening sets the file name, so Save writes back into viewed.tab and only the open dialog
        // is expected.
        QCOMPARE(tables::OpenDataTable(), tables::OpenResult::Opened);
        table()->grid().setText(1, 1, QStringLiteral("renamed"));
        QVERIFY(tables::SaveDataTable());
        VERIFY_PROMPTS_DONE();
        QVERIFY(fx.readFile("viewed.tab").contains("1\trenamed\t09:31"));
    }

    void saveFailureIsReported()
    {
        testing::Fixture fx;
        // No folder 'gone' exists, so the write fails with the access-error message, untitled,
        // with a warning icon.
        const QString path = fx.path("gone/run.tab");
        testing::prompts().expectSaveFile(path).expectMessage(
            QStringLiteral("Error75Saving") + path + QStringLiteral(":Path/File access error."));
        QVERIFY(!tables::SaveDataTable());
        VERIFY_PROMPTS_DONE();
        QCOMPARE(testing::prompts().messages.last().title, QString());
        QCOMPARE(testing::prompts().messages.last().icon, plat::Icon::Warning);
    }

    // A save that fails keeps no name: the rows stay as they were, the next Save
    // asks for a place, and the whole table reaches the file chosen then. A name
    // held from an earlier save is dropped when a save to it fails, and that file
    // stays whole.
    void failedSaveAsksAgain_data()
    {
        QTest::addColumn<bool>("diskFull"); // otherwise the folder is a file
        QTest::newRow("folder is a file") << false;
        QTest::newRow("disk full, name from an earlier save") << true;
    }
    void failedSaveAsksAgain()
    {
        QFETCH(bool, diskFull);
        testing::Fixture fx;
        setIseBasics();
        addRow(row(1, QStringLiteral("A")));
        // A plain file named notafolder makes notafolder/run.tab unwritable.
        fx.writeFile("notafolder", "x");
        QString target = fx.path("notafolder/run.tab");
        // In the disk-full row a first save to kept.tab succeeds and sets dialogFileName, so the
        // failing save uses that name without a dialog.
        if (diskFull) {
            target = fx.path("kept.tab");
            testing::prompts().expectSaveFile(target);
            QVERIFY(tables::SaveDataTable());
            QCOMPARE(table()->dialogFileName(), target);
        } else {
            // Otherwise the dialog for the failing save is set up now.
            testing::prompts().expectSaveFile(target);
        }
        const QByteArray before = diskFull ? fx.readFile("kept.tab") : QByteArray();
        addRow(row(2, QStringLiteral("B")));
        const QStringList rows = dataRows(table()->grid());
        testing::prompts().expectMessage(diskFull ? "Error61Saving" + target + ":Disk full."
                                                  : "Error75Saving" + target + ":Path/File access error.");
        {
            // A testing::DiskFull built with kept.tab's current size lives only for this save; the
            // block ends before any later save.
            std::optional<testing::DiskFull> full;
            if (diskFull)
                full.emplace(before.size());
            QVERIFY(!tables::SaveDataTable());
        }
        VERIFY_PROMPTS_DONE();
        // Both rows stay in the grid, the name is dropped, and kept.tab keeps its earlier bytes.
        QCOMPARE(dataRows(table()->grid()), rows);
        QCOMPARE(table()->dialogFileName(), QString());
        if (diskFull)
            QCOMPARE(fx.readFile("kept.tab"), before);

        // With no name the next Save asks, adds .tab, and writes the whole table, row 2 'B'
        // included.
        testing::prompts().expectSaveFile(fx.path("elsewhere"));
        QVERIFY(tables::SaveDataTable());
        VERIFY_PROMPTS_DONE();
        QCOMPARE(fx.readFile("elsewhere.tab"), tableBytes());
        QVERIFY(tableBytes().contains("2\tB\t09:32"));
    }

    // A quick save that cannot be written leaves the previous file whole, says so,
    // and the leave question then asks instead of claiming the data are saved.
    void failedQuickSaveKeepsThePreviousFile()
    {
        testing::Fixture fx;
        setIseBasics();
        auto& st = core::state();
        st.table.TableInUse = 1;
        st.table.QuickSavePath = fx.path("SERIES.TAB");
        addRow(row(1));
        numberSample(fx, QStringLiteral("1"), Way::Ok);
        const QByteArray first = fx.readFile("SERIES.TAB");
        QVERIFY(!first.isEmpty());

        // A file-size limit below the table's size makes the write fail (also as root).
        rlimit old{};
        getrlimit(RLIMIT_FSIZE, &old);
        // SIGXFSZ is ignored so going past the limit makes the write fail instead of ending the
        // process.
        auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = old;
        // The limit is the first file's size plus 10 bytes, too small once a second row is added.
        small.rlim_cur = rlim_t(first.size() + 10);
        setrlimit(RLIMIT_FSIZE, &small);
        addRow(row(2));
        const QString path = st.table.QuickSavePath;
        testing::prompts().expectMessage(QStringLiteral("Saving") + path + QLatin1Char(':'));
        numberSample(fx, QStringLiteral("2"), Way::Ok);
        // Said once: the next sample tries no file and says nothing.
        addRow(row(3));
        numberSample(fx, QStringLiteral("3"), Way::Ok);
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldSignal);
        VERIFY_PROMPTS_DONE();
        // One message in all, titled kAppTitle.
        QCOMPARE(testing::prompts().messages.size(), 1);
        QCOMPARE(testing::prompts().messages.last().title, plat::kAppTitle);
        QVERIFY(testing::prompts().messages.last().text.endsWith(
            QLatin1String(" The readings go on and are kept; you can save them in another file at the end.")));
        QCOMPARE(fx.readFile("SERIES.TAB"), first);
        // All three rows stay: 3 plus the heading and the empty row is 5.
        QCOMPARE(table()->grid().rows(), 5);
        // QuickSaveFailed is set and QuickSavePath becomes '-999', the value the 'declined' row
        // uses, so no later file is tried.
        QCOMPARE(st.table.QuickSaveFailed, qint16(1));
        QCOMPARE(st.table.QuickSavePath, QStringLiteral("-999"));

        // SettleDataTable then asks kNotSavedQuestion, and Yes with a name writes every row.
        testing::prompts()
            .expectMessage(tables::kNotSavedQuestion, plat::Answer::Yes)
            .expectSaveFile(fx.path("rescued"));
        QVERIFY(tables::SettleDataTable());
        VERIFY_PROMPTS_DONE();
        QCOMPARE(fx.readFile("rescued.tab"), tableBytes());
    }

    void failedOrCancelledOpenKeepsTheTable_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message"); // empty: cancel
        QTest::newRow("cancelled") << QString() << QByteArray() << QString();
        // %1 takes the file's full path.
        QTest::newRow("missing") << "missing.tab" << QByteArray() << "Error53Opening%1:File not found.";
        QTest::newRow("shorter than its header")
            << "short.tab" << QByteArray("Operator Name:\tX\r\nCalibration:\tY\r\n")
            << "Error62Opening%1:Input past end of file.";
        // Eleven one-number lines and no heading line.
        QTest::newRow("no heading line")
            << "noheading.tab"
            << QByteArray("1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n11") << "Error62Opening%1:";
        // 4 KB of every byte value: lines enough for a header and rows, but no text.
        QByteArray binary;
        // char(i * 7) wraps modulo 256, and 7 is odd, so each 256 bytes hold every byte value
        // once.
        for (int i = 0; i < 4096; ++i)
            binary += char(i * 7);
        QTest::newRow("binary") << "binary.tab" << binary << "Error321Opening%1:Invalid file format.";
    }
    void failedOrCancelledOpenKeepsTheTable()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        testing::Fixture fx;
        setIseBasics();
        core::state().table.QuickSavePath = QStringLiteral("-999");
        addRow(row(1));
        numberSample(fx, QStringLiteral("kept"), Way::Ok);
        auto* t = table();
        const QStringList rows = dataRows(t->grid());
        const tables::HeaderBlock header = t->header();
        // Cancel and missing write no file; an empty name from the dialog is the cancel.
        if (!bytes.isEmpty())
            fx.writeFile(file, bytes);
        testing::prompts().expectOpenFile(file.isEmpty() ? QString() : fx.path(file));
        if (!message.isEmpty())
            testing::prompts().expectMessage(message.arg(fx.path(file)));
        // After a failed or cancelled open through File item 0, the rows, header and empty
        // dialogFileName are unchanged and TableOpenCancelled stays 0, unlike a cancel in
        // OpenDataTable.
        t->mnuFile_Click(0);
        VERIFY_PROMPTS_DONE();
        QVERIFY(fx.registry().isLoaded(QStringLiteral("frmQSave")));
        QCOMPARE(dataRows(t->grid()), rows);
        QCOMPARE(t->header(), header);
        QCOMPARE(t->dialogFileName(), QString());
        QCOMPARE(core::state().table.TableOpenCancelled, qint16(0));
        if (!message.isEmpty())
            QCOMPARE(testing::prompts().messages.last().title, plat::kAppTitle);
    }

    // A file with a 10 MB cell and 1 MB header values opens within a second and
    // repaints quickly: they are shown cut, their boxes take no typing, and a save
    // writes them whole.
    void longCellsShownCutAndSavedWhole()
    {
        testing::Fixture fx;
        setIseBasics();
        // Ten million characters for one cell and one million for header values and the serial
        // number.
        const QString longText(10'000'000, QLatin1Char('7'));
        const QString longValue(1'000'000, QLatin1Char('v'));
        core::state().hw.SerialNumbers[0] = longValue;
        auto* t = table();
        t->setBoxText(4, longValue);           // one-line box
        t->setBoxText(5, longValue);           // box of several lines
        addRow(row(1, longText));
        addRow(row(2, QStringLiteral("short")));
        const QByteArray written = tableBytes();
        fx.writeFile(QStringLiteral("long.tab"), written);
        // The window is unloaded, so the open builds a new one and t is fetched again afterwards.
        fx.registry().unload(QStringLiteral("frmQSave"));

        // Processor time, so a busy machine does not count; the bounds leave room for
        // the sanitizers of the test build (a plain build opens it in a fraction of
        // them), while the whole cell laid out took many seconds.
        std::clock_t cpu = std::clock();
        // Returns processor milliseconds since the last call and restarts the count, so
        // open-and-show and the five repaints are timed apart; a difference of 2 * CLOCKS_PER_SEC
        // gives 2000.
        const auto cpuMs = [&cpu] {
            const std::clock_t now = std::clock();
            const long ms = long((now - cpu) * 1000 / CLOCKS_PER_SEC);
            cpu = now;
            return ms;
        };
        testing::prompts().expectOpenFile(fx.path(QStringLiteral("long.tab")));
        QCOMPARE(tables::OpenDataTable(), tables::OpenResult::Opened);
        t = table();
        plat::windows().showModeless(QStringLiteral("frmQSave"));
        t->grab();
        QCOMPARE_LT(cpuMs(), 3000);
        for (int i = 0; i < 5; ++i)
            t->Grid1->viewport()->grab();
        QCOMPARE_LT(cpuMs(), 1000);

        QCOMPARE(t->grid().text(1, 1), longText);
        // The view gets the first kShownCellLength characters plus an ellipsis (U+2026), while
        // grid().text keeps the whole text.
        const QString shown = t->Grid1->model()->index(0, 1).data().toString();
        QCOMPARE(shown, longText.left(plat::kShownCellLength) + QChar(0x2026));
        QCOMPARE(t->Grid1->model()->index(1, 1).data().toString(), QStringLiteral("short"));
        auto* line = qobject_cast<QLineEdit*>(t->txtData[4]);
        // Boxes holding a cut value are read-only; box 3, with a short value, stays editable.
        QVERIFY(line && line->isReadOnly());
        const QString shownValue = longValue.left(plat::kShownCellLength) + QChar(0x2026);
        QCOMPARE(line->text(), shownValue);
        auto* lines = qobject_cast<QPlainTextEdit*>(t->txtData[5]);
        QVERIFY(lines && lines->isReadOnly());
        QCOMPARE(lines->toPlainText(), shownValue);
        QVERIFY(!qobject_cast<QLineEdit*>(t->txtData[3])->isReadOnly());
        // The serial number's caption comes from the file too.
        QCOMPARE(t->Label1[9]->text(), plat::shownCell("ISE Serial No. " + longValue));

        // With the name cleared, Save asks for a file, and the file written matches the bytes
        // saved before the open, long values whole.
        t->setDialogFileName(QString());
        testing::prompts().expectSaveFile(fx.path(QStringLiteral("again.tab")));
        QVERIFY(tables::SaveDataTable());
        VERIFY_PROMPTS_DONE();
        QCOMPARE(fx.readFile(QStringLiteral("again.tab")), written);
    }

    void cancelledOpenIsReportedToTheCaller()
    {
        testing::Fixture fx;
        testing::prompts().expectOpenFile(QString());
        // An empty name from the open dialog gives Cancelled and sets TableOpenCancelled to 1.
        QCOMPARE(tables::OpenDataTable(), tables::OpenResult::Cancelled);
        QCOMPARE(core::state().table.TableOpenCancelled, qint16(1));
        QCOMPARE(testing::prompts().fileRequests.first().filter, QStringLiteral("All Data(*.Tab)|*.Tab"));
        VERIFY_PROMPTS_DONE();
    }

    void settleQuestions()
    {
        testing::Fixture fx;
        auto& st = core::state();
        QVERIFY(tables::SettleDataTable()); // no rows: nothing asked
        // With TableInUse and a quick-save path nothing is asked; an untitled note names the file.
        st.table.TableInUse = 1;
        st.table.QuickSavePath = fx.path("Q.TAB");
        testing::prompts().expectMessage(QStringLiteral("Your data have been saved: ") + fx.path("Q.TAB"));
        QVERIFY(tables::SettleDataTable());
        QCOMPARE(testing::prompts().messages.last().title, QString());
        // With '-999' the user is asked whether to save, and No still returns true.
        st.table.QuickSavePath = QStringLiteral("-999");
        testing::prompts().expectMessage(QStringLiteral("Would you like to save the data table?"), plat::Answer::No);
        QVERIFY(tables::SettleDataTable());
        // A save that did not happen keeps the program from ending.
        testing::prompts()
            .expectMessage(QStringLiteral("Would you like to save to data table?"), plat::Answer::Yes)
            .expectSaveFile(QString());
        // settleUnsavedRows asks its own question: Yes with a cancelled dialog returns false, and
        // Yes with a name returns true and writes end.tab.
        QVERIFY(!core::hooks().settleUnsavedRows());
        testing::prompts()
            .expectMessage(QStringLiteral("Would you like to save to data table?"), plat::Answer::Yes)
            .expectSaveFile(fx.path("end"));
        QVERIFY(core::hooks().settleUnsavedRows());
        QVERIFY(!fx.readFile("end.tab").isEmpty());
        VERIFY_PROMPTS_DONE();
    }

    // The wired Print: no printer, so the table goes to the PDF the user names;
    // Cancel prints nothing and says nothing.
    void printToPdf()
    {
        testing::Fixture fx;
        auto* t = table();
        // An empty name cancels, and no PDF is written.
        testing::prompts().expectSaveFile(QString());
        t->mnuFile_Click(2);
        QVERIFY(!QFile::exists(fx.path("table.pdf")));
        bool busyWhileAsked = true;
        // during runs while the dialog is up and records whether a busy cursor is set then.
        testing::prompts().expectSaveFile(fx.path("table.pdf")).during([&busyWhileAsked] {
            busyWhileAsked = QApplication::overrideCursor() != nullptr;
        });
        t->mnuFile_Click(2);
        VERIFY_PROMPTS_DONE();
        QVERIFY(!busyWhileAsked); // no hourglass over the file dialog
        QVERIFY(!QApplication::overrideCursor());
        QVERIFY(QFileInfo(fx.path("table.pdf")).size() > 0);
    }

    void printEntry()
    {
        testing::Fixture fx;
        float printedAt = 0;
        tables::hooks().printDataTable = [&printedAt](float top) { printedAt = top; };
        // printerReady returning 0 makes item 2 show the not-ready message without calling
        // printDataTable.
        tables::hooks().printerReady = [](int) { return 0; };
        auto* t = table();
        testing::prompts().expectMessage(QStringLiteral("The printer is not ready, please check the connection, or if "
                                                        "you use Printer/Interface switch box, make sure it is "
                                                        "switched to the Printer"));
        t->mnuFile_Click(2);
        QCOMPARE(printedAt, 0.0f);
        // With NetworkPrinter 1 printing goes ahead at top 400 even though printerReady still
        // returns 0.
        core::state().hw.NetworkPrinter = 1;
        t->mnuFile_Click(2);
        tables::hooks().printDataTable = [](float) {};
        QCOMPARE(printedAt, 400.0f);
        VERIFY_PROMPTS_DONE();
    }
};

PELLARO_TEST(DataTableTest);
#include "tst_datatable.moc"
