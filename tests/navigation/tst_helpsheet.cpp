/*
 * Exercises the help sheet and its note pad. Navigation flags, a method index plus stage flags,
 * choose a topic; ShowHelpSheet opens the frminfo form, and its page-turn image opens frminfo2
 * with the rest of the text. Expected text comes from helpTextLines and is compared with what the
 * sheet canvases record, so each drawn line is checked by position, font and colour. The note
 * tests type real keys, press Back and compare the note file byte for byte, including the cases
 * where the file cannot be read or written.
 */
#include "calculators/windows/frmselity.h"
#include "core/helpsheet.h"
#include "core/windows/frminfo.h"
#include "navsupport.h"
#include "platform/showntext.h"
#include "tests/common/userinput.h"
#include "tests/common/writefault.h"

#include <QApplication>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QTextCursor>
#include <optional>
#include <ctime>

using namespace core;
using namespace navtest;

namespace {

// Sets the flags a topic needs and opens its sheet, returning the frminfo looked up by name in the
// global registry. Stage flags are only set, never cleared, and IseStage[1] is always written, so
// passing nothing leaves IseStage[1] at 0. Every caller runs StartUp first.
frminfo* openSheet(int methodIndex, std::initializer_list<int> phStages = {}, bool iseStage = false)
{
    NavigationState& nav = state().nav;
    nav.MethodIndex = qint16(methodIndex);
    for (int k : phStages)
        nav.PhStage[std::size_t(k)] = 1;
    nav.IseStage[1] = iseStage ? 1 : 0;
    ShowHelpSheet();
    return plat::FormRegistry::instance().findAs<frminfo>(QStringLiteral("frminfo"));
}

// Keeps only the text-drawing operations; the record exists only because initTestCase turned
// record keeping on.
QList<plat::RecordingSurface::Op> drawnTexts(plat::TwipsCanvas* canvas)
{
    return canvas->record()->ofKind(plat::RecordingSurface::Op::Text);
}

} // namespace

class HelpSheetTest : public QObject {
    Q_OBJECT
private slots:
    // Canvases keep drawing records only while this is on; cleanupTestCase switches it off so the
    // setting does not outlast this class.
    void initTestCase() { plat::TwipsCanvas::setKeepRecords(true); }
    void cleanupTestCase() { plat::TwipsCanvas::setKeepRecords(false); }

    // Each row names a topic and pH stage, how many lines its help text has, which line indexes
    // are blank, and the exact first line.
    void texts_data()
    {
        QTest::addColumn<int>("topic");
        QTest::addColumn<int>("stage");
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<int>>("empty");
        QTest::addColumn<QString>("first");
        // Topics 2 and 3 open with the same sentence, so those rows share it.
        const QString addition = QStringLiteral("Please complete all the boxes provided, and remember to press Enter after");
        QTest::newRow("0") << 0 << 0 << 11 << QList<int>{4, 7}
                           << "Please enter the various parameters required for the calibration graph.  Either "
                              "accept the default";
        QTest::newRow("1") << 1 << 0 << 19 << QList<int>{5, 9, 11, 14}
                           << "The Potentiometry/Measurement screen is the main working area for ISE measurements. "
                              "Once a calibration";
        QTest::newRow("2") << 2 << 0 << 11 << QList<int>{2, 7} << addition;
        QTest::newRow("3") << 3 << 0 << 11 << QList<int>{2, 5, 9, 10} << addition;
        QTest::newRow("4") << 4 << 0 << 11 << QList<int>{6, 9, 10}
                           << "Select the ion in which you are interested and type in an expected / arbitrary ppm "
                              "value";
        QTest::newRow("5") << 5 << 0 << 21 << QList<int>{6, 11, 14, 18}
                           << "To convert from ppm to moles, or vice verce, please select an ion from the drop-down";
        QTest::newRow("6") << 6 << 0 << 19 << QList<int>{3, 5, 7, 9, 11, 15, 17}
                           << "Select an ion from the 'ion box' and type in an estimate of the Ionic Strength of the "
                              "solution.";
        // For topic 7 the stage column picks one of four texts; every other topic is read at stage
        // 0.
        QTest::newRow("7.1") << 7 << 1 << 12 << QList<int>{1, 4, 10, 11}
                             << "For 2 channel interfaces, you have the option to connect and calibrate one or two pH "
                                "electrodes.";
        QTest::newRow("7.2") << 7 << 2 << 36 << QList<int>{14}
                             << "The pH meter will continuously display the pH value of any solution in which the "
                                "electrode(s) are immersed";
        QTest::newRow("7.3") << 7 << 3 << 7 << QList<int>{4, 5, 6}
                             << "Please select your options for the various parameters to set up your continuous "
                                "recording";
        QTest::newRow("7.4") << 7 << 4 << 7 << QList<int>{2, 6}
                             << "Select the Options menu to view the data table, or to change the pH scale or the "
                                "number of";
    }
    void texts()
    {
        QFETCH(int, topic);
        QFETCH(int, stage);
        QFETCH(int, count);
        QFETCH(QList<int>, empty);
        QFETCH(QString, first);
        const QStringList lines = helpTextLines(topic, stage);
        QCOMPARE(lines.size(), count);
        QCOMPARE(lines.first(), first);
        for (int i = 0; i < count; ++i)
            QVERIFY2(lines[i].isEmpty() == empty.contains(i), qPrintable(QString::number(i)));
    }

