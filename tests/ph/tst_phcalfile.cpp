/*
 * Tests the pH calibration file: the bytes written for a calibration, reading them back, refusing
 * damaged files, the calibration check, saving through the file dialog, loading the latest or
 * shipped file at start-up, and adding the default-file key to the settings. Each test makes a
 * fresh testing::Fixture, runs core::StartUp, puts a calibration straight into state().ph, then
 * calls the ph functions. It compares memory, files and settings values afterwards. Dialogs and
 * messages are scripted in advance on testing::prompts(), and VERIFY_PROMPTS_DONE checks that each
 * scripted answer was used.
 */
#include "core/evaluation.h"
#include "core/filetext.h"
#include "core/inifile.h"
#include "core/startup.h"
#include "core/state.h"
#include "ph/phcalfile.h"
#include "tests/common/busywatch.h"
#include "tests/common/testsupport.h"

#include <QFile>
#include <cstring>

using namespace ph;
using core::state;

namespace {

// Electrode 1 with three buffers, electrode 2 never calibrated.
void setOneElectrode()
{
    // Index 0 of each array and list is an unused 0 slot, so electrode 1 and 2 sit at index 1 and
    // 2, and the three buffers at list positions 1..3. PhPoints1[1] holds the buffer pH values and
    // PhPoints1[2] the matching mV.
    core::PhCalibration& c = state().ph;
    c.PhCalDate[1] = QStringLiteral("14/12/2026 09:30");
    c.PhCalTemperature[1] = 22.5f;
    c.PhPointCount = {0, 3, 0};
    c.PhPoints1[1] = {0.0f, 4.0f, 7.0f, 10.01f};
    c.PhPoints1[2] = {0.0f, 171.3f, 0.5f, -171.3f};
    // The serial holds a double quote and a line break on purpose: the read-back below expects
    // "PH-1 'A' B", so the quote comes back as an apostrophe and the break as a space.
    state().calInfo.CalSerials[1] = QStringLiteral("PH-1 \"A\"\nB");
}

// A calibration in use that a refused file must leave alone.
void setInUse()
{
    core::PhCalibration& c = state().ph;
    c.PhCalDate = {QString(), QStringLiteral("old 1"), QStringLiteral("old 2")};
    c.PhCalTemperature = {0.0f, 21.0f, 23.0f};
    c.PhPointCount = {0, 2, 2};
    c.PhPoints1[1] = {0.0f, 4.0f, 7.0f};
    c.PhPoints1[2] = {0.0f, 170.0f, 1.0f};
    c.PhPoints2[1] = {0.0f, 7.0f, 10.0f};
    c.PhPoints2[2] = {0.0f, -2.0f, -175.0f};
    state().calInfo.CalSerials = {QStringLiteral("ise"), QStringLiteral("s1"), QStringLiteral("s2")};
}

// Compares every calibration field but not the serial numbers, which live in calInfo and are
// compared on their own where a test needs them.
bool samePh(const core::PhCalibration& a, const core::PhCalibration& b)
{
    return a.PhPointCount == b.PhPointCount && a.PhPoints1 == b.PhPoints1 && a.PhPoints2 == b.PhPoints2
           && a.PhCalDate == b.PhCalDate && a.PhCalTemperature == b.PhCalTemperature;
}

// The default calibration from the source tree's data folder; an empty array if it cannot be
// opened, which the tests then read as a damaged file.
QByteArray shipped()
{
    QFile f(QStringLiteral(PELLARO_SOURCE_DIR "/data/") + kDefaultCalibrationName);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Reads a key of the calibration section from the settings file that StartUp set up for this
// fixture.
QString iniValue(const QString& key) { return core::fncReadIniString(kCalibrationSection, key, state().paths.IniPath); }

} // namespace

class PhCalibrationFileTest : public QObject {
    Q_OBJECT
private slots:
    void goldenFileAndRoundTrip()
    {
        testing::Fixture fx;
        core::StartUp();
        setOneElectrode();
        const QByteArray bytes = phCalibrationFileBytes(state().ph, state().calInfo.CalSerials);
        // The file holds 8 header lines (date, temperature, serial and count for each electrode)
        // and then two lines, pH and mV, per point: 8 + 2 × 3 = 14 line ends for three points on
        // electrode 1.
        QCOMPARE(bytes, testing::goldenFile(QStringLiteral("ph/golden/ONE_ELECTRODE.CLI")));
        QCOMPARE(bytes.count('\n'), 8 + 2 * 3);

        // Read back over a record whose electrode 2 has points: they stay.
        const core::PhCalibration written = state().ph;
        // Electrode 2 gets points the file does not hold. Its count in the file is 0, so reading
        // must leave these lists alone while its count still becomes 0.
        state().ph.PhPoints2[1] = {0.0f, 9.0f};
        state().ph.PhPoints2[2] = {0.0f, -99.0f};
        fx.writeFile(QStringLiteral("ONE.CLI"), bytes);
        QVERIFY(OpenPhCalibrationFile(fx.path(QStringLiteral("ONE.CLI"))));
        QVERIFY(testing::prompts().messages.isEmpty());
        const core::PhCalibration& c = state().ph;
        QCOMPARE(c.PhPointCount, written.PhPointCount);
        QCOMPARE(c.PhPoints1, written.PhPoints1);
        QCOMPARE(c.PhPoints2[1], (QList<float>{0.0f, 9.0f}));
        QCOMPARE(c.PhCalDate, written.PhCalDate);
        QCOMPARE(c.PhCalTemperature, written.PhCalTemperature);
        QCOMPARE(state().calInfo.CalSerials[1], QStringLiteral("PH-1 'A' B"));
        // The file holds an empty serial for electrode 2, and reading replaces the "s" value with
        // it.
        QCOMPARE(state().calInfo.CalSerials[2], QString());
    }

