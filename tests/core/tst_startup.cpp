/*
 * Runs StartUp against a fixture folder and checks the State it leaves. The tests cover the paths,
 * the defaults used when OMBRI.ini is missing, how each key of the [HAREWARE] section is read,
 * clamped or ignored, and which ScreenScale the screen size picks. Each test builds a fresh
 * testing::Fixture, writes any settings file and sets the screen before calling StartUp, then
 * reads the result through state().
 */
#include "core/forms.h"
#include "core/startup.h"
#include "core/state.h"
#include "platform/system.h"
#include "tests/common/testsupport.h"

using namespace core;

class StartUpTest : public QObject {
    Q_OBJECT
private slots:
    void noSettingsFile()
    {
        testing::Fixture fx;
        StartUp();
        const State& s = state();
        QCOMPARE(s.paths.AppFolder, fx.folder());
        QCOMPARE(s.paths.IniPath, fx.path("OMBRI.ini"));
        QCOMPARE(s.paths.DialogFolder, fx.folder());
        // With no file, the first ion, Ag, is selected, all five channels are off, and entry 25 is
        // the custom ion with weight 100.
        QCOMPARE(s.hw.IonIndex, qint16(0));
        QCOMPARE(s.ions.IonNames[0], QString("Ag"));
        QCOMPARE(s.hw.ISAB, QString("None"));
        QCOMPARE(s.hw.ASD, qint16(1));
        QCOMPARE(s.hw.DateFormat, qint16(0));
        QVERIFY(s.hw.ChannelEnabled == (std::array<qint16, 5>{}));
        QVERIFY(s.hw.Operator.isEmpty());
        QCOMPARE(s.readings.AverageCount, qint16(1));
        QCOMPARE(s.readings.AverageWindow, QList<float>({0.0f, 0.0f}));
        QCOMPARE(s.readings.ElectrodeChannels, qint16(2));
        QCOMPARE(s.nav.PhMode, qint16(0));
        QCOMPARE(s.ions.IonNames[25], QString("Custom"));
        QCOMPARE(s.ions.MolecularWeights[25], 100.0f);
        QVERIFY(!fx.readFile("OMBRI.ini").size()); // start-up writes nothing
    }

