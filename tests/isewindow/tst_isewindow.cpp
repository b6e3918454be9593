#include "core/exit.h"
#include "core/forms.h"
#include "core/state.h"
#include "ise/calibration.h"
#include "ise/windows/fmISEcli.h"
#include "platform/qt/twipscanvas.h"
#include "tables/windows/frmMsg.h"
#include "tables/windows/frmQSave.h"
#include "tests/common/detours.h"
#include "tests/common/testsupport.h"
#include "tests/common/userinput.h"
#include "tests/common/writefault.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QMouseEvent>
#include <optional>

using namespace ise;
using Op = plat::RecordingSurface::Op;

namespace {

const QString kWindow = QStringLiteral("fmISEcli");
const QString kSaveQuestion = QStringLiteral("Would you like to save the calibration");
const QString kLeaveQuestion = QStringLiteral("Would you like to save the data table?");

QByteArray fixtureBytes(const char* name)
{
    QFile f(QStringLiteral(PELLARO_SOURCE_DIR "/tests/isewindow/fixtures/") + QLatin1String(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The hardware settings of the fixture files: calcium, and the electrodes they name.
void hardwareOfFixtures()
{
    auto& hw = core::state().hw;
    hw.IonIndex = 3;
    hw.Operator = QStringLiteral("Lab A");
    hw.ReferenceElectrode = {QStringLiteral("Ag/AgCl"), QStringLiteral("R-102")};
    hw.SerialNumbers[0] = QStringLiteral("ISE-7731");
}

fmISEcli* showWindow(testing::Fixture& fx)
{
    plat::windows().showModeless(kWindow);
    return fx.registry().findAs<fmISEcli>(kWindow);
}

// A new calibration as the set-up leaves it for the window: points in ascending
// potential, ReturnFlag 1.
void newCalibration(const QList<QPair<float, float>>& logCAndMv)
{
    auto& st = core::state();
    auto& cal = st.ise;
    const int n = int(logCAndMv.size());
    cal.CalibrationCount = qint16(n);
    cal.CalibrationLogC = {0.0f};
    cal.CalibrationMv = {0.0f};
    cal.CalibrationPpm = {0.0f};
    cal.CalibrationMolar = {0.0f};
    for (const auto& p : logCAndMv) {
        const float molar = std::pow(10.0f, p.first);
        cal.CalibrationLogC << p.first;
        cal.CalibrationMv << p.second;
        cal.CalibrationMolar << molar;
        cal.CalibrationPpm << molar * 1000.0f * st.ions.MolecularWeights[3];
    }
    cal.LogCRangeIndex = 3;
    cal.MvRangeIndex = 2;
    cal.NewCalibrationTemperature = QStringLiteral("22.5");
    cal.NewCalibrationDate = QStringLiteral("14/12/2026 09:00");
    st.nav.ReturnFlag = 1;
}

const QList<QPair<float, float>> kFourPoints = {{-4.0f, -12.5f}, {-3.0f, 16.8f}, {-2.0f, 45.9f}, {-1.0f, 74.2f}};

void moveOver(fmISEcli* w)
{
    QMouseEvent e(QEvent::MouseMove, QPointF(40, 40), QPointF(40, 40), Qt::NoButton, Qt::NoButton,
                  Qt::NoModifier);
    QCoreApplication::sendEvent(w->ui().canvas, &e);
}

// A new four-point calibration, saved nowhere, then Potentiometry by keyboard
// without a quick-save file.
fmISEcli* keyboardPotentiometry(testing::Fixture& fx)
{
    hardwareOfFixtures();
    newCalibration(kFourPoints);
    fmISEcli* w = showWindow(fx);
    testing::prompts().expectMessage(kSaveQuestion, plat::Answer::Yes).expectSaveFile(QString());
    moveOver(w);
    w->mnupoten_Opened();
    testing::prompts().expectMessage(
        QStringLiteral("Would you like to save your data in a file while you are measuring"), plat::Answer::No);
    w->mnuPotentiometry_Click(0);
    return w;
}

// The next sample-number prompt is answered with the first of `numbers`.
void answerSampleNumber(testing::Fixture& fx, QStringList& numbers)
{
    fx.onModal([&numbers](plat::Form* f) {
        auto* msg = qobject_cast<tables::frmMsg*>(f);
        QVERIFY(msg);
        msg->Text1->setText(numbers.takeFirst());
        msg->Text1_Enter();
    });
}

void clickOn(QWidget* target)
{
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(target, &press);
    QCoreApplication::sendEvent(target, &release);
}

QStringList listLines(const fmISEcli* w)
{
    QStringList out;
    for (int i = 0; i < w->ui().lstCli->count(); ++i)
        out << w->ui().lstCli->item(i)->text();
    return out;
}

QList<Op> opsOf(const fmISEcli* w, Op::Kind kind)
{
    const plat::RecordingSurface* r = w->ui().canvas->record();
    return r ? r->ofKind(kind) : QList<Op>{};
}

// Lines that are neither axes nor ticks: the drawn models.
QList<Op> modelLines(const fmISEcli* w)
{
    QList<Op> out;
    for (const Op& op : opsOf(w, Op::Line)) {
        const bool axis = (op.x1 == 480 && op.x2 == 480) || (op.y1 == 6400 && op.y2 == 6400);
        const bool tick = (op.x1 == 400 && op.x2 == 500) || (op.y1 == 6400 && op.y2 == 6500);
        if (!axis && !tick)
            out << op;
    }
    return out;
}

void openFixture(testing::Fixture& fx, fmISEcli* w, const char* name)
{
    fx.writeFile(QLatin1String(name), fixtureBytes(name));
    testing::prompts().expectOpenFile(fx.path(QLatin1String(name)));
    w->mnuOpen_Click(0);
}

using Items = QList<QPair<CalMenuItem, bool>>;

} // namespace

Q_DECLARE_METATYPE(Items)

class CalibrationWindowTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { plat::TwipsCanvas::setKeepRecords(true); }
    void cleanupTestCase() { plat::TwipsCanvas::setKeepRecords(false); }

    // Each situation of the window switches its menu items as the table says; an
    // item the situation leaves unchanged is not listed.
    void menuStates_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<Items>("items");
        using I = CalMenuItem;
        QTest::newRow("load") << "load"
                              << Items{{I::SampleGraphics, false}, {I::Option, false}, {I::Refresh, false}};
        QTest::newRow("file read") << "file read" << Items{{I::Open, true}, {I::Option, true}, {I::Fits, true}};
        const Items shown{{I::Print, true},   {I::SampleGraphics, false}, {I::SampleDataTable, false},
                          {I::Option, true},  {I::Refresh, true},         {I::Potentiometry, true},
                          {I::Recording, true}};
        QTest::newRow("calibration shown (new)") << "new" << shown;
        QTest::newRow("calibration shown (opened)") << "opened" << shown;
        QTest::newRow("no calibration") << "no calibration"
                                        << Items{{I::Open, true},          {I::Save, false},     {I::Print, false},
                                                 {I::Option, true},        {I::Fits, false},     {I::Potentiometry, false},
                                                 {I::Recording, false}};
        QTest::newRow("calibration refused") << "refused"
                                             << Items{{I::Save, false},    {I::Print, false},
                                                      {I::Fits, false},    {I::Refresh, false},
                                                      {I::Potentiometry, false}, {I::Recording, false}};
        QTest::newRow("potentiometry opened") << "potentiometry" << Items{{I::SampleGraphics, true}};
    }
    void menuStates()
    {
        QFETCH(QString, situation);
        QFETCH(Items, items);
        testing::Fixture fx;
        hardwareOfFixtures();
        QList<QPair<CalMenuItem, bool>> seen;
        auto check = [&](const fmISEcli* w) {
            for (const auto& [item, on] : items)
                seen << qMakePair(item, w->menuEnabled(item));
        };
        if (situation == QLatin1String("new") || situation == QLatin1String("refused"))
            newCalibration(kFourPoints);
        fmISEcli* w = showWindow(fx);
        QVERIFY(w);
        if (situation == QLatin1String("file read")) {
            // Between the read and the rest of the Open command: while the ion
            // message is up.
            core::state().hw.IonIndex = 5;
            fx.writeFile(QStringLiteral("CA4.ISE"), fixtureBytes("CA4.ISE"));
            testing::prompts()
                .expectOpenFile(fx.path(QStringLiteral("CA4.ISE")))
                .expectMessage(QStringLiteral("You have opened a calibration file which is for the ion 'Ca'"))
                .during([&] { check(w); })
                .expectOpenFile(QString());
            w->mnuOpen_Click(0);
        } else {
            if (situation == QLatin1String("opened"))
                openFixture(fx, w, "CA4.ISE");
            else if (situation == QLatin1String("no calibration"))
                openFixture(fx, w, "EMPTY.ISE");
            else if (situation == QLatin1String("refused")) {
                testing::prompts().expectMessage(kSaveQuestion, plat::Answer::No);
                moveOver(w);
            } else if (situation == QLatin1String("potentiometry"))
                w->mnupoten_Opened();
            check(w);
        }
        VERIFY_PROMPTS_DONE();
        QCOMPARE(seen, items);
    }

    // After a new calibration the first move over the window asks to save it;
    // Yes saves it and adopts its temperature, No clears it from the window.
    // Later moves ask nothing.
    void firstMouseMoveQuestions_data()
    {
        QTest::addColumn<int>("activeForm");
        QTest::addColumn<bool>("yes");
        QTest::newRow("save, yes") << 0 << true;
        QTest::newRow("save, no") << 0 << false;
        QTest::newRow("recording, yes") << int(core::form::frmPHSe) << true;
    }
    void firstMouseMoveQuestions()
    {
        QFETCH(int, activeForm);
        QFETCH(bool, yes);
        testing::Fixture fx;
        hardwareOfFixtures();
        newCalibration(kFourPoints);
        core::state().nav.ActiveFormNumber = qint16(activeForm);
        fmISEcli* w = showWindow(fx);
        QVERIFY(w->ui().lstCli->isVisible());
        QCOMPARE(modelLines(w).size(), 1); // the linear fit, at once
        QVERIFY(!w->ui().lblmsg->isVisible());
        const plat::Answer answer = yes ? plat::Answer::Yes : plat::Answer::No;

        if (activeForm != 0) {
            core::state().hw.ChannelEnabled[1] = 1;
            testing::prompts().expectMessage(
                QStringLiteral("Would you like to use this calibration and start the Continuous Recording"), answer);
            moveOver(w);
            VERIFY_PROMPTS_DONE();
            QVERIFY(!fx.registry().isLoaded(kWindow));
            QVERIFY(fx.registry().isVisible(QStringLiteral("frmPHSe")));
            // The new set-up took the calibration at once and shows its list step.
            QCOMPARE(int(core::state().nav.ReturnFlag), 0);
            return;
        }
        testing::prompts().expectMessage(kSaveQuestion, answer);
        if (yes)
            testing::prompts().expectSaveFile(fx.path(QStringLiteral("new")));
        moveOver(w);
        VERIFY_PROMPTS_DONE();
        QCOMPARE(int(core::state().nav.MethodIndex), 1);
        QCOMPARE(int(core::state().nav.ReturnFlag), 0);
        if (yes) {
            QVERIFY(QFile::exists(fx.path(QStringLiteral("new.ISE"))));
            QCOMPARE(core::state().ise.CalibrationTemperature, QStringLiteral("22.5"));
            QCOMPARE(w->ui().lstCli->item(2)->text(), QStringLiteral("Temperature:  22.50"));
            QCOMPARE(core::state().ise.ElectrodeSlope, 28.92f);
            QCOMPARE(w->ui().lblmsg->text(), kOptionHint);
            QCOMPARE(w->ui().lblmsg->width(), qRound(3800.0 / plat::kTwipsPerPixel));
            QVERIFY(w->ui().lblmsg->isVisible()); // a new window shows no hint until then
            QCOMPARE(core::state().ionStore.IonCalibrations[3][1], QStringLiteral("22.5"));
            QVERIFY(w->menuEnabled(CalMenuItem::Potentiometry));
        } else {
            QVERIFY(!w->ui().lstCli->isVisible());
            QCOMPARE(w->ui().lstCli->count(), 0);
            QVERIFY(opsOf(w, Op::Line).isEmpty());
            QCOMPARE(w->ui().lblmsg->text(), kStartMessage);
            QVERIFY(w->ui().lblmsg->isVisible());
            QCOMPARE(core::state().ise.LinearModel, qint16(0));
            QCOMPARE(core::state().ise.CalibrationCount, qint16(4)); // the points stay in memory
        }
        moveOver(w); // nothing more is asked
        VERIFY_PROMPTS_DONE();
    }

    // Leaving or opening with rows in the data table: the question (or the notice
    // of the quick-save file) comes first, then the command does its work.
    void settlingQuestions_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("quickSave");
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<QString>("shownAfter");
        const QString saved = QStringLiteral("Your data have been saved: ");
        QTest::newRow("new") << "new" << "" << QStringList{kLeaveQuestion} << "frmsetup";
        QTest::newRow("close, quick-save file") << "close" << "RUN1.TAB" << QStringList{saved + "RUN1.TAB"} << "frmenu";
        QTest::newRow("back") << "back" << "-999" << QStringList{kLeaveQuestion} << "frmenu";
        QTest::newRow("open calibration") << "open" << "" << QStringList{kLeaveQuestion} << "fmISEcli";
        QTest::newRow("exit") << "exit" << ""
                              << QStringList{core::kExitQuestion, QStringLiteral("Would you like to save to data table?")}
                              << "";
    }
    void settlingQuestions()
    {
        QFETCH(QString, command);
        QFETCH(QString, quickSave);
        QFETCH(QStringList, asked);
        QFETCH(QString, shownAfter);
        testing::Fixture fx;
        hardwareOfFixtures();
        fmISEcli* w = showWindow(fx);
        tables::dataTable().addRow(QStringLiteral(" 1\tS1\t09:30\t20.1\t4.00\t1.00E-4\t25\t77.0\t7.5"));
        auto& table = core::state().table;
        table.TableInUse = 1;
        table.QuickSavePath = quickSave;
        // Yes to the Exit question, No to the table's question.
        for (const QString& q : asked)
            testing::prompts().expectMessage(q, q == core::kExitQuestion ? plat::Answer::Yes : plat::Answer::No);
        if (command == QLatin1String("open"))
            testing::prompts().expectOpenFile(QString());
        if (command == QLatin1String("new"))
            w->mnuNew_Click();
        else if (command == QLatin1String("close"))
            w->mnuClose_Click();
        else if (command == QLatin1String("back"))
            w->mnumain_Click();
        else if (command == QLatin1String("open"))
            w->mnuOpen_Click(0);
        else
            w->mnuExit_Click();
        VERIFY_PROMPTS_DONE();
        QStringList shown;
        for (const plat::Message& m : testing::prompts().messages)
            shown << m.text;
        QCOMPARE(shown, asked);
        if (!shownAfter.isEmpty()) {
            QVERIFY(fx.registry().isVisible(shownAfter));
            QCOMPARE(int(table.TableInUse), 0);
            QCOMPARE(table.QuickSavePath, QString());
            QVERIFY(!fx.registry().isLoaded(QStringLiteral("frmQSave")));
        } else {
            QVERIFY(!fx.registry().isLoaded(kWindow)); // the program ended
        }
    }

