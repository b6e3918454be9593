/*
 * Drives the navigation layer from end to end. Each test builds a testing::Fixture, starts at the
 * introduction screen and picks a family to load frmenu. It then clicks buttons and checks
 * captions, geometry, the shared navigation state and which forms the registry holds.
 * IntroductionScreenTest covers the introduction screen, the family menu it fills in and the exit
 * question, while MenuDispatchTest covers what each menu button opens, refuses or reports. Any
 * message box a click should raise is queued with expectMessage before the click and checked
 * afterwards through VERIFY_PROMPTS_DONE and the recorded messages. Hooks swapped in for counting
 * are reset to plain lambdas before the counters they capture go out of scope.
 */
#include "core/exit.h"
#include "core/hooks.h"
#include "core/windows/frmKARV.h"
#include "ise/windows/fmISEcli.h"
#include "navsupport.h"
#include "ph/windows/frmDsply.h"
#include "ph/phcalfile.h"
#include "ph/windows/frmPHSe.h"

#include <QMenu>
#include <QPushButton>

using namespace core;
using namespace navigation;
using namespace navtest;

// Checks the screen that introduces the program: the menu it builds for each family, the splash
// screen it returns to, how the program reaches it at start-up, and the exit question.
class IntroductionScreenTest : public QObject {
    Q_OBJECT
private slots:
    // One row per family number passed to chooseFamily. tops holds the expected top edge of each
    // visible button. They step by 1080 for pH (1320, 2400, …), by 760 for ISE and by 1320 for the
    // utilities. phMode is the PhMode expected after the choice, and introShown says whether the
    // introduction screen stays visible under the menu.
    void families_data()
    {
        QTest::addColumn<int>("family");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<QList<int>>("tops");
        QTest::addColumn<int>("phMode");
        QTest::addColumn<bool>("introShown");
        QTest::newRow("pH") << 0 << "Pellaro : pH Measurement" << "pH Measurement"
                            << QStringList{"Introduction", "Calibration", "Measurement", "pH Continuous Recording"}
                            << QList<int>{1320, 2400, 3480, 4560} << -1 << false;
        QTest::newRow("ISE") << 1 << "Pellaro : ISE Measurement" << "ISE Measurement"
                             << QStringList{"Introduction", "Calibration", "Potentiometry", "Standard Addition",
                                            "Sample Addition", "ISE Continuous Recording"}
                             << QList<int>{1200, 1960, 2720, 3480, 4240, 5000} << 0 << true;
        QTest::newRow("utilities") << 2 << "Pellaro : Laboratory Utilities" << "Quimbro"
                                   << QStringList{"Conversion / Dilution", "ISE Selectivity", "Activity Coefficients"}
                                   << QList<int>{1680, 3000, 4320} << 7 << false;
    }
    void families()
    {
        QFETCH(int, family);
        QFETCH(QString, caption);
        QFETCH(QString, title);
        QFETCH(QStringList, buttons);
        QFETCH(QList<int>, tops);
        QFETCH(int, phMode);
        QFETCH(bool, introShown);
        testing::Fixture fx;
        startAtIntroduction(fx);
        state().nav.PhMode = 7; // the utilities must leave it alone
        state().readings.AverageCount = 9;
        frmenu* menu = chooseFamily(fx, family);
        QVERIFY(menu);
        QVERIFY(menu->isVisible());
        QCOMPARE(menu->windowTitle(), caption);
        QCOMPARE(menu->ui().labmnu->text(), title);
        // All six button slots are checked, not just the used ones, because the menu is shared:
        // slots past the family's count must be hidden together with their title labels. For pH,
        // slots 4 and 5 must be hidden.
        for (int i = 0; i < 6; ++i) {
            const auto k = std::size_t(i);
            QCOMPARE(!menu->ui().cmdSub[k]->isHidden(), i < buttons.size());
            QCOMPARE(!menu->ui().LABTITAL[k]->isHidden(), i < buttons.size());
            if (i >= buttons.size())
                continue;
            QCOMPARE(menu->ui().cmdSub[k]->text(), buttons[i]);
            // Only the ISE family's first button sits at 4900; every other visible button sits at
            // 4920. menuRewrittenForNextFamily checks the same offset after the menu is reused.
            const int left = (family == 1 && i == 0) ? 4900 : 4920;
            QCOMPARE(menu->ui().cmdSub[k]->geometry(), QRect(px(left), px(tops[i]), px(3975), px(615)));
            QCOMPARE(menu->ui().LABTITAL[k]->geometry().topLeft(), QPoint(px(480), px(tops[i])));
            QVERIFY(!menu->ui().LABTITAL[k]->text().isEmpty());
        }
        QCOMPARE(int(state().nav.PhMode), phMode);
        // AverageCount was preset to 9: the pH and ISE families reset it to 1, while the utilities
        // leave it alone.
        QCOMPARE(int(state().readings.AverageCount), family == 2 ? 9 : 1);
        QCOMPARE(fx.registry().isVisible(QStringLiteral("frmtxt")), introShown);
        // The menu sizes itself to 0.82 of the screen when it loads.
        QCOMPARE(menu->geometry(), QRect(px(1080), px(810), px(9840), px(7380)));
    }

