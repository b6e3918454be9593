#include "core/evaluation.h"
#include "core/forms.h"
#include "core/numtext.h"
#include "core/state.h"
#include "link/linkservice.h"
#include "ph/phcalfile.h"
#include "ph/windows/frmDsply.h"
#include "tables/windows/frmMsg.h"
#include "tables/windows/frmQSave.h"
#include "tests/common/detours.h"
#include "tests/common/temperaturerows.h"
#include "tests/common/testsupport.h"
#include "tests/common/userinput.h"
#include "tests/common/writefault.h"
#include "tests/navigation/navsupport.h"
#include "tests/ph/pacedinput.h"
#include "tests/ph/saverow.h"

#include <QFile>
#include <QTimer>
#include <optional>

using namespace ph;
using phtest::saveRow;
using core::state;

namespace {

// Buffers pH 4 / 171 mV, 7 / 0 mV, 10 / -171 mV on both electrodes: 57 mV per pH.
void setCalibration()
{
    core::PhCalibration& c = state().ph;
    c.PhPointCount = {0, 3, 3};
    c.PhPoints1[1] = {0.0f, 4.0f, 7.0f, 10.0f};
    c.PhPoints1[2] = {0.0f, 171.0f, 0.0f, -171.0f};
    c.PhPoints2 = c.PhPoints1;
    c.PhCalDate = {QString(), QStringLiteral("01/12/2026 08:00"), QStringLiteral("02/12/2026 08:00")};
    c.PhCalTemperature = {0.0f, 25.0f, 25.0f};
}

// The pH family's "Measurement" with the channels Channel0..Channel4 in use.
frmDsply* openDisplay(testing::Fixture& fx, std::array<int, 5> ch)
{
    QByteArray ini = "[Hareware]\r\n";
    for (int i = 0; i < 5; ++i)
        ini += QStringLiteral("Channel%1=%2\r\n").arg(i).arg(ch[std::size_t(i)]).toLatin1();
    ini += "Temperature1=20\r\nTemperature2=18.5\r\n";
    navtest::startAtIntroduction(fx, ini);
    setCalibration();
    navtest::chooseFamily(fx, 0)->ui().cmdSub[2]->click();
    auto* d = fx.registry().findAs<frmDsply>(QStringLiteral("frmDsply"));
    if (!d || !d->isVisible())
        QTest::qFail("display not shown", __FILE__, __LINE__);
    return d;
}

// Electrode 2 without its sensor, calibrated at 50 °C, with its compensation on:
// the display shown and active, or nothing.
frmDsply* compensatingDisplay(testing::Fixture& fx)
{
    frmDsply* d = openDisplay(fx, {1, 0, 0, 1, 0});
    if (!d)
        return nullptr;
    state().ph.PhCalTemperature[2] = 50.0f;
    const_cast<QAction*>(d->ui().mnuSetting[3])->trigger(); // ATC for electrode 2
    return testing::showActive(d) ? d : nullptr;
}

void tick(frmDsply* d, float e1, float t1, float e2, float t2)
{
    lnk::LinkService::instance().deliverFrame(e1, t1, e2, t2);
    d->Timer1_Timer();
}

QString text(QLabel* l) { return l->text(); }

tables::DataTable& table() { return tables::dataTable(); }

} // namespace

class PhDisplayTest : public QObject {
    Q_OBJECT
private slots:
    void phLabel_data()
    {
        QTest::addColumn<float>("mv");
        QTest::addColumn<QString>("shown");
        QTest::newRow("14") << -399.0f << "14.00";
        QTest::newRow("0") << 399.0f << ".00";
        QTest::newRow("14.005") << -399.285f << "Error";
        QTest::newRow("-0.01") << 399.57f << "Error";
        QTest::newRow("0.5") << 370.5f << ".50";
    }
    void phLabel()
    {
        QFETCH(float, mv);
        QFETCH(QString, shown);
        testing::Fixture fx;
        frmDsply* d = openDisplay(fx, {1, 0, 0, 1, 0});
        tick(d, mv, 0, mv, 0);
        QCOMPARE(text(d->ui().lbldata[0]), shown);
        QCOMPARE(text(d->ui().lbldata[2]), shown);
        QCOMPARE(text(d->ui().lbldata[1]), core::formatNumber(mv, u"#.0"));
        QVERIFY(testing::prompts().messages.isEmpty());
    }

    // An electrode off, or with one buffer only, shows nothing and reads no point.
    void uncalibratedElectrodeIsEmpty()
    {
        testing::Fixture fx;
        frmDsply* d = openDisplay(fx, {1, 0, 0, 0, 0});
        state().ph.PhPointCount[1] = 1;
        tick(d, 0, 0, 0, 0);
        for (int i = 0; i < 4; ++i)
            QVERIFY(text(d->ui().lbldata[std::size_t(i)]).isEmpty());
        QVERIFY(testing::prompts().messages.isEmpty());
        QCOMPARE(d->ui().txtTempt[0]->text(), QStringLiteral("20"));
        QCOMPARE(d->ui().txtTempt[3]->text(), QStringLiteral("65.3"));
    }

