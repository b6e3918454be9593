#include "core/forms.h"
#include "core/state.h"
#include "link/averagesetting.h"
#include "link/linkservice.h"
#include "ph/phcalfile.h"
#include "ph/windows/frmPHSe.h"
#include "ph/windows/frmDsply.h"
#include "ph/windows/frmPset.h"
#include "tables/windows/frmQSave.h"
#include "tests/common/temperaturerows.h"
#include "tests/common/testsupport.h"
#include "tests/common/userinput.h"
#include "tests/navigation/navsupport.h"
#include "tests/ph/pacedinput.h"
#include "tests/ph/saverow.h"

#include <functional>
#include <optional>

using namespace ph;
using core::state;

namespace {

// One buffer as the operator meets it: frames arrive and are shown, the pH is
// typed, OK; or Cancel (by the window manager's close) before anything.
struct Buffer {
    QString ph;
    QList<std::array<float, 4>> frames;
    bool cancel = false;
    std::function<void(frmPset*)> look; // runs first, to look at the fresh dialog
};

// Answers the buffer dialogs of one OK, one after the other, and notes what they showed.
class BufferScript {
public:
    BufferScript(testing::Fixture& fx, QList<Buffer> buffers) : m_fx(fx), m_buffers(std::move(buffers)) { arm(); }
    QStringList captions;
    QStringList shownMv;
    QList<bool> linkRunning;
    bool done() const { return m_buffers.isEmpty(); }

private:
    void arm()
    {
        if (!m_buffers.isEmpty())
            m_fx.onModal([this](plat::Form* f) { answer(f); });
    }
    void answer(plat::Form* f)
    {
        auto* d = qobject_cast<frmPset*>(f);
        QVERIFY(d);
        const Buffer b = m_buffers.takeFirst();
        arm();
        captions << d->windowTitle();
        linkRunning << lnk::LinkService::instance().running();
        if (b.look)
            b.look(d);
        if (b.cancel) {
            d->close();
            return;
        }
        for (const auto& v : b.frames) {
            lnk::LinkService::instance().deliverFrame(v[0], v[1], v[2], v[3]);
            d->Timer1_Timer();
            shownMv << d->ui().txtph[1]->toPlainText();
        }
        d->ui().txtph0->setText(b.ph);
        d->ui().cmdph[0]->click();
    }
    testing::Fixture& m_fx;
    QList<Buffer> m_buffers;
};

Buffer buffer(const QString& ph, std::array<float, 4> frame) { return Buffer{ph, {frame}, false, {}}; }
Buffer cancelled(std::function<void(frmPset*)> look = {}) { return Buffer{QString(), {}, true, std::move(look)}; }

// A calibration in memory before the window opens, different from the default.
void setPrevious()
{
    core::PhCalibration& c = state().ph;
    c.PhPointCount = {0, 2, 2};
    c.PhPoints1[1] = {0.0f, 4.01f, 6.86f};
    c.PhPoints1[2] = {0.0f, 168.0f, 3.0f};
    c.PhPoints2[1] = {0.0f, 6.86f, 9.18f};
    c.PhPoints2[2] = {0.0f, 2.0f, -130.0f};
    c.PhCalDate = {QString(), QStringLiteral("01/12/2026 08:00"), QStringLiteral("02/12/2026 08:00")};
    c.PhCalTemperature = {0.0f, 21.5f, 22.0f};
}

bool samePh(const core::PhCalibration& a, const core::PhCalibration& b)
{
    return a.PhPointCount == b.PhPointCount && a.PhPoints1 == b.PhPoints1 && a.PhPoints2 == b.PhPoints2
           && a.PhCalDate == b.PhCalDate && a.PhCalTemperature == b.PhCalTemperature;
}

// The pH family's "Calibration" from the main menu, with the channels in use given
// as Channel0..Channel4 and the shipped default calibration beside the program.
frmPHSe* openCalibration(testing::Fixture& fx, std::array<int, 5> ch, bool previous = true,
                         const QByteArray& hardware = QByteArray(), const QByteArray& latest = QByteArray())
{
    QByteArray ini = "[Hareware]\r\n";
    for (int i = 0; i < 5; ++i)
        ini += QStringLiteral("Channel%1=%2\r\n").arg(i).arg(ch[std::size_t(i)]).toLatin1();
    ini += "Temperature1=20\r\nTemperature2=18.5\r\n" + hardware;
    ini += navtest::shippedDefaultCalibration(fx) + latest;
    navtest::startAtIntroduction(fx, ini);
    if (previous)
        setPrevious();
    navtest::chooseFamily(fx, 0)->ui().cmdSub[1]->click();
    auto* w = fx.registry().findAs<frmPHSe>(QStringLiteral("frmPHSe"));
    if (!w || !w->isVisible())
        QTest::qFail("calibration window not shown", __FILE__, __LINE__);
    return w;
}

} // namespace