    void quotedLines()
    {
        const QStringList standard = helpTextLines(2, 0);
        QVERIFY(standard.contains(QStringLiteral("Avoid adding less than 10% of the sample volume.")));
        QVERIFY(standard.contains(
            QStringLiteral("The dilution effect of the standard added to the sample is necessary for good precision.")));
        const QStringList sample = helpTextLines(3, 0);
        // The sample-addition text is searched as one joined string, so the 10% advice must not
        // appear in it anywhere.
        QVERIFY(!sample.join(QString()).contains(QLatin1String("10% of the sample")));
        QVERIFY(helpTextLines(6, 0).contains(QStringLiteral("Ionic Strength (I) = 0.5 * Sum(Ci * Zi *Zi).")));
        const QStringList ph = helpTextLines(7, 2);
        QCOMPARE(ph[15], QStringLiteral("Hints for making a good pH Measurement: "));
        QCOMPARE(ph[26], QStringLiteral("Testing of pH Electrodes"));
        QCOMPARE(ph[27], QStringLiteral("1. When immersed in pH 7 buffer the absolute potential value must be in the range of +/-25mV."));
        QCOMPARE(ph[30], QStringLiteral("   1 min (maximum change of 1 mV to the final value)."));
        QCOMPARE(ph[31], QStringLiteral("Storage of Combination Electrodes"));
    }