    // Single values in the file's number form (at most 7 significant digits) come
    // back bit for bit, whatever their size.
    void singleValuesRoundTrip()
    {
        testing::Fixture fx;
        core::StartUp();
        // Values from tiny to near the single-precision limit, including thirds and negative
        // halves, which a short decimal form could round wrongly.
        const QList<float> values{0.3333333f, 177.48f, -0.1f, 1e-5f, 1234567.0f, -3.4e38f, 0.5f, -0.5f};
        core::PhCalibration& c = state().ph;
        c.PhPointCount = {0, 4, 4};
        c.PhPoints1[1] = {0.0f, values[0], values[1], values[2], values[3]};
        c.PhPoints1[2] = {0.0f, values[4], values[5], values[6], values[7]};
        c.PhPoints2[1] = c.PhPoints1[2];
        c.PhPoints2[2] = c.PhPoints1[1];
        c.PhCalTemperature = {0.0f, 0.1428571f, -40.25f};
        const core::PhCalibration written = c;
        fx.writeFile(QStringLiteral("R.CLI"), phCalibrationFileBytes(c, state().calInfo.CalSerials));
        state().ph = core::PhCalibration{};
        QVERIFY(OpenPhCalibrationFile(fx.path(QStringLiteral("R.CLI"))));
        // memcmp, because QCOMPARE on a single float allows a fuzzy match and this test demands
        // the exact bits.
        QVERIFY(std::memcmp(&state().ph.PhCalTemperature, &written.PhCalTemperature, sizeof written.PhCalTemperature) == 0);
        for (int row = 1; row <= 2; ++row) {
            QCOMPARE(state().ph.PhPoints1[std::size_t(row)], written.PhPoints1[std::size_t(row)]);
            QCOMPARE(state().ph.PhPoints2[std::size_t(row)], written.PhPoints2[std::size_t(row)]);
        }
    }

