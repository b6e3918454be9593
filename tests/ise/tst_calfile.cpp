/*
 * Tests the ISE calibration file commands: saving against golden files, opening, saving again, and
 * refusing bad input. Each test first creates a testing::Fixture for its files, then fills the
 * shared core::state() records with setCalibrationFor or setHardware, and queues every dialog and
 * message answer on testing::prompts() in the order the command will ask. Saving and opening then
 * run through ise::SaveCalibrationFile, ise::OpenCalibrationFile and ise::openCalibrationCommand,
 * or through the pure pair ise::readCalibrationFile and ise::calibrationFileBytes.
 * VERIFY_PROMPTS_DONE checks that every queued answer was used, and snapshot captures what a
 * refused open must leave unchanged.
 */
#include "isehelpers.h"
#include "core/filetext.h"
#include "tests/common/busywatch.h"
#include "core/numtext.h"
#include "ise/calibration.h"

#include <QFileInfo>
#include <QTest>

using namespace isetest;

namespace {

// Fills the hardware records that a save copies into the file's text lines and into calInfo:
// operator, reference type and serial, the first ISE serial, the date format and the ion. The
// temperature "25" set here is the one the two-point golden file and its store row hold.
void setHardware(const QString& operatorName, qint16 ion)
{
    auto& st = core::state();
    st.hw.Operator = operatorName;
    st.hw.ReferenceElectrode = {QStringLiteral("Ag/AgCl"), QStringLiteral("R-17")};
    st.hw.SerialNumbers[0] = QStringLiteral("ISE-204");
    st.hw.DateFormat = 0;
    // Ion 3 is reported as 'Ca' and ion 15 as 'Na' in the mismatch message of ionMismatchLoop; -1
    // gives no ion and no store row.
    st.hw.IonIndex = ion;
    st.ise.CalibrationTemperature = QStringLiteral("25");
}

// The calibrations of the three golden files, as the records hold them before saving.
void setCalibrationFor(const QString& golden)
{
    auto& st = core::state();
    auto& cal = st.ise;
    // Each branch must reproduce its golden file byte for byte, so every value here appears in
    // that file. Point lists start with a dummy 0 so point k sits at index k.
    if (golden == QLatin1String("two_points.ISE")) {
        // The operator holds a comma and double quotes, so the save's quoting of text fields is
        // part of what the golden bytes check.
        setHardware(QStringLiteral("Lee, \"Ann\""), 15);
        // The comma operator sets both range indices in one statement.
        cal.LogCRangeIndex = 0, cal.MvRangeIndex = 2;
        cal.CalibrationCount = 2;
        cal.CalibrationLogC = {0, -3, -2};
        cal.CalibrationMv = {0, 100.5f, 159.66f};
        cal.CalibrationPpm = {0, 22.99f, 229.9f};
        cal.CalibrationMolar = {0, 0.001f, 0.01f};
        cal.TotalSlope = 59.16f;
        // A non-empty NewCalibrationDate marks the calibration as set up in this run rather than
        // opened.
        cal.NewCalibrationDate = QStringLiteral("14/12/2026 09:10"); // set up in this run
    } else if (golden == QLatin1String("one_point.ISE")) {
        setHardware(QStringLiteral("Ann Lee"), 3);
        cal.LogCRangeIndex = 3, cal.MvRangeIndex = 5;
        cal.CalibrationCount = 1;
        cal.CalibrationLogC = {0, -5};
        cal.CalibrationMv = {0, -12.25f};
        cal.CalibrationPpm = {0, 0.4008f};
        cal.CalibrationMolar = {0, 1e-5f};
        cal.TotalSlope = 28.6f;
        // Opened earlier: it keeps the date and temperature it was made with.
        cal.NewCalibrationDate.clear();
        st.calInfo.CalDateTime = QStringLiteral("03/11/2026 16:45");
        st.calInfo.CalTemperature = QStringLiteral("21.5");
    } else {
        // No points and ion -1: the golden file then has only the four header lines and the six
        // text lines, ten in all.
        setHardware(QStringLiteral("Ann Lee"), -1);
        cal.CalibrationCount = 0;
        cal.LogCRangeIndex = 0, cal.MvRangeIndex = 0;
    }
}

// What a refused file must leave as it was.
QString snapshot()
{
    // The text joins, with '|', every field that an open could change, so one string comparison
    // shows whether a refused open touched anything.
    const auto& st = core::state();
    const auto& c = st.ise;
    QStringList out;
    auto nums = [](const QList<float>& v) {
        QStringList t;
        for (float f : v)
            t << QString::number(f);
        return t.join(QLatin1Char(','));
    };
    // The three model flags fold into one number, linear*100 + partly*10 + best; setFlags(0, 0, 1)
    // gives "1".
    out << QString::number(c.CalibrationCount) << nums(c.CalibrationLogC) << nums(c.CalibrationMv)
        << nums(c.CalibrationPpm) << nums(c.CalibrationMolar) << QString::number(c.TotalSlope)
        << QString::number(c.LogCRangeIndex) << QString::number(c.MvRangeIndex)
        << QString::number(c.LinearModel * 100 + c.PartlyLinearModel * 10 + c.BestFitModel)
        << c.NewCalibrationDate << QString::number(st.hw.IonIndex) << st.calInfo.CalDateTime
        << st.calInfo.CalTemperature << st.calInfo.CalOperator << st.calInfo.CalSerials[0];
    return out.join(QLatin1Char('|'));
}

// The exact warning text expected when an open is refused with the given error text;
// badFilesChangeNothing compares the shown message with it.
QString openErrorText(const QString& text, const QString& path)
{
    return QStringLiteral("Error") + text + QStringLiteral("Opening") + path + QLatin1Char(':') + text
           + QLatin1Char('.');
}

} // namespace