class PhCalibrationWindowTest : public QObject {
    Q_OBJECT
private slots:
    // Electrode 2 alone, three buffers read live through the link, saved.
    void electrodeTwoWithThreeBuffers()
    {
        testing::Fixture fx;
        frmPHSe* w = openCalibration(fx, {1, 0, 0, 1, 1});
        const core::PhCalibration before = state().ph;
        w->ui().OptCali1[1]->click();
        QVERIFY(w->ui().txtbf[0]->isHidden());
        w->ui().txtbf[1]->setText(QStringLiteral("3"));
        testing::prompts().expectInput(QStringLiteral("2"));
        w->ui().mnuOption[1]->trigger(); // Average Setting: two readings
        QCOMPARE(int(state().readings.AverageCount), 2);

        // Sensor 2 at 745.8 is 25 °C; the first buffer averages two frames.
        BufferScript script(fx, {
            Buffer{QStringLiteral("4"), {{0, 0, 171.0f, 745.8f}, {0, 0, 172.0f, 745.8f}}, false,
                   [](frmPset* d) {
                       QVERIFY(d->ui().lblph[4]->isHidden());
                       QVERIFY(!d->ui().txtph[2]->isHidden());
                       QCOMPARE(d->ui().lblph[0]->text(),
                                QStringLiteral("Please type in the pH of the buffer in the box below and press 'Enter', "
                                               "then Immerse Electrode 2 in the solution, when Reading is stable click on 'OK'"));
                   }},
            Buffer{QStringLiteral("7.0"), {{500, 300, 0.0f, 700}}, false,
                   [](frmPset* d) { QVERIFY(d->ui().txtph[2]->isHidden() && d->ui().txtph0->text().isEmpty()); }},
            buffer(QStringLiteral("10"), {0, 0, -170.0f, 700}),
        });
        testing::prompts().expectMessage(kSaveQuestion, plat::Answer::Yes).expectSaveFile(fx.path(QStringLiteral("E2")));
        w->ui().cmdOK->click();
        VERIFY_PROMPTS_DONE();
        QVERIFY(script.done());
        QCOMPARE(script.captions, QStringList(3, QStringLiteral("Electrode 2")));
        QCOMPARE(script.shownMv, (QStringList{"171.0", "171.5", ".0", "-170.0"}));
        QCOMPARE(script.linkRunning, (QList<bool>{true, true, true}));
        QVERIFY(!lnk::LinkService::instance().running());

        const core::PhCalibration& c = state().ph;
        QCOMPARE(c.PhPointCount, (std::array<qint16, 3>{0, 2, 3}));
        QCOMPARE(c.PhPoints1, before.PhPoints1);
        QCOMPARE(c.PhCalDate[1], before.PhCalDate[1]);
        QCOMPARE(c.PhCalTemperature[1], before.PhCalTemperature[1]);
        QCOMPARE(c.PhPoints2[1], (QList<float>{0.0f, 4.0f, 7.0f, 10.0f}));
        QCOMPARE(c.PhPoints2[2], (QList<float>{0.0f, 171.5f, 0.0f, -170.0f}));
        QCOMPARE(c.PhCalTemperature[2], 25.0f);
        QCOMPARE(c.PhCalDate[2], QStringLiteral("14/12/2026 09:30"));

        QCOMPARE(core::fncReadIniString(kCalibrationSection, kLastCaliFileKey, state().paths.IniPath),
                 fx.path(QStringLiteral("E2.CLI")));
        QCOMPARE(fx.readFile(QStringLiteral("E2.CLI")), phCalibrationFileBytes(c, state().calInfo.CalSerials));
        QVERIFY(!fx.registry().isLoaded(QStringLiteral("frmPHSe")));
        QVERIFY(fx.registry().isVisible(QStringLiteral("frmenu")));
        QCOMPARE(state().nav.PhStage, (std::array<qint16, 5>{}));
        QCOMPARE(int(state().nav.ActiveFormNumber), 0);
    }

