/*
 * Qt Test cases that drive the potentiometry window through keyboard and on-line sample series on
 * a calcium calibration. They check the rows that reach the frmQSave table grid, the quick-save
 * file, the sample count and every prompt raised. Helpers below open the window, read the grid's
 * data rows, answer the sample-number prompts and frmPtset reading dialogs through the registry's
 * modal handler, and feed instrument frames through LinkService. Each test builds its own
 * testing::Fixture, sets the calibration and core::state() fields before showing the window, and
 * queues each expected prompt before the action that raises it, closing with VERIFY_PROMPTS_DONE.
 * The answer list given to answerSampleNumbers must outlive every prompt it answers.
 */
#include "core/forms.h"
#include "core/state.h"
#include "ise/calibration.h"
#include "ise/windows/fmISEcli.h"
#include "ise/windows/frmPtset.h"
#include "link/linkservice.h"
#include "tables/windows/frmMsg.h"
#include "tables/windows/frmQSave.h"
#include "tests/common/calciumcalibration.h"
#include "tests/common/testsupport.h"
#include "tests/common/userinput.h"
#include "tests/common/writefault.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <optional>

using namespace ise;

namespace {

const QString kWindow = QStringLiteral("fmISEcli");
// Expected prompt texts, queued with expectMessage before the click or key that raises them, so
// they must match the window's wording exactly.
const QString kQuickSave = QStringLiteral("Would you like to save your data in a file while you are measuring");
const QString kReplace = QStringLiteral("This file already exists, would you like to replace it?");

fmISEcli* showWindow(testing::Fixture& fx)
{
    // The window is shown first and only then looked up as fmISEcli; keyboardSeriesUnsaved treats
    // a null result as a failed start.
    plat::windows().showModeless(kWindow);
    return fx.registry().findAs<fmISEcli>(kWindow);
}

// The table window that every test reads rows from, both for keyboard and on-line series.
tables::frmQSave* table(testing::Fixture& fx) { return fx.registry().get<tables::frmQSave>(QStringLiteral("frmQSave")); }

QStringList dataRows(testing::Fixture& fx)
{
    QStringList out;
    // The grid's first and last rows are not data: after three samples rows() is 5 and the loop
    // reads rows 1 to 3.
    plat::DataGrid& g = table(fx)->grid();
    for (int r = 1; r < g.rows() - 1; ++r)
        out << g.rowText(r);
    return out;
}

// Answers every sample-number prompt from the list, in order ("" cancels).
void answerSampleNumbers(QStringList* numbers, std::function<void(frmPtset*)> reading = {})
{
    // Replaces the process-wide modal handler, so the most recent call wins; the lambda keeps only
    // the pointer, so the list must stay alive while prompts come. QVERIFY and QFAIL inside the
    // lambda return from the lambda alone.
    plat::FormRegistry::instance().modalHandler = [numbers, reading](plat::Form* f) {
        if (auto* msg = qobject_cast<tables::frmMsg*>(f)) {
            QVERIFY(!numbers->isEmpty());
            const QString n = numbers->takeFirst();
            msg->Text1->setText(n);
            // An empty entry clicks Command1[1] and so cancels that sample; any other text is
            // typed and confirmed with Command1[0].
            msg->Command1[n.isEmpty() ? 1 : 0]->click();
        } else if (auto* d = qobject_cast<frmPtset*>(f)) {
            // A frmPtset showing needs the reading callback; with the default empty function the
            // check fails.
            QVERIFY(reading);
            reading(d);
        } else {
            QFAIL("unexpected modal window");
        }
    };
}

// A keyboard series on the linear calcium calibration, the window active and the
// quick-save question answered No.
fmISEcli* keyboardSeriesUnsaved(testing::Fixture& fx)
{
    // Index 0 of the potentiometry menu is the keyboard series; the No answer is queued before the
    // click because the click asks it at once. Returns null if the window cannot be found or made
    // active.
    testing::linearCalciumCalibration();
    fmISEcli* w = showWindow(fx);
    if (!w || !testing::showActive(w))
        return nullptr;
    testing::prompts().expectMessage(kQuickSave, plat::Answer::No);
    w->mnuPotentiometry_Click(0);
    return w;
}

void typeSample(fmISEcli* w, const QString& mv)
{
    // Writes box 0 and sends Return to it directly, with no need for that box to have the focus,
    // unlike testing::type and testing::press.
    w->ui().txtT[0]->setText(mv);
    w->txtT_KeyPress(0, Qt::Key_Return);
}

void frame(float e1, float t1)
{
    // Only e1 and t1 vary; the third and fourth values are fixed. With the sensor table set in
    // onLineSeries, t1 of 75 reads as 25 °C.
    lnk::LinkService::instance().deliverFrame(e1, t1, 1.0f, 75.0f);
}

} // namespace

// Each private slot is one test case; a slot with the _data suffix supplies the rows its namesake
// fetches with QFETCH.
class PotentiometryTest : public QObject {
    Q_OBJECT
private slots:
    void quickSaveQuestion_data()
    {
        // Script tokens: the first answers the quick-save question, the third (when present)
        // answers the replace question, and the others are file names for the save dialog. Example
        // "Y|run1|N|run2": Yes, run1, No to replacing run1.TAB, then run2, kept without an
        // extension.
        QTest::addColumn<QString>("script");   // answers: Y/N, then file names ("" cancels)
        QTest::addColumn<QString>("existing"); // a file already there
        QTest::addColumn<QString>("path");     // QuickSavePath, relative to the folder
        QTest::addColumn<bool>("started");
        // "-999" is compared as it stands, not as a file path, for the rows where no file is
        // chosen; every row expects the table in use.
        QTest::newRow("no") << "N" << "" << "-999" << true;
        QTest::newRow("dialog cancelled") << "Y|" << "" << "-999" << true;
        QTest::newRow("no extension") << "Y|run1" << "" << "run1.TAB" << true;
        QTest::newRow("own extension kept") << "Y|run1.txt" << "" << "run1.txt" << true;
        QTest::newRow("replace yes") << "Y|run1|Y" << "run1.TAB" << "run1.TAB" << true;
        QTest::newRow("replace no, second name as chosen") << "Y|run1|N|run2" << "run1.TAB" << "run2" << true;
        QTest::newRow("replace no, second dialog cancelled") << "Y|run1|N|" << "run1.TAB" << "-999" << true;
    }