class CalFileTest : public QObject {
    Q_OBJECT
private slots:
    // Saving writes the golden bytes; opening them and saving again gives the same
    // bytes, an opened calibration keeping its date and temperature.
    void goldenAndRoundTrip_data()
    {
        // The expected line count follows the file layout: four header lines, four numbers per
        // point, six text lines, and a slope line in the one-point file. Two points give 4 + 8 + 6
        // = 18, one point 4 + 4 + 6 + 1 = 15, no points 4 + 6 = 10.
        QTest::addColumn<QString>("golden");
        QTest::addColumn<int>("lines");
        QTest::newRow("two points") << "two_points.ISE" << 18;
        QTest::newRow("one point, opened") << "one_point.ISE" << 15;
        QTest::newRow("no calibration") << "no_points.ISE" << 10;
    }
    void goldenAndRoundTrip()
    {
        QFETCH(QString, golden);
        QFETCH(int, lines);
        testing::Fixture fx;
        setCalibrationFor(golden);
        const QByteArray expected = testing::goldenFile(QStringLiteral("ise/golden/") + golden);
        // Counting CRLF pairs checks that the golden file uses Windows line ends throughout and
        // holds the number of lines its layout needs.
        QCOMPARE(expected.count("\r\n"), lines);

        testing::prompts().expectSaveFile(fx.path(QStringLiteral("first")));
        // The save dialog was answered with a name without a dot, so ".ISE" is appended, and the
        // file read back is "first.ISE".
        QCOMPARE(ise::SaveCalibrationFile(), ise::SaveResult::Saved);
        VERIFY_PROMPTS_DONE();
        QCOMPARE(fx.readFile(QStringLiteral("first.ISE")), expected);
        const auto req = testing::prompts().fileRequests.last();
        // The file dialog request is checked, not just the bytes: the filter and the default name
        // must be the ones shown here.
        QCOMPARE(req.filter, QStringLiteral("All Data(*.ISE)|*.ISE"));
        QCOMPARE(req.fileName, QStringLiteral("*.ISE"));

        // The pure reader gives back what the writer wrote.
        const ise::CalibrationRead read = ise::readCalibrationFile(expected);
        // read.file is empty when the bytes are refused, so it must hold a value before it is
        // dereferenced.
        QVERIFY(read.file);
        QCOMPARE(ise::calibrationFileBytes(*read.file), expected);

        // Open into other records and save again.
        const qint16 ion = core::state().hw.IonIndex;
        auto& st = core::state();
        // Wiping the count and points and setting a fresh NewCalibrationDate makes sure the open
        // replaces them rather than leaving them in place.
        st.ise.CalibrationCount = 0;
        st.ise.CalibrationLogC = {0};
        st.ise.NewCalibrationDate = QStringLiteral("01/01/2026 00:00");
        st.calInfo = {};
        st.hw.IonIndex = 7;
        testing::prompts().expectOpenFile(fx.path(QStringLiteral("first.ISE")));
        // The argument passed is 7, the same as the IonIndex just set, so no ion mismatch prompt
        // is queued for this open.
        const ise::OpenOutcome opened = ise::OpenCalibrationFile(7);
        QCOMPARE(opened.result, ise::OpenResult::Opened);
        QCOMPARE(st.hw.IonIndex, ion);
        QCOMPARE(st.ise.CalibrationCount, qint16(read.file->count));
        // After an open, the linear model is in force exactly when the file holds at least one
        // point.
        QCOMPARE(st.ise.LinearModel, qint16(read.file->count > 0 ? 1 : 0));
        QCOMPARE(st.calInfo.CalOperator, read.file->operatorName);
        // An open clears NewCalibrationDate, so the second save takes the file's date from calInfo
        // and produces the same bytes.
        QCOMPARE(st.ise.NewCalibrationDate, QString());
        // The lower-case ".ise" name has a dot, so nothing is appended and the bytes are compared
        // under that exact name.
        testing::prompts().expectSaveFile(fx.path(QStringLiteral("second.ise")));
        QCOMPARE(ise::SaveCalibrationFile(), ise::SaveResult::Saved);
        VERIFY_PROMPTS_DONE();
        QCOMPARE(fx.readFile(QStringLiteral("second.ise")), expected);
    }

