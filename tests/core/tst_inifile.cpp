#include "core/inifile.h"
#include "tests/common/testsupport.h"

#include <QFile>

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

    void writtenValueStaysOneLine()
    {
        testing::Fixture fx;
        QVERIFY(WriteIniString("Hareware", "Operator", "Ann\r\nIonIndex=9", fx.path("OMBRI.ini")));
        QCOMPARE(fx.readFile("OMBRI.ini"), QByteArray("[Hareware]\r\nOperator=Ann  IonIndex=9\r\n"));
    }

    void failedWriteShowsOneMessageAndKeepsValues()
    {
        testing::Fixture fx;
        // A folder that is really a file cannot take the settings file, even for root.
        fx.writeFile("notafolder", "x");
        const QString ini = fx.path("notafolder") + "/OMBRI.ini";
        testing::prompts().expectMessage("Error75Saving" + ini + ":Path/File access error.");
        {
            IniWriteBatch batch;
            QVERIFY(!WriteIniString("Hareware", "Operator", "Ann", ini));
            QVERIFY(!WriteIniString("Hareware", "IonIndex", "3", ini));
        }
        VERIFY_PROMPTS_DONE();
        QCOMPARE(testing::prompts().messages.first().icon, plat::Icon::Warning);
        QCOMPARE(testing::prompts().messages.first().title, plat::kAppTitle);
        QCOMPARE(fx.readFile("notafolder"), QByteArray("x"));
    }
};

PELLARO_TEST(IniFileTest);
#include "tst_inifile.moc"
