// The keyboard on a real X display, run with and without a window manager: the
// window in front holds the X input focus, so the keys a user types reach it.
#include "addition/windows/additionscreen.h"
#include "calculators/windows/frmacft.h"
#include "calculators/windows/frmcnvs.h"
#include "core/forms.h"
#include "core/state.h"
#include "core/windows/frminfo.h"
#include "ise/windows/fmISEcli.h"
#include "ise/windows/fmpaidat.h"
#include "ise/windows/frmPtset.h"
#include "link/linkservice.h"
#include "link/windows/frmHware.h"
#include "link/windows/frmPortSettings.h"
#include "ph/windows/frmDsply.h"
#include "ph/windows/frmPHSe.h"
#include "ph/windows/frmPset.h"
#include "platform/qt/qtprompts.h"
#include "platform/usersettings.h"
#include "tables/windows/frmQSave.h"
#include "tests/common/calciumcalibration.h"
#include "tests/common/detours.h"
#include "tests/common/userinput.h"
#include "tests/navigation/navsupport.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTextEdit>
#include <QThread>
#include <QTimer>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <cstdlib>
#include <functional>
#include <sys/uio.h>

using namespace navtest;

namespace {

xcb_connection_t* xConnection()
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// The window the X server sends the keys to.
xcb_window_t keyboardWindow()
{
    xcb_connection_t* c = xConnection();
    if (!c)
        return 0;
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

// Waits until the X server's state holds, handling no event meanwhile: the program
// has not yet seen the change, as on a busy machine.
bool holdsUnseen(const std::function<bool()>& holds, int timeout = 20000)
{
    QElapsedTimer clock;
    clock.start();
    while (!holds()) {
        if (clock.elapsed() > timeout)
            return false;
        QThread::msleep(2);
    }
    return true;
}

// Whether the X server shows the window.
bool viewable(const QWidget* w)
{
    xcb_connection_t* c = xConnection();
    xcb_get_window_attributes_reply_t* a =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, xcb_window_t(w->winId())), nullptr);
    const bool shown = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(a);
    return shown;
}

// Once the program has handled every X event sent to it so far: a message the
// test sends to one of the program's windows comes back behind them.
bool xEventsHandled(const QWidget* w, int timeout = 20000)
{
    class Mark : public QAbstractNativeEventFilter {
    public:
        xcb_atom_t type = XCB_ATOM_NONE;
        bool seen = false;
        bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
        {
            const auto* e = static_cast<const xcb_client_message_event_t*>(message);
            if (eventType != "xcb_generic_event_t" || (e->response_type & 0x7f) != XCB_CLIENT_MESSAGE || e->type != type)
                return false;
            seen = true;
            return true;
        }
    } mark;
    xcb_connection_t* c = xConnection();
    static const char name[] = "_PELLARO_TEST_MARK";
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof name - 1, name), nullptr);
    if (!atom)
        return false;
    mark.type = atom->atom;
    std::free(atom);
    qApp->installNativeEventFilter(&mark);
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = xcb_window_t(w->winId());
    event.type = mark.type;
    // No event mask: the server sends it to the window's own client, the program.
    xcb_send_event(c, 0, event.window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    xcb_flush(c);
    const bool seen = QTest::qWaitFor([&mark] { return mark.seen; }, timeout);
    qApp->removeNativeEventFilter(&mark);
    return seen;
}

QString keyboardHolder()
{
    const xcb_window_t w = keyboardWindow();
    for (QWidget* t : QApplication::topLevelWidgets())
        if (t->isVisible() && t->internalWinId() && xcb_window_t(t->winId()) == w)
            return t->objectName().isEmpty() ? QString::fromLatin1(t->metaObject()->className()) : t->objectName();
    return QStringLiteral("X window 0x%1").arg(w, 0, 16);
}

// Whether window a is above window b on the screen: in the window manager's
// stacking list where one runs, else in the X server's order of top-level windows.
bool stackedAbove(const QWidget* a, const QWidget* b)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11)
        return false;
    xcb_connection_t* c = x11->connection();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    QList<xcb_window_t> order; // bottom first
    static const char name[] = "_NET_CLIENT_LIST_STACKING";
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, sizeof name - 1, name), nullptr);
    if (atom && atom->atom != XCB_ATOM_NONE) {
        xcb_get_property_reply_t* p =
            xcb_get_property_reply(c, xcb_get_property(c, 0, root, atom->atom, XCB_ATOM_WINDOW, 0, 4096), nullptr);
        if (p && p->format == 32) {
            const auto* w = static_cast<const xcb_window_t*>(xcb_get_property_value(p));
            for (int i = 0; i < xcb_get_property_value_length(p) / 4; ++i)
                order << w[i];
        }
        std::free(p);
    }
    std::free(atom);
    if (order.isEmpty()) {
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr);
        if (tree) {
            const xcb_window_t* w = xcb_query_tree_children(tree);
            for (int i = 0; i < xcb_query_tree_children_length(tree); ++i)
                order << w[i];
        }
        std::free(tree);
    }
    const qsizetype ia = order.indexOf(xcb_window_t(a->winId()));
    const qsizetype ib = order.indexOf(xcb_window_t(b->winId()));
    return ia >= 0 && ib >= 0 && ia > ib;
}