    // The store row and the identification after a save, by ion.
    void savedRecords_data()
    {
        QTest::addColumn<int>("ion");
        QTest::addColumn<bool>("points");
        QTest::newRow("calcium") << 3 << true;
        // The file format accepts ion 25, while the store has only rows 0 to 24, so a save for ion
        // 25 writes no row.
        QTest::newRow("custom ion: no row") << 25 << true;
        QTest::newRow("no ion: no row") << -1 << true;
        QTest::newRow("no points: no row") << 3 << false;
    }
    void savedRecords()
    {
        QFETCH(int, ion);
        QFETCH(bool, points);
        testing::Fixture fx;
        setCalibrationFor(QStringLiteral("two_points.ISE"));
        auto& st = core::state();
        st.hw.IonIndex = qint16(ion);
        if (!points)
            st.ise.CalibrationCount = 0;
        // With DateFormat 1 the row's date field is written in a different order from the set-up's
        // day-first NewCalibrationDate.
        st.hw.DateFormat = 1;
        testing::prompts().expectSaveFile(fx.path(QStringLiteral("ca.ise")));
        QCOMPARE(ise::SaveCalibrationFile(), ise::SaveResult::Saved);
        // Only the row of the saved ion may be filled, and only when the calibration has points;
        // every other row's first field must stay empty.
        for (int r = 0; r < 25; ++r) {
            const auto& row = st.ionStore.IonCalibrations[size_t(r)];
            if (r == ion && points)
                QCOMPARE(QStringList(row.begin(), row.end()),
                         QStringList({" 59.16", "25", "77.0", "12/14/2026 09:30"}));
            else
                QVERIFY(row[0].isEmpty());
        }
        QCOMPARE(st.calInfo.CalOperator, QStringLiteral("Lee, \"Ann\""));
        QCOMPARE(st.calInfo.CalReference[1], QStringLiteral("R-17"));
        QCOMPARE(st.calInfo.CalSerials[0], QStringLiteral("ISE-204"));
        QCOMPARE(st.calInfo.CalTemperature, QStringLiteral("25"));
        // CalDateTime takes NewCalibrationDate unchanged, while the store row and the file carry
        // the date written under DateFormat 1.
        QCOMPARE(st.calInfo.CalDateTime, QStringLiteral("14/12/2026 09:10")); // the set-up's date
        QVERIFY(fx.readFile(QStringLiteral("ca.ise")).contains("\"12/14/2026 09:30\"\r\n"));
    }

