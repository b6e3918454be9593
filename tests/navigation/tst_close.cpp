/*
 * Checks how windows respond to a window-manager close, which each window refuses and then handles
 * in its own way. Windows with an Exit of their own ask the Exit question, and only Yes unloads
 * every form. Windows with a Cancel or Back take that way out silently. Modal dialogs close
 * through Cancel or Ok, and Exit with rows in the table asks a save question worded by the owning
 * screen. Each test builds a fresh Fixture, reaches the screen through the navsupport helpers, and
 * queues the expected prompts on testing::prompts() before acting.
 */
#include "core/exit.h"
#include "core/forms.h"
#include "core/windows/frmKARV.h"
#include "navsupport.h"

#include <QCloseEvent>

using namespace core;
using namespace navtest;

namespace {

// What a window manager sends for the title-bar close and for Alt+F4. The window
// must always refuse it itself; what follows is the window's own choice.
bool sendWindowClose(QWidget* w)
{
    // A QCloseEvent starts out accepted, and sendEvent delivers it synchronously, so a false
    // return means the window's own handler called ignore().
    QCloseEvent e;
    QCoreApplication::sendEvent(w, &e);
    return e.isAccepted();
}

// The menu of a family, then the screen of one of its buttons.
void openScreen(testing::Fixture& fx, int family, int index)
{
    // The index is the button's place in the menu's cmdSub row; the test finds the window it opens
    // afterwards by name.
    chooseFamily(fx, family)->ui().cmdSub[std::size_t(index)]->click();
}

} // namespace

class WindowCloseTest : public QObject {
    Q_OBJECT
private slots:
    // Windows with an Exit of their own: the close asks the Exit question, and
    // only Yes ends the program.
    void closeAsksExitQuestion_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("family"); // -1: none, the window is on show already
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("yes");
        // The branch below decides how far navigation goes. A family of -1 stays on the
        // introduction. A family with an index of -1 stops at that family's menu: "pH menu, no"
        // runs only chooseFamily(fx, 0).
        QTest::newRow("introduction, no") << "frmtxt" << -1 << 0 << false;
        QTest::newRow("introduction, yes") << "frmtxt" << -1 << 0 << true;
        QTest::newRow("pH menu, no") << "frmenu" << 0 << -1 << false;
        QTest::newRow("ISE menu, yes") << "frmenu" << 1 << -1 << true;
        QTest::newRow("calibration window, no") << "fmISEcli" << 1 << 2 << false;
        QTest::newRow("calibration window, yes") << "fmISEcli" << 1 << 2 << true;
        QTest::newRow("pH display, no") << "frmDsply" << 0 << 2 << false;
        QTest::newRow("standard addition, no") << "frmStanad01" << 1 << 3 << false;
        QTest::newRow("conversion, yes") << "frmcnvs" << 2 << 0 << true;
    }
    void closeAsksExitQuestion()
    {
        QFETCH(QString, window);
        QFETCH(int, family);
        QFETCH(int, index);
        QFETCH(bool, yes);
        testing::Fixture fx;
        startAtIntroduction(fx, channels(1, 1, 1));
        state().ise.ElectrodeSlope = 57.5f;
        state().ph.PhPointCount[1] = 2;
        if (family >= 0 && index >= 0)
            openScreen(fx, family, index);
        else if (family >= 0)
            chooseFamily(fx, family);
        plat::Form* f = fx.registry().find(window);
        QVERIFY(f && f->isVisible());
        // The registered and visible names are recorded before the close. After No, every shown
        // window must still be visible; after Yes, none of the registered forms may stay loaded.
        const QStringList before = plat::FormRegistry::registeredNames();
        QStringList shown;
        for (const QString& n : before)
            if (fx.registry().isVisible(n))
                shown << n;

        testing::prompts().expectMessage(kExitQuestion, yes ? plat::Answer::Yes : plat::Answer::No);
        // The close is refused whether the answer is Yes or No. A message count of 1 shows the
        // Exit question was the only prompt.
        QVERIFY(!sendWindowClose(f));
        VERIFY_PROMPTS_DONE();
        QCOMPARE(testing::prompts().messages.size(), 1);
        for (const QString& n : std::as_const(shown))
            QVERIFY2(fx.registry().isVisible(n) == !yes, qPrintable(n));
        if (yes)
            for (const QString& n : before)
                QVERIFY2(!fx.registry().isLoaded(n), qPrintable(n));
    }

    void splashCloseAtStartAsksExitQuestion()
    {
        testing::Fixture fx;
        // Main() stops at the splash. Answering No there keeps the splash and leaves the
        // introduction unloaded, and a second close answered Yes unloads the splash.
        Main();
        plat::Form* splash = fx.registry().find(QStringLiteral("frmKARV"));
        QVERIFY(splash && splash->isVisible());
        testing::prompts().expectMessage(kExitQuestion, plat::Answer::No);
        QVERIFY(!sendWindowClose(splash));
        VERIFY_PROMPTS_DONE();
        QVERIFY(splash->isVisible());
        QVERIFY(!fx.registry().isLoaded(QStringLiteral("frmtxt"))); // not started either
        testing::prompts().expectMessage(kExitQuestion, plat::Answer::Yes);
        QVERIFY(!sendWindowClose(splash));
        VERIFY_PROMPTS_DONE();
        QVERIFY(!fx.registry().isLoaded(QStringLiteral("frmKARV")));
    }

    // Windows with a Cancel, Back or Ok as their way out: the close takes it and
    // asks nothing.
    void closeTakesOwnWayOut_data()
    {
        QTest::addColumn<int>("family");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("returnsTo");
        QTest::newRow("pH calibration set-up: Cancel") << 0 << 1 << "frmPHSe" << "frmenu";
        QTest::newRow("ISE calibration set-up: Cancel") << 1 << 1 << "frmsetup" << "frmenu";
    }
    void closeTakesOwnWayOut()
    {
        QFETCH(int, family);
        QFETCH(int, index);
        QFETCH(QString, window);
        QFETCH(QString, returnsTo);
        testing::Fixture fx;
        // The settings name the shipped default calibration, because these screens load the latest
        // calibration on their way out.
        startAtIntroduction(fx, channels(1, 1, 1) + shippedDefaultCalibration(fx));
        state().ph.PhPointCount[1] = 2;
        openScreen(fx, family, index);
        plat::Form* f = fx.registry().find(window);
        QVERIFY(f && f->isVisible());
        // The event is refused, but the window's Cancel still runs: it unloads with no prompt and
        // the menu is shown again.
        QVERIFY(!sendWindowClose(f));
        QVERIFY(testing::prompts().messages.isEmpty());
        QVERIFY(!fx.registry().isLoaded(window));
        QVERIFY(fx.registry().isVisible(returnsTo));
    }

    void modalDialogsCloseThroughCancelOrOk()
    {
        testing::Fixture fx;
        bool seen = false;
        // The callback runs while the modal dialog is up, so the close is sent to it from inside
        // its own wait.
        fx.onModal([&](plat::Form* f) {
            seen = true;
            QVERIFY(!sendWindowClose(f));
            QVERIFY(!f->isVisible()); // the About box's Ok
        });
        ShowAboutBox();
        QVERIFY(seen);
        QVERIFY(!fx.registry().isLoaded(QStringLiteral("frmKARV")));

        // The custom ion is set beforehand, so the later comparison shows that Cancel left it
        // unchanged.
        state().hw.CustomIon = QStringLiteral("Xy");
        seen = false;
        fx.onModal([&](plat::Form* f) {
            seen = true;
            QVERIFY(!sendWindowClose(f)); // the custom ion's Cancel
        });
        plat::windows().showModal(QStringLiteral("frmInput"));
        QVERIFY(seen);
        QVERIFY(!fx.registry().isLoaded(QStringLiteral("frmInput")));
        QCOMPARE(state().hw.CustomIon, QStringLiteral("Xy"));
        QVERIFY(testing::prompts().messages.isEmpty());
    }

    void hardwareConfigurationCloseIsItsExit()
    {
        testing::Fixture fx;
        navigation::frmtxt* intro = startAtIntroduction(fx, channels(1, 0, 0));
        bool seen = false;
        fx.onModal([&](plat::Form* f) {
            seen = true;
            // The expectation is queued inside the callback because the dialog exists only once
            // the button below is clicked. After No the dialog stays, so the test unloads it
            // itself to let the modal call return.
            testing::prompts().expectMessage(kExitQuestion, plat::Answer::No);
            QVERIFY(!sendWindowClose(f));
            VERIFY_PROMPTS_DONE();
            QVERIFY(f->isVisible()); // still usable after No
            f->unloadSelf();
        });
        intro->ui().cmdMain[3]->click();
        QVERIFY(seen);
        QVERIFY(intro->isVisible());
    }
};

