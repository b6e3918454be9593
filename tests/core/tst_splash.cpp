/*
 * Checks the frmKARV window in its three uses (the start-up splash opened by Main, the modal about
 * box and the modal text viewer) along with SizeFormToScreen, which sizes a window from the screen
 * measured in twips. Each test builds its own testing::Fixture, sets the screen where needed and
 * finds the window through the fixture's registry. For the modal uses, the onModal callback
 * inspects the window while it is shown and clicks OK; afterwards the window is expected to be
 * unloaded.
 */
#include "core/freeformat.h"
#include "core/state.h"
#include "core/forms.h"
#include "core/windows/formsize.h"
#include "core/windows/frmKARV.h"
#include "tests/common/testsupport.h"

using namespace core;

class SplashTest : public QObject {
    Q_OBJECT
private slots:
    void geometry_data()
    {
        QTest::addColumn<int>("screenW");
        QTest::addColumn<int>("screenH");
        QTest::addColumn<float>("fraction");
        QTest::addColumn<QList<int>>("expected"); // left, top, width, height
        // 0.82 of 12000 by 9000 twips is 9840 by 7380. It is centred with (12000-9840)/2 = 1080
        // and (9000-7380)/2 = 810 left on each side.
        QTest::newRow("0.82 of 800x600") << 12000 << 9000 << 0.82f << QList<int>{1080, 810, 9840, 7380};
        QTest::newRow("0.81 of 800x600") << 12000 << 9000 << 0.81f << QList<int>{1140, 855, 9720, 7290};
        // At 9600 by 7200 the window takes the whole screen, whatever fraction is asked for.
        QTest::newRow("whole 640x480") << 9600 << 7200 << 0.82f << QList<int>{0, 0, 9600, 7200};
    }
    void geometry()
    {
        QFETCH(int, screenW);
        QFETCH(int, screenH);
        QFETCH(float, fraction);
        QFETCH(QList<int>, expected);
        testing::Fixture fx;
        plat::setScreenTwips(plat::ScreenTwips{screenW, screenH});
        // SizeFormToScreen reads ScreenScale, so it is set from the new screen first. Without
        // this, the whole-screen row could not apply.
        state().screen.ScreenScale = screenScaleFor(plat::screenTwips());
        auto* f = fx.registry().get<frmKARV>("frmKARV"); // any sizing window will do
        SizeFormToScreen(f, fraction);
        QCOMPARE((QList<int>{f->leftTwips(), f->topTwips(), f->widthTwips(), f->heightTwips()}), expected);
        // The whole screen while ScreenScale is 1.0: that is the fraction later placements read.
        QCOMPARE(state().screen.FormSizeFraction, screenW == 9600 ? 1.0f : fraction);
    }

    void splashStartsWithStartAndCloses()
    {
        testing::Fixture fx;
        Main();
        auto* f = fx.registry().findAs<frmKARV>("frmKARV");
        QVERIFY(f && f->isVisible());
        QCOMPARE(f->ui().cmdOK->text(), QString("Start"));
        QVERIFY(f->ui().cmdOK->isVisible());
        QVERIFY(!f->ui().txtWin->isVisible());
        QCOMPARE(f->ui().lbltxt[1]->text(), QString("Pellaro"));
        QCOMPARE(f->windowTitle(), QString("Pellaro"));
        // The splash on the fixture's default screen matches the 0.81 row of geometry.
        QCOMPARE((QList<int>{f->leftTwips(), f->topTwips(), f->widthTwips(), f->heightTwips()}),
                 (QList<int>{1140, 855, 9720, 7290}));
        // Start closes the splash and unloads it.
        f->ui().cmdOK->click();
        QVERIFY(!fx.registry().isLoaded("frmKARV"));
    }

    void aboutBoxIsModalWithOk()
    {
        testing::Fixture fx;
        bool shown = false;
        fx.onModal([&](plat::Form* form) {
            auto* f = qobject_cast<frmKARV*>(form);
            QVERIFY(f);
            shown = true;
            QCOMPARE(f->ui().cmdOK->text(), QString("Ok"));
            QVERIFY(!f->ui().txtWin->isVisible());
            f->ui().cmdOK->click();
        });
        ShowAboutBox();
        QVERIFY(shown);
        QVERIFY(!fx.registry().isLoaded("frmKARV"));
    }

    void viewerShowsTextFromFields()
    {
        testing::Fixture fx;
        // Fields split at commas and line ends. A quoted field keeps its comma, leading blanks are
        // dropped, an empty line gives an empty field, and a comma at the end of the last line
        // adds one more empty field.
        const QStringList fields = readFreeFormatFields("First line, second part\r\n\"Quoted, with comma\"\r\n"
                                                        "\r\n  Leading blanks\r\nlast,\r\n");
        QCOMPARE(fields, (QStringList{"First line", "second part", "Quoted, with comma", "", "Leading blanks",
                                      "last", ""}));
        QString seen;
        fx.onModal([&](plat::Form* form) {
            auto* f = qobject_cast<frmKARV*>(form);
            seen = f->ui().txtWin->toPlainText();
            QVERIFY(f->ui().txtWin->isVisible());
            QVERIFY(f->ui().txtMore->isVisible());
            QCOMPARE(f->ui().txtMore->text(), QString(" Please use scrollbar"));
            // Turned back into twips, the text box width must come to 9015.
            QCOMPARE(f->ui().txtWin->width() * plat::kTwipsPerPixel, 9015);
            f->ui().cmdOK->click();
        });
        ShowTextViewer(viewerText(fields));
        // viewerText starts with a line feed and joins the fields with line feeds, so the final
        // empty field leaves a line feed at the end.
        QCOMPARE(seen, QString("\nFirst line\nsecond part\nQuoted, with comma\n\nLeading blanks\nlast\n"));
    }
};

PELLARO_TEST(SplashTest);
#include "tst_splash.moc"
