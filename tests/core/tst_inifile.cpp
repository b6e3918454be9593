#include "core/filetext.h"
#include "core/freeformat.h"
#include "core/hardwaresettings.h"
#include "core/helpsheet.h"
#include "core/inifile.h"
#include "core/tables.h"
#include "tests/common/testsupport.h"

#include <QFile>
#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

using namespace core;

class IniFileTest : public QObject {
    Q_OBJECT
private slots:
    void missingFileReadsEmptyAndFirstWriteCreatesIt()
    {
        testing::Fixture fx;
        const QString ini = fx.path("OMBRI.ini");
        QCOMPARE(fncReadIniString("Hareware", "Operator", ini), QString());
        QVERIFY(WriteIniString("Hareware", "Operator", "Ann", ini));
        QCOMPARE(fx.readFile("OMBRI.ini"), QByteArray("[Hareware]\r\nOperator=Ann\r\n"));
        QCOMPARE(fncReadIniString("hareware", "OPERATOR", ini), QString("Ann"));
    }

    void keysAreCaseBlindAndReplacedInPlace()
    {
        testing::Fixture fx;
        const QString ini = fx.path("OMBRI.ini");
        fx.writeFile("OMBRI.ini", "; kept comment\r\n[Hareware]\r\nIonIndex=3\r\nph2Num=old\r\nnot a setting\r\n"
                                  "\r\n[Setting]\r\nLogC=1\r\n");
        QVERIFY(WriteIniString("Hareware", "pH2Num", "B-77", ini));
        QVERIFY(WriteIniString("Hareware", "pH2Num", "B-78", ini));
        QVERIFY(WriteIniString("HAREWARE", "Operator", "Ann", ini));
        QVERIFY(WriteIniString("Latest Calibration Value", "LastCaliFile", "/DATA/X.CLI", ini));
        QCOMPARE(fx.readFile("OMBRI.ini"),
                 QByteArray("; kept comment\r\n[Hareware]\r\nIonIndex=3\r\npH2Num=B-78\r\nnot a setting\r\n"
                            "Operator=Ann\r\n\r\n[Setting]\r\nLogC=1\r\n"
                            "[Latest Calibration Value]\r\nLastCaliFile=/DATA/X.CLI\r\n"));
        QCOMPARE(fncReadIniString("Hareware", "ph2Num", ini), QString("B-78"));
        QCOMPARE(fncReadIniString("Setting", "LogC", ini), QString("1"));
        QCOMPARE(fncReadIniString("Setting", "IonIndex", ini), QString()); // other section
    }

