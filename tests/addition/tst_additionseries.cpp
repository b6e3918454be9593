/*
 * Drives the standard-addition and sample-addition screens through whole result series, checking
 * the data table, the quick-save file and every prompt shown. Each test builds a testing::Fixture
 * and opens a screen with openScreen. It then queues the answers the file dialogs and messages
 * will get through testing::prompts(), fills the result boxes with fillResult and adds rows with
 * addRow. addRow queues a handler for the modal sample-number prompt before it calls AddResultRow.
 * Answers must be queued before the action that shows them, and VERIFY_PROMPTS_DONE then checks
 * that the queued prompts were used up. The table, core::state() and the fixture's registry of
 * loaded screens carry over from step to step, so later checks see what earlier rows did.
 */
#include "addition/windows/frmSampa.h"
#include "addition/windows/frmStanad01.h"
#include "core/state.h"
#include "ise/windows/frmPtset.h"
#include "link/linkservice.h"
#include "tables/windows/frmMsg.h"
#include "tables/windows/frmQSave.h"
#include "tests/common/testsupport.h"
#include "tests/common/userinput.h"

#include <QDir>
#include <QFile>
#include <deque>

using addition::AdditionScreen;

namespace {

// The question that Close, Exit and Open ask while rows have reached no file; the tests match it
// word for word.
const QString kSaveTable = QStringLiteral("Would you like to save the data table?");

// Writes the slope and the calibration temperature and date into shared state before the screen is
// fetched; the date shows up later in the saved file's header. standard picks frmStanad01, whose
// files get .sdt and whose form number is 23. Otherwise it picks frmSampa, which uses .smt and 22.
AdditionScreen* openScreen(testing::Fixture& fx, bool standard)
{
    core::state().ise.ElectrodeSlope = 59.16f;
    core::state().calInfo.CalTemperature = QStringLiteral("25");
    core::state().calInfo.CalDateTime = QStringLiteral("01/02/2003 10:20");
    if (standard)
        return fx.registry().get<addition::frmStanad01>(QStringLiteral("frmStanad01"));
    return fx.registry().get<addition::frmSampa>(QStringLiteral("frmSampa"));
}

// Boxes as a finished calculation leaves them.
void fillResult(AdditionScreen* w, int n)
{
    // Texts by box number. Box 14 is 100 + n, so each row differs: n = 2 puts 102 under the
    // table's Smp.(mV) heading, as quickSaveFile checks.
    const std::pair<int, QString> boxes[] = {{0, "10"},   {8, "100"},  {9, "10"},    {10, "2.495E-04"},
                                              {14, QString::number(100 + n)}, {15, "110"},
                                              {16, "62.34"}, {17, "1.556E-03"}};
    // Each text goes through the screen's own change handler txtbox_Change, not straight into the
    // widget.
    for (const auto& [k, t] : boxes)
        w->txtbox_Change(k, t);
    w->showSampleTemperature(QStringLiteral("25.0"), -1); // as the reading dialog writes it
}

// One result row, the sample-number prompt answered with Ok or Cancel.
void addRow(testing::Fixture& fx, AdditionScreen* w, const QString& number, bool cancel = false)
{
    // Queued before AddResultRow because the prompt is modal. When the frmMsg opens, the handler
    // types the number into Text1 and presses button 0 (Ok) or 1 (Cancel). A failing QVERIFY here
    // returns from the lambda only, though QTest still marks the test failed.
    fx.onModal([number, cancel](plat::Form* f) {
        auto* m = qobject_cast<tables::frmMsg*>(f);
        QVERIFY(m);
        m->Text1->setText(number);
        m->Command1_Click(cancel ? 1 : 0);
    });
    w->AddResultRow();
}

// Shorthand for the one data table that every row and every check here works on.
tables::DataTable& table() { return tables::dataTable(); }

} // namespace

