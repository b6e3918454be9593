/*
 * Qt Test cases that open the application's windows in a fixture at chosen screen sizes and check
 * their geometry. windowWhole runs every entry of layouts() at every size from screenSizes(). For
 * each run, before seeds the shared core::state(), the window is shown modelessly and looked up in
 * the form registry, and after drives it into the layout. Then layoutFaults, the entry's drawing
 * check and the window's expected share of the screen add fault lines. The other slots each check
 * one placement: the reading dialog, graph zoom, table cells, warning boxes and the save question.
 * A scripted prompt must be expected before the call that raises it.
 */
#include "addition/knownaddition.h"
#include "addition/windows/additionscreen.h"
#include "core/forms.h"
#include "core/state.h"
#include "core/windows/frmKARV.h"
#include "ise/calibration.h"
#include "ise/graph.h"
#include "ise/windows/fmISEcli.h"
#include "ise/windows/frmPtset.h"
#include "link/windows/frmHware.h"
#include "link/windows/frmPortSettings.h"
#include "navigation/menu.h"
#include "navigation/windows/frmenu.h"
#include "ph/windows/frmPHSe.h"
#include "platform/qt/qtprompts.h"
#include "platform/system.h"
#include "tests/common/testsupport.h"
#include "tests/layout/layoutcheck.h"
#include "recording/recgraph.h"
#include "platform/qt/twipscanvas.h"
#include "tables/windows/frmMsg.h"
#include "tables/windows/frmQSave.h"
#include "platform/qt/datagrid.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QStyle>
#include <QDir>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <QPushButton>
#include <functional>

using layouttest::Allowed;

