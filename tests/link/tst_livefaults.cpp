// The live screens while the instrument falls silent, sends broken frames or is
// unplugged, driven through the pseudo-terminal stand-in: no value on show is ever
// taken as a fresh one, and readings come back by themselves.
#include "core/evaluation.h"
#include "core/exit.h"
#include "core/forms.h"
#include "core/state.h"
#include "ise/calibration.h"
#include "ise/graph.h"
#include "ise/windows/fmISEcli.h"
#include "ise/windows/fmpaidat.h"
#include "ise/windows/frmPtset.h"
#include "link/commport.h"
#include "link/linkservice.h"
#include "link/windows/frmPortSettings.h"
#include "ph/windows/frmDsply.h"
#include "ph/windows/frmPHSe.h"
#include "ph/windows/frmPset.h"
#include "platform/qt/qtprompts.h"
#include "platform/qt/twipscanvas.h"
#include "platform/usersettings.h"
#include "recording/windows/frmPHMe.h"
#include "tables/windows/frmMsg.h"
#include "tests/common/calciumcalibration.h"
#include "tests/common/showwatch.h"
#include "tests/common/testsupport.h"
#include "tests/common/userinput.h"
#include "tests/link/ptyinterface.h"
#include "tests/navigation/navsupport.h"

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTimer>
#include <cmath>

using namespace lnk;

namespace {

LinkService& link() { return LinkService::instance(); }

const QByteArray kFirst = testing::PtyInterface::frame("+0123", "+0000", "+0000", "+0000");  // 12.3 mV
const QByteArray kSecond = testing::PtyInterface::frame("+0456", "+0000", "+0000", "+0000"); // 45.6 mV
const QString kNoReadingToSave =
    QStringLiteral("No reading arrives from the measuring interface: there is no measured value to save.");

enum class Fault { Silence, ShortFrame, BadEnd, Unplug };

// An instrument on COM1 behind a device path that survives unplugging, and the
// link polling it by hand (one cycle per call). A whole frame ends its cycle as it
// arrives, so its wait is only a ceiling for a slow machine; a cycle meant to end
// at the wait (silence, part of a frame) gets a short one.
struct Bench {
    static constexpr int kFrameCeilingMs = 30000;
    static constexpr int kSilenceWaitMs = 200;
    static constexpr int kPartWaitMs = 1500; // time for the part to reach the port first
    testing::Fixture fx;
    testing::PtyInterface pty;
    quint64 faultSaidAt = ~quint64(0); // frames accepted when a damaged frame was last said

    Bench()
    {
        link().setSimulated(false);
        for (int n = 1; n <= 16; ++n)
            testing::mapComPort(n, fx.path(QStringLiteral("no-such-tty%1").arg(n)));
        pty.setStablePath(fx.path(QStringLiteral("tty-instrument")));
        testing::mapComPort(1, pty.stablePath());
        plat::SaveSetting(QStringLiteral("CommPort"), QStringLiteral("Startup"), QStringLiteral("PortNumber"),
                          QStringLiteral("1"));
        link().setWaitTimeoutMs(kSilenceWaitMs);
    }
    bool start()
    {
        const bool opened = link().start();
        link().stopPolling();
        return opened;
    }
    // One poll cycle, to its end.
    bool cycle()
    {
        link().setWaitTimeoutMs(!pty.ok() || pty.reply.isEmpty()   ? kSilenceWaitMs
                                : pty.reply.size() >= kFirst.size() ? kFrameCeilingMs
                                                                    : kPartWaitMs);
        QSignalSpy ended(&link(), &LinkService::cycleEnded);
        link().tick();
        return ended.count() > 0 || ended.wait(link().waitTimeoutMs() + 10000);
    }
    bool answer(const QByteArray& reply)
    {
        pty.reply = reply;
        return cycle();
    }
    void fault(Fault f)
    {
        switch (f) {
        case Fault::Silence:
            QVERIFY(answer(QByteArray()));
            break;
        case Fault::ShortFrame:
            QVERIFY(answer(kFirst.left(10)));
            break;
        case Fault::BadEnd: {
            // Said once in a run of damaged frames, until a frame is accepted again.
            const bool said = faultSaidAt == link().framesAccepted();
            if (!said)
                testing::prompts().expectMessage(QStringLiteral("Data transmission uncompleted: ") + fncTimeStamp());
            faultSaidAt = link().framesAccepted();
            QVERIFY(answer(testing::PtyInterface::frame("+0777", "+0000", "+0000", "+0000", 'X')));
            QTRY_VERIFY_WITH_TIMEOUT(testing::prompts().done(), 10000);
            break;
        }
        case Fault::Unplug:
            pty.unplug();
            QVERIFY(cycle()); // the poll finds the device gone
            QTRY_VERIFY_WITH_TIMEOUT(link().portLost(), 10000);
            break;
        }
    }
    // The instrument answers again (plugged back in first, after an unplug).
    void recover(Fault f, const QByteArray& reply)
    {
        if (f == Fault::Unplug)
            QVERIFY(pty.replug());
        QVERIFY(answer(reply));
    }
};

int visiblePortWindows()
{
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<frmPortSettings*>(w) && w->isVisible())
            ++n;
    return n;
}

// Port windows not yet destroyed, as the event loop leaves them.
int livePortWindows()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<frmPortSettings*>(w))
            ++n;
    return n;
}

// Port windows not yet destroyed, without letting the event loop delete any.
int livePortWindowsAsTheyAre()
{
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<frmPortSettings*>(w))
            ++n;
    return n;
}

// Counts how often a port window comes on screen.
struct PortWindowShows : QObject {
    int count = 0;
    PortWindowShows() { qApp->installEventFilter(this); }
    ~PortWindowShows() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Show && !e->spontaneous() && qobject_cast<frmPortSettings*>(o))
            ++count;
        return false;
    }
};

void addFaults()
{
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<QString>("status"); // how the link's status text begins
    QTest::newRow("silence") << Fault::Silence << QStringLiteral("System not responding: ");
    QTest::newRow("short frame") << Fault::ShortFrame << QStringLiteral("Data transmission Timeout Error: ");
    QTest::newRow("bad end byte") << Fault::BadEnd << QStringLiteral("Data transmission uncompleted: ");
    QTest::newRow("unplugged") << Fault::Unplug << QStringLiteral("System not responding: ");
}

// Electrode 1 with two buffers (pH 7 at 0 mV, pH 4 at 177 mV) at a default temperature.
void calibrateElectrodeOne()
{
    auto& s = core::state();
    s.hw.ChannelEnabled = {1, 0, 0, 0, 0};
    s.hw.DefaultTemperatures[1] = QStringLiteral("25");
    s.ph.PhPointCount[1] = 2;
    s.ph.PhPoints1[1] = {0.0f, 7.0f, 4.0f};
    s.ph.PhPoints1[2] = {0.0f, 0.0f, 177.0f};
    s.ph.PhCalTemperature[1] = 25.0f;
}

// Electrode 2 enabled with a calibration whose last two buffers have the same pH.
void badElectrodeTwo()
{
    auto& s = core::state();
    s.hw.ChannelEnabled[3] = 1;
    s.ph.PhPointCount[2] = 2;
    s.ph.PhPoints2[1] = {0.0f, 7.0f, 7.0f};
    s.ph.PhPoints2[2] = {0.0f, 0.0f, 177.0f};
}