    // A new calibration gets the time of saving; one opened keeps the file's date
    // in the caption, in CalDateTime and in the file saved from it.
    void openedCalibrationKeepsItsDate()
    {
        testing::Fixture fx;
        setHardware(QStringLiteral("Ann Lee"), 3);
        fx.writeFile(QStringLiteral("old.ISE"), testing::goldenFile(QStringLiteral("ise/golden/one_point.ISE")));
        auto& st = core::state();
        st.ise.NewCalibrationDate = QStringLiteral("14/12/2026 08:00"); // an earlier set-up of this run
        testing::prompts().expectOpenFile(fx.path(QStringLiteral("old.ISE")));
        // openCalibrationCommand(3) matches the ion of the one-point file, so only the open dialog
        // is expected.
        QCOMPARE(ise::openCalibrationCommand(3).result, ise::OpenResult::Opened);
        VERIFY_PROMPTS_DONE();
        // The caption shows the file's own date, not the earlier set-up date that was in
        // NewCalibrationDate before the open.
        QCOMPARE(ise::calibrationCaption(fx.path(QStringLiteral("old.ISE"))),
                 QStringLiteral("ISE Measurement:") + fx.path(QStringLiteral("old.ISE"))
                     + QStringLiteral("    03/11/2026 16:45"));
        QCOMPARE(st.calInfo.CalDateTime, QStringLiteral("03/11/2026 16:45"));

        // Points taken afresh: the set-up's date and the typed temperature.
        st.ise.CalibrationMv[1] = -13;
        st.ise.NewCalibrationDate = QStringLiteral("14/12/2026 09:20");
        st.ise.CalibrationTemperature = QStringLiteral("24");
        testing::prompts().expectSaveFile(fx.path(QStringLiteral("new.ISE")));
        QCOMPARE(ise::SaveCalibrationFile(), ise::SaveResult::Saved);
        const QByteArray bytes = fx.readFile(QStringLiteral("new.ISE"));
        QVERIFY(bytes.contains("-13\r\n"));
        // The file now holds the newly typed temperature; CalDateTime takes the new set-up date
        // below.
        QVERIFY(bytes.contains("\"24\"\r\n\"14/12/2026 09:30\"\r\n"));
        QCOMPARE(st.calInfo.CalDateTime, QStringLiteral("14/12/2026 09:20"));
        QCOMPARE(st.calInfo.CalTemperature, QStringLiteral("24"));
    }

    // Names: ".ISE" only for a name without a dot; the replace question's No asks
    // again, and a cancel there writes nothing.
    void saveNames()
    {
        testing::Fixture fx;
        setCalibrationFor(QStringLiteral("two_points.ISE"));
        // "a.b" already has a dot, so the save writes it as given and adds no ".ISE".
        testing::prompts().expectSaveFile(fx.path(QStringLiteral("a.b")));
        QCOMPARE(ise::SaveCalibrationFile(), ise::SaveResult::Saved);
        QVERIFY(QFileInfo::exists(fx.path(QStringLiteral("a.b"))));
        QVERIFY(!QFileInfo::exists(fx.path(QStringLiteral("a.b.ISE"))));

        auto& st = core::state();
        // The store is cleared so that the row check below sees only what the cancelled save might
        // have written, not the row from the save above.
        st.ionStore = {};
        fx.writeFile(QStringLiteral("kept.ISE"), "old");
        // Answering No to the replace question brings the save dialog back, and an empty path
        // there cancels. The existing file and the store must then be unchanged.
        testing::prompts()
            .expectSaveFile(fx.path(QStringLiteral("kept")))
            .expectMessage(fx.path(QStringLiteral("kept.ISE"))
                               + QStringLiteral("   This file already exists, would you like to replace it?"),
                           plat::Answer::No)
            .expectSaveFile(QString());
        QCOMPARE(ise::SaveCalibrationFile(), ise::SaveResult::Cancelled);
        VERIFY_PROMPTS_DONE();
        QCOMPARE(fx.readFile(QStringLiteral("kept.ISE")), QByteArray("old"));
        QVERIFY(st.ionStore.IonCalibrations[15][0].isEmpty());

        // This time the replace question is answered Yes, so the old content is overwritten with
        // the two-point golden bytes and row 15 is written.
        testing::prompts()
            .expectSaveFile(fx.path(QStringLiteral("kept")))
            .expectMessage(QStringLiteral("would you like to replace it?"), plat::Answer::Yes);
        QCOMPARE(ise::SaveCalibrationFile(), ise::SaveResult::Saved);
        VERIFY_PROMPTS_DONE();
        QCOMPARE(fx.readFile(QStringLiteral("kept.ISE")), testing::goldenFile(QStringLiteral("ise/golden/two_points.ISE")));
        // Field 1 of the store row is the calibration temperature set by setHardware.
        QCOMPARE(st.ionStore.IonCalibrations[15][1], QStringLiteral("25"));
    }