    // A new calibration is the configured electrode's, also after a file of another
    // electrode was read: the data table of the measurement that follows names the
    // serial number its .Cli file holds. An electrode left out keeps its own.
    void newCalibrationNamesItsElectrode_data()
    {
        QTest::addColumn<bool>("both");
        QTest::addColumn<QString>("serial2");
        QTest::newRow("electrode 1 alone") << false << "PH2-OLD";
        QTest::newRow("both electrodes") << true << "PH2-NEW";
    }
    void newCalibrationNamesItsElectrode()
    {
        QFETCH(bool, both);
        QFETCH(QString, serial2);
        testing::Fixture fx;
        // The latest calibration file, of other electrodes than those configured now.
        setPrevious();
        fx.writeFile(QStringLiteral("OLD.CLI"),
                     phCalibrationFileBytes(state().ph, {QString(), QStringLiteral("PH-OLD"), QStringLiteral("PH2-OLD")}));
        state().ph = core::PhCalibration{};
        frmPHSe* w = openCalibration(fx, {1, 0, 0, 1, 0}, false, "ph1Num=PH-NEW\r\npH2Num=PH2-NEW\r\n",
                                     "LastCaliFile=" + fx.path(QStringLiteral("OLD.CLI")).toLatin1() + "\r\n");
        QCOMPARE(state().calInfo.CalSerials[1], QStringLiteral("PH-OLD"));
        if (!both)
            w->ui().OptCali2[1]->click();
        QList<Buffer> buffers{buffer(QStringLiteral("4"), {171, 0, 171, 0}), buffer(QStringLiteral("7"), {0, 0, 0, 0})};
        if (both)
            buffers += buffers;
        BufferScript script(fx, buffers);
        testing::prompts().expectMessage(kSaveQuestion, plat::Answer::Yes).expectSaveFile(fx.path(QStringLiteral("NEW")));
        w->ui().cmdOK->click();
        VERIFY_PROMPTS_DONE();
        QVERIFY(script.done());
        const QList<QByteArray> lines = fx.readFile(QStringLiteral("NEW.CLI")).split('\n');
        QCOMPARE(lines.value(2), QByteArray("\"PH-NEW\"\r"));
        QCOMPARE(lines.value(6), "\"" + serial2.toLatin1() + "\"\r");
        QCOMPARE(state().calInfo.CalSerials[1], QStringLiteral("PH-NEW"));
        QCOMPARE(state().calInfo.CalSerials[2], serial2);

        // Measurement, Save Data, one sample.
        auto* menu = fx.registry().findAs<navigation::frmenu>(QStringLiteral("frmenu"));
        QVERIFY(menu && menu->isVisible());
        menu->ui().cmdSub[2]->click();
        auto* d = fx.registry().findAs<frmDsply>(QStringLiteral("frmDsply"));
        QVERIFY(d && d->isVisible());
        lnk::LinkService::instance().deliverFrame(0, 0, 0, 0);
        d->Timer1_Timer();
        testing::prompts().expectSaveFile(fx.path(QStringLiteral("run.pht")));
        phtest::saveRow(fx, d, QStringLiteral("S1"));
        VERIFY_PROMPTS_DONE();
        QCOMPARE(tables::dataTable().header().boxes[1], QStringLiteral("PH-NEW"));
        QCOMPARE(tables::dataTable().header().boxes[4], serial2);
        const QByteArray table = fx.readFile(QStringLiteral("run.pht"));
        QVERIFY2(table.contains("Serial No.\tPH-NEW\r\n"), table.constData());
        QVERIFY2(table.contains("Serial No.\t" + serial2.toLatin1() + "\r\n"), table.constData());
        d->ui().Timer1->stop();
    }