    void settings_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        // ASD 0 is taken as 1 while -1 is kept. 70000 does not fit a 16-bit value and reads as if
        // the key were missing.
        QTest::newRow("ASD 0 becomes 1") << QByteArray("ASD=0") << "ASD" << "1";
        QTest::newRow("ASD -1 stays") << QByteArray("ASD=-1") << "ASD" << "-1";
        QTest::newRow("ASD out of range is missing") << QByteArray("ASD=70000") << "ASD" << "1";
        // Whole-number keys are read as a leading number and rounded half to even: a blank-led 2.5
        // gives 2, 3.5 gives 4, and 12abc gives 12.
        QTest::newRow("PortSetting 2.5") << QByteArray("PortSetting= 2.5") << "PortSetting" << "2";
        QTest::newRow("PortSetting 3.5") << QByteArray("PortSetting=3.5") << "PortSetting" << "4";
        QTest::newRow("IonIndex 12abc") << QByteArray("IonIndex=12abc") << "IonIndex" << "12";
        // 40000 is past the int16 range, so the index falls back to 0.
        QTest::newRow("IonIndex out of range") << QByteArray("IonIndex=40000") << "IonIndex" << "0";
        QTest::newRow("empty ISAB") << QByteArray("ISAB=") << "ISAB" << "None";
        QTest::newRow("ISAB text") << QByteArray("ISAB=TISAB II") << "ISAB" << "TISAB II";
        QTest::newRow("DateFormat 2") << QByteArray("DateFormat=2") << "DateFormat" << "2";
        // Key names match in any case: PH2NUM fills serial number 2, and channel3 turns on the
        // fourth channel.
        QTest::newRow("PH2NUM in capitals") << QByteArray("PH2NUM=E2-113") << "ph2Num" << "E2-113";
        QTest::newRow("channels") << QByteArray("Channel0=1\r\nchannel3=1") << "channels" << "1,0,0,1,0";
        // Temperature1 sets the calibration temperature text even when channel 2 is on.
        QTest::newRow("temperature 1 even with sensor")
            << QByteArray("Channel2=1\r\nTemperature1=22.5") << "CalibrationTemperature" << "22.5";
        // RefType and RefNum fill the two reference entries, and ISENum and ph1Num fill the first
        // two serials. The third serial stays empty because no ph2Num key is given.
        QTest::newRow("identification copied")
            << QByteArray("Operator=Ann\r\nRefType=Ag/AgCl\r\nRefNum=R1\r\nISENum=I1\r\nph1Num=P1")
            << "calInfo" << "Ann|Ag/AgCl|R1|I1|P1|";
        // CustomIon and CustomWeight fill entry 25 only when IonIndex is 25. A weight that is 0,
        // missing or negative reads as 100.
        QTest::newRow("custom ion 25") << QByteArray("IonIndex=25\r\nCustomIon=Li\r\nCustomWeight=6.941")
                                       << "ion25" << "Li 6.941";
        QTest::newRow("custom keys ignored for ion 3")
            << QByteArray("IonIndex=3\r\nCustomIon=Li\r\nCustomWeight=6.941") << "ion25" << "Custom 100";
        QTest::newRow("custom weight blank-led") << QByteArray("IonIndex=25\r\nCustomIon=X\r\nCustomWeight= .5")
                                                 << "ion25" << "X 0.5";
        QTest::newRow("custom weight 0 reads 100") << QByteArray("IonIndex=25\r\nCustomIon=X\r\nCustomWeight=0")
                                                   << "ion25" << "X 100";
        QTest::newRow("custom weight missing reads 100") << QByteArray("IonIndex=25\r\nCustomIon=X")
                                                         << "ion25" << "X 100";
        // With no CustomIon the name is empty, so only the separating blank and the weight remain.
        QTest::newRow("custom weight negative reads 100")
            << QByteArray("IonIndex=25\r\nCustomWeight=-5") << "ion25" << " 100";
    }
    void settings()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QString, field);
        QFETCH(QString, value);
        testing::Fixture fx;
        // The rows are wrapped in a [HAREWARE] section with CRLF line ends, and StartUp reads its
        // keys from there.
        fx.writeFile("OMBRI.ini", "[HAREWARE]\r\n" + ini + "\r\n");
        StartUp();
        const State& s = state();
        QString got;
        if (field == "ASD") got = QString::number(s.hw.ASD);
        else if (field == "PortSetting") got = QString::number(s.hw.PortSetting);
        else if (field == "IonIndex") got = QString::number(s.hw.IonIndex);
        else if (field == "ISAB") got = s.hw.ISAB;
        else if (field == "DateFormat") got = QString::number(s.hw.DateFormat);
        else if (field == "ph2Num") got = s.hw.SerialNumbers[2];
        else if (field == "CalibrationTemperature") got = s.ise.CalibrationTemperature;
        else if (field == "channels") {
            QStringList c;
            for (qint16 v : s.hw.ChannelEnabled)
                c << QString::number(v);
            got = c.join(',');
        } else if (field == "calInfo") {
            got = QStringList{s.calInfo.CalOperator, s.calInfo.CalReference[0], s.calInfo.CalReference[1],
                              s.calInfo.CalSerials[0], s.calInfo.CalSerials[1], s.calInfo.CalSerials[2]}
                      .join('|');
        } else if (field == "ion25") {
            // 'g' with 7 significant digits prints the float weights as 6.941 and 0.5 rather than
            // as their longer double expansions.
            got = s.ions.IonNames[25] + ' ' + QString::number(double(s.ions.MolecularWeights[25]), 'g', 7);
        }
        QCOMPARE(got, value);
    }

    void screenClass_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<float>("scale");
        // Scale 1.0 comes only with the full 9600 by 7200 twips here. One twip less height already
        // picks 1.2, the same as 12000 by 9000.
        QTest::newRow("640 x 480") << 9600 << 7200 << 1.0f;
        QTest::newRow("one twip short") << 9600 << 7199 << 1.2f;
        QTest::newRow("800 x 600") << 12000 << 9000 << 1.2f;
    }
    void screenClass()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(float, scale);
        testing::Fixture fx;
        plat::setScreenTwips(plat::ScreenTwips{width, height});
        StartUp();
        QCOMPARE(state().screen.ScreenScale, scale);
    }
};

PELLARO_TEST(StartUpTest);
#include "tst_startup.moc"