namespace {

// One row of windowWhole: a window, a label, and the hooks that put the window into one layout.
struct Layout {
    // Name given to showModeless and to the registry lookup.
    const char* window;
    // Row label, also part of the screenshot file name.
    const char* name;
    std::function<void()> before;            // shared state before the window loads
    std::function<void(plat::Form*)> after;  // brings the shown window into the layout
    Allowed allowed = {};                    // overlaps the design intends
    std::function<QStringList(plat::Form*)> drawing = {}; // controls over what the window draws
};

// Calcium, four points, as a new calibration waiting for the window.
void newIseCalibration()
{
    // Index 0 of each calibration array is unused; the four points sit at 1 to 4. LogC is the
    // base-10 log of the molar value, and each ppm value is the molar value times 40078, so 1e-4 M
    // gives 4.0078.
    auto& st = core::state();
    auto& cal = st.ise;
    st.hw.IonIndex = 3;
    cal.CalibrationCount = 4;
    cal.CalibrationLogC = {0, -4, -3, -2, -1};
    cal.CalibrationMv = {0, -12.5f, 16.8f, 45.9f, 74.2f};
    cal.CalibrationMolar = {0, 1e-4f, 1e-3f, 1e-2f, 1e-1f};
    cal.CalibrationPpm = {0, 4.0078f, 40.078f, 400.78f, 4007.8f};
    cal.LogCRangeIndex = 3;
    cal.MvRangeIndex = 2;
    cal.CalibrationTemperature = QStringLiteral("25");
    cal.NewCalibrationTemperature = QStringLiteral("25");
    st.nav.ReturnFlag = 1;
}

ise::fmISEcli* calibrationWindow(plat::Form* f) { return qobject_cast<ise::fmISEcli*>(f); }

void calibrationShown(plat::Form* f)
{
    // The window must already be shown and registered.
    ise::fmISEcli* w = calibrationWindow(f);
    w->Activate();
    // The first move asks to save; a cancelled file dialog still shows the option hint.
    testing::prompts().expectMessage(QStringLiteral("Would you like to save the calibration"), plat::Answer::Yes);
    testing::prompts().expectSaveFile(QString());
    w->MouseMove();
    w->mnupoten_Opened();
    // QVERIFY only returns from this helper, so a caller carries on after a failure here.
    QVERIFY(w->ui().lblmsg->isVisible());
}

void keyboardPotentiometry(plat::Form* f)
{
    calibrationShown(f);
    core::state().table.QuickSavePath = QStringLiteral("-999");
    // Builds on calibrationShown, then opens potentiometry with argument 0.
    calibrationWindow(f)->mnuPotentiometry_Click(0);
}

void phFamily() { core::state().nav.PhMode = -1; }

// A pH recording as its set-up starts it, without a live file.
void phRecording()
{
    phFamily();
    core::state().hw.ChannelEnabled[0] = 1;
    core::state().nav.MethodIndex = core::method::Ph;
    core::state().nav.PhStage[3] = 1;
    // The set-up window is shown, then fetched from the registry so its OK button can be driven.
    plat::windows().showModeless(QStringLiteral("frmPHSe"));
    auto* setup = plat::FormRegistry::instance().findAs<ph::frmPHSe>(QStringLiteral("frmPHSe"));
    QVERIFY(setup);
    // Queued before the two OK clicks, so the save question they raise is declined.
    testing::prompts().expectMessage(
        QStringLiteral("Would you like to save your data in a file while you are measuring"), plat::Answer::No);
    setup->cmdOK_Click();
    setup->cmdOK_Click();
    core::state().table.TableInUse = 0;
}

// Both electrodes and their sensors in use and calibrated.
void phTwoElectrodes()
{
    phFamily();
    auto& st = core::state();
    st.hw.ChannelEnabled = {1, 0, 1, 1, 1};
    // Electrodes 1 and 2 index these arrays directly, leaving index 0 untouched; each gets two
    // calibration points at 25 degrees.
    for (int e = 1; e <= 2; ++e) {
        st.ph.PhPointCount[std::size_t(e)] = 2;
        auto& pts = e == 1 ? st.ph.PhPoints1 : st.ph.PhPoints2;
        pts[1] = {0.0f, 7.0f, 4.0f};
        pts[2] = {0.0f, 0.0f, 177.0f};
        st.ph.PhCalTemperature[std::size_t(e)] = 25.0f;
    }
}

// An ISE recording as its set-up starts it through the calibration window, without
// a live file.
void iseRecording()
{
    newIseCalibration();
    auto& st = core::state();
    // Only channel 1 is enabled, and the ReturnFlag set by newIseCalibration goes back to 0 for
    // this path.
    st.hw.ChannelEnabled = {0, 1, 0, 0, 0};
    st.nav.ReturnFlag = 0;
    st.calInfo.CalDateTime = QStringLiteral("14/12/2026 09:00");
    st.nav.PhMode = 0;
    st.nav.MethodIndex = core::method::IseCalibration;
    plat::windows().showModeless(QStringLiteral("frmPHSe"));
    auto& registry = plat::FormRegistry::instance();
    auto* setup = registry.findAs<ph::frmPHSe>(QStringLiteral("frmPHSe"));
    QVERIFY(setup);
    setup->cmdOK_Click();
    setup->cmdOK_Click();
    // Two OK clicks on the set-up lead into the calibration window, which must now be registered.
    auto* cal = registry.findAs<ise::fmISEcli>(QStringLiteral("fmISEcli"));
    QVERIFY(cal);
    testing::prompts().expectMessage(
        QStringLiteral("Would you like to use this calibration and start the Continuous Recording"), plat::Answer::Yes);
    // Answering Yes returns to the set-up, which is looked up again and must exist.
    cal->MouseMove();
    setup = registry.findAs<ph::frmPHSe>(QStringLiteral("frmPHSe"));
    QVERIFY(setup);
    testing::prompts().expectMessage(
        QStringLiteral("Would you like to save your data in a file while you are measuring"), plat::Answer::No);
    // The final OK, with the save question declined, completes the set-up.
    setup->cmdOK_Click();
    st.table.TableInUse = 0;
}

// A sample measured far from its expected value: the result and the two-line
// verdict on show, the save question declined.
void additionResult(plat::Form* f)
{
    auto* w = qobject_cast<addition::AdditionScreen*>(f);
    // Pairs of text-box index and text; each is typed and then confirmed with key code 13, a
    // carriage return.
    const std::pair<int, const char*> entries[] = {{0, "10"}, {3, "1"}, {8, "100"}, {9, "10"},
                                                    {14, "100"}, {15, "110"}, {1, "25"}};
    for (const auto& [k, t] : entries) {
        w->txtbox_Change(k, QString::fromLatin1(t));
        w->txtbox_KeyPress(k, 13);
    }
    // Calculate raises the save question, which is declined; the comment label must then read
    // kRepeat.
    testing::prompts().expectMessage(addition::kSaveQuestion, plat::Answer::No);
    w->Calculate_Click();
    QCOMPARE(w->ui().labcomet->text(), addition::kRepeat);
}

void menuFor(plat::Form* f, navigation::MenuFamily family)
{
    // Rearranges the menu window into the layout menuLayoutFor gives for one family.
    qobject_cast<navigation::frmenu*>(f)->PrepareForFamily(navigation::menuLayoutFor(family));
}

QRect pixels(const QRect& twips)
{
    // Integer division truncates: with t twips per pixel, a width of 2t + 1 twips gives 2 pixels.
    const int t = plat::kTwipsPerPixel;
    return QRect(twips.x() / t, twips.y() / t, twips.width() / t, twips.height() / t);
}

// The calibration graph (axes, their labels and the LogC title) stays clear of
// every control but the hint label, which the user moves about over it.
QStringList controlsOverGraph(plat::Form* f)
{
    const ise::fmISEcli* w = calibrationWindow(f);
    plat::TwipsCanvas* canvas = w->ui().canvas;
    const double zoom = canvas->zoom();
    // Twip lengths are scaled by the canvas zoom before becoming pixels, so the checked areas
    // follow a grown graph.
    auto grown = [zoom](double twips) { return int(twips * zoom); };
    const QString title = ise::logCAxisTitle(core::state().hw.IonIndex);
    const QFontMetrics fm(plat::designFont(QStringLiteral("MS Sans Serif"), 12, true));
    // The graph area runs from the canvas origin to the box's right edge plus 100 scaled twips,
    // and to its bottom plus 150 twips added after scaling. The axis title starts at a scaled twip
    // point and is as wide and high as its text in the bold size-12 design font.
    const QRect drawn[] = {
        pixels(QRect(0, 0, grown(ise::kBoxRight + 100), grown(ise::kBoxBottom) + 150)),
        QRect(pixels(QRect(grown(8400), grown(5930), 0, 0)).topLeft(),
              QSize(fm.horizontalAdvance(title), fm.height())),
    };
    QStringList faults;
    for (QObject* o : canvas->children()) {
        auto* c = qobject_cast<QWidget*>(o);
        // The hint label is exempt, as are non-widget children and hidden ones.
        if (!c || c == w->ui().lblmsg || !c->isVisibleTo(canvas))
            continue;
        // Each control is tested against both areas, so one control can add two faults.
        for (const QRect& r : drawn)
            if (c->geometry().intersects(r))
                faults << QStringLiteral("%1 (%2,%3 %4x%5) over the graph")
                              .arg(layouttest::controlName(c))
                              .arg(c->x()).arg(c->y()).arg(c->width()).arg(c->height());
    }
    return faults;
}

// Back and Exit stand clear of the panels and frames above them, not edge to edge.
QStringList buttonsApartFromFrames(plat::Form* f)
{
    auto* w = qobject_cast<lnk::frmHware*>(f);
    QStringList faults;
    // Buttons and frames are siblings under the first button's parent. Each button's rectangle
    // grows by 3 px on every side, so a visible frame closer than that is a fault.
    QWidget* body = w->cmdHware[0]->parentWidget();
    for (QPushButton* b : w->cmdHware)
        for (QObject* o : body->children()) {
            auto* frame = qobject_cast<QFrame*>(o);
            if (!frame || !frame->isVisibleTo(body))
                continue;
            const QRect around = b->geometry().adjusted(-3, -3, 3, 3);
            if (around.intersects(frame->geometry()))
                faults << QStringLiteral("%1 (%2,%3 %4x%5) touches %6 (%7,%8 %9x%10)")
                              .arg(layouttest::controlName(b)).arg(b->x()).arg(b->y()).arg(b->width()).arg(b->height())
                              .arg(layouttest::controlName(frame)).arg(frame->x()).arg(frame->y())
                              .arg(frame->width()).arg(frame->height());
        }
    return faults;
}

// The port list and the bit-rate list show their longest entries whole.
QStringList portListsWhole(plat::Form* f)
{
    auto* w = qobject_cast<lnk::frmPortSettings*>(f);
    QStringList faults;
    // Each list is paired with the entry that must fit: the port list with absentEntry(16), the
    // bit-rate list with 115200.
    const std::pair<QComboBox*, QString> lists[] = {{w->cboPort, lnk::absentEntry(16)},
                                                    {w->cboBitRate, QStringLiteral("115200")}};
    for (const auto& [list, longest] : lists) {
        // A throwaway combo box with the same font and only that entry gives the width the entry
        // needs; its size hint is compared with the real list's width.
        QComboBox probe;
        probe.setFont(list->font());
        probe.addItem(longest);
        if (probe.sizeHint().width() > list->width())
            faults << QStringLiteral("\"%1\" needs %2 px, the list has %3")
                          .arg(longest).arg(probe.sizeHint().width()).arg(list->width());
    }
    return faults;
}

const QList<Layout>& layouts()
{
    // The viewed text covers the splash captions.
    Allowed viewerOverSplash;
    // controlName cuts captions to 24 characters, hence the clipped last caption; each of these
    // labels may lie under the viewer.
    for (const char* caption : {"K A R V", "Pellaro", "Version 0.1", "Ion, pH and redox measur"})
        viewerOverSplash.insert({QStringLiteral("QLabel \"%1\"").arg(QLatin1String(caption)),
                                 QStringLiteral("QPlainTextEdit")});
    // The reference and serial-number captions of a calibration lie under the
    // calibration box, which carries their values.
    const Allowed tableHeader = {{QStringLiteral("QLabel \"Ref. :\""), QStringLiteral("QPlainTextEdit")},
                                 {QStringLiteral("QLabel \"ISE Serial No.\""), QStringLiteral("QPlainTextEdit")}};
    // Built once, on the first call. Data rows store indices into it, so its order fixes which
    // entry each row runs.
    static const QList<Layout> list = {
        {"frmKARV", "splash", {}, [](plat::Form* f) { qobject_cast<core::frmKARV*>(f)->PrepareAsSplash(); }, {}},
        {"frmKARV", "about", {}, [](plat::Form* f) { qobject_cast<core::frmKARV*>(f)->PrepareAsAboutBox(); }, {}},
        {"frmKARV", "text viewer", {},
         [](plat::Form* f) {
             // Eighty repeated lines fill the viewer with text.
             qobject_cast<core::frmKARV*>(f)->PrepareAsTextViewer(
                 QStringLiteral("Hardware set-up\r\n").repeated(80));
         },
         viewerOverSplash},
        {"frmtxt", "introduction", {}, {}, {}},
        {"frmenu", "pH family", {}, [](plat::Form* f) { menuFor(f, navigation::MenuFamily::Ph); }, {}},
        {"frmenu", "ISE family", {}, [](plat::Form* f) { menuFor(f, navigation::MenuFamily::Ise); }, {}},
        {"frmenu", "calculators", {}, [](plat::Form* f) { menuFor(f, navigation::MenuFamily::Utilities); }, {}},
        {"frminfo", "help sheet", {}, {}, {}},
        {"frminfo2", "second page", {}, {}, {}},
        {"frmHware", "hardware", {}, {}, {}, buttonsApartFromFrames},
        {"frmHware", "hardware, ISE electrode and sensor 1",
         [] { core::state().hw.ChannelEnabled = {0, 1, 0, 1, 0}; },
         [](plat::Form* f) { qobject_cast<lnk::frmHware*>(f)->Chkchl[2]->click(); }, {}, buttonsApartFromFrames},
        {"frmHware", "hardware, pH electrode 1", [] { core::state().hw.ChannelEnabled = {1, 0, 1, 1, 0}; }, {}, {},
         buttonsApartFromFrames},
        {"frmInput", "custom ion", {}, {}, {}},
        // As the hardware configuration shows it: at its normal size.
        {"frmPortSettings", "port set-up", [] { QVERIFY(lnk::frmPortSettings::PrepareForModalShow()); },
         [](plat::Form* f) {
             // Its design state is minimized; a window manager may report that
             // state late, after the window is shown.
             QTest::qWait(100);
             // The window is asked to show at its normal size, then given up to ten seconds to
             // leave the minimized state; windowWhole fails if it stays minimized.
             qobject_cast<lnk::frmPortSettings*>(f)->showOrdinary(true);
             QTest::qWaitFor([f] { return !(f->windowState() & Qt::WindowMinimized); }, 10000);
         },
         {}, portListsWhole},
        {"frmQSave", "ISE table", {}, {}, tableHeader},
        {"frmQSave", "pH table", [] { phFamily(); core::state().nav.ActiveFormNumber = 6; }, {}, tableHeader},
        {"frmQSave", "sample addition table", [] { core::state().nav.ActiveFormNumber = 22; }, {}, tableHeader},
        {"frmQSave", "standard addition table", [] { core::state().nav.ActiveFormNumber = 23; }, {}, tableHeader},
        {"frmMsg", "sample number", {}, {}, {}},
        {"fmISEcli", "start", {}, {}, {}, controlsOverGraph},
        {"fmISEcli", "calibration", newIseCalibration, calibrationShown, {}, controlsOverGraph},
        {"fmISEcli", "keyboard potentiometry", newIseCalibration, keyboardPotentiometry, {}, controlsOverGraph},
        {"fmpaidat", "calibration point", {}, {}, {}},
        {"frmknosp", "known slope", {}, {}, {}},
        {"frmPtset", "reading", {}, {}, {}},
        {"frmsetup", "calibration set-up", {}, {}, {}},
        {"frmPHSe", "pH calibration",
         [] {
             // pH family, pH method and stage 1, with channels 0 and 3 enabled, before the set-up
             // is arranged as a pH calibration.
             phFamily();
             core::state().nav.MethodIndex = core::method::Ph;
             core::state().nav.PhStage[1] = 1;
             core::state().hw.ChannelEnabled[0] = 1;
             core::state().hw.ChannelEnabled[3] = 1;
         },
         [](plat::Form* f) { qobject_cast<ph::frmPHSe*>(f)->ArrangeAsPhCalibration(); }, {}},
        {"frmPHSe", "pH recording set-up",
         [] {
             phFamily();
             core::state().nav.MethodIndex = core::method::Ph;
             core::state().nav.PhStage[3] = 1;
         },
         {}, {}},
        {"frmPHSe", "ISE recording set-up", [] { core::state().nav.PhMode = 0; }, {}, {}},
        {"frmPHMe", "pH recording", phRecording, {}, {}},
        {"frmPHMe", "ISE recording", iseRecording, {}, {}},
        {"frmPset", "buffer", {}, {}, {}},
        {"frmDsply", "pH display", phFamily, {}, {}},
        {"frmDsply", "pH display, two electrodes", phTwoElectrodes, {}, {}},
        {"frmSampa", "sample addition", {}, {}, {}},
        {"frmSampa", "sample addition result",
         [] {
             // The calibration details an addition result reads; additionTableCellsWhole and
             // additionWarningsClearOfVerdict set the same values.
             auto& st = core::state();
             st.hw.IonIndex = 3;
             st.ise.ElectrodeSlope = 59.16f;
             st.calInfo.CalTemperature = QStringLiteral("25");
             st.calInfo.CalDateTime = QStringLiteral("01/02/2003 10:20");
         },
         additionResult, {}},
        {"frmStanad01", "standard addition", {}, {}, {}},
        {"frmacft", "activity coefficients", {}, {}, {}},
        {"frmcnvs", "conversion", {}, {}, {}},
        {"frmselity", "selectivity", {}, {}, {}},
    };
    return list;
}

// The screen sizes of laboratory PCs; a run for screenshots may name others.
QList<QSize> screenSizes()
{
    // A value such as 1366x768,1280x1024 gives those two sizes; a part with no number on one side
    // of the x yields 0 there.
    const QString fromEnv = qEnvironmentVariable("PELLARO_LAYOUT_SIZES");
    if (fromEnv.isEmpty())
        return {{1024, 768}, {1920, 1080}};
    QList<QSize> out;
    for (const QString& s : fromEnv.split(QLatin1Char(',')))
        out << QSize(s.section(QLatin1Char('x'), 0, 0).toInt(), s.section(QLatin1Char('x'), 1, 1).toInt());
    return out;
}

// The screen's size, given in pixels.
void setScreenPixels(const QSize& screen)
{
    // Screen sizes reach the platform layer in twips, so pixels are multiplied by kTwipsPerPixel.
    plat::setScreenTwips(plat::ScreenTwips{screen.width() * plat::kTwipsPerPixel,
                                           screen.height() * plat::kTwipsPerPixel});
}

// Both addition screens at the smallest and the largest common screen size.
void additionScreensAtBothEnds()
{
    // Shared data for two slots: four rows, each addition window at 1024x768 and at 1920x1080.
    QTest::addColumn<QString>("window");
    QTest::addColumn<QSize>("screen");
    for (const QSize& s : {QSize(1024, 768), QSize(1920, 1080)}) {
        QTest::addRow("sample addition %dx%d", s.width(), s.height()) << "frmSampa" << s;
        QTest::addRow("standard addition %dx%d", s.width(), s.height()) << "frmStanad01" << s;
    }
}

} // namespace