    // Checks that the one frmenu form is reused across families. It verifies that buttons,
    // captions and PhMode follow the latest family, and that no stale layout is kept.
    void menuRewrittenForNextFamily()
    {
        testing::Fixture fx;
        startAtIntroduction(fx);
        frmenu* menu = chooseFamily(fx, 0);
        menu->ui().cmdback->click();
        QVERIFY(fx.registry().isVisible(QStringLiteral("frmtxt")));
        QVERIFY(!fx.registry().isLoaded(QStringLiteral("frmenu")));
        // Flushes deferred deletions so that the menu unloaded by Back is really destroyed before
        // the next choice loads it again.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        menu = chooseFamily(fx, 1);
        for (std::size_t i = 0; i < 6; ++i)
            QVERIFY(!menu->ui().cmdSub[i]->isHidden());
        QCOMPARE(menu->ui().cmdSub[3]->text(), QStringLiteral("Standard Addition"));
        QCOMPARE(menu->ui().cmdSub[0]->x(), px(4900));
        QCOMPARE(menu->ui().cmdSub[1]->x(), px(4920));
        // Still loaded under the ISE menu, the introduction screen rewrites it in place.
        chooseFamily(fx, 0);
        QVERIFY(menu->ui().cmdSub[4]->isHidden() && menu->ui().cmdSub[5]->isHidden());
        QCOMPARE(menu->ui().cmdSub[2]->text(), QStringLiteral("Measurement"));
        QCOMPARE(int(state().nav.PhMode), -1);
        chooseFamily(fx, 2); // hidden now, but the utilities keep the pH mode
        QCOMPARE(int(state().nav.PhMode), -1);
    }

    // The third advance button on the introduction screen brings back the splash form with an "Ok"
    // caption. Its button unloads the splash and leaves the introduction visible.
    void backShowsSplashAgain()
    {
        testing::Fixture fx;
        frmtxt* intro = startAtIntroduction(fx);
        intro->ui().cmdAdv3->click();
        auto* splash = fx.registry().findAs<frmKARV>(QStringLiteral("frmKARV"));
        QVERIFY(splash && splash->isVisible());
        QCOMPARE(splash->ui().cmdOK->text(), QStringLiteral("Ok"));
        splash->ui().cmdOK->click();
        QVERIFY(!fx.registry().isLoaded(QStringLiteral("frmKARV")));
        QVERIFY(intro->isVisible());
    }

    // Main() opens the splash with a "Start" caption. That button must replace the splash with the
    // introduction screen, so frmKARV is no longer loaded afterwards.
    void startOpensIntroduction()
    {
        testing::Fixture fx;
        Main();
        auto* splash = fx.registry().findAs<frmKARV>(QStringLiteral("frmKARV"));
        QCOMPARE(splash->ui().cmdOK->text(), QStringLiteral("Start"));
        splash->ui().cmdOK->click();
        auto* intro = fx.registry().findAs<frmtxt>(QStringLiteral("frmtxt"));
        QVERIFY(intro && intro->isVisible());
        QCOMPARE(intro->windowTitle(), QStringLiteral("KARV Ion-Selective / pH Measurement Software"));
        QCOMPARE(intro->geometry(), QRect(px(1140), px(855), px(9720), px(7290)));
        QVERIFY(!fx.registry().isLoaded(QStringLiteral("frmKARV")));
    }

    // fromMenu picks which exit button is clicked: the menu's or the introduction's. ends says
    // whether all three forms must be unloaded afterwards. The last row shows that answering Yes
    // is not enough when the save question returns false.
    void exit_data()
    {
        QTest::addColumn<bool>("fromMenu");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("settled"); // what the owning screen's save question gives
        QTest::addColumn<bool>("ends");
        QTest::newRow("intro no") << false << int(plat::Answer::No) << true << false;
        QTest::newRow("intro yes") << false << int(plat::Answer::Yes) << true << true;
        QTest::newRow("menu no") << true << int(plat::Answer::No) << true << false;
        QTest::newRow("menu yes") << true << int(plat::Answer::Yes) << true << true;
        QTest::newRow("menu yes, save cancelled") << true << int(plat::Answer::Yes) << false << false;
    }
    void exit()
    {
        QFETCH(bool, fromMenu);
        QFETCH(int, answer);
        QFETCH(bool, settled);
        QFETCH(bool, ends);
        testing::Fixture fx;
        // Channels are set up so that the ISE family and its Standard Addition screen can be
        // opened. That screen's presence tests that exit also tears down a screen opened over the
        // menu.
        frmtxt* intro = startAtIntroduction(fx, channels(1, 1, 0));
        int settleCalls = 0;
        // Counts how often the unsaved-rows question is asked. It must run once after Yes and
        // never after No, and its result alone decides whether the program ends.
        hooks().settleUnsavedRows = [&] {
            ++settleCalls;
            return settled;
        };
        frmenu* menu = chooseFamily(fx, 1);
        // an addition screen over the menu
        testing::prompts().expectMessage(kNoCalibrationQuestion, plat::Answer::No);
        menu->ui().cmdSub[3]->click();
        QVERIFY(fx.registry().isVisible(QStringLiteral("frmStanad01")));
        testing::prompts().expectMessage(kExitQuestion, plat::Answer(answer));
        (fromMenu ? menu->ui().cmdexit : intro->ui().cmdtxt)->click();
        // Restores the hook before the test returns. The counting lambda captures settleCalls and
        // settled by reference, so it must not outlive them.
        hooks().settleUnsavedRows = [] { return true; };
        VERIFY_PROMPTS_DONE();
        const plat::Message& asked = testing::prompts().messages.last();
        QCOMPARE(asked.text, kExitQuestion);
        QVERIFY(asked.title.isEmpty());
        // The exit question has Yes/No buttons and no title, and No is the default. Confirming
        // therefore always needs an explicit choice.
        QCOMPARE(int(asked.buttons), int(plat::Buttons::YesNo));
        QCOMPARE(int(asked.defaultButton), int(plat::Answer::No));
        QCOMPARE(settleCalls, answer == int(plat::Answer::Yes) ? 1 : 0);
        for (const char* name : {"frmtxt", "frmenu", "frmStanad01"})
            QCOMPARE(fx.registry().isLoaded(QLatin1String(name)), !ends);
    }
};