// Each private slot is a QTest test function, and a slot ending in _data supplies the rows for the
// slot of the same name.
class AdditionSeriesTest : public QObject {
    Q_OBJECT
private slots:
    // Two numbered rows on the standard addition screen: the file asked once, with
    // its extension added, and kept equal to the table.
    void quickSaveFile()
    {
        testing::Fixture fx;
        AdditionScreen* w = openScreen(fx, true);
        const QString name = fx.path(QStringLiteral("run1"));
        // Queued once before the first row: only the first row of a series opens the file dialog,
        // and the name is given without an extension.
        testing::prompts().expectSaveFile(name);
        fillResult(w, 1);
        addRow(fx, w, QStringLiteral("A1"));
        // The recorded request holds the filter and default name the screen offered in the dialog.
        QCOMPARE(testing::prompts().fileRequests.last().filter, QStringLiteral("All Data(*.sdt)|*.sdt"));
        QCOMPARE(testing::prompts().fileRequests.last().fileName, QStringLiteral("*.sdt"));
        fillResult(w, 2);
        addRow(fx, w, QStringLiteral("A2"));
        VERIFY_PROMPTS_DONE();
        // The .sdt extension is appended to the name typed in the dialog.
        QCOMPARE(core::state().table.QuickSavePath, name + QStringLiteral(".sdt"));
        QCOMPARE(core::state().table.TableInUse, qint16(1));
        // rows() runs two above the number of data rows: two data rows give 4 here, and one gives
        // 3 in declinedFileAndCancelledPrompt.
        QCOMPARE(table().rows(), 4);
        // Row 0 holds the headings; column 0 numbers the data rows with a leading space.
        QCOMPARE(table().text(1, 0), QStringLiteral(" 1"));
        QCOMPARE(table().text(2, 0), QStringLiteral(" 2"));
        QCOMPARE(table().text(0, 9), QStringLiteral("Smp.(mV)"));
        QCOMPARE(table().text(2, 9), QStringLiteral("102"));
        // The written file must equal the stored golden file byte for byte, so a change in layout,
        // separators or line ends fails here.
        QCOMPARE(fx.readFile(QStringLiteral("run1.sdt")), testing::goldenFile("addition/golden/two_rows.sdt"));
        // With the series writing to a file, mnuFile[4] is expected to be disabled.
        QVERIFY(!w->ui().mnuFile[4]->isEnabled());
    }

    // The file's calibration lines state the slope the results used, not an
    // unrelated ISE calibration that happens to be in memory.
    void headerStatesTheSlopeUsed()
    {
        testing::Fixture fx;
        auto& ise = core::state().ise;
        // An ISE calibration in memory whose points must not reach the header; the expected lines
        // below leave the standard and value fields empty.
        ise.CalibrationCount = 1;
        ise.CalibrationPpm = {0.0f, 10.0f};
        ise.CalibrationMv = {0.0f, 50.0f};
        ise.CalibrationLogC = {0.0f, -3.0f};
        ise.TotalSlope = 0.0f;
        AdditionScreen* w = openScreen(fx, true);
        testing::prompts().expectSaveFile(fx.path(QStringLiteral("slope.sdt")));
        fillResult(w, 1);
        // Box 11 holds the slope the results used, the same value openScreen put into
        // ElectrodeSlope.
        w->txtbox_Change(11, QStringLiteral("59.16"));
        addRow(fx, w, QStringLiteral("A1"));
        VERIFY_PROMPTS_DONE();
        const QByteArray bytes = fx.readFile(QStringLiteral("slope.sdt"));
        // The calibration date is the CalDateTime set in openScreen, followed by CRLF.
        QVERIFY(bytes.contains("Calibration:\t01/02/2003 10:20\r\n"));
        const QByteArray lines = "Calibration Standard:\t\r\nCalibration Value (mV):\t\r\nCalibration Slopes:\t59.16\t\r\n";
        // Compares exactly the three lines starting at Calibration Standard:, so the empty fields,
        // the trailing tabs and the CRLF line ends are checked too.
        QCOMPARE(bytes.mid(bytes.indexOf("Calibration Standard:"), lines.size()), lines);
    }

    // Cancel in the file dialog keeps the row and is not asked again; Cancel in the
    // prompt removes the row and its number is taken again; from the 22nd data row
    // on every row scrolls the table.
    void declinedFileAndCancelledPrompt()
    {
        testing::Fixture fx;
        AdditionScreen* w = openScreen(fx, false);
        // An empty name answers the file dialog with Cancel.
        testing::prompts().expectSaveFile(QString());
        fillResult(w, 1);
        addRow(fx, w, QStringLiteral("A1"));
        // A declined file leaves the path at -999, and the row is still added, giving 3 rows.
        QCOMPARE(core::state().table.QuickSavePath, QStringLiteral("-999"));
        QCOMPARE(table().rows(), 3);
        // The cancelled sample-number prompt adds no row. Only one file answer was queued for the
        // whole series, so the dialog is not expected again.
        addRow(fx, w, QStringLiteral("A2"), true);
        QCOMPARE(table().rows(), 3);
        addRow(fx, w, QStringLiteral("A3"));
        VERIFY_PROMPTS_DONE();
        // A3 becomes data row 2 with number 2, the number the cancelled A2 never used.
        QCOMPARE(table().text(2, 0), QStringLiteral(" 2"));
        QCOMPARE(table().text(2, 1), QStringLiteral("A3"));
        QCOMPARE(core::state().table.TableInUse, qint16(1));
        // Fills up to 23 rows, that is 21 data rows, before the scroll position is taken.
        while (table().rows() < 23)
            addRow(fx, w, QStringLiteral("n"));
        const int top = table().topRow();
        addRow(fx, w, QStringLiteral("21")); // 22nd data row, 24 rows
        QCOMPARE(table().rows(), 24);
        // That one row moves the top row down by exactly one.
        QCOMPARE(table().topRow(), top + 1);
    }