// Each slot pair follows Qt Test's data-driven form: the _data slot adds named rows and the test
// slot reads them with QFETCH.
class LayoutTest : public QObject {
    Q_OBJECT
private slots:
    // Every window in each of its layouts lies whole on the screen: its controls
    // inside it, none over another, every caption readable.
    void windowWhole_data()
    {
        // Every size is crossed with every layout, and rows are named like "frmKARV splash
        // 1024x768".
        QTest::addColumn<int>("index");
        QTest::addColumn<QSize>("screen");
        for (const QSize& s : screenSizes())
            for (int i = 0; i < layouts().size(); ++i)
                QTest::addRow("%s %s %dx%d", layouts()[i].window, layouts()[i].name, s.width(), s.height())
                    << i << s;
    }

    void windowWhole()
    {
        QFETCH(int, index);
        QFETCH(QSize, screen);
        const Layout& l = layouts()[index];
        // The fixture comes first, then the screen size, so before() and the window both run
        // inside it at the chosen size.
        testing::Fixture fx;
        setScreenPixels(screen);
        if (l.before)
            l.before();
        const QString name = QString::fromLatin1(l.window);
        // Any modal form raised while the window loads goes to a handler that does nothing.
        fx.registry().modalHandler = [](plat::Form*) {};
        plat::windows().showModeless(name);
        plat::Form* f = fx.registry().find(name);
        QVERIFY(f);
        if (l.after)
            l.after(f);
        // Queued events are delivered so the checks read geometry after them.
        QCoreApplication::processEvents();
        QVERIFY(f->isVisible());
        // A minimized window is not on the screen: its layout would not be seen.
        QVERIFY(!(f->windowState() & Qt::WindowMinimized));

        const QRect screenRect(QPoint(0, 0), screen);
        // The window's own rectangle must fit on the chosen screen before its contents are
        // checked.
        QVERIFY2(screenRect.contains(f->geometry()), qPrintable(QStringLiteral("window off the screen")));
        QStringList faults = layouttest::layoutFaults(f, l.allowed);
        // Only layouts that name a drawing check add its faults.
        if (l.drawing)
            faults << l.drawing(f);

        const QString shots = qEnvironmentVariable("PELLARO_SHOTS");
        if (!shots.isEmpty()) {
            // With PELLARO_SHOTS set, a picture is saved to that folder under a name like
            // "1024x768 frmKARV splash.png"; the faults are still checked.
            QDir().mkpath(shots);
            QString file = QStringLiteral("%1/%2x%3 %4 %5.png")
                               .arg(shots).arg(screen.width()).arg(screen.height())
                               .arg(name, QString::fromLatin1(l.name));
            QTest::qWait(300);
            QScreen* s = QGuiApplication::primaryScreen();
            // On the offscreen platform, or with no screen, only the window is grabbed; otherwise
            // the whole screen is, through window id 0.
            QPixmap p = qEnvironmentVariable("QT_QPA_PLATFORM") == QLatin1String("offscreen") || !s
                ? f->grab() : s->grabWindow(0);
            p.save(file);
        }
        // The working screens take their share of the screen, centred; the dialogs
        // keep their designed size.
        const QStringList at81 = {QStringLiteral("frmKARV"), QStringLiteral("frmtxt")};
        const QStringList dialogs = {QStringLiteral("fmpaidat"), QStringLiteral("frmknosp"), QStringLiteral("frmMsg"),
                                     QStringLiteral("frmPset"),  QStringLiteral("frmPtset"), QStringLiteral("frmInput"),
                                     QStringLiteral("frmPortSettings")};
        if (!dialogs.contains(name)) {
            // At 1024x768 with 0.82, the width is about 839.7 px, rounded to 840, and the height
            // about 629.8, rounded to 630. The left edge is (1024 − 839.7) / 2 ≈ 92 and the top
            // (768 − 629.8) / 2 ≈ 69. Sizes are rounded to whole twips first.
            const double fraction = at81.contains(name) ? 0.81 : 0.82;
            const int t = plat::kTwipsPerPixel;
            const int w = int(screen.width() * t * fraction + 0.5), h = int(screen.height() * t * fraction + 0.5);
            const QRect expected(qRound(double(screen.width() * t - w) / 2 / t), qRound(double(screen.height() * t - h) / 2 / t),
                                 qRound(double(w) / t), qRound(double(h) / t));
            if (f->geometry() != expected)
                faults << QStringLiteral("window at %1,%2 %3x%4, not its share of the screen")
                              .arg(f->x()).arg(f->y()).arg(f->width()).arg(f->height());
        }
        // Each fault is logged on its own line before the single verdict that gives their count.
        for (const QString& fault : faults)
            qWarning("%s", qPrintable(fault));
        QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 layout faults").arg(faults.size())));
    }

