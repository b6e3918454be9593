#include "core/filetext.h"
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

    // The one rule of every text file: Latin-1 while the text fits, UTF-8 for the
    // whole file once it does not; read as UTF-8 when valid, else Latin-1.
    void textEncoding_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("degree sign") << QStringLiteral("25\u00b0") << QByteArray("25\xb0");
        QTest::newRow("micro sign") << QStringLiteral("\u00b5m") << QByteArray("\xb5m");
        QTest::newRow("plain") << QStringLiteral("Ann Lee") << QByteArray("Ann Lee");
        QTest::newRow("r with caron") << QStringLiteral("Dvo\u0159\u00e1k") << QByteArray("Dvo\xc5\x99\xc3\xa1k");
        QTest::newRow("en dash") << QStringLiteral("Ag/AgCl \u2013 3 M") << QByteArray("Ag/AgCl \xe2\x80\x93 3 M");
        QTest::newRow("L with stroke beside a degree sign") << QStringLiteral("\u0141 25\u00b0")
                                                            << QByteArray("\xc5\x81 25\xc2\xb0");
    }
    void textEncoding()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(fileBytes(text), bytes);
        QCOMPARE(fileText(bytes), text);
    }

    // A Latin-1 settings file takes a name beyond Latin-1 by becoming UTF-8 whole
    // (its degree sign included) and stays UTF-8; every key reads back.
    void settingsKeepEveryCharacter()
    {
        testing::Fixture fx;
        const QString ini = fx.path("OMBRI.ini");
        fx.writeFile("OMBRI.ini", "[Hareware]\r\nTemperature1=25\xb0\r\n");
        QVERIFY(WriteIniString("Hareware", "Operator", "M\u00fcller \u00b5", ini));
        QCOMPARE(fx.readFile("OMBRI.ini"), QByteArray("[Hareware]\r\nTemperature1=25\xb0\r\nOperator=M\xfcller \xb5\r\n"));
        const QString name = QStringLiteral("Dvo\u0159\u00e1k \u0141 \u2013 \u00b5");
        QVERIFY(WriteIniString("Hareware", "Operator", name, ini));
        QVERIFY(WriteIniString("Hareware", "IonIndex", "3", ini));
        QCOMPARE(fx.readFile("OMBRI.ini"),
                 QByteArray("[Hareware]\r\nTemperature1=25\xc2\xb0\r\nOperator=") + name.toUtf8()
                     + "\r\nIonIndex=3\r\n");
        QCOMPARE(fncReadIniString("Hareware", "Operator", ini), name);
        QCOMPARE(fncReadIniString("Hareware", "Temperature1", ini), QStringLiteral("25\u00b0"));
    }

    void notePadKeepsEveryCharacter()
    {
        testing::Fixture fx;
        const QString path = fx.path("info3.txt");
        const QString text = QStringLiteral("Dvo\u0159\u00e1k\n\u0141 \u2013 \u00b5 25\u00b0");
        QVERIFY(writeNotePad(path, text));
        QCOMPARE(fx.readFile("info3.txt"), (QString(text).replace("\n", "\r\n") + "\r\n").toUtf8());
        QCOMPARE(readNotePad(path), std::optional<QString>(text));
        // A note that fits Latin-1 is written as before.
        QVERIFY(writeNotePad(path, QStringLiteral("25\u00b0")));
        QCOMPARE(fx.readFile("info3.txt"), QByteArray("25\xb0\r\n"));
        QCOMPARE(readNotePad(path), std::optional<QString>(QStringLiteral("25\u00b0")));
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
};

PELLARO_TEST(IniFileTest);
#include "tst_inifile.moc"