    void quickSaveQuestion()
    {
        QFETCH(QString, script);
        QFETCH(QString, existing);
        QFETCH(QString, path);
        QFETCH(bool, started);
        testing::Fixture fx;
        testing::linearCalciumCalibration();
        if (!existing.isEmpty())
            fx.writeFile(existing, "old");
        // "Y|" splits into "Y" and an empty name, which the loop turns into a cancelled save
        // dialog.
        const QStringList steps = script.split(QLatin1Char('|'));
        auto& p = testing::prompts();
        p.expectMessage(kQuickSave, steps[0] == QLatin1String("Y") ? plat::Answer::Yes : plat::Answer::No);
        for (int i = 1; i < steps.size(); ++i) {
            // Position 2 is always the replace answer; the rows without an existing file have at
            // most two tokens and never reach it.
            if (i == 2)
                p.expectMessage(kReplace, steps[i] == QLatin1String("Y") ? plat::Answer::Yes : plat::Answer::No);
            else
                p.expectSaveFile(steps[i].isEmpty() ? QString() : fx.path(steps[i]));
        }
        fmISEcli* w = showWindow(fx);
        w->mnuPotentiometry_Click(0);
        VERIFY_PROMPTS_DONE();
        const auto& table = core::state().table;
        // A chosen name is resolved inside the fixture folder with fx.path; the no-file marker is
        // not.
        QCOMPARE(table.QuickSavePath, path == QLatin1String("-999") ? path : fx.path(path));
        QCOMPARE(table.TableInUse == 1, started);
        // The filter is checked only when a save dialog was scripted, that is when the script has
        // more than one token; otherwise no file request is expected.
        QCOMPARE(p.fileRequests.isEmpty() ? QString() : p.fileRequests.first().filter,
                 steps.size() > 1 ? QStringLiteral("All Data(*.Tab)|*.Tab") : QString());
        // The refusal stands: the next series asks nothing.
        w->mnuPotentiometry_Click(0);
        // No expectations are queued for this second click, so any prompt it raised would be left
        // over here.
        VERIFY_PROMPTS_DONE();
    }

    // A quick-save file chosen, then no sample reaches it (none typed, or the first
    // sample number cancelled): leaving never says the data were saved in it, and
    // asks the plain question instead.
    void chosenFileNeverWrittenIsNoSavedFile_data()
    {
        QTest::addColumn<bool>("cancelledSample");
        QTest::newRow("no sample") << false;
        QTest::newRow("first sample number cancelled") << true;
    }
    void chosenFileNeverWrittenIsNoSavedFile()
    {
        QFETCH(bool, cancelledSample);
        testing::Fixture fx;
        testing::linearCalciumCalibration();
        fmISEcli* w = showWindow(fx);
        QVERIFY(testing::showActive(w));
        testing::prompts().expectMessage(kQuickSave, plat::Answer::Yes).expectSaveFile(fx.path(QStringLiteral("run1")));
        w->mnuPotentiometry_Click(0);
        VERIFY_PROMPTS_DONE();
        // One empty answer, so the first sample-number prompt cancels.
        QStringList numbers{QString()};
        if (cancelledSample) {
            answerSampleNumbers(&numbers);
            // Typed into the focused widget; the menu click put the focus in the potential box.
            testing::type(QStringLiteral("1000"));
            testing::press(Qt::Key_Return);
            VERIFY_PROMPTS_DONE();
            // The single answer was used, so exactly one sample-number prompt came.
            QVERIFY(numbers.isEmpty());
            QVERIFY(dataRows(fx).isEmpty());
        }
        // Choosing the file does not create it; it appears only when a row is written.
        QVERIFY(!QFileInfo::exists(fx.path(QStringLiteral("run1.TAB"))));
        testing::prompts().expectMessage(QStringLiteral("Would you like to save the data table?"), plat::Answer::No);
        // Back to the main menu; the window must be unloaded after the No answer.
        w->ui().mnumain->trigger();
        VERIFY_PROMPTS_DONE();
        QVERIFY(!fx.registry().isLoaded(kWindow));
        QVERIFY(!QFileInfo::exists(fx.path(QStringLiteral("run1.TAB"))));
    }

    void keyboardSeries()
    {
        testing::Fixture fx;
        testing::linearCalciumCalibration();
        fmISEcli* w = showWindow(fx);
        testing::prompts().expectMessage(kQuickSave, plat::Answer::Yes).expectSaveFile(fx.path(QStringLiteral("run1")));
        w->mnuPotentiometry_Click(0);
        VERIFY_PROMPTS_DONE();
        const auto& box = w->ui().txtT;
        // Keyboard defaults after the menu click: pH 7.5 in box 4, temperature 25 in box 5.
        QCOMPARE(box[4]->text(), QStringLiteral("7.5"));
        QCOMPARE(box[5]->text(), QStringLiteral("25"));
        QVERIFY(box[6]->text().isEmpty());
        QVERIFY(w->ui().mnuPrint[2]->isEnabled());

        // The empty third entry cancels the third sample; the fourth, S3, serves the sample typed
        // after it.
        QStringList numbers{QStringLiteral("S1"), QStringLiteral("S2"), QString(), QStringLiteral("S3")};
        answerSampleNumbers(&numbers);
        typeSample(w, QStringLiteral("1000"));
        // On this calibration the expected values follow logC = -E/500: 1000 mV gives -2.00, 750
        // gives -1.5, 500 gives -1.00.
        QCOMPARE(box[1]->text(), QStringLiteral("-2.00"));
        box[5]->clear();
        // The second sample is taken with no temperature and pH 6.9, which the second row shows as
        // an empty field and 6.9.
        box[4]->setText(QStringLiteral("6.9"));
        typeSample(w, QStringLiteral("750"));
        // In each row the ppm column is the mol/L column times 40078: 1.00E-2 gives 400.78 and
        // 3.16E-2 gives 1267.38.
        QCOMPARE(dataRows(fx), (QStringList{
            QStringLiteral(" 1\tS1\t09:30\t1000\t400.78\t1.00E-2\t25\t77.0\t7.5"),
            QStringLiteral(" 2\tS2\t09:30\t750\t1267.38\t3.16E-2\t\t32.0\t6.9")}));
        // The quick-save file after two rows holds both, each a CR LF line.
        const QByteArray file = fx.readFile(QStringLiteral("run1.TAB"));
        QVERIFY(file.endsWith(" 2\tS2\t09:30\t750\t1267.38\t3.16E-2\t\t32.0\t6.9\r\n"));
        QVERIFY(file.contains(" 1\tS1\t09:30\t1000\t400.78\t1.00E-2\t25\t77.0\t7.5\r\n"));
        // The quick-save file equals, byte for byte, what saving the whole table writes.
        QCOMPARE(file, tables::fileBytesToSave(table(fx)->table()));

        // A cancelled sample number takes the row out; the next sample reuses the number.
        typeSample(w, QStringLiteral("500"));
        // The third prompt's empty answer cancels, so the row count stays at 2.
        QCOMPARE(dataRows(fx).size(), 2);
        typeSample(w, QStringLiteral("500"));
        QCOMPARE(dataRows(fx).size(), 3);
        QVERIFY(dataRows(fx).last().startsWith(QStringLiteral(" 3\tS3\t")));
        QVERIFY(numbers.isEmpty());
        // Four counted against three rows: the sample whose number was cancelled still counts.
        QCOMPARE(int(core::state().ise.SampleCount), 4);

        // A refused potential: its message, no row, no point.
        testing::prompts().expectMessage(kInputRange);
        // 1000 mV was taken earlier; 1000.01 is just past the accepted range.
        typeSample(w, QStringLiteral("1000.01"));
        VERIFY_PROMPTS_DONE();
        QCOMPARE(dataRows(fx).size(), 3);
        QCOMPARE(int(core::state().ise.SampleCount), 4);
        // Another key, or Enter in another box, does nothing.
        w->txtT_KeyPress(0, Qt::Key_A);
        // Key A in the potential box and Return in the logC box both leave the rows as they are.
        w->txtT_KeyPress(1, Qt::Key_Return);
        QCOMPARE(dataRows(fx).size(), 3);
    }