    void averagesOverCount()
    {
        testing::Fixture fx;
        state().readings.AverageCount = 3;
        frmDsply* d = openDisplay(fx, {1, 0, 0, 0, 0});
        state().readings.AverageCount = 3;
        d->cmdDsply_Click(1);
        d->cmdDsply_Click(0);
        tick(d, 30, 0, 0, 0);
        QCOMPARE(text(d->ui().lbldata[1]), QStringLiteral("30.0"));
        tick(d, 60, 0, 0, 0);
        QCOMPARE(text(d->ui().lbldata[1]), QStringLiteral("40.0"));
        // Stop: no ticks count; Re-start seeds from the next reading alone.
        d->cmdDsply_Click(1);
        QVERIFY(!d->ui().Timer1->isActive());
        tick(d, 90, 0, 0, 0);
        QCOMPARE(text(d->ui().lbldata[1]), QStringLiteral("40.0"));
        d->cmdDsply_Click(0);
        QVERIFY(d->ui().Timer1->isActive() && !d->ui().cmdDsply[0]->isEnabled());
        tick(d, 90, 0, 0, 0);
        QCOMPARE(text(d->ui().lbldata[1]), QStringLiteral("90.0"));
    }

    // A sensor reading below 0 °C: the message once, then the pair blinks; back
    // above 0 it turns white and is not warned about again.
    void sensorMessageOnceThenBlinks()
    {
        testing::Fixture fx;
        frmDsply* d = openDisplay(fx, {1, 0, 1, 1, 0});
        testing::prompts().expectMessage(QStringLiteral("The Temperature sensor 1 is not working"));
        tick(d, 0, 1039.6f, 0, 0);
        VERIFY_PROMPTS_DONE();
        QCOMPARE(testing::prompts().messages.last().title, QString());
        QCOMPARE(d->ui().txtTempt[0]->text(), QStringLiteral("-10.0"));
        QCOMPARE(state().readings.TemperatureWarning1, qint16(1));
        QCOMPARE(d->boxColour(0), frmDsply::white());
        tick(d, 0, 1039.6f, 0, 0);
        QCOMPARE(d->boxColour(0), frmDsply::red());
        QCOMPARE(d->boxColour(1), frmDsply::red());
        tick(d, 0, 1039.6f, 0, 0);
        QCOMPARE(d->boxColour(0), frmDsply::white());
        tick(d, 0, 1039.6f, 0, 0);
        tick(d, 0, 745.8f, 0, 0);
        QCOMPARE(d->boxColour(1), frmDsply::white());
        QCOMPARE(d->ui().txtTempt[0]->text(), QStringLiteral("25.0"));
        QCOMPARE(d->ui().txtTempt[1]->text(), QStringLiteral("77.0"));
        tick(d, 0, 1039.6f, 0, 0);
        QCOMPARE(d->boxColour(0), frmDsply::red());
        QCOMPARE(testing::prompts().messages.size(), 1);
        // Stop and Re-start do not warn again.
        d->cmdDsply_Click(1);
        d->cmdDsply_Click(0);
        tick(d, 0, 1039.6f, 0, 0);
        QCOMPARE(testing::prompts().messages.size(), 1);
    }

    // With the ISE electrode on electrode 1's input, sensor 1 serves electrode 2
    // and electrode 2's compensation uses electrode 1's calibration temperature.
    void sensorOneServesElectrodeTwo()
    {
        testing::Fixture fx;
        frmDsply* d = openDisplay(fx, {1, 1, 1, 1, 1});
        state().ph.PhCalTemperature = {0.0f, 25.0f, 50.0f};
        const_cast<QAction*>(d->ui().mnuSetting[3])->trigger();
        tick(d, 0, 745.8f, -57.0f, 966.8f);
        QVERIFY(d->ui().txtTempt[0]->text().isEmpty() && d->ui().txtTempt[1]->text().isEmpty());
        QCOMPARE(d->ui().txtTempt[2]->text(), QStringLiteral("25.0"));
        QCOMPARE(d->ui().txtTempt[3]->text(), QStringLiteral("77.0"));
        QCOMPARE(text(d->ui().lbldata[2]), QStringLiteral("8.00"));
    }