    void valuesAreTrimmedUnquotedAndLimited_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("read");
        QTest::newRow("blanks around") << QByteArray("  Ann Lee  ") << "Ann Lee";
        QTest::newRow("double quotes") << QByteArray("\" quoted \"") << " quoted ";
        QTest::newRow("single quotes") << QByteArray("'x'") << "x";
        QTest::newRow("unbalanced quote kept") << QByteArray("\"x") << "\"x";
        QTest::newRow("blank-led number") << QByteArray(" .5") << ".5";
        QTest::newRow("degree sign is one byte") << QByteArray("25\xb0") << QString::fromLatin1("25\xb0");
        QTest::newRow("300 characters") << QByteArray(300, 'a') << QString(254, 'a');
    }
    void valuesAreTrimmedUnquotedAndLimited()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QString, read);
        testing::Fixture fx;
        fx.writeFile("OMBRI.ini", "[Hareware]\nOperator=" + stored + "\n");
        QCOMPARE(fncReadIniString("Hareware", "Operator", fx.path("OMBRI.ini")), read);
    }

    // The one rule of every text file: Latin-1 while the text fits, marked UTF-8 for
    // the whole file once it does not; a file without the mark is Latin-1, so
    // Latin-1 bytes that happen to be valid UTF-8 are never taken for it.
    void textEncoding_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("times and micro signs: valid UTF-8 as bytes")
            << QStringLiteral("Dilute 5\u00d7\u00b5l") << QByteArray("Dilute 5\xd7\xb5l");
        QTest::newRow("no-break space and degree sign")
            << QStringLiteral("25\u00a0\u00b0C") << QByteArray("25\xa0\xb0" "C");
        QTest::newRow("plain") << QStringLiteral("Ann Lee") << QByteArray("Ann Lee");
        QTest::newRow("beyond Latin-1") << QStringLiteral("Ji\u0159\u00ed \u0141uk")
                                        << QByteArray("\xef\xbb\xbfJi\xc5\x99\xc3\xad \xc5\x81uk");
        QTest::newRow("L with stroke beside a degree sign") << QStringLiteral("\u0141 25\u00b0")
                                                            << QByteArray("\xef\xbb\xbf\xc5\x81 25\xc2\xb0");
        QTest::newRow("Latin-1 text that begins like the mark")
            << QStringLiteral("\u00ef\u00bb\u00bfx") << QByteArray("\xef\xbb\xbf\xc3\xaf\xc2\xbb\xc2\xbfx");
        // Its own character behind the file's mark: two marks, and both read back.
        QTest::newRow("text that begins with U+FEFF")
            << QStringLiteral("\ufeffx") << QByteArray("\xef\xbb\xbf\xef\xbb\xbfx");
        QTest::newRow("text that is U+FEFF twice")
            << QStringLiteral("\ufeff\ufeff") << QByteArray("\xef\xbb\xbf\xef\xbb\xbf\xef\xbb\xbf");
    }
    void textEncoding()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(fileBytes(text), bytes);
        QCOMPARE(fileText(bytes), text);
    }

    // Files the program did not write: read by the same rule, and written back in
    // the form they came in, byte for byte, while the text is unchanged.
    void foreignFileBytesSurvive_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("UTF-8 without the mark reads as Latin-1")
            << QByteArray("Ji\xc5\x99\xc3\xad") << QStringLiteral("Ji\u00c5\u0099\u00c3\u00ad");
        QTest::newRow("the mark before bytes that are no UTF-8")
            << QByteArray("\xef\xbb\xbf" "25\xb0") << QStringLiteral("25\u00b0");
        QTest::newRow("the mark before ASCII") << QByteArray("\xef\xbb\xbf" "Ann") << QStringLiteral("Ann");
        QTest::newRow("Windows-1252 euro sign") << QByteArray("5 \x80") << QStringLiteral("5 \u0080");
        QTest::newRow("two marks before ASCII")
            << QByteArray("\xef\xbb\xbf\xef\xbb\xbf" "Ann") << QStringLiteral("\ufeffAnn");
    }
    void foreignFileBytesSurvive()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        const DecodedText read = decodeFileText(bytes);
        QCOMPARE(read.text, text);
        QCOMPARE(fileBytes(read.text, read.form), bytes);
    }

    // A file kept in its form while it changes: behind a foreign mark a Latin-1 text
    // whose bytes would be valid UTF-8 becomes UTF-8, so it still reads back.
    void keptFormStillReadsBack_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("newText");
        QTest::newRow("marked Latin-1 takes 5\u00d7\u00b5l") << QByteArray("\xef\xbb\xbf" "25\xb0")
                                                   << QStringLiteral("Dilute 5\u00d7\u00b5l");
        QTest::newRow("Latin-1 takes a name beyond it") << QByteArray("25\xb0") << QStringLiteral("Ji\u0159\u00ed 25\u00b0");
        QTest::newRow("UTF-8 keeps its form for Latin-1 text")
            << QByteArray("\xef\xbb\xbf\xc5\x81") << QStringLiteral("Dilute 5\u00d7\u00b5l");
    }
    void keptFormStillReadsBack()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, newText);
        const QByteArray written = fileBytes(newText, decodeFileText(bytes).form);
        QCOMPARE(fileText(written), newText);
    }

    // Writing one key never changes the text of another: a Latin-1 file keeps its
    // bytes, takes a name beyond Latin-1 by becoming marked UTF-8 whole, and every
    // key reads back after each write.
    void settingsKeepEveryCharacter()
    {
        testing::Fixture fx;
        const QString ini = fx.path("OMBRI.ini");
        // Its bytes D7 B5 are also valid UTF-8, for a Hebrew letter.
        const QByteArray latin1 = "[Hareware]\r\nISAB=Dilute 5\xd7\xb5l\r\n";
        fx.writeFile("OMBRI.ini", latin1);
        const QString isab = QStringLiteral("Dilute 5\u00d7\u00b5l");
        const QString temperature = QStringLiteral("25\u00a0\u00b0C");
        QCOMPARE(fncReadIniString("Hareware", "ISAB", ini), isab);
        QVERIFY(WriteIniString("Hareware", "Temperature1", temperature, ini));
        QVERIFY(WriteIniString("Hareware", "Operator", "M\u00fcller", ini));
        QCOMPARE(fx.readFile("OMBRI.ini"), latin1 + "Temperature1=25\xa0\xb0" "C\r\nOperator=M\xfcller\r\n");
        QCOMPARE(fncReadIniString("Hareware", "ISAB", ini), isab);
        const QString name = QStringLiteral("Ji\u0159\u00ed \u0141uk");
        QVERIFY(WriteIniString("Hareware", "Operator", name, ini));
        QVERIFY(WriteIniString("Hareware", "IonIndex", "3", ini));
        QCOMPARE(fx.readFile("OMBRI.ini"),
                 "\xef\xbb\xbf" + (QStringLiteral("[Hareware]\r\nISAB=") + isab + "\r\nTemperature1=" + temperature
                                   + "\r\nOperator=" + name + "\r\nIonIndex=3\r\n")
                                      .toUtf8());
        QCOMPARE(fncReadIniString("Hareware", "Operator", ini), name);
        QCOMPARE(fncReadIniString("Hareware", "ISAB", ini), isab);
        QCOMPARE(fncReadIniString("Hareware", "Temperature1", ini), temperature);
    }

    // A settings file from elsewhere, UTF-8 without the mark: another key written
    // leaves its lines byte for byte.
    void foreignSettingsLinesKept()
    {
        testing::Fixture fx;
        const QString ini = fx.path("OMBRI.ini");
        const QByteArray before = "[Hareware]\r\nOperator=Ji\xc5\x99\xc3\xad\r\n";
        fx.writeFile("OMBRI.ini", before);
        QVERIFY(WriteIniString("Hareware", "IonIndex", "3", ini));
        QCOMPARE(fx.readFile("OMBRI.ini"), before + "IonIndex=3\r\n");
    }

    // A settings file that begins with two marks (an editor added its own to a
    // marked file) keeps both at every save, and its first section still reads.
    void settingsKeepRepeatedMarks_data()
    {
        QTest::addColumn<QByteArray>("marks");
        QTest::newRow("two marks") << QByteArray("\xef\xbb\xbf\xef\xbb\xbf");
        QTest::newRow("three marks") << QByteArray("\xef\xbb\xbf\xef\xbb\xbf\xef\xbb\xbf");
    }
    void settingsKeepRepeatedMarks()
    {
        QFETCH(QByteArray, marks);
        testing::Fixture fx;
        const QString ini = fx.path("OMBRI.ini");
        fx.writeFile("OMBRI.ini", marks + "[Hareware]\r\nOperator=Ann\r\n");
        QCOMPARE(fncReadIniString("Hareware", "Operator", ini), QString("Ann"));
        QVERIFY(WriteIniString("Hareware", "Operator", "Bo", ini));
        QCOMPARE(fx.readFile("OMBRI.ini"), marks + "[Hareware]\r\nOperator=Bo\r\n");
        QVERIFY(WriteIniString("Hareware", "IonIndex", "3", ini));
        QCOMPARE(fx.readFile("OMBRI.ini"), marks + "[Hareware]\r\nOperator=Bo\r\nIonIndex=3\r\n");
        QCOMPARE(fncReadIniString("Hareware", "Operator", ini), QString("Bo"));
        QCOMPARE(fncReadIniString("Hareware", "IonIndex", ini), QString("3"));
    }

    // A second mark is text by the file rule, but no part of a calibration file's
    // or a shipped text's first field, which read as they did.
    void repeatedMarkIsNoPartOfTheFirstField()
    {
        const QByteArray bytes = "\xef\xbb\xbf\xef\xbb\xbf\"12/01/2026\",25\r\n";
        QCOMPARE(fileText(bytes), QStringLiteral("\ufeff\"12/01/2026\",25\r\n"));
        QCOMPARE(readFreeFormatFields(bytes), (QStringList{"12/01/2026", "25"}));
    }

    void notePadKeepsEveryCharacter_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("times and micro signs") << QStringLiteral("Dilute 5\u00d7\u00b5l\nrinse")
                                               << QByteArray("Dilute 5\xd7\xb5l\r\nrinse\r\n");
        QTest::newRow("no-break space") << QStringLiteral("at 25\u00a0\u00b0C") << QByteArray("at 25\xa0\xb0" "C\r\n");
        QTest::newRow("beyond Latin-1") << QStringLiteral("Ji\u0159\u00ed \u0141uk\n25\u00b0")
                                        << QByteArray("\xef\xbb\xbfJi\xc5\x99\xc3\xad \xc5\x81uk\r\n25\xc2\xb0\r\n");
        QTest::newRow("begins with U+FEFF") << QStringLiteral("\ufeffrinse\ntwice")
                                            << QByteArray("\xef\xbb\xbf\xef\xbb\xbfrinse\r\ntwice\r\n");
    }
    void notePadKeepsEveryCharacter()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        testing::Fixture fx;
        const QString path = fx.path("info3.txt");
        QVERIFY(writeNotePad(path, text));
        QCOMPARE(fx.readFile("info3.txt"), bytes);
        QCOMPARE(readNotePad(path), std::optional<QString>(text));
    }

    void writtenValueStaysOneLine()
    {
        testing::Fixture fx;
        QVERIFY(WriteIniString("Hareware", "Operator", "Ann\r\nIonIndex=9", fx.path("OMBRI.ini")));
        QCOMPARE(fx.readFile("OMBRI.ini"), QByteArray("[Hareware]\r\nOperator=Ann  IonIndex=9\r\n"));
    }

    // Changes stay in memory until the one write; the mark of a file saved as UTF-8
    // is no part of its first section and survives the write.
    void documentWritesOnce()
    {
        testing::Fixture fx;
        const QString ini = fx.path("OMBRI.ini");
        const QByteArray before = "\xef\xbb\xbf[Hareware]\r\nOperator=Ann\r\n[Setting]\r\nLogC=1\r\n";
        fx.writeFile("OMBRI.ini", before);
        QCOMPARE(fncReadIniString("Hareware", "Operator", ini), QString("Ann"));
        IniDocument doc(ini);
        QVERIFY(!doc.unreadable());
        doc.setValue("Hareware", "Operator", "Bo");
        doc.setValue("Hareware", "IonIndex", "3");
        doc.setValue("Latest Calibration Value", "LastCaliFile", "a.cli");
        QCOMPARE(doc.value("hareware", "ionindex"), QString("3"));
        QCOMPARE(fx.readFile("OMBRI.ini"), before);
        QVERIFY(doc.save());
        QCOMPARE(fx.readFile("OMBRI.ini"),
                 QByteArray("\xef\xbb\xbf[Hareware]\r\nOperator=Bo\r\nIonIndex=3\r\n[Setting]\r\nLogC=1\r\n"
                            "[Latest Calibration Value]\r\nLastCaliFile=a.cli\r\n"));
    }

    // A settings file that is there but cannot be read is never replaced by one
    // that holds only the keys of this write.
    void unreadableFileIsNeverRewritten()
    {
        testing::Fixture fx;
        const QString ini = fx.path("OMBRI.ini");
        const QByteArray before = "[Hareware]\r\nOperator=Ann\r\n[Setting]\r\nLogC=1\r\n";
        fx.writeFile("OMBRI.ini", before);
        QVERIFY(QFile::setPermissions(ini, QFileDevice::WriteOwner));
        // Root reads any file: read as another user, for whom the folder stays
        // writable and only the file unreadable.
        const bool root = geteuid() == 0;
        const uid_t nobody = 65534;
        if (root) {
            QVERIFY(QFile::setPermissions(fx.folder(), QFileDevice::Permissions(0x7777))); // rwx for all
            QCOMPARE(chown(QFile::encodeName(ini).constData(), nobody, gid_t(-1)), 0);
            QCOMPARE(setresuid(nobody, nobody, 0), 0); // the saved root lets it come back
        }
        const QString read = fncReadIniString("Hareware", "Operator", ini);
        testing::prompts().expectMessage("Error70Saving" + ini + ":Permission denied.");
        const bool written = WriteIniString("Hareware", "IonIndex", "3", ini);
        if (root)
            QCOMPARE(setresuid(0, 0, 0), 0);
        QFile::setPermissions(ini, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QCOMPARE(read, QString());
        QVERIFY(!written);
        VERIFY_PROMPTS_DONE();
        QCOMPARE(testing::prompts().messages.first().icon, plat::Icon::Warning);
        QCOMPARE(fx.readFile("OMBRI.ini"), before);
    }

    // A Back's eighteen keys go out in one write: a write that fails shows one
    // message, leaves the old file whole and the values in memory as set.
    void failedHardwareWriteKeepsFileAndValues_data()
    {
        QTest::addColumn<bool>("diskFull"); // otherwise the folder is a file
        QTest::newRow("folder is a file") << false;
        QTest::newRow("disk full") << true;
    }
    void failedHardwareWriteKeepsFileAndValues()
    {
        QFETCH(bool, diskFull);
        testing::Fixture fx;
        const QByteArray before = "[Setting]\r\nASD=2\r\n[Hareware]\r\nOperator=Ann\r\nIonIndex=3\r\n";
        fx.writeFile("OMBRI.ini", before);
        fx.writeFile("notafolder", "x");
        State& s = state();
        s.paths.IniPath = diskFull ? fx.path("OMBRI.ini") : fx.path("notafolder") + "/OMBRI.ini";
        s.hw.Operator = "Bo Kim";
        s.hw.IonIndex = qint16(kCustomIon);
        s.hw.CustomIon = QString();
        s.hw.CustomWeight = 0;
        s.hw.SerialNumbers[2] = "PH-2";
        s.hw.ChannelEnabled = {1, 0, 1, 0, 0};
        testing::prompts().expectMessage(diskFull ? "Error61Saving" + s.paths.IniPath + ":Disk full."
                                                  : "Error75Saving" + s.paths.IniPath + ":Path/File access error.");
        bool ok = true;
        {
            // A file-size limit below the new file's size makes the write fail, also as root.
            rlimit old{};
            getrlimit(RLIMIT_FSIZE, &old);
            auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
            rlimit small = old;
            small.rlim_cur = rlim_t(before.size() + 10);
            if (diskFull)
                setrlimit(RLIMIT_FSIZE, &small);
            ok = WriteHardwareSettings();
            setrlimit(RLIMIT_FSIZE, &old);
            std::signal(SIGXFSZ, oldSignal);
        }
        QVERIFY(!ok);
        VERIFY_PROMPTS_DONE();
        QCOMPARE(testing::prompts().messages.size(), 1);
        QCOMPARE(testing::prompts().messages.first().title, plat::kAppTitle);
        QCOMPARE(fx.readFile("OMBRI.ini"), before);
        QCOMPARE(fx.readFile("notafolder"), QByteArray("x"));
        QCOMPARE(s.hw.Operator, QString("Bo Kim"));
        QCOMPARE(s.hw.IonIndex, qint16(kCustomIon));
        QCOMPARE(s.hw.CustomIon, QString("Custom"));
        QCOMPARE(s.hw.CustomWeight, kDefaultCustomWeight);
        QCOMPARE(s.ions.IonNames[kCustomIon], QString("Custom"));
        QCOMPARE(s.hw.SerialNumbers[2], QString("PH-2"));
        QCOMPARE(s.hw.ChannelEnabled, (std::array<qint16, 5>{1, 0, 1, 0, 0}));
    }

    // Written as the table says and read back the same, "pH2Num" found as "ph2Num".
    void hardwareKeysRoundTrip()
    {
        testing::Fixture fx;
        State& s = state();
        s.paths.IniPath = fx.path("OMBRI.ini");
        fx.writeFile("OMBRI.ini", "[Hareware]\r\nph2Num=old\r\nASD=-1\r\n");
        HardwareSettings& hw = s.hw;
        hw.IonIndex = qint16(kCustomIon);
        hw.CustomIon = "Li";
        hw.CustomWeight = 6.94f;
        hw.PortSetting = -1;
        hw.NetworkPrinter = 1;
        hw.DateFormat = 1;
        hw.SerialNumbers = {"I", "P1", "P2"};
        hw.ChannelEnabled = {1, 2, 0, 1, 0};
        hw.DefaultTemperatures = {QString(), " 18 ", "21.5"};
        QVERIFY(WriteHardwareSettings());
        QCOMPARE(fx.readFile("OMBRI.ini"),
                 QByteArray("[Hareware]\r\npH2Num=P2\r\nASD=-1\r\nIonIndex=25\r\nCustomIon=Li\r\n"
                            "CustomWeight= 6.94\r\nDateFormat=1\r\nOperator=\r\nRefType=\r\nRefNum=\r\n"
                            "ISENum=I\r\nph1Num=P1\r\nNetworkPrinter= 1\r\nISAB=None\r\nPortSetting=-1\r\n"
                            "Channel0=1\r\nChannel1=0\r\nChannel2=0\r\nChannel3=1\r\nChannel4=0\r\n"
                            "Temperature1=18\r\nTemperature2=21.5\r\n"));
        resetState();
        s.paths.IniPath = fx.path("OMBRI.ini");
        ReadHardwareSettings();
        QCOMPARE(s.hw.SerialNumbers[2], QString("P2"));
        QCOMPARE(s.hw.CustomWeight, 6.94f);
        QCOMPARE(s.ions.IonNames[kCustomIon], QString("Li"));
        QCOMPARE(s.hw.PortSetting, qint16(-1));
        QCOMPARE(s.hw.ASD, qint16(-1));
        QCOMPARE(s.hw.ChannelEnabled, (std::array<qint16, 5>{1, 0, 0, 1, 0}));
        QCOMPARE(s.ise.CalibrationTemperature, QString("18"));
    }

    // A default temperature no number can hold counts as none: it never reaches a
    // screen, a print-out or a recording as an infinity.
    void defaultTemperatureBeyondSingle_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QString>("read");
        QTest::newRow("beyond single") << QByteArray("1E39") << QString();
        QTest::newRow("beyond double") << QByteArray("1E400") << QString();
        QTest::newRow("negative beyond single") << QByteArray("-4E38") << QString();
        QTest::newRow("largest single") << QByteArray("3.4E38") << QStringLiteral("3.4E38");
        QTest::newRow("not a number is text") << QByteArray("room") << QStringLiteral("room");
    }
    void defaultTemperatureBeyondSingle()
    {
        QFETCH(QByteArray, value);
        QFETCH(QString, read);
        testing::Fixture fx;
        State& s = state();
        s.paths.IniPath = fx.path("OMBRI.ini");
        fx.writeFile("OMBRI.ini", "[Hareware]\r\nTemperature1=" + value + "\r\nTemperature2=" + value + "\r\n");
        ReadHardwareSettings();
        QCOMPARE(s.hw.DefaultTemperatures[1], read);
        QCOMPARE(s.hw.DefaultTemperatures[2], read);
        QCOMPARE(s.ise.CalibrationTemperature, read);
    }
};

PELLARO_TEST(IniFileTest);
#include "tst_inifile.moc"
