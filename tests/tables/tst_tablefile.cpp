/*
 * Round-trips data tables through the save and open commands and tests the pieces beneath them:
 * header boxes built from program state, the reader's line rules and failures, the byte writer,
 * the choice of text encoding, the live recording file and the flattening of typed breaks. Save
 * tests queue the expected dialog path with prompts(), call SaveDataTable and compare the bytes
 * with golden files. Open tests unload frmQSave first, then call OpenDataTable and compare the
 * header and rows with those saved. Reader tests feed byte arrays straight to readTableFile with
 * an empty HeaderBlock and the pH-layout flag.
 */
#include "tablehelpers.h"
#include "tables/tablefile.h"
#include "tables/tablestore.h"
#include "platform/system.h"
#include "core/filetext.h"

using namespace tabletest;

namespace {
// Separator between the lines of a multi-line header box, as in the files.
const QString kCrLf = QStringLiteral("\r\n");
}

class TableFileTest : public QObject {
    Q_OBJECT
private slots:
    // Writes through Save, compares the bytes with the golden file, then reads the
    // file back into a fresh table of the same layout.
    void writeAndReadBack_data()
    {
        // golden names a file under tables/golden, and a negative calibration selects the pH
        // setup, which saves with .pht.
        QTest::addColumn<QString>("golden");
        QTest::addColumn<int>("calibration"); // 0 none, 1 one point, 2 several
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("ISE several points, equal LogC")
            << "ise_points.Tab" << 2
            << QStringList{QStringLiteral("1\tS-01\t09:31\t-12.5\t3.25\t1.41E-04\t25.0\t77.0\tN/A"),
                           QStringLiteral("2\tA, \"quoted\"\t09:32\t-10.0\t3.50\t1.52E-04\t25.1\t77.2\tN/A")};
        // With no rows, only the grid's trailing empty row is read back.
        QTest::newRow("ISE one point, no rows") << "ise_one_point.Tab" << 1 << QStringList{};
        QTest::newRow("ISE no calibration") << "ise_no_calibration.Tab" << 0
                                            << QStringList{QStringLiteral("1\t7\t09:31\t0.0\t\t\t\t\t")};
        QTest::newRow("pH, electrode 2 without buffers")
            << "ph_one_electrode.pht" << -1
            << QStringList{QStringLiteral("1\tB-7\t09:31\t7.01\t2.1\t25.0\t77.0\t\t\t\t")};
    }
    void writeAndReadBack()
    {
        QFETCH(QString, golden);
        QFETCH(int, calibration);
        QFETCH(QStringList, rows);
        testing::Fixture fx;
        if (calibration < 0) {
            setPhBasics();
        } else if (calibration == 0) {
            // No calibration at all means form 0 and ion index -1, without the ISE basics.
            core::state().nav.ActiveFormNumber = 0;
            core::state().hw.IonIndex = -1;
        } else {
            setIseBasics();
            if (calibration == 1)
                setCalibration({100}, {128.4f}, {-2.36f}, 58.6f);
            else
                setSeveralPoints();
        }
        for (const QString& r : rows)
            addRow(r);
        const QString path = fx.path(QStringLiteral("out"));
        testing::prompts().expectSaveFile(path);
        QVERIFY(tables::SaveDataTable());
        VERIFY_PROMPTS_DONE();
        // The dialog gets a path without extension, and Save adds .pht for pH or .tab otherwise,
        // so the written file is found under that name.
        const QString written = path + (calibration < 0 ? QStringLiteral(".pht") : QStringLiteral(".tab"));
        QCOMPARE(fx.readFile(QFileInfo(written).fileName()), testing::goldenFile("tables/golden/" + golden));

        // The header is taken before frmQSave is unloaded, so it can be compared with the header
        // of the table that opening fills.
        const tables::HeaderBlock before = table()->header();
        fx.registry().unload(QStringLiteral("frmQSave"));
        testing::prompts().expectOpenFile(written);
        QCOMPARE(tables::OpenDataTable(), tables::OpenResult::Opened);
        VERIFY_PROMPTS_DONE();
        const tables::HeaderBlock after = table()->header();
        QStringList expectedRows = rows;
        // The table read back ends with one extra row, so the expectation takes that row as well,
        // and the next check requires it to hold nothing but tabs.
        expectedRows << table()->grid().rowText(table()->grid().rows() - 1);
        QCOMPARE(dataRows(table()->grid()), expectedRows);
        QVERIFY(table()->grid().rowText(table()->grid().rows() - 1).remove(QLatin1Char('\t')).isEmpty());
        if (calibration < 0) {
            for (int k : {0, 1, 2, 3, 4, 6})
                QCOMPARE(after.boxes[k], before.boxes[k]);
            QCOMPARE(before.boxes[5], QString()); // an empty buffer box comes back as its two labels
            QCOMPARE(after.boxes[5], QStringLiteral("pH:\r\nmV:"));
            // In pH files the operator line reads back into label 9, prefixed "Operator: ".
            QCOMPARE(after.labels[9], QStringLiteral("Operator: Ann Lee"));
            return;
        }
        // Box 1 is left out because what reads back depends on the calibration, and it is checked
        // per case below.
        for (int k : {0, 2, 3, 4, 5, 6, 7})
            QCOMPARE(after.boxes[k], before.boxes[k]);
        if (calibration == 2) {
            // With several points, box 1 reads back as the standards, mV and slope rows, each
            // ending in a tab and joined by CRLF, while the reference electrode and serial number
            // land in labels 7 and 9.
            QCOMPARE(after.boxes[1], QStringLiteral("1\t10\t10\t100\t1000\t") + kCrLf
                                         + QStringLiteral("10\t69.2\t69.5\t128.4\t128.9\t") + kCrLf
                                         + QStringLiteral("59.20\tN/A\t58.90\t.50\t"));
            QCOMPARE(after.labels[7], QStringLiteral("Ref. : Ag/AgCl R-17"));
            QCOMPARE(after.labels[9], QStringLiteral("ISE Serial No. ISE-204"));
            QCOMPARE(after.labels[6], QString());
            QCOMPARE(after.labels[8], QString());
        }
        // Without calibration, box 1 reads back as three empty lines.
        if (calibration == 0)
            QCOMPARE(after.boxes[1], kCrLf + kCrLf);
    }

