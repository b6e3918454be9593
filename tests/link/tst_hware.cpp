/*
 * Drives the hardware configuration window (frmHware) and the custom-ion entry (frmInput) through
 * the form registry, then checks what they show, the prompts they raise and the settings they
 * write. Most tests follow the same order: build a testing::Fixture, put settings in memory with
 * startWith or a settings file, load the window, act on its controls or keys, then compare
 * core::state() and the bytes of OMBRI.ini. Back (cmdHware[0]) either refuses with a message,
 * which leaves the window loaded and nothing stored, or unloads the window and writes the
 * [Hareware] section. The port tests turn off the link's simulation and map COM numbers to
 * pseudo-terminals, so the port set-up window can test a real port. Data-driven tests pair a
 * *_data slot that names the columns with a slot that fetches them.
 */
#include "core/freeformat.h"
#include "core/numtext.h"
#include "platform/system.h"
#include "core/startup.h"
#include "core/state.h"
#include "core/windows/frmKARV.h"
#include "link/windows/frmHware.h"
#include "link/windows/frmInput.h"
#include "link/linkservice.h"
#include "link/windows/frmPortSettings.h"
#include "platform/usersettings.h"
#include "tests/common/temperaturerows.h"
#include "tests/common/testsupport.h"
#include "tests/common/userinput.h"
#include "tests/link/ptyinterface.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFile>
#include <QFocusEvent>

using namespace lnk;

namespace {

// Loading fills the window from core::state().hw, so tests call this only after the settings are
// in place. In portChoice a second call after Back gives the window loaded again from the stored
// state.
frmHware* loadHware() { return plat::FormRegistry::instance().get<frmHware>(QStringLiteral("frmHware")); }

// Program start with these settings in memory (no settings file yet).
void startWith(const std::array<qint16, 5>& channels)
{
    // StartUp runs first, so the fields set here replace whatever start-up loaded. Many tests
    // compare against these values: IonIndex 5 shows as "Cl", PortSetting 1 as COM2, and
    // DateFormat 1 as the USA order.
    core::StartUp();
    core::HardwareSettings& hw = core::state().hw;
    hw.ChannelEnabled = channels;
    hw.IonIndex = 5;
    hw.Operator = QStringLiteral("Ann Lee");
    hw.ReferenceElectrode = {QStringLiteral("Ag/AgCl"), QStringLiteral("R-7")};
    hw.SerialNumbers = {QStringLiteral("ISE-1"), QStringLiteral("PH-1"), QStringLiteral("PH-2")};
    hw.ISAB = QStringLiteral("TISAB II");
    // Entry 0 is left empty and never checked. Entry 1 is electrode 1's default (Temperature1,
    // boxes txtC[0] °C and txtC[2] °F), and entry 2 is electrode 2's (Temperature2, boxes txtC[1]
    // and txtC[3]). For example, 21.5 °C shows as 21.5·9/5+32 = 70.7 °F.
    hw.DefaultTemperatures = {QString(), QStringLiteral("18"), QStringLiteral("21.5")};
    // The stored port is the list position, which is the COM number minus one: 1 shows COM2, 3
    // shows COM4, and 0 shows COM1.
    hw.PortSetting = 1;
    hw.DateFormat = 1;
}

// Counts the port set-up window's show and hide events (one show may bring more
// than one show event).
class ShowCounter : public QObject {
public:
    // Each count only grows, so a test reads it while the port set-up is up to learn whether that
    // window was hidden on its way to being shown.
    int shows = 0;
    int hides = 0;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // The name is checked first, then that the object is a widget and a top-level window, so
        // child widgets of that window are not counted.
        if (o->objectName() == QLatin1String("frmPortSettings") && o->isWidgetType()
            && static_cast<QWidget*>(o)->isWindow()) {
            if (e->type() == QEvent::Show)
                ++shows;
            else if (e->type() == QEvent::Hide)
                ++hides;
        }
        // Returning false lets every event go on to its target; the filter only counts.
        return false;
    }
};

// The same from a data table's list of ticks.
void startWithTicks(const QList<int>& channels)
{
    // The list needs at least five entries. Each int is narrowed to qint16 in channel order: pH
    // electrode 1, ISE electrode, sensor 1, pH electrode 2, sensor 2.
    startWith({qint16(channels[0]), qint16(channels[1]), qint16(channels[2]), qint16(channels[3]), qint16(channels[4])});
}

// Builds the expected bytes of a whole settings file holding only the hardware section. Every
// line, the header included, ends in CR LF, because the tests compare the file byte for byte.
QByteArray iniLines(const QList<QByteArray>& lines)
{
    QByteArray out = "[Hareware]\r\n";
    for (const QByteArray& l : lines)
        out += l + "\r\n";
    return out;
}

} // namespace