// A pH recording of the calibrated electrodes at the first interval, its live
// file at `live` (.phc added); the case drives the timers.
recording::frmPHMe* startRecording(testing::Fixture& fx, const QString& live)
{
    auto& nav = core::state().nav;
    nav.PhMode = -1;
    nav.MethodIndex = core::method::Ph;
    nav.PhStage[3] = 1;
    testing::prompts()
        .expectMessage(QStringLiteral("Would you like to save your data in a file while you are measuring"),
                       plat::Answer::Yes)
        .expectSaveFile(live);
    plat::windows().showModeless(QStringLiteral("frmPHSe"));
    auto* setup = fx.registry().findAs<ph::frmPHSe>(QStringLiteral("frmPHSe"));
    if (!setup)
        return nullptr;
    setup->cmdOK_Click();
    setup->cmdOK_Click();
    auto* w = fx.registry().findAs<recording::frmPHMe>(QStringLiteral("frmPHMe"));
    if (w)
        w->ui().Timer1->stop();
    return w;
}

// The boxes of a direct-potentiometry screen, as the reading dialog writes them.
class Client : public ise::ReadingClient {
public:
    void showSampleTemperature(const QString& celsius, int) override { temperature = celsius; }
    int sampleTemperatureColour() const override { return 15; }
    QString sampleTemperatureText() const override { return temperature; }
    void showSamplePh(const QString& text) override { ph = text; }
    QString temperature, ph;
};

// The reading dialogs, as their callers show them.
enum class Dialog { Buffer, CalibrationPoint, Potentiometry, Addition };

// One showing of a dialog, with what the test needs of it: the window, its
// potential box's text, its OK, and whether OK took the reading.
struct Showing {
    plat::Form* window = nullptr;
    std::function<QString()> potential;
    QPushButton* ok = nullptr;
    std::function<bool()> taken;
};

// The dialog as its caller shows it, the instrument answering already; the
// on-line dialog shown again after a sample taken in the showing before.
void showDialog(Bench& b, Dialog dialog, Client& client, Showing& sh)
{
    auto& st = core::state();
    switch (dialog) {
    case Dialog::Buffer: {
        st.ph.BufferDialogCaption = QStringLiteral("Electrode 1");
        auto* d = b.fx.registry().get<ph::frmPset>(QStringLiteral("frmPset"));
        d->stopTimer();
        sh = {d, [d] { return d->ui().txtph[1]->toPlainText(); }, d->ui().cmdph[0],
              [d] { return !d->isVisible(); }};
        break;
    }
    case Dialog::CalibrationPoint: {
        auto* d = b.fx.registry().get<ise::fmpaidat>(QStringLiteral("fmpaidat"));
        d->Prepare(1, true, QStringLiteral("On Line Data Reading ..."), QString());
        d->stopTimer();
        d->ui().txtbox[1]->setText(QStringLiteral("1")); // the standard typed in already
        sh = {d, [d] { return d->ui().txtbox[0]->text(); }, d->ui().cmdOK, [d] { return d->accepted(); }};
        break;
    }
    case Dialog::Potentiometry:
    case Dialog::Addition: {
        st.nav.MethodIndex =
            dialog == Dialog::Potentiometry ? core::method::Potentiometry : core::method::StandardAddition;
        ise::frmPtset* d = ise::frmPtset::load();
        d->stopTimer();
        d->setClient(&client);
        // The showing before: a sample taken.
        d->beginShow();
        d->show();
        QVERIFY(b.answer(kFirst));
        d->Timer1_Timer();
        QVERIFY(d->hasReading());
        d->cmdset_Click(0);
        QCOMPARE(d->outcome(), ise::frmPtset::Outcome::Taken);
        st.readings.ReadingCounter = 0;
        st.reading.ReadingResult = QStringLiteral("before");
        d->beginShow();
        sh = {d, [d] { return d->ui().Text1->text(); }, d->ui().cmdset[0],
              [d] { return d->outcome() == ise::frmPtset::Outcome::Taken; }};
        break;
    }
    }
}

// One tick of the dialog's timer.
void tick(const Showing& sh)
{
    if (auto* d = qobject_cast<ph::frmPset*>(sh.window))
        d->Timer1_Timer();
    else if (auto* d = qobject_cast<ise::fmpaidat*>(sh.window))
        d->Timer1_Timer();
    else if (auto* d = qobject_cast<ise::frmPtset*>(sh.window))
        d->Timer1_Timer();
}

// Calcium, E = -500 LogC, for direct potentiometry on electrode 1.
void linearIseCalibration()
{
    testing::linearCalciumCalibration();
    core::state().hw.ChannelEnabled = {0, 1, 0, 0, 0};
}

// The on-screen prompts for one case, then the script again.
struct RealPrompts {
    plat::QtPrompts prompts;
    RealPrompts() { plat::setPrompts(&prompts); }
    ~RealPrompts() { plat::setPrompts(&testing::prompts()); }
};

const QString kFaultText = QStringLiteral("Data transmission uncompleted: ");
const QString kUnavailable = QStringLiteral("COM1 is unavailable. Please select a different port.");

// The interface's fault boxes as they come on screen: how many, how many came
// over another modal window (a question the user was answering), and whether
// each had the keyboard. Each is answered with a click on its OK, as a user would.
struct FaultBoxes : QObject {
    int count = 0;
    int overQuestion = 0;
    int withKeyboard = 0;
    FaultBoxes() { qApp->installEventFilter(this); }
    ~FaultBoxes() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        auto* box = qobject_cast<QMessageBox*>(o);
        if (e->type() != QEvent::Show || e->spontaneous() || !box || !box->text().startsWith(kFaultText))
            return false;
        ++count;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != box && w->isVisible() && w->isModal())
                ++overQuestion;
        QPointer<QMessageBox> guard(box);
        QTimer::singleShot(0, box, [this, guard] {
            if (QTest::qWaitFor([guard] { return !guard || QApplication::activeWindow() == guard; }, 5000) && guard)
                ++withKeyboard;
            if (guard)
                testing::clickOn(guard->button(QMessageBox::Ok));
        });
        return false;
    }
};

// The modal window of the kind given once it is up and has the keyboard; null
// when none came.
template <class T> T* modalWithKeyboard()
{
    T* w = nullptr;
    (void)QTest::qWaitFor([&w] {
        w = qobject_cast<T*>(QApplication::activeModalWidget());
        return w && w->isVisible() && QApplication::activeWindow() == w;
    }, 20000);
    return w && QApplication::activeWindow() == w ? w : nullptr;
}

frmPortSettings* shownPortWindow()
{
    auto* f = plat::FormRegistry::instance().findAs<frmPortSettings>(QStringLiteral("frmPortSettings"));
    return f && f->isVisible() ? f : nullptr;
}

} // namespace

Q_DECLARE_METATYPE(Fault)
Q_DECLARE_METATYPE(Dialog)

class LiveFaultsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { plat::TwipsCanvas::setKeepRecords(true); }
    void cleanupTestCase() { plat::TwipsCanvas::setKeepRecords(false); }

    // The pH display: marked while no reading arrives, Save Data refused, and a
    // new average (not one mixed with the values from before) once it returns.
    void phDisplay_data() { addFaults(); }
    void phDisplay()
    {
        QFETCH(Fault, fault);
        QFETCH(QString, status);
        Bench b;
        calibrateElectrodeOne();
        core::state().readings.AverageCount = 5;
        auto* d = b.fx.registry().get<ph::frmDsply>(QStringLiteral("frmDsply"));
        d->ui().Timer1->stop(); // the case drives the ticks
        QVERIFY(b.start());
        const auto& ui = d->ui();

        QVERIFY(b.answer(kFirst));
        d->Timer1_Timer();
        QCOMPARE(ui.lbldata[1]->text(), QStringLiteral("12.3"));
        QCOMPARE(ui.lbldata[0]->text(), QStringLiteral("6.79"));
        QVERIFY(ui.lblLink->isHidden());

        b.fault(fault);
        d->Timer1_Timer();
        QCOMPARE(ui.lbldata[0]->text(), QStringLiteral("----"));
        QCOMPARE(ui.lbldata[1]->text(), QStringLiteral("----"));
        QVERIFY(!ui.lblLink->isHidden());
        QVERIFY2(ui.lblLink->text().contains(status), qPrintable(ui.lblLink->text()));
        QCOMPARE(ui.txtTempt[0]->text(), QStringLiteral("25")); // a typed-in temperature is no reading
        // Still nothing on later ticks.
        d->Timer1_Timer();
        QCOMPARE(ui.lbldata[1]->text(), QStringLiteral("----"));

        // Refused before any file is asked for or any row is added to the table.
        testing::prompts().expectMessage(kNoReadingToSave);
        ui.mnuQsave->trigger();
        VERIFY_PROMPTS_DONE();
        QVERIFY(core::state().table.QuickSavePath.isEmpty());
        QCOMPARE(int(core::state().table.TableInUse), 0);
        QVERIFY(!b.fx.registry().isLoaded(QStringLiteral("frmQSave")));

        b.recover(fault, kSecond);
        d->Timer1_Timer();
        QCOMPARE(ui.lbldata[1]->text(), QStringLiteral("45.6")); // not (4 x 12.3 + 45.6) / 5
        QVERIFY(ui.lblLink->isHidden());
    }

    // Opened with the instrument absent: "----" wherever a reading will be, and
    // the fault line shows the fault of the moment, whole: once readings came
    // back, a new gap never shows the text of the fault before them.
    void phDisplayWithTheInstrumentAbsent()
    {
        Bench b;
        calibrateElectrodeOne();
        core::state().hw.ChannelEnabled[4] = 1; // sensor 2 in use, electrode 2 not
        b.pty.unplug();
        auto* d = b.fx.registry().get<ph::frmDsply>(QStringLiteral("frmDsply"));
        d->ui().Timer1->stop();
        d->show();
        const auto& ui = d->ui();
        auto shown = [&ui] {
            return QStringList{ui.lbldata[0]->text(), ui.lbldata[1]->text(), ui.txtTempt[0]->text(),
                               ui.lbldata[2]->text(), ui.lbldata[3]->text(), ui.txtTempt[2]->text()};
        };
        const QStringList missing{"----", "----", "25", "", "", "----"};
        QCOMPARE(shown(), missing);
        QVERIFY(!b.start());
        link().stopPolling();
        portSettings()->cmdCancel->click();
        QVERIFY(b.cycle());
        d->Timer1_Timer();
        QCOMPARE(shown(), missing);
        auto notice = [&ui] { return ui.lblLink->isHidden() ? QString() : ui.lblLink->text(); };
        QVERIFY2(notice().contains(QLatin1String("System not responding: ")), qPrintable(notice()));
        // Whole: wrapped within the label's room, not clipped at both ends.
        QVERIFY(ui.lblLink->wordWrap());
        QVERIFY(ui.lblLink->heightForWidth(ui.lblLink->width()) <= ui.lblLink->height());
        QVERIFY(ui.lblLink->geometry().bottom() < d->height());

        QVERIFY(b.pty.replug());
        QVERIFY(b.answer(kFirst));
        d->Timer1_Timer();
        QCOMPARE(ui.lbldata[1]->text(), QStringLiteral("12.3"));
        QVERIFY(notice().isEmpty());
        b.fault(Fault::ShortFrame);
        d->Timer1_Timer();
        QVERIFY2(notice().contains(QLatin1String("Timeout Error")), qPrintable(notice()));
        QVERIFY(b.answer(kSecond));
        d->Timer1_Timer();
        QVERIFY(notice().isEmpty());
        // Silent now: the poll waits for its answer, two ticks go by without one.
        b.pty.reply.clear();
        link().setWaitTimeoutMs(Bench::kSilenceWaitMs);
        link().tick();
        d->Timer1_Timer();
        d->Timer1_Timer();
        QCOMPARE(ui.lbldata[1]->text(), QStringLiteral("----"));
        QVERIFY(!notice().isEmpty());
        QVERIFY2(!notice().contains(QLatin1String("Timeout Error")), qPrintable(notice()));
        QSignalSpy ended(&link(), &LinkService::cycleEnded);
        QVERIFY(ended.wait(10000));
        d->Timer1_Timer();
        QVERIFY2(notice().contains(QLatin1String("System not responding: ")), qPrintable(notice()));
    }

    // One tick between two frames (the timers drifting) changes nothing on show.
    void phDisplayBetweenFrames()
    {
        Bench b;
        calibrateElectrodeOne();
        auto* d = b.fx.registry().get<ph::frmDsply>(QStringLiteral("frmDsply"));
        d->ui().Timer1->stop();
        QVERIFY(b.start());
        QVERIFY(b.answer(kFirst));
        d->Timer1_Timer();
        d->Timer1_Timer();
        QCOMPARE(d->ui().lbldata[1]->text(), QStringLiteral("12.3"));
        QVERIFY(d->ui().lblLink->isHidden());
    }

    // Exit answered No, a File menu closed without a choice: the display goes on.
    // Stopped (by Stop or a bad calibration) it says so.
    void phDisplayStoppedOrNot()
    {
        testing::Fixture fx;
        calibrateElectrodeOne();
        auto* d = fx.registry().get<ph::frmDsply>(QStringLiteral("frmDsply"));
        const auto& ui = d->ui();
        QVERIFY(ui.Timer1->isActive());
        testing::prompts().expectMessage(core::kExitQuestion, plat::Answer::No);
        ui.mnuFile[3]->trigger();
        VERIFY_PROMPTS_DONE();
        QVERIFY(ui.Timer1->isActive());
        QVERIFY(ui.cmdDsply[1]->isEnabled());
        QVERIFY(!ui.cmdDsply[0]->isEnabled());

        d->show();
        emit ui.mnuFileMenu->aboutToShow();
        QVERIFY(!ui.Timer1->isActive());
        emit ui.mnuFileMenu->aboutToHide();
        QTRY_VERIFY(ui.Timer1->isActive());

        // A bad calibration of electrode 1 stops the display: it shows it.
        core::state().ph.PhPoints1[1] = {0.0f, 7.0f, 7.0f};
        core::state().nav.ActiveFormNumber = core::form::frmDsply;
        testing::prompts().expectMessage(QStringLiteral("Bad calibration data, please re-do the calibration"));
        link().deliverFrame(12.3f, 0, 0, 0);
        d->Timer1_Timer();
        VERIFY_PROMPTS_DONE();
        QVERIFY(!ui.Timer1->isActive());
        QVERIFY(ui.cmdDsply[0]->isEnabled());
        QVERIFY(!ui.cmdDsply[1]->isEnabled());
        QVERIFY(!ui.lblLink->isHidden());
        QVERIFY(ui.lblLink->text().startsWith(QLatin1String("Stopped")));
        // The data table handing the display back leaves a stopped display stopped.
        d->resumeTimer();
        QVERIFY(!ui.Timer1->isActive());
        QTest::mouseClick(ui.cmdDsply[0], Qt::LeftButton, {}, ui.cmdDsply[0]->rect().center());
        QVERIFY(ui.Timer1->isActive());
        QVERIFY(ui.lblLink->isHidden());
    }

    // The on-line reading dialog: Ok only with a fresh reading, from each showing.
    void readingDialog_data() { addFaults(); }
    void readingDialog()
    {
        QFETCH(Fault, fault);
        Bench b;
        auto& st = core::state();
        st.nav.MethodIndex = core::method::StandardAddition;
        st.hw.ASD = 0; // every Ok takes the reading
        st.readings.AverageCount = 3;
        ise::frmPtset* d = ise::frmPtset::load();
        d->stopTimer();
        QVERIFY(b.start());
        d->beginShow();
        d->show(); // modeless here: the case drives it
        QPushButton* ok = d->ui().cmdset[0];
        auto clickOk = [ok] { QTest::mouseClick(ok, Qt::LeftButton, {}, ok->rect().center()); };
        QVERIFY(!ok->isEnabled());

        QVERIFY(b.answer(kFirst));
        d->Timer1_Timer();
        QCOMPARE(d->ui().Text1->text(), QStringLiteral("12.30"));
        QVERIFY(ok->isEnabled());

        b.fault(fault);
        d->Timer1_Timer();
        QVERIFY(!ok->isEnabled());
        QCOMPARE(d->ui().Text1->text(), QStringLiteral("----"));
        st.reading.ReadingResult = QStringLiteral("before");
        d->cmdset_Click(0);
        QCOMPARE(d->outcome(), ise::frmPtset::Outcome::Open);
        QCOMPARE(st.reading.ReadingResult, QStringLiteral("before"));

        b.recover(fault, kSecond);
        d->Timer1_Timer();
        QCOMPARE(d->ui().Text1->text(), QStringLiteral("45.60"));
        QVERIFY(ok->isEnabled());
        clickOk();
        QCOMPARE(d->outcome(), ise::frmPtset::Outcome::Taken);
        QCOMPARE(st.reading.ReadingResult, QStringLiteral("45.60"));

        // Shown again: the value from the last showing is no reading for this one.
        st.readings.ReadingCounter = 0;
        d->beginShow();
        d->show();
        QVERIFY(!ok->isEnabled());
        d->Timer1_Timer();
        QVERIFY(!ok->isEnabled());
        QVERIFY(b.answer(kFirst));
        d->Timer1_Timer();
        QVERIFY(ok->isEnabled());
        QCOMPARE(d->ui().Text1->text(), QStringLiteral("12.30"));
        d->cmdset_Click(1);
    }

    // Every reading dialog opens without a potential and with OK off, silent
    // device or live: a value from before this showing (the last sample's, the
    // box's design text, the instrument's frames before the showing) is no
    // reading. OK clicked and Enter, Enter typed in the first second take
    // nothing; the first frame of the showing shows its potential and lets OK take it.
    void readingDialogsInTheirFirstSecond_data()
    {
        QTest::addColumn<Dialog>("dialog");
        QTest::addColumn<bool>("live");
        const std::pair<const char*, Dialog> dialogs[] = {{"buffer", Dialog::Buffer},
                                                          {"calibration point", Dialog::CalibrationPoint},
                                                          {"potentiometry, shown again", Dialog::Potentiometry},
                                                          {"addition, second of the pair", Dialog::Addition}};
        for (const auto& [name, dialog] : dialogs) {
            QTest::addRow("%s, silent", name) << dialog << false;
            QTest::addRow("%s, live", name) << dialog << true;
        }
    }
    void readingDialogsInTheirFirstSecond()
    {
        QFETCH(Dialog, dialog);
        QFETCH(bool, live);
        Bench b;
        auto& st = core::state();
        calibrateElectrodeOne();
        st.hw.ASD = 0;
        st.readings.AverageCount = 1;
        QVERIFY(b.start());
        QVERIFY(b.answer(kFirst)); // the instrument answered before the showing
        Client client;
        Showing sh;
        showDialog(b, dialog, client, sh);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(testing::showActive(sh.window));
        QCOMPARE(sh.potential(), QStringLiteral("----"));
        QVERIFY(!sh.ok->isEnabled());
        testing::clickOn(sh.ok);
        if (dialog == Dialog::Buffer)
            testing::type(QStringLiteral("7"));
        // The quick user's Enter, Enter (after the value typed in): in the on-line
        // dialogs the focus is on Cancel until OK turns on, and still nothing ends.
        testing::press(Qt::Key_Return);
        testing::press(Qt::Key_Return);
        QVERIFY(!sh.taken());
        QVERIFY(sh.window->isVisible());

        // The first tick of the showing.
        if (live)
            QVERIFY(b.answer(kSecond));
        else
            b.fault(Fault::Silence);
        tick(sh);
        if (!live) {
            QCOMPARE(sh.potential(), QStringLiteral("----"));
            QVERIFY(!sh.ok->isEnabled());
            testing::clickOn(sh.ok);
            QVERIFY(!sh.taken());
            if (auto* d = qobject_cast<ise::frmPtset*>(sh.window))
                d->cmdset_Click(1);
            return;
        }
        QVERIFY(sh.potential().startsWith(QLatin1String("45.6")));
        QVERIFY(sh.ok->isEnabled());
        // The Enter that found OK off still leads there: the next Enter takes the reading.
        QVERIFY(sh.ok->hasFocus());
        testing::press(Qt::Key_Return);
        QVERIFY(sh.taken());
        if (dialog == Dialog::Buffer) {
            auto* d = qobject_cast<ph::frmPset*>(sh.window);
            QCOMPARE(d->Millivolts(), 45.6f);
            QCOMPARE(d->BufferPh(), 7.0f);
        } else if (dialog == Dialog::CalibrationPoint) {
            QCOMPARE(qobject_cast<ise::fmpaidat*>(sh.window)->point().mv, 45.6f);
        } else if (dialog == Dialog::Addition) {
            QCOMPARE(st.reading.ReadingResult, QStringLiteral("45.60"));
        }
        if (auto* d = qobject_cast<ise::frmPtset*>(sh.window))
            d->cmdset_Click(1);
    }

    // OK goes off under the focus when the instrument falls silent, and the focus
    // falls to Cancel: Enter then waits for OK, as in the first second, and never
    // ends the reading. OK takes the focus back with the next reading.
    void enterWhileOkWaitsAgain_data()
    {
        QTest::addColumn<Dialog>("dialog");
        QTest::newRow("buffer") << Dialog::Buffer;
        QTest::newRow("calibration point") << Dialog::CalibrationPoint;
        QTest::newRow("potentiometry") << Dialog::Potentiometry;
        QTest::newRow("addition") << Dialog::Addition;
    }
    void enterWhileOkWaitsAgain()
    {
        QFETCH(Dialog, dialog);
        Bench b;
        auto& st = core::state();
        calibrateElectrodeOne();
        st.hw.ASD = 0;
        st.readings.AverageCount = 1;
        QVERIFY(b.start());
        QVERIFY(b.answer(kFirst));
        Client client;
        Showing sh;
        showDialog(b, dialog, client, sh);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(testing::showActive(sh.window));
        if (dialog == Dialog::Buffer)
            testing::type(QStringLiteral("7"));
        QVERIFY(b.answer(kSecond));
        tick(sh);
        QVERIFY(sh.ok->isEnabled());
        // Enter in the box leads to OK; the on-line dialog is there already.
        if (!sh.ok->hasFocus())
            testing::press(Qt::Key_Return);
        QVERIFY(sh.ok->hasFocus());

        b.fault(Fault::Silence);
        tick(sh);
        QVERIFY(!sh.ok->isEnabled());
        QVERIFY(testing::focused() != sh.ok);
        testing::press(Qt::Key_Return);
        QVERIFY(sh.window->isVisible());
        QVERIFY(!sh.taken());

        QVERIFY(b.answer(kFirst));
        tick(sh);
        QVERIFY(sh.ok->isEnabled());
        QVERIFY(sh.ok->hasFocus());
        testing::press(Qt::Key_Return);
        QVERIFY(sh.taken());
        if (dialog == Dialog::Addition)
            QCOMPARE(st.reading.ReadingResult, QStringLiteral("12.30"));
        if (auto* d = qobject_cast<ise::frmPtset*>(sh.window))
            d->cmdset_Click(1);
    }

    // Under silence the sensor's temperature is missing like the potential, in
    // each dialog that shows one; a default temperature stays.
    void sensorTemperatureMissing()
    {
        Bench b;
        auto& st = core::state();
        calibrateElectrodeOne();
        st.hw.ChannelEnabled[2] = 1; // sensor 1 in use
        st.ph.BufferDialogCaption = QStringLiteral("Electrode 1");
        for (int i = 0; i < 10; ++i) {
            st.sensor.SensorRaw[std::size_t(i)] = float(1000 - 100 * i);
            st.sensor.SensorCelsius[std::size_t(i)] = float(10 * i);
        }
        QVERIFY(b.start());
        const QByteArray warm = testing::PtyInterface::frame("+0123", "+7500", "+0000", "+0000"); // 25.0 °C
        auto* buffer = b.fx.registry().get<ph::frmPset>(QStringLiteral("frmPset"));
        buffer->stopTimer();
        buffer->HideDefaultNote(); // as the calibration does for a measured temperature
        auto* point = b.fx.registry().get<ise::fmpaidat>(QStringLiteral("fmpaidat"));
        point->Prepare(1, true, QString(), QString());
        point->stopTimer();
        // Direct potentiometry's temperature box.
        plat::windows().showModeless(QStringLiteral("fmISEcli"));
        auto* client = b.fx.registry().findAs<ise::fmISEcli>(QStringLiteral("fmISEcli"));
        QVERIFY(client);
        st.nav.MethodIndex = core::method::Potentiometry;
        st.calInfo.CalTemperature = QStringLiteral("25");
        ise::frmPtset* reading = ise::frmPtset::load();
        reading->stopTimer();
        reading->setClient(client);
        reading->beginShow();
        auto temperatures = [&] {
            return QStringList{buffer->ui().txtph[2]->toPlainText(), buffer->ui().txtph[3]->toPlainText(),
                               point->ui().txtbox[4]->text(), point->ui().txtbox[5]->text(),
                               client->ui().txtT[5]->text()};
        };
        auto tickAll = [&] {
            buffer->Timer1_Timer();
            point->Timer1_Timer();
            reading->Timer1_Timer();
        };
        QCOMPARE(temperatures().mid(0, 4), QStringList(4, QStringLiteral("----")));
        QVERIFY(b.answer(warm));
        tickAll();
        QCOMPARE(temperatures(), (QStringList{"25.0", "77.0", "25.0", "77.0", "25.0"}));
        b.fault(Fault::Silence);
        tickAll();
        QCOMPARE(temperatures(), QStringList(5, QStringLiteral("----")));
        reading->setClient(nullptr);
        reading->cmdset_Click(1);
    }

    // The buffer dialog of the pH calibration: no potential and no OK while no
    // reading arrives.
    void bufferDialog_data() { addFaults(); }
    void bufferDialog()
    {
        QFETCH(Fault, fault);
        Bench b;
        calibrateElectrodeOne();
        core::state().ph.BufferDialogCaption = QStringLiteral("Electrode 1");
        auto* d = b.fx.registry().get<ph::frmPset>(QStringLiteral("frmPset"));
        d->stopTimer();
        QVERIFY(b.start());
        const auto& ui = d->ui();
        QVERIFY(b.answer(kFirst));
        d->Timer1_Timer();
        QCOMPARE(ui.txtph[1]->toPlainText(), QStringLiteral("12.3"));
        QVERIFY(ui.cmdph[0]->isEnabled());
        b.fault(fault);
        d->Timer1_Timer();
        QCOMPARE(ui.txtph[1]->toPlainText(), QStringLiteral("----"));
        QVERIFY(!ui.cmdph[0]->isEnabled());
        b.recover(fault, kSecond);
        d->Timer1_Timer();
        QCOMPARE(ui.txtph[1]->toPlainText(), QStringLiteral("45.6"));
        QVERIFY(ui.cmdph[0]->isEnabled());
    }

    // A pH recording started while the instrument sends damaged frames: the
    // live-file question is answered by a click on Yes and the Save As dialog by a
    // typed name and Enter while the faults arrive. The fault's message comes
    // after them, once, over no question.
    void recordingStartQuestionsKeepTheirKeys()
    {
        Bench b;
        calibrateElectrodeOne();
        core::state().paths.DialogFolder = b.fx.folder();
        RealPrompts real;
        FaultBoxes boxes;
        const auto noTableLeft = qScopeGuard([] { core::state().table.TableInUse = 0; });
        b.pty.reply = testing::PtyInterface::frame("+0777", "+0000", "+0000", "+0000", 'X');
        auto& nav = core::state().nav;
        nav.PhMode = -1;
        nav.MethodIndex = core::method::Ph;
        nav.PhStage[3] = 1;
        plat::windows().showModeless(QStringLiteral("frmPHSe"));
        auto* setup = b.fx.registry().findAs<ph::frmPHSe>(QStringLiteral("frmPHSe"));
        QVERIFY(setup);
        setup->cmdOK_Click(); // the list step
        QSignalSpy failures(&link(), &LinkService::cycleFailed);
        // Faults while the question is up: the poll goes on meanwhile.
        auto faultsArrive = [&failures](int more) {
            const qsizetype until = failures.count() + more;
            return QTest::qWaitFor([&] { return failures.count() >= until; }, 20000);
        };
        bool questionKept = false, nameKept = false;
        QString typedInto;
        QTimer::singleShot(0, [&] {
            QMessageBox* question = modalWithKeyboard<QMessageBox>();
            if (!question || !question->text().startsWith(QLatin1String("Would you like to save your data")))
                return;
            if (!faultsArrive(2))
                return;
            QTest::qWait(50);
            questionKept = QApplication::activeModalWidget() == question && QApplication::activeWindow() == question;
            QTimer::singleShot(0, [&] {
                QFileDialog* saveAs = modalWithKeyboard<QFileDialog>();
                if (!saveAs || !faultsArrive(1))
                    return;
                QTest::qWait(50);
                nameKept = QApplication::activeModalWidget() == saveAs && QApplication::activeWindow() == saveAs;
                QWidget* box = testing::focused();
                typedInto = box ? QString::fromLatin1(box->metaObject()->className()) : QString();
                if (!qobject_cast<QLineEdit*>(box) || box->window() != saveAs)
                    return;
                testing::press(Qt::Key_A, Qt::ControlModifier);
                testing::type(QStringLiteral("rec1.phc"));
                testing::press(Qt::Key_Return);
            });
            testing::clickOn(question->button(QMessageBox::Yes));
        });
        setup->cmdOK_Click(); // the link starts, then the recording window asks
        QVERIFY(questionKept);
        QVERIFY2(nameKept, qPrintable(typedInto));
        QCOMPARE(boxes.overQuestion, 0);
        QCOMPARE(core::state().table.QuickSavePath, b.fx.path(QStringLiteral("rec1.phc")));
        QVERIFY(QFile::exists(b.fx.path(QStringLiteral("rec1.phc"))));
        auto* w = b.fx.registry().findAs<recording::frmPHMe>(QStringLiteral("frmPHMe"));
        QVERIFY(w && w->isVisible());
        // Now it comes, with the keyboard, once for the whole run of faults.
        QTRY_COMPARE_WITH_TIMEOUT(boxes.count, 1, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(boxes.withKeyboard, 1, 20000);
        QVERIFY(faultsArrive(2));
        QTest::qWait(50);
        QCOMPARE(boxes.count, 1);
        QCOMPARE(boxes.overQuestion, 0);
        w->ui().Timer1->stop();
    }

    // A buffer calibration with the instrument absent: the port window comes in
    // front of the buffer dialog, with the keyboard and the port's fault, and a
    // poll changes neither. Escape dismisses it (not the calibration), the
    // keyboard goes back to the dialog, and the buffer's pH typed next is there.
    void bufferCalibrationWithTheInstrumentAbsent()
    {
        Bench b;
        calibrateElectrodeOne();
        b.pty.unplug();
        auto& nav = core::state().nav;
        nav.PhMode = -1;
        nav.MethodIndex = core::method::Ph;
        nav.PhStage[1] = 1;
        plat::windows().showModeless(QStringLiteral("frmPHSe"));
        auto* setup = b.fx.registry().findAs<ph::frmPHSe>(QStringLiteral("frmPHSe"));
        QVERIFY(setup);
        setup->ArrangeAsPhCalibration();
        QVERIFY(testing::showActive(setup));
        bool reached = false;
        b.fx.onModal([&](plat::Form* dialog) {
            auto* d = qobject_cast<ph::frmPset*>(dialog);
            QVERIFY(d);
            frmPortSettings* f = nullptr;
            QTRY_VERIFY_WITH_TIMEOUT((f = shownPortWindow()) && QApplication::activeWindow() == f, 20000);
            QCOMPARE(f->windowModality(), Qt::ApplicationModal);
            QCOMPARE(f->txtStatus->toPlainText(), kUnavailable);
            link().stopPolling();
            QVERIFY(b.cycle()); // the device is still absent
            QCOMPARE(f->txtStatus->toPlainText(), kUnavailable);
            QCOMPARE(QApplication::activeWindow(), f);
            QVERIFY(testing::focused() && testing::focused()->window() == f);

            testing::press(Qt::Key_Escape);
            QTRY_VERIFY(!f->isVisible()); // a shortcut's click takes a moment
            QVERIFY(d->isVisible()); // the calibration goes on
            QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(d));
            QCOMPARE(testing::focused(), static_cast<QWidget*>(d->ui().txtph0));
            testing::type(QStringLiteral("7.0"));
            QCOMPARE(d->ui().txtph0->text(), QStringLiteral("7.0"));
            // Later polls bring nothing up over the dialog.
            QVERIFY(b.cycle());
            QTest::qWait(50);
            QVERIFY(!shownPortWindow());
            QCOMPARE(QApplication::activeWindow(), static_cast<QWidget*>(d));
            QCOMPARE(d->windowTitle(), QStringLiteral("Electrode 1"));
            QCOMPARE(testing::focused(), static_cast<QWidget*>(d->ui().txtph0));
            testing::type(QStringLiteral("0"));
            QCOMPARE(d->ui().txtph0->text(), QStringLiteral("7.00"));
            reached = true;
            d->cmdph_Click(1);
        });
        testing::clickOn(setup->ui().cmdOK);
        QVERIFY(reached);
    }

    // The pH display opened from the menu with the instrument absent: the port
    // window is in front of it with the keyboard and names the port, also after
    // polls; dismissed, the keyboard is back in the display.
    void phDisplayOpenedWithTheInstrumentAbsent()
    {
        Bench b;
        b.pty.unplug();
        navtest::startAtIntroduction(b.fx, navtest::channels(1, 0, 0) + navtest::shippedDefaultCalibration(b.fx));
        navigation::frmenu* menu = navtest::chooseFamily(b.fx, 0);
        QVERIFY(menu && testing::showActive(menu));
        testing::clickOn(menu->ui().cmdSub[2]);
        auto* d = b.fx.registry().findAs<ph::frmDsply>(QStringLiteral("frmDsply"));
        QVERIFY(d && d->isVisible());
        d->ui().Timer1->stop();
        frmPortSettings* f = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((f = shownPortWindow()) && QApplication::activeWindow() == f, 20000);
        QCOMPARE(f->txtStatus->toPlainText(), kUnavailable);
        link().stopPolling();
        QVERIFY(b.cycle());
        QVERIFY(b.cycle());
        QCOMPARE(f->txtStatus->toPlainText(), kUnavailable);
        QCOMPARE(QApplication::activeWindow(), f);
        testing::press(Qt::Key_Escape);
        QTRY_VERIFY(!f->isVisible()); // a shortcut's click takes a moment
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(d));
        d->ui().cmdDsply[2]->click(); // Back
    }

    // The port set-up that says the port is unavailable comes up above the buffer
    // dialog that opens after it, modal to the application, so it takes clicks.
    void portSetupAboveTheBufferDialog()
    {
        Bench b;
        calibrateElectrodeOne();
        core::state().ph.BufferDialogCaption = QStringLiteral("Electrode 1");
        b.pty.unplug();
        QVERIFY(!b.start());
        frmPortSettings* f = portSettings();
        QTRY_VERIFY(f->isVisible());
        bool reached = false;
        b.fx.onModal([&](plat::Form* dialog) {
            QVERIFY(qobject_cast<ph::frmPset*>(dialog));
            QTRY_VERIFY(f->isVisible() && f->windowModality() == Qt::ApplicationModal);
            QTest::mouseClick(f->cmdCancel, Qt::LeftButton, {}, f->cmdCancel->rect().center());
            reached = !f->isVisible();
            qobject_cast<ph::frmPset*>(dialog)->cmdph_Click(1);
        });
        plat::windows().showModal(QStringLiteral("frmPset"));
        QVERIFY(reached);
    }

    // A bad calibration of electrode 2 in direct potentiometry: its message once,
    // "N/A" for the pH, and the potential of electrode 1 read on.
    void readingDialogBadPhOfElectrodeTwo()
    {
        testing::Fixture fx;
        auto& st = core::state();
        badElectrodeTwo();
        st.readings.AverageCount = 3;
        st.nav.MethodIndex = core::method::Potentiometry;
        st.nav.ActiveFormNumber = core::form::frmPtset;
        Client client;
        ise::frmPtset* d = ise::frmPtset::load();
        d->setClient(&client);
        d->beginShow();
        QVERIFY(d->ui().Timer1->isActive());
        testing::prompts().expectMessage(QStringLiteral("Bad calibration data, please re-do the calibration"));
        const float mv[3] = {10, 20, 30};
        for (float v : mv) {
            link().deliverFrame(v, 0, 100, 0);
            d->Timer1_Timer();
            QCOMPARE(client.ph, QStringLiteral("N/A"));
            QVERIFY(d->ui().Timer1->isActive());
        }
        VERIFY_PROMPTS_DONE(); // shown once only
        QCOMPARE(d->ui().Text1->text(), QStringLiteral("20.00")); // the average of the three
        QVERIFY(d->ui().cmdset[0]->isEnabled());
        d->setClient(nullptr);
        d->cmdset_Click(1);
    }

    // The recording: each reading with no frame since the one before is missing,
    // written "N/A" in the live file, and the graph's line breaks there.
    void recording_data() { addFaults(); }
    void recording()
    {
        QFETCH(Fault, fault);
        Bench b;
        calibrateElectrodeOne();
        const QString live = b.fx.path(QStringLiteral("run"));
        recording::frmPHMe* w = startRecording(b.fx, live);
        QVERIFY(w);
        VERIFY_PROMPTS_DONE();
        QVERIFY(b.start());
        auto lines = [w] { return w->ui().picPH->record()->ofKind(plat::RecordingSurface::Op::Line).size(); };
        const auto gridLines = lines();
        auto reading = [w] {
            w->Timer1_Timer();
            QVERIFY(w->ui().Timer2->isActive());
            w->Timer2_Timer();
        };

        QVERIFY(b.answer(kFirst));
        reading();
        QCOMPARE(w->ui().txtTT[1]->text(), QStringLiteral("6.79"));
        b.fault(fault);
        reading();
        QCOMPARE(w->ui().txtTT[1]->text(), QStringLiteral("N/A"));
        b.fault(fault == Fault::Unplug ? Fault::Silence : fault); // the instrument stays away
        reading();
        b.recover(fault, kSecond);
        reading();
        QCOMPARE(w->ui().txtTT[1]->text(), QStringLiteral("6.23"));

        // No line joins the readings across the gap.
        QCOMPARE(lines(), gridLines);

        QList<QByteArray> rows;
        for (const QByteArray& l : b.fx.readFile(QStringLiteral("run.phc")).split('\n'))
            if (!l.trimmed().isEmpty())
                rows << l.trimmed();
        QVERIFY(rows.size() >= 4);
        rows = rows.mid(rows.size() - 4);
        auto cells = [&rows](int k) { return rows[k].split('\t'); };
        QCOMPARE(cells(0).value(3), QByteArray("6.79"));
        for (int k : {1, 2}) {
            QCOMPARE(cells(k).value(1).trimmed(), QByteArray::number(k));
            QCOMPARE(cells(k).value(3), QByteArray("N/A"));
            QCOMPARE(cells(k).value(4), QByteArray("N/A"));
            QVERIFY(!cells(k).value(2).isEmpty()); // the time of the reading
        }
        QCOMPARE(cells(3).value(3), QByteArray("6.23"));
        QCOMPARE(cells(3).value(4), QByteArray("45.60"));
        core::state().table.TableInUse = 0;
    }

    // A bad calibration stops the recording: its reading is missing (never pH 0),
    // and the menu offers Re-start.
    void recordingBadCalibration()
    {
        testing::Fixture fx;
        calibrateElectrodeOne();
        core::state().ph.PhPoints1[1] = {0.0f, 7.0f, 7.0f};
        recording::frmPHMe* w = startRecording(fx, fx.path(QStringLiteral("bad")));
        QVERIFY(w);
        VERIFY_PROMPTS_DONE();
        core::state().nav.ActiveFormNumber = core::form::frmPHMe;
        testing::prompts().expectMessage(QStringLiteral("Bad calibration data, please re-do the calibration"));
        link().deliverFrame(12.3f, 0, 0, 0);
        w->Timer1_Timer();
        w->Timer2_Timer();
        VERIFY_PROMPTS_DONE();
        QCOMPARE(w->ui().txtTT[1]->text(), QStringLiteral("N/A"));
        QVERIFY(!w->ui().Timer1->isActive());
        QVERIFY(w->ui().mnuStart->isEnabled());
        const QByteArray file = fx.readFile(QStringLiteral("bad.phc"));
        QVERIFY(file.contains("\tN/A\tN/A\t"));
        QVERIFY(!file.contains("\t0.00\t12.30"));
        core::state().table.TableInUse = 0;
    }

    // A potentiometry series restarts the link for every sample. Across an unplug
    // the port window reports the fault once: dismissed, it stays away for the rest
    // of the fault, however many samples follow; readings come back on re-plugging
    // without any click, and the next unplug is reported again.
    void seriesAcrossAnUnplug()
    {
        Bench b;
        PortWindowShows shows;
        auto nextSample = [&] {
            core::hooks().stopInterfaceLink();
            core::hooks().startInterfaceLink();
            link().stopPolling();
            QVERIFY(b.cycle());
            QTest::qWait(10); // what the start asked for has come
            QVERIFY(livePortWindows() <= 1);
        };
        QVERIFY(b.start());
        QVERIFY(b.answer(kFirst));
        b.fault(Fault::Unplug);
        nextSample();
        QCOMPARE(shows.count, 1);
        QCOMPARE(visiblePortWindows(), 1);
        frmPortSettings* f = portSettings();
        QTest::mouseClick(f->cmdCancel, Qt::LeftButton, {}, f->cmdCancel->rect().center());
        QCOMPARE(visiblePortWindows(), 0);
        for (int sample = 1; sample < 20 && !QTest::currentTestFailed(); ++sample)
            nextSample();
        QCOMPARE(shows.count, 1);
        QCOMPARE(visiblePortWindows(), 0);

        const quint64 before = link().framesAccepted();
        QVERIFY(b.pty.replug());
        QVERIFY(b.answer(kSecond));
        QCOMPARE(link().framesAccepted(), before + 1);
        QVERIFY(core::state().link.PortValid);
        nextSample();
        QCOMPARE(link().framesAccepted(), before + 2);
        QCOMPARE(shows.count, 1);

        b.fault(Fault::Unplug);
        nextSample();
        QCOMPARE(shows.count, 2);
        QCOMPARE(visiblePortWindows(), 1);
        QCOMPARE(livePortWindows(), 1);
    }

    // The reading dialog shown again for each sample with the instrument unplugged:
    // the port window comes up above the first showing only; dismissed there, it
    // stays away from the later ones, and re-plugging brings a fresh reading that
    // Ok takes without a visit to the port window.
    void readingDialogShowingsAcrossAnUnplug()
    {
        Bench b;
        PortWindowShows shows;
        auto& st = core::state();
        st.nav.MethodIndex = core::method::StandardAddition;
        st.hw.ASD = 0;
        st.readings.AverageCount = 1;
        QVERIFY(b.start());
        QVERIFY(b.answer(kFirst));
        b.fault(Fault::Unplug);
        ise::frmPtset* d = ise::frmPtset::load();
        d->stopTimer();
        QPushButton* ok = d->ui().cmdset[0];
        int firstReport = 0; // shown once, then again above the dialog
        for (int showing = 0; showing < 3; ++showing) {
            core::hooks().stopInterfaceLink();
            core::hooks().startInterfaceLink();
            link().stopPolling();
            b.fx.onModal([&](plat::Form*) {
                if (showing == 0) {
                    frmPortSettings* f = portSettings();
                    QTRY_VERIFY(f->isVisible() && f->windowModality() == Qt::ApplicationModal);
                    QTest::mouseClick(f->cmdCancel, Qt::LeftButton, {}, f->cmdCancel->rect().center());
                }
                QTest::qWait(20); // anything the showing left for later has run
                QCOMPARE(visiblePortWindows(), 0);
                QVERIFY(b.cycle());
                d->Timer1_Timer();
                QVERIFY(!ok->isEnabled());
                QCOMPARE(d->ui().Text1->text(), QStringLiteral("----"));
                if (showing < 2)
                    return;
                QVERIFY(b.pty.replug());
                QVERIFY(b.answer(kSecond));
                d->Timer1_Timer();
                QVERIFY(ok->isEnabled());
                QTest::mouseClick(ok, Qt::LeftButton, {}, ok->rect().center());
            });
            d->beginShow();
            plat::windows().showModal(QStringLiteral("frmPtset"));
            if (QTest::currentTestFailed())
                return;
            if (showing == 0)
                firstReport = shows.count;
        }
        QCOMPARE(d->outcome(), ise::frmPtset::Outcome::Taken);
        QCOMPARE(st.reading.ReadingResult, QStringLiteral("45.60"));
        QVERIFY(firstReport > 0);
        QCOMPARE(shows.count, firstReport);
        QCOMPARE(visiblePortWindows(), 0);
    }

    // A direct-potentiometry series of 50 on-line samples, its modal displays run
    // by the event loop as a user's are, the instrument unplugged between two
    // samples and plugged in again: no window piles up. The link unloads its port
    // window at every sample; the series opens its next display at once.
    void seriesLeavesNoWindowsBehind()
    {
        Bench b;
        auto& st = core::state();
        linearIseCalibration();
        st.hw.ASD = 0;
        st.readings.AverageCount = 1;
        plat::windows().showModeless(QStringLiteral("fmISEcli"));
        auto* w = b.fx.registry().findAs<ise::fmISEcli>(QStringLiteral("fmISEcli"));
        QVERIFY(w);
        st.table.QuickSavePath = QLatin1String(core::kNotSavedPath);
        b.fx.registry().modalHandler = nullptr; // the real modal loops

        constexpr int kSamples = 50, kUnplugAfter = 25;
        int taken = 0, topAfterFirst = -1, topAtEnd = -1, portWindowsMost = 0, missingShown = 0;
        auto sample = [&](ise::frmPtset* d) {
            d->stopTimer(); // the case drives the ticks
            link().stopPolling();
            portWindowsMost = qMax(portWindowsMost, livePortWindowsAsTheyAre());
            if (taken == 1 && topAfterFirst < 0)
                topAfterFirst = int(QApplication::topLevelWidgets().size());
            if (taken == kSamples || QTest::currentTestFailed()) {
                topAtEnd = int(QApplication::topLevelWidgets().size());
                d->ui().cmdset[1]->click();
                return;
            }
            if (link().portLost()) {
                QVERIFY(b.cycle());
                d->Timer1_Timer();
                missingShown += d->ui().Text1->text() == QLatin1String("----") && !d->ui().cmdset[0]->isEnabled();
                QVERIFY(b.pty.replug());
            }
            b.pty.reply = kFirst;
            QVERIFY(b.cycle());
            d->Timer1_Timer();
            QVERIFY(d->ui().cmdset[0]->isEnabled());
            ++taken;
            d->ui().cmdset[0]->click();
        };
        testing::ShowWatch watch([&](QWidget* shown) {
            if (auto* f = qobject_cast<frmPortSettings*>(shown)) {
                QTimer::singleShot(0, f, [f] {
                    if (f->isVisible())
                        f->cmdCancel->click();
                });
            } else if (auto* msg = qobject_cast<tables::frmMsg*>(shown)) {
                if (taken == kUnplugAfter)
                    b.pty.unplug(); // while the link is stopped for the row
                QTimer::singleShot(0, msg, [msg, &taken] {
                    msg->Text1->setText(QStringLiteral("S%1").arg(taken));
                    msg->Command1[0]->click();
                });
            } else if (auto* d = qobject_cast<ise::frmPtset*>(shown)) {
                QTimer::singleShot(0, d, [d, &sample] { sample(d); });
            }
        });
        // Chosen from the menu, as the event loop delivers it: not from the case's
        // own frame, which runs outside every event loop.
        QEventLoop menu;
        QTimer::singleShot(0, w, [w, &menu] {
            w->mnuPotentiometry_Click(1);
            menu.quit();
        });
        menu.exec();
        QCOMPARE(taken, kSamples);
        QCOMPARE(missingShown, 1);
        QCOMPARE(int(st.ise.SampleCount), kSamples);
        QCOMPARE(portWindowsMost, 1);
        QVERIFY(topAfterFirst > 0);
        QCOMPARE(topAtEnd, topAfterFirst);
        QVERIFY(livePortWindowsAsTheyAre() <= 1);
    }

    // Started while the instrument is absent: the stored port is listed, marked,
    // and opened by the link as soon as the instrument is there.
    void startWithTheInstrumentAbsent()
    {
        Bench b;
        b.pty.unplug();
        QVERIFY(!QFile::exists(b.pty.stablePath()));
        QVERIFY(!b.start());
        frmPortSettings* f = portSettings();
        QTRY_VERIFY(f->isVisible());
        QCOMPARE(f->cboPort->currentText(), absentEntry(1));
        QVERIFY(link().portLost());
        QVERIFY(b.cycle()); // still absent: a failed cycle, no frame
        QCOMPARE(link().framesAccepted(), quint64(0));

        QVERIFY(b.pty.replug());
        QVERIFY(b.answer(kFirst));
        QCOMPARE(link().framesAccepted(), quint64(1));
        QVERIFY(link().portOpen());
        QVERIFY(!f->isVisible());
        // The stored port is still the one the user chose.
        QCOMPARE(int(core::state().link.PortNumber), 1);
    }
};

PELLARO_TEST(LiveFaultsTest);
#include "tst_livefaults.moc"
