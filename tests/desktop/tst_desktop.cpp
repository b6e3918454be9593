// The keyboard on a real X display, run with and without a window manager: the
// window in front holds the X input focus, so the keys a user types reach it.
#include "platform/qt/qtprompts.h"
#include "addition/windows/additionscreen.h"
#include "core/forms.h"
#include "core/state.h"
#include "ise/windows/fmpaidat.h"
#include "ise/windows/frmPtset.h"
#include "link/linkservice.h"
#include "tables/windows/frmQSave.h"
#include "tests/common/detours.h"
#include "tests/common/userinput.h"
#include "tests/navigation/navsupport.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <xcb/xcb.h>

#include <cstdlib>

using namespace navtest;

namespace {

// The window the X server sends the keys to.
xcb_window_t keyboardWindow()
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11)
        return 0;
    xcb_connection_t* c = x11->connection();
    xcb_get_input_focus_reply_t* reply = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
    const xcb_window_t w = reply ? reply->focus : 0;
    std::free(reply);
    return w;
}

// A long ceiling: a busy machine can take seconds to map a window.
bool keyboardIn(const QWidget* w, int timeout = 20000)
{
    return QTest::qWaitFor([w] { return w->isVisible() && keyboardWindow() == xcb_window_t(w->winId()); }, timeout);
}

QString keyboardHolder()
{
    const xcb_window_t w = keyboardWindow();
    for (QWidget* t : QApplication::topLevelWidgets())
        if (t->isVisible() && t->internalWinId() && xcb_window_t(t->winId()) == w)
            return t->objectName().isEmpty() ? QString::fromLatin1(t->metaObject()->className()) : t->objectName();
    return QStringLiteral("X window 0x%1").arg(w, 0, 16);
}

// The on-screen prompts for one case, then the script again.
class RealPrompts {
public:
    RealPrompts() { plat::setPrompts(&m_prompts); }
    ~RealPrompts() { plat::setPrompts(&testing::prompts()); }

private:
    plat::QtPrompts m_prompts;
};

} // namespace

class DesktopKeyboardTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs an X display");
    }

    // Each screen the program shows takes the keyboard, so the next key goes to it
    // and not to the screen it covers.
    void shownScreenTakesKeyboard()
    {
        testing::Fixture fx;
        plat::Form* intro = startAtIntroduction(fx, channels(1, 1, 1));
        QVERIFY2(keyboardIn(intro), qPrintable(keyboardHolder()));
        navigation::frmenu* menu = chooseFamily(fx, 1);
        QVERIFY(menu && menu->isVisible());
        QVERIFY2(keyboardIn(menu), qPrintable(keyboardHolder()));
        core::state().ise.ElectrodeSlope = 57.5f;
        menu->ui().cmdSub[3]->click();
        plat::Form* screen = fx.registry().find(QStringLiteral("frmStanad01"));
        QVERIFY(screen && screen->isVisible());
        QVERIFY2(keyboardIn(screen), qPrintable(keyboardHolder()));
    }

    // A message box takes the keyboard while it asks; once it is answered the
    // keyboard goes back to the window in front, not to the root window.
    void keyboardReturnsAfterMessage()
    {
        testing::Fixture fx;
        plat::Form* intro = startAtIntroduction(fx, channels(1, 1, 1));
        plat::Form* menu = chooseFamily(fx, 0);
        QVERIFY(intro && menu);
        QVERIFY2(keyboardIn(menu), qPrintable(keyboardHolder()));
        RealPrompts real;
        bool boxHadKeyboard = false;
        QTimer::singleShot(0, [&] {
            QWidget* box = nullptr;
            (void)QTest::qWaitFor([&] {
                box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                return box && box->isVisible();
            }, 20000);
            if (!box)
                return;
            boxHadKeyboard = keyboardIn(box);
            static_cast<QMessageBox*>(box)->button(QMessageBox::Ok)->click();
        });
        plat::showMessage(QStringLiteral("Check the electrode."));
        QVERIFY(boxHadKeyboard);
        QVERIFY2(keyboardIn(menu), qPrintable(keyboardHolder()));
    }

    // File > Open > Data Table through the file dialog: once the file is chosen the
    // table is in front with the keyboard, not the screen that asked for it.
    void openedTableTakesKeyboard()
    {
        testing::Fixture fx;
        startAtIntroduction(fx, channels(1, 1, 1) + shippedDefaultCalibration(fx));
        core::state().ise.ElectrodeSlope = 57.5f;
        chooseFamily(fx, 1)->ui().cmdSub[3]->click();
        auto* screen = fx.registry().findAs<addition::AdditionScreen>(QStringLiteral("frmStanad01"));
        QVERIFY(screen);
        QVERIFY2(keyboardIn(screen), qPrintable(keyboardHolder()));
        fx.writeFile(QStringLiteral("points.Tab"), testing::goldenFile(QStringLiteral("tables/golden/ise_points.Tab")));
        RealPrompts real;
        bool chosen = false;
        QTimer::singleShot(0, [&] {
            QFileDialog* dialog = nullptr;
            (void)QTest::qWaitFor([&] {
                dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                return dialog && dialog->isVisible();
            }, 20000);
            if (!dialog)
                return;
            dialog->selectFile(fx.path(QStringLiteral("points.Tab")));
            chosen = true;
            QMetaObject::invokeMethod(dialog, "accept");
        });
        screen->ui().mnuOpenTable->trigger();
        QVERIFY(chosen);
        auto* table = fx.registry().findAs<tables::frmQSave>(QStringLiteral("frmQSave"));
        QVERIFY(table && table->isVisible() && table->grid().rows() > 1);
        QVERIFY2(keyboardIn(table), qPrintable(keyboardHolder()));
        QTest::qWait(300); // nothing takes it back afterwards
        QVERIFY2(keyboardIn(table, 0), qPrintable(keyboardHolder()));
    }

    // The point dialog's default temperature, selected by the guided entry, stays
    // selected over a menu opened and closed and the Average Setting dialog, as the
    // window manager (or none) hands the keyboard around: what is typed replaces it.
    void selectionKeptOverDetours()
    {
        testing::Fixture fx;
        core::state().hw.IonIndex = 10;
        core::state().ise.CalibrationTemperature = QStringLiteral("25");
        auto* d = fx.registry().get<ise::fmpaidat>(QStringLiteral("fmpaidat"));
        QVERIFY(d);
        d->Prepare(1, false, QStringLiteral("CALIBRATION"), QString());
        d->show();
        QVERIFY2(keyboardIn(d), qPrintable(keyboardHolder()));
        QTRY_COMPARE_WITH_TIMEOUT(testing::focused(), d->ui().txtbox[0], 20000);
        testing::type(QStringLiteral("-120"));
        testing::press(Qt::Key_Return);
        testing::type(QStringLiteral("1"));
        testing::press(Qt::Key_Return);
        QLineEdit* celsius = d->ui().txtbox[4];
        QCOMPARE(testing::focused(), celsius);
        QCOMPARE(celsius->selectedText(), QStringLiteral("25"));
        {
            RealPrompts real;
            const QString wrong = testing::takeDetours({QStringLiteral("menu"), QStringLiteral("dialog"),
                                                        QStringLiteral("menu")},
                                                       {Qt::Key_O, Qt::Key_A});
            QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        }
        QVERIFY2(keyboardIn(d), qPrintable(keyboardHolder()));
        QCOMPARE(testing::focused(), celsius);
        testing::type(QStringLiteral("22"));
        QCOMPARE(celsius->text(), QStringLiteral("22"));
        testing::press(Qt::Key_Return);
        QCOMPARE(d->ui().txtbox[5]->text(), QStringLiteral("71.6"));
        d->cmdCancel_Click();
    }

    // The on-line reading dialog of an addition screen, with the window manager's
    // (or no) focus on show: Enter in its first second, while Ok waits for the
    // reading, ends nothing; Ok takes the focus with the reading and Enter takes it.
    void earlyEnterWaitsForOk()
    {
        testing::Fixture fx;
        auto& st = core::state();
        st.nav.MethodIndex = core::method::StandardAddition;
        st.hw.ASD = -1;
        st.reading.ReadingResult = QStringLiteral("7");
        st.reading.ContinueAcquisition = true;
        ise::frmPtset* d = ise::frmPtset::load();
        QVERIFY(d);
        d->stopTimer();
        QStringList seen;
        fx.onModal([&](plat::Form*) {
            if (!keyboardIn(d)) {
                seen << QStringLiteral("no keyboard: ") + keyboardHolder();
                d->cmdset_Click(1);
                return;
            }
            QTRY_VERIFY_WITH_TIMEOUT(testing::focused() && testing::focused()->window() == d, 20000);
            testing::press(Qt::Key_Return);
            QCoreApplication::processEvents();
            seen << (d->isVisible() ? QStringLiteral("open") : QStringLiteral("closed"));
            if (!d->isVisible())
                return;
            lnk::LinkService::instance().deliverFrame(100.0f, 0, 0, 0);
            d->Timer1_Timer();
            seen << (testing::focused() == d->ui().cmdset[0] ? QStringLiteral("Ok") : QStringLiteral("not Ok"));
            testing::press(Qt::Key_Return);
            if (d->isVisible())
                d->cmdset_Click(1);
        });
        const QString reading = ise::fncShowReadingDialog();
        QCOMPARE(seen, (QStringList{QStringLiteral("open"), QStringLiteral("Ok")}));
        QCOMPARE(reading, QStringLiteral("100.00"));
        QVERIFY(st.reading.ContinueAcquisition);
        plat::windows().unload(QStringLiteral("frmPtset"));
    }
};

PELLARO_TEST(DesktopKeyboardTest);
#include "tst_desktop.moc"