    // A failure while choosing the file: the file-error message, no row, and the
    // next row asks again.
    void unusableFileAsksAgain()
    {
        testing::Fixture fx;
        AdditionScreen* w = openScreen(fx, false);
        // A folder named like a table file, so the chosen path cannot be opened as a file.
        QDir(fx.folder()).mkdir(QStringLiteral("dir.smt"));
        testing::prompts().expectSaveFile(fx.path(QStringLiteral("dir.smt")));
        fillResult(w, 1);
        // The expected message is matched exactly, full path included.
        testing::prompts().expectMessage(QStringLiteral("Error75Saving") + fx.path(QStringLiteral("dir.smt")) +
                                         QStringLiteral(":Path/File access error."));
        // Called directly, not through addRow: the failure comes before any sample-number prompt,
        // so no modal handler is queued.
        w->AddResultRow();
        VERIFY_PROMPTS_DONE();
        // An empty path rather than -999, and TableInUse 0: the series has not started, which is
        // why the next row asks for a file again.
        QVERIFY(core::state().table.QuickSavePath.isEmpty());
        QCOMPARE(core::state().table.TableInUse, qint16(0));
        testing::prompts().expectSaveFile(QString());
        addRow(fx, w, QStringLiteral("A1"));
        VERIFY_PROMPTS_DONE();
        // The second dialog is cancelled, and this time the row is kept.
        QCOMPARE(table().rows(), 3);
    }

    // A file chosen for the series, then the first sample number cancelled: nothing
    // was written, so leaving claims no saved file and asks nothing, and the next
    // row asks for a file again.
    void chosenFileFirstPromptCancelled_data()
    {
        QTest::addColumn<bool>("standard");
        QTest::addColumn<bool>("leave"); // otherwise another row follows
        QTest::newRow("standard addition, leave") << true << true;
        QTest::newRow("sample addition, leave") << false << true;
        QTest::newRow("standard addition, next row") << true << false;
    }
    void chosenFileFirstPromptCancelled()
    {
        QFETCH(bool, standard);
        QFETCH(bool, leave);
        testing::Fixture fx;
        AdditionScreen* w = openScreen(fx, standard);
        const QString chosen = fx.path(QStringLiteral("never"));
        // Standard-addition files get .sdt and sample-addition files get .smt; the chosen name
        // carries neither.
        const QString ext = standard ? QStringLiteral(".sdt") : QStringLiteral(".smt");
        testing::prompts().expectSaveFile(chosen);
        fillResult(w, 1);
        // The file dialog is answered, then the sample-number prompt is cancelled, so a path is
        // set but no row exists.
        addRow(fx, w, QStringLiteral("A1"), true);
        VERIFY_PROMPTS_DONE();
        // No row counts toward a file, and nothing was created under the chosen name.
        QCOMPARE(table().fileRowCount(), 0);
        QVERIFY(!QFile::exists(chosen + ext));
        if (leave) {
            // mnuFile[3] is Close. With nothing written, it shows no message and unloads the
            // screen.
            w->ui().mnuFile[3]->trigger();
            VERIFY_PROMPTS_DONE();
            QVERIFY(testing::prompts().messages.isEmpty());
            QVERIFY(!fx.registry().isLoaded(standard ? QStringLiteral("frmStanad01") : QStringLiteral("frmSampa")));
            return;
        }
        // The next row opens the file dialog again instead of writing under the first name.
        const QString next = fx.path(QStringLiteral("next"));
        testing::prompts().expectSaveFile(next);
        fillResult(w, 2);
        addRow(fx, w, QStringLiteral("A2"));
        VERIFY_PROMPTS_DONE();
        QCOMPARE(core::state().table.QuickSavePath, next + ext);
        QVERIFY(fx.readFile(QStringLiteral("next") + ext).contains("\tA2\t"));
        // Closing now reports the save together with the full file name, extension included.
        testing::prompts().expectMessage(QStringLiteral("Your data have been saved: ") + next + ext);
        w->ui().mnuFile[3]->trigger();
        VERIFY_PROMPTS_DONE();
    }