class MenuDispatchTest : public QObject {
    Q_OBJECT
private slots:
    // refusal names the expected message, and an empty value means the screen opens. Per the row
    // names, the channel sets differ in which electrodes are configured. Both recording buttons
    // open in every case, while calibration, potentiometry and the two addition methods are
    // refused with different messages.
    void refusals_data()
    {
        QTest::addColumn<int>("family");
        QTest::addColumn<int>("index");
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("refusal"); // empty: the screen opens
        const QString a = kIseChannelRefusal, b = kNoChannelRefusal, c = kChannelRefusal;
        const QByteArray noIse = channels(1, 0, 1), ise = channels(0, 1, 0);
        QTest::newRow("ISE calibration, no ISE") << 1 << 1 << noIse << a;
        QTest::newRow("potentiometry, no ISE") << 1 << 2 << noIse << a;
        QTest::newRow("standard addition, no ISE") << 1 << 3 << noIse << c;
        QTest::newRow("sample addition, no ISE") << 1 << 4 << noIse << c;
        QTest::newRow("ISE recording, no ISE") << 1 << 5 << noIse << QString();
        QTest::newRow("ISE calibration") << 1 << 1 << ise << QString();
        QTest::newRow("pH calibration, none") << 0 << 1 << ise << b;
        QTest::newRow("pH measurement, none") << 0 << 2 << ise << b;
        QTest::newRow("pH recording, none") << 0 << 3 << ise << QString();
        QTest::newRow("pH calibration, electrode 2") << 0 << 1 << channels(0, 0, 1) << QString();
        QTest::newRow("pH measurement, electrode 2") << 0 << 2 << channels(0, 0, 1) << QString();
        QTest::newRow("pH measurement, electrode 1") << 0 << 2 << channels(1, 0, 0) << QString();
    }
    void refusals()
    {
        QFETCH(int, family);
        QFETCH(int, index);
        QFETCH(QByteArray, ini);
        QFETCH(QString, refusal);
        testing::Fixture fx;
        startAtIntroduction(fx, ini);
        // A known slope and a pH calibration held in memory rule out the no-calibration question
        // and the file read. Any message seen can then only be the refusal under test.
        state().ise.ElectrodeSlope = 57.5f;
        state().ph.PhPointCount[1] = 2; // a pH calibration in memory: no file is read
        state().ph.PhPoints1[1] = {0.0f, 4.0f, 7.0f};
        frmenu* menu = chooseFamily(fx, family);
        // Copied before the click so that a refused dispatch can be shown to change none of
        // MethodIndex, PhStage or IseStage.
        const NavigationState before = state().nav;
        if (!refusal.isEmpty())
            testing::prompts().expectMessage(refusal);
        menu->ui().cmdSub[std::size_t(index)]->click();
        VERIFY_PROMPTS_DONE();
        if (refusal.isEmpty()) {
            QVERIFY(testing::prompts().messages.isEmpty());
            return;
        }
        // A refusal is a plain OK box with no title and no icon. It keeps the menu visible and
        // loads none of the screens the menu can open.
        const plat::Message& m = testing::prompts().messages.last();
        QCOMPARE(m.text, refusal);
        QVERIFY(m.title.isEmpty());
        QCOMPARE(int(m.icon), int(plat::Icon::None));
        QCOMPARE(int(m.buttons), int(plat::Buttons::Ok));
        QVERIFY(menu->isVisible());
        QCOMPARE(state().nav.MethodIndex, before.MethodIndex);
        QCOMPARE(state().nav.PhStage, before.PhStage);
        QCOMPARE(state().nav.IseStage, before.IseStage);
        for (const char* name : {"frmsetup", "fmISEcli", "frmPHSe", "frmDsply", "frmSampa", "frmStanad01"})
            QVERIFY2(!fx.registry().isLoaded(QLatin1String(name)), name);
    }