// Exit with rows in the data table: the save question is the one of the screen
// that owns the rows.
class ExitWordingTest : public QObject {
    Q_OBJECT
private slots:
    void ownerWording_data()
    {
        QTest::addColumn<int>("owner"); // ActiveFormNumber
        QTest::addColumn<QString>("question");
        const QString leave = QStringLiteral("Would you like to save the data table?");
        // The two wordings differ in one word. Display, sample addition and standard addition
        // owners get "the"; on-line potentiometry and form::None get "to".
        const QString own = QStringLiteral("Would you like to save to data table?");
        QTest::newRow("pH display") << int(form::frmDsply) << leave;
        QTest::newRow("sample addition") << int(form::frmSampa) << leave;
        QTest::newRow("standard addition") << int(form::frmStanad01) << leave;
        QTest::newRow("on-line potentiometry") << int(form::frmPtset) << own;
        QTest::newRow("keyboard potentiometry") << int(form::None) << own;
    }
    void ownerWording()
    {
        QFETCH(int, owner);
        QFETCH(QString, question);
        testing::Fixture fx;
        navigation::frmtxt* intro = startAtIntroduction(fx);
        // With TableInUse set, a Yes to the Exit question leads to the save question. Answering No
        // to it still ends the program, so the introduction is unloaded afterwards.
        state().table.TableInUse = 1;
        state().nav.ActiveFormNumber = qint16(owner);
        testing::prompts().expectMessage(kExitQuestion, plat::Answer::Yes);
        testing::prompts().expectMessage(question, plat::Answer::No);
        intro->ui().cmdtxt->click();
        VERIFY_PROMPTS_DONE();
        QCOMPARE(testing::prompts().messages.last().text, question);
        QVERIFY(!fx.registry().isLoaded(QStringLiteral("frmtxt")));
    }
};

PELLARO_TEST(WindowCloseTest);
PELLARO_TEST(ExitWordingTest);
#include "tst_close.moc"