    // Settling the table when the screen closes.
    void settle_data()
    {
        // Values used: "" adds no row, "file" adds one row saved to a file, and "-999" adds one
        // row with the file declined.
        QTest::addColumn<QString>("path"); // "" no rows
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<int>("answer"); // to the save question
        QTest::addColumn<bool>("saveCancelled");
        QTest::addColumn<bool>("closed");
        // No rows: Close shows nothing and the screen closes.
        QTest::newRow("no rows") << "" << QStringList{} << 0 << false << true;
        // The saved message gets the file's path appended in settle, once the fixture's folder is
        // known.
        QTest::newRow("path") << "file" << QStringList{QStringLiteral("Your data have been saved: ")} << 0 << false
                              << true;
        // Declined file: Close asks the save question, and No closes the screen.
        QTest::newRow("-999, No") << "-999" << QStringList{kSaveTable} << int(plat::Answer::No) << false << true;
        QTest::newRow("-999, Yes, saved") << "-999" << QStringList{kSaveTable} << int(plat::Answer::Yes) << false
                                         << true;
        // Yes, then the save dialog is cancelled: the rows reach no file and the screen stays
        // open.
        QTest::newRow("-999, Yes, save cancelled") << "-999" << QStringList{kSaveTable} << int(plat::Answer::Yes)
                                                  << true << false;
    }
    void settle()
    {
        QFETCH(QString, path);
        QFETCH(QStringList, messages);
        QFETCH(int, answer);
        QFETCH(bool, saveCancelled);
        QFETCH(bool, closed);
        testing::Fixture fx;
        AdditionScreen* w = openScreen(fx, false);
        if (!path.isEmpty()) {
            const QString file = fx.path(QStringLiteral("s.smt"));
            // The path column picks the file dialog's answer: s.smt for "file", Cancel for -999.
            testing::prompts().expectSaveFile(path == QLatin1String("file") ? file : QString());
            fillResult(w, 1);
            addRow(fx, w, QStringLiteral("A1"));
            if (path == QLatin1String("file"))
                messages[0] += file;
        }
        for (const QString& m : messages)
            testing::prompts().expectMessage(m, plat::Answer(answer ? answer : int(plat::Answer::Ok)));
        if (answer == int(plat::Answer::Yes))
            testing::prompts().expectSaveFile(saveCancelled ? QString() : fx.path(QStringLiteral("kept")));
        w->ui().mnuFile[3]->trigger();
        VERIFY_PROMPTS_DONE();
        // frmSampa still loaded after Close means the close was refused.
        QCOMPARE(fx.registry().isLoaded(QStringLiteral("frmSampa")), !closed);
        if (closed) {
            // Closing resets the form number and TableInUse to 0 and shows frmenu.
            QCOMPARE(core::state().nav.ActiveFormNumber, qint16(0));
            QCOMPARE(core::state().table.TableInUse, qint16(0));
            QVERIFY(fx.registry().isVisible(QStringLiteral("frmenu")));
            return;
        }
        // The rows did not reach a file: the series goes on and Close asks again.
        QCOMPARE(core::state().table.TableInUse, qint16(1));
        // Asked again after the refused close, No now closes the screen.
        testing::prompts().expectMessage(kSaveTable, plat::Answer::No);
        w->ui().mnuFile[3]->trigger();
        VERIFY_PROMPTS_DONE();
        QVERIFY(!fx.registry().isLoaded(QStringLiteral("frmSampa")));
    }