    // The on-line reading dialog of direct potentiometry covers neither the sample
    // boxes nor the calibration list it fills and reads.
    void readingDialogClearOfBoxes_data()
    {
        QTest::addColumn<QSize>("screen");
        for (const QSize& s : {QSize(1024, 768), QSize(1366, 768), QSize(1280, 1024), QSize(1920, 1080)})
            QTest::addRow("%dx%d", s.width(), s.height()) << s;
    }

    void readingDialogClearOfBoxes()
    {
        QFETCH(QSize, screen);
        testing::Fixture fx;
        setScreenPixels(screen);
        newIseCalibration();
        core::state().hw.ASD = -1;
        plat::windows().showModeless(QStringLiteral("fmISEcli"));
        auto* w = fx.registry().findAs<ise::fmISEcli>(QStringLiteral("fmISEcli"));
        QVERIFY(w);
        calibrationShown(w);
        core::state().table.QuickSavePath = QStringLiteral("-999");
        int shown = 0;
        // The handler runs for each modal form. The form must be a frmPtset lying fully on screen
        // and clear, in global coordinates, of the calibration list and every sample box and
        // label. It is then answered with cmdset_Click(1).
        fx.onModal([&](plat::Form* f) {
            auto* d = qobject_cast<ise::frmPtset*>(f);
            QVERIFY(d);
            ++shown;
            const QRect dialog = d->frameGeometry();
            QVERIFY(QRect(QPoint(0, 0), screen).contains(dialog));
            QList<QWidget*> covered{w->ui().lstCli};
            for (QLineEdit* t : w->ui().txtT)
                covered << t;
            for (QLabel* l : w->ui().LabelL)
                covered << l;
            for (QWidget* c : covered)
                QVERIFY2(!dialog.intersects(QRect(c->mapToGlobal(QPoint(0, 0)), c->size())),
                         qPrintable(layouttest::controlName(c)));
            d->cmdset_Click(1);
        });
        w->mnuPotentiometry_Click(1);
        // The potentiometry click must raise exactly one reading dialog.
        QCOMPARE(shown, 1);
    }

