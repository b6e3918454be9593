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
    // The wiring leaves at their defaults only the hooks of screens not built yet,
    // and each of those reports itself while still doing the harmless thing.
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
        QCOMPARE(t.additionHeader(22), (std::array<QString, 5>{}));
        QCOMPARE(t.printerReady(1), -1);
        t.printDataTable(400.0f);
        t.resetReadingDialog(); // no reading dialog loaded: nothing to reset
        QCOMPARE(missing.names(), (QStringList{"additionHeader", "printerReady", "printDataTable"}));
    }

    void fixtureRestoresEveryHookTable()
    {
        int calls = 0;
        {
            testing::Fixture fx;
            core::hooks().settleUnsavedRows = [&calls] { ++calls; return false; };
            tables::hooks().printDataTable = [&calls](float) { ++calls; };
        }
        testing::Fixture fx;
        MissingHooks missing;
        QVERIFY(core::hooks().settleUnsavedRows());
        tables::hooks().printDataTable(400.0f);
        QCOMPARE(calls, 0);
        QCOMPARE(missing.names(), QStringList{"printDataTable"});
    }
};

PELLARO_TEST(HooksTest);
#include "tst_hooks.moc"
