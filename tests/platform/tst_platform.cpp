#include "platform/qt/qtprompts.h"
#include "platform/qt/twipscanvas.h"
#include "tests/common/testsupport.h"

namespace {

// A window that counts its load and unload handling.
class ProbeForm : public plat::Form {
    Q_OBJECT
public:
    static inline int loads = 0;
    static inline int unloads = 0;
    void onLoad() override { ++loads; }
    void onUnload() override { ++unloads; }
};

} // namespace

PELLARO_REGISTER_FORM(ProbeForm);

class PlatformTest : public QObject {
    Q_OBJECT
private slots:
    void registryLoadsOnTouchAndUnloads()
    {
        testing::Fixture fx;
        ProbeForm::loads = ProbeForm::unloads = 0;
        auto& reg = fx.registry();
        QVERIFY(!reg.isLoaded("ProbeForm"));
        auto* f = reg.get<ProbeForm>("probeform"); // names are case-blind
        QVERIFY(f);
        QCOMPARE(ProbeForm::loads, 1);
        QCOMPARE(reg.get<ProbeForm>("ProbeForm"), f); // a second touch does not load again
        QCOMPARE(ProbeForm::loads, 1);
        QVERIFY(!f->isVisible());
        reg.showModeless("ProbeForm");
        QVERIFY(reg.isVisible("ProbeForm"));
        reg.unload("ProbeForm");
        QCOMPARE(ProbeForm::unloads, 1);
        QVERIFY(!reg.isLoaded("ProbeForm"));
        reg.unload("ProbeForm"); // unloading an unloaded window does nothing
        QCOMPARE(ProbeForm::unloads, 1);
        reg.showModeless("ProbeForm"); // showing loads afresh
        QCOMPARE(ProbeForm::loads, 2);
    }

    void modalShowReturnsWhenClosed()
    {
        testing::Fixture fx;
        bool handled = false;
        fx.onModal([&](plat::Form* f) {
            handled = true;
            QVERIFY(f->isModal());
            f->hide();
        });
        fx.registry().showModal("ProbeForm");
        QVERIFY(handled);
        QVERIFY(fx.registry().isLoaded("ProbeForm")); // hidden, not unloaded
    }

    void canvasKeepsDrawingUntilCleared()
    {
        plat::TwipsCanvas canvas;
        canvas.resize(200, 200);
        canvas.drawLine(150, 1500, 2850, 1500, 12); // light red across, in twips
        canvas.drawText(300, 300, "E (mV)", plat::FontSpec{});
        QCOMPARE(canvas.image().pixelColor(100, 100), QColor(0xff, 0, 0));
        canvas.resize(300, 300); // a resize keeps what was drawn
        QCOMPARE(canvas.image().pixelColor(100, 100), QColor(0xff, 0, 0));
        QCOMPARE(canvas.recorder.ofKind(plat::RecordingSurface::Op::Text).first().text, QString("E (mV)"));
        canvas.clear();
        QCOMPARE(canvas.image().pixelColor(100, 100), QColor(Qt::white));
        QVERIFY(canvas.recorder.ops.isEmpty());
    }

    void fileFilters()
    {
        QCOMPARE(plat::toQtFilter("All Data(*.Tab)|*.Tab"), QString("All Data(*.Tab) (*.Tab)"));
        QCOMPARE(plat::toQtFilter("Text|*.txt|All|*.*"), QString("Text (*.txt);;All (*.*)"));
    }
};

PELLARO_TEST(PlatformTest);
#include "tst_platform.moc"