    // methodIndex uses -1 for "unchanged", and the test presets MethodIndex to 6 so that a change
    // is visible. phStage lists the five expected PhStage entries: each pH button raises exactly
    // one of them, and its position follows the button index. menuShown is true only for the two
    // addition methods, which open over the menu.
    void screens_data()
    {
        QTest::addColumn<int>("family");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("methodIndex"); // -1: unchanged
        QTest::addColumn<QList<int>>("phStage");
        QTest::addColumn<int>("iseStage");
        QTest::addColumn<bool>("menuShown");
        QTest::newRow("ISE calibration") << 1 << 1 << "frmsetup" << "Pellaro : Calibration Setup" << 0
                                         << QList<int>{0, 0, 0, 0, 0} << 1 << false;
        QTest::newRow("potentiometry") << 1 << 2 << "fmISEcli" << "Pellaro" << 1 << QList<int>{0, 0, 0, 0, 0} << 0
                                       << false;
        QTest::newRow("standard addition") << 1 << 3 << "frmStanad01" << "Pellaro : Standard Addition Method" << 2
                                           << QList<int>{0, 0, 0, 0, 0} << 0 << true;
        QTest::newRow("sample addition") << 1 << 4 << "frmSampa" << "Pellaro : Sample Addition Method" << 3
                                         << QList<int>{0, 0, 0, 0, 0} << 0 << true;
        QTest::newRow("ISE recording") << 1 << 5 << "frmPHSe" << "ISE Continuous Recording Setup" << -1
                                       << QList<int>{0, 0, 0, 0, 0} << 0 << false;
        QTest::newRow("pH calibration") << 0 << 1 << "frmPHSe" << "pH Calibration" << 7 << QList<int>{0, 1, 0, 0, 0}
                                        << 0 << false;
        QTest::newRow("pH measurement") << 0 << 2 << "frmDsply" << "pH Measurement" << 7
                                        << QList<int>{0, 0, 1, 0, 0} << 0 << false;
        QTest::newRow("pH recording") << 0 << 3 << "frmPHSe" << "pH Continuous Recording Setup" << 7
                                      << QList<int>{0, 0, 0, 1, 0} << 0 << false;
        QTest::newRow("conversion") << 2 << 0 << "frmcnvs" << "Pellaro : Conversion of Concentration Units" << 5
                                    << QList<int>{0, 0, 0, 0, 0} << 0 << false;
        QTest::newRow("selectivity") << 2 << 1 << "frmselity" << "Pellaro : Selectivity of Ion Selective Measurement" << 4
                                     << QList<int>{0, 0, 0, 0, 0} << 0 << false;
        QTest::newRow("activity") << 2 << 2 << "frmacft" << "Pellaro : Activity Coefficients" << 6
                                  << QList<int>{0, 0, 0, 0, 0} << 0 << false;
    }
    void screens()
    {
        QFETCH(int, family);
        QFETCH(int, index);
        QFETCH(QString, screen);
        QFETCH(QString, caption);
        QFETCH(int, methodIndex);
        QFETCH(QList<int>, phStage);
        QFETCH(int, iseStage);
        QFETCH(bool, menuShown);
        testing::Fixture fx;
        // Enables every channel and supplies the shipped default calibration file, so that no
        // button in the table is refused and no file-not-found message is raised.
        startAtIntroduction(fx, channels(1, 1, 1) + shippedDefaultCalibration(fx));
        state().ise.ElectrodeSlope = 57.5f;
        state().ph.PhPointCount[2] = 1;
        state().nav.MethodIndex = 6; // left by an earlier dispatch
        int linkStarts = 0;
        // Counts interface link starts: only the pH measurement display starts the link. That
        // display also sets ActiveFormNumber to 6.
        hooks().startInterfaceLink = [&] { ++linkStarts; };
        frmenu* menu = chooseFamily(fx, family);
        menu->ui().cmdSub[std::size_t(index)]->click();
        hooks().startInterfaceLink = [] {};
        VERIFY_PROMPTS_DONE();
        QVERIFY(testing::prompts().messages.isEmpty());
        plat::Form* opened = fx.registry().find(screen);
        QVERIFY(opened && opened->isVisible());
        QCOMPARE(opened->windowTitle(), caption);
        // Every screen in the table opens with the same geometry as the menu, at 0.82 of the
        // screen size.
        QCOMPARE(opened->geometry(), QRect(px(1080), px(810), px(9840), px(7380)));
        QCOMPARE(int(state().nav.MethodIndex), methodIndex < 0 ? 6 : methodIndex);
        for (int k = 0; k < 5; ++k)
            QCOMPARE(int(state().nav.PhStage[std::size_t(k)]), phStage[k]);
        // Only IseStage[1] is checked. It becomes 1 for ISE calibration and stays 0 for every
        // other screen.
        QCOMPARE(int(state().nav.IseStage[1]), iseStage);
        QCOMPARE(menu->isVisible(), menuShown);
        QCOMPARE(linkStarts, screen == QLatin1String("frmDsply") ? 1 : 0);
        if (screen == QLatin1String("frmDsply"))
            QCOMPARE(int(state().nav.ActiveFormNumber), 6);
    }