    void temperatureWithoutSensor()
    {
        testing::Fixture fx;
        frmDsply* d = openDisplay(fx, {1, 0, 0, 1, 0});
        QCOMPARE(d->ui().txtTempt[2]->text(), QStringLiteral("18.5"));
        auto* t0 = const_cast<QLineEdit*>(d->ui().txtTempt[0]);
        auto* t2 = const_cast<QLineEdit*>(d->ui().txtTempt[2]);
        t0->setText(QStringLiteral("30"));
        t2->setText(QStringLiteral("50"));
        tick(d, 0, 0, 0, 0);
        // Electrode 1's default is written every tick; electrode 2's typed value stays.
        QCOMPARE(d->ui().txtTempt[0]->text(), QStringLiteral("20"));
        QCOMPARE(d->ui().txtTempt[1]->text(), QStringLiteral("68.0"));
        QCOMPARE(d->ui().txtTempt[2]->text(), QStringLiteral("50"));
        // Typing converts the whole text at every key.
        t2->selectAll();
        QTest::keyClick(t2, Qt::Key_2);
        QCOMPARE(d->ui().txtTempt[3]->text(), QStringLiteral("35.6"));
        QTest::keyClick(t2, Qt::Key_5);
        QCOMPARE(d->ui().txtTempt[3]->text(), QStringLiteral("77.0"));
        QTest::keyClick(t2, Qt::Key_Return);
        QCOMPARE(d->ui().txtTempt[3]->text(), QStringLiteral("77.0"));
    }

    // A decimal comma in a typed temperature is refused with the box's message and
    // leaves the other unit empty, never converting the degrees before the comma.
    void decimalCommaTemperature()
    {
        testing::Fixture fx;
        frmDsply* d = openDisplay(fx, {1, 0, 0, 1, 0});
        QVERIFY(testing::showActive(d));
        auto* c2 = d->ui().txtTempt[2];
        testing::clickOn(c2);
        c2->selectAll();
        testing::type(QStringLiteral("25,5"));
        testing::prompts().expectMessage(QStringLiteral("Data out of range, please try again"));
        testing::press(Qt::Key_Return);
        VERIFY_PROMPTS_DONE();
        QVERIFY(testing::showActive(d));
        QCOMPARE(testing::focused(), c2);
        QCOMPARE(c2->text(), QStringLiteral("25,5"));
        QCOMPARE(d->ui().txtTempt[3]->text(), QString());
        // A key over the refused text is judged on the text it makes: "25," brings
        // no second message, and the other unit shows its value again.
        testing::press(Qt::Key_Backspace);
        QCOMPARE(d->ui().txtTempt[3]->text(), QStringLiteral("77.0"));
        testing::press(Qt::Key_Backspace);
        testing::type(QStringLiteral(".5"));
        testing::press(Qt::Key_Return);
        QCOMPARE(c2->text(), QStringLiteral("25.5"));
        QCOMPARE(d->ui().txtTempt[3]->text(), QStringLiteral("77.9"));
    }

    // A temperature refused at Enter, then typed over at a user's pace with the
    // messages on screen: the keys that replace the refused text bring no second
    // message (which would take the keys typed after it), and the compensation uses
    // the temperature the box shows.
    void refusedTemperatureTypedOver()
    {
        testing::Fixture fx;
        frmDsply* d = compensatingDisplay(fx);
        QVERIFY(d);
        const auto& ui = d->ui();
        const phtest::PacedRun typed = phtest::driveAtPace(
            {"click C2", "key Ctrl+A", "type 7,5", "key Enter", "key Enter", "key Ctrl+A", "type 25", "key Enter"},
            testing::namedControls({{"C2", ui.txtTempt[2]}}));
        QVERIFY(typed.finished);
        QCOMPARE(typed.messages, QStringList{QStringLiteral("Data out of range, please try again")});
        QCOMPARE(typed.answeredAtEnd, 0);
        QCOMPARE(ui.txtTempt[2]->text(), QStringLiteral("25"));
        QCOMPARE(ui.txtTempt[3]->text(), QStringLiteral("77.0"));
        // pH 8 calibrated at 50 °C, compensated to 25 °C.
        tick(d, 0, 0, -57.0f, 0);
        QCOMPARE(text(ui.lbldata[2]), QStringLiteral("8.08"));
    }