    // Open > Data Table over unsaved rows: the save question answered No, then the
    // dialog cancelled or a file refused: the rows stay unsaved and Close asks again.
    void openKeepsUnsavedRows_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::newRow("cancelled") << false;
        QTest::newRow("refused") << true;
    }
    void openKeepsUnsavedRows()
    {
        QFETCH(bool, refused);
        testing::Fixture fx;
        AdditionScreen* w = openScreen(fx, false);
        testing::prompts().expectSaveFile(QString());
        fillResult(w, 1);
        addRow(fx, w, QStringLiteral("A1"));
        fillResult(w, 2);
        addRow(fx, w, QStringLiteral("A2"));
        // Row texts before Open, so the test can show they come back unchanged.
        const QStringList rows = {table().rowText(1), table().rowText(2)};
        const QString bad = fx.path(QStringLiteral("bad.smt"));
        QByteArray binary;
        // 4096 generated bytes that are not a table file, used as the file the open refuses.
        for (int i = 0; i < 4096; ++i)
            binary += char(i * 7);
        fx.writeFile(QStringLiteral("bad.smt"), binary);
        // Open asks about the unsaved rows first. No leads to the open dialog, which is answered
        // with the bad file or with Cancel.
        testing::prompts().expectMessage(kSaveTable, plat::Answer::No).expectOpenFile(refused ? bad : QString());
        if (refused)
            testing::prompts().expectMessage(QStringLiteral("Opening") + bad);
        w->ui().mnuOpenTable->trigger();
        VERIFY_PROMPTS_DONE();
        // The table window frmQSave is loaded in both cases.
        QVERIFY(fx.registry().isLoaded(QStringLiteral("frmQSave")));
        QCOMPARE((QStringList{table().rowText(1), table().rowText(2)}), rows);
        // Both rows still wait for a file and the series is still running.
        QCOMPARE(table().fileRowCount(), 2);
        QCOMPARE(core::state().table.TableInUse, qint16(1));
        // Close asks again, and Yes with a name writes the kept rows to kept.smt.
        testing::prompts().expectMessage(kSaveTable, plat::Answer::Yes).expectSaveFile(fx.path(QStringLiteral("kept")));
        w->ui().mnuFile[3]->trigger();
        VERIFY_PROMPTS_DONE();
        QVERIFY(!fx.registry().isLoaded(QStringLiteral("frmSampa")));
        const QByteArray saved = fx.readFile(QStringLiteral("kept.smt"));
        QVERIFY(saved.contains("\tA1\t") && saved.contains("\tA2\t"));
    }

    // A quick-save file that cannot be written: one message over three rows, and
    // Close says the rows are in no file.
    void unwritableQuickSaveFile()
    {
        testing::Fixture fx;
        AdditionScreen* w = openScreen(fx, true);
        // A plain file stands where a folder should be, so no path under it can be written.
        fx.writeFile(QStringLiteral("notafolder"), "x");
        const QString bad = fx.path(QStringLiteral("notafolder/run.sdt"));
        // One error message is queued for the whole loop; the text says the readings go on and can
        // be saved at the end.
        testing::prompts().expectSaveFile(bad).expectMessage(
            "Error75Saving" + bad
            + ":Path/File access error. The readings go on and are kept; you can save them in another file at "
              "the end.");
        for (int n = 1; n <= 3; ++n) {
            fillResult(w, n);
            addRow(fx, w, QStringLiteral("A%1").arg(n));
            VERIFY_PROMPTS_DONE();
        }
        // Three rows, yet the write error was shown only once.
        QCOMPARE(testing::prompts().messages.size(), 1);
        // All three rows are still held for a file.
        QCOMPARE(table().fileRowCount(), 3);
        // Close asks tables::kNotSavedQuestion rather than kSaveTable, and Yes with a new name
        // saves the rows elsewhere.
        testing::prompts()
            .expectMessage(tables::kNotSavedQuestion, plat::Answer::Yes)
            .expectSaveFile(fx.path(QStringLiteral("rescued")));
        w->ui().mnuFile[3]->trigger();
        VERIFY_PROMPTS_DONE();
        QVERIFY(!fx.registry().isLoaded(QStringLiteral("frmStanad01")));
        QVERIFY(fx.readFile(QStringLiteral("rescued.sdt")).contains("\tA3\t"));
    }

    // Save > Data Table cancelled keeps the series; saved, it ends it.
    void saveEndsSeriesOnlyWhenWritten()
    {
        testing::Fixture fx;
        AdditionScreen* w = openScreen(fx, true);
        testing::prompts().expectSaveFile(QString());
        fillResult(w, 1);
        addRow(fx, w, QStringLiteral("A1"));
        // First Save > Data Table: the dialog is cancelled, and the series stays in use.
        testing::prompts().expectSaveFile(QString());
        w->ui().mnuSaveTable->trigger();
        QCOMPARE(core::state().table.TableInUse, qint16(1));
        // Second save: a file is given, the series ends, and the quick-save path is cleared.
        testing::prompts().expectSaveFile(fx.path(QStringLiteral("all")));
        w->ui().mnuSaveTable->trigger();
        VERIFY_PROMPTS_DONE();
        QCOMPARE(core::state().table.TableInUse, qint16(0));
        QVERIFY(core::state().table.QuickSavePath.isEmpty());
        w->ui().mnuFile[3]->trigger(); // nothing asked
        VERIFY_PROMPTS_DONE();
    }

    // The reading dialog of the on-line pair answered from the keyboard: the focus
    // opens on Ok, Enter or Space presses the focused button, Escape is Cancel.
    // Keys typed before the reading arrives (OK still off) come first: an early
    // Enter waits for OK and never takes the Cancel the focus fell to.
    void onLinePairByKeys_data()
    {
        QTest::addColumn<QStringList>("early");
        QTest::addColumn<QStringList>("first");
        QTest::addColumn<QStringList>("second");
        // e1 and e2 are the texts expected in boxes 14 and 15; 7 or 8 means that reading was
        // cancelled and the preset text stayed.
        QTest::addColumn<QString>("e1");
        QTest::addColumn<QString>("e2");
        QTest::newRow("Enter, Enter") << QStringList{} << QStringList{"key Enter"} << QStringList{"key Enter"}
                                      << "100.00" << "120.00";
        QTest::newRow("Space, Space") << QStringList{} << QStringList{"key Space"} << QStringList{"key Space"}
                                      << "100.00" << "120.00";
        // The second dialog is cancelled from the keyboard, so only box 15 keeps its preset.
        QTest::newRow("Enter, then Tab to Cancel and Enter")
            << QStringList{} << QStringList{"key Enter"} << QStringList{"key Tab", "key Enter"} << "100.00" << "8";
        QTest::newRow("Escape in the first") << QStringList{} << QStringList{"key Escape"} << QStringList{} << "7"
                                             << "8";
        // The early keys are sent in each of the two dialogs while Ok is still off, then one Enter
        // after the reading: both readings are taken.
        QTest::newRow("Enter in the first second of each")
            << QStringList{"key Enter", "key Enter"} << QStringList{"key Enter"} << QStringList{"key Enter"}
            << "100.00" << "120.00";
        // Tab reaches Cancel before the reading and Enter presses it. The first dialog closes, no
        // second one opens, and both presets stay.
        QTest::newRow("Tab to Cancel in the first second, Enter")
            << QStringList{"key Tab", "key Enter"} << QStringList{} << QStringList{} << "7" << "8";
    }
    void onLinePairByKeys()
    {
        QFETCH(QStringList, early);
        QFETCH(QStringList, first);
        QFETCH(QStringList, second);
        QFETCH(QString, e1);
        QFETCH(QString, e2);
        testing::Fixture fx;
        AdditionScreen* w = openScreen(fx, false);
        // With ASD at -1 one Ok press takes a reading; onLinePair clicks Ok twice when ASD is
        // above 0.
        core::state().hw.ASD = -1;
        // Preset texts that must survive a cancelled reading.
        w->txtbox_Change(14, QStringLiteral("7"));
        w->txtbox_Change(15, QStringLiteral("8"));
        int shown = 0;
        // Declared as a std::function so the lambda can queue itself from inside: the first
        // dialog's run registers the handler for the second.
        std::function<void(plat::Form*)> answer = [&](plat::Form* f) {
            auto* d = qobject_cast<ise::frmPtset*>(f);
            QVERIFY(d);
            ++shown;
            if (shown == 1)
                fx.onModal(answer);
            // The dialog must be shown and active before any key is sent to it.
            QVERIFY(testing::showActive(d));
            if (!early.isEmpty()) {
                // Before the reading arrives, Ok is disabled.
                QVERIFY(!d->ui().cmdset[0]->isEnabled());
                // The resolver returns nullptr for every name, so the steps give no named target
                // widget.
                testing::drive(early, [](const QString&) -> QWidget* { return nullptr; });
                // Escape or a pressed Cancel hid the dialog, so no reading is delivered.
                if (!d->isVisible())
                    return; // cancelled
            }
            // Delivers reading 100 to the first dialog and 120 to the second. The dialog's timer
            // handler is then called by hand to pick it up.
            lnk::LinkService::instance().deliverFrame(shown == 1 ? 100.0f : 120.0f, 0, 0, 0);
            d->Timer1_Timer();
            // Once the reading is in, the focus is on Ok, cmdset[0].
            QCOMPARE(testing::focused(), d->ui().cmdset[0]);
            testing::drive(shown == 1 ? first : second, [](const QString&) -> QWidget* { return nullptr; });
        };
        // Queued before the click below, which opens the first dialog.
        fx.onModal(answer);
        w->ui().chkInput[1]->setChecked(true);
        // The check state is set before chkInput_Click, which runs with the new state already in
        // place.
        w->chkInput_Click(1);
        QCOMPARE(w->ui().txtbox[14]->text(), e1);
        QCOMPARE(w->ui().txtbox[15]->text(), e2);
        // Both dialogs end unloaded, whichever way they closed.
        QVERIFY(!fx.registry().isLoaded(QStringLiteral("frmPtset")));
    }

    // The on-line pair through the dialog: place and prompt per screen and ASD, the
    // readings into boxes 14 and 15, the link's start and stop, Cancel.
    void onLinePair_data()
    {
        QTest::addColumn<bool>("standard");
        QTest::addColumn<int>("asd");
        // 1 or 2 cancels the dialog of that reading; 0 takes both readings.
        QTest::addColumn<int>("cancelAt"); // 0 none, 1 first reading, 2 second
        QTest::newRow("sample, ASD 1") << false << 1 << 0;
        QTest::newRow("standard, ASD -1") << true << -1 << 0;
        QTest::newRow("sample, cancel first") << false << -1 << 1;
        QTest::newRow("standard, cancel second") << true << 1 << 2;
    }
    void onLinePair()
    {
        QFETCH(bool, standard);
        QFETCH(int, asd);
        QFETCH(int, cancelAt);
        testing::Fixture fx;
        AdditionScreen* w = openScreen(fx, standard);
        core::state().hw.ASD = qint16(asd);
        w->txtbox_Change(14, QStringLiteral("7"));
        w->txtbox_Change(15, QStringLiteral("8"));
        QStringList link;
        // Keeps the original hooks and calls them from the wrappers, so the link still starts and
        // stops while each call is logged.
        auto start = core::hooks().startInterfaceLink;
        auto stop = core::hooks().stopInterfaceLink;
        core::hooks().startInterfaceLink = [&] { link << QStringLiteral("start"); start(); };
        core::hooks().stopInterfaceLink = [&] { link << QStringLiteral("stop"); stop(); };
        // The standard screen reads the sample first and then asks for standard to be added; the
        // sample screen reads the standard solution first and then asks for sample to be added.
        const QString first = standard ? QStringLiteral("Please immerse the electrode in the sample,")
                                       : QStringLiteral("Please immerse the electrode in the standard solution,");
        const QString second = standard ? QStringLiteral("Please add standard to the sample,")
                                        : QStringLiteral("Please add sample to the standard,");
        // ASD above 0 gets the short prompt and needs two Ok clicks; otherwise one click follows a
        // stable reading.
        const QString suffix = asd > 0 ? QStringLiteral(" then click on 'Ok'")
                                       : QStringLiteral(" when the reading is stable, click on 'OK'.");
        int shown = 0;
        std::function<void(plat::Form*)> answer = [&](plat::Form* f) {
            auto* d = qobject_cast<ise::frmPtset*>(f);
            QVERIFY(d);
            ++shown;
            QCOMPARE(d->ui().Label1->text(), (shown == 1 ? first : second) + suffix);
            // Position in twips, 15 per pixel: 350 to the right of the screen and 4420 (standard)
            // or 4400 (sample) below its top, rounded back to pixels. A screen at x = 10 gives 150
            // + 350 = 500 twips, which rounds to 33 pixels.
            const int left = w->x() * 15 + 350, top = w->y() * 15 + (standard ? 4420 : 4400);
            QCOMPARE(d->x(), qRound(left / 15.0));
            QCOMPARE(d->y(), qRound(top / 15.0));
            if (shown == 1)
                fx.onModal(answer);
            lnk::LinkService::instance().deliverFrame(shown == 1 ? 100.0f : 120.0f, 0, 0, 0);
            d->Timer1_Timer();
            // Cancel at the chosen reading. After cancelling the first, no second dialog opens.
            if (cancelAt == shown) {
                d->cmdset_Click(1);
                return;
            }
            d->cmdset_Click(0);
            if (asd > 0)
                d->cmdset_Click(0);
        };
        fx.onModal(answer);
        // The guided entry enables the boxes; the click arrives with the state changed.
        w->ui().chkInput[1]->setChecked(true);
        w->chkInput_Click(1);
        QVERIFY(!w->ui().chkInput[0]->isChecked());
        QVERIFY(w->ui().chkInput[1]->isChecked());
        // One dialog when the first was cancelled, otherwise two.
        QCOMPARE(shown, cancelAt == 1 ? 1 : 2);
        // Box 14 keeps 7 only when the first reading was cancelled. A cancel at the second reading
        // still leaves 100.00 here but keeps box 15 at 8.
        QCOMPARE(w->ui().txtbox[14]->text(), cancelAt == 1 ? QStringLiteral("7") : QStringLiteral("100.00"));
        QCOMPARE(w->ui().txtbox[15]->text(), cancelAt ? QStringLiteral("8") : QStringLiteral("120.00"));
        // The link starts once, as the first event, and is stopped again whatever was cancelled.
        QCOMPARE(link.first(), QStringLiteral("start"));
        QCOMPARE(link.count(QStringLiteral("start")), 1);
        QVERIFY(link.contains(QStringLiteral("stop")));
        QVERIFY(!lnk::LinkService::instance().running());
        QVERIFY(!fx.registry().isLoaded(QStringLiteral("frmPtset")));
        // The screen's form number stays 23 for standard addition and 22 for sample addition.
        QCOMPARE(core::state().nav.ActiveFormNumber, qint16(standard ? 23 : 22));
        // After the guided entry, box 1's base colour is expected to be white.
        QCOMPARE(w->ui().txtbox[1]->palette().color(QPalette::Base), QColor(Qt::white));
        // Keyboard Input unchecks On Line Reading and reads nothing.
        w->ui().chkInput[0]->setChecked(true);
        w->chkInput_Click(0);
        QVERIFY(!w->ui().chkInput[1]->isChecked());
        VERIFY_PROMPTS_DONE();
    }

    // View Data Table shows the last 22 rows once the table holds more than 23.
    void viewDataTable_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("top");
        QTest::newRow("23 rows") << 23 << 1;
        // With 30 rows the top becomes 30 - 22 = 8; with 23 rows it stays at 1.
        QTest::newRow("30 rows") << 30 << 8;
    }
    void viewDataTable()
    {
        QFETCH(int, rows);
        QFETCH(int, top);
        testing::Fixture fx;
        AdditionScreen* w = openScreen(fx, false);
        while (table().rows() < rows)
            table().addRow(QStringLiteral(" 1\tA"));
        // The top is reset, so what is measured is the scrolling done by the view.
        table().setTopRow(1);
        // mnuOption[2] is View Data Table.
        w->ui().mnuOption[2]->trigger();
        QVERIFY(fx.registry().isVisible(QStringLiteral("frmQSave")));
        QCOMPARE(table().topRow(), top);
        auto* q = fx.registry().findAs<tables::frmQSave>(QStringLiteral("frmQSave"));
        // The viewer opened from this screen has mnuFile[0] and mnuFile[2] disabled.
        QVERIFY(!q->mnuFile[0]->isEnabled());
        QVERIFY(!q->mnuFile[2]->isEnabled());
    }

    // Exit: No changes nothing and asks nothing about the rows; Yes settles them first.
    void exitSettlesAfterYes()
    {
        testing::Fixture fx;
        AdditionScreen* w = openScreen(fx, true);
        testing::prompts().expectSaveFile(QString());
        fillResult(w, 1);
        addRow(fx, w, QStringLiteral("A1"));
        const QString exitQuestion = QStringLiteral("Are you sure you want to exit?");
        // Exit answered No: TableInUse and the screen stay as they were.
        testing::prompts().expectMessage(exitQuestion, plat::Answer::No);
        w->ui().mnuFile[5]->trigger();
        VERIFY_PROMPTS_DONE();
        QCOMPARE(core::state().table.TableInUse, qint16(1));
        QVERIFY(fx.registry().isLoaded(QStringLiteral("frmStanad01")));
        // After Yes, the save question about the unsaved row follows, and No then closes the
        // screen.
        testing::prompts().expectMessage(exitQuestion, plat::Answer::Yes).expectMessage(kSaveTable, plat::Answer::No);
        w->ui().mnuFile[5]->trigger();
        VERIFY_PROMPTS_DONE();
        QVERIFY(!fx.registry().isLoaded(QStringLiteral("frmStanad01")));
    }

    // New empties the screen for the next sample and keeps the screen's form number;
    // the sample-addition screen keeps the configured ion.
    void newClearsScreen_data()
    {
        QTest::addColumn<bool>("standard");
        QTest::addColumn<int>("ion");
        QTest::addColumn<int>("form");
        // ion -1 means the standard screen shows no ion after New; the sample screen keeps
        // IonIndex 3.
        QTest::newRow("standard addition") << true << -1 << 23;
        QTest::newRow("sample addition") << false << 3 << 22;
    }
    void newClearsScreen()
    {
        QFETCH(bool, standard);
        QFETCH(int, ion);
        QFETCH(int, form);
        testing::Fixture fx;
        // The configured ion is set before the screen opens.
        core::state().hw.IonIndex = 3;
        AdditionScreen* w = openScreen(fx, standard);
        fillResult(w, 1);
        // mnuFile[0] is New; it shows no prompt.
        w->ui().mnuFile[0]->trigger();
        VERIFY_PROMPTS_DONE();
        for (QLineEdit* b : w->ui().txtbox)
            QVERIFY(b->text().isEmpty());
        // After New, box 0's base colour is 0xFFFF80 and every box is empty.
        QCOMPARE(w->ui().txtbox[0]->palette().color(QPalette::Base), QColor(0xFF, 0xFF, 0x80));
        QCOMPARE(w->ui().cmbIon->currentIndex(), ion);
        // The model's ion matches the combo box.
        QCOMPARE(w->model().ion(), ion);
        QCOMPARE(core::state().nav.ActiveFormNumber, qint16(form));
    }
};

// The moc output is included below because the Q_OBJECT class is declared in this source file.
PELLARO_TEST(AdditionSeriesTest);
#include "tst_additionseries.moc"