// Every serial port names a device that does not exist: the instrument is absent.
void instrumentAbsent(testing::Fixture& fx)
{
    lnk::LinkService::instance().setSimulated(false);
    for (int n = 1; n <= 16; ++n)
        plat::SaveSetting(QStringLiteral("CommPort"), QStringLiteral("Ports"), QStringLiteral("COM%1").arg(n),
                          fx.path(QStringLiteral("no-such-tty%1").arg(n)));
    plat::SaveSetting(QStringLiteral("CommPort"), QStringLiteral("Startup"), QStringLiteral("PortNumber"),
                      QStringLiteral("1"));
}

lnk::frmPortSettings* portWindowOnShow()
{
    auto* f = plat::FormRegistry::instance().findAs<lnk::frmPortSettings>(QStringLiteral("frmPortSettings"));
    return f && f->isVisible() ? f : nullptr;
}

const QString kUnavailable = QStringLiteral("COM1 is unavailable. Please select a different port.");
// The key code that gives the character unshifted on the server's keyboard map, or 0.
xcb_keycode_t keyCodeOf(xcb_keysym_t sym)
{
    xcb_connection_t* c = xConnection();
    const xcb_setup_t* setup = xcb_get_setup(c);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t* map = xcb_get_keyboard_mapping_reply(
        c, xcb_get_keyboard_mapping(c, setup->min_keycode, uint8_t(count)), nullptr);
    if (!map)
        return 0;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map);
    xcb_keycode_t code = 0;
    for (int k = 0; k < count && !code; ++k)
        if (syms[k * map->keysyms_per_keycode] == sym)
            code = xcb_keycode_t(setup->min_keycode + k);
    std::free(map);
    return code;
}

// One input event made on the X server (the XTEST extension's FakeInput): a key
// or button pressed or released, or the pointer moved to (x, y) on the screen.
bool fakeInput(uint8_t type, uint8_t detail, int x = 0, int y = 0)
{
    static xcb_extension_t xtest = {"XTEST", 0};
    xcb_connection_t* c = xConnection();
    const xcb_query_extension_reply_t* ext = c ? xcb_get_extension_data(c, &xtest) : nullptr;
    if (!ext || !ext->present)
        return false;
    struct FakeInput {
        uint8_t majorOpcode, minorOpcode;
        uint16_t length;
        uint8_t type, detail;
        uint8_t pad0[2];
        uint32_t time;
        xcb_window_t root;
        uint8_t pad1[8];
        int16_t rootX, rootY;
        uint8_t pad2[7];
        uint8_t deviceId;
    } request{};
    static_assert(sizeof(FakeInput) == 36);
    request.type = type;
    request.detail = detail;
    request.root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    request.rootX = int16_t(x);
    request.rootY = int16_t(y);
    static const xcb_protocol_request_t fakeInputRequest = {2, &xtest, 2 /* FakeInput */, 1};
    iovec parts[4];
    parts[2].iov_base = &request;
    parts[2].iov_len = sizeof request;
    parts[3].iov_base = nullptr;
    parts[3].iov_len = 0;
    xcb_send_request(c, 0, parts + 2, &fakeInputRequest);
    xcb_flush(c);
    return true;
}

// A key pressed or released on the X server's own keyboard: the server sends it
// where it sends a user's key, to the window with the input focus, or with the
// focus on the root window to whatever lies under the pointer.
bool fakeKey(xcb_keycode_t code, bool press)
{
    return code && fakeInput(press ? XCB_KEY_PRESS : XCB_KEY_RELEASE, code);
}

// A key pressed and released on the X server's keyboard, by its key symbol.
bool tapOnServer(xcb_keysym_t symbol)
{
    const xcb_keycode_t code = keyCodeOf(symbol);
    return fakeKey(code, true) && fakeKey(code, false);
}

// A click of the left button on the X server's pointer at that place of the
// screen: the server sends it where it sends a user's click.
bool clickOnServer(QPoint at)
{
    return fakeInput(XCB_MOTION_NOTIFY, 0 /* absolute */, at.x(), at.y()) && fakeInput(XCB_BUTTON_PRESS, 1)
        && fakeInput(XCB_BUTTON_RELEASE, 1);
}

bool clickOnServer(const QWidget* control) { return clickOnServer(control->mapToGlobal(control->rect().center())); }

// A click at the control's place, made again while it finds nothing (a window
// manager may still be placing the window): true once `done` holds.
bool clickUntil(const QWidget* control, const std::function<bool()>& done)
{
    for (int i = 0; i < 5; ++i)
        if (clickOnServer(control) && QTest::qWaitFor(done, 3000))
            return true;
    return false;
}

// Digits, small letters and the point typed on the X server's keyboard.
bool typeOnServer(const QString& text)
{
    for (QChar ch : text) {
        if (!tapOnServer(ch.unicode()))
            return false;
    }
    return true;
}

// The box shows the text once the keys typed on the server have arrived.
bool boxHolds(const QLineEdit* box, const QString& text, int timeout = 20000)
{
    return QTest::qWaitFor([&] { return box->text() == text; }, timeout);
}

// Where the keyboard is for the application: Qt's active window and focus window.
bool applicationKeyboardIn(const QWidget* w, int timeout = 20000)
{
    return QTest::qWaitFor([w] {
        return QApplication::activeWindow() == w && QGuiApplication::focusWindow() == w->windowHandle();
    }, timeout);
}