    // The compensation takes no temperature typed with a decimal comma, in either
    // unit: °C follows °F only up to its last key, so "7,5" there would give the
    // °C of "7,". The pH shows "Error", as for no temperature.
    void compensationRefusesTypedComma_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::newRow("Celsius 7,5") << "C2" << "7,5";
        QTest::newRow("Fahrenheit 7,5") << "F2" << "7,5";
        QTest::newRow("Fahrenheit ,5") << "F2" << ",5";
    }
    void compensationRefusesTypedComma()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        testing::Fixture fx;
        frmDsply* d = compensatingDisplay(fx);
        QVERIFY(d);
        const auto& ui = d->ui();
        const testing::ControlLookup controls = testing::namedControls({{"C2", ui.txtTempt[2]}, {"F2", ui.txtTempt[3]}});
        DRIVE_AND_CHECK((QStringList{"click " + box, "key Home", "key Shift+End", "type " + typed}),
                        (QStringList{box + "=" + typed}), controls);
        tick(d, 0, 0, -57.0f, 0);
        QCOMPARE(text(ui.lbldata[2]), QStringLiteral("Error"));
        VERIFY_PROMPTS_DONE();
    }

    // The rows every window with a °C/°F pair runs, for electrode 2 of the display
    // (no sensor, compensation on, calibrated at 50 °C): the compensation and the
    // row Save Data writes take the °C on show, whichever box was typed; a text that
    // holds no temperature shows "Error" and is refused at Save Data.
    void temperaturePair_data() { testing::addTemperaturePairRows(); }
    void temperaturePair()
    {
        const testing::TemperatureRow row = testing::temperatureRow();
        testing::Fixture fx;
        frmDsply* d = compensatingDisplay(fx);
        QVERIFY(d);
        const auto& ui = d->ui();
        testing::drive(row.typed("C2", "F2"), testing::namedControls({{"C2", ui.txtTempt[2]}, {"F2", ui.txtTempt[3]}}));
        tick(d, 0, 0, 0, 0); // pH 7 at 50 °C
        QCOMPARE(text(ui.lbldata[2]),
                 row.refused() ? QStringLiteral("Error")
                               : core::formatNumber(core::fncPhTemperatureCorrection(7.0f, 50.0f, row.celsius), u"#.00"));
        if (row.refused()) {
            testing::prompts().expectMessage(QStringLiteral("Data out of range, please try again"));
            d->mnuQsave_Click();
            VERIFY_PROMPTS_DONE();
            QCOMPARE(table().rows(), 2);
            return;
        }
        testing::prompts().expectSaveFile(QString());
        saveRow(fx, d, QStringLiteral("S1"));
        VERIFY_PROMPTS_DONE();
        QCOMPARE(table().rows(), 3);
        QCOMPARE(core::leadingSingle(table().text(1, 9)), row.celsius);
    }

    // Save Data writes the temperature boxes' texts into the row: a typed one with a
    // decimal comma, also one left at the end, is refused with the box's message and
    // nothing is saved; the box takes the keyboard, and what is typed over it goes
    // into the row.
    void saveDataRefusesTypedComma_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("a decimal comma") << "25,5";
        QTest::newRow("a comma at the end") << "25,";
        QTest::newRow("a comma and a blank at the end") << "25, ";
    }
    void saveDataRefusesTypedComma()
    {
        QFETCH(QString, typed);
        testing::Fixture fx;
        frmDsply* d = openDisplay(fx, {1, 0, 0, 1, 0});
        tick(d, 0, 0, 0, 0);
        QVERIFY(testing::showActive(d));
        QLineEdit* c2 = d->ui().txtTempt[2];
        testing::clickOn(c2);
        testing::press(Qt::Key_Home);
        testing::press(Qt::Key_End, Qt::ShiftModifier);
        testing::type(typed);
        testing::prompts().expectMessage(QStringLiteral("Data out of range, please try again"));
        d->mnuQsave_Click();
        VERIFY_PROMPTS_DONE();
        QVERIFY(testing::prompts().fileRequests.isEmpty());
        QCOMPARE(table().rows(), 2);
        QCOMPARE(state().table.TableInUse, qint16(0));
        QVERIFY(d->ui().Timer1->isActive());
        QVERIFY(testing::showActive(d));
        QCOMPARE(testing::focused(), c2);
        QCOMPARE(c2->text(), typed);

        testing::press(Qt::Key_Home);
        testing::press(Qt::Key_End, Qt::ShiftModifier);
        testing::type(QStringLiteral("25.5"));
        QCOMPARE(c2->text(), QStringLiteral("25.5"));
        testing::press(Qt::Key_Return);
        testing::prompts().expectSaveFile(QString());
        saveRow(fx, d, QStringLiteral("S1"));
        VERIFY_PROMPTS_DONE();
        QCOMPARE(table().rows(), 3);
        QCOMPARE(table().text(1, 9), QStringLiteral("25.5"));
        QCOMPARE(table().text(1, 10), QStringLiteral("77.9"));
    }

    // Electrode 2's temperature boxes as typed: each key converts the whole text,
    // Enter presses no button.
    void temperatureKeys_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("expected");
        const QStringList over{"key Home", "key Shift+End"};
        QTest::newRow("Celsius, two digits") << QStringList{"click C2"} + over + QStringList{"type 25"}
                                             << QStringList{"C2=25", "F2=77.0", "focus C2"};
        QTest::newRow("Celsius, Enter") << QStringList{"click C2"} + over + QStringList{"type 25", "key Enter"}
                                        << QStringList{"C2=25", "F2=77.0", "focus C2"};
        QTest::newRow("Fahrenheit, Enter") << QStringList{"click F2"} + over + QStringList{"type 212", "key Enter"}
                                           << QStringList{"F2=212", "C2=100.0", "focus F2"};
        // Delete types nothing, though X gives it the character 7Fh: no message, also
        // where the text left is refused; the other unit follows the text left.
        QTest::newRow("Celsius, Delete") << QStringList{"click C2"} + over + QStringList{"type 255", "key Left", "key Delete"}
                                         << QStringList{"C2=25", "F2=77.0", "focus C2"};
        QTest::newRow("Fahrenheit, Delete leaving a decimal comma")
            << QStringList{"click F2"} + over + QStringList{"type 7,5", "key Home", "key Delete"}
            << QStringList{"F2=,5", "C2=", "focus F2"};
    }
    void temperatureKeys()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, expected);
        testing::Fixture fx;
        frmDsply* d = openDisplay(fx, {1, 0, 0, 1, 0});
        QVERIFY(testing::showActive(d));
        const auto& ui = d->ui();
        const testing::ControlLookup controls = [&ui](const QString& name) -> QWidget* {
            const QStringList boxes{"C1", "F1", "C2", "F2"};
            return boxes.contains(name) ? ui.txtTempt[std::size_t(boxes.indexOf(name))] : nullptr;
        };
        DRIVE_AND_CHECK(steps, expected, controls);
        VERIFY_PROMPTS_DONE();
        QVERIFY(d->isVisible());
        QCOMPARE(core::state().nav.ActiveFormNumber, 6);
    }

    // Save Data through the file dialog on screen: Enter on the proposed "*.pht"
    // lists the table files and writes nothing; the name typed then is the file kept.
    void saveDataProposesAPattern()
    {
        testing::Fixture fx;
        frmDsply* d = openDisplay(fx, {1, 0, 0, 1, 0});
        tick(d, 0, 0, -171, 0);
        state().paths.DialogFolder = fx.folder();
        const testing::OnScreenPrompts onScreen;
        QStringList seen;
        QTimer::singleShot(0, [&] {
            QWidget* dialog = testing::activeWindowOf("QFileDialog");
            if (!dialog) {
                seen << QStringLiteral("no file dialog");
                return;
            }
            testing::press(Qt::Key_Return);
            QCoreApplication::processEvents();
            seen << (dialog->isVisible() ? QStringLiteral("open") : QStringLiteral("closed"));
            if (!dialog->isVisible())
                return;
            testing::type(QStringLiteral("run1"));
            testing::press(Qt::Key_Return);
        });
        saveRow(fx, d, QStringLiteral("S1"));
        QCOMPARE(seen, QStringList{QStringLiteral("open")});
        QVERIFY(!QFile::exists(fx.path(QStringLiteral("*.pht"))));
        QCOMPARE(state().table.QuickSavePath, fx.path(QStringLiteral("run1.pht")));
        QVERIFY(fx.readFile(QStringLiteral("run1.pht")).contains("\n 1\tS1\t"));
    }

    // Two rows: the first asks for the file (".pht" added), the second does not;
    // the file ends with the rows exactly as shown.
    void saveDataKeepsFile()
    {
        testing::Fixture fx;
        frmDsply* d = openDisplay(fx, {1, 0, 0, 1, 0});
        tick(d, 0, 0, -171, 0);
        const QString name = fx.path(QStringLiteral("run1"));
        testing::prompts().expectSaveFile(name);
        saveRow(fx, d, QStringLiteral("S1"));
        VERIFY_PROMPTS_DONE();
        QCOMPARE(testing::prompts().fileRequests.last().filter, QStringLiteral("All Data(*.pht)|*.pht"));
        QCOMPARE(testing::prompts().fileRequests.last().fileName, QStringLiteral("*.pht"));
        QCOMPARE(state().table.QuickSavePath, name + QStringLiteral(".pht"));
        QVERIFY(d->ui().Timer1->isActive()); // the prompt hands the display back
        tick(d, 57, 0, 0, 0);
        saveRow(fx, d, QStringLiteral("S2"));
        VERIFY_PROMPTS_DONE();
        const QString r1 = QStringLiteral(" 1\tS1\t09:30\t7.00\t.0\t20\t68.0\t10.00\t-171.0\t18.5\t65.3\r\n");
        const QString r2 = QStringLiteral(" 2\tS2\t09:30\t6.00\t57.0\t20\t68.0\t7.00\t.0\t18.5\t65.3\r\n");
        QFile f(name + QStringLiteral(".pht"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.readAll().endsWith((r1 + r2).toLatin1()));
        QCOMPARE(state().table.TableInUse, qint16(1));
    }

    // The first Save Data after a table was opened keeps the opened rows: the new
    // row follows them, in the table and in the file it keeps.
    void saveDataAfterOpenKeepsRows()
    {
        testing::Fixture fx;
        frmDsply* d = openDisplay(fx, {1, 0, 0, 1, 0});
        fx.writeFile(QStringLiteral("old.pht"), testing::goldenFile(QStringLiteral("tables/golden/ph_one_electrode.pht")));
        testing::prompts().expectOpenFile(fx.path(QStringLiteral("old.pht")));
        d->mnuOpen_Click(0);
        QCOMPARE(table().rows(), 3);
        tick(d, 0, 0, 0, 0);
        testing::prompts().expectSaveFile(fx.path(QStringLiteral("new.pht")));
        saveRow(fx, d, QStringLiteral("S1"));
        VERIFY_PROMPTS_DONE();
        QCOMPARE(table().rows(), 4);
        QCOMPARE(table().text(1, 1), QStringLiteral("B-7"));
        QCOMPARE(table().text(2, 0), QStringLiteral(" 2"));
        QCOMPARE(table().text(2, 1), QStringLiteral("S1"));
        const QByteArray bytes = fx.readFile(QStringLiteral("new.pht"));
        QVERIFY(bytes.contains("1\tB-7\t09:31\t"));
        QVERIFY(bytes.contains(" 2\tS1\t09:30\t"));
    }

    void cancelledPromptReusesNumber()
    {
        testing::Fixture fx;
        frmDsply* d = openDisplay(fx, {1, 0, 0, 1, 0});
        tick(d, 0, 0, 0, 0);
        testing::prompts().expectSaveFile(QString()); // declined: no file, "-999"
        saveRow(fx, d, QStringLiteral("A"));
        QCOMPARE(state().table.QuickSavePath, QStringLiteral("-999"));
        saveRow(fx, d, QStringLiteral("B"), true);
        QVERIFY(d->ui().Timer1->isActive());
        saveRow(fx, d, QStringLiteral("C"));
        VERIFY_PROMPTS_DONE(); // the declined file is not asked again
        QCOMPARE(table().rows(), 4);
        QCOMPARE(table().text(1, 1), QStringLiteral("A"));
        QCOMPARE(table().text(2, 0), QStringLiteral(" 2"));
        QCOMPARE(table().text(2, 1), QStringLiteral("C"));
    }

    // Change Calibration between two rows: both rows stay, in the table and its
    // file, and the header shows the new calibration.
    void changeCalibrationKeepsRows()
    {
        testing::Fixture fx;
        frmDsply* d = openDisplay(fx, {1, 0, 0, 1, 0});
        tick(d, 0, 0, 0, 0);
        const QString name = fx.path(QStringLiteral("keep.pht"));
        testing::prompts().expectSaveFile(name);
        saveRow(fx, d, QStringLiteral("1"));
        core::PhCalibration other = state().ph;
        other.PhCalDate[1] = QStringLiteral("05/12/2026 10:00");
        fx.writeFile(QStringLiteral("other.Cli"), phCalibrationFileBytes(other, state().hw.SerialNumbers));
        testing::prompts().expectOpenFile(fx.path(QStringLiteral("other.Cli")));
        const_cast<QAction*>(d->ui().mnuSetting[0])->trigger();
        VERIFY_PROMPTS_DONE();
        QCOMPARE(text(d->ui().lbltxt[8]), QStringLiteral("05/12/2026 10:00"));
        QCOMPARE(table().header().boxes[0], QStringLiteral("05/12/2026 10:00"));
        saveRow(fx, d, QStringLiteral("2"));
        QCOMPARE(table().rows(), 4);
        const QByteArray bytes = fx.readFile(QStringLiteral("keep.pht"));
        QVERIFY(bytes.contains("\t1\t09:30"));
        QVERIFY(bytes.contains("\t2\t09:30"));
        QVERIFY(bytes.contains("05/12/2026 10:00"));
    }

    void averageSettingKeepsRunning()
    {
        testing::Fixture fx;
        frmDsply* d = openDisplay(fx, {1, 0, 0, 0, 0});
        testing::prompts().expectInput(QStringLiteral("2.5"));
        const_cast<QAction*>(d->ui().mnuSetting[1])->trigger();
        VERIFY_PROMPTS_DONE();
        QCOMPARE(testing::prompts().inputs.last().title, QStringLiteral("Average Setup"));
        QCOMPARE(state().readings.AverageCount, qint16(2));
        QVERIFY(d->ui().Timer1->isActive());
    }

    void leaving_data()
    {
        QTest::addColumn<int>("way");       // 0 Back, 1 Close
        QTest::addColumn<int>("rows");      // 0 none, 1 in a file, 2 declined file, 3 only one cancelled, 4 saved then one cancelled
        QTest::addColumn<QString>("message");
        QTest::newRow("back, no rows") << 0 << 0 << QString();
        QTest::newRow("back, sample number cancelled") << 0 << 3 << QString();
        QTest::newRow("back, saved, then one cancelled") << 0 << 4 << "Your data have been saved: ";
        QTest::newRow("back, saved") << 0 << 1 << "Your data have been saved: ";
        QTest::newRow("back, not saved") << 0 << 2 << "Would you like to save the data table?";
        QTest::newRow("close, saved") << 1 << 1 << "Your data have been saved: ";
        QTest::newRow("close, not saved") << 1 << 2 << "Would you like to save the data table?";
        QTest::newRow("close, sample number cancelled") << 1 << 3 << QString();
    }
    void leaving()
    {
        QFETCH(int, way);
        QFETCH(int, rows);
        QFETCH(QString, message);
        testing::Fixture fx;
        frmDsply* d = openDisplay(fx, {1, 0, 0, 1, 0});
        tick(d, 0, 0, 0, 0);
        const QString name = fx.path(QStringLiteral("left.pht"));
        if (rows > 0) {
            testing::prompts().expectSaveFile(rows == 2 ? QString() : name);
            saveRow(fx, d, QStringLiteral("1"), rows == 3);
        }
        if (rows == 4)
            saveRow(fx, d, QStringLiteral("2"), true);
        int stops = 0;
        core::hooks().stopInterfaceLink = [&] { ++stops; };
        if (!message.isEmpty())
            testing::prompts().expectMessage(message, plat::Answer::No);
        if (way == 0)
            d->cmdDsply_Click(2);
        else
            const_cast<QAction*>(d->ui().mnuFile[2])->trigger();
        VERIFY_PROMPTS_DONE();
        QCOMPARE(stops, 1);
        if (rows == 1 || rows == 4) {
            QCOMPARE(testing::prompts().messages.last().text, QStringLiteral("Your data have been saved: ") + name);
            QVERIFY(fx.readFile(QStringLiteral("left.pht")).contains("\n 1\t1\t"));
        }
        // Never said saved for a file that was not written.
        if (rows == 3)
            QVERIFY(!QFile::exists(name));
        QVERIFY(!fx.registry().isLoaded(QStringLiteral("frmDsply")));
        QVERIFY(!fx.registry().isLoaded(QStringLiteral("frmQSave")));
        QVERIFY(fx.registry().isVisible(QStringLiteral("frmenu")));
        QCOMPARE(state().nav.ActiveFormNumber, qint16(0));
        QCOMPARE(state().nav.PhStage[2], qint16(0));
        QCOMPARE(state().table.TableInUse, qint16(0));
        QVERIFY(state().table.QuickSavePath.isEmpty());
    }

    // Back whose save fails (a folder that cannot exist, a full disk) keeps the
    // display running with its rows; the next Back asks again and saves elsewhere.
    void leavingWhenTheSaveFails_data()
    {
        QTest::addColumn<bool>("diskFull"); // otherwise the folder is a file
        QTest::newRow("folder is a file") << false;
        QTest::newRow("disk full") << true;
    }
    void leavingWhenTheSaveFails()
    {
        QFETCH(bool, diskFull);
        testing::Fixture fx;
        frmDsply* d = openDisplay(fx, {1, 0, 0, 1, 0});
        tick(d, 0, 0, 0, 0);
        testing::prompts().expectSaveFile(QString()); // no file kept while measuring
        saveRow(fx, d, QStringLiteral("S1"));
        const QStringList rows = {table().rowText(1)};
        fx.writeFile(QStringLiteral("notafolder"), "x");
        const QString bad = diskFull ? fx.path(QStringLiteral("full.pht")) : fx.path(QStringLiteral("notafolder/r.pht"));
        testing::prompts()
            .expectMessage(QStringLiteral("Would you like to save the data table?"), plat::Answer::Yes)
            .expectSaveFile(bad)
            .expectMessage(diskFull ? "Error61Saving" + bad + ":Disk full."
                                    : "Error75Saving" + bad + ":Path/File access error.");
        {
            std::optional<testing::DiskFull> full;
            if (diskFull)
                full.emplace(10);
            d->cmdDsply_Click(2);
        }
        VERIFY_PROMPTS_DONE();
        QVERIFY(d->isVisible());
        QVERIFY(d->ui().Timer1->isActive());
        QCOMPARE(state().table.TableInUse, qint16(1));
        QCOMPARE(QStringList{table().rowText(1)}, rows);

        testing::prompts()
            .expectMessage(QStringLiteral("Would you like to save the data table?"), plat::Answer::Yes)
            .expectSaveFile(fx.path(QStringLiteral("rescued")));
        d->cmdDsply_Click(2);
        VERIFY_PROMPTS_DONE();
        QVERIFY(!fx.registry().isLoaded(QStringLiteral("frmDsply")));
        QVERIFY(fx.registry().isVisible(QStringLiteral("frmenu")));
        QVERIFY(fx.readFile(QStringLiteral("rescued.pht")).contains("\tS1\t09:30\t"));
    }

    // Bad calibration stops the display but keeps it the table's owner; Re-start
    // starts it again.
    void badCalibrationThenRestart()
    {
        testing::Fixture fx;
        frmDsply* d = openDisplay(fx, {1, 0, 0, 0, 0});
        state().ph.PhPoints1[1] = {0.0f, 7.0f, 7.0f, 7.0f};
        testing::prompts().expectMessage(ph::kBadCalibration);
        tick(d, 10, 0, 0, 0);
        VERIFY_PROMPTS_DONE();
        QVERIFY(!d->ui().Timer1->isActive());
        QCOMPARE(state().nav.ActiveFormNumber, qint16(core::form::frmDsply));
        QVERIFY(d->ui().cmdDsply[0]->isEnabled());
        setCalibration();
        d->cmdDsply_Click(0);
        QVERIFY(d->ui().Timer1->isActive());
        tick(d, 0, 0, 0, 0);
        QCOMPARE(text(d->ui().lbldata[0]), QStringLiteral("7.00"));
    }

    // Viewing the table stops the display; the table's Back starts it again. A
    // cancelled Open keeps the rows of the series.
    void viewAndOpenKeepRows()
    {
        testing::Fixture fx;
        frmDsply* d = openDisplay(fx, {1, 0, 0, 1, 0});
        tick(d, 0, 0, 0, 0);
        testing::prompts().expectSaveFile(QString());
        saveRow(fx, d, QStringLiteral("1"));
        const_cast<QAction*>(d->ui().mnuSetting[4])->trigger();
        QVERIFY(!d->ui().Timer1->isActive());
        auto* t = fx.registry().findAs<tables::frmQSave>(QStringLiteral("frmQSave"));
        QVERIFY(t && t->isVisible() && !t->mnuFile[0]->isEnabled() && !t->mnuFile[2]->isEnabled());
        t->mnuBack_Click();
        QVERIFY(d->ui().Timer1->isActive());
        // Open asks about the unsaved rows first; cancelled, it keeps them unsaved
        // and the display running, so the leave still asks.
        testing::prompts()
            .expectMessage(QStringLiteral("Would you like to save the data table?"), plat::Answer::No)
            .expectOpenFile(QString());
        d->mnuOpen_Click(0);
        VERIFY_PROMPTS_DONE();
        QCOMPARE(table().rows(), 3);
        QCOMPARE(table().text(1, 1), QStringLiteral("1"));
        QCOMPARE(state().table.TableOpenCancelled, qint16(0));
        QCOMPARE(state().table.TableInUse, qint16(1));
        QVERIFY(!t->isVisible());
        QVERIFY(d->ui().Timer1->isActive());
        testing::prompts()
            .expectMessage(QStringLiteral("Would you like to save the data table?"), plat::Answer::Yes)
            .expectSaveFile(fx.path(QStringLiteral("kept")));
        d->cmdDsply_Click(2);
        VERIFY_PROMPTS_DONE();
        QVERIFY(fx.readFile(QStringLiteral("kept.pht")).contains("\t1\t09:30\t"));
    }

    // A quick-save file that cannot be written is reported once over three
    // samples; leaving says the rows are in no file and saves them elsewhere.
    void unwritableQuickSaveFile()
    {
        testing::Fixture fx;
        frmDsply* d = openDisplay(fx, {1, 0, 0, 1, 0});
        fx.writeFile(QStringLiteral("notafolder"), "x");
        const QString bad = fx.path(QStringLiteral("notafolder/r.pht"));
        tick(d, 0, 0, 0, 0);
        testing::prompts().expectSaveFile(bad).expectMessage(
            "Error75Saving" + bad
            + ":Path/File access error. The readings go on and are kept; you can save them in another file at "
              "the end.");
        saveRow(fx, d, QStringLiteral("S1"));
        VERIFY_PROMPTS_DONE();
        QVERIFY(d->ui().Timer1->isActive());
        for (const char* n : {"S2", "S3"}) {
            tick(d, 57, 0, 0, 0);
            saveRow(fx, d, QLatin1String(n));
            VERIFY_PROMPTS_DONE();
        }
        QCOMPARE(testing::prompts().messages.size(), 1);
        QCOMPARE(table().fileRowCount(), 3);
        QCOMPARE(table().text(3, 1), QStringLiteral("S3"));
        testing::prompts()
            .expectMessage(tables::kNotSavedQuestion, plat::Answer::Yes)
            .expectSaveFile(fx.path(QStringLiteral("rescued")));
        d->cmdDsply_Click(2);
        VERIFY_PROMPTS_DONE();
        QVERIFY(!fx.registry().isLoaded(QStringLiteral("frmDsply")));
        const QByteArray saved = fx.readFile(QStringLiteral("rescued.pht"));
        for (const char* n : {"\tS1\t", "\tS2\t", "\tS3\t"})
            QVERIFY(saved.contains(n));
    }
};

PELLARO_TEST(PhDisplayTest);
#include "tst_phdisplay.moc"