    // Every text comes back whole: Latin-1 stays one byte a character even where the
    // bytes happen to be valid UTF-8 ("5×µl" is D7 B5), a text beyond Latin-1 makes
    // the file marked UTF-8; the hourglass stands while the file is written and read.
    void everyCharacterKept_data()
    {
        QTest::addColumn<QString>("serial");
        QTest::addColumn<QByteArray>("line"); // the serial's line as the file holds it
        // Each row gives a serial and the bytes its line must have in the saved file. Latin-1 text
        // is written one byte per character.
        QTest::newRow("times and micro signs") << QStringLiteral("Dilute 5\u00d7\u00b5l")
                                               << QByteArray("\"Dilute 5\xd7\xb5l\"\r\n");
        QTest::newRow("no-break space") << QStringLiteral("25\u00a0\u00b0C") << QByteArray("\"25\xa0\xb0" "C\"\r\n");
        // Here the whole file start is matched: the UTF-8 byte order mark, the date, the
        // temperature written with a leading space, and the serial in UTF-8.
        QTest::newRow("beyond Latin-1") << QStringLiteral("Ji\u0159\u00ed \u0141uk")
                                        << QByteArray("\xef\xbb\xbf\"14/12/2026\"\r\n\" 22.5\"\r\n\"Ji\xc5\x99\xc3\xad \xc5\x81uk\"\r\n");
    }
    void everyCharacterKept()
    {
        QFETCH(QString, serial);
        QFETCH(QByteArray, line);
        testing::Fixture fx;
        core::StartUp();
        setOneElectrode();
        state().calInfo.CalSerials[1] = serial;
        // A date with no time part keeps the expected bytes of the last row short.
        state().ph.PhCalDate[1] = QStringLiteral("14/12/2026");
        const core::PhCalibration written = state().ph;
        const QString path = fx.path(QStringLiteral("NAMES.CLI"));
        // The watch records each busy-pointer change: "+" when the hourglass goes up and "-" when
        // it comes down.
        testing::BusyWatch busy;
        // The save dialog is answered with the full path, so no extension is added.
        testing::prompts().expectSaveFile(path);
        QVERIFY(SavePhCalibrationFile());
        QCOMPARE(busy.pattern(), QStringLiteral("+-"));
        QVERIFY(fx.readFile(QStringLiteral("NAMES.CLI")).contains(line));
        state().ph = core::PhCalibration{};
        QVERIFY(OpenPhCalibrationFile(path));
        // Saving and opening each show the hourglass exactly once.
        QCOMPARE(busy.pattern(), QStringLiteral("+-+-"));
        QVERIFY(samePh(state().ph, written));
        QCOMPARE(state().calInfo.CalSerials[1], serial);
        VERIFY_PROMPTS_DONE();
    }