    // The calibration graph and the recording graph grow with their window on a
    // larger screen (the same drawing on a larger box) and keep their designed size
    // on 1024 x 768 and on a wider screen of that height.
    void graphsUseTheWindow_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<double>("minShare"); // of the window's area
        QTest::addColumn<bool>("designed");
        for (const char* w : {"fmISEcli", "frmPHMe"}) {
            // Rows 768 pixels high demand the designed zoom of exactly 1.0; taller screens demand
            // that the graph cover at least the given share of the window's area.
            QTest::addRow("%s 1024x768", w) << w << QSize(1024, 768) << 0.0 << true;
            QTest::addRow("%s 1366x768", w) << w << QSize(1366, 768) << 0.0 << true;
            QTest::addRow("%s 1280x1024", w) << w << QSize(1280, 1024) << 0.24 << false;
            QTest::addRow("%s 1920x1080", w) << w << QSize(1920, 1080) << 0.28 << false;
        }
    }

    void graphsUseTheWindow()
    {
        QFETCH(QString, window);
        QFETCH(QSize, screen);
        QFETCH(double, minShare);
        QFETCH(bool, designed);
        testing::Fixture fx;
        setScreenPixels(screen);
        fx.registry().modalHandler = [](plat::Form*) {};
        plat::TwipsCanvas* canvas = nullptr;
        QRectF graph; // twips of the canvas's drawing, as designed
        // A point of the graph's frame the drawing puts there, twips.
        QPointF frame;
        int lineColour = 0;
        plat::Form* f = nullptr;
        if (window == QLatin1String("fmISEcli")) {
            newIseCalibration();
            plat::windows().showModeless(window);
            f = fx.registry().find(window);
            calibrationShown(f);
            canvas = calibrationWindow(f)->ui().canvas;
            graph = QRectF(QPointF(ise::kBoxLeft, ise::kBoxTop), QPointF(ise::kBoxRight, ise::kBoxBottom));
            frame = QPointF((ise::kBoxLeft + ise::kBoxRight) / 2, ise::kBoxBottom); // the LogC axis
            lineColour = 0;
        } else {
            phRecording();
            f = fx.registry().find(window);
            QVERIFY(f);
            // The recording graph is the second TwipsCanvas child; value(1) gives null when there
            // is none, which the later QVERIFY catches.
            canvas = f->findChildren<plat::TwipsCanvas*>().value(1);
            graph = QRectF(0, 0, recording::kGraphWidth, recording::kGraphHeight);
            // The grid point sits at half the graph's height.
            frame = QPointF(853.0 * 5, recording::kGraphHeight / 2); // a dotted grid line
            lineColour = recording::kGridColour;
        }
        QVERIFY(f && canvas);
        QCoreApplication::processEvents();
        const double zoom = canvas->zoom();
        // Design twips times zoom, divided by twips per pixel, give the graph's size in pixels.
        const QSizeF shown = graph.size() * zoom / plat::kTwipsPerPixel;
        // An 800x600 px graph in a 1600x1000 window gives 480000 / 1600000 = 0.30, enough for the
        // 0.28 row.
        const double share = shown.width() * shown.height() / (f->width() * f->height());
        qInfo("%s at %dx%d: zoom %.2f, graph %.0fx%.0f px, %.1f %% of the window", qPrintable(window),
              screen.width(), screen.height(), zoom, shown.width(), shown.height(), 100 * share);
        if (designed)
            QCOMPARE(zoom, 1.0);
        else
            QVERIFY2(share >= minShare, qPrintable(QString::number(share)));
        // The drawing itself is on the larger box: the frame's line is where the
        // zoom puts it (give or take a pixel of rounding, and a dot's gap).
        const QPoint at = (frame * zoom / plat::kTwipsPerPixel).toPoint();
        // The expected pixel must lie inside the canvas before its neighbourhood is read.
        QVERIFY(canvas->rect().contains(at));
        bool found = false;
        // Only RGB is compared: masking with 0xFFFFFF drops the alpha byte on both sides.
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -4; dy <= 4; ++dy)
                found = found || (canvas->image().pixel(at + QPoint(dx, dy)) & 0xFFFFFF) == (plat::paletteRgb(lineColour) & 0xFFFFFF);
        QVERIFY(found);
    }

    // The data table of an addition screen shows every cell of a saved row whole,
    // as the other layouts do.
    void additionTableCellsWhole_data()
    {
        additionScreensAtBothEnds();
    }

    void additionTableCellsWhole()
    {
        QFETCH(QString, window);
        QFETCH(QSize, screen);
        testing::Fixture fx;
        setScreenPixels(screen);
        auto& st = core::state();
        st.hw.IonIndex = 3;
        st.ise.ElectrodeSlope = 59.16f;
        st.calInfo.CalTemperature = QStringLiteral("25");
        st.calInfo.CalDateTime = QStringLiteral("01/02/2003 10:20");
        plat::windows().showModeless(window);
        auto* w = fx.registry().findAs<addition::AdditionScreen>(window);
        QVERIFY(w);
        // Same entries as additionResult, except that box 8 gets 10.
        const std::pair<int, const char*> entries[] = {{0, "10"}, {3, "1"}, {8, "10"}, {9, "10"},
                                                        {14, "100"}, {15, "110"}, {1, "25"}};
        for (const auto& [k, t] : entries) {
            w->txtbox_Change(k, QString::fromLatin1(t));
            w->txtbox_KeyPress(k, 13);
        }
        // The save question is answered Yes and the file dialog cancelled. The sample-name dialog
        // that follows is filled with Sample 12 and confirmed, so a row reaches the table.
        testing::prompts().expectMessage(addition::kSaveQuestion, plat::Answer::Yes).expectSaveFile(QString());
        fx.onModal([](plat::Form* f) {
            auto* m = qobject_cast<tables::frmMsg*>(f);
            QVERIFY(m);
            m->Text1->setText(QStringLiteral("Sample 12"));
            m->Command1_Click(0);
        });
        w->Calculate_Click();
        VERIFY_PROMPTS_DONE();
        w->mnuOption_Click(2); // View Data Table
        QCoreApplication::processEvents();
        auto* table = fx.registry().findAs<tables::frmQSave>(QStringLiteral("frmQSave"));
        QVERIFY(table && table->isVisible());
        plat::QtDataGrid* grid = table->Grid1;
        QVERIFY(grid->model()->rowCount() >= 1);
        // A cell's text is drawn inside the cell less its grid line and the style's
        // text margins, and elided when it is wider.
        const int margin = grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
        QStringList cut;
        // Column 0 is skipped; every other cell of every row is checked.
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            for (int c = 1; c < grid->model()->columnCount(); ++c) {
                const QString text = grid->model()->index(r, c).data().toString();
                // An 80 px column with a margin of 3 leaves 80 − 1 − 6 = 73 px; text that
                // elidedText would shorten at that width counts as cut.
                const int room = grid->columnWidth(c) - 1 - 2 * margin;
                if (grid->fontMetrics().elidedText(text, Qt::ElideRight, room) != text)
                    cut << QStringLiteral("row %1 column %2 \"%3\" in %4 px").arg(r).arg(c).arg(text).arg(room);
            }
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1String("; "))));
    }

    // A new sample temperature after a result: "Some of the data have been changed"
    // and the temperature warning, as the screen shows them, stand clear of the
    // result, the comment row and the verdict they ask the user to check (title bar
    // included), and the warning comes with the step's writes on show behind it.
    void additionWarningsClearOfVerdict_data()
    {
        QTest::addColumn<QSize>("screen");
        for (const QSize& s : {QSize(1024, 768), QSize(1920, 1080)})
            QTest::addRow("%dx%d", s.width(), s.height()) << s;
    }

    void additionWarningsClearOfVerdict()
    {
        QFETCH(QSize, screen);
        testing::Fixture fx;
        setScreenPixels(screen);
        auto& st = core::state();
        st.hw.IonIndex = 3;
        st.ise.ElectrodeSlope = 59.16f;
        st.calInfo.CalTemperature = QStringLiteral("25");
        st.calInfo.CalDateTime = QStringLiteral("01/02/2003 10:20");
        plat::windows().showModeless(QStringLiteral("frmSampa"));
        auto* w = fx.registry().findAs<addition::AdditionScreen>(QStringLiteral("frmSampa"));
        QVERIFY(w);
        additionResult(w);
        QCoreApplication::processEvents();
        const auto& ui = w->ui();
        QRect verdict;
        // The verdict area is the union of both result boxes, the comment label and any label
        // reading Comment, all in global coordinates.
        for (QWidget* c : {static_cast<QWidget*>(ui.txtbox[16]), static_cast<QWidget*>(ui.txtbox[17]),
                           static_cast<QWidget*>(ui.labcomet)})
            verdict |= QRect(c->mapToGlobal(QPoint(0, 0)), c->size());
        for (QLabel* l : w->findChildren<QLabel*>())
            if (l->text() == QLatin1String("Comment"))
                verdict |= QRect(l->mapToGlobal(QPoint(0, 0)), l->size());

        // What each message box showed: its text, its frame with the title bar, the Fahrenheit
        // box's text, and whether the Celsius box's base colour was white at that moment.
        struct Seen {
            QString text;
            QRect framed;
            QString fahrenheit;
            bool celsiusWhite;
        };
        QList<Seen> seen;
        // Real message boxes replace the scripted prompts so their placement on screen can be
        // measured; the scripted prompts are restored after the typing.
        plat::QtPrompts onScreen;
        plat::setPrompts(&onScreen);
        QTimer answer;
        // Every 20 ms the timer looks for a visible active modal message box, records it and
        // presses OK, so the typing below does not stall in the modal loop.
        QObject::connect(&answer, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            const int titleBar = box->style()->pixelMetric(QStyle::PM_TitleBarHeight);
            seen << Seen{box->text(), box->geometry().adjusted(0, -titleBar, 0, 0), ui.txtbox[2]->text(),
                         ui.txtbox[1]->palette().color(QPalette::Base) == Qt::white};
            box->button(QMessageBox::Ok)->click();
        });
        answer.start(20);
        ui.txtbox[1]->setFocus();
        ui.txtbox[1]->selectAll();
        // Typing 28 and Return into the Celsius box raises both messages in turn.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("28"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        answer.stop();
        plat::setPrompts(&testing::prompts());

        QCOMPARE(seen.size(), 2);
        QCOMPARE(seen[0].text, addition::kDataChanged);
        QCOMPARE(seen[1].text, addition::kTemperatureWarning);
        for (const Seen& s : seen) {
            QVERIFY2(!s.framed.intersects(verdict), qPrintable(s.text));
            QVERIFY(QRect(QPoint(0, 0), screen).contains(s.framed));
        }
        // 28 °C is 28 × 9 / 5 + 32 = 82.4 °F, shown with a leading space while the warning is up.
        QCOMPARE(seen[1].fahrenheit, QStringLiteral(" 82.4"));
        QVERIFY(seen[1].celsiusWhite);
    }

    // The save question of an addition screen stands clear of the result boxes and
    // the verdict, on the screen, at the smallest and the largest size.
    void saveQuestionClearOfResult_data()
    {
        additionScreensAtBothEnds();
    }

    void saveQuestionClearOfResult()
    {
        QFETCH(QString, window);
        QFETCH(QSize, screen);
        testing::Fixture fx;
        setScreenPixels(screen);
        plat::windows().showModeless(window);
        auto* w = fx.registry().findAs<addition::AdditionScreen>(window);
        QVERIFY(w);
        QCoreApplication::processEvents();
        // The clear area must hold both result boxes and the comment label, in global coordinates,
        // before a place is sought.
        const QRect global = plat::keepClearArea(w);
        const auto& ui = w->ui();
        for (QWidget* c : {static_cast<QWidget*>(ui.txtbox[16]), static_cast<QWidget*>(ui.txtbox[17]),
                           static_cast<QWidget*>(ui.labcomet)})
            QVERIFY(global.contains(QRect(c->mapToGlobal(QPoint(0, 0)), c->size())));

        QMessageBox box(QMessageBox::NoIcon, QStringLiteral(" "), addition::kSaveQuestion,
                        QMessageBox::Yes | QMessageBox::No);
        box.adjustSize();
        // The box's size plus 30 px of height is the frame that must be placed.
        const QSize framed = box.size() + QSize(0, 30);
        // placeClearOf returns an optional position. It must exist, keep the frame off the clear
        // area, and keep it on the screen.
        const auto at = plat::placeClearOf(framed, w->geometry(), global, QRect(QPoint(0, 0), screen));
        QVERIFY(at);
        QVERIFY(!QRect(*at, framed).intersects(global));
        QVERIFY(QRect(QPoint(0, 0), screen).contains(QRect(*at, framed)));
    }
};

PELLARO_TEST(LayoutTest);
#include "tst_layout.moc"