    // Each row gives the caption, the note file, how many lines page 1 draws, their font size, the
    // y of the first line, the x of every later line, the gap added to each line's height, and
    // whether the page-turn image shows.
    void sheets_data()
    {
        QTest::addColumn<int>("topic");
        QTest::addColumn<QList<int>>("stages");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("page1Lines");
        QTest::addColumn<double>("points");
        QTest::addColumn<int>("firstY");
        QTest::addColumn<int>("nextX");
        QTest::addColumn<int>("gap");
        QTest::addColumn<bool>("page2");
        QTest::newRow("calibration") << 0 << QList<int>{} << "Calibration  Help Sheet and Note pad" << "info0.txt" << 11
                                     << 8.25 << 2900 << 200 << 60 << false;
        QTest::newRow("potentiometry") << 1 << QList<int>{} << "Direct Potentiometry  Help Sheet and Note pad"
                                       << "info1.txt" << 11 << 8.25 << 2900 << 200 << 60 << true;
        QTest::newRow("selectivity") << 4 << QList<int>{} << "Selectivity  Help Sheet and Note pad" << "info4.txt" << 11
                                     << 8.25 << 2900 << 200 << 60 << false;
        QTest::newRow("pH calibration") << 7 << QList<int>{1} << "pH Measurement  Help Sheet and Note pad"
                                        << "info7.txt" << 12 << 8.25 << 3000 << 200 << 60 << false;
        QTest::newRow("pH display") << 7 << QList<int>{1, 2} << "pH Measurement  Help Sheet and Note pad"
                                    << "info8.txt" << 12 << 8.25 << 3000 << 200 << 60 << true;
        // With method 7 and no stage flag set, the sheet is expected to show the display-stage
        // text and use info8.txt, as stages 1 and 2 do.
        QTest::newRow("pH, no stage: measurement help") << 7 << QList<int>{} << "pH Measurement  Help Sheet and Note pad"
                                                        << "info8.txt" << 12 << 8.25 << 3000 << 200 << 60 << true;
        // The recording stages draw only 7 lines on page 1, in a larger 9.75 point font with wider
        // spacing.
        QTest::newRow("recording set-up") << 7 << QList<int>{3} << "pH Measurement  Help Sheet and Note pad"
                                          << "info9.txt" << 7 << 9.75 << 3000 << 240 << 200 << false;
        QTest::newRow("recording") << 7 << QList<int>{3, 4} << "pH Measurement  Help Sheet and Note pad"
                                   << "info10.txt" << 7 << 9.75 << 3000 << 240 << 200 << false;
    }
    void sheets()
    {
        QFETCH(int, topic);
        QFETCH(QList<int>, stages);
        QFETCH(QString, caption);
        QFETCH(QString, file);
        QFETCH(int, page1Lines);
        QFETCH(double, points);
        QFETCH(int, firstY);
        QFETCH(int, nextX);
        QFETCH(int, gap);
        QFETCH(bool, page2);
        testing::Fixture fx;
        StartUp();
        NavigationState& nav = state().nav;
        nav.MethodIndex = qint16(topic);
        for (int k : stages)
            nav.PhStage[std::size_t(k)] = 1;
        ShowHelpSheet();
        auto* sheet = fx.registry().findAs<frminfo>(QStringLiteral("frminfo"));
        QVERIFY(sheet && sheet->isVisible());
        QCOMPARE(sheet->windowTitle(), caption);
        QVERIFY(sheet->cmdback->isEnabled());
        // notePadPath must be the row's file inside the fixture folder, e.g. info7.txt for pH
        // stage 1.
        QCOMPARE(sheet->notePadPath, fx.path(file));
        // Image1 is the page-turn control; it shows only for topics whose text runs on to a second
        // page.
        QCOMPARE(!sheet->Image1->isHidden(), page2);
        QCOMPARE(sheet->geometry(), QRect(px(1080), px(810), px(9840), px(7380)));

        const auto drawn = drawnTexts(sheet->canvas);
        // The note-pad heading is recorded as one more text after the page-1 lines.
        QCOMPARE(drawn.size(), page1Lines + 1); // and the note-pad heading
        // Expected lines come from the topic and stage the sheet itself recorded, not from the
        // row, so the no-stage row is checked against the stage the sheet chose.
        const QStringList lines = helpTextLines(sheet->sheet.topic, sheet->sheet.phStage);
        const double step = printedLineHeight(points) + gap;
        for (int i = 0; i < page1Lines; ++i) {
            QCOMPARE(drawn[i].text, lines[i]);
            // Only the first line starts at x 240; the rest start at the row's nextX.
            QCOMPARE(drawn[i].x1, double(i == 0 ? 240 : nextX));
            QCOMPARE(drawn[i].y1, firstY + i * step);
            QCOMPARE(drawn[i].font.points, points);
            QCOMPARE(drawn[i].colour, 0);
        }
        // The heading is recorded last, at 240,40 in 9.75 points, in the palette colour whose RGB
        // is 0x800000, while body lines use colour 0.
        const auto& heading = drawn.last();
        QCOMPARE(heading.text, kNotePadHeading);
        QCOMPARE(heading.x1, 240.0);
        QCOMPARE(heading.y1, 40.0);
        QCOMPARE(heading.font.points, 9.75);
        QCOMPARE(plat::paletteRgb(heading.colour), 0x800000u);
    }