    void calibrationBox_data()
    {
        // Box 1 holds a ppm row, an mV row and a slope row, with the slope row starting with a tab
        // when there are several points.
        QTest::addColumn<QList<float>>("ppm");
        QTest::addColumn<QList<float>>("mv");
        QTest::addColumn<QList<float>>("logC");
        QTest::addColumn<QString>("box");
        // Both slopes are the mV step over the LogC step: (69.2−10)/1 = 59.20 and (128.4−69.2)/1 =
        // 59.20.
        QTest::newRow("three points")
            << QList<float>{1, 10, 100} << QList<float>{10, 69.2f, 128.4f} << QList<float>{-5, -4, -3}
            << QStringLiteral("1\t10\t100\r\n10\t69.2\t128.4\r\n\t59.20\t59.20\t");
        // A LogC step of 0 (−5 to −5) gives N/A, and (11.5−11)/1 = 0.5 prints as ".50", without a
        // leading zero.
        QTest::newRow("equal LogC, slope below 1")
            << QList<float>{1, 1, 10} << QList<float>{10, 11, 11.5f} << QList<float>{-5, -5, -4}
            << QStringLiteral("1\t1\t10\r\n10\t11\t11.5\r\n\tN/A\t.50\t");
        // With one point or none, the slope row is the total slope passed to setCalibration, 29.7
        // printed as 29.70.
        QTest::newRow("one point") << QList<float>{0.5f} << QList<float>{-12.5f} << QList<float>{-5}
                                   << QStringLiteral("0.5\r\n-12.5\r\n29.70");
        QTest::newRow("none") << QList<float>{} << QList<float>{} << QList<float>{}
                              << QStringLiteral("\r\n\r\n29.70");
    }
    void calibrationBox()
    {
        QFETCH(QList<float>, ppm);
        QFETCH(QList<float>, mv);
        QFETCH(QList<float>, logC);
        QFETCH(QString, box);
        testing::Fixture fx;
        setIseBasics();
        setCalibration(ppm, mv, logC, 29.7f);
        QCOMPARE(table()->boxText(1), box);
    }

