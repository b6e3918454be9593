/*
 * Presses the introduction screen's hardware button with one channel set up and answers the modal
 * hardware form from a callback. It then checks that the form is unloaded, the introduction screen
 * is visible, and the typed operator name reached both the state and the ini file.
 */
#include "core/inifile.h"
#include "link/windows/frmHware.h"
#include "tests/navigation/navsupport.h"

using namespace core;
using navigation::frmtxt;

// The introduction screen's hardware button opens the hardware configuration
// modally; its Back saves and leaves the introduction screen in charge.
class HardwareButtonTest : public QObject {
    Q_OBJECT
private slots:
    void opensHardwareConfigurationModally()
    {
        testing::Fixture fx;
        frmtxt* intro = navtest::startAtIntroduction(fx, navtest::channels(1, 0, 0) + "Temperature1=21\r\n");
        bool shown = false;
        // The callback runs while the form is shown modally and presses Back itself, so control
        // comes back to the click below.
        fx.onModal([&](plat::Form* form) {
            auto* hw = qobject_cast<lnk::frmHware*>(form);
            QVERIFY(hw);
            shown = true;
            QVERIFY(hw->Chkchl[0]->isChecked());
            hw->txtOp->setText("Ann");
            hw->cmdHware[0]->click(); // Back
        });
        intro->ui().cmdMain[3]->click();
        QVERIFY(shown);
        VERIFY_PROMPTS_DONE();
        QVERIFY(!fx.registry().isLoaded("frmHware"));
        QVERIFY(fx.registry().isVisible("frmtxt"));
        QCOMPARE(state().hw.Operator, QString("Ann"));
        QCOMPARE(fncReadIniString("Hareware", "Operator", state().paths.IniPath), QString("Ann"));
    }
};

PELLARO_TEST(HardwareButtonTest);
#include "tst_hardwarebutton.moc"