    // first and last are the help-text indexes page 2 shows, running from the line after page 1 to
    // the end: potentiometry draws 11 lines on page 1 and has 19 in all, so page 2 shows 11 to 18.
    void secondPage_data()
    {
        QTest::addColumn<int>("topic");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::newRow("potentiometry") << 1 << 11 << 18;
        QTest::newRow("conversion") << 5 << 11 << 20;
        QTest::newRow("activity") << 6 << 11 << 18;
        QTest::newRow("pH display") << 7 << 12 << 35;
    }
    void secondPage()
    {
        QFETCH(int, topic);
        QFETCH(int, first);
        QFETCH(int, last);
        testing::Fixture fx;
        StartUp();
        // Method 7 needs stage flag 2 to reach the display text, the only pH text with a second
        // page.
        frminfo* sheet = openSheet(topic, topic == 7 ? std::initializer_list<int>{2} : std::initializer_list<int>{});
        sheet->Image1->click();
        auto* page2 = fx.registry().findAs<frminfo2>(QStringLiteral("frminfo2"));
        QVERIFY(page2 && page2->isVisible() && !page2->Image1->isHidden());
        QCOMPARE(page2->windowTitle(), sheet->windowTitle());
        const auto drawn = drawnTexts(page2->canvas);
        const QStringList lines = helpTextLines(sheet->sheet.topic, sheet->sheet.phStage);
        QCOMPARE(drawn.size(), last - first + 1);
        const double step = printedLineHeight(8.25) + 60;
        // Page 2 starts at y 80 and steps by printedLineHeight(8.25) + 60 per line, its first line
        // at x 240 and the rest at 200.
        for (int i = first; i <= last; ++i) {
            const auto& op = drawn[i - first];
            QCOMPARE(op.text, lines[i]);
            QCOMPARE(op.x1, double(i == first ? 240 : 200));
            QCOMPARE(op.y1, 80 + (i - first) * step);
            // Only the three pH display headings are underlined; every other line checked here
            // must not be.
            QCOMPARE(op.font.underline, topic == 7 && (i == 15 || i == 26 || i == 31));
        }
        // Page 1 and page 2 close separately.
        sheet->cmdback->click();
        // Page 2 must still be on show after page 1's Back; its own Image1 click then unloads it.
        QVERIFY(fx.registry().isVisible(QStringLiteral("frminfo2")));
        page2->Image1->click();
        QVERIFY(!fx.registry().isLoaded(QStringLiteral("frminfo2")));
    }