    // The keyboard path as typed: the menu puts the focus in the potential box, Enter
    // there evaluates and adds the row; Enter in another box does nothing.
    void keysAsTyped_data()
    {
        // Steps and expectations name controls through the lookup in keysAsTyped: mV is box 0,
        // logC box 1, pH box 4.
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("opens in the potential box") << QStringList{} << QStringList{"focus mV"} << QStringList{};
        QTest::newRow("Enter in the potential box")
            << QStringList{"type 1000", "key Enter"} << QStringList{"logC=-2.00"}
            << QStringList{" 1\tS1\t09:30\t1000\t400.78\t1.00E-2\t25\t77.0\t7.5"};
        // Enter goes to the pH box after the click, so logC stays empty and nothing is added.
        QTest::newRow("Enter in the pH box does nothing")
            << QStringList{"type 1000", "click pH", "key Enter"} << QStringList{"logC=", "focus pH"}
            << QStringList{};
        // Home then Shift+End selects the default 7.5 so that typing 6.9 replaces it; the row then
        // ends in 6.9.
        QTest::newRow("pH typed over, then the potential")
            << QStringList{"click pH", "key Home", "key Shift+End", "type 6.9", "click mV", "type 1000",
                           "key Enter"}
            << QStringList{"pH=6.9"} << QStringList{" 1\tS1\t09:30\t1000\t400.78\t1.00E-2\t25\t77.0\t6.9"};
    }
    void keysAsTyped()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, expected);
        QFETCH(QStringList, rows);
        testing::Fixture fx;
        fmISEcli* w = keyboardSeriesUnsaved(fx);
        QVERIFY(w);
        // One sample at most is entered in any row, so one number suffices.
        QStringList numbers{QStringLiteral("S1")};
        answerSampleNumbers(&numbers);
        const auto& box = w->ui().txtT;
        // Any other name maps to null.
        const testing::ControlLookup controls = [&box](const QString& name) -> QWidget* {
            if (name == QLatin1String("mV"))
                return box[0];
            if (name == QLatin1String("logC"))
                return box[1];
            return name == QLatin1String("pH") ? box[4] : nullptr;
        };
        DRIVE_AND_CHECK(steps, expected, controls);
        VERIFY_PROMPTS_DONE();
        QCOMPARE(dataRows(fx), rows);
    }

    // A decimal comma typed into the potential box is refused with the box's range
    // message: no row and no point, nothing read as the 999 before the comma, and
    // no row keeping a comma left at the end. The corrected entry is then taken.
    void decimalCommaPotentialIsRefused_data()
    {
        QTest::addColumn<QString>("typed");
        // Backspaces needed to get back to "999": two for "999,5", one for "999,"; typing ".5"
        // then makes 999.5.
        QTest::addColumn<int>("erased"); // Backspaces back to "999"
        QTest::newRow("a decimal comma") << "999,5" << 2;
        QTest::newRow("a comma at the end") << "999," << 1;
    }
    void decimalCommaPotentialIsRefused()
    {
        QFETCH(QString, typed);
        QFETCH(int, erased);
        testing::Fixture fx;
        fmISEcli* w = keyboardSeriesUnsaved(fx);
        QVERIFY(w);
        QStringList numbers{QStringLiteral("S1")};
        answerSampleNumbers(&numbers);
        QCOMPARE(testing::focused(), w->ui().txtT[0]);
        // The count is taken as a baseline rather than assumed to be zero.
        const int points = core::state().ise.SampleCount;
        testing::prompts().expectMessage(kInputRange);
        testing::type(typed);
        testing::press(Qt::Key_Return);
        VERIFY_PROMPTS_DONE();
        QVERIFY(testing::showActive(w));
        QCOMPARE(testing::focused(), w->ui().txtT[0]);
        // The refused text stays in the box, with the focus, so it can be corrected in place.
        QCOMPARE(w->ui().txtT[0]->text(), typed);
        // The logC box stays empty: the 999 before the comma is not evaluated.
        QCOMPARE(w->ui().txtT[1]->text(), QString());
        QVERIFY(dataRows(fx).isEmpty());
        QCOMPARE(int(core::state().ise.SampleCount), points);
        for (int i = 0; i < erased; ++i)
            testing::press(Qt::Key_Backspace);
        testing::type(QStringLiteral(".5"));
        testing::press(Qt::Key_Return);
        QCOMPARE(dataRows(fx).size(), 1);
        // Once corrected the sample is taken as 999.5 with the number S1 unused by the refusal.
        QVERIFY(dataRows(fx).first().startsWith(QStringLiteral(" 1\tS1\t09:30\t999.5\t")));
        QCOMPARE(int(core::state().ise.SampleCount), points + 1);
        QVERIFY(numbers.isEmpty());
    }

    void keyboardSeriesScrollsAndOutgrowsTheStore()
    {
        testing::Fixture fx;
        testing::linearCalciumCalibration();
        fmISEcli* w = showWindow(fx);
        // Set before the menu click; this test queues no quick-save answer.
        core::state().table.QuickSavePath = QLatin1String(core::kNotSavedPath);
        w->mnuPotentiometry_Click(0);
        QStringList numbers;
        // More numbers than samples; the extras are never used.
        for (int i = 0; i < 110; ++i)
            numbers << QString::number(i + 1);
        answerSampleNumbers(&numbers);
        plat::DataGrid& grid = table(fx)->grid();
        int lastTop = 0;
        for (int i = 1; i <= 105; ++i) {
            const int before = grid.topRow();
            typeSample(w, QStringLiteral("600"));
            // One header row and one trailing row around the data, as dataRows assumes.
            QCOMPARE(grid.rows(), i + 2);
            // The insertion that brings the grid to 24 rows scrolls; the one to 23 does not.
            if (grid.rows() > 23)
                QCOMPARE(grid.topRow(), before + 1);
            else
                QCOMPARE(grid.topRow(), before);
            lastTop = grid.topRow();
        }
        // Scrolling starts at the 22nd sample, when the grid reaches 24 rows, and repeats for each
        // of the 84 samples up to 105 (107 rows); from top row 1 that gives 85.
        QCOMPARE(lastTop, 1 + (107 - 23));
        // Past 101 points the rows go on; only the marking stops.
        QCOMPARE(int(core::state().ise.SampleCount), kSampleStoreSize);
        QCOMPARE(dataRows(fx).size(), 105);
        // The row index is padded with a leading space and the sample number is the 105th answer.
        QVERIFY(dataRows(fx).last().startsWith(QStringLiteral(" 105\t105\t")));
    }

    void onLineSeries()
    {
        testing::Fixture fx;
        testing::linearCalciumCalibration();
        auto& st = core::state();
        // Reading settings: ASD 1, temperature channel enabled, an average over 5 readings.
        st.hw.ASD = 1;
        st.hw.ChannelEnabled[2] = 1; // temperature sensor 1
        st.readings.AverageCount = 5;
        // Sensor raw r reads 100 - r °C.
        for (int i = 0; i < 10; ++i) {
            // Ten table points: raw 100, 90 … 10 map to 0, 10 … 90 °C, so raw 73.5 reads 26.5 °C
            // and raw 74.1 reads 25.9 °C by straight-line interpolation.
            st.sensor.SensorRaw[std::size_t(i)] = float(100 - 10 * i);
            st.sensor.SensorCelsius[std::size_t(i)] = float(10 * i);
        }
        fmISEcli* w = showWindow(fx);
        st.table.QuickSavePath = QLatin1String(core::kNotSavedPath);
        const auto& box = w->ui().txtT;
        int shows = 0;
        QStringList numbers{QStringLiteral("S1")};
        // Called at each frmPtset showing: the first takes a sample, the second is cancelled,
        // which ends the series.
        answerSampleNumbers(&numbers, [&](frmPtset* d) {
            ++shows;
            // While the dialog is up the active form is frmPtset and the link runs; both are
            // undone after the series.
            QCOMPARE(int(st.nav.ActiveFormNumber), int(core::form::frmPtset));
            QVERIFY(lnk::LinkService::instance().running());
            if (shows == 1) {
                QCOMPARE(d->ui().Label1->text(), kImmersePrompt);
                // No reading on show yet: Ok does nothing.
                d->cmdset_Click(0);
                // Ok with no reading yet does not start the stability wait.
                QCOMPARE(int(st.reading.StabilityWaitStarted), 0);
                QCOMPARE(d->ui().Text1->text(), QStringLiteral("----"));
                d->Timer1_Timer(); // no frame yet
                QCOMPARE(d->ui().Text1->text(), QStringLiteral("----"));
                for (int i = 0; i < 5; ++i) {
                    frame(1000, 75);
                    d->Timer1_Timer();
                }
                // Five frames of 1000 fill the five-reading average.
                QCOMPARE(d->ui().Text1->text(), QStringLiteral("1000.00"));
                QCOMPARE(box[5]->text(), QStringLiteral("25.0"));
                QCOMPARE(box[4]->text(), QStringLiteral("N/A"));
                // A step reaches the display fully after five readings.
                const char* shown[5] = {"900.00", "800.00", "700.00", "600.00", "500.00"};
                for (const char* s : shown) {
                    frame(500, 75);
                    d->Timer1_Timer();
                    QCOMPARE(d->ui().Text1->text(), QLatin1String(s));
                }
                // More than 1 °C away: the warning once, then the box blinks.
                testing::prompts().expectMessage(kTemperatureWarning);
                // 26.5 °C is 1.5 °C from the 25 °C expected, past the 1 °C limit.
                frame(500, 73.5f);
                d->Timer1_Timer();
                VERIFY_PROMPTS_DONE();
                QCOMPARE(box[5]->text(), QStringLiteral("26.5"));
                frame(500, 73.5f);
                d->Timer1_Timer();
                // The colour alternates 14, 15, 14 on successive timer ticks while the temperature
                // stays out of range.
                QCOMPARE(w->sampleTemperatureColour(), 14);
                frame(500, 73.5f);
                d->Timer1_Timer();
                QCOMPARE(w->sampleTemperatureColour(), 15);
                frame(500, 73.5f);
                d->Timer1_Timer();
                QCOMPARE(w->sampleTemperatureColour(), 14);
                QCOMPARE(box[5]->font(), box[0]->font()); // a coloured box keeps the face of its row
                frame(500, 74.1f); // within 1 °C again: white
                d->Timer1_Timer();
                QCOMPARE(w->sampleTemperatureColour(), 15);
                // ASD 1: the first Ok only arms.
                d->cmdset_Click(0);
                // After the arming Ok the prompt turns to the stability wait in colour 12 and the
                // sample is not yet counted.
                QCOMPARE(d->ui().Label1->text(), kWaitStablePrompt);
                QCOMPARE(d->promptColour(), 12);
                QCOMPARE(d->ui().Label1->font(), d->font());
                QCOMPARE(d->outcome(), frmPtset::Outcome::Open);
                QCOMPARE(int(core::state().ise.SampleCount), 0);
                d->cmdset_Click(0);
                QCOMPARE(d->outcome(), frmPtset::Outcome::Taken);
                // The average is back at 500 after the step, so the taken potential reads 500.00
                // and logC -1.00.
                QCOMPARE(box[0]->text(), QStringLiteral("500.00"));
                QCOMPARE(box[1]->text(), QStringLiteral("-1.00"));
            } else {
                // Shown again for the next sample, its prompt reset by the sample number.
                QCOMPARE(d->ui().Label1->text(), kImmersePrompt);
                // The readings counter stands at 1 on this second showing.
                QCOMPARE(int(st.readings.ReadingCounter), 1);
                // The value on show is the last sample's: Ok waits for a new frame.
                QVERIFY(!d->ui().cmdset[0]->isEnabled());
                d->cmdset_Click(0);
                QCOMPARE(int(st.reading.StabilityWaitStarted), 0);
                d->Timer1_Timer();
                QVERIFY(!d->ui().cmdset[0]->isEnabled());
                frame(500, 74.1f);
                d->Timer1_Timer();
                QVERIFY(d->ui().cmdset[0]->isEnabled());
                // A failing evaluation keeps the dialog up, with no row.
                st.ise.TotalSlope = 0;
                testing::prompts().expectMessage(kRunTimeFailure);
                d->cmdset_Click(0);
                d->cmdset_Click(0);
                VERIFY_PROMPTS_DONE();
                QCOMPARE(d->outcome(), frmPtset::Outcome::Open);
                QVERIFY(d->isVisible());
                // Cancel ends the series.
                d->cmdset_Click(1);
            }
        });
        // Index 1 is the on-line series; the checks below run once it has returned with both
        // showings done.
        w->mnuPotentiometry_Click(1);
        QCOMPARE(shows, 2);
        QVERIFY(numbers.isEmpty());
        // The row keeps the last temperature read (25.9 °C from raw 74.1) and N/A for pH.
        QCOMPARE(dataRows(fx), QStringList{QStringLiteral(" 1\tS1\t09:30\t500.00\t4007.80\t1.00E-1\t25.9\t78.6\tN/A")});
        QCOMPARE(int(st.ise.SampleCount), 1);
        QCOMPARE(int(st.nav.ActiveFormNumber), 0);
        QVERIFY(!lnk::LinkService::instance().running());
        QVERIFY(!fx.registry().isLoaded(QStringLiteral("frmPtset")));
    }

    // After an on-line series the potential box holds the last sample's reading and
    // the instrument's "----" for a temperature it did not send: Enter there records
    // nothing. A potential typed there starts a keyboard sample with the keyboard's
    // pH and temperature.
    void enterAfterOnLineSeriesRecordsNothing()
    {
        testing::Fixture fx;
        testing::linearCalciumCalibration();
        auto& st = core::state();
        // With ASD -1 a single Ok takes the reading; one reading makes the average here.
        st.hw.ASD = -1;
        st.hw.ChannelEnabled[2] = 1; // temperature sensor 1
        st.readings.AverageCount = 1;
        for (int i = 0; i < 10; ++i) {
            st.sensor.SensorRaw[std::size_t(i)] = float(100 - 10 * i);
            st.sensor.SensorCelsius[std::size_t(i)] = float(10 * i);
        }
        fmISEcli* w = showWindow(fx);
        QVERIFY(testing::showActive(w));
        st.table.QuickSavePath = QLatin1String(core::kNotSavedPath);
        const auto& box = w->ui().txtT;
        int shows = 0;
        QStringList numbers{QStringLiteral("S1"), QStringLiteral("S2")};
        answerSampleNumbers(&numbers, [&](frmPtset* d) {
            if (++shows == 1) {
                frame(500, 75);
                d->Timer1_Timer();
                d->cmdset_Click(0);
            } else {
                // After the failure the timer finds no reading and the temperature box shows
                // "----".
                lnk::LinkService::instance().deliverFailure(QStringLiteral("System not responding"));
                d->Timer1_Timer(); // the instrument is silent
                QCOMPARE(box[5]->text(), QStringLiteral("----"));
                d->cmdset_Click(1);
            }
        });
        w->mnuPotentiometry_Click(1);
        QCOMPARE(shows, 2);
        QCOMPARE(dataRows(fx).size(), 1);
        QCOMPARE(box[0]->text(), QStringLiteral("500.00"));

        QVERIFY(testing::showActive(w));
        testing::clickOn(box[0]);
        QCOMPARE(testing::focused(), box[0]);
        // The box still holds the last sample's 500.00; Enter here records no row, uses no number
        // and leaves the window active.
        testing::press(Qt::Key_Return);
        QCOMPARE(dataRows(fx).size(), 1);
        QCOMPARE(numbers.size(), 1);
        QCOMPARE(int(st.ise.SampleCount), 1);
        QCOMPARE(QApplication::activeWindow(), w);

        // A pH typed there stays; the temperature the instrument did not send becomes
        // the keyboard's default once a potential is typed.
        testing::clickOn(box[4]);
        // Home then Shift+End selects the box content so that typing replaces it.
        testing::press(Qt::Key_Home);
        testing::press(Qt::Key_End, Qt::ShiftModifier);
        testing::type(QStringLiteral("6.9"));
        testing::clickOn(box[0]);
        testing::press(Qt::Key_Home);
        testing::press(Qt::Key_End, Qt::ShiftModifier);
        testing::type(QStringLiteral("1000"));
        QCOMPARE(box[4]->text(), QStringLiteral("6.9"));
        // Once a potential is typed the temperature becomes the keyboard default of 25 and the
        // typed pH stays.
        QCOMPARE(box[5]->text(), QStringLiteral("25"));
        testing::press(Qt::Key_Return);
        QVERIFY(numbers.isEmpty());
        // The second row takes S2, the number left over from the on-line series.
        QCOMPARE(dataRows(fx).last(), QStringLiteral(" 2\tS2\t09:30\t1000\t400.78\t1.00E-2\t25\t77.0\t6.9"));
    }

    // A refused sample shows its potential with no result beside it, never the
    // previous sample's LogC, mol/L and ppm.
    void refusedSampleShowsNoResult_data()
    {
        QTest::addColumn<bool>("onLine");
        QTest::addColumn<bool>("partlyLinear");
        QTest::addColumn<QString>("mv");
        QTest::addColumn<QString>("message");
        // 1000.01 mV is beyond the keyboard range; 400 mV lies above the top standard of the
        // partly linear model.
        QTest::newRow("beyond 1000 mV") << false << false << "1000.01" << kInputRange;
        QTest::newRow("partly linear, above the top standard") << false << true << "400" << kDataRange;
        // On line the refused potential shows with two decimals, as readings from the instrument
        // do.
        QTest::newRow("on line, partly linear, above the top standard") << true << true << "400.00" << kDataRange;
    }
    void refusedSampleShowsNoResult()
    {
        QFETCH(bool, onLine);
        QFETCH(bool, partlyLinear);
        QFETCH(QString, mv);
        QFETCH(QString, message);
        testing::Fixture fx;
        testing::linearCalciumCalibration();
        if (partlyLinear) {
            // Switches the calibration from the linear model to the partly linear one.
            core::state().ise.LinearModel = 0;
            core::state().ise.PartlyLinearModel = 1;
        }
        fmISEcli* w = showWindow(fx);
        QVERIFY(testing::showActive(w));
        core::state().table.QuickSavePath = QLatin1String(core::kNotSavedPath);
        QStringList numbers{QStringLiteral("S1")};
        const auto& box = w->ui().txtT;
        if (onLine) {
            core::state().hw.ASD = -1;
            int shows = 0;
            answerSampleNumbers(&numbers, [&](frmPtset* d) {
                // The first showing reads 750 and is taken; the second reads 400 and is refused.
                frame(shows++ == 0 ? 750 : 400, 75);
                d->Timer1_Timer();
                if (shows == 1) {
                    d->cmdset_Click(0);
                    return;
                }
                // The previous sample's result is on show before the refusal, so the empty boxes
                // after it show they were cleared.
                QVERIFY(!box[3]->text().isEmpty());
                testing::prompts().expectMessage(message);
                d->cmdset_Click(0);
                VERIFY_PROMPTS_DONE();
                QCOMPARE(box[0]->text(), mv);
                for (int k = 1; k <= 3; ++k)
                    QCOMPARE(box[k]->text(), QString());
                d->cmdset_Click(1);
            });
            w->mnuPotentiometry_Click(1);
            QCOMPARE(shows, 2);
            // Only the 750 sample has a row.
            QCOMPARE(dataRows(fx).size(), 1);
            return;
        }
        // Keyboard path: 750 is taken first so that a result is on show when the refused value
        // comes.
        w->mnuPotentiometry_Click(0);
        answerSampleNumbers(&numbers);
        QCOMPARE(testing::focused(), box[0]);
        testing::type(QStringLiteral("750"));
        testing::press(Qt::Key_Return);
        QVERIFY(numbers.isEmpty());
        QVERIFY(!box[3]->text().isEmpty());
        testing::prompts().expectMessage(message);
        testing::type(mv);
        testing::press(Qt::Key_Return);
        VERIFY_PROMPTS_DONE();
        QCOMPARE(box[0]->text(), mv);
        for (int k = 1; k <= 3; ++k)
            QCOMPARE(box[k]->text(), QString());
        QCOMPARE(dataRows(fx).size(), 1);
    }

    // Open > Data Table over rows not yet saved: the save question first; a
    // cancelled or refused file leaves the rows and their unsaved state, so Back
    // still asks and saves them; only a file read whole replaces them.
    void openDataTableOverUnsavedRows_data()
    {
        QTest::addColumn<QString>("file"); // empty: cancelled
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        QByteArray binary;
        // 4096 bytes of a repeating byte pattern, written as the file that Open refuses.
        for (int i = 0; i < 4096; ++i)
            binary += char(i * 7);
        QTest::newRow("cancelled") << QString() << QByteArray() << QString();
        // %1 is filled with the file's full path in the test.
        QTest::newRow("refused") << "binary.tab" << binary << "Error321Opening%1:Invalid file format.";
        QTest::newRow("read") << "other.tab" << QByteArray() << QString();
    }
    void openDataTableOverUnsavedRows()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        testing::Fixture fx;
        fmISEcli* w = keyboardSeriesUnsaved(fx);
        QVERIFY(w);
        QStringList numbers{QStringLiteral("S1"), QStringLiteral("S2"), QStringLiteral("S3"), QStringLiteral("S4")};
        answerSampleNumbers(&numbers);
        // Three rows, S1 to S3; S4 is kept for the sample typed after the Open.
        for (const char* mv : {"1000", "750", "500"}) {
            testing::type(QLatin1String(mv));
            testing::press(Qt::Key_Return);
        }
        const QStringList rows = dataRows(fx);
        QCOMPARE(rows.size(), 3);
        const bool read = file == QLatin1String("other.tab");
        QStringList otherRows;
        if (read) {
            // Another series, saved earlier.
            QByteArray other = tables::fileBytesToSave(table(fx)->table());
            // The other file is this series saved with S2 renamed X2, so a read shows otherRows.
            other.replace("\tS2\t", "\tX2\t");
            fx.writeFile(file, other);
            otherRows = rows;
            otherRows[1].replace(QLatin1String("\tS2\t"), QLatin1String("\tX2\t"));
        } else if (!bytes.isEmpty()) {
            fx.writeFile(file, bytes);
        }
        // The table window is hidden before Open; it comes into view only when a file is read
        // whole.
        QVERIFY(!fx.registry().isVisible(QStringLiteral("frmQSave")));

        testing::prompts()
            .expectMessage(QStringLiteral("Would you like to save the data table?"), plat::Answer::No)
            .expectOpenFile(file.isEmpty() ? QString() : fx.path(file));
        // Only the refused file raises an error message, after the open dialog.
        if (!message.isEmpty())
            testing::prompts().expectMessage(message.arg(fx.path(file)));
        w->ui().mnuOpen[1]->trigger();
        VERIFY_PROMPTS_DONE();
        // Cancelled or refused: rows and table-in-use stay; read: the file's rows replace them and
        // the table is no longer in use.
        QCOMPARE(dataRows(fx), read ? otherRows : rows);
        QCOMPARE(int(core::state().table.TableInUse), read ? 0 : 1);
        QCOMPARE(fx.registry().isVisible(QStringLiteral("frmQSave")), read);

        // Typed on after the detour: the sample follows the rows on show.
        plat::windows().hide(QStringLiteral("frmQSave"));
        // The table window is hidden so that the series window can be made active again.
        QVERIFY(testing::showActive(w));
        testing::clickOn(w->ui().txtT[0]);
        testing::press(Qt::Key_Home);
        testing::press(Qt::Key_End, Qt::ShiftModifier);
        testing::type(QStringLiteral("600"));
        testing::press(Qt::Key_Return);
        // Either way the next sample becomes row 4 with S4.
        QCOMPARE(dataRows(fx).size(), 4);
        QVERIFY(dataRows(fx).last().startsWith(QLatin1String(" 4\tS4\t09:30\t600\t")));

        // Back asks about the rows on show; after an Open they go back into the file read.
        testing::prompts().expectMessage(QStringLiteral("Would you like to save the data table?"), plat::Answer::Yes);
        // Without a read the save dialog asks for a name; after a read the rows go back into the
        // file read, with no dialog.
        if (!read)
            testing::prompts().expectSaveFile(fx.path(QStringLiteral("kept")));
        const QStringList shown = dataRows(fx);
        w->ui().mnumain->trigger();
        VERIFY_PROMPTS_DONE();
        const QByteArray saved = fx.readFile(read ? file : QStringLiteral("kept.tab"));
        // Each row on show must appear in the saved file as a CR LF line.
        for (const QString& r : shown)
            QVERIFY2(saved.contains((r + QStringLiteral("\r\n")).toLatin1()), qPrintable(r));
        QVERIFY(!fx.registry().isLoaded(kWindow));
    }

    // A quick-save file that cannot be written is reported once, at the first
    // sample; the next samples go on without a message, and leaving says that the
    // rows are in no file and offers another.
    void unwritableQuickSaveFile_data()
    {
        QTest::addColumn<bool>("diskFull"); // otherwise the folder is a file
        QTest::addColumn<bool>("saveElsewhere");
        QTest::newRow("folder is a file, saved elsewhere") << false << true;
        QTest::newRow("disk full, saved elsewhere") << true << true;
        QTest::newRow("folder is a file, let go") << false << false;
    }
    void unwritableQuickSaveFile()
    {
        QFETCH(bool, diskFull);
        QFETCH(bool, saveElsewhere);
        testing::Fixture fx;
        testing::linearCalciumCalibration();
        fmISEcli* w = showWindow(fx);
        QVERIFY(testing::showActive(w));
        // A plain file named notafolder, so a path beneath it cannot be created.
        fx.writeFile(QStringLiteral("notafolder"), "x");
        const QString bad = fx.path(diskFull ? QStringLiteral("run1.TAB") : QStringLiteral("notafolder/run1.TAB"));
        testing::prompts().expectMessage(kQuickSave, plat::Answer::Yes).expectSaveFile(bad);
        w->mnuPotentiometry_Click(0);
        VERIFY_PROMPTS_DONE();
        QStringList numbers{QStringLiteral("S1"), QStringLiteral("S2"), QStringLiteral("S3")};
        answerSampleNumbers(&numbers);
        {
            // The full-disk condition lasts only for this block and ends before the save
            // elsewhere.
            std::optional<testing::DiskFull> full;
            if (diskFull)
                full.emplace(10);
            // One error message for the three samples, naming the error and the path and saying
            // that readings go on.
            testing::prompts().expectMessage(
                (diskFull ? "Error61Saving" + bad + ":Disk full." : "Error75Saving" + bad + ":Path/File access error.")
                + QStringLiteral(" The readings go on and are kept; you can save them in another file at the end."));
            for (const char* mv : {"1000", "750", "500"}) {
                testing::type(QLatin1String(mv));
                testing::press(Qt::Key_Return);
                // Checked after every sample, so the second and third raise no new message.
                VERIFY_PROMPTS_DONE();
            }
        }
        // Two messages in all: the quick-save question and the single error, the last under the
        // application title.
        QCOMPARE(testing::prompts().messages.size(), 2);
        QCOMPARE(testing::prompts().messages.last().title, plat::kAppTitle);
        QVERIFY(numbers.isEmpty());
        const QStringList rows = dataRows(fx);
        QCOMPARE(rows.size(), 3);
        // The failed path is never created, whatever the cause.
        QVERIFY(!QFileInfo::exists(bad));

        // Leaving asks the not-saved question, not the plain save question.
        testing::prompts().expectMessage(tables::kNotSavedQuestion,
                                         saveElsewhere ? plat::Answer::Yes : plat::Answer::No);
        if (saveElsewhere)
            testing::prompts().expectSaveFile(fx.path(QStringLiteral("elsewhere")));
        w->ui().mnumain->trigger();
        VERIFY_PROMPTS_DONE();
        QVERIFY(!fx.registry().isLoaded(kWindow));
        if (saveElsewhere) {
            const QByteArray saved = fx.readFile(QStringLiteral("elsewhere.tab"));
            for (const QString& r : rows)
                QVERIFY2(saved.contains((r + QStringLiteral("\r\n")).toLatin1()), qPrintable(r));
        }
    }

    // A file viewed in the table window while a keyboard series has unsaved rows:
    // the next sample follows the series' rows, and leaving saves the series into
    // a file asked for, never over the viewed file.
    void sampleWhileAFileIsViewedFollowsTheSeries()
    {
        testing::Fixture fx;
        testing::linearCalciumCalibration();
        fmISEcli* w = showWindow(fx);
        QVERIFY(testing::showActive(w));
        core::state().table.QuickSavePath = QLatin1String(core::kNotSavedPath);
        w->mnuPotentiometry_Click(0);
        QStringList numbers{QStringLiteral("S1"), QStringLiteral("S2"), QStringLiteral("S3")};
        answerSampleNumbers(&numbers);
        for (const char* mv : {"1000", "750"}) {
            testing::type(QLatin1String(mv));
            testing::press(Qt::Key_Return);
        }
        const QStringList series = dataRows(fx);
        // The viewed file is this series saved with S1 renamed OLD, so the grid shows which rows
        // are on display.
        QByteArray viewed = tables::fileBytesToSave(table(fx)->table());
        viewed.replace("\tS1\t", "\tOLD\t");
        fx.writeFile(QStringLiteral("viewed.tab"), viewed);
        testing::prompts().expectOpenFile(fx.path(QStringLiteral("viewed.tab")));
        // Opens the viewed file from the table window's own File menu.
        table(fx)->mnuFile_Click(0);
        VERIFY_PROMPTS_DONE();
        QVERIFY(dataRows(fx).first().contains(QLatin1String("\tOLD\t")));

        QVERIFY(testing::showActive(w));
        testing::clickOn(w->ui().txtT[0]);
        testing::press(Qt::Key_Home);
        testing::press(Qt::Key_End, Qt::ShiftModifier);
        testing::type(QStringLiteral("500"));
        testing::press(Qt::Key_Return);
        QVERIFY(numbers.isEmpty());
        const QStringList rows = dataRows(fx);
        // After the sample the grid holds the series' two rows again, followed by the new S3 row.
        QCOMPARE(rows.mid(0, 2), series);
        QVERIFY(rows.value(2).startsWith(QLatin1String(" 3\tS3\t09:30\t500\t")));

        testing::prompts()
            .expectMessage(QStringLiteral("Would you like to save the data table?"), plat::Answer::Yes)
            .expectSaveFile(fx.path(QStringLiteral("series")));
        w->ui().mnumain->trigger();
        VERIFY_PROMPTS_DONE();
        // The viewed file is left byte for byte as written.
        QCOMPARE(fx.readFile(QStringLiteral("viewed.tab")), viewed);
        const QByteArray saved = fx.readFile(QStringLiteral("series.tab"));
        for (const QString& r : rows)
            QVERIFY2(saved.contains((r + QStringLiteral("\r\n")).toLatin1()), qPrintable(r));
    }

    // An on-line series from the keyboard: Enter pressed while Ok still waits for
    // the showing's first reading (the focus on Cancel) waits for Ok and never ends
    // the series; the next Enter takes the reading, and each sample has its row.
    void onLineSeriesEnterInFirstSecond()
    {
        testing::Fixture fx;
        testing::linearCalciumCalibration();
        auto& st = core::state();
        // ASD 0 and a one-reading average: one Enter takes a reading once Ok is enabled.
        st.hw.ASD = 0;
        st.readings.AverageCount = 1;
        fmISEcli* w = showWindow(fx);
        st.table.QuickSavePath = QLatin1String(core::kNotSavedPath);
        int shows = 0;
        QStringList numbers{QStringLiteral("S1"), QStringLiteral("S2")};
        // Two showings take a reading each, S1 and S2 following them; the third is ended by
        // Escape.
        answerSampleNumbers(&numbers, [&](frmPtset* d) {
            ++shows;
            QVERIFY(testing::showActive(d));
            if (shows == 3) {
                testing::press(Qt::Key_Escape);
                return;
            }
            // Ok is still disabled: both Enters reach the Cancel button's focus and neither closes
            // the dialog.
            QVERIFY(!d->ui().cmdset[0]->isEnabled());
            testing::press(Qt::Key_Return);
            testing::press(Qt::Key_Return);
            QVERIFY(d->isVisible());
            QCOMPARE(d->outcome(), frmPtset::Outcome::Open);
            frame(shows == 1 ? 1000 : 500, 75);
            d->Timer1_Timer();
            // The first frame enables Ok and moves the focus to it, so the next Enter takes the
            // reading.
            QCOMPARE(testing::focused(), d->ui().cmdset[0]);
            testing::press(Qt::Key_Return);
            QCOMPARE(d->outcome(), frmPtset::Outcome::Taken);
        });
        w->mnuPotentiometry_Click(1);
        QCOMPARE(shows, 3);
        QVERIFY(numbers.isEmpty());
        const QStringList rows = dataRows(fx);
        QCOMPARE(rows.size(), 2);
        QVERIFY(rows[0].startsWith(QStringLiteral(" 1\tS1\t09:30\t1000.00\t")));
        QVERIFY(rows[1].startsWith(QStringLiteral(" 2\tS2\t09:30\t500.00\t")));
        // The series ends with no active form and the dialog unloaded.
        QCOMPARE(int(st.nav.ActiveFormNumber), 0);
        QVERIFY(!fx.registry().isLoaded(QStringLiteral("frmPtset")));
    }

    void readingForAnAdditionScreen()
    {
        testing::Fixture fx;
        auto& st = core::state();
        // The dialog is loaded on its own with these navigation values, outside any series.
        st.nav.MethodIndex = 2;
        st.nav.ActiveFormNumber = 23;
        st.hw.ASD = -1;
        frmPtset* d = frmPtset::load();
        // A minimal reading client that records the temperature text it is given and reports
        // colour 15.
        struct Boxes : ReadingClient {
            QString celsius;
            void showSampleTemperature(const QString& c, int) override { celsius = c; }
            int sampleTemperatureColour() const override { return 15; }
            QString sampleTemperatureText() const override { return celsius; }
        } boxes;
        // The default temperature in entry 1 is what the dialog hands to the client here.
        st.hw.DefaultTemperatures[1] = QStringLiteral("22");
        d->setClient(&boxes);
        // The caller's own text, returned unchanged when the dialog is cancelled.
        st.reading.ReadingResult = QStringLiteral("12.5");
        st.reading.ContinueAcquisition = true;
        // The handler feeds one frame, lets the timer read it and takes it with Ok.
        fx.onModal([](plat::Form* f) {
            auto* dlg = qobject_cast<frmPtset*>(f);
            frame(-120.25f, 75);
            dlg->Timer1_Timer();
            dlg->cmdset_Click(0);
        });
        // The returned reading carries two decimals; the dialog stays loaded afterwards.
        QCOMPARE(fncShowReadingDialog(), QStringLiteral("-120.25"));
        QCOMPARE(boxes.celsius, QStringLiteral("22"));
        QVERIFY(fx.registry().isLoaded(QStringLiteral("frmPtset")));
        // Cancel hands back the caller's own text and ends the acquisition.
        st.reading.ReadingResult = QStringLiteral("12.5");
        fx.onModal([](plat::Form* f) { qobject_cast<frmPtset*>(f)->cmdset_Click(1); });
        QCOMPARE(fncShowReadingDialog(), QStringLiteral("12.5"));
        QVERIFY(!st.reading.ContinueAcquisition);
        // Cancel leaves the caller's form number as it was.
        QCOMPARE(int(st.nav.ActiveFormNumber), 23);
        // Escape is the dialog's Cancel.
        st.reading.ContinueAcquisition = true;
        // Escape sent to the dialog itself gives the same outcome as the Cancel button.
        fx.onModal([](plat::Form* f) { QTest::keyClick(f, Qt::Key_Escape); });
        QCOMPARE(fncShowReadingDialog(), QStringLiteral("12.5"));
        QVERIFY(!st.reading.ContinueAcquisition);
    }
};

PELLARO_TEST(PotentiometryTest);
#include "tst_potentiometry.moc"