    // File > Save > Data Table that did not reach a file (cancelled, a folder that
    // cannot exist, a full disk) leaves the rows unsaved: the next Save asks for a
    // place, Back asks the leave question and stays while its save fails too, and
    // the rows can still be saved elsewhere.
    void unsavedTableIsKept_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("cancelled") << "cancelled";
        QTest::newRow("folder is a file") << "folder";
        QTest::newRow("disk full") << "full";
    }
    void unsavedTableIsKept()
    {
        QFETCH(QString, fault);
        testing::Fixture fx;
        hardwareOfFixtures();
        fmISEcli* w = showWindow(fx);
        const QString row = QStringLiteral(" 1\tS1\t09:30\t20.1\t4.00\t1.00E-4\t25\t77.0\t7.5");
        tables::dataTable().addRow(row);
        auto& table = core::state().table;
        table.TableInUse = 1;
        table.QuickSavePath = QStringLiteral("-999");
        fx.writeFile("notafolder", "x");
        const QString bad = fault == "cancelled" ? QString()
                            : fault == "folder"  ? fx.path("notafolder/run.tab")
                                                 : fx.path("full.tab");
        auto expectFailedSave = [&] {
            testing::prompts().expectSaveFile(bad);
            if (fault == "folder")
                testing::prompts().expectMessage("Error75Saving" + bad + ":Path/File access error.");
            else if (fault == "full")
                testing::prompts().expectMessage("Error61Saving" + bad + ":Disk full.");
        };
        {
            std::optional<testing::DiskFull> full;
            if (fault == "full")
                full.emplace(10);
            for (int i = 0; i < 2; ++i) { // each Save asks for a place again
                expectFailedSave();
                w->ui().mnuSave[1]->trigger();
                VERIFY_PROMPTS_DONE();
                QCOMPARE(int(table.TableInUse), 1);
            }
            testing::prompts().expectMessage(kLeaveQuestion, plat::Answer::Yes);
            expectFailedSave();
            w->ui().mnumain->trigger();
            VERIFY_PROMPTS_DONE();
        }
        QVERIFY(fx.registry().isVisible(kWindow));
        QCOMPARE(int(table.TableInUse), 1);
        QCOMPARE(tables::dataTable().rowText(1), row);

        testing::prompts().expectMessage(kLeaveQuestion, plat::Answer::Yes).expectSaveFile(fx.path("rescued"));
        w->ui().mnumain->trigger();
        VERIFY_PROMPTS_DONE();
        QVERIFY(!fx.registry().isLoaded(kWindow));
        QVERIFY(fx.registry().isVisible(QStringLiteral("frmenu")));
        QVERIFY(fx.readFile("rescued.tab").endsWith((row + "\r\n").toLatin1()));
        QVERIFY(!QFile::exists(fx.path("full.tab")));
    }

    // Continuous Recording starts a table of its own: unsaved rows are asked about
    // first, and a save that was not made keeps the window and its rows.
    void recordingSettlesDataTable()
    {
        testing::Fixture fx;
        hardwareOfFixtures();
        fmISEcli* w = showWindow(fx);
        tables::dataTable().addRow(QStringLiteral(" 1\tS1\t09:30\t20.1\t4.00\t1.00E-4\t25\t77.0\t7.5"));
        auto& table = core::state().table;
        table.TableInUse = 1;
        table.QuickSavePath = QStringLiteral("-999");
        testing::prompts().expectMessage(kLeaveQuestion, plat::Answer::Yes).expectSaveFile(QString());
        w->ui().mnuRecording->trigger();
        VERIFY_PROMPTS_DONE();
        QVERIFY(fx.registry().isVisible(kWindow));
        QVERIFY(!fx.registry().isLoaded(QStringLiteral("frmPHSe")));
        QCOMPARE(int(table.TableInUse), 1);
        QCOMPARE(tables::dataTable().rows(), 3);
    }

    // Print > Calibration on a machine without a printer: a PDF named in the save
    // dialog, one page with the title and the report; no hourglass over the dialog.
    void printCalibrationToPdf()
    {
        testing::Fixture fx;
        hardwareOfFixtures();
        fmISEcli* w = showWindow(fx);
        openFixture(fx, w, "CA4.ISE");
        bool busyWhileAsked = true;
        testing::prompts().expectSaveFile(fx.path(QStringLiteral("cal"))).during([&busyWhileAsked] {
            busyWhileAsked = QApplication::overrideCursor() != nullptr;
        });
        w->ui().mnuPrint[0]->trigger();
        VERIFY_PROMPTS_DONE();
        QVERIFY(!busyWhileAsked); // the file name is asked under the ordinary pointer
        QFile pdf(fx.path(QStringLiteral("cal.pdf")));
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        QVERIFY(pdf.read(5) == "%PDF-");
        QVERIFY(!QApplication::overrideCursor());
    }

    // An opened calibration shows its list, its points, its linear fit and the
    // file's date in the caption.
    void openShowsGraphAndList()
    {
        testing::Fixture fx;
        hardwareOfFixtures();
        fmISEcli* w = showWindow(fx);
        openFixture(fx, w, "CA4.ISE");
        VERIFY_PROMPTS_DONE();
        QCOMPARE(w->windowTitle(),
                 QStringLiteral("ISE Measurement:") + fx.path(QStringLiteral("CA4.ISE")) + QStringLiteral("    14/12/2026 09:30"));
        QCOMPARE(listLines(w), (QStringList{
                                   "Calibration Data:",
                                   "Total Slope:   28.92",
                                   "Temperature:  25.00",
                                   "",
                                   "No._mV____ ppm_____  Slope ",
                                   "1___-12.5__4.01_____       ",
                                   "2___16.8___40.08____  29.30",
                                   "3___45.9___400.80___  29.10",
                                   "4___74.2___4008.00__  28.30",
                               }));
        QVERIFY(w->ui().lstCli->isVisible());
        QCOMPARE(w->ui().lblmsg->text(), kOptionHint);
        QVERIFY(w->ui().lblmsg->isVisible());

        // LogC -7..+1 at 1075 twips a decade from x 480; -500..+500 mV, 0 at y 3400.
        const QList<Op> points = opsOf(w, Op::Point);
        QCOMPARE(points.size(), 4);
        QCOMPARE(points[0].x1, 480.0 + 3 * 1075.0);
        QCOMPARE(points[0].y1, 3400.0 + 12.5 * 6.0);
        QCOMPARE(points[0].width, 5);
        const QList<Op> fit = modelLines(w);
        QCOMPARE(fit.size(), 1);
        QCOMPARE(fit[0].colour, 0);
        QCOMPARE(fit[0].x1, 480.0);
        QCOMPARE(fit[0].x2, 9080.0);
        // E = 103.4 + 28.92 LogC at both ends of the axis.
        QVERIFY(qAbs(fit[0].y1 - (3400.0 - 6.0 * (103.4 - 7 * 28.92))) < 1.0);
        QVERIFY(qAbs(fit[0].y2 - (3400.0 - 6.0 * (103.4 + 28.92))) < 1.0);
        QStringList texts;
        for (const Op& op : opsOf(w, Op::Text))
            texts << op.text;
        QVERIFY(texts.contains(QStringLiteral("E (mV)")));
        QVERIFY(texts.contains(QStringLiteral("LogC(Ca) ")));
        QVERIFY(texts.contains(QStringLiteral("-7")) && texts.contains(QStringLiteral(" 1")));
        QVERIFY(texts.contains(QStringLiteral(" 500")) && texts.contains(QStringLiteral("-500")));
        QVERIFY(w->menuEnabled(CalMenuItem::Potentiometry));
        QCOMPARE(core::state().ise.ElectrodeSlope, 28.92f);
    }

    // Save writes the opened calibration back byte for byte (its date kept), and
    // fills the ion's row of the store.
    void saveRoundTrip()
    {
        testing::Fixture fx;
        hardwareOfFixtures();
        fmISEcli* w = showWindow(fx);
        openFixture(fx, w, "CA4.ISE");
        fx.writeFile(QStringLiteral("COPY.ISE"), "old");
        testing::prompts()
            .expectSaveFile(fx.path(QStringLiteral("COPY")))
            .expectMessage(QStringLiteral("   This file already exists, would you like to replace it?"),
                           plat::Answer::Yes);
        w->mnuSave_Click(0);
        VERIFY_PROMPTS_DONE();
        QCOMPARE(fx.readFile(QStringLiteral("COPY.ISE")), fixtureBytes("CA4.ISE"));
        QCOMPARE(core::state().ionStore.IonCalibrations[3][0], QStringLiteral(" 28.92"));
        QCOMPARE(core::state().calInfo.CalDateTime, QStringLiteral("14/12/2026 09:30"));
    }

    // An opened file of another ion asks for another file until the ions agree or
    // the dialog is cancelled; the cancel leaves no calibration and the ion kept.
    void ionMismatchAndSerialWarning()
    {
        testing::Fixture fx;
        hardwareOfFixtures();
        core::state().hw.IonIndex = 5;
        fmISEcli* w = showWindow(fx);
        fx.writeFile(QStringLiteral("CA4.ISE"), fixtureBytes("CA4.ISE"));
        const QString mismatch = QStringLiteral(
            "You have opened a calibration file which is for the ion 'Ca', the setting in the Hardware Setup is "
            "for the ion 'Cl'. Please re-open a calibration file");
        testing::prompts()
            .expectOpenFile(fx.path(QStringLiteral("CA4.ISE")))
            .expectMessage(mismatch)
            .expectOpenFile(fx.path(QStringLiteral("CA4.ISE")))
            .expectMessage(mismatch)
            .expectOpenFile(QString());
        w->mnuOpen_Click(0);
        VERIFY_PROMPTS_DONE();
        QCOMPARE(int(core::state().hw.IonIndex), 5);
        QCOMPARE(int(core::state().ise.CalibrationCount), 0);
        QVERIFY(!w->ui().lstCli->isVisible());
        QCOMPARE(w->ui().lblmsg->text(), kStartMessage);
        QVERIFY(!w->menuEnabled(CalMenuItem::Potentiometry));

        // The right ion, another reference electrode: the warning, then the calibration.
        core::state().hw.IonIndex = 3;
        core::state().hw.ReferenceElectrode[1] = QStringLiteral("R-999");
        testing::prompts().reset();
        testing::prompts().expectOpenFile(fx.path(QStringLiteral("CA4.ISE"))).expectMessage(kSerialWarning);
        w->mnuOpen_Click(0);
        VERIFY_PROMPTS_DONE();
        QVERIFY(!testing::prompts().messages.isEmpty());
        QCOMPARE(testing::prompts().messages.last().title, QStringLiteral("Warning"));
        QCOMPARE(int(core::state().ise.CalibrationCount), 4);
        QVERIFY(w->menuEnabled(CalMenuItem::Potentiometry));
    }

    // What the window shows is the calibration in memory: a refused file keeps the
    // calibration and the model in force; a file without points and a cancelled
    // ion question leave no trace of the earlier calibration on show.
    void windowFollowsCalibrationInMemory()
    {
        testing::Fixture fx;
        hardwareOfFixtures();
        fmISEcli* w = showWindow(fx);
        openFixture(fx, w, "CA4.ISE");
        const QString caTitle =
            QStringLiteral("ISE Measurement:") + fx.path(QStringLiteral("CA4.ISE")) + QStringLiteral("    14/12/2026 09:30");
        w->mnuRgrsCli_Click();
        VERIFY_PROMPTS_DONE();
        const auto& cal = core::state().ise;
        QCOMPARE(cal.LinearModel * 100 + cal.PartlyLinearModel * 10 + cal.BestFitModel, 1);

        fx.writeFile(QStringLiteral("BAD.ISE"), "3\r\n2\r\n");
        testing::prompts().expectOpenFile(fx.path(QStringLiteral("BAD.ISE"))).expectMessage(QStringLiteral("Error"));
        w->mnuOpen_Click(0);
        VERIFY_PROMPTS_DONE();
        QCOMPARE(int(cal.CalibrationCount), 4);
        QCOMPARE(cal.LinearModel * 100 + cal.PartlyLinearModel * 10 + cal.BestFitModel, 1);
        QCOMPARE(w->windowTitle(), caTitle);
        QVERIFY(w->ui().lstCli->isVisible());
        const QList<Op> curve = modelLines(w);
        QVERIFY(!curve.isEmpty());
        for (const Op& op : curve)
            QVERIFY(op.colour != 0); // no black fitted line
        QVERIFY(w->menuEnabled(CalMenuItem::Potentiometry));

        openFixture(fx, w, "EMPTY.ISE");
        VERIFY_PROMPTS_DONE();
        QCOMPARE(int(cal.CalibrationCount), 0);
        QCOMPARE(w->ui().lblmsg->text(), kStartMessage);
        QVERIFY(!w->ui().lstCli->isVisible());
        QCOMPARE(w->ui().lstCli->count(), 0);
        QVERIFY(opsOf(w, Op::Line).isEmpty() && opsOf(w, Op::Point).isEmpty() && opsOf(w, Op::Text).isEmpty());
        QCOMPARE(w->windowTitle(), plat::kAppTitle);

        // A file of another ion, then Cancel: the title names no file.
        openFixture(fx, w, "CA4.ISE");
        QCOMPARE(w->windowTitle(), caTitle);
        core::state().hw.IonIndex = 5;
        testing::prompts()
            .expectOpenFile(fx.path(QStringLiteral("CA4.ISE")))
            .expectMessage(QStringLiteral("You have opened a calibration file which is for the ion 'Ca'"))
            .expectOpenFile(QString());
        w->mnuOpen_Click(0);
        VERIFY_PROMPTS_DONE();
        QCOMPARE(int(cal.CalibrationCount), 0);
        QCOMPARE(w->windowTitle(), plat::kAppTitle);
        QVERIFY(!w->ui().lstCli->isVisible());
        QVERIFY(opsOf(w, Op::Line).isEmpty() && opsOf(w, Op::Point).isEmpty());
    }

    // A fit that fails leaves no model to measure with: Potentiometry and
    // Continuous Recording stay off until a model is drawn.
    void failedFitDisablesMeasuring()
    {
        testing::Fixture fx;
        hardwareOfFixtures();
        fmISEcli* w = showWindow(fx);
        fx.writeFile(QStringLiteral("SAMELOGC.ISE"), fixtureBytes("SAMELOGC.ISE"));
        testing::prompts()
            .expectOpenFile(fx.path(QStringLiteral("SAMELOGC.ISE")))
            .expectMessage(QStringLiteral("'E =Eo + S*LogC' function cannot be used with some of the X values"));
        w->mnuOpen_Click(0);
        VERIFY_PROMPTS_DONE();
        QCOMPARE(int(core::state().ise.LinearModel), 0);
        QVERIFY(!w->menuEnabled(CalMenuItem::Potentiometry));
        QVERIFY(!w->menuEnabled(CalMenuItem::Recording));
        QVERIFY(modelLines(w).isEmpty());

        w->mnuNonLinear_Click(); // one segment, drawn
        QCOMPARE(int(core::state().ise.PartlyLinearModel), 1);
        QVERIFY(w->menuEnabled(CalMenuItem::Potentiometry));
        QVERIFY(w->menuEnabled(CalMenuItem::Recording));
    }

    // The sample-number prompt leaves ReturnFlag set when Enter confirms it; the
    // window's activation then must not show the new calibration again: the sample's
    // point stays and so do the two sample print items.
    void sampleNumberKeepsSampleMenus()
    {
        testing::Fixture fx;
        fmISEcli* w = keyboardPotentiometry(fx);
        VERIFY_PROMPTS_DONE();
        int prompts = 0;
        fx.onModal([&](plat::Form* f) {
            auto* msg = qobject_cast<tables::frmMsg*>(f);
            QVERIFY(msg);
            ++prompts;
            msg->Text1->setText(QStringLiteral("S1"));
            msg->Text1_Enter();
        });
        w->ui().txtT[0]->setText(QStringLiteral("30"));
        w->txtT_KeyPress(0, Qt::Key_Return);
        QCOMPARE(prompts, 1);
        // A sample is marked by its two dashed read-off lines.
        const auto samplePoints = [w] {
            int n = 0;
            for (const Op& op : opsOf(w, Op::Line))
                n += op.colour == 8 && op.pen == plat::Pen::Dash;
            return n / 2;
        };
        QCOMPARE(samplePoints(), 1);
        // The activation that follows the prompt, while the flag is still set.
        core::state().nav.ReturnFlag = 1;
        w->Activate();
        QVERIFY(w->menuEnabled(CalMenuItem::SampleGraphics));
        QVERIFY(w->menuEnabled(CalMenuItem::SampleDataTable));
        QCOMPARE(samplePoints(), 1);
    }

    // A keyboard series: after a sample's row and its number, the next potential
    // typed into E replaces the last one instead of being appended to it.
    void keyboardSeriesTypesOverLastSample()
    {
        testing::Fixture fx;
        fmISEcli* w = keyboardPotentiometry(fx);
        VERIFY_PROMPTS_DONE();
        QStringList numbers = {QStringLiteral("S1"), QStringLiteral("S2")};
        QVERIFY(testing::showActive(w));
        QLineEdit* e = w->ui().txtT[0];
        testing::clickOn(e);
        QCOMPARE(testing::focused(), e);
        testing::type(QStringLiteral("30"));
        answerSampleNumber(fx, numbers);
        testing::press(Qt::Key_Return);
        QVERIFY(numbers.size() == 1);
        QCOMPARE(e->selectedText(), QStringLiteral("30"));
        testing::type(QStringLiteral("40"));
        QCOMPARE(e->text(), QStringLiteral("40"));
        answerSampleNumber(fx, numbers);
        testing::press(Qt::Key_Return);
        QVERIFY(numbers.isEmpty());
        // The two samples' potentials as typed, in the table's E column.
        const tables::DataTable& table = tables::dataTable();
        QCOMPARE(table.fileRowCount(), 2);
        QCOMPARE(table.text(1, 3), QStringLiteral("30"));
        QCOMPARE(table.text(2, 3), QStringLiteral("40"));
    }

    // The next sample's potential, selected after the last sample's row, stays
    // selected over a menu opened and closed, the Average Setting dialog and the
    // data table shown and left: what is typed then replaces it.
    void potentialTypedOverAfterDetours_data()
    {
        QTest::addColumn<QStringList>("detours");
        QTest::newRow("menu") << QStringList{"menu"};
        QTest::newRow("dialog") << QStringList{"dialog"};
        QTest::newRow("data table") << QStringList{"window"};
        QTest::newRow("all three") << QStringList{"menu", "dialog", "window"};
    }
    void potentialTypedOverAfterDetours()
    {
        QFETCH(QStringList, detours);
        testing::Fixture fx;
        fmISEcli* w = keyboardPotentiometry(fx);
        VERIFY_PROMPTS_DONE();
        QStringList numbers = {QStringLiteral("S1"), QStringLiteral("S2")};
        QVERIFY(testing::showActive(w));
        QLineEdit* e = w->ui().txtT[0];
        testing::clickOn(e);
        testing::type(QStringLiteral("50"));
        answerSampleNumber(fx, numbers);
        testing::press(Qt::Key_Return);
        QCOMPARE(e->selectedText(), QStringLiteral("50"));
        {
            const testing::OnScreenPrompts onScreen;
            const QString wrong = testing::takeDetours(detours, {Qt::Key_O, Qt::Key_A, Qt::Key_V, Qt::Key_B});
            QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        }
        QCOMPARE(testing::focused(), e);
        testing::type(QStringLiteral("7"));
        QCOMPARE(e->text(), QStringLiteral("7"));
        answerSampleNumber(fx, numbers);
        testing::press(Qt::Key_Return);
        QVERIFY(numbers.isEmpty());
        const tables::DataTable& table = tables::dataTable();
        QCOMPARE(table.fileRowCount(), 2);
        QCOMPARE(table.text(2, 3), QStringLiteral("7"));
    }

    // Linear Regression after another model settles the data table first.
    void linearSettlesDataTable()
    {
        testing::Fixture fx;
        hardwareOfFixtures();
        fmISEcli* w = showWindow(fx);
        openFixture(fx, w, "CA4.ISE");
        w->mnuRgrsCli_Click();
        QCOMPARE(int(core::state().ise.BestFitModel), 1);
        tables::dataTable().addRow(QStringLiteral(" 1\tS1\t09:30\t20.1\t4.00\t1.00E-4\t25\t77.0\t7.5"));
        core::state().table.TableInUse = 1;
        testing::prompts().expectMessage(kLeaveQuestion, plat::Answer::No);
        w->mnuLinear_Click();
        VERIFY_PROMPTS_DONE();
        QCOMPARE(int(core::state().table.TableInUse), 0);
        QCOMPARE(int(core::state().ise.LinearModel), 1);
        QCOMPARE(int(core::state().ise.BestFitModel), 0);
        // Linear again: already in force, the (empty) table is not asked about.
        w->mnuLinear_Click();
        VERIFY_PROMPTS_DONE();
    }

    // A scale change redraws on the new scale with the linear model in force;
    // Refresh redraws every model whose flag is set.
    void scaleAndRefresh()
    {
        testing::Fixture fx;
        hardwareOfFixtures();
        fmISEcli* w = showWindow(fx);
        openFixture(fx, w, "CA4.ISE");
        w->mnuRgrsCli_Click();
        w->mnuLogC_Click(1); // -5 ... -1
        QCOMPARE(int(core::state().ise.LogCRangeIndex), 1);
        QCOMPARE(int(core::state().ise.LinearModel), 1);
        QCOMPARE(int(core::state().ise.BestFitModel), 0);
        QStringList texts;
        for (const Op& op : opsOf(w, Op::Text))
            texts << op.text;
        QVERIFY(texts.contains(QStringLiteral("-5")) && !texts.contains(QStringLiteral("-7")));
        QCOMPARE(modelLines(w).size(), 1);

        w->mnuNonLinear_Click();
        core::state().ise.LinearModel = 1; // linear and partly linear both in force
        w->mnuRefresh_Click();
        QList<int> colours;
        for (const Op& op : modelLines(w))
            colours << op.colour;
        QCOMPARE(colours.count(0), 1);  // the regression line
        QCOMPARE(colours.count(9), 3);  // three segments
        QCOMPARE(opsOf(w, Op::Point).size(), 4);
    }

    // The hint label: a click outside switches it off and on; a drop moves it by
    // the window's rule.
    void hintLabel_data()
    {
        QTest::addColumn<QPoint>("drop");
        QTest::addColumn<QPoint>("placed");
        // label at 1080, 1920, 7575 x 2295 in an area of 9840 x 7000
        QTest::newRow("left of its edge: to the left") << QPoint(500, 3000) << QPoint(0, 3000);
        QTest::newRow("right, fits") << QPoint(1500, 2500) << QPoint(1500, 2500);
        QTest::newRow("right edge reached") << QPoint(3000, 2500) << QPoint(3000 - 7575, 2500);
        QTest::newRow("above its top") << QPoint(1500, 1000) << QPoint(1500, 0);
        QTest::newRow("bottom reached") << QPoint(1500, 5000) << QPoint(1500, 2500);
    }
    void hintLabel()
    {
        QFETCH(QPoint, drop);
        QFETCH(QPoint, placed);
        const HintPlace p = hintDropPlace(drop.x(), drop.y(), 1080, 1920, 7575, 2295, 9840, 7000);
        QCOMPARE(QPoint(p.left, p.top), placed);

        testing::Fixture fx;
        fmISEcli* w = showWindow(fx);
        QVERIFY(w->ui().lblmsg->isVisible());
        clickOn(w->ui().canvas);
        QVERIFY(!w->ui().lblmsg->isVisible());
        clickOn(w->ui().canvas);
        QVERIFY(w->ui().lblmsg->isVisible());
    }

    // Average Setting and View Data Table.
    void averageAndView()
    {
        testing::Fixture fx;
        fmISEcli* w = showWindow(fx);
        testing::prompts().expectInput(QStringLiteral("5"));
        w->mnuAvg_Click();
        VERIFY_PROMPTS_DONE();
        QCOMPARE(int(core::state().readings.AverageCount), 5);
        QVERIFY(!testing::prompts().inputs.isEmpty());
        QCOMPARE(testing::prompts().inputs.last().title, QStringLiteral("Average Setup"));

        for (int i = 1; i <= 30; ++i)
            tables::dataTable().addRow(QStringLiteral(" %1\tS\t09:30").arg(i));
        w->mnuView_Click();
        auto* t = fx.registry().findAs<tables::frmQSave>(QStringLiteral("frmQSave"));
        QVERIFY(t && t->isVisible());
        QVERIFY(!t->mnuFile[0]->isEnabled() && !t->mnuFile[2]->isEnabled());
        QCOMPARE(t->grid().topRow(), t->grid().rows() - 22);
    }
};

PELLARO_TEST(CalibrationWindowTest);
#include "tst_isewindow.moc"
