#include "platform/qt/qtprompts.h"
#include "platform/qt/paintersurface.h"
#include "platform/qt/twipscanvas.h"
#include "tests/common/testsupport.h"

#include <QPdfWriter>
#include <QPrinter>
#include <QTemporaryDir>
#include <memory>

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
        QVERIFY(!canvas.record()); // a screen canvas keeps no record of its drawing
        canvas.resize(200, 200);
        canvas.drawLine(150, 1500, 2850, 1500, 12); // light red across, in twips
        canvas.drawText(300, 300, "E (mV)", plat::FontSpec{});
        QCOMPARE(canvas.image().pixelColor(100, 100), QColor(0xff, 0, 0));
        canvas.resize(300, 300); // a resize keeps what was drawn
        QCOMPARE(canvas.image().pixelColor(100, 100), QColor(0xff, 0, 0));
        canvas.clear();
        QCOMPARE(canvas.image().pixelColor(100, 100), QColor(Qt::white));

        plat::TwipsCanvas::setKeepRecords(true);
        plat::TwipsCanvas recorded;
        plat::TwipsCanvas::setKeepRecords(false);
        recorded.drawText(300, 300, "E (mV)", plat::FontSpec{});
        QCOMPARE(recorded.record()->ofKind(plat::RecordingSurface::Op::Text).first().text, QString("E (mV)"));
        recorded.clear();
        QVERIFY(recorded.record()->ops.isEmpty());
    }

    // Labels padded with blanks to one length put their values in one column,
    // however wide the label's own letters are.
    void paddedLabelsShareTheValueColumn()
    {
        auto valueLeft = [](const QString& label) {
            const QString padded = label.leftJustified(26, QLatin1Char(' '));
            plat::ImageSurface bare(QSize(600, 40)), full(QSize(600, 40));
            bare.drawText(0, 0, padded + QLatin1Char('\t'), plat::FontSpec{}, 0);
            full.drawText(0, 0, padded + QStringLiteral("\tX"), plat::FontSpec{}, 0);
            for (int x = 0; x < 600; ++x)
                for (int y = 0; y < 40; ++y)
                    if (full.image().pixel(x, y) != bare.image().pixel(x, y))
                        return x;
            return -1;
        };
        const int narrow = valueLeft(QStringLiteral("Total Slope:"));
        QVERIFY(narrow > 0);
        QCOMPARE(valueLeft(QStringLiteral("Calibration Operator:")), narrow);
        QCOMPARE(valueLeft(QStringLiteral("WWW MMM:")), narrow);
    }

    // Lines and text land where the twips say, text with its top at y and at its
    // design size (a point size would shrink it to nothing under the twips scale).
    void imageSurfaceDrawsInTwips()
    {
        plat::ImageSurface s(QSize(200, 100)); // 96 dpi: 15 twips a pixel
        s.drawLine(0, 150, 3000, 150, 9);       // pixel row 10, light blue
        s.drawLine(1500, 300, 1500, 1500, 0, plat::Pen::Solid, 3);
        s.drawText(1800, 450, QStringLiteral("E"), plat::FontSpec{}, 0); // top at pixel (120, 30)
        const QImage& img = s.image();
        QCOMPARE(img.pixelColor(50, 10), QColor(0, 0, 0xff));
        QCOMPARE(img.pixelColor(50, 11), QColor(Qt::white));
        QCOMPARE(img.pixelColor(100, 25), QColor(Qt::black));
        int wide = 0;
        for (int x = 90; x < 110; ++x)
            wide += img.pixelColor(x, 25) == QColor(Qt::black) ? 1 : 0;
        QCOMPARE(wide, 3); // 3 dots wide
        // The ink of the "E".
        int top = -1, bottom = -1;
        for (int y = 15; y < img.height(); ++y) // below the blue line
            for (int x = 115; x < 140; ++x)
                if (qGray(img.pixel(x, y)) < 128) {
                    if (top < 0)
                        top = y;
                    bottom = y;
                }
        QVERIFY2(top >= 30 && top <= 33, qPrintable(QString::number(top)));
        const int capHeight = bottom - top + 1; // 11-pixel font: a cap of about 8
        QVERIFY2(capHeight >= 7 && capHeight <= 9, qPrintable(QString::number(capHeight)));
        s.clear();
        QCOMPARE(img.pixelColor(50, 10), QColor(Qt::white));
    }

    void pagesMakeAPdf_data()
    {
        QTest::addColumn<bool>("printer");
        QTest::newRow("PDF writer at 1440 dpi") << false;
        QTest::newRow("printer writing PDF") << true;
    }
    void pagesMakeAPdf()
    {
        QFETCH(bool, printer);
        QTemporaryDir dir;
        const QString path = dir.filePath("pages.pdf");
        std::unique_ptr<QPagedPaintDevice> device;
        if (printer) {
            auto* p = new QPrinter(QPrinter::HighResolution);
            p->setOutputFormat(QPrinter::PdfFormat);
            p->setOutputFileName(path);
            device.reset(p);
        } else {
            auto* w = new QPdfWriter(path);
            w->setResolution(1440);
            device.reset(w);
        }
        {
            plat::PageSurface pages(*device);
            QVERIFY(pages.isActive());
            pages.drawText(1440, 1440, QStringLiteral("Page one"), plat::FontSpec{});
            pages.drawLine(1440, 2000, 5000, 2000, 0);
            pages.newPage();
            pages.drawText(1440, 1440, QStringLiteral("Page two"), plat::FontSpec{});
            pages.endDoc();
        }
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray pdf = f.readAll();
        QVERIFY(pdf.startsWith("%PDF"));
        QCOMPARE(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page/")
                     + pdf.count("/Type /Page "),
                 2);
        QCOMPARE(pdf.count("/Count 2"), 1);
    }

    void fileFilters()
    {
        QCOMPARE(plat::toQtFilter("All Data(*.Tab)|*.Tab"), QString("All Data(*.Tab) (*.Tab)"));
        QCOMPARE(plat::toQtFilter("Text|*.txt|All|*.*"), QString("Text (*.txt);;All (*.*)"));
    }
};

PELLARO_TEST(PlatformTest);
#include "tst_platform.moc"