// Each slot builds its own testing::Fixture first. The settings file and help files are reached
// through that fixture's paths, and a test that finds no OMBRI.ini there knows nothing was
// written.
class HwareTest : public QObject {
    Q_OBJECT
private slots:
    // The message column empty means the entry is accepted. Otherwise it is the exact text the
    // entry must show, and the stored name and weight must stay empty and 0.
    void customIon_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("weight");
        QTest::addColumn<QString>("message"); // empty: accepted
        QTest::addColumn<QString>("storedName");
        QTest::addColumn<float>("storedWeight");
        // These are also the entry's preset texts, which customIon checks before typing.
        QTest::newRow("designed texts") << "Custom Ion" << "100" << "" << "Custom Ion" << 100.0f;
        QTest::newRow("blank name as typed") << "   " << "7" << "" << "   " << 7.0f;
        // Only the leading number counts, so "12 g/mol" stores 12.
        QTest::newRow("weight with unit") << "Li" << "12 g/mol" << "" << "Li" << 12.0f;
        // Blanks inside the weight are skipped, so "1 2" stores 12.
        QTest::newRow("blanks in weight") << "Li" << "1 2" << "" << "Li" << 12.0f;
        QTest::newRow("fraction") << "Li" << "6.94" << "" << "Li" << 6.94f;
        QTest::newRow("both empty") << "" << "" << "You need to type in the ion name and its molecular weight" << "" << 0.0f;
        QTest::newRow("name empty") << "" << "100" << "You need to type in the ion name" << "" << 0.0f;
        QTest::newRow("weight empty") << "Li" << "" << "You need to type in the ion's molecular weight" << "" << 0.0f;
        QTest::newRow("weight 0") << "Li" << "0" << "You need to type in the ion's molecular weight" << "" << 0.0f;
        QTest::newRow("weight not a number") << "Li" << "abc" << "You need to type in the ion's molecular weight" << "" << 0.0f;
        QTest::newRow("negative weight") << "Li" << "-5" << "You need to type in the ion's molecular weight" << "" << 0.0f;
        // 1E60 is beyond the largest single-precision value (about 3.4E38), so it is refused like
        // text that is not a number.
        QTest::newRow("weight beyond single") << "Li" << "1E60" << "You need to type in the ion's molecular weight" << "" << 0.0f;
        // A decimal comma is refused, not read as 6 or 6.94.
        QTest::newRow("weight with a decimal comma") << "Li" << "6,94" << "You need to type in the ion's molecular weight" << "" << 0.0f;
    }
    void customIon()
    {
        QFETCH(QString, name);
        QFETCH(QString, weight);
        QFETCH(QString, message);
        QFETCH(QString, storedName);
        QFETCH(float, storedWeight);
        testing::Fixture fx;
        // The entry is taken from the registry without being shown; the tests press its buttons
        // with click().
        auto* f = plat::FormRegistry::instance().get<frmInput>(QStringLiteral("frmInput"));
        QCOMPARE(f->txtInput[0]->text(), QStringLiteral("Custom Ion"));
        QCOMPARE(f->txtInput[1]->text(), QStringLiteral("100"));
        // The window must sit within 15 twips of a left edge of (12000 − 5475) / 2 = 3262.
        QVERIFY(qAbs(f->leftTwips() - (12000 - 5475) / 2) < 15);
        f->txtInput[0]->setText(name);
        f->txtInput[1]->setText(weight);
        // The expected message is queued before Ok is pressed, so the prompt stub can answer it
        // when it comes.
        if (!message.isEmpty())
            testing::prompts().expectMessage(message);
        f->cmdInput[0]->click();
        VERIFY_PROMPTS_DONE();
        const core::HardwareSettings& hw = core::state().hw;
        if (message.isEmpty()) {
            // Acceptance is seen as the entry unloading itself.
            QVERIFY(!fx.registry().isLoaded(QStringLiteral("frmInput")));
        } else {
            const plat::Message& m = testing::prompts().messages.last();
            QCOMPARE(m.text, message);
            QCOMPARE(m.title, QString());
            QCOMPARE(m.icon, plat::Icon::None);
            QVERIFY(fx.registry().isLoaded(QStringLiteral("frmInput")));
            // After a refusal the weight box still holds the typed text, so the user can correct
            // it.
            QCOMPARE(f->txtInput[1]->text(), weight);
            f->cmdInput[1]->click(); // Cancel stores nothing
            QVERIFY(!fx.registry().isLoaded(QStringLiteral("frmInput")));
        }
        // Both paths end here: an accepted row stores the typed name and parsed weight, while a
        // refused row followed by Cancel leaves the empty name and 0.
        QCOMPARE(hw.CustomIon, storedName);
        QCOMPARE(hw.CustomWeight, storedWeight);
    }

    // The hardware configuration as typed: Enter in a temperature box converts it,
    // Enter in the reference type goes to its serial number, leaving a box makes the
    // Celsius box decide, and Enter elsewhere presses nothing.
    void keysAsTyped_data()
    {
        // Steps are words the testing helpers understand ("click X", "key K", "type text").
        // Expected items are either "name=text" for a box's contents, "focus name", or a tick
        // state, checked after all steps have run.
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("expected");
        // The °C box keeps "30" as typed, and the °F box gets one decimal: 30·9/5+32 = 86.0.
        QTest::newRow("Celsius, Enter")
            << QStringList{"click C1", "key Home", "key Shift+End", "type 30", "key Enter"}
            << QStringList{"C1=30", "F1=86.0", "focus C1"};
        // 50 °F gives (50−32)·5/9 = 10.0 in the °C box, while the °F box keeps "50".
        QTest::newRow("Fahrenheit, Enter")
            << QStringList{"click F1", "key Home", "key Shift+End", "type 50", "key Enter"}
            << QStringList{"C1=10.0", "F1=50", "focus F1"};
        // Leaving the °F box for another control gives the same conversion as Enter.
        QTest::newRow("Fahrenheit without Enter, then a click elsewhere")
            << QStringList{"click F1", "key Home", "key Shift+End", "type 50", "click type"}
            << QStringList{"C1=10.0", "F1=50", "focus type"};
        // The step types a blank then "2" after End, so the reference type becomes the stored text
        // plus " 2", and Enter moves the focus to the serial-number box.
        QTest::newRow("Enter in the reference type goes to its serial number")
            << QStringList{"click type", "key End", "type  2", "key Enter"}
            << QStringList{"type=Ag/AgCl 2", "focus serial"};
        QTest::newRow("Enter in the serial number stays")
            << QStringList{"click serial", "key Enter"} << QStringList{"serial=R-7", "focus serial"};
        QTest::newRow("Enter in the operator box presses nothing")
            << QStringList{"click operator", "key End", "type s", "key Enter"}
            << QStringList{"operator=Ann Lees", "focus operator"};
        // The click itself unticks pH electrode 2, which was ticked at start; Enter does not tick
        // it back.
        QTest::newRow("Enter on a channel box presses nothing")
            << QStringList{"click pH2", "key Enter"} << QStringList{"focus pH2", "pH2 unchecked"};
        QTest::newRow("Escape presses nothing") << QStringList{"click operator", "key Escape"}
                                                << QStringList{"operator=Ann Lee", "focus operator"};
    }
    void keysAsTyped()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, expected);
        testing::Fixture fx;
        startWith({0, 1, 0, 1, 0}); // the ISE electrode shows the reference electrode's boxes
        frmHware* f = loadHware();
        QVERIFY(testing::showActive(f));
        // Only the listed names can be used in the steps above; the indexes follow the box layout
        // used in the other tests.
        const testing::ControlLookup controls = testing::namedControls(
            {{"C1", f->txtC[0]}, {"F1", f->txtC[2]}, {"type", f->txtC[5]}, {"serial", f->txtC[4]},
             {"operator", f->txtOp}, {"pH2", f->Chkchl[3]}});
        DRIVE_AND_CHECK(steps, expected, controls);
        VERIFY_PROMPTS_DONE();
        // None of the rows' keys may close the window.
        QVERIFY(f->isVisible());
    }

    // The custom-ion entry as typed: Enter in a box presses nothing; Enter on the
    // focused Ok or Cancel presses it; Escape is Cancel.
    void customIonKeys_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("stored"); // the custom ion afterwards; "open": still asking
        QTest::newRow("Enter in the name box") << QStringList{"click name", "key End", "type X", "key Enter"}
                                               << "open";
        // From the name box, two Tabs reach Ok and three reach Cancel, so the typed "X" is stored
        // after the preset name.
        QTest::newRow("Tab to Ok, Enter")
            << QStringList{"click name", "key End", "type X", "key Tab", "key Tab", "key Enter"} << "Custom IonX";
        QTest::newRow("Tab to Cancel, Enter")
            << QStringList{"click name", "key End", "type X", "key Tab", "key Tab", "key Tab", "key Enter"}
            << "";
        // An empty stored name means the entry closed without taking anything.
        QTest::newRow("Escape") << QStringList{"click name", "key End", "type X", "key Escape"} << "";
    }
    void customIonKeys()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, stored);
        testing::Fixture fx;
        auto* f = plat::FormRegistry::instance().get<frmInput>(QStringLiteral("frmInput"));
        QVERIFY(testing::showActive(f));
        // Only "name" resolves to a control, and the other steps of these rows need no named
        // control.
        const testing::ControlLookup controls = [f](const QString& name) -> QWidget* {
            return name == QLatin1String("name") ? f->txtInput[0] : nullptr;
        };
        testing::drive(steps, controls);
        VERIFY_PROMPTS_DONE();
        // "open" means Enter in a text box pressed no button: the entry is still shown, holding
        // the typed text.
        if (stored == QLatin1String("open")) {
            QVERIFY(f->isVisible());
            QCOMPARE(f->txtInput[0]->text(), QStringLiteral("Custom IonX"));
        } else {
            QVERIFY(!fx.registry().isLoaded(QStringLiteral("frmInput")));
            QCOMPARE(core::state().hw.CustomIon, stored);
        }
    }

    // Loads a window with the ISE electrode, sensor 1 and pH electrode 2 ticked, checks each
    // control against the values startWith set, then presses Back and checks the written file and
    // the values read back at the next start.
    void backWritesSettings()
    {
        testing::Fixture fx;
        startWith({0, 1, 1, 1, 0});
        frmHware* f = loadHware();
        QCOMPARE(f->windowTitle(), QStringLiteral("Hardware Configuration"));
        // Loading sets the navigation flag to 1, and the refusal and exit tests check that it
        // stays 1.
        QCOMPARE(core::state().nav.ReturnFlag, qint16(1));
        QVERIFY(!f->Chkchl[0]->isChecked());
        QVERIFY(f->Chkchl[1]->isChecked());
        // With the ISE electrode ticked, its serial box (txtNum[1]) is shown and txtNum[0] is not.
        QVERIFY(f->txtNum[1]->isVisibleTo(f) && !f->txtNum[0]->isVisibleTo(f));
        QCOMPARE(f->txtNum[1]->text(), QStringLiteral("ISE-1"));
        QCOMPARE(f->cmbIon->currentText(), QStringLiteral("Cl"));
        QVERIFY(f->Panel3D1[1]->isVisibleTo(f));
        QCOMPARE(f->txtISAB->text(), QStringLiteral("TISAB II"));
        // With the ISE electrode ticked, the sensor 2 tick can't be used.
        QVERIFY(!f->Chkchl[4]->isEnabled());
        QVERIFY(f->txtC[0]->isHidden()); // sensor 1 in use
        // A hidden box is still filled from the stored default, so unticking its sensor later
        // shows a value.
        QCOMPARE(f->txtC[0]->text(), QStringLiteral("18")); // filled all the same
        QCOMPARE(f->txtC[1]->text(), QStringLiteral("21.5"));
        QCOMPARE(f->txtC[3]->text(), QStringLiteral("70.7"));
        QCOMPARE(f->cmbPort->currentText(), QStringLiteral("Communication Port (COM2)"));
        QCOMPARE(f->CmbFormat->currentText(), QStringLiteral("USA"));
        // The date line shows the fixture's current time in the USA order chosen by DateFormat 1.
        QCOMPARE(f->Label2[0]->text(), QStringLiteral("12/14/2026 09:30"));
        QCOMPARE(f->txtOp->text(), QStringLiteral("Ann Lee"));
        QCOMPARE(f->txtC[5]->text(), QStringLiteral("Ag/AgCl"));

        f->txtOp->setText(QStringLiteral("Bo Kim"));
        f->cmdHware[0]->click();
        QVERIFY(!fx.registry().isLoaded(QStringLiteral("frmHware")));
        // The whole file is compared, so key order and spelling matter. Some numeric keys
        // (NetworkPrinter, PortSetting) are written with a leading blank, and Back always writes
        // NetworkPrinter as 1.
        QCOMPARE(fx.readFile(QStringLiteral("OMBRI.ini")),
                 iniLines({"IonIndex=5", "DateFormat=1", "Operator=Bo Kim", "RefType=Ag/AgCl", "RefNum=R-7",
                           "ISENum=ISE-1", "ph1Num=PH-1", "pH2Num=PH-2", "NetworkPrinter= 1", "ISAB=TISAB II",
                           "PortSetting= 1", "Channel0=0", "Channel1=1", "Channel2=1", "Channel3=1", "Channel4=0",
                           "Temperature1=18", "Temperature2=21.5"}));
        const core::State& s = core::state();
        // Back also copies the operator into the calibration info and electrode 1's default into
        // the ISE calibration temperature.
        QCOMPARE(s.calInfo.CalOperator, QStringLiteral("Bo Kim"));
        QCOMPARE(s.ise.CalibrationTemperature, QStringLiteral("18"));
        QCOMPARE(s.hw.NetworkPrinter, qint16(1));

        // Read back at the next start.
        core::StartUp();
        QCOMPARE(s.hw.Operator, QStringLiteral("Bo Kim"));
        QCOMPARE(s.hw.ChannelEnabled, (std::array<qint16, 5>{0, 1, 1, 1, 0}));
        QCOMPARE(s.hw.SerialNumbers[2], QStringLiteral("PH-2"));
        QCOMPARE(s.hw.DefaultTemperatures[2], QStringLiteral("21.5"));
        QCOMPARE(s.hw.PortSetting, qint16(1));
        QCOMPARE(s.hw.ISAB, QStringLiteral("TISAB II"));
    }

    // Settings file in, settings file out: keys replaced where they stand, other
    // sections kept.
    void backFromSettingsFile()
    {
        testing::Fixture fx;
        // The file holds a section before the hardware one, a key spelled ph2Num, an empty ISAB,
        // and no keys for channels 1 and 2, for the reference or for Temperature2.
        const QByteArray before = "[Setting]\r\nASD=2\r\n[Hareware]\r\nPortSetting= 3\r\nIonIndex=25\r\n"
                                  "CustomIon=Li\r\nCustomWeight= 6.94\r\nOperator=Ann\r\nph2Num=P2\r\nISAB=\r\n"
                                  "Channel0=1\r\nChannel3=1\r\nChannel4=1\r\nTemperature1=19\r\nDateFormat=0\r\n";
        fx.writeFile(QStringLiteral("OMBRI.ini"), before);
        core::StartUp();
        frmHware* f = loadHware();
        // Channels without a key load unticked.
        QVERIFY(f->Chkchl[0]->isChecked() && f->Chkchl[3]->isChecked() && f->Chkchl[4]->isChecked());
        QVERIFY(!f->Chkchl[2]->isChecked());
        QCOMPARE(f->txtC[0]->text(), QStringLiteral("19"));
        // 19 °C → 19·9/5+32 = 66.2 °F.
        QCOMPARE(f->txtC[2]->text(), QStringLiteral("66.2"));
        // PortSetting 3 is list position 3, which is COM4.
        QCOMPARE(f->cmbPort->currentText(), QStringLiteral("Communication Port (COM4)"));
        // An empty stored ISAB shows as "None", and Back writes "None".
        QCOMPARE(f->txtISAB->text(), QStringLiteral("None"));
        f->cmdHware[0]->click();
        // Keys already in the file are rewritten where they stand; ph2Num matches and is written
        // back as pH2Num. Keys the file lacked are added at the end of the section in the order
        // Back writes them, and the [Setting] section is left as it was.
        QCOMPARE(fx.readFile(QStringLiteral("OMBRI.ini")),
                 QByteArray("[Setting]\r\nASD=2\r\n[Hareware]\r\nPortSetting= 3\r\nIonIndex=25\r\n"
                            "CustomIon=Li\r\nCustomWeight= 6.94\r\nOperator=Ann\r\npH2Num=P2\r\nISAB=None\r\n"
                            "Channel0=1\r\nChannel3=1\r\nChannel4=1\r\nTemperature1=19\r\nDateFormat=0\r\n"
                            "RefType=\r\nRefNum=\r\nISENum=\r\nph1Num=\r\nNetworkPrinter= 1\r\n"
                            "Channel1=0\r\nChannel2=0\r\nTemperature2=\r\n"));
    }

    void backKeepsStoredHiddenValues()
    {
        testing::Fixture fx;
        // pH electrode 1 with sensor 1: the ISAB panel, electrode 1's default boxes, pH electrode
        // 2's serial box and the ion list are all out of use.
        startWith({1, 0, 1, 0, 0});
        frmHware* f = loadHware();
        QVERIFY(f->Chkchl[0]->isChecked());
        QVERIFY(!f->Panel3D1[1]->isVisibleTo(f));
        QVERIFY(f->txtC[0]->isHidden());
        QVERIFY(!f->txtNum[2]->isVisibleTo(f));
        QVERIFY(!f->cmbIon->isEnabled());
        f->cmdHware[0]->click();
        const QByteArray ini = fx.readFile(QStringLiteral("OMBRI.ini"));
        // Values the window kept out of use are still written unchanged from the stored settings.
        QVERIFY(ini.contains("\r\nTemperature1=18\r\n"));
        QVERIFY(ini.contains("\r\nISAB=TISAB II\r\n"));
        QVERIFY(ini.contains("\r\nIonIndex=5\r\n"));
    }

    void loadCascades_data()
    {
        QTest::addColumn<QList<int>>("channels");
        QTest::addColumn<bool>("ph1");
        QTest::addColumn<bool>("ise");
        QTest::addColumn<bool>("ph1SerialShown");
        QTest::addColumn<bool>("isabShown");
        // With pH electrode 1 and the ISE electrode both stored as ticked, loading keeps only the
        // ISE electrode, so the two ticks can't both be on.
        QTest::newRow("pH 1 then ISE") << QList<int>{1, 1, 0, 0, 0} << false << true << false << true;
        QTest::newRow("neither on channel 1") << QList<int>{0, 0, 0, 1, 0} << false << false << true << true;
        QTest::newRow("pH 1 only") << QList<int>{1, 0, 0, 0, 0} << true << false << true << false;
    }
    void loadCascades()
    {
        QFETCH(QList<int>, channels);
        QFETCH(bool, ph1);
        QFETCH(bool, ise);
        QFETCH(bool, ph1SerialShown);
        QFETCH(bool, isabShown);
        testing::Fixture fx;
        startWithTicks(channels);
        frmHware* f = loadHware();
        QCOMPARE(f->Chkchl[0]->isChecked(), ph1);
        QCOMPARE(f->Chkchl[1]->isChecked(), ise);
        QCOMPARE(f->txtNum[0]->isVisibleTo(f), ph1SerialShown);
        QCOMPARE(f->Panel3D1[1]->isVisibleTo(f), isabShown);
        QCOMPARE(f->cmbIon->isEnabled(), !ph1); // only the pH electrode 1 disables the ion side
    }

    void refusals_data()
    {
        // The ticks are set by hand after loading. t1 and t2 go into the °C boxes of electrodes 1
        // and 2, and clearIon empties the ion list's choice.
        QTest::addColumn<QList<int>>("ticks");
        QTest::addColumn<QString>("t1");
        QTest::addColumn<QString>("t2");
        QTest::addColumn<bool>("clearIon");
        QTest::addColumn<QString>("message");
        // The rows fix the order of the checks. No electrode is refused even with both
        // temperatures given, and electrode 1's missing default is reported before electrode 2's.
        QTest::newRow("no electrode") << QList<int>{0, 0, 1, 0, 1} << "20" << "20" << false << "Please select one electrode.";
        QTest::newRow("electrode 1 temperature first")
            << QList<int>{1, 0, 0, 1, 0} << "" << "" << false
            << "You need to select the temperature channel or input a default for the electrode 1";
        QTest::newRow("ion") << QList<int>{0, 1, 1, 0, 0} << "20" << "" << true
                             << "You need to select an detected ion for the ISE measurement";
        QTest::newRow("electrode 2 temperature")
            << QList<int>{1, 0, 1, 1, 0} << "20" << "" << false
            << "You need to select the temperature channel or input a default for the electrode 2";
    }
    void refusals()
    {
        QFETCH(QList<int>, ticks);
        QFETCH(QString, t1);
        QFETCH(QString, t2);
        QFETCH(bool, clearIon);
        QFETCH(QString, message);
        testing::Fixture fx;
        // All channels start unticked, so only the ticks from the row count.
        startWith({0, 0, 0, 0, 0});
        frmHware* f = loadHware();
        for (int i = 0; i < 5; ++i)
            f->Chkchl[std::size_t(i)]->setChecked(ticks[i] == 1);
        f->txtC[0]->setText(t1);
        f->txtC[1]->setText(t2);
        if (clearIon) {
            f->cmbIon->setCurrentIndex(-1);
            f->cmbIon->setEditText(QString());
        }
        // The operator and port are changed in the window, so the checks below show that a refused
        // Back takes none of the window's values.
        f->txtOp->setText(QStringLiteral("Changed"));
        f->cmbPort->setCurrentIndex(3);
        testing::prompts().expectMessage(message);
        f->cmdHware[0]->click();
        VERIFY_PROMPTS_DONE();
        QCOMPARE(testing::prompts().messages.last().text, message);
        QCOMPARE(testing::prompts().messages.last().title, QString());
        // After a refusal the window must still be loaded.
        QVERIFY(fx.registry().isVisible(QStringLiteral("frmHware")) || fx.registry().isLoaded(QStringLiteral("frmHware")));
        QVERIFY(!QFile::exists(fx.path(QStringLiteral("OMBRI.ini"))));
        const core::State& s = core::state();
        QCOMPARE(s.hw.Operator, QStringLiteral("Ann Lee")); // nothing taken
        QCOMPARE(s.hw.PortSetting, qint16(1));
        QCOMPARE(s.hw.SerialNumbers[1], QStringLiteral("PH-1"));
        QCOMPARE(s.nav.ReturnFlag, qint16(1)); // still fully usable
    }

    void temperatures()
    {
        testing::Fixture fx;
        // Both sensors are in use, so no default boxes or their labels are shown at first.
        startWith({1, 0, 1, 1, 1});
        frmHware* f = loadHware();
        QVERIFY(!f->lblC[0]->isVisibleTo(f)); // both sensors in use
        // The stored default is changed after loading. Unticking sensor 1 then shows 25 in the
        // box, so the box is refilled from the settings when it appears. 25 °C → 77.0 °F.
        core::state().hw.DefaultTemperatures[1] = QStringLiteral("25");
        f->Chkchl[2]->setChecked(false);
        QVERIFY(!f->txtC[0]->isHidden());
        QCOMPARE(f->txtC[0]->text(), QStringLiteral("25"));
        QCOMPARE(f->txtC[2]->text(), QStringLiteral("77.0"));
        QVERIFY(f->lblC[0]->isVisibleTo(f));

        f->txtC[0]->setText(QStringLiteral("30"));
        // The signal is emitted directly, so the conversion runs without a key event.
        emit f->txtC[0]->returnPressed();
        QCOMPARE(f->txtC[2]->text(), QStringLiteral("86.0"));
        f->txtC[2]->setText(QStringLiteral("50"));
        emit f->txtC[2]->returnPressed();
        QCOMPARE(f->txtC[0]->text(), QStringLiteral("10.0"));
        // A °F typed without Enter is the °C kept: it follows at every key, and the
        // °F stays as typed when the focus leaves.
        f->txtC[2]->selectAll();
        // Each key converts: after "5" and "9" the °C box shows (59−32)·5/9 = 15.0.
        QTest::keyClicks(f->txtC[2], QStringLiteral("59"));
        QCOMPARE(f->txtC[0]->text(), QStringLiteral("15.0"));
        // The focus-out event is sent straight to the box, so the check doesn't depend on which
        // window is active.
        QFocusEvent out(QEvent::FocusOut);
        QCoreApplication::sendEvent(f->txtC[2], &out);
        QCOMPARE(f->txtC[2]->text(), QStringLiteral("59"));
        QCOMPARE(f->txtC[0]->text(), QStringLiteral("15.0"));
    }

    // The rows every window with a °C/°F pair runs, for electrode 1's default:
    // Back, clicked without Enter, keeps the °C on show, whichever box was typed. A
    // comma is refused; 3E38 °C is kept as typed, as Back always kept it. A box left
    // without a number (the other one then shows 0 in its unit) is a missing default:
    // Back asks for it with the focus there, and what is typed next is kept.
    void temperaturePair_data()
    {
        // The shared rows come first. The three rows below fill the same columns: whether the °F
        // box is typed, the keys, the expected °C, and the kind of refusal.
        testing::addTemperaturePairRows();
        const int missing = int(testing::TemperatureRefusal::Missing);
        // -3.9 is the °C of the 25 typed into the °F box once Back has asked.
        QTest::newRow("°F emptied") << true
                                    << QStringList{"key End", "key Backspace", "key Backspace", "key Backspace",
                                                   "key Backspace"}
                                    << -3.9 << missing;
        QTest::newRow("°F x") << true << QStringList{"type x"} << -3.9 << missing;
        // One Backspace is enough here, so the shared typing step must already have selected or
        // shortened the °C text.
        QTest::newRow("°C emptied") << false << QStringList{"key Backspace"} << 25.0 << missing;
    }
    void temperaturePair()
    {
        const testing::TemperatureRow row = testing::temperatureRow();
        testing::Fixture fx;
        startWith({1, 0, 0, 0, 0});
        frmHware* f = loadHware();
        QVERIFY(testing::showActive(f));
        const auto controls =
            testing::namedControls({{"C1", f->txtC[0]}, {"F1", f->txtC[2]}, {"Back", f->cmdHware[0]}});
        // The comma and missing refusals raise different messages, and only the missing one lets
        // the test go on typing.
        const bool comma = row.refusal == testing::TemperatureRefusal::Comma;
        const bool missing = row.refusal == testing::TemperatureRefusal::Missing;
        if (comma)
            testing::prompts().expectMessage(QStringLiteral("Data out of range, please try again"));
        if (missing)
            testing::prompts().expectMessage(
                QStringLiteral("You need to select the temperature channel or input a default for the electrode 1"));
        // The typed keys go into electrode 1's boxes ("C1" or "F1"), then Back is clicked.
        testing::drive(row.typed("C1", "F1") + QStringList{"click Back"}, controls);
        VERIFY_PROMPTS_DONE();
        QCOMPARE(fx.registry().isLoaded(QStringLiteral("frmHware")), comma || missing);
        if (comma || missing)
            QVERIFY(!QFile::exists(fx.path(QStringLiteral("OMBRI.ini"))));
        // After a comma refusal there is nothing more to check, since nothing was stored.
        if (comma)
            return;
        if (missing) {
            // The focus returns to the box that was typed, where the user must supply the default.
            QCOMPARE(testing::focused(), row.fahrenheit ? f->txtC[2] : f->txtC[0]);
            QCOMPARE(core::state().hw.DefaultTemperatures[1], QStringLiteral("18")); // nothing taken
            // With the focus already there, typing 25 and pressing Back passes; −3.9 or 25.0 then
            // becomes the row's expected °C.
            testing::drive({"type 25", "click Back"}, controls);
            VERIFY_PROMPTS_DONE();
            QVERIFY(!fx.registry().isLoaded(QStringLiteral("frmHware")));
        }
        const QString kept = core::state().hw.DefaultTemperatures[1];
        // Overflow rows keep the typed text as it stands, not a converted value. The other rows
        // are compared by the number at the start of the stored text.
        if (row.refusal == testing::TemperatureRefusal::Overflow)
            QCOMPARE(kept, QStringLiteral("3E38"));
        else
            QCOMPARE(core::leadingSingle(kept), row.celsius);
        // The value kept in memory is also the one written to the file.
        QVERIFY(fx.readFile(QStringLiteral("OMBRI.ini")).contains("\r\nTemperature1=" + kept.toLatin1() + "\r\n"));
    }

    // The same for electrode 2's default: a box without a number is asked for.
    void electrodeTwoDefaultWithoutNumber_data()
    {
        // box indexes txtC: 1 is electrode 2's °C box and 3 its °F box.
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("typed");
        QTest::newRow("°C emptied") << 1 << "";
        QTest::newRow("°F minus sign") << 3 << "-";
        QTest::newRow("°F point") << 3 << ".";
    }
    void electrodeTwoDefaultWithoutNumber()
    {
        QFETCH(int, box);
        QFETCH(QString, typed);
        testing::Fixture fx;
        startWith({1, 0, 0, 1, 0});
        frmHware* f = loadHware();
        QVERIFY(testing::showActive(f));
        // End then Shift+Home selects the whole text, so the Backspace or the typed text replaces
        // it.
        testing::clickOn(f->txtC[std::size_t(box)]);
        testing::press(Qt::Key_End);
        testing::press(Qt::Key_Home, Qt::ShiftModifier);
        if (typed.isEmpty())
            testing::press(Qt::Key_Backspace);
        else
            testing::type(typed);
        testing::prompts().expectMessage(
            QStringLiteral("You need to select the temperature channel or input a default for the electrode 2"));
        testing::clickOn(f->cmdHware[0]);
        VERIFY_PROMPTS_DONE();
        QVERIFY(!QFile::exists(fx.path(QStringLiteral("OMBRI.ini"))));
        // The focus comes back to the same box after the refusal.
        QCOMPARE(testing::focused(), f->txtC[std::size_t(box)]);
        testing::type(QStringLiteral("50"));
        testing::clickOn(f->cmdHware[0]);
        VERIFY_PROMPTS_DONE();
        QVERIFY(!fx.registry().isLoaded(QStringLiteral("frmHware")));
        // 50 typed in °C is stored as "50". 50 typed in °F is stored as its °C, (50−32)·5/9 =
        // 10.0.
        QCOMPARE(core::state().hw.DefaultTemperatures[2], box == 1 ? QStringLiteral("50") : QStringLiteral("10.0"));
    }

    // pH electrode 2 without its sensor while the ISE electrode is on channel 1
    // (which disables sensor 2): Back asks for electrode 2's default, and the box it
    // asks for is on show with the focus, so what is typed there lets Back pass.
    void electrodeTwoDefaultBesideIse()
    {
        testing::Fixture fx;
        // ISE electrode and pH electrode 2 without sensors. Electrode 2's stored default is
        // emptied before loading, so Back has nothing to take.
        startWith({0, 1, 0, 1, 0});
        core::state().hw.DefaultTemperatures[2] = QString();
        frmHware* f = loadHware();
        QVERIFY(testing::showActive(f));
        // The ISE electrode's tick disables the sensor 2 tick, so electrode 2 can only get a typed
        // default.
        QVERIFY(!f->Chkchl[4]->isEnabled());
        QVERIFY(!f->txtC[1]->isHidden() && !f->txtC[3]->isHidden());
        QVERIFY(f->lblC[1]->isVisibleTo(f));
        testing::prompts().expectMessage(
            QStringLiteral("You need to select the temperature channel or input a default for the electrode 2"));
        testing::clickOn(f->cmdHware[0]);
        VERIFY_PROMPTS_DONE();
        QCOMPARE(testing::focused(), f->txtC[1]);
        testing::type(QStringLiteral("21"));
        // 21 °C → 21·9/5+32 = 69.8 °F, shown as soon as it is typed.
        QCOMPARE(f->txtC[3]->text(), QStringLiteral("69.8"));
        testing::clickOn(f->cmdHware[0]);
        VERIFY_PROMPTS_DONE();
        QVERIFY(!fx.registry().isLoaded(QStringLiteral("frmHware")));
        QCOMPARE(core::state().hw.DefaultTemperatures[2], QStringLiteral("21"));
    }

    // A default the settings hold in a box the window hides (its sensor is in use,
    // or nothing takes it) stops no Back: nobody can mend it there, and it is kept
    // as it is.
    void hiddenDefaultStopsNoBack_data()
    {
        // electrode is the index into DefaultTemperatures; its °C box is txtC[electrode − 1] and
        // its °F box txtC[electrode + 1].
        QTest::addColumn<QList<int>>("channels");
        QTest::addColumn<int>("electrode");
        QTest::newRow("sensor 1 in use") << QList<int>{1, 0, 1, 0, 0} << 1;
        QTest::newRow("ISE electrode, no pH electrode 2") << QList<int>{0, 1, 0, 0, 0} << 2;
    }
    void hiddenDefaultStopsNoBack()
    {
        QFETCH(QList<int>, channels);
        QFETCH(int, electrode);
        testing::Fixture fx;
        startWithTicks(channels);
        // "22,5" would be refused if typed, but it sits in a box that stays hidden here.
        core::state().hw.DefaultTemperatures[std::size_t(electrode)] = QStringLiteral("22,5");
        frmHware* f = loadHware();
        QVERIFY(f->txtC[std::size_t(electrode - 1)]->isHidden());
        QVERIFY(f->txtC[std::size_t(electrode + 1)]->isHidden());
        f->cmdHware[0]->click();
        VERIFY_PROMPTS_DONE();
        QVERIFY(!fx.registry().isLoaded(QStringLiteral("frmHware")));
        // The comma value is written as it was stored.
        QVERIFY(fx.readFile(QStringLiteral("OMBRI.ini"))
                    .contains(QStringLiteral("\r\nTemperature%1=22,5\r\n").arg(electrode).toLatin1()));
    }

    // The window loaded from the settings shows and hides its boxes as the same
    // ticks made by hand leave them, in whichever order they are made.
    void loadShowsAsTicksByHand_data()
    {
        QTest::addColumn<bool>("ise");
        QTest::addColumn<bool>("ph2");
        QTest::addColumn<bool>("sensor2");
        // Each bit of i gives one choice: 4 the ISE electrode in place of pH electrode 1, 2 pH
        // electrode 2, and 1 sensor 2, making eight rows.
        for (int i = 0; i < 8; ++i) {
            const bool ise = i & 4, ph2 = i & 2, sensor2 = i & 1;
            QTest::addRow("%s, %s, %s", ise ? "ISE" : "pH 1", ph2 ? "pH 2" : "no pH 2",
                          sensor2 ? "sensor 2" : "no sensor 2")
                << ise << ph2 << sensor2;
        }
    }
    void loadShowsAsTicksByHand()
    {
        QFETCH(bool, ise);
        QFETCH(bool, ph2);
        QFETCH(bool, sensor2);
        // Lists each box as hidden or shown in a fixed order, so two windows can be compared as
        // joined text.
        auto shown = [](frmHware* f) {
            QStringList out;
            for (std::size_t i = 0; i < 4; ++i)
                out << QStringLiteral("txtC%1 %2").arg(i).arg(f->txtC[i]->isHidden() ? "hidden" : "shown");
            for (std::size_t i = 0; i < 3; ++i)
                out << QStringLiteral("txtNum%1 %2").arg(i).arg(f->txtNum[i]->isHidden() ? "hidden" : "shown");
            for (std::size_t i : {0u, 1u, 4u})
                out << QStringLiteral("lblC%1 %2").arg(i).arg(f->lblC[i]->isHidden() ? "hidden" : "shown");
            return out;
        };
        QStringList loaded;
        {
            testing::Fixture fx;
            // Sensor 1 (channel 2) stays unticked in every row.
            startWith({qint16(!ise), qint16(ise), 0, qint16(ph2), qint16(sensor2)});
            loaded = shown(loadHware());
        }
        // From pH electrodes 1 and 2 without sensors, each box clicked as needed.
        auto byHand = [&](const QStringList& order) {
            testing::Fixture fx;
            // The by-hand window starts from pH electrodes 1 and 2 ticked without sensors. Each
            // step below ticks a box only when the row's target differs from that start.
            startWith({1, 0, 0, 1, 0});
            frmHware* f = loadHware();
            if (!testing::showActive(f))
                return QStringList{QStringLiteral("not shown")};
            // A click on the tick mark: a box wider than its caption takes no click
            // beyond it.
            auto tick = [](QCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2)); };
            for (const QString& step : order) {
                if (step == QLatin1String("sensor 2") && sensor2)
                    tick(f->Chkchl[4]);
                else if (step == QLatin1String("ISE") && ise)
                    tick(f->Chkchl[1]);
                else if (step == QLatin1String("pH 2") && !ph2)
                    tick(f->Chkchl[3]);
            }
            // The ISE tick must have unticked pH electrode 1. If the ticks didn't reach the
            // target, the returned text names the tick states, so the comparison fails with them
            // shown.
            const bool ticked = f->Chkchl[0]->isChecked() == !ise && f->Chkchl[1]->isChecked() == ise
                                && f->Chkchl[3]->isChecked() == ph2 && f->Chkchl[4]->isChecked() == sensor2;
            return ticked ? shown(f)
                          : QStringList{QStringLiteral("ticks not reached: %1%2%3%4%5")
                                            .arg(f->Chkchl[0]->isChecked())
                                            .arg(f->Chkchl[1]->isChecked())
                                            .arg(f->Chkchl[2]->isChecked())
                                            .arg(f->Chkchl[3]->isChecked())
                                            .arg(f->Chkchl[4]->isChecked())};
        };
        // Two orders are compared with the loaded window, so the result must not depend on whether
        // sensor 2 is ticked before or after the ISE electrode.
        QCOMPARE(byHand({"sensor 2", "ISE", "pH 2"}).join(QStringLiteral(", ")), loaded.join(QStringLiteral(", ")));
        QCOMPARE(byHand({"pH 2", "sensor 2", "ISE"}).join(QStringLiteral(", ")), loaded.join(QStringLiteral(", ")));
    }

    // A default temperature beyond single precision, or whose other unit is, is
    // refused with the out-of-range message; the other box keeps its value.
    void temperatureBeyondSingle_data()
    {
        // box is 0 for electrode 1's °C box or 2 for its °F box.
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("typed");
        QTest::newRow("°C 1E41") << 0 << "1E41";
        QTest::newRow("°C -1E400") << 0 << "-1E400";
        // 3E38 °C fits single precision, but its °F, 3E38·9/5+32 = 5.4E38, does not.
        QTest::newRow("°C 3E38, its °F beyond single") << 0 << "3E38";
        QTest::newRow("°F 1E41") << 2 << "1E41";
        // A decimal comma is no temperature either, never the degrees before it.
        QTest::newRow("°C decimal comma") << 0 << "22,5";
        QTest::newRow("°F decimal comma") << 2 << "72,5";
        // A comma left at the end is refused as well: the settings would keep it.
        QTest::newRow("°C comma at the end") << 0 << "22,";
        QTest::newRow("°F comma at the end") << 2 << "72,";
        QTest::newRow("°C comma and a blank at the end") << 0 << "22, ";
    }
    void temperatureBeyondSingle()
    {
        QFETCH(int, box);
        QFETCH(QString, typed);
        testing::Fixture fx;
        // Both sensors start in use. The stored default is set to 25 after loading, and unticking
        // sensor 1 shows 25 and 77.0 in electrode 1's boxes.
        startWith({1, 0, 1, 1, 1});
        frmHware* f = loadHware();
        core::state().hw.DefaultTemperatures[1] = QStringLiteral("25");
        f->Chkchl[2]->setChecked(false);
        f->txtC[std::size_t(box)]->setText(typed);
        testing::prompts().expectMessage(QStringLiteral("Data out of range, please try again"));
        emit f->txtC[std::size_t(box)]->returnPressed();
        VERIFY_PROMPTS_DONE();
        // 2 − box is the other box of the pair, which must still hold its value from before.
        QCOMPARE(f->txtC[std::size_t(2 - box)]->text(), box == 0 ? QStringLiteral("77.0") : QStringLiteral("25"));
    }

    // Back keeps no default temperature with a decimal comma: the settings would
    // hold a text every screen reads as the degrees before the comma.
    void decimalCommaTemperatureRefusedAtBack_data()
    {
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("typed");
        QTest::newRow("electrode 1") << 0 << "22,5";
        QTest::newRow("electrode 2") << 1 << "22,5";
        QTest::newRow("electrode 1, a comma at the end") << 0 << "22,";
        QTest::newRow("electrode 2, a comma at the end") << 1 << "22,";
    }
    void decimalCommaTemperatureRefusedAtBack()
    {
        QFETCH(int, box);
        QFETCH(QString, typed);
        testing::Fixture fx;
        // Both electrodes are valid before the comma text replaces one of the defaults, so the
        // comma is the only reason for the refusal.
        startWith({1, 0, 0, 1, 0});
        frmHware* f = loadHware();
        QVERIFY(testing::showActive(f));
        f->txtC[0]->setText(QStringLiteral("20"));
        f->txtC[1]->setText(QStringLiteral("21"));
        f->txtC[std::size_t(box)]->setText(typed);
        testing::prompts().expectMessage(QStringLiteral("Data out of range, please try again"));
        f->cmdHware[0]->click();
        VERIFY_PROMPTS_DONE();
        QVERIFY(fx.registry().isLoaded(QStringLiteral("frmHware")));
        // The focus is put on the box with the comma, so the user can correct it.
        QCOMPARE(testing::focused(), f->txtC[std::size_t(box)]);
        QVERIFY(!QFile::exists(fx.path(QStringLiteral("OMBRI.ini"))));
        // Nothing taken: the stored temperatures stay.
        QCOMPARE(core::state().hw.DefaultTemperatures[1], QStringLiteral("18"));
        QCOMPARE(core::state().hw.DefaultTemperatures[2], QStringLiteral("21.5"));
    }

    void dateFormat()
    {
        testing::Fixture fx;
        startWith({1, 0, 1, 0, 0});
        frmHware* f = loadHware();
        // The click handler is called directly after index 0 ("Europe") is chosen. The choice is
        // stored at once, and the date line changes to day first.
        f->CmbFormat->setCurrentIndex(0);
        f->CmbFormat_Click();
        QCOMPARE(core::state().hw.DateFormat, qint16(0));
        QCOMPARE(f->Label2[0]->text(), QStringLiteral("14/12/2026 09:30"));
        f->cmdHware[0]->click();
        QVERIFY(fx.readFile(QStringLiteral("OMBRI.ini")).contains("\r\nDateFormat=0\r\n"));
    }

    // A stored value outside the list shows the format every date of the
    // program uses for it: day first only for 0.
    void storedDateFormatShownAsUsed_data()
    {
        // stored is put into the settings before loading. listed is the entry the format list must
        // show, and dateLine the exact date text.
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("listed");
        QTest::addColumn<QString>("dateLine");
        QTest::newRow("0") << 0 << "Europe" << "14/12/2026 09:30";
        QTest::newRow("1") << 1 << "USA" << "12/14/2026 09:30";
        QTest::newRow("2") << 2 << "USA" << "12/14/2026 09:30";
        QTest::newRow("-1") << -1 << "USA" << "12/14/2026 09:30";
    }
    void storedDateFormatShownAsUsed()
    {
        QFETCH(int, stored);
        QFETCH(QString, listed);
        QFETCH(QString, dateLine);
        testing::Fixture fx;
        startWith({1, 0, 1, 0, 0});
        core::state().hw.DateFormat = qint16(stored);
        frmHware* f = loadHware();
        QCOMPARE(f->CmbFormat->currentText(), listed);
        QCOMPARE(f->Label2[0]->text(), dateLine);
        // The date line must match what the shared date formatting makes from the same stored
        // value and the fixture's clock.
        QCOMPARE(f->Label2[0]->text(), core::formatDateTime(plat::now(), core::dateTimePicture(qint16(stored))));
    }

    // The ISAB hint is read whole: its box starts after it.
    void isabHintNotCoveredByItsBox()
    {
        testing::Fixture fx;
        startWith({0, 1, 1, 0, 0});
        frmHware* f = loadHware();
        // The hint must fit its own width and end left of the ISAB box.
        QLabel* hint = f->lblC[8];
        QVERIFY(hint->fontMetrics().horizontalAdvance(hint->text()) <= hint->width());
        QVERIFY(hint->geometry().right() < f->txtISAB->geometry().left());
    }

    void customIonFromList()
    {
        testing::Fixture fx;
        startWith({0, 1, 1, 0, 0});
        frmHware* f = loadHware();
        // The handler answers the modal custom-ion entry that the ion list opens, and returns only
        // after Ok has unloaded it.
        fx.onModal([](plat::Form* input) {
            auto* in = qobject_cast<frmInput*>(input);
            QVERIFY(in);
            in->txtInput[0]->setText(QStringLiteral("Li"));
            in->txtInput[1]->setText(QStringLiteral("6.94"));
            in->cmdInput[0]->click();
        });
        // Index 25 is the list's custom entry, and choosing it opens the entry; the handler is
        // called directly.
        f->cmbIon->setCurrentIndex(25);
        f->cmbIon_Click();
        QCOMPARE(f->cmbIon->currentText(), QStringLiteral("Li"));
        f->cmdHware[0]->click();
        const QByteArray ini = fx.readFile(QStringLiteral("OMBRI.ini"));
        // The custom name and weight follow IonIndex in the file, with the weight written with a
        // leading blank like the other numeric keys.
        QVERIFY(ini.startsWith("[Hareware]\r\nIonIndex=25\r\nCustomIon=Li\r\nCustomWeight= 6.94\r\nDateFormat=1\r\n"));
        // Accepting the entry also replaces the name and weight at index 25 of the ion tables.
        QCOMPARE(core::state().ions.IonNames[25], QStringLiteral("Li"));
        QCOMPARE(core::state().ions.MolecularWeights[25], 6.94f);
    }

    // "Custom" chosen by key and its entry left without a name (Escape, or Cancel
    // by key): the ion list shows the ion chosen before again, and Back stores it.
    void cancelledCustomIonKeepsTheIonBefore_data()
    {
        // storedIon is loaded into the list. upFirst Up keys then choose earlier ions before the
        // list is opened, and shownIon is the entry that must be shown once the entry is left.
        QTest::addColumn<int>("storedIon");
        QTest::addColumn<QString>("customIon"); // named at an earlier time, or never
        QTest::addColumn<int>("upFirst");       // Up keys (other ions chosen) before "Custom"
        QTest::addColumn<QStringList>("leave"); // the keys typed into the custom-ion entry
        QTest::addColumn<int>("shownIon");      // the entry the list shows after
        const QStringList escape{"key Escape"};
        // From the name box, three Tabs reach Cancel, as in customIonKeys.
        const QStringList cancel{"key Tab", "key Tab", "key Tab", "key Enter"};
        QTest::newRow("Escape, none named before") << 5 << "" << 0 << escape << 5;
        QTest::newRow("Escape, one named before") << 5 << "Li" << 0 << escape << 5;
        QTest::newRow("Cancel by key") << 5 << "Li" << 0 << cancel << 5;
        // One Up from 25 chooses 24, and that is the ion restored once the custom entry is left.
        QTest::newRow("Escape after another ion") << 25 << "Li" << 1 << escape << 24;
    }
    void cancelledCustomIonKeepsTheIonBefore()
    {
        QFETCH(int, storedIon);
        QFETCH(QString, customIon);
        QFETCH(int, upFirst);
        QFETCH(QStringList, leave);
        QFETCH(int, shownIon);
        testing::Fixture fx;
        startWith({0, 1, 1, 0, 0});
        core::HardwareSettings& hw = core::state().hw;
        hw.IonIndex = qint16(storedIon);
        hw.CustomIon = customIon;
        hw.CustomWeight = customIon.isEmpty() ? 0.0f : 6.94f;
        // The expected text is read from the ion table before loading, so the test does not depend
        // on the ion's name.
        const QString shown = core::state().ions.IonNames[std::size_t(shownIon)];
        frmHware* f = loadHware();
        QVERIFY(testing::showActive(f));
        int entries = 0;
        fx.onModal([&](plat::Form* form) {
            ++entries;
            QVERIFY(qobject_cast<frmInput*>(form));
            QVERIFY(testing::showActive(form));
            QCOMPARE(testing::focused(), static_cast<QWidget*>(static_cast<frmInput*>(form)->txtInput[0]));
            // The entry must come up active with its name box focused; then the row's keys leave
            // it.
            testing::drive(leave, [](const QString&) { return nullptr; });
        });
        testing::clickOn(f->cmbIon);
        QCOMPARE(testing::focused()->window(), static_cast<QWidget*>(f));
        // With the list closed, each Up chooses the previous ion.
        for (int i = 0; i < upFirst; ++i)
            testing::press(Qt::Key_Up);
        // The list opened by key, its last entry chosen there.
        testing::press(Qt::Key_Down, Qt::AltModifier);
        QTRY_VERIFY(f->cmbIon->view()->isVisible());
        // End picks the last entry, which is the custom one, and Return chooses it, opening the
        // entry once.
        testing::press(Qt::Key_End);
        testing::press(Qt::Key_Return);
        QCOMPARE(entries, 1);
        QVERIFY(!fx.registry().isLoaded(QStringLiteral("frmInput")));
        // The active window is awaited because it returns to frmHware only after the modal entry
        // is gone.
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(f));
        QCOMPARE(f->cmbIon->currentText(), shown);
        QCOMPARE(hw.CustomIon, customIon);
        testing::clickOn(f->cmdHware[0]);
        VERIFY_PROMPTS_DONE();
        QVERIFY(!fx.registry().isLoaded(QStringLiteral("frmHware")));
        const QByteArray ini = fx.readFile(QStringLiteral("OMBRI.ini"));
        // The file must start with the restored ion's index and contain no custom-ion keys, so the
        // stored custom name is neither changed nor written.
        QVERIFY2(ini.startsWith("[Hareware]\r\nIonIndex=" + QByteArray::number(shownIon) + "\r\n"), ini.constData());
        QVERIFY(!ini.contains("CustomIon="));
    }

    void typedIonName()
    {
        testing::Fixture fx;
        startWith({0, 1, 1, 0, 0});
        frmHware* f = loadHware();
        // A typed name not in the list is stored as the custom entry (index 25) with the name
        // "Custom" and weight 100, not the typed text.
        f->cmbIon->setEditText(QStringLiteral("Xy"));
        f->cmdHware[0]->click();
        QVERIFY(fx.readFile(QStringLiteral("OMBRI.ini"))
                    .startsWith("[Hareware]\r\nIonIndex=25\r\nCustomIon=Custom\r\nCustomWeight= 100\r\n"));
    }

    // A port above COM4 (a device mapped in the user's settings) gets its own
    // entry in the list, and the stored position names it.
    void portChoice_data()
    {
        // port is the COM number chosen in the port set-up, or 0 to press Cancel. stored is the
        // exact line Back must write.
        QTest::addColumn<int>("port"); // chosen in the port set-up; 0 cancels it
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QByteArray>("stored");
        QTest::newRow("OK on COM3") << 3 << "Communication Port (COM3)" << QByteArray("PortSetting= 2");
        QTest::newRow("OK on COM5") << 5 << "Communication Port (COM5)" << QByteArray("PortSetting= 4");
        QTest::newRow("Cancel") << 0 << "Communication Port (COM1)" << QByteArray("PortSetting= 0");
    }
    void portChoice()
    {
        QFETCH(int, port);
        QFETCH(QString, shown);
        QFETCH(QByteArray, stored);
        testing::Fixture fx;
        // The real link is used, so the port set-up tests the chosen port through a
        // pseudo-terminal.
        lnk::LinkService::instance().setSimulated(false);
        testing::PtyInterface com1, com3, com5;
        // Every COM number first points at a path in the fixture's folder that the test never
        // creates; then only 1, 3 and 5 are remapped to pseudo-terminal ends.
        for (int n = 1; n <= 16; ++n)
            testing::mapComPort(n, fx.path(QStringLiteral("none%1").arg(n)));
        testing::mapComPort(1, com1.slavePath());
        testing::mapComPort(3, com3.slavePath());
        testing::mapComPort(5, com5.slavePath());
        startWith({1, 0, 1, 0, 0});
        // The current port is COM1, so choosing index 2 (COM3) in the list differs from it and
        // opens the port set-up.
        core::state().hw.PortSetting = 0;
        frmHware* f = loadHware();
        int modals = 0;
        fx.onModal([&](plat::Form* form) {
            ++modals;
            auto* p = qobject_cast<frmPortSettings*>(form);
            QVERIFY(p);
            QVERIFY(!(p->windowState() & Qt::WindowMinimized));
            if (port > 0) {
                p->cboPort->setCurrentIndex(p->cboPort->findText(QStringLiteral("COM%1").arg(port)));
                // A successful port test raises this message, which must be queued before OK is
                // pressed.
                testing::prompts().expectMessage(QStringLiteral("The test on Comm%1 is successful.").arg(port));
                p->cmdOK->click();
            } else {
                p->cmdCancel->click();
            }
        });
        f->cmbPort->setCurrentIndex(2);
        f->cmbPort_Click();
        QCOMPARE(modals, 1);
        QCOMPARE(f->cmbPort->currentText(), shown);
        f->cmbPort_Click(); // names the current port: nothing opens
        VERIFY_PROMPTS_DONE();
        f->cmdHware[0]->click();
        // The stored position is the COM number minus one: COM3 → 2, COM5 → 4, and Cancel keeps
        // COM1 → 0.
        QVERIFY(fx.readFile(QStringLiteral("OMBRI.ini")).contains("\r\n" + stored + "\r\n"));
        // The next load shows the stored port again.
        f = loadHware();
        QCOMPARE(f->cmbPort->currentText(), shown);
        // Closes the link the port set-up opened, so the next test starts without it.
        StopInterfaceLink();
    }

    // Before the first port set-up of the run the link's port is not known: any
    // choice opens the port set-up, once, shown modal without being shown and hidden
    // first (also when the stored port is missing and its check would show it).
    void portChoiceBeforeFirstLoad_data()
    {
        // stored is the port number saved in the user settings before start-up; in the second row
        // port 2 has no pseudo-terminal behind it.
        QTest::addColumn<QString>("stored");
        QTest::newRow("COM3 stored") << "3";
        QTest::newRow("stored port missing") << "2";
    }
    void portChoiceBeforeFirstLoad()
    {
        QFETCH(QString, stored);
        testing::Fixture fx;
        lnk::LinkService::instance().setSimulated(false);
        testing::PtyInterface com1, com3;
        for (int n = 1; n <= 16; ++n)
            testing::mapComPort(n, fx.path(QStringLiteral("none%1").arg(n)));
        testing::mapComPort(1, com1.slavePath());
        testing::mapComPort(3, com3.slavePath());
        // The saved port is in place before StartUp, yet the two checks below show the link's port
        // and bit rate still 0 after start-up.
        plat::SaveSetting(QStringLiteral("CommPort"), QStringLiteral("Startup"), QStringLiteral("PortNumber"), stored);
        startWith({1, 0, 1, 0, 0});
        QCOMPARE(core::state().link.PortNumber, qint16(0));
        QCOMPARE(core::state().link.BitRate, 0);
        // Position 2 shows COM3, and the test then chooses index 0 (COM1).
        core::state().hw.PortSetting = 2;
        frmHware* f = loadHware();
        ShowCounter counter;
        // The counter is installed on the whole application, so it sees the port set-up's events
        // from the moment that window first appears.
        qApp->installEventFilter(&counter);
        int modals = 0;
        fx.onModal([&](plat::Form* form) {
            ++modals;
            auto* p = qobject_cast<frmPortSettings*>(form);
            QVERIFY(p);
            QVERIFY(p->isVisible());
            QVERIFY(!(p->windowState() & Qt::WindowMinimized));
            // By the time the modal handler runs, the window has had at least one show event and
            // no hide event.
            QVERIFY(counter.shows > 0);
            QCOMPARE(counter.hides, 0); // never hidden and shown again on its way up
            p->cboPort->setCurrentIndex(p->cboPort->findText(QStringLiteral("COM1")));
            testing::prompts().expectMessage(QStringLiteral("The test on Comm1 is successful."));
            p->cmdOK->click();
        });
        f->cmbPort->setCurrentIndex(0);
        f->cmbPort_Click();
        qApp->removeEventFilter(&counter);
        QCOMPARE(modals, 1);
        VERIFY_PROMPTS_DONE();
        // The OK in the port set-up sets the link's port, and the list shows that port.
        QCOMPARE(core::state().link.PortNumber, qint16(1));
        QCOMPARE(f->cmbPort->currentText(), QStringLiteral("Communication Port (COM1)"));
        QVERIFY(lnk::LinkService::instance().portOpen());
        StopInterfaceLink();
    }

    void exitAsks()
    {
        testing::Fixture fx;
        startWith({1, 0, 1, 0, 0});
        frmHware* f = loadHware();
        f->txtOp->setText(QStringLiteral("Changed"));
        // The No answer must leave the window loaded and the navigation flag at 1, even though the
        // operator was changed.
        testing::prompts().expectMessage(QStringLiteral("Are you sure you want to exit?"), plat::Answer::No);
        f->cmdHware[1]->click();
        const plat::Message m = testing::prompts().messages.last();
        QCOMPARE(m.buttons, plat::Buttons::YesNo);
        QCOMPARE(m.defaultButton, plat::Answer::No);
        QCOMPARE(m.title, QString());
        QVERIFY(fx.registry().isLoaded(QStringLiteral("frmHware")));
        QCOMPARE(core::state().nav.ReturnFlag, qint16(1));
        // Yes unloads the window without writing any settings file, so the changed operator is
        // dropped.
        testing::prompts().expectMessage(QStringLiteral("Are you sure you want to exit?"), plat::Answer::Yes);
        f->cmdHware[1]->click();
        VERIFY_PROMPTS_DONE();
        QVERIFY(!fx.registry().isLoaded(QStringLiteral("frmHware")));
        QVERIFY(!QFile::exists(fx.path(QStringLiteral("OMBRI.ini"))));
    }

    void helpSetup()
    {
        testing::Fixture fx;
        startWith({1, 0, 1, 0, 0});
        frmHware* f = loadHware();
        // No help text is in the fixture's folder yet, so the help item shows a warning.
        testing::prompts().expectMessage(QStringLiteral("Not Found."));
        f->mnuHelp[0]->trigger();
        VERIFY_PROMPTS_DONE();
        QCOMPARE(testing::prompts().messages.last().icon, plat::Icon::Warning);

        // The help text is copied from the source tree into the fixture's folder, which is where
        // the window looks for it.
        QFile shipped(QStringLiteral(PELLARO_SOURCE_DIR "/data/Hware.TXT"));
        QVERIFY(shipped.open(QIODevice::ReadOnly));
        const QByteArray bytes = shipped.readAll();
        fx.writeFile(QStringLiteral("Hware.TXT"), bytes);
        QString shown;
        fx.onModal([&](plat::Form* viewer) {
            shown = qobject_cast<core::frmKARV*>(viewer)->ui().txtWin->toPlainText();
            viewer->unloadSelf();
        });
        f->mnuHelp[0]->trigger();
        // The viewer text must start with a newline and the heading, and contain a degree sign, so
        // the bytes are decoded into the right characters.
        QVERIFY(shown.startsWith(QStringLiteral("\nHARDWARE CONFIGURATION")));
        // The file is also read as free-format fields, and it must yield more than 20 of them.
        QCOMPARE(core::readFreeFormatFields(bytes).size() > 20, true);
        QVERIFY(shown.contains(QStringLiteral("\u00b0C")));
        QVERIFY(fx.registry().isLoaded(QStringLiteral("frmHware")));

        QString about;
        fx.onModal([&](plat::Form* box) {
            about = box->formName();
            box->unloadSelf();
        });
        // The second help item opens a modal form whose name is frmKARV, the same as the help
        // viewer's.
        f->mnuHelp[1]->trigger();
        QCOMPARE(about, QStringLiteral("frmKARV"));
    }
};

PELLARO_TEST(HwareTest);
#include "tst_hware.moc"