    // Opening potentiometry clears ReturnFlag from 1 to 0. It also sets up the calibration
    // window's message label and its menus: the first three File entries stay enabled, while entry
    // 4 and every analysis or recording command are disabled.
    void potentiometryPreparesCalibrationWindow()
    {
        testing::Fixture fx;
        startAtIntroduction(fx, channels(0, 1, 0));
        state().ph.PhPointCount[1] = 2;
        state().nav.ReturnFlag = 1;
        frmenu* menu = chooseFamily(fx, 1);
        menu->ui().cmdSub[2]->click();
        auto* cal = fx.registry().findAs<ise::fmISEcli>(QStringLiteral("fmISEcli"));
        QVERIFY(cal);
        QCOMPARE(int(state().nav.ReturnFlag), 0);
        QCOMPARE(cal->ui().lblmsg->geometry(), QRect(px(1080), px(1920), px(7575), px(2295)));
        // The label font is 18 points. At 20 twips per point that is 360 twips, which is then
        // converted to pixels and rounded.
        QCOMPARE(cal->ui().lblmsg->font().pixelSize(), qRound(18 * 20.0 / plat::kTwipsPerPixel));
        const ise::fmISEcli::Ui& w = cal->ui();
        QVERIFY(w.mnuFile[0]->isEnabled() && w.mnuFile[1]->isEnabled() && w.mnuFile[2]->isEnabled());
        QVERIFY(!w.mnuFile[4]->isEnabled());
        for (QAction* off : {w.mnuOption, w.mnuLinear, w.mnuNonLinear, w.mnuRgrsCli, w.mnupoten, w.mnuRecording})
            QVERIFY(!off->isEnabled());
    }

    // Each row pairs a family with a slot that is hidden for it: pH shows four buttons and the
    // utilities show three.
    void hiddenButtonsDoNothing_data()
    {
        QTest::addColumn<int>("family");
        QTest::addColumn<int>("index");
        QTest::newRow("pH 4") << 0 << 4;
        QTest::newRow("pH 5") << 0 << 5;
        QTest::newRow("utilities 3") << 2 << 3;
        QTest::newRow("utilities 5") << 2 << 5;
    }
    void hiddenButtonsDoNothing()
    {
        QFETCH(int, family);
        QFETCH(int, index);
        testing::Fixture fx;
        startAtIntroduction(fx, channels(1, 1, 1));
        state().nav.PhMode = -1; // "ISE Continuous Recording" is only the ISE family's
        frmenu* menu = chooseFamily(fx, family);
        const NavigationState before = state().nav;
        // Calls the click slot directly, since a hidden button offers nothing to click through the
        // interface. Whatever the slot is given, an index beyond the family's buttons must leave
        // navigation and the loaded forms unchanged.
        menu->cmdSub_Click(index);
        QVERIFY(menu->isVisible());
        QCOMPARE(state().nav.MethodIndex, before.MethodIndex);
        QCOMPARE(state().nav.PhStage, before.PhStage);
        QVERIFY(!fx.registry().isLoaded(QStringLiteral("frmPHSe")));
    }

