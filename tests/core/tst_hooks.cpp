#include "core/hooks.h"
#include "link/linkservice.h"
#include "tables/hooks.h"
#include "tests/common/testsupport.h"

#include <QStringList>

namespace {

QStringList g_missed;
void noteMissing(const char* hookName) { g_missed << QString::fromLatin1(hookName); }

// Notes the hooks reported missing instead of failing the case.
class MissingHooks {
public:
    MissingHooks() : m_previous(core::setMissingHookHandler(noteMissing)) { g_missed.clear(); }
    ~MissingHooks() { core::setMissingHookHandler(m_previous); }
    QStringList names() const { return g_missed; }

private:
    core::MissingHookHandler m_previous;
};

} // namespace

class HooksTest : public QObject {
    Q_OBJECT
private slots:
    // The wiring fills every hook; one left at its default reports itself while
    // still doing the harmless thing.
    void wiredAndMissingHooks()
    {
        testing::Fixture fx;
        MissingHooks missing;
        QVERIFY(core::hooks().settleUnsavedRows()); // no rows: nothing to ask
        core::hooks().stopInterfaceLink();          // the port is not open: nothing to stop
        QVERIFY(!lnk::LinkService::instance().running());
        QCOMPARE(tables::hooks().calibrationSlopes(), QStringList()); // no calibration: no slopes
        QCOMPARE(missing.names(), QStringList());

        tables::TableHooks& t = tables::hooks();
        QCOMPARE(t.additionHeader(22), (std::array<QString, 5>{})); // no addition screen loaded
        t.resetReadingDialog(); // no reading dialog loaded: nothing to reset
        QCOMPARE(missing.names(), QStringList());

        // A hook left at its default still does the harmless thing and reports itself.
        tables::TableHooks unwired;
        QCOMPARE(unwired.printerReady(1), -1);
        unwired.resetReadingDialog();
        core::Hooks unwiredCore;
        unwiredCore.printWindowImage(nullptr);
        unwiredCore.printFromCalibrationWindow(core::CalibrationPrint::Calibration);
        QCOMPARE(missing.names(), (QStringList{"printerReady", "resetReadingDialog", "printWindowImage",
                                               "printFromCalibrationWindow"}));
    }

    void fixtureRestoresEveryHookTable()
    {
        int calls = 0;
        {
            testing::Fixture fx;
            core::hooks().settleUnsavedRows = [&calls] { ++calls; return false; };
            tables::hooks().additionHeader = [&calls](int) { ++calls; return std::array<QString, 5>{}; };
        }
        testing::Fixture fx;
        MissingHooks missing;
        QVERIFY(core::hooks().settleUnsavedRows());
        tables::hooks().additionHeader(22);
        QCOMPARE(calls, 0);
        QCOMPARE(missing.names(), QStringList());
    }
};

PELLARO_TEST(HooksTest);
#include "tst_hooks.moc"