    // In pH mode, box 2 lists buffers and mV with the temperature, boxes 3 and 5 are empty, box 6
    // shows the fixed clock's date in month/day/year order for DateFormat 1, box 7 is hidden and
    // the grid has 11 columns.
    void phBoxesAndDates()
    {
        testing::Fixture fx;
        setPhBasics();
        core::state().hw.DateFormat = 1;
        plat::setClock(QDateTime(QDate(2026, 3, 25), QTime(8, 0)));
        auto* t = table();
        QCOMPARE(t->boxText(2), QStringLiteral("pH:  4,  7,  10\r\nmV: 171.3,  2.5, -168.9( 25\u00b0C)"));
        QCOMPARE(t->boxText(3), QString());
        QCOMPARE(t->boxText(5), QString());
        QCOMPARE(t->boxText(6), QStringLiteral("03/25/2026"));
        QVERIFY(t->txtData[7]->isHidden());
        QCOMPARE(t->grid().cols(), 11);
    }

    void readerRules_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("value");
        // head is the four leading ISE lines, and tail gives the °C, °F, ion and experiment lines
        // followed by the heading.
        const QByteArray head = "Operator Name:\tX\r\nCalibration:\tD\r\nReference Electrode:\tR\r\n"
                                "Electrode serial number:\tS\r\n";
        const QByteArray tail = "\xb0" "C\t25\r\n\xb0" "F\t77.0\r\nIon:\tNa\tISAB/Notes :\tBuffer\r\n"
                                "Experiment:\tE\r\n\tSample Number\r\n";
        // A single Total Slope line in place of the three calibration lines yields N/A, N/A and
        // the slope in box 1, and the next rows show that the following lines keep their places.
        QTest::newRow("one-line slope form") << head + "Total Slope:\t58.1\r\n" + tail << 1
                                             << QStringLiteral("N/A\r\nN/A\r\n58.1");
        QTest::newRow("slope form keeps the next lines") << head + "Total Slope:\t58.1\r\n" + tail << 2
                                                         << QStringLiteral("25");
        // An ion line with no second tab gives box 7 "None", while one with exactly two tabs puts
        // the whole line in box 7.
        QTest::newRow("ion line without second tab")
            << head + "a\r\nb\r\nc\r\n\xb0" "C\t25\r\n\xb0" "F\t77.0\r\nIon:\tNa\r\nExperiment:\tE\r\nh\r\n" << 7
            << QStringLiteral("None");
        QTest::newRow("ion line with two tabs only")
            << head + "a\r\nb\r\nc\r\n\xb0" "C\t25\r\n\xb0" "F\t77.0\r\nIon:\tNa\tx\r\nExperiment:\tE\r\nh\r\n" << 7
            << QStringLiteral("Ion:\tNa\tx");
        // LF-only line ends read the same as CRLF, and box 3 is the °F value.
        QTest::newRow("LF line ends") << QByteArray(head + "a\r\nb\r\nc\r\n" + tail).replace("\r\n", "\n") << 3
                                      << QStringLiteral("77.0");
    }
    void readerRules()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, box);
        QFETCH(QString, value);
        // These files end at the heading, so no rows are read.
        const auto out = tables::readTableFile(file, tables::HeaderBlock{}, false);
        QVERIFY(out.table.has_value());
        QCOMPARE(out.table->header.boxes[box], value);
        QVERIFY(out.table->rows.isEmpty());
    }

    void readerTakesEveryLineAfterTheHeading()
    {
        // Boxes 2 and 5 each span two lines, an "Operator Name" line fills label 9, and every line
        // after "heading" is a row, including the blank one and the last line, which has no CRLF.
        const QByteArray file = "t\r\nl0\t0\r\nl1\t1\r\nl2\tpH:\r\nmV:\r\nt\r\nl3\t3\r\nl4\t4\r\n"
                                "l5\tpH: 1\r\nmV: 2( 25\xb0" "C)\r\nOperator Name\tAnn\r\nl6\t6\r\nheading\r\n"
                                "1\ta\r\n\r\n3\tc";
        const auto out = tables::readTableFile(file, tables::HeaderBlock{}, true);
        QVERIFY(out.table.has_value());
        QCOMPARE(out.table->header.boxes[2], QStringLiteral("pH:\r\nmV:"));
        QCOMPARE(out.table->header.boxes[5], QStringLiteral("pH: 1\r\nmV: 2( 25\u00b0C)"));
        QCOMPARE(out.table->header.boxes[6], QStringLiteral("6"));
        QCOMPARE(out.table->header.labels[9], QStringLiteral("Operator: Ann"));
        QCOMPARE(out.table->rows, (QStringList{"1\ta", "", "3\tc"}));
    }

    void shortFileFails_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("ph");
        // Each file stops before the reader has what it needs: nothing at all, eleven ISE header
        // lines with no heading, or a pH header cut off in the buffers.
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("ISE header only, no heading")
            << QByteArray("1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n11\r\n") << false;
        QTest::newRow("pH cut in the buffers") << QByteArray("t\r\nd\r\ns\r\nb\r\n") << true;
    }
    void shortFileFails()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, ph);
        const auto out = tables::readTableFile(file, tables::HeaderBlock{}, ph);
        QVERIFY(!out.table.has_value());
        // Each of these fails with error number 62 and returns no table.
        QCOMPARE(out.error.number, 62);
    }

    // The writer reads nothing but the table; a save takes the file values afresh
    // from the program's records.
    void fileBytesAreAFunctionOfTheTable()
    {
        testing::Fixture fx;
        tables::DataTable t;
        tables::setupGridColumns(t, tables::GridLayout::ISE);
        tables::HeaderBlock h;
        h.labels[0] = QStringLiteral("Calibration:");
        h.boxes[0] = QStringLiteral("10/12/2026 14:05");
        h.file.operatorName = QStringLiteral("Ann Lee");
        h.file.standards = QStringLiteral("1\t10\t");
        h.file.values = QStringLiteral("10\t69.2\t");
        h.file.slopes = QStringLiteral("59.20\t");
        t.setHeader(h);
        t.addRow(QStringLiteral("1\tS-01\t09:31"));
        const QByteArray bytes = tables::tableFileBytes(t);
        // The operator line comes first, from h.file.operatorName, followed by the calibration
        // line from label 0 and box 0.
        QVERIFY(bytes.startsWith("Operator Name:\tAnn Lee\r\nCalibration:\t10/12/2026 14:05\r\n"));
        QVERIFY(bytes.contains("\r\nCalibration Standard:\t1\t10\t\r\nCalibration Value (mV):\t10\t69.2\t\r\n"
                               "Calibration Slopes:\t59.20\t\r\n"));
        // The heading has nine columns starting with an empty one, and the three-cell row is
        // padded with empty cells up to nine.
        QVERIFY(bytes.endsWith("\tSample Number\tTime\tmV\tppm\tmol/L\t\xb0" "C\t\xb0" "F\tpH\r\n"
                               "1\tS-01\t09:31\t\t\t\t\t\t\r\n"));

        setIseBasics();
        setCalibration({1, 10, 100}, {10, 69.2f, 128.4f}, {-5, -4, -3}, 29.7f);
        // Changing program state leaves tableFileBytes as it was, since it reads only the table.
        QCOMPARE(tables::tableFileBytes(t), bytes);
        // fileBytesToSave takes calibration slopes, reference electrode and serial number from
        // state and stores them in t's header, so tableFileBytes then matches the saved bytes.
        const QByteArray saved = tables::fileBytesToSave(t);
        QVERIFY(saved.contains("Calibration Slopes:\t59.20\t59.20\t\r\n"));
        QVERIFY(saved.contains("Reference Electrode:\tAg/AgCl R-17\r\nElectrode serial number:\tISE-204\r\n"));
        QCOMPARE(t.header().file.standards, QStringLiteral("1\t10\t100\t"));
        QCOMPARE(tables::tableFileBytes(t), saved);
    }

    // Every character typed comes back: a file whose texts fit Latin-1 stays one
    // byte a character, even where those bytes happen to be valid UTF-8 ("5×µl" is
    // D7 B5); one with any other character is marked UTF-8 throughout.
    void everyCharacterKept_data()
    {
        // The name is set as the operator and used as the row's second cell, and nameBytes is its
        // expected encoding in the file.
        QTest::addColumn<bool>("ph");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("nameBytes");
        const QString beyond = QStringLiteral("Ji\u0159\u00ed \u0141uk");
        const QString times = QStringLiteral("Dilute 5\u00d7\u00b5l");
        const QString degrees = QStringLiteral("25\u00a0\u00b0C");
        QTest::newRow("ISE, beyond Latin-1") << false << beyond << beyond.toUtf8();
        QTest::newRow("pH, beyond Latin-1") << true << beyond << beyond.toUtf8();
        QTest::newRow("ISE, times and micro signs") << false << times << QByteArray("Dilute 5\xd7\xb5l");
        QTest::newRow("pH, times and micro signs") << true << times << QByteArray("Dilute 5\xd7\xb5l");
        QTest::newRow("ISE, no-break space") << false << degrees << QByteArray("25\xa0\xb0" "C");
    }
    void everyCharacterKept()
    {
        QFETCH(bool, ph);
        QFETCH(QString, name);
        QFETCH(QByteArray, nameBytes);
        testing::Fixture fx;
        if (ph)
            setPhBasics();
        else
            setIseBasics();
        // UTF-8 is expected exactly when the name has a character outside Latin-1.
        const bool utf8 = !core::fitsLatin1(name);
        core::state().hw.Operator = name;
        const QString row = ph ? QStringLiteral("1\t") + name + QStringLiteral("\t09:31\t7.01\t2.1\t25.0\t77.0\t\t\t\t")
                               : QStringLiteral("1\t") + name + QStringLiteral("\t09:31\t-12.5\t3.25\t1.41E-04\t25.0\t77.0\tN/A");
        addRow(row);
        const QString path = fx.path(ph ? QStringLiteral("names.pht") : QStringLiteral("names.tab"));
        testing::prompts().expectSaveFile(path);
        QVERIFY(tables::SaveDataTable());
        const QByteArray bytes = fx.readFile(QFileInfo(path).fileName());
        // A UTF-8 file must start with the UTF-8 byte order mark, and a Latin-1 file must not.
        QCOMPARE(bytes.startsWith("\xef\xbb\xbf"), utf8);
        QVERIFY(bytes.contains("\t" + nameBytes + "\t09:31\t"));
        // The degree sign of the headings follows the file's encoding.
        QVERIFY(bytes.contains(utf8 ? QByteArray("\xc2\xb0" "C") : QByteArray("\xb0" "C")));

        fx.registry().unload(QStringLiteral("frmQSave"));
        testing::prompts().expectOpenFile(path);
        QCOMPARE(tables::OpenDataTable(), tables::OpenResult::Opened);
        VERIFY_PROMPTS_DONE();
        QCOMPARE(dataRows(table()->grid()).first(), row);
        const tables::HeaderBlock after = table()->header();
        // pH files read the operator back into label 9, and ISE files into box 6.
        QCOMPARE(ph ? after.labels[9] : after.boxes[6], QStringLiteral("Operator: ") + name);
    }

    // The live recording file: its header written first, then one line per reading
    // in the header's encoding; read back as a table, every text is as written.
    void liveFileReadsBack_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("times and micro signs") << QStringLiteral("Dilute 5\u00d7\u00b5l");
        QTest::newRow("no-break space") << QStringLiteral("25\u00a0\u00b0C");
        QTest::newRow("beyond Latin-1") << QStringLiteral("Ji\u0159\u00ed \u0141uk");
    }
    void liveFileReadsBack()
    {
        QFETCH(QString, text);
        testing::Fixture fx;
        setPhBasics();
        core::state().hw.Operator = text;
        // headerAndHeading gives the header through the heading line, and the encoding taken from
        // those bytes is passed to each dataLine so the rows match the header.
        const QByteArray header = tables::headerAndHeading(table()->table());
        const bool utf8 = core::isUtf8Text(header);
        const QStringList rows{QStringLiteral("1\t 0\t00:00:00\t7.01\t2.1\t25.0\t77.0\tN/A\tN/A\tN/A\tN/A"),
                               QStringLiteral("2\t 1\t00:00:10\t7.02\t") + text + QStringLiteral("\t25.0\t77.0\tN/A\tN/A\tN/A\tN/A")};
        QByteArray file = header;
        for (const QString& r : rows)
            file += tables::dataLine(r, utf8);
        const auto out = tables::readTableFile(file, tables::HeaderBlock{}, true);
        QVERIFY(out.table.has_value());
        QCOMPARE(out.table->header.labels[9], QStringLiteral("Operator: ") + text);
        // The rows come back exactly, including the leading space in " 0" and the trailing N/A
        // cells.
        QCOMPARE(out.table->rows, rows);
    }

    // Typed text stays one cell or one line, so the file keeps its shape.
    void typedBreaksBecomeBlanks()
    {
        testing::Fixture fx;
        setIseBasics();
        // Tab, CR and LF each become one space, so "Ann\tLee\r\n2" is written as "Ann Lee  2" with
        // two spaces.
        core::state().hw.Operator = QStringLiteral("Ann\tLee\r\n2");
        auto* t = table();
        // Box 5 is written as the Experiment line.
        t->setBoxText(5, QStringLiteral("14/12\r\n2026"));
        // Inserted before the grid's last, empty row, so it becomes row 1, just under the heading
        // row 0.
        t->grid().addItem(QStringLiteral("1\tx"), t->grid().rows() - 1);
        t->grid().setText(1, 1, QStringLiteral("a\nb"));
        // Any other control character pasted into a cell would make the file no text.
        t->grid().setText(1, 2, QStringLiteral("c\x07" "d\x01"));
        const QByteArray bytes = tables::tableFileBytes(t->table());
        // The line count shows that no typed break split a line.
        QCOMPARE(bytes.count("\r\n"), 13);
        QVERIFY(bytes.startsWith("Operator Name:\tAnn Lee  2\r\n"));
        QVERIFY(bytes.contains("Experiment:\t14/12  2026\r\n"));
        QVERIFY(bytes.endsWith("1\ta b\tc d \t\t\t\t\t\t\r\n"));
        // The flattened bytes still read back as a table.
        QVERIFY(tables::readTableFile(bytes, tables::HeaderBlock{}, false).table.has_value());
        // Without the encoding flag, dataLine still turns an escape character into a space and
        // ends the line with CRLF.
        QCOMPARE(tables::dataLine(QStringLiteral("1\tx\x1b" "y")), QByteArray("1\tx y\r\n"));
    }
};

PELLARO_TEST(TableFileTest);
#include "tst_tablefile.moc"