    // Every edit keeps the box in 2..4; the count is its rounded number.
    void bufferCount_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("action"); // 0 typed, 1 up, 2 down
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("count");
        QTest::newRow("3.5 gives 4") << "3.5" << 0 << "3.5" << 4;
        QTest::newRow("2.5 gives 2") << "2.5" << 0 << "2.5" << 2;
        QTest::newRow("7 turns to 4") << "7" << 0 << "4" << 4;
        QTest::newRow("cleared turns to 2") << "" << 0 << "2" << 2;
        QTest::newRow("up from 2") << "2" << 1 << " 3" << 3;
        QTest::newRow("up from 4 stays") << "4" << 1 << "4" << 4;
        QTest::newRow("down from 4") << "4" << 2 << " 3" << 3;
        QTest::newRow("down from 2 stays") << "2" << 2 << "2" << 2;
    }
    void bufferCount()
    {
        QFETCH(QString, start);
        QFETCH(int, action);
        QFETCH(QString, shown);
        QFETCH(int, count);
        testing::Fixture fx;
        frmPHSe* w = openCalibration(fx, {1, 0, 0, 0, 0});
        QVERIFY(w->ui().OptCali2[1]->isChecked() && w->ui().txtbf[1]->isHidden());
        QLineEdit* box = w->ui().txtbf[0];
        box->setText(start);
        if (action == 1)
            w->ui().SpinbfUp[0]->click();
        else if (action == 2)
            w->ui().SpinbfDown[0]->click();
        QCOMPARE(box->text(), shown);
        QTest::keyClick(box, Qt::Key_Return); // Enter keeps a count in range and starts nothing
        QCOMPARE(box->text(), shown);

        const core::PhCalibration before = state().ph;
        int seen = -1;
        BufferScript script(fx, {cancelled([&seen](frmPset*) { seen = state().ph.PhPointCount[1]; })});
        w->ui().cmdOK->click();
        QCOMPARE(seen, count);
        QVERIFY(samePh(state().ph, before));
    }

    // Cancel at buffer 2: the calibration in use before comes back, nothing is asked.
    void cancelAtSecondBufferRestores()
    {
        testing::Fixture fx;
        frmPHSe* w = openCalibration(fx, {1, 0, 0, 0, 0});
        const core::PhCalibration before = state().ph;
        w->ui().txtbf[0]->setText(QStringLiteral("3"));
        BufferScript script(fx, {
            Buffer{QStringLiteral("4"), {{170.0f, 0, 0, 0}}, false,
                   [](frmPset* d) {
                       // No sensor 1: the default temperature, its °F and the note.
                       QCOMPARE(d->ui().txtph[2]->toPlainText(), QStringLiteral("20"));
                       QCOMPARE(d->ui().txtph[3]->toPlainText(), QStringLiteral("68.0"));
                       QVERIFY(!d->ui().lblph[4]->isHidden());
                   }},
            cancelled(),
        });
        w->ui().cmdOK->click();
        QVERIFY(script.done());
        QVERIFY(testing::prompts().messages.isEmpty());
        QVERIFY(samePh(state().ph, before));
        QCOMPARE(int(state().ph.PhPointCount[0]), 0);
        QCOMPARE(int(state().nav.ActiveFormNumber), 0);
        QVERIFY(w->isVisible());
        QVERIFY(!lnk::LinkService::instance().running());

        // The next OK starts afresh at the first buffer.
        BufferScript again(fx, {cancelled()});
        w->ui().cmdOK->click();
        QCOMPARE(again.captions, QStringList{QStringLiteral("Electrode 1")});
    }

    // A failed check brings the latest saved calibration back; electrode 2 gets no
    // dialog and nothing is asked.
    void failedCheckLoadsLatest()
    {
        testing::Fixture fx;
        frmPHSe* w = openCalibration(fx, {1, 0, 0, 1, 0});
        BufferScript script(fx, {buffer(QStringLiteral("7"), {10, 0, 0, 0}), buffer(QStringLiteral("7"), {-20, 0, 0, 0})});
        testing::prompts().expectMessage(kBadCalibration);
        w->ui().cmdOK->click();
        VERIFY_PROMPTS_DONE();
        QCOMPARE(testing::prompts().messages.size(), 1);
        QVERIFY(script.done());
        QCOMPARE(state().ph.PhPoints1[1], (QList<float>{0.0f, 4.0f, 7.0f})); // the shipped default
        QCOMPARE(state().ph.PhCalDate[2], QStringLiteral("Default"));
        QVERIFY(w->isVisible());
        QCOMPARE(int(state().nav.PhStage[1]), 1);
    }

    void saveDeclinedLoadsLatest()
    {
        testing::Fixture fx;
        frmPHSe* w = openCalibration(fx, {1, 0, 0, 0, 0});
        BufferScript script(fx, {buffer(QStringLiteral("4"), {170, 0, 0, 0}), buffer(QStringLiteral("7"), {0, 0, 0, 0})});
        testing::prompts().expectMessage(kSaveQuestion, plat::Answer::No);
        w->ui().cmdOK->click();
        VERIFY_PROMPTS_DONE();
        QCOMPARE(state().ph.PhPoints1[2], (QList<float>{0.0f, 177.48f, 0.0f}));
        QVERIFY(!fx.registry().isLoaded(QStringLiteral("frmPHSe")));
        QVERIFY(fx.registry().isVisible(QStringLiteral("frmenu")));
        QCOMPARE(state().nav.PhStage, (std::array<qint16, 5>{}));
    }

    void electrodeChoiceRefusals()
    {
        testing::Fixture fx;
        frmPHSe* w = openCalibration(fx, {1, 0, 0, 0, 0});
        testing::prompts().expectMessage(kChannelNotInUse);
        w->ui().OptCali2[0]->click();
        VERIFY_PROMPTS_DONE();
        QVERIFY(testing::prompts().messages.last().title.isEmpty());
        QVERIFY(w->ui().OptCali2[1]->isChecked() && w->ui().txtbf[1]->isHidden());

        const core::PhCalibration before = state().ph;
        w->ui().OptCali1[1]->click();
        testing::prompts().expectMessage(kNoElectrode);
        w->ui().cmdOK->click();
        VERIFY_PROMPTS_DONE();
        QVERIFY(samePh(state().ph, before));
        QVERIFY(w->isVisible());
    }

    // The calibration layout driven by the keyboard: Enter on an option or in a count
    // box starts nothing; Enter on a focused button presses it; Escape is Cancel.
    void calibrationKeys_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("outcome"); // open, calibrating, cancelled
        QTest::newRow("Enter on Yes") << QStringList{"click Yes1", "key Enter"}
                                      << QStringList{"focus Yes1", "Yes1 checked"} << "open";
        QTest::newRow("an arrow key chooses within the pair")
            << QStringList{"click Yes1", "key Right"} << QStringList{"focus No1", "No1 checked", "Yes1 unchecked"}
            << "open";
        QTest::newRow("Enter on No") << QStringList{"click No2", "key Enter"}
                                     << QStringList{"focus No2", "No2 checked"} << "open";
        QTest::newRow("a count typed over, Enter")
            << QStringList{"click buffers1", "key Ctrl+A", "type 3", "key Enter"}
            << QStringList{"buffers1=3", "focus buffers1"} << "open";
        QTest::newRow("a count above 4 shows 4 at once")
            << QStringList{"click buffers1", "key Ctrl+A", "type 9"} << QStringList{"buffers1=4"} << "open";
        QTest::newRow("Tab reaches OK")
            << QStringList{"click buffers2", "key Tab", "key Tab", "key Tab"} << QStringList{"focus OK"}
            << "open";
        QTest::newRow("Enter on the focused OK")
            << QStringList{"click buffers2", "key Tab", "key Tab", "key Tab", "key Enter"} << QStringList{}
            << "calibrating";
        QTest::newRow("Enter on the focused Cancel")
            << QStringList{"click buffers2", "key Tab", "key Tab", "key Tab", "key Tab", "key Enter"}
            << QStringList{} << "cancelled";
        QTest::newRow("Escape") << QStringList{"key Escape"} << QStringList{} << "cancelled";
    }
    void calibrationKeys()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, expected);
        QFETCH(QString, outcome);
        testing::Fixture fx;
        frmPHSe* w = openCalibration(fx, {1, 0, 0, 1, 0});
        QVERIFY(testing::showActive(w));
        const auto& ui = w->ui();
        const testing::ControlLookup controls = [&ui](const QString& name) -> QWidget* {
            const std::pair<const char*, QWidget*> named[] = {
                {"Yes1", ui.OptCali1[0]},   {"No1", ui.OptCali1[1]},    {"Yes2", ui.OptCali2[0]},
                {"No2", ui.OptCali2[1]},    {"buffers1", ui.txtbf[0]}, {"buffers2", ui.txtbf[1]},
                {"OK", ui.cmdOK},           {"Cancel", ui.cmdCancel}};
            for (const auto& [n, c] : named)
                if (name == QLatin1String(n))
                    return c;
            return nullptr;
        };
        bool bufferAsked = false;
        std::optional<BufferScript> script;
        if (outcome == QLatin1String("calibrating"))
            script.emplace(fx, QList<Buffer>{cancelled([&bufferAsked](frmPset*) { bufferAsked = true; })});
        DRIVE_AND_CHECK(steps, expected, controls);
        VERIFY_PROMPTS_DONE();
        QCOMPARE(bufferAsked, outcome == QLatin1String("calibrating"));
        if (outcome == QLatin1String("open"))
            QVERIFY(w->isVisible());
        if (outcome == QLatin1String("cancelled")) {
            QVERIFY(!fx.registry().isLoaded(QStringLiteral("frmPHSe")));
            QVERIFY(fx.registry().isVisible(QStringLiteral("frmenu")));
        }
    }

    // The buffer dialog driven by the keyboard: Enter in the pH box goes to OK, Enter
    // on OK presses it, Enter in a temperature box converts and stays, Escape cancels.
    void bufferDialogKeys_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("outcome"); // open, ok, cancelled
        QTest::newRow("opens in the pH box") << QStringList{} << QStringList{"focus pH"} << "open";
        QTest::newRow("Enter in the pH box goes to OK")
            << QStringList{"type 4.01", "key Enter"} << QStringList{"pH=4.01", "focus OK"} << "open";
        QTest::newRow("Enter on OK presses it")
            << QStringList{"type 4.01", "key Enter", "key Enter"} << QStringList{"pH=4.01"} << "ok";
        QTest::newRow("Enter in the Celsius box converts, stays")
            << QStringList{"click celsius", "key Ctrl+A", "type 25", "key Enter"}
            << QStringList{"fahrenheit=77.0", "focus celsius"} << "open";
        // Delete types nothing, though X gives it the character 7Fh: no message, also
        // where the text left is refused; the other unit follows the text left.
        QTest::newRow("Delete in the Celsius box")
            << QStringList{"click celsius", "key Ctrl+A", "type 255", "key Left", "key Delete"}
            << QStringList{"celsius=25", "fahrenheit=77.0", "focus celsius"} << "open";
        QTest::newRow("Delete leaving a decimal comma")
            << QStringList{"click celsius", "key Ctrl+A", "type 7,5", "key Home", "key Delete"}
            << QStringList{"celsius=,5", "fahrenheit=", "focus celsius"} << "open";
        QTest::newRow("Escape") << QStringList{"type 4.01", "key Escape"} << QStringList{} << "cancelled";
    }
    void bufferDialogKeys()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, expected);
        QFETCH(QString, outcome);
        testing::Fixture fx;
        state().ph.BufferDialogCaption = QStringLiteral("Electrode 1");
        state().ph.PhPointCount = {1, 2, 0};
        auto* d = fx.registry().get<frmPset>(QStringLiteral("frmPset"));
        // A reading is on show: OK may take it.
        lnk::LinkService::instance().deliverFrame(12.3f, 0.0f, 0.0f, 0.0f);
        d->Timer1_Timer();
        QVERIFY(testing::showActive(d));
        const auto& ui = d->ui();
        const testing::ControlLookup controls = [&ui](const QString& name) -> QWidget* {
            const std::pair<const char*, QWidget*> named[] = {{"pH", ui.txtph0},         {"celsius", ui.txtph[2]},
                                                              {"fahrenheit", ui.txtph[3]}, {"OK", ui.cmdph[0]},
                                                              {"Cancel", ui.cmdph[1]}};
            for (const auto& [n, c] : named)
                if (name == QLatin1String(n))
                    return c;
            return nullptr;
        };
        DRIVE_AND_CHECK(steps, expected, controls);
        VERIFY_PROMPTS_DONE();
        if (outcome == QLatin1String("open")) {
            QVERIFY(d->isVisible());
            QCOMPARE(int(state().ph.PhPointCount[0]), 1);
        } else if (outcome == QLatin1String("ok")) {
            QVERIFY(!d->isVisible());
            QCOMPARE(int(state().ph.PhPointCount[0]), 0);
        } else {
            QVERIFY(!fx.registry().isLoaded(QStringLiteral("frmPset")));
            QCOMPARE(int(state().nav.ActiveFormNumber), -1);
        }
    }

    // The other temperature box follows the whole text at every key: after 2, 5
    // the °F box shows 77.0, and Enter (a new line in these boxes) changes nothing.
    void temperatureFollowsText()
    {
        testing::Fixture fx;
        state().ph.BufferDialogCaption = QStringLiteral("Electrode 1");
        state().ph.PhPointCount[1] = 2;
        auto* d = fx.registry().get<frmPset>(QStringLiteral("frmPset"));
        QTextEdit* celsius = d->ui().txtph[2];
        QTextEdit* fahrenheit = d->ui().txtph[3];
        celsius->selectAll();
        QTest::keyClick(celsius, Qt::Key_2);
        QCOMPARE(fahrenheit->toPlainText(), QStringLiteral("35.6"));
        QTest::keyClick(celsius, Qt::Key_5);
        QCOMPARE(fahrenheit->toPlainText(), QStringLiteral("77.0"));
        QTest::keyClick(celsius, Qt::Key_Return);
        QCOMPARE(fahrenheit->toPlainText(), QStringLiteral("77.0"));
        QCOMPARE(d->Celsius(), 25.0f);

        fahrenheit->selectAll();
        for (Qt::Key k : {Qt::Key_2, Qt::Key_1, Qt::Key_2})
            QTest::keyClick(fahrenheit, k);
        QCOMPARE(celsius->toPlainText(), QStringLiteral("100.0"));

        // Enter in the pH box goes to OK without clicking it.
        state().ph.PhPointCount[0] = 1;
        QTest::keyClick(d->ui().txtph0, Qt::Key_Return);
        QCOMPARE(int(state().ph.PhPointCount[0]), 1);
    }

    // A temperature refused at OK, then typed over at a user's pace with the
    // messages on screen: the keys that replace the refused text bring no second
    // message (which would take the keys typed after it), and the calibration keeps
    // the temperature the boxes show. °F is refused as °C is: never read as 7 °F.
    void refusedTemperatureTypedOver_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QStringList>("retyped"); // the keys that replace the refused text
        QTest::addColumn<QString>("celsius");     // what the °C box then shows
        QTest::newRow("Celsius") << "celsius" << QStringList{"type 25"} << "25";
        // Each key converts the text before it: Enter converts the whole °F.
        QTest::newRow("Fahrenheit") << "fahrenheit" << QStringList{"type 77", "key Enter"} << "25.0";
    }
    void refusedTemperatureTypedOver()
    {
        QFETCH(QString, box);
        QFETCH(QStringList, retyped);
        QFETCH(QString, celsius);
        testing::Fixture fx;
        frmPHSe* w = openCalibration(fx, {1, 0, 0, 0, 0});
        phtest::PacedRun typed;
        QString shown;
        const QStringList steps = QStringList{"click " + box, "key Ctrl+A", "type 7,5", "click OK", "key Enter",
                                              "click " + box, "key Ctrl+A"}
                                  + retyped;
        BufferScript script(fx, {
            Buffer{QStringLiteral("4"), {{171.0f, 0, 0, 0}}, false,
                   [&](frmPset* d) {
                       // A reading on show: OK may take it.
                       lnk::LinkService::instance().deliverFrame(171.0f, 0, 0, 0);
                       d->Timer1_Timer();
                       QVERIFY(testing::showActive(d));
                       const auto& ui = d->ui();
                       typed = phtest::driveAtPace(steps, testing::namedControls({{"celsius", ui.txtph[2]},
                                                                                  {"fahrenheit", ui.txtph[3]},
                                                                                  {"OK", ui.cmdph[0]}}));
                       shown = ui.txtph[2]->toPlainText().trimmed();
                   }},
            buffer(QStringLiteral("7"), {0, 0, 0, 0}),
        });
        testing::prompts().expectMessage(kSaveQuestion, plat::Answer::Yes).expectSaveFile(fx.path(QStringLiteral("E1")));
        w->ui().cmdOK->click();
        VERIFY_PROMPTS_DONE();
        QVERIFY(script.done());
        QVERIFY(typed.finished);
        QCOMPARE(typed.messages, QStringList{QStringLiteral("Data out of range, please try again")});
        QCOMPARE(typed.answeredAtEnd, 0);
        QCOMPARE(shown, celsius);
        QCOMPARE(state().ph.PhCalTemperature[1], 25.0f);
        QCOMPARE(fx.readFile(QStringLiteral("E1.CLI")), phCalibrationFileBytes(state().ph, state().calInfo.CalSerials));
    }

    // A buffer pH or temperature beyond single precision, or with a decimal comma,
    // is refused at OK in either unit; the dialog stays and no buffer is counted.
    // The temperature is typed into one box; the other follows it.
    void bufferBeyondSingle_data()
    {
        QTest::addColumn<QString>("ph");
        QTest::addColumn<int>("box"); // 2 °C, 3 °F
        QTest::addColumn<QString>("temperature");
        QTest::newRow("pH 1E41") << "1E41" << 2 << "25";
        QTest::newRow("pH 1E400") << "1E400" << 2 << "25";
        QTest::newRow("pH 7,5") << "7,5" << 2 << "25";
        QTest::newRow("temperature -1E41") << "7" << 2 << "-1E41";
        QTest::newRow("Fahrenheit -1E41") << "7" << 3 << "-1E41";
        // 3E38 °C fits single precision, its °F does not: refused as at its keys.
        QTest::newRow("Celsius whose Fahrenheit is beyond single") << "7" << 2 << "3E38";
        QTest::newRow("Celsius 7,5") << "7" << 2 << "7,5";
        QTest::newRow("Fahrenheit 7,5") << "7" << 3 << "7,5";
        QTest::newRow("Fahrenheit ,5") << "7" << 3 << ",5";
    }
    void bufferBeyondSingle()
    {
        QFETCH(QString, ph);
        QFETCH(int, box);
        QFETCH(QString, temperature);
        testing::Fixture fx;
        state().ph.BufferDialogCaption = QStringLiteral("Electrode 1");
        state().ph.PhPointCount[0] = 1;
        state().ph.PhPointCount[1] = 2;
        auto* d = fx.registry().get<frmPset>(QStringLiteral("frmPset"));
        lnk::LinkService::instance().deliverFrame(12.3f, 0.0f, 0.0f, 0.0f);
        d->Timer1_Timer();
        d->ui().txtph0->setText(ph);
        d->ui().txtph[std::size_t(box)]->setPlainText(temperature);
        testing::prompts().expectMessage(QStringLiteral("Data out of range, please try again"));
        d->ui().cmdph[0]->click();
        VERIFY_PROMPTS_DONE();
        QCOMPARE(int(state().ph.PhPointCount[0]), 1);
    }

    // The rows every window with a °C/°F pair runs: OK clicked without Enter takes
    // the °C on show, whichever box was typed, and the calibration reads it.
    void bufferTemperaturePair_data() { testing::addTemperaturePairRows(); }
    void bufferTemperaturePair()
    {
        const testing::TemperatureRow row = testing::temperatureRow();
        testing::Fixture fx;
        state().ph.BufferDialogCaption = QStringLiteral("Electrode 1");
        state().ph.PhPointCount = {1, 2, 0};
        auto* d = fx.registry().get<frmPset>(QStringLiteral("frmPset"));
        d->PresetTemperature(QStringLiteral("20"));
        lnk::LinkService::instance().deliverFrame(12.3f, 0.0f, 0.0f, 0.0f);
        d->Timer1_Timer();
        QVERIFY(testing::showActive(d));
        const auto& ui = d->ui();
        const testing::ControlLookup controls = testing::namedControls(
            {{"celsius", ui.txtph[2]}, {"fahrenheit", ui.txtph[3]}, {"OK", ui.cmdph[0]}});
        if (row.refused())
            testing::prompts().expectMessage(QStringLiteral("Data out of range, please try again"));
        testing::type(QStringLiteral("4"));
        testing::drive(row.typed("celsius", "fahrenheit") + QStringList{"click OK"}, controls);
        VERIFY_PROMPTS_DONE();
        QCOMPARE(d->isVisible(), row.refused());
        QCOMPARE(int(state().ph.PhPointCount[0]), row.refused() ? 1 : 0);
        if (!row.refused())
            QCOMPARE(d->Celsius(), row.celsius);
    }

    // From the second buffer on the temperature is not asked: its hidden boxes hold
    // the stored default whatever it is, and OK judges them no more. A default of
    // 3E38 °C (no °F) or with a decimal comma, mended at the first buffer, stops
    // no later buffer.
    void laterBufferIgnoresHiddenDefault_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::newRow("3E38") << "3E38";
        QTest::newRow("a decimal comma") << "22,5";
    }
    void laterBufferIgnoresHiddenDefault()
    {
        QFETCH(QString, stored);
        testing::Fixture fx;
        frmPHSe* w = openCalibration(fx, {1, 0, 0, 0, 0});
        state().hw.DefaultTemperatures[1] = stored;
        QStringList hidden;
        BufferScript script(fx, {Buffer{QStringLiteral("4"), {{171.0f, 0, 0, 0}}, false,
                                        [](frmPset* d) {
                                            // The first buffer asks: the default is typed over.
                                            QVERIFY(testing::showActive(d));
                                            testing::drive(testing::temperatureSteps("celsius", {"type 25"}),
                                                           testing::namedControls({{"celsius", d->ui().txtph[2]}}));
                                        }},
                                 Buffer{QStringLiteral("7"), {{0, 0, 0, 0}}, false, [&hidden](frmPset* d) {
                                            if (d->ui().txtph[2]->isHidden())
                                                hidden << d->ui().txtph[2]->toPlainText();
                                        }}});
        testing::prompts().expectMessage(kSaveQuestion, plat::Answer::Yes).expectSaveFile(fx.path(QStringLiteral("E1")));
        w->ui().cmdOK->click();
        VERIFY_PROMPTS_DONE();
        QVERIFY(script.done());
        QCOMPARE(hidden, QStringList{stored});
        QCOMPARE(state().ph.PhCalTemperature[1], 25.0f);
        QCOMPARE(state().ph.PhPointCount[1], qint16(2));
    }

    // Near 0 °C electrode 2's Celsius box has no digit before the point.
    void sensorTemperatureShown_data()
    {
        QTest::addColumn<int>("electrode");
        QTest::addColumn<QString>("celsius");
        QTest::newRow("electrode 1") << 1 << "0.5";
        QTest::newRow("electrode 2") << 2 << ".5";
    }
    void sensorTemperatureShown()
    {
        QFETCH(int, electrode);
        QFETCH(QString, celsius);
        testing::Fixture fx;
        const auto& t = state().sensor;
        const float raw = t.SensorRaw[0] - 0.5f * (t.SensorRaw[0] - t.SensorRaw[1]) / (t.SensorCelsius[1] - t.SensorCelsius[0]);
        state().hw.ChannelEnabled = {1, 0, 1, 1, 1};
        state().ph.BufferDialogCaption = QStringLiteral("Electrode %1").arg(electrode);
        state().ph.PhPointCount = {0, 2, 2};
        auto* d = fx.registry().get<frmPset>(QStringLiteral("frmPset"));
        lnk::LinkService::instance().deliverFrame(-12.0f, raw, -12.0f, raw);
        d->Timer1_Timer();
        QCOMPARE(d->ui().txtph[1]->toPlainText(), QStringLiteral("-12.0"));
        QCOMPARE(d->ui().txtph[2]->toPlainText(), celsius);
        QCOMPARE(d->ui().txtph[3]->toPlainText(), QStringLiteral("32.9"));
        QCOMPARE(d->inputBase(), electrode == 1 ? 0 : 2);
    }
};

PELLARO_TEST(PhCalibrationWindowTest);
#include "tst_phcalibration.moc"