    // Every name comes back whole: Latin-1 stays one byte a character even where the
    // bytes happen to be valid UTF-8 ("5×µl" is D7 B5), a name beyond Latin-1 makes
    // the file marked UTF-8; the hourglass stands while the file is written and read.
    void everyCharacterKept_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("line"); // the operator's line as the file holds it
        // Each row gives the operator name and the exact line the file must hold for it when the
        // rest of the file stays in Latin-1.
        QTest::newRow("times and micro signs") << QStringLiteral("Dilute 5\u00d7\u00b5l")
                                               << QByteArray("\"Dilute 5\xd7\xb5l\"\r\n");
        // The string literal is split before "C" so that C is not read as part of the \xb0 hex
        // escape.
        QTest::newRow("no-break space") << QStringLiteral("25\u00a0\u00b0C") << QByteArray("\"25\xa0\xb0" "C\"\r\n");
        // This name is itself beyond Latin-1, so even the file saved as "latin" is UTF-8 and the
        // line holds multi-byte sequences.
        QTest::newRow("beyond Latin-1") << QStringLiteral("Ji\u0159\u00ed \u0141uk")
                                        << QByteArray("\"Ji\xc5\x99\xc3\xad \xc5\x81uk\"\r\n");
    }
    void everyCharacterKept()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, line);
        testing::Fixture fx;
        setCalibrationFor(QStringLiteral("two_points.ISE"));
        auto& st = core::state();
        // The en dash in the reference forces the first file to be written as UTF-8 whatever the
        // operator name is.
        const QString reference = QStringLiteral("Ag/AgCl \u2013 3 M KCl");
        st.hw.Operator = name;
        st.hw.ReferenceElectrode = {reference, QStringLiteral("R-\u00b5")};
        testing::BusyWatch busy;
        testing::prompts().expectSaveFile(fx.path(QStringLiteral("names")));
        QCOMPARE(ise::SaveCalibrationFile(), ise::SaveResult::Saved);
        // The watch records a "+" when the busy pointer goes on and a "-" when it goes off, so one
        // save gives one pair.
        QCOMPARE(busy.pattern(), QStringLiteral("+-"));
        const QByteArray bytes = fx.readFile(QStringLiteral("names.ISE"));
        QVERIFY(bytes.startsWith("\xef\xbb\xbf")); // the reference's dash is beyond Latin-1
        // With the dash removed, only the operator name decides the encoding of the second file.
        st.hw.ReferenceElectrode[0] = QStringLiteral("Ag/AgCl");
        testing::prompts().expectSaveFile(fx.path(QStringLiteral("latin")));
        QCOMPARE(ise::SaveCalibrationFile(), ise::SaveResult::Saved);
        QVERIFY(fx.readFile(QStringLiteral("latin.ISE")).contains(line));

        // Both files must give back the same operator name and reference serial, whichever
        // encoding each was written in.
        for (const QString file : {QStringLiteral("names.ISE"), QStringLiteral("latin.ISE")}) {
            st.calInfo = {};
            st.ise.CalibrationCount = 0;
            testing::prompts().expectOpenFile(fx.path(file));
            QCOMPARE(ise::OpenCalibrationFile(15).result, ise::OpenResult::Opened);
            VERIFY_PROMPTS_DONE();
            QCOMPARE(st.calInfo.CalOperator, name);
            QCOMPARE(st.calInfo.CalReference[1], QStringLiteral("R-\u00b5"));
            QCOMPARE(st.ise.CalibrationCount, qint16(2));
        }
        // Two saves and two opens give four on/off pairs.
        QCOMPARE(busy.pattern(), QStringLiteral("+-+-+-+-"));
        // The last file opened was "latin", whose reference type was set back to plain text.
        QCOMPARE(st.calInfo.CalReference[0], QStringLiteral("Ag/AgCl"));
    }

    void saveFailureChangesNoRecord()
    {
        testing::Fixture fx;
        setCalibrationFor(QStringLiteral("two_points.ISE"));
        // The folder "missing" is never created, so writing fails with error 75, path/file access
        // error.
        const QString path = fx.path(QStringLiteral("missing/x.ISE"));
        testing::prompts().expectSaveFile(path).expectMessage(
            QStringLiteral("Error75Saving") + path + QStringLiteral(":Path/File access error."));
        QCOMPARE(ise::SaveCalibrationFile(), ise::SaveResult::Failed);
        VERIFY_PROMPTS_DONE();
        // The failure is shown as a warning. After it, neither the store row nor CalDateTime may
        // have been written.
        QCOMPARE(testing::prompts().messages.last().icon, plat::Icon::Warning);
        QVERIFY(core::state().ionStore.IonCalibrations[15][0].isEmpty());
        QVERIFY(core::state().calInfo.CalDateTime.isEmpty());
    }

    // A file that fails any check is refused with the file-error message, and the
    // calibration in memory stays as it was.
    void badFilesChangeNothing_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("error"); // empty: the file is missing
        const QByteArray good = testing::goldenFile(QStringLiteral("ise/golden/two_points.ISE"));
        const QByteArray one = testing::goldenFile(QStringLiteral("ise/golden/one_point.ISE"));
        // A header declaring eleven points: LogC and mV range 0, ion 15, count 11, then 44 numbers
        // (four per point) and the six text lines. The count is the only thing out of range.
        QByteArray elevenPoints = "0\r\n0\r\n15\r\n11\r\n";
        for (int i = 0; i < 44; ++i)
            elevenPoints += "-1\r\n";
        elevenPoints += "\"25\"\r\n\"d\"\r\n\"o\"\r\n\"r\"\r\n\"s\"\r\n\"i\"\r\n";
        // Replaces one line, counted from 0, of the two-point file and keeps its CR, since
        // splitting on '\n' leaves '\r' at the end of each line.
        auto replaced = [&](int line, const QByteArray& value) {
            QList<QByteArray> lines = good.split('\n');
            lines[line] = value + '\r';
            return lines.join('\n');
        };
        // Cutting at the last text field, the ISE serial, leaves the file one field short.
        QTest::newRow("truncated") << good.left(good.lastIndexOf("\"ISE-204\"")) << "Input past end of file";
        QTest::newRow("eleven points") << elevenPoints << "Subscript out of range";
        QTest::newRow("LogC scale 4") << replaced(0, "4") << "Subscript out of range";
        QTest::newRow("mV scale -1") << replaced(1, "-1") << "Subscript out of range";
        // Ion 25 is accepted by the file format (savedRecords saves it), so 26 is the first value
        // out of range.
        QTest::newRow("ion 26") << replaced(2, "26") << "Subscript out of range";
        QTest::newRow("negative count") << replaced(3, "-2") << "Subscript out of range";
        // 70000 fits no qint16 count, so it is refused as Overflow rather than as out of range.
        QTest::newRow("count beyond 16 bits") << replaced(3, "70000") << "Overflow";
        QTest::newRow("text for a LogC") << replaced(5, "abc") << "Type mismatch";
        QTest::newRow("empty potential") << replaced(6, "") << "Type mismatch";
        // 1E+39 is beyond the largest single-precision value, so it is refused although a double
        // could hold it.
        QTest::newRow("potential beyond single") << replaced(7, "1E+39") << "Overflow";
        QTest::newRow("potential beyond double") << replaced(7, "1E400") << "Overflow";
        QTest::newRow("count beyond double") << replaced(3, "-1E400") << "Overflow";
        // The temperature is a text, but one no number can hold is no temperature.
        QTest::newRow("temperature beyond single") << replaced(12, "\"1E39\"") << "Overflow";
        QTest::newRow("temperature beyond double") << replaced(12, "\"1E400\"") << "Overflow";
        QTest::newRow("temperature far below") << replaced(12, "\"-1E400\"") << "Overflow";
        // Judged as a save would write it: the line end becomes blanks, "25  3E38".
        QTest::newRow("temperature over a line end") << replaced(12, "\"25\r\n3E38\"") << "Overflow";
        // A damaged field of a million digits is judged at once, not in minutes.
        const QByteArray million(1000000, '7');
        // With a trailing letter the field is no number at all, which gives Type mismatch. Without
        // it (next rows) the digits form a number too large, which gives Overflow.
        QTest::newRow("potential of a million digits and an x") << replaced(7, million + 'x') << "Type mismatch";
        QTest::newRow("count of a million digits and an x") << replaced(3, million + 'x') << "Type mismatch";
        QTest::newRow("potential of a million digits") << replaced(7, million) << "Overflow";
        QTest::newRow("temperature of a million digits") << replaced(12, '"' + million + "x\"") << "Overflow";
        QByteArray binary;
        for (int i = 0; i < 4096; ++i)
            binary += char(i * 7);
        QTest::newRow("binary") << binary << "Type mismatch";
        QTest::newRow("one point without its slope") << one.left(one.lastIndexOf("28.6")) << "Input past end of file";
        QTest::newRow("empty file") << QByteArray() << "Input past end of file";
        // An empty error marks the missing file: nothing is written, and the expected message
        // comes from core::fileNotFoundText.
        QTest::newRow("missing file") << QByteArray() << QString();
    }
    void badFilesChangeNothing()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, error);
        testing::Fixture fx;
        setCalibrationFor(QStringLiteral("two_points.ISE"));
        // Non-zero model flags and a set CalDateTime give the snapshot values that a partly
        // applied open would visibly change.
        setFlags(0, 0, 1);
        core::state().calInfo.CalDateTime = QStringLiteral("14/12/2026 09:10");
        const QString before = snapshot();
        const QString path = fx.path(QStringLiteral("bad.ISE"));
        // Nothing is written for the missing-file row, so the open dialog names a path that does
        // not exist.
        if (!error.isEmpty())
            fx.writeFile(QStringLiteral("bad.ISE"), bytes);
        const QString message = error.isEmpty() ? core::fileNotFoundText(path) : openErrorText(error, path);
        testing::prompts().expectOpenFile(path).expectMessage(message);
        testing::BusyWatch busy;
        QCOMPARE(ise::openCalibrationCommand(15).result, ise::OpenResult::Failed);
        VERIFY_PROMPTS_DONE();
        // The normal pointer is back before the message.
        QCOMPARE(busy.pattern(), QStringLiteral("+-"));
        // messagesBefore 0 on the last change proves the pointer was restored before any message
        // was shown.
        QCOMPARE(busy.changes.last().messagesBefore, 0);
        QCOMPARE(testing::prompts().messages.last().text, message);
        QCOMPARE(testing::prompts().messages.last().icon, plat::Icon::Warning);
        QCOMPARE(testing::prompts().messages.last().title, plat::kAppTitle);
        QCOMPARE(snapshot(), before);
    }

    // A file the program opens, saves and opens again gives the same calibration:
    // what a save cannot keep (a line end or a Tab inside quotes, a double quote in
    // an unquoted text) already reads as the save will write it.
    void openedFileSavedOpensAlike_data()
    {
        QTest::addColumn<int>("line");        // of two_points.ISE, from 0
        QTest::addColumn<QByteArray>("field"); // as the file holds it
        QTest::addColumn<QString>("text");     // as it reads
        // A line end inside quotes reads as two blanks, a Tab as one blank.
        QTest::newRow("temperature over a line end") << 12 << QByteArray("\"25\r\n3\"") << "25  3";
        QTest::newRow("temperature with a Tab") << 12 << QByteArray("\"2\t5\"") << "2 5";
        QTest::newRow("date over a line end") << 13 << QByteArray("\"14/12/2026\n09:30\"") << "14/12/2026 09:30";
        // Without surrounding quotes the double quotes read as single quotes, which a save can
        // write.
        QTest::newRow("operator with a quote, unquoted") << 14 << QByteArray("Lee \"Ann\"") << "Lee 'Ann'";
        QTest::newRow("serial with a form feed") << 17 << QByteArray("\"ISE\x0c" "204\"") << "ISE 204";
    }
    void openedFileSavedOpensAlike()
    {
        QFETCH(int, line);
        QFETCH(QByteArray, field);
        QFETCH(QString, text);
        QList<QByteArray> lines = testing::goldenFile(QStringLiteral("ise/golden/two_points.ISE")).split('\n');
        lines[line] = field + '\r';
        const ise::CalibrationRead read = ise::readCalibrationFile(lines.join('\n'));
        QVERIFY(read.file);
        const ise::CalibrationFile& f = *read.file;
        const QString* const texts[] = {&f.temperature, &f.dateTime,        &f.operatorName,
                                        &f.referenceType, &f.referenceSerial, &f.iseSerial};
        QCOMPARE(*texts[line - 12], text);
        const ise::CalibrationRead again = ise::readCalibrationFile(ise::calibrationFileBytes(f));
        QVERIFY(again.file);
        // Writing the read fields and reading them again must give an equal CalibrationFile, so
        // what reading normalised stays stable.
        QCOMPARE(*again.file, f);

        // The same through Open and Save: the temperature and date a save keeps from
        // the file come back as they were opened.
        testing::Fixture fx;
        setHardware(QStringLiteral("Ann Lee"), 15);
        fx.writeFile(QStringLiteral("odd.ISE"), lines.join('\n'));
        testing::prompts().expectOpenFile(fx.path(QStringLiteral("odd.ISE")));
        QCOMPARE(ise::OpenCalibrationFile(15).result, ise::OpenResult::Opened);
        auto& info = core::state().calInfo;
        // The opened temperature and date are noted so they can be compared after a save and a
        // fresh open.
        const QString temperature = info.CalTemperature;
        const QString date = info.CalDateTime;
        testing::prompts().expectSaveFile(fx.path(QStringLiteral("saved")));
        QCOMPARE(ise::SaveCalibrationFile(), ise::SaveResult::Saved);
        // calInfo is cleared so the second open must refill it from the saved file.
        info = {};
        testing::prompts().expectOpenFile(fx.path(QStringLiteral("saved.ISE")));
        QCOMPARE(ise::OpenCalibrationFile(15).result, ise::OpenResult::Opened);
        VERIFY_PROMPTS_DONE();
        QCOMPARE(info.CalTemperature, temperature);
        QCOMPARE(info.CalDateTime, date);
    }

    // A file of another ion brings the ion message and the dialog again, until the
    // right ion is opened or the dialog is cancelled.
    void ionMismatchLoop_data()
    {
        QTest::addColumn<bool>("cancelAtEnd");
        QTest::newRow("right ion at last") << false;
        QTest::newRow("cancelled") << true;
    }
    void ionMismatchLoop()
    {
        QFETCH(bool, cancelAtEnd);
        testing::Fixture fx;
        setHardware(QStringLiteral("Ann Lee"), 15);
        fx.writeFile(QStringLiteral("ca.ISE"), testing::goldenFile(QStringLiteral("ise/golden/one_point.ISE")));
        fx.writeFile(QStringLiteral("na.ISE"), testing::goldenFile(QStringLiteral("ise/golden/two_points.ISE")));
        const QString mismatch = QStringLiteral(
            "You have opened a calibration file which is for the ion 'Ca', the setting in the Hardware Setup is for "
            "the ion 'Na'. Please re-open a calibration file");
        // The order of answers is the loop: open the wrong-ion file, see the mismatch, reopen it
        // by a bare name, see the mismatch again, then either cancel or open the right file.
        testing::prompts()
            .expectOpenFile(fx.path(QStringLiteral("ca.ISE")))
            .expectMessage(mismatch)
            .expectOpenFile(QStringLiteral("ca.ISE")) // a bare name is taken in the dialog folder
            .expectMessage(mismatch)
            .expectOpenFile(cancelAtEnd ? QString() : fx.path(QStringLiteral("na.ISE")));
        // The bare name "ca.ISE" of the second dialog is resolved in DialogFolder, so it must
        // point at the fixture folder before the command runs.
        core::state().paths.DialogFolder = fx.folder();
        QList<ise::OpenResult> seen;
        const ise::OpenOutcome out =
            ise::openCalibrationCommand(15, [&](const ise::OpenOutcome& o) { seen << o.result; });
        VERIFY_PROMPTS_DONE();
        // The mismatch message is shown with an empty title.
        QCOMPARE(testing::prompts().messages.first().title, QString());
        const auto& st = core::state();
        // A mismatch never changes the hardware ion; the user must open a file that matches it.
        QCOMPARE(st.hw.IonIndex, qint16(15));
        QCOMPARE(seen.size(), 3);
        if (cancelAtEnd) {
            QCOMPARE(out.result, ise::OpenResult::Cancelled);
            QCOMPARE(st.ise.CalibrationCount, qint16(0));
            // After a cancel no calibration is loaded and no model is in force, so neither
            // wrong-ion file left its points behind.
            QVERIFY(!ise::modelInForce(st.ise));
        } else {
            QCOMPARE(out.result, ise::OpenResult::Opened);
            QCOMPARE(out.path, fx.path(QStringLiteral("na.ISE")));
            QCOMPARE(st.ise.CalibrationCount, qint16(2));
        }
    }

    // Electrodes that differ from the hardware set-up are reported once the file is open.
    void serialWarning_data()
    {
        // Each case changes one hardware value away from what the two-point file records.
        QTest::addColumn<int>("which"); // 0 none, 1 ISE serial, 2 reference type, 3 reference serial
        QTest::newRow("same electrodes") << 0;
        QTest::newRow("ISE serial") << 1;
        QTest::newRow("reference type, case") << 2;
        QTest::newRow("reference serial") << 3;
    }
    void serialWarning()
    {
        QFETCH(int, which);
        testing::Fixture fx;
        setHardware(QStringLiteral("Ann Lee"), 15);
        auto& hw = core::state().hw;
        if (which == 1)
            hw.SerialNumbers[0] = QStringLiteral("ISE-205");
        else if (which == 2)
            hw.ReferenceElectrode[0] = QStringLiteral("AG/AGCL");
        else if (which == 3)
            hw.ReferenceElectrode[1] = QStringLiteral("R-18");
        fx.writeFile(QStringLiteral("na.ISE"), testing::goldenFile(QStringLiteral("ise/golden/two_points.ISE")));
        testing::prompts().expectOpenFile(fx.path(QStringLiteral("na.ISE")));
        // The warning comes after a successful open, so it is queued after the open dialog and
        // does not stop the open.
        if (which != 0)
            testing::prompts().expectMessage(ise::kSerialWarning);
        QCOMPARE(ise::openCalibrationCommand(15).result, ise::OpenResult::Opened);
        VERIFY_PROMPTS_DONE();
        if (which != 0)
            QCOMPARE(testing::prompts().messages.last().title, QStringLiteral("Warning"));
    }
};

PELLARO_TEST(CalFileTest);
#include "tst_calfile.moc"