    // Enter on the focused page turn turns the page, as Space and a click do.
    void pageTurnTakesEnter()
    {
        testing::Fixture fx;
        StartUp();
        frminfo* sheet = openSheet(1);
        QVERIFY(testing::showActive(sheet));
        sheet->Image1->setFocus(Qt::TabFocusReason);
        QCOMPARE(testing::focused(), static_cast<QWidget*>(sheet->Image1));
        // Return is used on page 1 and keypad Enter on page 2, so both keys are covered.
        testing::press(Qt::Key_Return);
        auto* page2 = fx.registry().findAs<frminfo2>(QStringLiteral("frminfo2"));
        QVERIFY(page2 && page2->isVisible());
        // Activation of the new window arrives through the event loop, so the check waits for it.
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(page2));
        page2->Image1->setFocus(Qt::TabFocusReason);
        testing::press(Qt::Key_Enter);
        QVERIFY(!fx.registry().isLoaded(QStringLiteral("frminfo2")));
    }

    void typedNoteIsSaved()
    {
        testing::Fixture fx;
        StartUp();
        frminfo* sheet = openSheet(3);
        QVERIFY(sheet->txtinfo->toPlainText().isEmpty());
        // This topic starts with no note file; typing and Back must create info3.txt.
        QVERIFY(!QFile::exists(fx.path(QStringLiteral("info3.txt"))));
        QTest::keyClicks(sheet->txtinfo, QStringLiteral("Sample A at 21 \u00b0C"));
        QTest::keyClick(sheet->txtinfo, Qt::Key_Return);
        QTest::keyClicks(sheet->txtinfo, QStringLiteral("second line"));
        sheet->cmdback->click();
        QVERIFY(!fx.registry().isLoaded(QStringLiteral("frminfo")));
        // The degree sign is written as the single Latin-1 byte 0xB0, lines are joined with CRLF,
        // and the last line also ends in CRLF.
        QCOMPARE(fx.readFile(QStringLiteral("info3.txt")), QByteArray("Sample A at 21 \xb0" "C\r\nsecond line\r\n"));
    }

    void noteSurvivesOpenings()
    {
        testing::Fixture fx;
        StartUp();
        const QByteArray note("Buffer lot 4711\r\nRinse twice\r\n");
        fx.writeFile(QStringLiteral("info8.txt"), note);
        // Ten open-and-Back rounds must each show the stored note and leave its bytes and the
        // message list untouched.
        for (int i = 0; i < 10; ++i) {
            frminfo* sheet = openSheet(7, {2});
            // The file's CRLF breaks show as LF, with no break after the last line.
            QCOMPARE(sheet->txtinfo->toPlainText(), QStringLiteral("Buffer lot 4711\nRinse twice"));
            sheet->cmdback->click();
            // Processes pending deferred deletions, so a form closed with deleteLater is destroyed
            // before the next round opens the sheet again.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        QCOMPARE(fx.readFile(QStringLiteral("info8.txt")), note);
        QVERIFY(testing::prompts().messages.isEmpty());
    }

    // Opening and leaving the note pad without typing leaves its file byte for
    // byte, whatever its line ends and blanks.
    void untouchedNoteKeepsItsBytes_data()
    {
        // Each row holds bytes that a save would change: typed notes are written with CRLF and a
        // final line end, so LF-only or unended files would differ if Back rewrote an untouched
        // note.
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("no-break spaces") << QByteArray("pH 7\xa0\xa0" "buffer at 25\xa0\xb0" "C\r\n");
        QTest::newRow("line feeds alone") << QByteArray("first\nsecond\n");
        QTest::newRow("no end of last line") << QByteArray("first\r\nsecond");
        QTest::newRow("empty lines at the end") << QByteArray("first\r\n\r\n\r\n");
        QTest::newRow("tabs and blanks") << QByteArray("\tcol 1\t  col 2  \r\n");
    }
    void untouchedNoteKeepsItsBytes()
    {
        QFETCH(QByteArray, bytes);
        testing::Fixture fx;
        StartUp();
        // The selectivity note is opened and left with no input; the file must be unchanged and no
        // message shown.
        fx.writeFile(QStringLiteral("info4.txt"), bytes);
        frminfo* sheet = openSheet(4);
        sheet->cmdback->click();
        QVERIFY(!fx.registry().isLoaded(QStringLiteral("frminfo")));
        QCOMPARE(fx.readFile(QStringLiteral("info4.txt")), bytes);
        QVERIFY(testing::prompts().messages.isEmpty());
    }

    // Text typed next to a no-break space keeps it in the file.
    void typedNoteKeepsNoBreakSpaces()
    {
        testing::Fixture fx;
        StartUp();
        fx.writeFile(QStringLiteral("info4.txt"), "25\xa0\xb0" "C\r\n");
        frminfo* sheet = openSheet(4);
        QVERIFY(testing::showActive(sheet));
        sheet->txtinfo->setFocus();
        sheet->txtinfo->moveCursor(QTextCursor::End);
        // Input goes through key events, so the edit receives it as typing rather than as a
        // programmatic change.
        testing::type(QStringLiteral(" ok"));
        testing::clickOn(sheet->cmdback);
        QVERIFY(!fx.registry().isLoaded(QStringLiteral("frminfo")));
        // The 0xA0 byte stays in the saved file instead of becoming a plain blank.
        QCOMPARE(fx.readFile(QStringLiteral("info4.txt")), QByteArray("25\xa0\xb0" "C ok\r\n"));
    }

    // A note typed into keeps the form its file came in, marks and all: a marked
    // UTF-8 file stays marked although its text fits Latin-1, and a note that
    // begins with the character U+FEFF (a second mark) keeps it.
    void typedNoteKeepsItsFileForm_data()
    {
        // before is the file, shown is the text the pad must display, and after is the file once "
        // ok" is typed at the end.
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("marked UTF-8 that fits Latin-1")
            << QByteArray("\xef\xbb\xbf" "25\xc2\xb0" "C\r\n") << QStringLiteral("25\u00b0C")
            << QByteArray("\xef\xbb\xbf" "25\xc2\xb0" "C ok\r\n");
        // A mark followed by Latin-1 bytes, here 0xB0 alone for the degree sign, shows the same
        // text and is saved back in that mixed form.
        QTest::newRow("marked Latin-1") << QByteArray("\xef\xbb\xbf" "25\xb0" "C\r\n") << QStringLiteral("25\u00b0C")
                                        << QByteArray("\xef\xbb\xbf" "25\xb0" "C ok\r\n");
        // Of two marks, the first counts as the file's mark and the second shows as a leading
        // U+FEFF in the pad.
        QTest::newRow("begins with U+FEFF")
            << QByteArray("\xef\xbb\xbf\xef\xbb\xbf" "25\xc2\xb0" "C\r\n") << QStringLiteral("\ufeff" "25\u00b0C")
            << QByteArray("\xef\xbb\xbf\xef\xbb\xbf" "25\xc2\xb0" "C ok\r\n");
        QTest::newRow("Latin-1") << QByteArray("25\xb0" "C\r\n") << QStringLiteral("25\u00b0C")
                                 << QByteArray("25\xb0" "C ok\r\n");
    }
    void typedNoteKeepsItsFileForm()
    {
        QFETCH(QByteArray, before);
        QFETCH(QString, shown);
        QFETCH(QByteArray, after);
        testing::Fixture fx;
        StartUp();
        fx.writeFile(QStringLiteral("info4.txt"), before);
        frminfo* sheet = openSheet(4);
        QCOMPARE(sheet->txtinfo->toPlainText(), shown);
        QVERIFY(testing::showActive(sheet));
        testing::clickOn(sheet->txtinfo);
        sheet->txtinfo->moveCursor(QTextCursor::End);
        testing::type(QStringLiteral(" ok"));
        testing::clickOn(sheet->cmdback);
        QVERIFY(!fx.registry().isLoaded(QStringLiteral("frminfo")));
        QCOMPARE(fx.readFile(QStringLiteral("info4.txt")), after);
        frminfo* again = openSheet(4);
        // Reopening reads the saved file back as the same text plus the typed word.
        QCOMPARE(again->txtinfo->toPlainText(), shown + QStringLiteral(" ok"));
        again->cmdback->click();
    }

    // From the note, Tab (or Ctrl+Tab, as desktop text areas take it) goes on to
    // Back and Tab on to the page turn; the note holds no Tab after. The page turn
    // and Back then work by key.
    void sheetButtonsByKeyboard_data()
    {
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Tab") << int(Qt::NoModifier);
        QTest::newRow("Ctrl+Tab") << int(Qt::ControlModifier);
    }
    // The same focus walk runs for each row; only the modifiers of the Tab that leaves the note
    // differ.
    void sheetButtonsByKeyboard()
    {
        QFETCH(int, modifiers);
        const auto mods = Qt::KeyboardModifiers(modifiers);
        testing::Fixture fx;
        StartUp();
        frminfo* sheet = openSheet(1);
        QVERIFY(sheet->Image1->isVisible());
        QVERIFY(testing::showActive(sheet));
        testing::clickOn(sheet->txtinfo);
        QCOMPARE(testing::focused(), static_cast<QWidget*>(sheet->txtinfo));
        testing::type(QStringLiteral("lot 7"));
        testing::press(Qt::Key_Tab, mods);
        QCOMPARE(testing::focused(), static_cast<QWidget*>(sheet->cmdback));
        testing::press(Qt::Key_Tab);
        QCOMPARE(testing::focused(), static_cast<QWidget*>(sheet->Image1));
        // The text still reads "lot 7", so neither Tab was inserted into the note.
        QCOMPARE(sheet->txtinfo->toPlainText(), QStringLiteral("lot 7"));

        // The page turn by key, and back by key.
        testing::press(Qt::Key_Space);
        auto* page2 = fx.registry().findAs<frminfo2>(QStringLiteral("frminfo2"));
        QVERIFY(page2 && page2->isVisible());
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(page2));
        QTRY_COMPARE(testing::focused(), static_cast<QWidget*>(page2->Image1));
        // Space on page 2's Image1 closes it; page 1 must be active again with focus still on its
        // Image1.
        testing::press(Qt::Key_Space);
        QVERIFY(!fx.registry().isLoaded(QStringLiteral("frminfo2")));
        QVERIFY(testing::showActive(sheet));

        // Back to the note the other way round, a word more, and out to Back.
        QCOMPARE(testing::focused(), static_cast<QWidget*>(sheet->Image1));
        // Two backward Tabs go from the page turn through Back to the note.
        testing::press(Qt::Key_Backtab, Qt::ShiftModifier);
        testing::press(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(testing::focused(), static_cast<QWidget*>(sheet->txtinfo));
        sheet->txtinfo->moveCursor(QTextCursor::End);
        testing::type(QStringLiteral(" ok"));
        testing::press(Qt::Key_Tab, mods);
        QCOMPARE(testing::focused(), static_cast<QWidget*>(sheet->cmdback));
        testing::press(Qt::Key_Space);
        QVERIFY(!fx.registry().isLoaded(QStringLiteral("frminfo")));
        // Both pieces of typing end up as one CRLF-ended line.
        QCOMPARE(fx.readFile(QStringLiteral("info1.txt")), QByteArray("lot 7 ok\r\n"));
    }

    // A note that cannot be written (a folder that cannot exist, a full disk) is
    // reported and stays on show with what was typed; the old file stays whole,
    // and Back saves it once the file can be written.
    void failedNoteSaveKeepsTheSheet_data()
    {
        // false points the text folder under a plain file, so the save fails with error 75; true
        // keeps the folder and wraps the save in a DiskFull guard, giving error 61.
        QTest::addColumn<bool>("diskFull"); // otherwise the program folder is a file
        QTest::newRow("folder is a file") << false;
        QTest::newRow("disk full") << true;
    }
    void failedNoteSaveKeepsTheSheet()
    {
        QFETCH(bool, diskFull);
        testing::Fixture fx;
        StartUp();
        const QByteArray old("old note\r\n");
        fx.writeFile(QStringLiteral("info3.txt"), old);
        fx.writeFile(QStringLiteral("notafolder"), "x");
        // The redirected folder lies inside the file notafolder, so nothing can be created there.
        if (!diskFull)
            state().paths.TextFolder = fx.path(QStringLiteral("notafolder/"));
        frminfo* sheet = openSheet(3);
        QVERIFY(testing::showActive(sheet));
        sheet->txtinfo->setFocus();
        sheet->txtinfo->moveCursor(QTextCursor::End);
        testing::type(QStringLiteral(" and a long new line typed today"));
        const QString typed = sheet->txtinfo->toPlainText();
        // path is built after the folder change, so in the first row it points under notafolder.
        const QString path = state().paths.TextFolder + QStringLiteral("info3.txt");
        testing::prompts().expectMessage(diskFull ? "Error61Saving" + path + ":Disk full."
                                                  : "Error75Saving" + path + ":Path/File access error.");
        {
            // The guard exists only within this block, for the first Back; the later Back writes
            // without it.
            std::optional<testing::DiskFull> full;
            if (diskFull)
                full.emplace(old.size());
            testing::clickOn(sheet->cmdback);
        }
        VERIFY_PROMPTS_DONE();
        QCOMPARE(testing::prompts().messages.last().icon, plat::Icon::Warning);
        QVERIFY(fx.registry().isVisible(QStringLiteral("frminfo")));
        QCOMPARE(sheet->txtinfo->toPlainText(), typed);
        // The old note in the fixture folder keeps its bytes after the failed save.
        QCOMPARE(fx.readFile(QStringLiteral("info3.txt")), old);

        // Replacing the file with a real folder lets the second Back write to the same path.
        if (!diskFull) {
            QVERIFY(QFile::remove(fx.path(QStringLiteral("notafolder"))));
            QVERIFY(QDir(fx.folder()).mkdir(QStringLiteral("notafolder")));
        }
        testing::clickOn(sheet->cmdback);
        QVERIFY(!fx.registry().isLoaded(QStringLiteral("frminfo")));
        QFile written(path);
        QVERIFY(written.open(QIODevice::ReadOnly));
        // The saved text is the typed note in Latin-1 with a final CRLF.
        QCOMPARE(written.readAll(), typed.toLatin1() + "\r\n");
    }

    void noteStaysWithItsTopic()
    {
        // Flags changed while the sheet is open do not move the note to another file.
        testing::Fixture fx;
        StartUp();
        frminfo* sheet = openSheet(7, {3, 4});
        // Clearing the flags and switching to method 2 after opening must not move the note; it is
        // still saved to the file chosen when the sheet opened.
        state().nav.PhStage = {};
        state().nav.MethodIndex = 2;
        sheet->txtinfo->setPlainText(QStringLiteral("logged"));
        sheet->cmdback->click();
        QCOMPARE(fx.readFile(QStringLiteral("info10.txt")), QByteArray("logged\r\n"));
        // No note file for method 2 appears.
        QVERIFY(!QFile::exists(fx.path(QStringLiteral("info2.txt"))));
    }

    void unreadableNoteIsKept()
    {
        testing::Fixture fx;
        StartUp();
        // A folder named like the note makes opening fail with a warning whose text contains
        // "Opening" and the path.
        QVERIFY(QDir(fx.folder()).mkdir(QStringLiteral("info5.txt"))); // exists, cannot be read as a file
        testing::prompts().expectMessage(QStringLiteral("Opening") + fx.path(QStringLiteral("info5.txt")));
        frminfo* sheet = openSheet(5);
        VERIFY_PROMPTS_DONE();
        QCOMPARE(int(testing::prompts().messages.last().icon), int(plat::Icon::Warning));
        sheet->cmdback->click(); // nothing typed: nothing written over it
        // The folder still stands after Back, and no further message follows.
        QVERIFY(QFileInfo(fx.path(QStringLiteral("info5.txt"))).isDir());
        VERIFY_PROMPTS_DONE();
    }

    // A note file with a 10 MB line opens within a second: the line is shown cut,
    // the pad takes no typing, and Back leaves the file byte for byte.
    void longNoteLineShownCutAndKept()
    {
        testing::Fixture fx;
        StartUp();
        // 7 + 10,000,000 + 2 + 6 bytes; only the middle line is too long to show whole.
        const QByteArray note = "first\r\n" + QByteArray(10'000'000, 'x') + "\r\nlast\r\n";
        fx.writeFile(QStringLiteral("info3.txt"), note);
        testing::prompts().expectMessage(QStringLiteral("too long to show whole"));
        // Processor time, so a busy machine does not count; the bound leaves room
        // for the sanitizers of the test build.
        const std::clock_t cpu = std::clock();
        frminfo* sheet = openSheet(3);
        // grab renders the form, so laying out and painting the long text fall inside the timed
        // span.
        sheet->grab();
        // Clock ticks are converted to milliseconds and must stay under 2000.
        QCOMPARE_LT(long((std::clock() - cpu) * 1000 / CLOCKS_PER_SEC), 2000);
        VERIFY_PROMPTS_DONE();
        // The cut line keeps kShownLineLength characters followed by an ellipsis, U+2026; the
        // lines around it show in full.
        QCOMPARE(sheet->txtinfo->toPlainText(),
                 "first\n" + QString(plat::kShownLineLength, QLatin1Char('x')) + QChar(0x2026) + "\nlast");
        // The pad is read-only while a line is cut, so typing is dropped and Back has nothing new
        // to write.
        QVERIFY(sheet->txtinfo->isReadOnly());
        QVERIFY(testing::showActive(sheet));
        testing::clickOn(sheet->txtinfo);
        QCOMPARE(testing::focused(), sheet->txtinfo);
        testing::type(QStringLiteral("typed"));
        QVERIFY(!sheet->txtinfo->toPlainText().contains(QStringLiteral("typed")));
        sheet->cmdback->click();
        QVERIFY(!fx.registry().isLoaded(QStringLiteral("frminfo")));
        QCOMPARE(fx.readFile(QStringLiteral("info3.txt")), note);
    }

    void notesFromWorkingScreen()
    {
        testing::Fixture fx;
        startAtIntroduction(fx);
        // Family 2's second sub button opens the selectivity screen.
        chooseFamily(fx, 2)->ui().cmdSub[1]->click();
        auto* screen = fx.registry().findAs<calculators::frmselity>(QStringLiteral("frmselity"));
        QVERIFY(screen);
        QAction* notes = nullptr;
        // The Notes action is found by its menu text, so a change of text or mnemonic breaks the
        // lookup.
        for (QAction* a : screen->findChildren<QAction*>())
            if (a->text() == QLatin1String("&Notes"))
                notes = a;
        QVERIFY(notes);
        notes->trigger();
        auto* sheet = fx.registry().findAs<frminfo>(QStringLiteral("frminfo"));
        QVERIFY(sheet && sheet->isVisible());
        QCOMPARE(sheet->windowTitle(), QStringLiteral("Selectivity  Help Sheet and Note pad"));
        // Selectivity has no second page, matching its row in sheets_data.
        QVERIFY(sheet->Image1->isHidden());
        sheet->cmdback->click();
        QVERIFY(screen->isVisible()); // Back leaves the operator in the screen that opened it
    }
};

PELLARO_TEST(HelpSheetTest);
#include "tst_helpsheet.moc"