    // A bad file changes nothing in memory, serial numbers included.
    void refusedFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        // Electrode 1's date, temperature and serial. The rows below add the counts and points
        // from there.
        const QByteArray head = "\"d\"\r\n\" 25\"\r\n\"new\"\r\n";
        // Count 2 needs four point lines, pH and mV twice. Only three follow, so the last mV is
        // missing.
        QTest::newRow("ends before the last point") << head + "\" 2\"\r\n\"\"\r\n\" 0\"\r\n\"\"\r\n\" 0\"\r\n\" 4\"\r\n\" 170\"\r\n\" 7\"\r\n"
                                                  << "Input past end of file";
        QTest::newRow("ends in the header") << head << "Input past end of file";
        QTest::newRow("empty file") << QByteArray() << "Input past end of file";
        QTest::newRow("negative count") << head + "\"-1\"\r\n\"\"\r\n\" 0\"\r\n\"\"\r\n\" 0\"\r\n" << "Invalid file format";
        QTest::newRow("count of 5") << head + "\" 0\"\r\n\"\"\r\n\" 0\"\r\n\"\"\r\n\" 5\"\r\n" + QByteArray("\" 1\"\r\n").repeated(10)
                                    << "Invalid file format";
        // 70000 does not fit the 16-bit count.
        QTest::newRow("count beyond 16 bits") << head + "\" 70000\"\r\n" << "Invalid file format";
        // Beyond single precision: refused as the ISE reader refuses it, never infinity.
        QTest::newRow("temperature beyond single") << QByteArray("\"d\"\r\n\"1E39\"\r\n\"new\"\r\n\" 0\"\r\n\"\"\r\n\" 0\"\r\n\"\"\r\n\" 0\"\r\n")
                                                  << "Overflow";
        QTest::newRow("buffer pH beyond single") << head + "\" 2\"\r\n\"\"\r\n\" 0\"\r\n\"\"\r\n\" 0\"\r\n\" 4\"\r\n\" 170\"\r\n\"1E39\"\r\n\" 1\"\r\n"
                                                 << "Overflow";
        QTest::newRow("potential beyond single") << head + "\" 1\"\r\n\"\"\r\n\" 0\"\r\n\"\"\r\n\" 0\"\r\n\" 4\"\r\n\"-4E38\"\r\n"
                                                 << "Overflow";
        // The file ends just after the temperature, yet the overflow is reported and not the end
        // of file: the temperature is judged before the next line is read.
        QTest::newRow("temperature beyond single, file cut short") << QByteArray("\"d\"\r\n\" 1E41\"\r\n") << "Overflow";
        // A file that does not have the shape of a calibration is none.
        QByteArray binary;
        // 4096 bytes stepping through byte values by 7, with no shape of a quoted line.
        for (int i = 0; i < 4096; ++i)
            binary += char(i * 7);
        QTest::newRow("binary") << binary << "Invalid file format";
        QTest::newRow("NUL in a text") << QByteArray("\"d") + '\0' + "\"\r\n\" 25\"\r\n\"\"\r\n\" 0\"\r\n\"\"\r\n\" 0\"\r\n"
                                       << "Invalid file format";
        QTest::newRow("text for a temperature") << QByteArray("\"d\"\r\n\"warm\"\r\n\"\"\r\n\" 0\"\r\n\"\"\r\n\" 0\"\r\n\"\"\r\n\" 0\"\r\n")
                                                << "Type mismatch";
        QTest::newRow("text for a count") << head + "\"two\"\r\n\"\"\r\n\" 0\"\r\n\"\"\r\n\" 0\"\r\n" << "Type mismatch";
        // An empty count is a type mismatch, not read as zero.
        QTest::newRow("empty count") << head + "\"\"\r\n\"\"\r\n\" 0\"\r\n\"\"\r\n\" 0\"\r\n" << "Type mismatch";
        QTest::newRow("text for a potential")
            << head + "\" 1\"\r\n\"\"\r\n\" 0\"\r\n\"\"\r\n\" 0\"\r\n\" 4\"\r\n\"171 mV\"\r\n" << "Type mismatch";
        // A damaged field of a million digits is judged at once, not in minutes.
        const QByteArray million(1000000, '7');
        QTest::newRow("potential of a million digits and an x")
            << head + "\" 1\"\r\n\"\"\r\n\" 0\"\r\n\"\"\r\n\" 0\"\r\n\" 4\"\r\n\"" + million + "x\"\r\n" << "Type mismatch";
        QTest::newRow("count of a million digits and an x") << head + '"' + million + "x\"\r\n" << "Type mismatch";
        // Beyond double as well as single, the reason is still Overflow, not a type mismatch.
        QTest::newRow("buffer pH beyond double")
            << head + "\" 2\"\r\n\"\"\r\n\" 0\"\r\n\"\"\r\n\" 0\"\r\n\" 1E400\"\r\n\" 170\"\r\n\" 7\"\r\n\" 0\"\r\n"
            << "Overflow";
    }
    void refusedFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        testing::Fixture fx;
        core::StartUp();
        setInUse();
        const core::PhCalibration before = state().ph;
        const auto serials = state().calInfo.CalSerials;
        fx.writeFile(QStringLiteral("BAD.CLI"), bytes);
        const QString path = fx.path(QStringLiteral("BAD.CLI"));
        // The expected message names the reason twice, once on its own and once after the path it
        // failed to open.
        testing::prompts().expectMessage(QStringLiteral("Error") + reason + QStringLiteral("Opening") + path
                                         + QLatin1Char(':') + reason + QLatin1Char('.'));
        testing::BusyWatch busy;
        QVERIFY(!OpenPhCalibrationFile(path));
        VERIFY_PROMPTS_DONE();
        // The normal pointer is back before the message.
        QCOMPARE(busy.pattern(), QStringLiteral("+-"));
        // No message had been shown when the last pointer change came, so the hourglass is gone
        // before the warning appears.
        QCOMPARE(busy.changes.last().messagesBefore, 0);
        QCOMPARE(int(testing::prompts().messages.last().icon), int(plat::Icon::Warning));
        QCOMPARE(testing::prompts().messages.last().title, plat::kAppTitle);
        QVERIFY(samePh(state().ph, before));
        // A refused file must not change the serials either, though they come earlier in the file
        // than the failing field.
        QCOMPARE(state().calInfo.CalSerials, serials);
    }

    void missingFileAndCancelledDialog()
    {
        testing::Fixture fx;
        core::StartUp();
        setInUse();
        const core::PhCalibration before = state().ph;
        const QString path = fx.path(QStringLiteral("gone.Cli"));
        // A path that does not exist gives a not-found message and no dialog.
        testing::prompts().expectMessage(QStringLiteral("File") + path + QStringLiteral("Not Found."));
        QVERIFY(!OpenPhCalibrationFile(path));
        // An empty path opens the file dialog. Answering it with an empty path is a cancel and
        // returns false.
        testing::prompts().expectOpenFile(QString());
        QVERIFY(!OpenPhCalibrationFile(QString()));
        VERIFY_PROMPTS_DONE();
        // The open dialog offers the calibration filter.
        QCOMPARE(testing::prompts().fileRequests.last().filter, kCalibrationFilter);
        QVERIFY(samePh(state().ph, before));
    }

    void openDialogTakesPathAsChosen()
    {
        testing::Fixture fx;
        core::StartUp();
        // A mixed-case name: the chosen path is opened as given, not rebuilt with another
        // extension.
        fx.writeFile(QStringLiteral("Mixed.Cli"), shipped());
        testing::prompts().expectOpenFile(fx.path(QStringLiteral("Mixed.Cli")));
        QVERIFY(OpenPhCalibrationFile(QString()));
        VERIFY_PROMPTS_DONE();
        // The shipped default has two points for each electrode.
        QCOMPARE(state().ph.PhPointCount, (std::array<qint16, 3>{0, 2, 2}));
    }

    void check_data()
    {
        QTest::addColumn<int>("electrode");
        QTest::addColumn<QList<float>>("ph");
        QTest::addColumn<QList<float>>("mv");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("expected");
        using L = QList<float>;
        // Rows: electrode, pH list, mV list, point count, and the check's expected result (1
        // passes, 0 fails with a message).
        QTest::newRow("two buffers") << 1 << L{0, 4, 7} << L{0, 171, 0} << 2 << 1;
        // Equal pH at the first two points passes, while equal pH or equal mV at the last two
        // points (the next two rows) fails.
        QTest::newRow("first two equal pH, last two fine") << 2 << L{0, 4, 4, 7, 10} << L{0, 171, 170, 0, -171} << 4 << 1;
        QTest::newRow("last two equal pH") << 1 << L{0, 4, 7, 7} << L{0, 171, 0, -5} << 3 << 0;
        QTest::newRow("last two equal mV") << 2 << L{0, 4, 7, 10} << L{0, 171, 0, 0} << 3 << 0;
        QTest::newRow("one buffer") << 1 << L{0, 4} << L{0, 171} << 1 << 0;
        // Electrode 3 fails the check even with points that pass for electrode 1.
        QTest::newRow("no such electrode") << 3 << L{0, 4, 7} << L{0, 171, 0} << 2 << 0;
    }
    void check()
    {
        QFETCH(int, electrode);
        QFETCH(QList<float>, ph);
        QFETCH(QList<float>, mv);
        QFETCH(int, count);
        QFETCH(int, expected);
        testing::Fixture fx;
        // Any electrode other than 2, including the 3 of the last row, writes its points to
        // PhPoints1.
        auto& pts = electrode == 2 ? state().ph.PhPoints2 : state().ph.PhPoints1;
        pts[1] = ph;
        pts[2] = mv;
        // Only a failing check may show the bad-calibration message, and it has no title.
        if (expected == 0)
            testing::prompts().expectMessage(kBadCalibration);
        QCOMPARE(int(fncCheckPhCalibration(qint16(electrode), qint16(count))), expected);
        VERIFY_PROMPTS_DONE();
        QCOMPARE(testing::prompts().messages.size(), expected == 0 ? 1 : 0);
        if (expected == 0)
            QVERIFY(testing::prompts().messages.last().title.isEmpty());
    }

    // Paths as chosen; ".CLI" only when the file's own name has no dot.
    void saveNames_data()
    {
        // "%1" stands for the fixture folder and is replaced before use.
        QTest::addColumn<QString>("typed"); // %1: the program folder
        QTest::addColumn<QString>("saved");
        QTest::newRow("no extension") << "%1name" << "%1name.CLI";
        QTest::newRow("own extension kept") << "%1Name.cli" << "%1Name.cli";
        // The dot is in the folder name, not the file name, so ".CLI" is still added.
        QTest::newRow("dot only in the folder") << "%1sub.d/Buffers" << "%1sub.d/Buffers.CLI";
        // A bare name is saved in the program folder.
        QTest::newRow("name without folder") << "calib" << "%1calib.CLI";
    }
    void saveNames()
    {
        QFETCH(QString, typed);
        QFETCH(QString, saved);
        testing::Fixture fx;
        core::StartUp();
        // The folder with a dot must exist for the file to be written in it.
        QDir(fx.folder()).mkdir(QStringLiteral("sub.d"));
        setOneElectrode();
        saved.replace(QStringLiteral("%1"), fx.folder());
        testing::prompts().expectSaveFile(typed.replace(QStringLiteral("%1"), fx.folder()));
        QVERIFY(SavePhCalibrationFile());
        VERIFY_PROMPTS_DONE();
        QCOMPARE(testing::prompts().fileRequests.last().filter, kCalibrationFilter);
        QFile f(saved);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), testing::goldenFile(QStringLiteral("ph/golden/ONE_ELECTRODE.CLI")));
        // A successful save records the saved path as the last calibration file.
        QCOMPARE(iniValue(kLastCaliFileKey), saved);
    }

    void saveOverExistingFile()
    {
        testing::Fixture fx;
        core::StartUp();
        setOneElectrode();
        fx.writeFile(QStringLiteral("OLD.CLI"), "old");
        fx.writeFile(QStringLiteral("OTHER.CLI"), "other");
        // The replace question starts with three spaces and follows the full path, extension
        // included.
        const QString question = QStringLiteral("   This file already exists, would you like to replace it?");
        // No: the dialog again; the new name is treated like the first.
        testing::prompts()
            .expectSaveFile(fx.path(QStringLiteral("OLD")))
            .expectMessage(fx.path(QStringLiteral("OLD.CLI")) + question, plat::Answer::No)
            .expectSaveFile(fx.path(QStringLiteral("OTHER")))
            .expectMessage(fx.path(QStringLiteral("OTHER.CLI")) + question, plat::Answer::Yes);
        // "OLD" becomes OLD.CLI before the existence test. No to the question opens the dialog
        // again, and the second name goes through the same test before it is written.
        QVERIFY(SavePhCalibrationFile());
        VERIFY_PROMPTS_DONE();
        // The replace question defaults to Yes and has no title.
        QCOMPARE(int(testing::prompts().messages.first().defaultButton), int(plat::Answer::Yes));
        QVERIFY(testing::prompts().messages.first().title.isEmpty());
        // The file refused at the question is left as it was.
        QCOMPARE(fx.readFile(QStringLiteral("OLD.CLI")), QByteArray("old"));
        QCOMPARE(fx.readFile(QStringLiteral("OTHER.CLI")), phCalibrationFileBytes(state().ph, state().calInfo.CalSerials));
        QCOMPARE(iniValue(kLastCaliFileKey), fx.path(QStringLiteral("OTHER.CLI")));

        // Cancelled at the second dialog: nothing written, the key as it was.
        testing::prompts()
            .expectSaveFile(fx.path(QStringLiteral("OLD.CLI")))
            .expectMessage(question, plat::Answer::No)
            .expectSaveFile(QString());
        // Cancelling the dialog that follows a No returns false and writes nothing.
        QVERIFY(!SavePhCalibrationFile());
        VERIFY_PROMPTS_DONE();
        QCOMPARE(fx.readFile(QStringLiteral("OLD.CLI")), QByteArray("old"));
        QCOMPARE(iniValue(kLastCaliFileKey), fx.path(QStringLiteral("OTHER.CLI")));
    }

    void failedSaveKeepsLastFile()
    {
        testing::Fixture fx;
        core::StartUp();
        setOneElectrode();
        // A known last-file value, so the test can show that a failed save leaves it alone.
        core::WriteIniString(kCalibrationSection, kLastCaliFileKey, QStringLiteral("/before.CLI"), state().paths.IniPath);
        // "plain" is a file, so "plain/X.CLI" cannot be created.
        fx.writeFile(QStringLiteral("plain"), "a file, not a folder");
        const QString path = fx.path(QStringLiteral("plain/X.CLI"));
        testing::prompts().expectSaveFile(path).expectMessage(QStringLiteral("Saving") + path + QLatin1Char(':'));
        QVERIFY(!SavePhCalibrationFile());
        VERIFY_PROMPTS_DONE();
        // The warning's text is checked from its start, where the error comes before the saving
        // step.
        QVERIFY(testing::prompts().messages.last().text.startsWith(QLatin1String("Error75Saving")));
        QCOMPARE(int(testing::prompts().messages.last().icon), int(plat::Icon::Warning));
        // A failed save keeps the last-file value that was there before.
        QCOMPARE(iniValue(kLastCaliFileKey), QStringLiteral("/before.CLI"));
    }

    // The latest saved calibration, or the shipped default when that is gone.
    void latestOrDefault_data()
    {
        QTest::addColumn<QString>("lastCaliFile"); // %1: the program folder
        QTest::addColumn<bool>("lastExists");
        QTest::addColumn<int>("expectedCount1");
        // Rows: the LastCaliFile value, whether that file exists, and electrode 1's expected count
        // (3 from the saved file, 2 from the shipped default).
        QTest::newRow("saved file") << "%1MINE.CLI" << true << 3;
        QTest::newRow("saved file deleted") << "%1MINE.CLI" << false << 2;
        QTest::newRow("nothing saved yet") << "" << false << 2;
    }
    void latestOrDefault()
    {
        QFETCH(QString, lastCaliFile);
        QFETCH(bool, lastExists);
        QFETCH(int, expectedCount1);
        testing::Fixture fx;
        // The settings file is written before StartUp, so start-up reads these two keys.
        fx.writeFile(QStringLiteral("OMBRI.ini"),
                     "[Latest Calibration Value]\r\nLastCaliFile=" + lastCaliFile.replace(QStringLiteral("%1"), fx.folder()).toLatin1()
                         + "\r\nDefaultFile=" + kDefaultCalibrationName.toLatin1() + "\r\n");
        fx.writeFile(kDefaultCalibrationName, shipped());
        if (lastExists)
            fx.writeFile(QStringLiteral("MINE.CLI"), testing::goldenFile(QStringLiteral("ph/golden/ONE_ELECTRODE.CLI")));
        core::StartUp();
        LoadLatestPhCalibration();
        // A missing saved file falls back to the default with no message.
        QVERIFY(testing::prompts().messages.isEmpty());
        QCOMPARE(int(state().ph.PhPointCount[1]), expectedCount1);
    }

    // The shipped default: two buffers a electrode, usable as it comes.
    void shippedDefaultCalibration()
    {
        testing::Fixture fx;
        core::StartUp();
        fx.writeFile(kDefaultCalibrationName, shipped());
        QVERIFY(OpenPhCalibrationFile(fx.path(kDefaultCalibrationName)));
        const core::PhCalibration& c = state().ph;
        QCOMPARE(c.PhPointCount, (std::array<qint16, 3>{0, 2, 2}));
        QCOMPARE(c.PhPoints1[1], (QList<float>{0.0f, 4.0f, 7.0f}));
        QCOMPARE(c.PhPoints2[2], (QList<float>{0.0f, 177.48f, 0.0f}));
        QCOMPARE(c.PhCalTemperature[2], 25.0f);
        // The default passes the check for both electrodes at two points.
        QCOMPARE(int(fncCheckPhCalibration(1, 2)), 1);
        QCOMPARE(int(fncCheckPhCalibration(2, 2)), 1);
        // Electrode 2's points lie 177.48 mV apart over 3 pH, 59.16 mV per pH. Each point's mV
        // must map back to its own buffer pH: 0 mV to 7 and 177.48 mV to 4.
        QCOMPARE(core::fncPhFromMv(1, 2, 0.0f), 7.0f);
        QCOMPARE(core::fncPhFromMv(2, 2, 177.48f), 4.0f);
        QVERIFY(testing::prompts().messages.isEmpty());
    }

    // A settings file that could not take the DefaultFile key (read-only, or not
    // there at all): the shipped default beside the program is loaded all the same.
    void defaultWithoutKey_data()
    {
        // A settings file given as "-" is not written.
        QTest::addColumn<QByteArray>("ini"); // "-" for no settings file
        QTest::newRow("no settings file") << QByteArray("-");
        QTest::newRow("no DefaultFile key") << QByteArray("[Latest Calibration Value]\r\nLastCaliFile=\r\n");
    }
    void defaultWithoutKey()
    {
        QFETCH(QByteArray, ini);
        testing::Fixture fx;
        // Without a settings file, StartUp runs with none.
        if (ini != "-")
            fx.writeFile(QStringLiteral("OMBRI.ini"), ini);
        fx.writeFile(kDefaultCalibrationName, shipped());
        core::StartUp();
        // The default is found beside the program even with no DefaultFile key to name it.
        LoadLatestPhCalibration();
        QVERIFY(testing::prompts().messages.isEmpty());
        QCOMPARE(state().ph.PhPointCount, (std::array<qint16, 3>{0, 2, 2}));
    }

    // The key is provided once; a user's settings are never overwritten.
    void defaultFileKey_data()
    {
        QTest::addColumn<QByteArray>("ini"); // "-" for no settings file
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("no settings file") << QByteArray("-")
                                          << QByteArray("[Latest Calibration Value]\r\nDefaultFile=DEFAULT.CLI\r\n");
        QTest::newRow("other keys kept") << QByteArray("[Hareware]\r\nChannel0=1\r\n\r\n[Latest Calibration Value]\r\nLastCaliFile=/x.CLI\r\n")
                                         << QByteArray("[Hareware]\r\nChannel0=1\r\n\r\n[Latest Calibration Value]\r\nLastCaliFile=/x.CLI\r\nDefaultFile=DEFAULT.CLI\r\n");
        // A lower-case section and key with spaces around "=" still count as the key, so a user's
        // value is kept.
        QTest::newRow("user's own default") << QByteArray("[latest calibration value]\r\ndefaultfile = MINE.CLI\r\n")
                                            << QByteArray("[latest calibration value]\r\ndefaultfile = MINE.CLI\r\n");
        // An empty value counts as no key and is filled in.
        QTest::newRow("empty key") << QByteArray("[Latest Calibration Value]\r\nDefaultFile=\r\n")
                                   << QByteArray("[Latest Calibration Value]\r\nDefaultFile=DEFAULT.CLI\r\n");
    }
    void defaultFileKey()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QByteArray, expected);
        testing::Fixture fx;
        if (ini != "-")
            fx.writeFile(QStringLiteral("OMBRI.ini"), ini);
        core::StartUp();
        // Called twice: the second call must find the key the first added and write nothing, so no
        // line is doubled.
        ProvideDefaultCalibrationKey();
        ProvideDefaultCalibrationKey();
        QCOMPARE(fx.readFile(QStringLiteral("OMBRI.ini")), expected);
        QVERIFY(testing::prompts().messages.isEmpty());
    }
};

PELLARO_TEST(PhCalibrationFileTest);
#include "tst_phcalfile.moc"