QString applicationKeyboard()
{
    const QWidget* active = QApplication::activeWindow();
    const QWindow* focus = QGuiApplication::focusWindow();
    return QStringLiteral("active %1, focus window %2")
        .arg(active ? active->objectName() : QStringLiteral("none"),
             focus ? focus->objectName() : QStringLiteral("none"));
}

// Answers each of the program's message boxes as a user does on the X server, once
// it holds the server's keyboard: with the Return key, or a click on its first
// button. A box comes up inside the delivery of the key that brought it, so it is
// answered from its own event loop. Notes the text of each.
class AnswersOnServer : public QObject {
public:
    explicit AnswersOnServer(bool click)
    {
        m_poll.setInterval(20);
        connect(&m_poll, &QTimer::timeout, this, [this, click] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || box == m_answered || !box->isVisible() || keyboardWindow() != xcb_window_t(box->winId()))
                return;
            m_answered = box;
            texts << box->text();
            if (click) {
                clickOnServer(box->buttons().constFirst());
            } else {
                tapOnServer(0xff0d /* Return */);
            }
        });
        m_poll.start();
    }
    QStringList texts;

private:
    QTimer m_poll;
    QPointer<QMessageBox> m_answered;
};

// The conversion calculator, opened from the introduction as a user does, with an
// ion chosen: the ppm box has the keyboard. Nothing when it did not come up so.
calculators::frmcnvs* openConversion(testing::Fixture& fx)
{
    startAtIntroduction(fx);
    chooseFamily(fx, 2)->ui().cmdSub[0]->click();
    auto* calc = fx.registry().findAs<calculators::frmcnvs>(QStringLiteral("frmcnvs"));
    if (!calc || !applicationKeyboardIn(calc)) {
        qWarning("conversion calculator without the keyboard: %s", qPrintable(applicationKeyboard()));
        return nullptr;
    }
    calc->ui().cmbcvt->setCurrentIndex(3);
    emit calc->ui().cmbcvt->activated(3);
    return QApplication::focusWidget() == calc->ui().txtv[0] ? calc : nullptr;
}

// The standard-addition screen, opened from the introduction as a user does.
addition::AdditionScreen* openStandardAddition(testing::Fixture& fx)
{
    startAtIntroduction(fx, channels(1, 1, 1) + shippedDefaultCalibration(fx));
    core::state().ise.ElectrodeSlope = 57.5f;
    chooseFamily(fx, 1)->ui().cmdSub[3]->click();
    return fx.registry().findAs<addition::AdditionScreen>(QStringLiteral("frmStanad01"));
}

} // namespace

class DesktopKeyboardTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // CTest runs these under xvfb-run, with and without openbox: nothing here
        // means anything on the offscreen platform.
        QVERIFY2(QGuiApplication::platformName() == QLatin1String("xcb"),
                 "needs an X display: run it through ctest, which starts one");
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
        const testing::OnScreenPrompts real;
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
        auto* screen = openStandardAddition(fx);
        QVERIFY(screen);
        QVERIFY2(keyboardIn(screen), qPrintable(keyboardHolder()));
        fx.writeFile(QStringLiteral("points.Tab"), testing::goldenFile(QStringLiteral("tables/golden/ise_points.Tab")));
        const testing::OnScreenPrompts real;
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

    // The pH display opened with the instrument absent: the port window is in
    // front of it with the keyboard and says why, and stays so over the polls;
    // dismissed, the keyboard is back in the display.
    void portWindowInFrontOfThePhDisplay()
    {
        testing::Fixture fx;
        instrumentAbsent(fx);
        startAtIntroduction(fx, channels(1, 0, 0) + shippedDefaultCalibration(fx));
        navigation::frmenu* menu = chooseFamily(fx, 0);
        QVERIFY(menu);
        QVERIFY2(keyboardIn(menu), qPrintable(keyboardHolder()));
        menu->ui().cmdSub[2]->click();
        auto* display = fx.registry().findAs<ph::frmDsply>(QStringLiteral("frmDsply"));
        QVERIFY(display && display->isVisible());
        lnk::frmPortSettings* f = nullptr;
        QVERIFY(QTest::qWaitFor([&f] { return (f = portWindowOnShow()) != nullptr; }, 20000));
        QVERIFY2(keyboardIn(f), qPrintable(keyboardHolder()));
        QVERIFY(QTest::qWaitFor([&] { return stackedAbove(f, display); }, 20000));
        QCOMPARE(f->txtStatus->toPlainText(), kUnavailable);
        // Two polls of the absent device later: the same.
        QTest::qWait(2500);
        QCOMPARE(f->txtStatus->toPlainText(), kUnavailable);
        QVERIFY2(keyboardIn(f, 0), qPrintable(keyboardHolder()));
        QVERIFY(stackedAbove(f, display));
        testing::press(Qt::Key_Escape);
        QTRY_VERIFY(!f->isVisible()); // a shortcut's click takes a moment
        QVERIFY2(keyboardIn(display), qPrintable(keyboardHolder()));
        display->ui().Timer1->stop();
    }

    // A buffer calibration with the instrument absent, its dialogs run as a user's
    // are: the port window comes in front of the buffer dialog with the keyboard
    // and says why, also over the polls; Escape dismisses it, not the calibration,
    // and the keys typed next reach the buffer's box, also over the polls that follow.
    void portWindowInFrontOfTheBufferDialog()
    {
        testing::Fixture fx;
        instrumentAbsent(fx);
        startAtIntroduction(fx, channels(1, 0, 0) + shippedDefaultCalibration(fx));
        navigation::frmenu* menu = chooseFamily(fx, 0);
        QVERIFY(menu);
        menu->ui().cmdSub[1]->click();
        auto* setup = fx.registry().findAs<ph::frmPHSe>(QStringLiteral("frmPHSe"));
        QVERIFY(setup && setup->isVisible());
        QVERIFY2(keyboardIn(setup), qPrintable(keyboardHolder()));
        fx.registry().modalHandler = nullptr; // the real modal loops
        bool portInFront = false, keysBack = false, stayed = false;
        QString holder, status, typed;
        QTimer::singleShot(0, [&] {
            ph::frmPset* d = nullptr;
            (void)QTest::qWaitFor([&d] {
                d = qobject_cast<ph::frmPset*>(QApplication::activeModalWidget());
                return d != nullptr || portWindowOnShow();
            }, 20000);
            lnk::frmPortSettings* f = nullptr;
            (void)QTest::qWaitFor([&] {
                f = portWindowOnShow();
                d = fx.registry().findAs<ph::frmPset>(QStringLiteral("frmPset"));
                return f && d && d->isVisible();
            }, 20000);
            if (!f || !d)
                return;
            portInFront = keyboardIn(f) && QTest::qWaitFor([&] { return stackedAbove(f, d); }, 20000);
            QTest::qWait(2500); // two polls of the absent device
            portInFront = portInFront && keyboardIn(f, 0) && stackedAbove(f, d);
            holder = keyboardHolder();
            status = f->txtStatus->toPlainText();
            testing::press(Qt::Key_Escape);
            keysBack = QTest::qWaitFor([f] { return !f->isVisible(); }, 5000) && d->isVisible() && keyboardIn(d);
            // The keys the user types next go to the box that has the focus there.
            auto boxHasKeys = [d] {
                return QTest::qWaitFor([d] { return testing::focused() == d->ui().txtph0; }, 5000);
            };
            if (keysBack && boxHasKeys()) {
                testing::type(QStringLiteral("7"));
                QTest::qWait(2500); // two polls of the absent device
                stayed = !portWindowOnShow() && keyboardIn(d, 0) && boxHasKeys();
                if (stayed)
                    testing::type(QStringLiteral(".0"));
                typed = d->ui().txtph0->text();
            }
            d->cmdph_Click(1);
        });
        setup->ui().cmdOK->click();
        QVERIFY2(portInFront, qPrintable(holder));
        QCOMPARE(status, kUnavailable);
        QVERIFY2(keysBack, qPrintable(keyboardHolder()));
        QVERIFY(stayed);
        QCOMPARE(typed, QStringLiteral("7.0"));
    }

    // The first buffer's temperature typed in °F on the server's keyboard: °C shows
    // the same temperature after Tab, and after the last key with nothing pressed
    // after it, so a click on OK calibrates at what both boxes show.
    void bufferTemperatureTypedInFahrenheit()
    {
        testing::Fixture fx;
        startAtIntroduction(fx, "[Hareware]\r\nChannel0=1\r\nChannel1=0\r\nChannel2=0\r\nChannel3=0\r\n"
                                "Channel4=0\r\nTemperature1=20\r\n"
                                    + shippedDefaultCalibration(fx));
        chooseFamily(fx, 0)->ui().cmdSub[1]->click();
        const QPointer<ph::frmPHSe> setup = fx.registry().findAs<ph::frmPHSe>(QStringLiteral("frmPHSe"));
        QVERIFY(setup && setup->isVisible());
        QVERIFY2(keyboardIn(setup), qPrintable(keyboardHolder()));
        // Electrode 1 alone, two buffers: as the window comes up without a second electrode.
        QVERIFY(setup->ui().OptCali1[0]->isChecked() && setup->ui().OptCali2[1]->isChecked());
        QCOMPARE(setup->ui().txtbf[0]->text(), QStringLiteral("2"));
        testing::prompts()
            .expectMessage(ph::kSaveQuestion, plat::Answer::Yes)
            .expectSaveFile(fx.path(QStringLiteral("E1")));
        fx.registry().modalHandler = nullptr; // the real modal loops

        // Each buffer dialog answered from its own event loop once it holds the
        // keyboard; what it showed is noted, and one that goes wrong is cancelled,
        // so that a failure never hangs the run.
        const xcb_keycode_t control = keyCodeOf(0xffe3 /* Control_L */);
        QStringList seen;
        QPointer<ph::frmPset> last;
        int buffer = 0;
        QTimer answer;
        answer.setInterval(20);
        connect(&answer, &QTimer::timeout, this, [&] {
            auto* d = qobject_cast<ph::frmPset*>(QApplication::activeModalWidget());
            if (!d || d == last || !d->isVisible())
                return;
            last = d;
            ++buffer;
            const auto& ui = d->ui();
            // A reading on show, kept there: OK may take it.
            d->stopTimer();
            lnk::LinkService::instance().deliverFrame(buffer == 1 ? 171.0f : 0.0f, 0, 0, 0);
            d->Timer1_Timer();
            const bool inFront = keyboardIn(d) && applicationKeyboardIn(d)
                                 && QTest::qWaitFor([&] { return stackedAbove(d, setup); }, 20000)
                                 && QTest::qWaitFor([&] { return QApplication::focusWidget() == ui.txtph0; }, 5000);
            if (!inFront) {
                seen << QStringLiteral("buffer %1 not in front: %2, %3")
                            .arg(buffer)
                            .arg(keyboardHolder(), applicationKeyboard());
                d->cmdph_Click(1);
                return;
            }
            const QString ph = buffer == 1 ? QStringLiteral("4") : QStringLiteral("7");
            (void)(typeOnServer(ph) && boxHolds(ui.txtph0, ph));
            seen << QStringLiteral("pH %1").arg(ui.txtph0->text());
            if (buffer == 1) {
                QTextEdit* celsius = ui.txtph[2];
                QTextEdit* fahrenheit = ui.txtph[3];
                for (const QString& f : {QStringLiteral("86"), QStringLiteral("77")}) {
                    const bool typed = clickUntil(fahrenheit,
                                                  [&] { return QApplication::focusWidget() == fahrenheit; })
                                       && fakeKey(control, true) && typeOnServer(QStringLiteral("a"))
                                       && fakeKey(control, false) && typeOnServer(f)
                                       && QTest::qWaitFor([&] { return fahrenheit->toPlainText() == f; }, 20000);
                    // Tab after the first; nothing after the second before OK.
                    const bool tabbed = typed && f == QLatin1String("86") && tapOnServer(0xff09 /* Tab */)
                                        && QTest::qWaitFor([&] { return QApplication::focusWidget() != fahrenheit; },
                                                           5000);
                    seen << QStringLiteral("%1 °F%2: %3 °C")
                                .arg(fahrenheit->toPlainText(), tabbed ? QStringLiteral(" Tab") : QString(),
                                     celsius->toPlainText());
                }
            }
            const bool kept = keyboardIn(d, 0) && stackedAbove(d, setup);
            const QPointer<ph::frmPset> dialog = d;
            const bool closed = clickUntil(ui.cmdph[0], [dialog] { return !dialog || !dialog->isVisible(); });
            seen << (kept && closed ? QStringLiteral("OK clicked")
                                    : QStringLiteral("OK not clicked: ") + keyboardHolder());
            if (dialog && dialog->isVisible())
                dialog->cmdph_Click(1);
        });
        answer.start();
        // OK clicked at its place, as a user clicks it: the calibration runs within
        // the click, and the window goes once it is saved.
        const bool started = clickUntil(setup->ui().cmdOK, [&] { return buffer > 0; });
        answer.stop();
        QVERIFY(started);
        QCOMPARE(seen, (QStringList{QStringLiteral("pH 4"), QStringLiteral("86 °F Tab: 30.0 °C"),
                                    QStringLiteral("77 °F: 25.0 °C"), QStringLiteral("OK clicked"),
                                    QStringLiteral("pH 7"), QStringLiteral("OK clicked")}));
        QVERIFY(QTest::qWaitFor([&] { return !setup; }, 20000));
        VERIFY_PROMPTS_DONE();
        const core::PhCalibration& cal = core::state().ph;
        QCOMPARE(cal.PhPoints1[1], (QList<float>{0.0f, 4.0f, 7.0f}));
        QCOMPARE(cal.PhCalTemperature[1], 25.0f);
        core::PhCalibration saved;
        std::array<QString, 3> serials;
        QVERIFY(!ph::parsePhCalibrationFile(fx.readFile(QStringLiteral("E1.CLI")), saved, serials));
        QCOMPARE(saved.PhCalTemperature[1], 25.0f);
        auto* menu = fx.registry().findAs<navigation::frmenu>(QStringLiteral("frmenu"));
        QVERIFY(menu && menu->isVisible());
        QVERIFY2(keyboardIn(menu), qPrintable(keyboardHolder()));
    }

    // Option > View Data Table and the table's Back: the standard-addition screen
    // gets the keyboard back, also where no window manager hands it over, and the
    // keys typed after it land in the box the user was in.
    void keyboardReturnsAfterTableBack()
    {
        testing::Fixture fx;
        auto* screen = openStandardAddition(fx);
        QVERIFY(screen);
        QVERIFY2(keyboardIn(screen), qPrintable(keyboardHolder()));
        QVERIFY2(applicationKeyboardIn(screen), qPrintable(applicationKeyboard()));
        auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(box && box->window() == screen);
        box->clear();
        QVERIFY(typeOnServer(QStringLiteral("12")));
        QVERIFY2(boxHolds(box, QStringLiteral("12")), qPrintable(box->text()));

        screen->ui().mnuOption[2]->trigger();
        auto* table = fx.registry().findAs<tables::frmQSave>(QStringLiteral("frmQSave"));
        QVERIFY(table && table->isVisible());
        QVERIFY2(keyboardIn(table), qPrintable(keyboardHolder()));
        table->mnuBack->trigger();
        QVERIFY(!table->isVisible());
        QVERIFY2(keyboardIn(screen), qPrintable(keyboardHolder()));
        QVERIFY2(applicationKeyboardIn(screen), qPrintable(applicationKeyboard()));
        QCOMPARE(QApplication::focusWidget(), box);
        QVERIFY(typeOnServer(QStringLiteral("34")));
        QVERIFY2(boxHolds(box, QStringLiteral("1234")), qPrintable(box->text()));

        // Again: the table shown a second time and left before the program has seen
        // it come up. Qt then carries out its activation late, for a window already
        // hidden; the keyboard must stay with the screen, for X and for Qt alike.
        screen->ui().mnuOption[2]->trigger();
        QVERIFY(holdsUnseen([table] { return viewable(table); }));
        table->mnuBack->trigger();
        QVERIFY(!table->isVisible());
        QVERIFY2(holdsUnseen([screen] { return keyboardWindow() == xcb_window_t(screen->winId()); }),
                 qPrintable(keyboardHolder()));
        QVERIFY(xEventsHandled(screen));
        QVERIFY2(applicationKeyboardIn(screen), qPrintable(applicationKeyboard()));
        QCOMPARE(QApplication::focusWidget(), box);
        QVERIFY(typeOnServer(QStringLiteral("5")));
        QVERIFY2(boxHolds(box, QStringLiteral("12345")), qPrintable(box->text()));
    }

    // Help > Notes over a calculator, its second page and back, and the sheet's Back:
    // each window that goes hands the keyboard to the one in front.
    void keyboardReturnsAfterHelpSheetBack()
    {
        testing::Fixture fx;
        startAtIntroduction(fx);
        chooseFamily(fx, 2)->ui().cmdSub[2]->click();
        auto* calc = fx.registry().findAs<calculators::frmacft>(QStringLiteral("frmacft"));
        QVERIFY(calc);
        QVERIFY2(keyboardIn(calc), qPrintable(keyboardHolder()));
        QVERIFY2(applicationKeyboardIn(calc), qPrintable(applicationKeyboard()));
        calc->ui().cmbacion->setCurrentIndex(3);
        emit calc->ui().cmbacion->activated(3);
        auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(box && box == calc->ui().txtac[1]);
        box->clear();
        QVERIFY(typeOnServer(QStringLiteral("0.")));
        QVERIFY2(boxHolds(box, QStringLiteral("0.")), qPrintable(box->text()));

        calc->menus().mnuHelp[0]->trigger();
        auto* sheet = fx.registry().findAs<core::frminfo>(QStringLiteral("frminfo"));
        QVERIFY(sheet && sheet->isVisible());
        QVERIFY2(keyboardIn(sheet), qPrintable(keyboardHolder()));
        sheet->Image1->click();
        auto* page2 = fx.registry().findAs<core::frminfo2>(QStringLiteral("frminfo2"));
        QVERIFY(page2 && page2->isVisible());
        QVERIFY2(keyboardIn(page2), qPrintable(keyboardHolder()));
        page2->Image1->click();
        QVERIFY2(keyboardIn(sheet), qPrintable(keyboardHolder()));
        QVERIFY2(applicationKeyboardIn(sheet), qPrintable(applicationKeyboard()));

        sheet->cmdback->click();
        QVERIFY(!fx.registry().isLoaded(QStringLiteral("frminfo")));
        QVERIFY2(keyboardIn(calc), qPrintable(keyboardHolder()));
        QVERIFY2(applicationKeyboardIn(calc), qPrintable(applicationKeyboard()));
        QCOMPARE(QApplication::focusWidget(), box);
        QVERIFY(typeOnServer(QStringLiteral("05")));
        QVERIFY2(boxHolds(box, QStringLiteral("0.05")), qPrintable(box->text()));
    }

    // A window that goes while a message box asks leaves the keyboard with the
    // message; once it is answered the keyboard goes to the window in front.
    void windowGoingUnderMessageLeavesKeyboard()
    {
        testing::Fixture fx;
        auto* screen = openStandardAddition(fx);
        QVERIFY(screen);
        QVERIFY2(keyboardIn(screen), qPrintable(keyboardHolder()));
        screen->ui().mnuOption[2]->trigger();
        auto* table = fx.registry().findAs<tables::frmQSave>(QStringLiteral("frmQSave"));
        QVERIFY(table && table->isVisible());
        QVERIFY2(keyboardIn(table), qPrintable(keyboardHolder()));
        const testing::OnScreenPrompts real;
        bool boxKeptKeyboard = false;
        QString holder;
        QTimer::singleShot(0, [&] {
            QMessageBox* box = nullptr;
            (void)QTest::qWaitFor([&] {
                box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                return box && box->isVisible();
            }, 20000);
            if (!box || !keyboardIn(box))
                return;
            table->hide();
            QTest::qWait(300);
            boxKeptKeyboard = keyboardIn(box, 0) && QApplication::activeWindow() == box;
            holder = keyboardHolder();
            box->button(QMessageBox::Ok)->click();
        });
        plat::showMessage(QStringLiteral("Check the electrode."));
        QVERIFY2(boxKeptKeyboard, qPrintable(holder));
        QVERIFY2(keyboardIn(screen), qPrintable(keyboardHolder()));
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
            const testing::OnScreenPrompts real;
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

    // A wrong key typed on the server's keyboard into the conversion calculator: its
    // warning answered with Enter or a click on OK, BackSpace takes the key back and
    // the digit typed next follows the others.
    void keysPastWarning_data()
    {
        QTest::addColumn<bool>("click");
        QTest::newRow("Enter") << false;
        QTest::newRow("click") << true;
    }
    void keysPastWarning()
    {
        QFETCH(bool, click);
        testing::Fixture fx;
        auto* calc = openConversion(fx);
        QVERIFY(calc);
        QLineEdit* ppm = calc->ui().txtv[0];
        const testing::OnScreenPrompts real;
        const AnswersOnServer answers(click);
        QVERIFY(typeOnServer(QStringLiteral("12x")));
        QVERIFY2(boxHolds(ppm, QStringLiteral("12x")), qPrintable(ppm->text()));
        QCOMPARE(answers.texts, QStringList{QStringLiteral("Wrong data type, please re-enter")});
        QVERIFY2(applicationKeyboardIn(calc), qPrintable(applicationKeyboard()));
        QVERIFY2(keyboardIn(calc), qPrintable(keyboardHolder()));
        QVERIFY(tapOnServer(0xff08 /* BackSpace */));
        QVERIFY(typeOnServer(QStringLiteral("5")));
        QVERIFY2(boxHolds(ppm, QStringLiteral("125")), qPrintable(ppm->text()));
    }

    // Delete on the server's keyboard, which X gives the character 7Fh, in the
    // conversion calculator's ppm box: no warning, the character after the cursor
    // goes, and the keys typed next follow.
    void deleteTypesNothing()
    {
        testing::Fixture fx;
        auto* calc = openConversion(fx);
        QVERIFY(calc);
        QLineEdit* ppm = calc->ui().txtv[0];
        const testing::OnScreenPrompts real;
        // A warning, should one come up, is noted and answered, so the test goes on.
        const AnswersOnServer answers(false);
        QVERIFY(typeOnServer(QStringLiteral("12")));
        QVERIFY2(boxHolds(ppm, QStringLiteral("12")), qPrintable(ppm->text()));
        for (const xcb_keysym_t key : {0xff51u /* Left */, 0xffffu /* Delete */})
            QVERIFY(tapOnServer(key));
        QVERIFY2(boxHolds(ppm, QStringLiteral("1")), qPrintable(ppm->text()));
        QVERIFY(typeOnServer(QStringLiteral("5")));
        QVERIFY2(boxHolds(ppm, QStringLiteral("15")), qPrintable(ppm->text()));
        QCOMPARE(answers.texts, QStringList{});
        QVERIFY2(applicationKeyboardIn(calc), qPrintable(applicationKeyboard()));
    }

    // The calibration window's on-line reading dialog, chosen from the menu by keys,
    // a reading on show, left with a click on its Cancel: the keyboard is back in the
    // window's potential box, so the potential typed next lands there.
    void keyboardBackAfterOnLineCancelClicked()
    {
        testing::Fixture fx;
        testing::linearCalciumCalibration();
        auto& st = core::state();
        st.hw.ASD = 0;
        st.readings.AverageCount = 1;
        plat::windows().showModeless(QStringLiteral("fmISEcli"));
        auto* w = fx.registry().findAs<ise::fmISEcli>(QStringLiteral("fmISEcli"));
        QVERIFY(w);
        QVERIFY2(keyboardIn(w), qPrintable(keyboardHolder()));
        st.table.QuickSavePath = QLatin1String(core::kNotSavedPath);
        fx.registry().modalHandler = nullptr; // the real modal loop
        // The dialog is answered from its own event loop: a reading, then a click on Cancel.
        // A dialog that never gets the keyboard, or outlives the click, is closed by
        // the program after a long ceiling, so that a failure never hangs the run.
        bool clicked = false;
        QString stuck;
        QElapsedTimer shown, sinceClick;
        QTimer answer;
        answer.setInterval(20);
        connect(&answer, &QTimer::timeout, this, [&] {
            auto* d = qobject_cast<ise::frmPtset*>(QApplication::activeModalWidget());
            if (!d || !d->isVisible())
                return;
            if (!shown.isValid())
                shown.start();
            if (shown.hasExpired(20000)) {
                stuck = clicked ? QStringLiteral("the click left the dialog on show")
                                : QStringLiteral("the dialog never had the keyboard: ") + keyboardHolder();
                d->cmdset_Click(1);
                return;
            }
            if (!keyboardIn(d, 0))
                return;
            // A window manager may still be placing the dialog: a click that found
            // nothing is made again where Cancel then is.
            if (clicked) {
                if (sinceClick.hasExpired(2000)) {
                    clickOnServer(d->ui().cmdset[1]);
                    sinceClick.start();
                }
                return;
            }
            d->stopTimer();
            lnk::LinkService::instance().deliverFrame(97.5f, 75.0f, 1.0f, 75.0f);
            d->Timer1_Timer();
            clicked = clickOnServer(d->ui().cmdset[1]);
            sinceClick.start();
        });
        answer.start();
        // Potentiometry > OnLine Reading chosen from the keyboard, as the window opened:
        // no box of the window has had the keyboard before the series.
        const xcb_keycode_t alt = keyCodeOf(0xffe9 /* Alt_L */);
        QVERIFY(fakeKey(alt, true) && typeOnServer(QStringLiteral("p")) && fakeKey(alt, false));
        QVERIFY(QTest::qWaitFor([w] { return w->ui().mnupoten->menu()->isVisible(); }, 20000));
        QVERIFY(typeOnServer(QStringLiteral("o")));
        QVERIFY(QTest::qWaitFor([&] { return clicked || !stuck.isEmpty(); }, 60000));
        QVERIFY2(stuck.isEmpty(), qPrintable(stuck));
        QVERIFY(clicked);
        QVERIFY2(keyboardIn(w), qPrintable(keyboardHolder()));
        QVERIFY2(applicationKeyboardIn(w), qPrintable(applicationKeyboard()));
        QLineEdit* e = w->ui().txtT[0];
        QCOMPARE(QApplication::focusWidget(), e);
        QVERIFY(typeOnServer(QStringLiteral("118")));
        QVERIFY2(boxHolds(e, QStringLiteral("118")), qPrintable(e->text()));
    }

    // Hardware Setup with electrode 1's default emptied in °F, or typed over with a
    // letter, on the server's keyboard: Back asks for the default (Return answers),
    // the keyboard is back in the °F box with its text replaced by what is typed,
    // and Back keeps that temperature.
    void hardwareDefaultAskedFor_data()
    {
        QTest::addColumn<bool>("letter");
        QTest::newRow("°F emptied") << false;
        QTest::newRow("x typed over °F") << true;
    }
    void hardwareDefaultAskedFor()
    {
        QFETCH(bool, letter);
        testing::Fixture fx;
        plat::Form* intro = startAtIntroduction(fx, "[Hareware]\r\nChannel0=1\r\nChannel1=0\r\nChannel2=0\r\n"
                                                    "Channel3=1\r\nChannel4=0\r\nTemperature1=25\r\n"
                                                    "Temperature2=25\r\n");
        QVERIFY2(keyboardIn(intro), qPrintable(keyboardHolder()));
        fx.registry().modalHandler = nullptr; // the real modal loop
        const testing::OnScreenPrompts real;
        const xcb_keycode_t shift = keyCodeOf(0xffe1 /* Shift_L */);
        QStringList seen;
        bool handled = false;
        QTimer answer;
        answer.setInterval(20);
        connect(&answer, &QTimer::timeout, this, [&] {
            auto* w = qobject_cast<lnk::frmHware*>(QApplication::activeModalWidget());
            if (handled || !w || !w->isVisible())
                return;
            handled = true;
            const QPointer<lnk::frmHware> window = w;
            QLineEdit* celsius = w->txtC[0];
            QLineEdit* fahrenheit = w->txtC[2];
            if (!keyboardIn(w) || !clickUntil(fahrenheit, [&] { return QApplication::focusWidget() == fahrenheit; })) {
                seen << QStringLiteral("no keyboard: ") + keyboardHolder();
                w->cmdHware_Click(1);
                return;
            }
            if (letter) {
                (void)(tapOnServer(0xff57 /* End */) && fakeKey(shift, true) && tapOnServer(0xff50 /* Home */)
                       && fakeKey(shift, false) && typeOnServer(QStringLiteral("x")));
            } else {
                (void)tapOnServer(0xff57 /* End */);
                for (int i = 0; i < 4; ++i)
                    (void)tapOnServer(0xff08 /* BackSpace */);
            }
            const QString typed = letter ? QStringLiteral("x") : QString();
            (void)boxHolds(fahrenheit, typed);
            seen << QStringLiteral("°F '%1', °C %2").arg(fahrenheit->text(), celsius->text());
            const AnswersOnServer answers(false);
            (void)(clickOnServer(w->cmdHware[0])
                   && QTest::qWaitFor([&] {
                          return !answers.texts.isEmpty()
                                 && !qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                      }, 20000));
            seen << answers.texts;
            const bool back = window && keyboardIn(w) && applicationKeyboardIn(w)
                              && QTest::qWaitFor([&] { return QApplication::focusWidget() == fahrenheit; }, 5000);
            seen << (back ? QStringLiteral("keyboard in °F") : QStringLiteral("keyboard in ") + keyboardHolder());
            if (!back) {
                w->cmdHware_Click(1);
                return;
            }
            (void)(typeOnServer(QStringLiteral("25")) && boxHolds(fahrenheit, QStringLiteral("25")));
            seen << QStringLiteral("°F '%1', °C %2").arg(fahrenheit->text(), celsius->text());
            const bool closed = clickUntil(w->cmdHware[0], [window] { return !window || !window->isVisible(); });
            seen << (closed ? QStringLiteral("Back") : QStringLiteral("still open: ") + answers.texts.join('|'));
        });
        answer.start();
        auto* hardware = qobject_cast<navigation::frmtxt*>(intro)->ui().cmdMain[3];
        QVERIFY(clickUntil(hardware, [&] { return handled; }));
        QVERIFY(QTest::qWaitFor([&] { return !fx.registry().isLoaded(QStringLiteral("frmHware")); }, 20000));
        answer.stop();
        QCOMPARE(seen, (QStringList{QStringLiteral("°F '%1', °C -17.8").arg(letter ? "x" : ""),
                                    QStringLiteral("You need to select the temperature channel or input a default "
                                                   "for the electrode 1"),
                                    QStringLiteral("keyboard in °F"), QStringLiteral("°F '25', °C -3.9"),
                                    QStringLiteral("Back")}));
        QCOMPARE(core::state().hw.DefaultTemperatures[1], QStringLiteral("-3.9"));
        QVERIFY(fx.readFile(QStringLiteral("OMBRI.ini")).contains("\r\nTemperature1=-3.9\r\n"));
        QVERIFY2(keyboardIn(intro), qPrintable(keyboardHolder()));
    }
};

PELLARO_TEST(DesktopKeyboardTest);
#include "tst_desktop.moc"