    // answer uses -1 when no question is expected, because the slope is known. screen is the form
    // that must end up visible, and methodIndex the value dispatch must leave.
    void noCalibrationQuestion_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("answer"); // -1: not asked (a slope is known)
        QTest::addColumn<QString>("screen");
        QTest::addColumn<int>("methodIndex");
        QTest::newRow("standard, yes") << 3 << int(plat::Answer::Yes) << "frmsetup" << 0;
        QTest::newRow("standard, no") << 3 << int(plat::Answer::No) << "frmStanad01" << 2;
        QTest::newRow("sample, yes") << 4 << int(plat::Answer::Yes) << "frmsetup" << 0;
        QTest::newRow("sample, no") << 4 << int(plat::Answer::No) << "frmSampa" << 3;
        QTest::newRow("sample, slope known") << 4 << -1 << "frmSampa" << 3;
    }
    void noCalibrationQuestion()
    {
        QFETCH(int, index);
        QFETCH(int, answer);
        QFETCH(QString, screen);
        QFETCH(int, methodIndex);
        testing::Fixture fx;
        startAtIntroduction(fx, channels(0, 1, 0));
        // A zero slope counts as "no calibration" and triggers the question. 58.2 skips it, and
        // the final check confirms that dispatch never rewrites the slope.
        state().ise.ElectrodeSlope = answer < 0 ? 58.2f : 0.0f;
        frmenu* menu = chooseFamily(fx, 1);
        if (answer >= 0)
            testing::prompts().expectMessage(kNoCalibrationQuestion, plat::Answer(answer));
        menu->ui().cmdSub[std::size_t(index)]->click();
        VERIFY_PROMPTS_DONE();
        if (answer >= 0) {
            const plat::Message& m = testing::prompts().messages.last();
            QCOMPARE(m.text, kNoCalibrationQuestion);
            QVERIFY(m.title.isEmpty());
            // Unlike the exit question, this one defaults to Yes, which sends the user to the
            // calibration set-up with MethodIndex 0. The menu stays visible either way.
            QCOMPARE(int(m.defaultButton), int(plat::Answer::Yes));
        }
        QVERIFY(fx.registry().isVisible(screen));
        QVERIFY(menu->isVisible());
        QCOMPARE(int(state().nav.MethodIndex), methodIndex);
        QCOMPARE(int(state().nav.IseStage[1]), 0);
        QCOMPARE(state().ise.ElectrodeSlope, answer < 0 ? 58.2f : 0.0f);
    }

    // lastCaliLine is written under [Latest Calibration Value] with %1 replaced by the fixture
    // folder. DefaultFile=DEFAULT.CLI always follows it. Only a LastCaliFile naming an existing
    // file is used. An empty key, an absent key or a key naming the folder itself all fall back to
    // the default.
    void latestPhCalibration_data()
    {
        QTest::addColumn<QString>("lastCaliLine"); // %1: the program folder
        QTest::addColumn<bool>("lastExists");
        QTest::addColumn<QString>("expected");    // relative to the program folder
        QTest::newRow("existing last file") << "LastCaliFile=%1MY.CLI" << true << "MY.CLI";
        QTest::newRow("last file gone") << "LastCaliFile=%1GONE.CLI" << false << "DEFAULT.CLI";
        QTest::newRow("empty key") << "LastCaliFile=" << false << "DEFAULT.CLI";
        QTest::newRow("missing key") << "" << false << "DEFAULT.CLI";
        QTest::newRow("names a folder") << "LastCaliFile=%1" << false << "DEFAULT.CLI";
    }
    void latestPhCalibration()
    {
        QFETCH(QString, lastCaliLine);
        QFETCH(bool, lastExists);
        QFETCH(QString, expected);
        testing::Fixture fx;
        // Builds the ini with CRLF line ends as the program's own files use. It is converted to
        // Latin-1 when written.
        const QString ini = QStringLiteral("[Latest Calibration Value]\r\n") + QString(lastCaliLine).replace(QStringLiteral("%1"), fx.folder())
                            + QStringLiteral("\r\nDefaultFile=DEFAULT.CLI\r\n");
        fx.writeFile(QStringLiteral("OMBRI.ini"), ini.toLatin1());
        if (lastExists)
            fx.writeFile(QStringLiteral("MY.CLI"), "x");
        // StartUp reads OMBRI.ini, and latestPhCalibrationFile is queried only afterwards, so the
        // choice is made from that read.
        StartUp();
        QCOMPARE(ph::latestPhCalibrationFile(), fx.path(expected));
    }

    // The default calibration file named in the ini does not exist, and no pH points are in
    // memory. The display must still open after a warning, with its buffer label left empty.
    void missingCalibrationStillOpensScreen()
    {
        testing::Fixture fx;
        startAtIntroduction(fx, channels(1, 0, 0) + "[Latest Calibration Value]\r\nDefaultFile=DEFAULT.CLI\r\n");
        frmenu* menu = chooseFamily(fx, 0);
        // The expected text is the word, the full path and the ending concatenated exactly as
        // shown, so the comparison is character for character.
        const QString notFound = QStringLiteral("File") + fx.path(QStringLiteral("DEFAULT.CLI"))
                                 + QStringLiteral("Not Found.");
        testing::prompts().expectMessage(notFound);
        menu->ui().cmdSub[2]->click();
        VERIFY_PROMPTS_DONE();
        QCOMPARE(testing::prompts().messages.last().text, notFound);
        QCOMPARE(int(testing::prompts().messages.last().icon), int(plat::Icon::Warning));
        auto* display = fx.registry().findAs<ph::frmDsply>(QStringLiteral("frmDsply"));
        QVERIFY(display && display->isVisible());
        QVERIFY(display->ui().lbltxt[9]->text().isEmpty());
    }

    // Tests how the display formats the buffer values it reads from memory.
    void bufferLabels()
    {
        // With buffers in memory no file is read; the display's own load writes them.
        testing::Fixture fx;
        startAtIntroduction(fx, channels(1, 0, 1));
        // Counts are indexed by electrode: electrode 1 has three points, read from PhPoints1
        // starting at index 1, and electrode 2 has one point, read from PhPoints2.
        state().ph.PhPointCount = {0, 3, 1};
        state().ph.PhPoints1[1] = {0.0f, 4.0f, 7.0f, 10.01f};
        state().ph.PhPoints2[1] = {0.0f, -0.5f};
        chooseFamily(fx, 0)->ui().cmdSub[2]->click();
        QVERIFY(testing::prompts().messages.isEmpty());
        auto* display = fx.registry().findAs<ph::frmDsply>(QStringLiteral("frmDsply"));
        // Traced: 4, 7 and 10.01 each become a string with a leading space for the sign, joined by
        // ", ", giving " 4,  7,  10.01". For electrode 2, -0.5 keeps its sign and loses its
        // leading zero, giving "-.5".
        QCOMPARE(display->ui().lbltxt[9]->text(), QStringLiteral(" 4,  7,  10.01"));
        QCOMPARE(display->ui().lbltxt[12]->text(), QStringLiteral("-.5"));
        QCOMPARE(display->ui().lbltxt[7]->text(), QStringLiteral("Latest Calibration was on:"));
    }

    // The pH calibration set-up reuses frmPHSe. It hides the time and axis combos, the first label
    // and the second 3D channel frame, and disables the first option command. The two channel
    // frames are stacked 1150 apart at the same left edge and width.
    void phCalibrationLayout()
    {
        testing::Fixture fx;
        startAtIntroduction(fx, channels(1, 0, 0));
        state().ph.PhPointCount[1] = 2;
        chooseFamily(fx, 0)->ui().cmdSub[1]->click();
        auto* setup = fx.registry().findAs<ph::frmPHSe>(QStringLiteral("frmPHSe"));
        QVERIFY(setup);
        QVERIFY(!setup->ui().mnuOption[0]->isEnabled());
        QVERIFY(setup->ui().CmbTime->isHidden() && setup->ui().cmbX->isHidden() && setup->ui().cmbY->isHidden());
        QVERIFY(setup->ui().lbltxt[0]->isHidden() && setup->ui().frm3DChl[1]->isHidden());
        QCOMPARE(setup->ui().FrmChannel1->geometry(), QRect(px(1320), px(2000), px(6850), px(850)));
        QCOMPARE(setup->ui().FrmChannel2->geometry(), QRect(px(1320), px(3150), px(6850), px(850)));
        QVERIFY(setup->isVisible() && !setup->ui().FrmChannel2->isHidden());
    }

    // Slot 0 of each family shows that family's introduction text file.
    void introduction_data()
    {
        QTest::addColumn<int>("family");
        QTest::addColumn<QString>("file");
        QTest::newRow("ISE") << 1 << "ISEINTRO.TXT";
        QTest::newRow("pH") << 0 << "PHINTRO.TXT";
    }
    void introduction()
    {
        QFETCH(int, family);
        QFETCH(QString, file);
        testing::Fixture fx;
        startAtIntroduction(fx);
        // The sample holds a quoted line containing a comma, a blank line, a comma-separated line
        // and a line with leading spaces. Each shape tests one reading rule.
        fx.writeFile(file, "\"Calibrate, then measure\"\r\n\r\nfirst,second\r\n  last line\r\n");
        frmenu* menu = chooseFamily(fx, family);
        QString shown;
        bool menuShownMeanwhile = false;
        // The viewer is modal, so its checks run in this callback while it is open. Clicking OK
        // inside the callback is what lets the click below return.
        fx.onModal([&](plat::Form* f) {
            auto* viewer = qobject_cast<frmKARV*>(f);
            QVERIFY(viewer);
            shown = viewer->ui().txtWin->toPlainText();
            QVERIFY(!viewer->ui().txtWin->isHidden() && !viewer->ui().txtMore->isHidden());
            QCOMPARE(viewer->ui().txtWin->geometry(), QRect(px(240), px(240), px(9015), px(5745)));
            menuShownMeanwhile = menu->isVisible();
            viewer->ui().cmdOK->click();
        });
        const NavigationState before = state().nav;
        menu->ui().cmdSub[0]->click();
        // The text starts with an empty line, loses the quotes and keeps the comma inside them. It
        // splits "first,second" into two lines and trims the leading spaces of the last line. The
        // viewer reports these line breaks as \n.
        QCOMPARE(shown, QStringLiteral("\nCalibrate, then measure\n\nfirst\nsecond\nlast line"));
        QVERIFY(menuShownMeanwhile && menu->isVisible());
        QVERIFY(!fx.registry().isLoaded(QStringLiteral("frmKARV")));
        QCOMPARE(state().nav.MethodIndex, before.MethodIndex);
    }

    // readIntroductionText on its own joins lines with CRLF and adds a leading CRLF. It returns an
    // empty optional only on failure, which value_or turns into "none", so a read failure would
    // show up in the comparison.
    void introductionText()
    {
        testing::Fixture fx;
        fx.writeFile(QStringLiteral("T.TXT"), "\"a, b\"\r\n\r\nc,d\r\n");
        QCOMPARE(readIntroductionText(fx.path(QStringLiteral("T.TXT"))).value_or(QStringLiteral("none")),
                 QStringLiteral("\r\na, b\r\n\r\nc\r\nd"));
    }

    // Without ISEINTRO.TXT the menu raises a warning instead of opening the viewer. The menu must
    // stay visible and must still dispatch its other buttons afterwards.
    void missingIntroductionIsReported()
    {
        testing::Fixture fx;
        startAtIntroduction(fx, channels(0, 1, 0));
        frmenu* menu = chooseFamily(fx, 1);
        const QString text = QStringLiteral("File") + fx.path(QStringLiteral("ISEINTRO.TXT")) + QStringLiteral("Not Found.");
        testing::prompts().expectMessage(text);
        menu->ui().cmdSub[0]->click(); // no viewer: a modal window would fail the test
        VERIFY_PROMPTS_DONE();
        QCOMPARE(int(testing::prompts().messages.last().icon), int(plat::Icon::Warning));
        QVERIFY(menu->isVisible());
        // A nonzero slope avoids the no-calibration question, so Sample Addition opens directly.
        state().ise.ElectrodeSlope = 50.0f;
        menu->ui().cmdSub[4]->click(); // still usable
        QVERIFY(fx.registry().isVisible(QStringLiteral("frmSampa")));
    }

    // Reads the introduction files kept in the source tree's data folder, using a fresh fixture
    // for each file. Both must read without prompting, start with the shared heading and contain
    // no leftover quote marks.
    void shippedIntroductionsRead()
    {
        for (const char* name : {"ISEINTRO.TXT", "PHINTRO.TXT"}) {
            testing::Fixture fx;
            const QString path = QStringLiteral(PELLARO_SOURCE_DIR "/data/") + QLatin1String(name);
            const auto text = readIntroductionText(path);
            QVERIFY2(text && text->startsWith(QLatin1String("\r\nINTRODUCTION TO")), name);
            QVERIFY(!text->contains(QLatin1Char('"')));
            QVERIFY(testing::prompts().messages.isEmpty());
        }
    }

    // control is matched against the text of the screen's push buttons, then of its actions.
    // returnsTo is the form that must be visible after the screen unloads. Only the Close command
    // of the pH recording set-up goes back to the introduction screen instead of the menu.
    void screensReturnToMenu_data()
    {
        QTest::addColumn<int>("family");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("control"); // the caption of the button or menu command
        QTest::addColumn<QString>("returnsTo");
        QTest::newRow("ISE set-up cancel") << 1 << 1 << "frmsetup" << "Cancel" << "frmenu";
        QTest::newRow("calibration window back") << 1 << 2 << "fmISEcli" << "&Back" << "frmenu";
        QTest::newRow("calibration window close") << 1 << 2 << "fmISEcli" << "&Close" << "frmenu";
        QTest::newRow("standard addition back") << 1 << 3 << "frmStanad01" << "&Back" << "frmenu";
        QTest::newRow("sample addition close") << 1 << 4 << "frmSampa" << "&Close" << "frmenu";
        QTest::newRow("recording set-up cancel") << 0 << 3 << "frmPHSe" << "Cancel" << "frmenu";
        QTest::newRow("recording set-up close") << 0 << 3 << "frmPHSe" << "&Close" << "frmtxt";
        QTest::newRow("pH display back") << 0 << 2 << "frmDsply" << "Back" << "frmenu";
        QTest::newRow("conversion back") << 2 << 0 << "frmcnvs" << "&Back" << "frmenu";
        QTest::newRow("selectivity close") << 2 << 1 << "frmselity" << "&Close" << "frmenu";
        QTest::newRow("activity back") << 2 << 2 << "frmacft" << "&Back" << "frmenu";
    }
    void screensReturnToMenu()
    {
        QFETCH(int, family);
        QFETCH(int, index);
        QFETCH(QString, screen);
        QFETCH(QString, control);
        QFETCH(QString, returnsTo);
        testing::Fixture fx;
        startAtIntroduction(fx, channels(1, 1, 1) + shippedDefaultCalibration(fx));
        state().ise.ElectrodeSlope = 57.5f;
        state().ph.PhPointCount[1] = 2;
        int linkStops = 0;
        hooks().stopInterfaceLink = [&] { ++linkStops; };
        frmenu* menu = chooseFamily(fx, family);
        const QString title = menu->windowTitle();
        menu->ui().cmdSub[std::size_t(index)]->click();
        plat::Form* f = fx.registry().find(screen);
        QVERIFY(f && f->isVisible());
        // Every screen hides the menu except the two addition screens, which open over it.
        QVERIFY(!menu->isVisible() || screen.startsWith(QLatin1String("frmSta")) || screen == QLatin1String("frmSampa"));
        bool done = false;
        // Push buttons are searched before actions, and the first match wins. An action that opens
        // a submenu is skipped, so a menu title with the same caption cannot be triggered by
        // mistake.
        for (QPushButton* b : f->findChildren<QPushButton*>())
            if (!done && b->text() == control) {
                b->click();
                done = true;
            }
        for (QAction* a : f->findChildren<QAction*>())
            if (!done && a->text() == control && !a->menu()) {
                a->trigger();
                done = true;
            }
        QVERIFY(done);
        hooks().stopInterfaceLink = [] {};
        QVERIFY(!fx.registry().isLoaded(screen));
        QVERIFY(fx.registry().isVisible(returnsTo));
        QCOMPARE(menu->windowTitle(), title); // the menu was only hidden: it comes back unchanged
        // Closing the pH display or the ISE calibration window stops the interface link once. No
        // other screen in the table touches it.
        QCOMPARE(linkStops, (screen == QLatin1String("frmDsply") || screen == QLatin1String("fmISEcli")) ? 1 : 0);
    }
};

PELLARO_TEST(IntroductionScreenTest);
PELLARO_TEST(MenuDispatchTest);
#include "tst_menu.moc"
