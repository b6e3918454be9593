/*
 * Drives the calibration set-up window, the point dialog and the known-slope dialog through
 * clicks, keys and scripted modal answers. It checks the calibration left in memory, the settings
 * file, the saved file and the calibration window that appears afterwards. Each case builds an Fx,
 * which points the settings file into the case's folder. A DialogScript queues one handler per
 * modal dialog that OK on the set-up opens, in the order they appear, and the prompts recorder
 * expects each message box and the save question in turn. Helpers prepare the set-up, open a
 * fluoride point dialog directly, take a snapshot of the calibration to compare before and after a
 * cancel, and answer the save question that the window's first pointer move asks.
 */
#include "core/evaluation.h"
#include "core/forms.h"
#include "core/inifile.h"
#include "core/numtext.h"
#include "core/state.h"
#include "core/tables.h"
#include "ise/calibration.h"
#include "ise/pointentry.h"
#include "ise/sample.h"
#include "ise/windows/acquisition.h"
#include "ise/windows/fmISEcli.h"
#include "ise/windows/fmpaidat.h"
#include "recording/recordingdata.h"
#include "ise/windows/frmknosp.h"
#include "ise/windows/frmsetup.h"
#include "link/linkservice.h"
#include "platform/qt/twipscanvas.h"
#include "tests/common/testsupport.h"
#include "tests/common/detours.h"
#include "tests/common/temperaturerows.h"
#include "tests/common/userinput.h"

#include <QFile>
#include <cmath>
#include <QQueue>

using namespace ise;
using Op = plat::RecordingSurface::Op;

namespace {

// Registry names of the set-up form and of the calibration window that a completed set-up shows.
const QString kSetup = QStringLiteral("frmsetup");
const QString kWindow = QStringLiteral("fmISEcli");
// Matched against the save question; an answer of Yes is followed in these cases by expectSaveFile
// with the file name to save under.
const QString kSaveQuestion = QStringLiteral("Would you like to save the calibration");

// The settings file in the case's program folder.
struct Fx : testing::Fixture {
    // Settings written by a case, such as CaliPtr and ASD, go to OMBRI.ini in this case's folder,
    // where the case reads them back.
    Fx() { core::state().paths.IniPath = path(QStringLiteral("OMBRI.ini")); }
};

// Answers the modal dialogs of one OK in order; each step gets the dialog and must
// close it (OK hides it, Cancel unloads it).
class DialogScript {
public:
    // Keeps a reference to the fixture, so the script must not outlive it.
    explicit DialogScript(testing::Fixture& fx) : m_fx(fx) {}
    // Only the first queued step arms the fixture's modal hook; each later step is armed from
    // inside the hook while the earlier one is being answered.
    DialogScript& then(std::function<void(plat::Form*)> step)
    {
        m_steps.enqueue(std::move(step));
        if (m_steps.size() == 1)
            arm();
        return *this;
    }
    // True once every queued step has run. Cases check it after OK to prove that each expected
    // dialog appeared.
    bool done() const { return m_steps.isEmpty(); }
    // Counts every modal dialog seen, including an unexpected one.
    int shown = 0;

private:
    void arm()
    {
        // The hook receives the dialog that has just become modal and hands it to the step at the
        // head of the queue.
        m_fx.onModal([this](plat::Form* f) {
            ++shown;
            // More dialogs than queued steps fail the case instead of leaving a dialog that
            // nothing closes.
            if (m_steps.isEmpty()) {
                QFAIL("a dialog nobody expected");
                return;
            }
            auto step = m_steps.dequeue();
            // Re-arming comes before step(f), because the step's OK can open the next dialog
            // before step(f) returns; arming afterwards would miss it.
            if (!m_steps.isEmpty())
                arm();
            step(f);
        });
    }
    testing::Fixture& m_fx;
    QQueue<std::function<void(plat::Form*)>> m_steps;
};

// A standard typed in: E and one concentration box (index 1..3), Enter there, OK.
std::function<void(plat::Form*)> typed(const QString& mv, int box, const QString& conc, QStringList* log = nullptr)
{
    // Captures by value, including the log pointer, so the list it points to must outlive the
    // script.
    return [=](plat::Form* f) {
        auto* d = qobject_cast<fmpaidat*>(f);
        QVERIFY(d);
        // The instruction label is recorded before anything is typed, so it shows the prompt the
        // dialog opened with.
        if (log)
            *log << d->ui().labelmsg->text();
        d->ui().txtbox[0]->setText(mv);
        d->ui().txtbox[std::size_t(box)]->setText(conc);
        // Enter in the concentration box runs its conversion and fills the other units before OK,
        // as a user's Enter would.
        d->txtbox_KeyPress(box, QLatin1Char('\r'));
        d->cmdOK_Click();
    };
}

std::function<void(plat::Form*)> cancelPoint(bool escape = false)
{
    // Escape and the Cancel button are both offered, so cases can show that they end an
    // acquisition in the same way.
    return [escape](plat::Form* f) {
        auto* d = qobject_cast<fmpaidat*>(f);
        QVERIFY(d);
        if (escape)
            QTest::keyClick(d, Qt::Key_Escape);
        else
            d->cmdCancel_Click();
    };
}

std::function<void(plat::Form*)> knownSlope(const QString& slope, const QString& celsius = QString())
{
    return [=](plat::Form* f) {
        auto* d = qobject_cast<frmknosp*>(f);
        QVERIFY(d);
        d->ui().txtkslp[0]->setText(slope);
        // Enter is pressed only when a temperature is given. Otherwise OK takes the default that
        // Prepare put in the °C box.
        if (!celsius.isEmpty()) {
            d->ui().txtkslp[1]->setText(celsius);
            d->txtkslp_KeyPress(1, QLatin1Char('\r'));
        }
        d->cmdOK_Click();
    };
}

frmsetup* openSetup(testing::Fixture& fx)
{
    plat::windows().showModeless(kSetup);
    // Null when the set-up failed to load, which every caller checks with QVERIFY.
    return fx.registry().findAs<frmsetup>(kSetup);
}

// The set-up with its choices: scales, count and mode.
frmsetup* preparedSetup(testing::Fixture& fx, const QString& count, bool online = false)
{
    frmsetup* s = openSetup(fx);
    if (!s)
        return nullptr;
    s->ui().txtspin->setText(count);
    // A fresh set-up has the on-line box ticked, so keyboard cases tick box 0. The handler is
    // called directly after setChecked, because its unticking of the other mode box is needed.
    if (!online) {
        s->ui().chkdat[0]->setChecked(true);
        s->chkdat_Click(0);
    }
    return s;
}

// The keyboard set-up for fluoride on the ISE electrode alone (no temperature
// sensor), with the calibration temperature in memory.
frmsetup* fluorideSetup(testing::Fixture& fx, const QString& count, const QString& calCelsius)
{
    core::State& st = core::state();
    // IonIndex 10 is fluoride, whose molar mass of about 19 g gives the ppm values the cases
    // expect.
    st.hw.IonIndex = 10; // F
    st.hw.ChannelEnabled[2] = 0;
    // The calibration temperature in memory becomes the point dialog's default °C.
    st.ise.CalibrationTemperature = calCelsius;
    return preparedSetup(fx, count);
}

// The point dialog typed into for a fluoride standard.
fmpaidat* fluoridePointDialog(testing::Fixture& fx, int point)
{
    core::state().hw.IonIndex = 10; // F
    auto* d = fx.registry().get<fmpaidat>(QStringLiteral("fmpaidat"));
    // The second argument of Prepare is false for keyboard entry; onlineSensorTemperature passes
    // true and the sensor fills the temperature.
    if (d)
        d->Prepare(point, false, QStringLiteral("CALIBRATION"), QString());
    return d;
}

// Everything of the calibration in memory that a cancelled acquisition must keep.
QStringList snapshot(const core::IseCalibration& c)
{
    // Turns every field a cancelled acquisition must keep into text, so a single QCOMPARE shows
    // which field changed.
    QStringList out;
    auto list = [](const QList<float>& l) {
        QStringList s;
        for (float v : l)
            s << QString::number(double(v), 'g', 9);
        return s.join(QLatin1Char(','));
    };
    out << QString::number(c.CalibrationCount) << list(c.CalibrationMv) << list(c.CalibrationLogC)
        << list(c.CalibrationPpm) << list(c.CalibrationMolar) << QString::number(double(c.TotalSlope), 'g', 9)
        << QString::number(double(c.Eo), 'g', 9) << QString::number(c.BestFitA, 'g', 17)
        << QString::number(c.BestFitB, 'g', 17) << QString::number(double(c.BestFitC), 'g', 9)
        << QString::number(c.LinearModel) << QString::number(c.PartlyLinearModel) << QString::number(c.BestFitModel)
        << QString::number(c.LogCRangeIndex) << QString::number(c.MvRangeIndex)
        << QString::number(double(c.ElectrodeSlope), 'g', 9) << c.CalibrationTemperature
        << c.NewCalibrationTemperature << c.NewCalibrationDate << QString::number(c.SampleCount);
    return out;
}

// A calibration in memory as an earlier run left it: four points, best fit in force.
void previousCalibration()
{
    // A four-point calibration with best fit in force, different from anything the cancelled
    // acquisitions type.
    auto& cal = core::state().ise;
    cal.CalibrationCount = 4;
    // Slot 0 of every point list is a zero placeholder, since points are numbered from 1.
    cal.CalibrationMv = {0, -12.5f, 16.8f, 45.9f, 74.2f};
    cal.CalibrationLogC = {0, -4, -3, -2, -1};
    cal.CalibrationPpm = {0, 4.0f, 40.0f, 400.0f, 4000.0f};
    cal.CalibrationMolar = {0, 1e-4f, 1e-3f, 1e-2f, 1e-1f};
    cal.TotalSlope = 28.9f;
    cal.Eo = 102.6f;
    cal.BestFitA = 101.5;
    cal.BestFitB = 27.25;
    cal.BestFitC = -0.125f;
    cal.BestFitModel = 1;
    cal.LogCRangeIndex = 3;
    cal.MvRangeIndex = 2;
    cal.ElectrodeSlope = 28.9f;
    cal.NewCalibrationTemperature = QStringLiteral("22.5");
    cal.NewCalibrationDate = QStringLiteral("01/12/2026 08:30");
}

// The window's first pointer move after a new calibration asks the save question;
// the move may come with the showing or not, so it is made here when it has not.
void answerSaveQuestion()
{
    // Any value other than 1 means there is no question left to ask: refusals and cancels leave 0,
    // and the on-line case asks at its last point and leaves 0.
    if (core::state().nav.ReturnFlag != 1)
        return;
    // Null when the calibration window is not loaded, in which case there is nothing to move over.
    if (auto* w = plat::FormRegistry::instance().findAs<fmISEcli>(kWindow))
        w->MouseMove();
}

QList<Op> magentaLines(const fmISEcli* w)
{
    // record() may be null; the cases get records only because initTestCase turned keeping them
    // on.
    const plat::RecordingSurface* r = w->ui().canvas->record();
    QList<Op> out;
    if (r)
        for (const Op& op : r->ofKind(Op::Line))
            if (op.colour == 13)
                out << op;
    return out;
}

} // namespace

class CalibrationSetupTest : public QObject {
    Q_OBJECT
private slots:
    // Canvases keep what they draw for every case, so magentaLines can read the calibration
    // window's graph; the setting is restored after the last case.
    void initTestCase() { plat::TwipsCanvas::setKeepRecords(true); }
    void cleanupTestCase() { plat::TwipsCanvas::setKeepRecords(false); }

    // A fresh settings file: no count, both scales at their first entry, on-line
    // reading preset; the LogC entries carry the ppm range of the configured ion.
    void loadFresh()
    {
        Fx fx;
        // Fluoride, so the LogC list shows fluoride's ppm range.
        core::state().hw.IonIndex = 10; // F
        frmsetup* s = openSetup(fx);
        QVERIFY(s);
        QCOMPARE(s->windowTitle(), QStringLiteral("Pellaro : Calibration Setup"));
        QCOMPARE(s->ui().txtspin->text(), QString());
        QCOMPARE(frmsetup::listIndex(s->ui().cmbspE), 0);
        QCOMPARE(frmsetup::listIndex(s->ui().CmbspC), 0);
        // LogC -3 is 1e-3 mol/L, which is 19.00 ppm for fluoride. The list entry shows the ppm
        // ends of each LogC range.
        QCOMPARE(s->ui().CmbspC->itemText(0), QStringLiteral(" -3 .. +1  (19.00...189,983)"));
        QCOMPARE(s->ui().cmbspion->currentText(), QStringLiteral("F"));
        QVERIFY(!s->ui().chkdat[0]->isChecked());
        QVERIFY(s->ui().chkdat[1]->isChecked());
        QVERIFY(!s->ui().mnuOption[1]->isVisible());
    }

    void loadStoredAndNoIon()
    {
        Fx fx;
        core::state().hw.IonIndex = -1;
        // The values are written before the set-up opens, so its loading reads them.
        core::WriteIniString(QStringLiteral("Setting"), QStringLiteral("mV"), QStringLiteral("3"), core::state().paths.IniPath);
        core::WriteIniString(QStringLiteral("Setting"), QStringLiteral("LogC"), QStringLiteral("9"), core::state().paths.IniPath);
        core::WriteIniString(QStringLiteral("Setting"), QStringLiteral("CaliPtr"), QStringLiteral("4"), core::state().paths.IniPath);
        frmsetup* s = openSetup(fx);
        QVERIFY(s);
        QCOMPARE(s->ui().txtspin->text(), QStringLiteral("4"));
        QCOMPARE(frmsetup::listIndex(s->ui().cmbspE), 3);
        // LogC entry 9 lies outside the list, so the first entry is selected instead.
        QCOMPARE(frmsetup::listIndex(s->ui().CmbspC), 0); // out of the list: the first entry
        QCOMPARE(s->ui().cmbspion->currentIndex(), 10);
        // Without an ion the ppm ends have no molar mass to use and read zero.
        QCOMPARE(s->ui().CmbspC->itemText(0), QStringLiteral(" -3 .. +1  (0.00...0.00)"));
    }

    // The spinner keeps 1..10; Enter in the box keeps 2..10; a letter is refused
    // with a message but stays.
    void pointCountBox_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("message");
        // The arrows keep the count within 1..10. At a limit the arrow rewrites the text without
        // its leading space.
        QTest::newRow("down from 2") << " 2" << "down" << " 1" << "";
        QTest::newRow("down from 1") << " 1" << "down" << "1" << "";
        QTest::newRow("up from 9") << " 9" << "up" << " 10" << "";
        QTest::newRow("up from 10") << " 10" << "up" << "10" << "";
        // Enter keeps 2..10: 1 becomes 2 and 15 becomes 10.
        QTest::newRow("enter 1") << "1" << "enter" << "2" << "";
        QTest::newRow("enter 15") << "15" << "enter" << "10" << "";
        QTest::newRow("enter 5") << "5" << "enter" << "5" << "";
        // 99999 is not clamped like 15. It is refused, the text stays, and the message carries the
        // application title.
        QTest::newRow("enter too large") << "99999" << "enter" << "99999" << "Data out of range, please try again";
        // A comma left at the end is no count either: the settings would keep it.
        QTest::newRow("enter a comma at the end") << "3," << "enter" << "3,"
                                                  << "Wrong data type, please re-enter an integer (2 to 10)";
        // A letter warns, but calling the key handler directly types nothing, so the box keeps
        // "3". In setupKeys a real key leaves the letter in the box.
        QTest::newRow("key A") << "3" << "A" << "3" << "Wrong data type, please re-enter an integer (2 to 10)";
        // A digit passes silently, with no message.
        QTest::newRow("key 7") << "3" << "7" << "3" << "";
    }
    void pointCountBox()
    {
        QFETCH(QString, start);
        QFETCH(QString, action);
        QFETCH(QString, result);
        QFETCH(QString, message);
        Fx fx;
        frmsetup* s = openSetup(fx);
        QVERIFY(s);
        s->ui().txtspin->setText(start);
        if (!message.isEmpty())
            testing::prompts().expectMessage(message);
        // action names an arrow, Enter or a single key, and the key is sent as the first character
        // of the text.
        if (action == QLatin1String("down"))
            s->Spin2_DownClick();
        else if (action == QLatin1String("up"))
            s->Spin2_UpClick();
        else if (action == QLatin1String("enter"))
            s->txtspin_KeyPress(QLatin1Char('\r'));
        else
            s->txtspin_KeyPress(action[0]);
        QCOMPARE(s->ui().txtspin->text(), result);
        VERIFY_PROMPTS_DONE();
        if (!message.isEmpty())
            QCOMPARE(testing::prompts().messages.first().title, plat::kAppTitle);
    }

    // Ticking one mode unticks the other, but unticking leaves both empty, which refusedSetup's
    // "no mode" row relies on.
    void modeBoxesExcludeEachOther()
    {
        Fx fx;
        frmsetup* s = openSetup(fx);
        QVERIFY(s);
        s->ui().chkdat[0]->setChecked(true);
        s->chkdat_Click(0);
        QVERIFY(!s->ui().chkdat[1]->isChecked());
        s->ui().chkdat[1]->setChecked(true);
        s->chkdat_Click(1);
        QVERIFY(!s->ui().chkdat[0]->isChecked());
        s->ui().chkdat[1]->setChecked(false);
        s->chkdat_Click(1);
        QVERIFY(!s->ui().chkdat[0]->isChecked() && !s->ui().chkdat[1]->isChecked());
    }

    // Each incomplete set-up is refused with its message, in the order of the
    // checks, before anything is written; the calibration window is unloaded.
    void refusedSetup_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("message");
        const QString scales = QStringLiteral("Setup is incomplete, please select the scale(s) and other options");
        QTest::newRow("LogC scale typed") << "logc" << scales;
        QTest::newRow("mV scale typed") << "mv" << scales;
        // Both a scale and the ion are wrong, but the scale message comes first, so scales are
        // checked before the ion.
        QTest::newRow("scale before ion") << "mv+ion" << scales;
        QTest::newRow("ion typed") << "ion" << "Setup is incomplete, please select an ion and other options";
        QTest::newRow("no mode") << "mode"
                                 << "Setup is incomplete, please select 'Keyboard Input or On line Reading' and other options";
        // The ion is checked before the mode.
        QTest::newRow("ion before mode") << "ion+mode" << "Setup is incomplete, please select an ion and other options";
        // The point count is refused when it is empty, out of 1..10, a word, or has a trailing
        // comma with or without a space.
        for (const char* count : {"", "0", "-1", "11", "abc", "3,", "3, "})
            QTest::newRow(qPrintable(QStringLiteral("count '%1'").arg(QLatin1String(count))))
                << QStringLiteral("count:") + QLatin1String(count) << QString(kPointCountRange);
    }
    void refusedSetup()
    {
        QFETCH(QString, fault);
        QFETCH(QString, message);
        Fx fx;
        // A valid keyboard set-up with three points; each fault then spoils exactly one choice.
        frmsetup* s = preparedSetup(fx, QStringLiteral("3"));
        QVERIFY(s);
        // setEditText leaves a text that matches no list entry.
        if (fault.contains(QLatin1String("logc")))
            s->ui().CmbspC->setEditText(QStringLiteral("no such scale"));
        if (fault.contains(QLatin1String("mv")))
            s->ui().cmbspE->setEditText(QStringLiteral("no such scale"));
        if (fault.contains(QLatin1String("ion")))
            s->ui().cmbspion->setEditText(QStringLiteral("Xx"));
        // preparedSetup unticked the on-line box, so unticking keyboard leaves no mode at all.
        if (fault.contains(QLatin1String("mode"))) {
            s->ui().chkdat[0]->setChecked(false);
            s->chkdat_Click(0);
        }
        if (fault.startsWith(QLatin1String("count:")))
            s->ui().txtspin->setText(fault.mid(6));
        // The hardware ASD value is captured so it can be shown unchanged after the refusal.
        const qint16 asd = core::state().hw.ASD;
        testing::prompts().expectMessage(message);
        s->cmdspok_Click();
        VERIFY_PROMPTS_DONE();
        QCOMPARE(testing::prompts().messages.first().text, message);
        // The set-up's refusals carry an empty title.
        QCOMPARE(testing::prompts().messages.first().title, QString());
        // ReturnFlag 0, no calibration window and no CaliPtr in the settings show that nothing was
        // started or written.
        QCOMPARE(core::state().nav.ReturnFlag, qint16(0));
        QCOMPARE(core::state().hw.ASD, asd);
        QVERIFY(!fx.registry().isLoaded(kWindow));
        QVERIFY(fx.registry().isVisible(kSetup));
        QVERIFY(core::fncReadIniString(QStringLiteral("Setting"), QStringLiteral("CaliPtr"), core::state().paths.IniPath)
                    .isEmpty());
    }

    // Three standards typed in descending potential: sorted ascending with their
    // concentrations, the settings written, the window showing fit and list.
    void keyboardThreePoints()
    {
        Fx fx;
        auto& st = core::state();
        // The spaces around 3 are accepted as the count.
        frmsetup* s = fluorideSetup(fx, QStringLiteral(" 3 "), QStringLiteral("25"));
        QVERIFY(s);
        // List index 2 of mV and index 3 of LogC come back below as MvRangeIndex 2 and
        // LogCRangeIndex 3.
        s->ui().cmbspE->setCurrentIndex(2);
        s->ui().CmbspC->setCurrentIndex(3);
        QStringList instructions;
        DialogScript script(fx);
        // The three standards are typed into the ppm, mol/L and LogC boxes in turn, with falling
        // potentials.
        script.then(typed(QStringLiteral("150.2"), 1, QStringLiteral("1"), &instructions))
            .then(typed(QStringLiteral("91.0"), 2, QStringLiteral("5.26E-04"), &instructions))
            .then(typed(QStringLiteral("32.1"), 3, QStringLiteral("-2"), &instructions));
        testing::prompts().expectMessage(kSaveQuestion, plat::Answer::Yes).expectSaveFile(fx.path(QStringLiteral("three")));
        s->cmdspok_Click();
        QVERIFY(script.done());

        // The first instruction names point 1 for keyboard entry. The last one starts with point
        // 3.
        QCOMPARE(instructions.first(), kKeyboardWord + QStringLiteral(" 1") + kKeyboardTail);
        QVERIFY(instructions.last().startsWith(QStringLiteral("Calibration point 3:")));
        const auto& cal = st.ise;
        QCOMPARE(cal.CalibrationCount, qint16(3));
        // Sorted by ascending potential: 32.1 (LogC -2) becomes point 1 and 150.2 (1 ppm) becomes
        // point 3, the reverse of the typing order.
        QCOMPARE(cal.CalibrationMv, (QList<float>{0.0f, 32.1f, 91.0f, 150.2f}));
        QCOMPARE(cal.CalibrationLogC[1], -2.0f);
        QCOMPARE(cal.CalibrationMolar[1], 0.01f);
        // Typed as LogC and mol/L: the concentration itself, not the box's "#.0".
        QVERIFY(qAbs(cal.CalibrationPpm[1] - 189.984f) < 1e-3f);
        QCOMPARE(cal.CalibrationMolar[2], 5.26e-4f);
        // 5.26e-4 × 18998.4 = 9.99316 ppm.
        QVERIFY(qAbs(cal.CalibrationPpm[2] - 9.99316f) < 1e-4f);
        // Typed as ppm: the mol/L and LogC of the ppm itself, not of the box's 5.26E-05.
        QCOMPARE(cal.CalibrationMolar[3], core::fncPpmToMolar(1.0, 10));
        QCOMPARE(cal.CalibrationLogC[3], float(std::log10(double(core::fncPpmToMolar(1.0, 10)))));
        // log10(1 / 18998.4) = -4.27872.
        QCOMPARE(cal.CalibrationLogC[3], -4.27872f);
        QCOMPARE(cal.CalibrationPpm[3], 1.0f);
        // NewCalibrationTemperature takes the default 25, since no temperature was typed.
        QCOMPARE(cal.NewCalibrationTemperature, QStringLiteral("25"));
        QCOMPARE(cal.MvRangeIndex, qint16(2));
        QCOMPARE(cal.LogCRangeIndex, qint16(3));
        QCOMPARE(cal.NewCalibrationDate.isEmpty(), false);
        // A completed keyboard set-up stores ASD -1 in memory and in the settings.
        QCOMPARE(st.hw.ASD, qint16(-1));

        const QString ini = QString::fromLatin1(fx.readFile(QStringLiteral("OMBRI.ini")));
        // The set-up's choices are written to the settings: LogC list 3, mV list 2, ion 10, three
        // points and keyboard mode as DataMode 0.
        for (const char* line : {"LogC=3", "mV=2", "Ion=10", "CaliPtr=3", "ASD=-1", "DataMode=0"})
            QVERIFY2(ini.contains(QLatin1String(line)), line);
        QCOMPARE(core::fncReadIniString(QStringLiteral("Hareware"), QStringLiteral("ASD"), st.paths.IniPath),
                 QStringLiteral("-1"));

        // The set-up is unloaded and the calibration window shows the point list.
        QVERIFY(!fx.registry().isLoaded(kSetup));
        auto* w = fx.registry().findAs<fmISEcli>(kWindow);
        QVERIFY(w && w->isVisible());
        QVERIFY(w->ui().lstCli->isVisible());
        QVERIFY(w->ui().lstCli->count() > 0);
        // Three points start with the linear model in force.
        QCOMPARE(cal.LinearModel, qint16(1));
        QVERIFY(w->menuEnabled(CalMenuItem::Potentiometry));
        // The Yes answer and the save file queued earlier are used up here, when the question is
        // asked.
        answerSaveQuestion();
        VERIFY_PROMPTS_DONE();
    }

    // A letter the count's warning let through stays out of the stored count.
    void storedCountIsTheCountTaken()
    {
        Fx fx;
        // "2x" is taken as a count of 2, and the script queues exactly two points.
        frmsetup* s = fluorideSetup(fx, QStringLiteral("2x"), QStringLiteral("25"));
        QVERIFY(s);
        DialogScript script(fx);
        script.then(typed(QStringLiteral("150.2"), 3, QStringLiteral("-3")))
            .then(typed(QStringLiteral("91.0"), 3, QStringLiteral("-2")));
        testing::prompts().expectMessage(kSaveQuestion, plat::Answer::No);
        s->cmdspok_Click();
        QVERIFY(script.done());
        answerSaveQuestion();
        VERIFY_PROMPTS_DONE();
        // The settings store the count that was used, "2", not the typed text.
        QCOMPARE(core::fncReadIniString(QStringLiteral("Setting"), QStringLiteral("CaliPtr"), core::state().paths.IniPath),
                 QStringLiteral("2"));
    }

    // Fluoride standards of 1E-6, 1E-5 and 1E-4 mol/L typed in each of the three
    // units: the recording reads the same concentration off each calibration
    // (worked out separately from 0.0189984, 0.189984 and 1.89984 ppm).
    void standardsInAnyUnitRecordAlike_data()
    {
        QTest::addColumn<int>("box");
        QTest::addColumn<QStringList>("standards");
        // 1e-6 mol/L × 18998.4 mg/mol = 0.0189984 ppm, so each row types the same three standards
        // in a different unit.
        QTest::newRow("ppm") << 1 << QStringList{"0.0189984", "0.189984", "1.89984"};
        QTest::newRow("mol/L") << 2 << QStringList{"1E-6", "1E-5", "1E-4"};
        QTest::newRow("LogC") << 3 << QStringList{"-6", "-5", "-4"};
    }
    void standardsInAnyUnitRecordAlike()
    {
        QFETCH(int, box);
        QFETCH(QStringList, standards);
        Fx fx;
        auto& st = core::state();
        frmsetup* s = fluorideSetup(fx, QStringLiteral(" 3 "), QStringLiteral("25"));
        QVERIFY(s);
        DialogScript script(fx);
        // The potential falls 59 mV per decade: 200, 141 and 82 mV.
        script.then(typed(QStringLiteral("200"), box, standards[0]))
            .then(typed(QStringLiteral("141"), box, standards[1]))
            .then(typed(QStringLiteral("82"), box, standards[2]));
        testing::prompts().expectMessage(kSaveQuestion, plat::Answer::No);
        s->cmdspok_Click();
        QVERIFY(script.done());
        answerSaveQuestion();
        VERIFY_PROMPTS_DONE();
        // For example 170 mV lies (170 - 200) / -59 = 0.508 decade above LogC -6, that is
        // 10^-5.4915 mol/L × 18998.4 = 0.06126 ppm. 210 mV reads below the lowest standard.
        const QList<std::pair<float, double>> expected = {
            {170, 0.0612620610}, {100, 0.9410924331}, {60, 4.4833060135}, {210, 0.0128595420}};
        for (const auto& [mv, ppm] : expected) {
            core::IseCalibration cal = st.ise;
            const float got = recording::fncConcentrationFromMv(cal, mv);
            // The comparison is relative: within one part in 100000 of the expected ppm.
            QVERIFY2(qAbs(got / ppm - 1) < 1e-5, qPrintable(QString::number(got, 'g', 9)));
        }
    }

    // Calcium standards of 1, 10 and 100 ppm on a line of 29.58 mV per decade
    // (29.00, 58.58 and 88.16 mV): each standard keeps its own LogC, whatever its
    // mol/L box rounds, so 80 mV reads 10^(51 / 29.58) = 52.98 ppm (the rounded
    // boxes put every standard 0.0008 too high and read 53.08). The boxes keep
    // their formats.
    void ppmStandardsKeepTheirLogC()
    {
        Fx fx;
        auto& st = core::state();
        // Calcium, whose molar mass of 40.078 g gives the ppm values below.
        st.hw.IonIndex = 3; // Ca
        st.hw.ChannelEnabled[2] = 0;
        st.ise.CalibrationTemperature = QStringLiteral("25");
        frmsetup* s = preparedSetup(fx, QStringLiteral(" 3 "));
        QVERIFY(s);
        QStringList shown;
        auto standard = [&](const QString& mv, const QString& ppm) {
            // Runs the ordinary typed step, then records the mol/L and LogC boxes, which OK has
            // hidden but not cleared.
            return [=, &shown](plat::Form* f) {
                typed(mv, 1, ppm)(f);
                auto* d = qobject_cast<fmpaidat*>(f);
                shown << d->ui().txtbox[2]->text() + QLatin1Char(' ') + d->ui().txtbox[3]->text();
            };
        };
        DialogScript script(fx);
        script.then(standard(QStringLiteral("29.00"), QStringLiteral("1")))
            .then(standard(QStringLiteral("58.58"), QStringLiteral("10")))
            .then(standard(QStringLiteral("88.16"), QStringLiteral("100")));
        testing::prompts().expectMessage(kSaveQuestion, plat::Answer::Yes).expectSaveFile(fx.path(QStringLiteral("Ca")));
        s->cmdspok_Click();
        QVERIFY(script.done());
        answerSaveQuestion();
        VERIFY_PROMPTS_DONE();
        // 1 ppm / 40078 = 2.495e-5 mol/L, shown as 2.50E-05 with LogC -4.6029. The stored LogC
        // comes from the ppm, not from the rounded mol/L.
        QCOMPARE(shown, (QStringList{QStringLiteral("2.50E-05 -4.6029"), QStringLiteral("2.50E-04 -3.6029"),
                                     QStringLiteral("2.50E-03 -2.6029")}));
        const SampleResult r = evaluateSample(st.ise, st.hw.IonIndex, 80.0f, SamplePath::Keyboard);
        QCOMPARE(r.boxes[2], QStringLiteral("52.98"));
        // log10(52.98 / 40078) = -2.879, shown as -2.88.
        QCOMPARE(r.boxes[0], QStringLiteral("-2.88"));
    }

    // The point dialog's conversions, each from the value typed.
    void conversions_data()
    {
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("expected"); // ppm, mol/L, LogC
        QTest::addColumn<QString>("message");
        // From ppm the LogC has four decimals: log10(1 / 18998.4) = -4.2787.
        QTest::newRow("ppm 1 of F") << 1 << "1" << QStringList{"1", "5.26E-05", "-4.2787"} << "";
        // From mol/L the LogC is written at full precision, log10(5.26e-5) = -4.27901425584626,
        // and ppm as "1.0".
        QTest::newRow("mol/L") << 2 << "5.26E-05" << QStringList{"1.0", "5.26E-05", "-4.27901425584626"} << "";
        // LogC -2 gives 0.01 mol/L and 189.98 ppm, shown as "190.0".
        QTest::newRow("LogC") << 3 << "-2" << QStringList{"190.0", "1.00E-02", "-2"} << "";
        // A negative ppm still fills mol/L before the refusal, but LogC keeps its old text.
        QTest::newRow("negative ppm") << 1 << "-5" << QStringList{"-5", "-2.63E-04", "old"}
                                      << "Data out of range, please try again";
        // LogC 400 is refused before any conversion, so both other boxes keep "old".
        QTest::newRow("LogC too large") << 3 << "400" << QStringList{"old", "old", "400"}
                                        << "Data out of range, please try again";
    }
    void conversions()
    {
        QFETCH(int, box);
        QFETCH(QString, typed);
        QFETCH(QStringList, expected);
        QFETCH(QString, message);
        Fx fx;
        fmpaidat* d = fluoridePointDialog(fx, 1);
        QVERIFY(d);
        // "old" in every concentration box shows which boxes a conversion leaves alone.
        for (int i = 1; i <= 3; ++i)
            d->ui().txtbox[std::size_t(i)]->setText(QStringLiteral("old"));
        d->ui().txtbox[std::size_t(box)]->setText(typed);
        if (!message.isEmpty())
            testing::prompts().expectMessage(message);
        d->txtbox_KeyPress(box, QLatin1Char('\r'));
        VERIFY_PROMPTS_DONE();
        for (int i = 1; i <= 3; ++i)
            QCOMPARE(d->ui().txtbox[std::size_t(i)]->text(), expected[i - 1]);
    }

    // The point dialog at point 1, keyboard, as typed: Enter in a box does the box's
    // step and moves on; a clicked box takes the typing; Enter on OK presses it.
    void pointDialogKeys_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("outcome"); // open, accepted, cancelled
        // The dialog opens with the focus in the potential box E.
        QTest::newRow("opens in the potential box") << QStringList{} << QStringList{} << QStringList{"focus E"}
                                                    << "open";
        QTest::newRow("Enter in the potential box goes to ppm")
            << QStringList{"type -120", "key Enter"} << QStringList{} << QStringList{"E=-120", "focus ppm"}
            << "open";
        // Enter in ppm fills mol/L and LogC and moves to °C. The "start" entries check where the
        // cursor sits in those boxes.
        QTest::newRow("ppm, Enter: the other units, then the temperature")
            << QStringList{"type -120", "key Enter", "type 1", "key Enter"} << QStringList{}
            << QStringList{"molar=5.26E-05", "logC=-4.2787", "focus celsius", "start molar", "start logC",
                           "start celsius"}
            << "open";
        // The guided move into the temperature selects its default: typing replaces it.
        QTest::newRow("the default temperature is typed over")
            << QStringList{"type -120", "key Enter", "type 1", "key Enter", "type 22", "key Enter"} << QStringList{}
            << QStringList{"celsius=22", "fahrenheit=71.6", "focus OK"} << "open";
        // The calibration temperature takes the range of the program's other
        // temperature boxes: a slip of the keys never becomes the calibration's.
        // The other unit shows what was typed all along; Enter judges the range.
        QTest::newRow("a temperature beyond its range is refused")
            << QStringList{"type -120", "key Enter", "type 1", "key Enter", "type 2225", "key Enter"}
            << QStringList{kTemperatureOutOfRange} << QStringList{"celsius=2225", "fahrenheit=4037.0", "focus celsius"}
            << "open";
        // After a refusal, 22 typed next replaces the rejected 2225, because the box comes back
        // selected.
        QTest::newRow("a refused temperature is typed over")
            << QStringList{"type -120", "key Enter", "type 1", "key Enter", "type 2225", "key Enter", "type 22",
                           "key Enter"}
            << QStringList{kTemperatureOutOfRange} << QStringList{"celsius=22", "fahrenheit=71.6", "focus OK"}
            << "open";
        // The range starts at 0 °C: -0.5 is refused while °F still shows 31.1.
        QTest::newRow("a temperature below zero is refused")
            << QStringList{"click celsius", "key Home", "key Shift+End", "type -0.5", "key Enter"}
            << QStringList{kTemperatureOutOfRange} << QStringList{"fahrenheit=31.1", "focus celsius"} << "open";
        // Both ends, 99 and then 0, are accepted; 0 °C shows 32.0 °F.
        QTest::newRow("the ends of the range are taken")
            << QStringList{"click celsius", "key Home", "key Shift+End", "type 99", "key Enter", "click celsius",
                           "key Home", "key Shift+End", "type 0", "key Enter"}
            << QStringList{} << QStringList{"celsius=0", "fahrenheit=32.0", "focus OK"} << "open";
        // 4037 °F converts to 2225.0 °C and is refused. The focus stays in the °F box that was
        // typed in.
        QTest::newRow("a Fahrenheit temperature beyond its range is refused")
            << QStringList{"click fahrenheit", "key Home", "key Shift+End", "type 4037", "key Enter"}
            << QStringList{kTemperatureOutOfRange} << QStringList{"celsius=2225.0", "focus fahrenheit"} << "open";
        // OK checks the range itself, so 2225 typed without Enter is refused and the dialog stays
        // open.
        QTest::newRow("OK refuses a temperature typed beyond its range without Enter")
            << QStringList{"type -120", "key Enter", "type 1", "key Enter", "type 2225", "click OK"}
            << QStringList{kTemperatureOutOfRange} << QStringList{"celsius=2225", "focus celsius"} << "open";
        QTest::newRow("OK takes a temperature typed within its range without Enter")
            << QStringList{"type -120", "key Enter", "type 1", "key Enter", "type 22", "click OK"} << QStringList{}
            << QStringList{} << "accepted";
        QTest::newRow("Celsius, Enter: Fahrenheit, then OK")
            << QStringList{"click celsius", "key Home", "key Shift+End", "type 30", "key Enter"} << QStringList{}
            << QStringList{"fahrenheit=86.0", "focus OK"} << "open";
        // Enter after ppm selects the default °C, Home and Shift+End select it again, 25 replaces
        // it, Enter moves to OK and the last Enter presses it.
        QTest::newRow("the whole point by keyboard")
            << QStringList{"type -120", "key Enter", "type 1",  "key Enter", "key Home",
                           "key Shift+End", "type 25",  "key Enter", "key Enter"}
            << QStringList{} << QStringList{} << "accepted";
        // A clicked LogC box takes typing with E still empty; Enter converts and moves on to °C.
        QTest::newRow("a clicked LogC box takes the typing")
            << QStringList{"click logC", "type -3", "key Enter"} << QStringList{}
            << QStringList{"E=", "logC=-3", "molar=1.00E-03", "focus celsius"} << "open";
        // LogC 0 converts nothing and keeps the focus, as pointDialogEdges also shows.
        QTest::newRow("Enter in LogC with 0 stays")
            << QStringList{"click logC", "type 0", "key Enter"} << QStringList{} << QStringList{"focus logC"}
            << "open";
        // A wrong key warns and still appears in the box.
        QTest::newRow("a wrong key warns and is entered")
            << QStringList{"type x"} << QStringList{kInvalidPointKey} << QStringList{"E=x", "focus E"} << "open";
        // Delete types nothing, though X gives it the character 7Fh: no message.
        QTest::newRow("Delete in E")
            << QStringList{"type -1205", "key Left", "key Delete", "key Enter"} << QStringList{}
            << QStringList{"E=-120", "focus ppm"} << "open";
        QTest::newRow("Delete in the temperature")
            << QStringList{"click celsius", "key Home", "key Shift+End", "type 305", "key Left", "key Delete",
                           "key Enter"}
            << QStringList{} << QStringList{"celsius=30", "fahrenheit=86.0", "focus OK"} << "open";

        // A decimal comma is refused as its key was, in the E box, a standard and the
        // temperature at OK; nothing is read as the number before the comma.
        QTest::newRow("a decimal comma in E")
            << QStringList{"type -120,5", "key Enter"} << QStringList{kInvalidPointKey, kInvalidPointKey}
            << QStringList{"E=-120,5", "focus E"} << "open";
        // The comma's message takes the digits typed after it on a real display.
        QTest::newRow("a comma left at the end of E")
            << QStringList{"type -120,", "key Enter"} << QStringList{kInvalidPointKey, kInvalidPointKey}
            << QStringList{"E=-120,", "ppm=", "focus E"} << "open";
        // A comma at the end of °C brings the key's warning and a second one at OK, and the dialog
        // stays open.
        QTest::newRow("a comma left at the end of the temperature at OK")
            << QStringList{"type -120", "key Enter", "type 1", "key Enter", "type 25,", "click OK"}
            << QStringList{kInvalidPointKey, kInvalidPointKey} << QStringList{"celsius=25,", "focus celsius"}
            << "open";
        // "1,5" is not read as 1: the mol/L box stays empty.
        QTest::newRow("a decimal comma in a standard")
            << QStringList{"type -120", "key Enter", "type 1,5", "key Enter"}
            << QStringList{kInvalidPointKey, kInvalidPointKey} << QStringList{"ppm=1,5", "molar=", "focus ppm"}
            << "open";
        QTest::newRow("a decimal comma in the temperature at OK")
            << QStringList{"type -120", "key Enter", "type 1", "key Enter", "type 25,5", "click OK"}
            << QStringList{kInvalidPointKey, kInvalidPointKey} << QStringList{"celsius=25,5", "focus celsius"}
            << "open";
        // Escape closes the dialog like Cancel, and it is unloaded rather than hidden.
        QTest::newRow("Escape is Cancel") << QStringList{"type 5", "key Escape"} << QStringList{} << QStringList{}
                                          << "cancelled";
    }
    void pointDialogKeys()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, messages);
        QFETCH(QStringList, expected);
        QFETCH(QString, outcome);
        Fx fx;
        // Sets the default the °C box opens with.
        core::state().ise.CalibrationTemperature = QStringLiteral("25"); // the °C box's default
        fmpaidat* d = fluoridePointDialog(fx, 1);
        // The dialog must be shown and active so that driven keys reach it.
        QVERIFY(testing::showActive(d));
        for (const QString& m : messages)
            testing::prompts().expectMessage(m);
        const auto& ui = d->ui();
        // Maps each name used in the steps and the expected lines to its control.
        const testing::ControlLookup controls = testing::namedControls(
            {{"E", ui.txtbox[0]}, {"ppm", ui.txtbox[1]}, {"molar", ui.txtbox[2]}, {"logC", ui.txtbox[3]},
             {"celsius", ui.txtbox[4]}, {"fahrenheit", ui.txtbox[5]}, {"OK", ui.cmdOK}});
        DRIVE_AND_CHECK(steps, expected, controls);
        VERIFY_PROMPTS_DONE();
        // A cancelled dialog is unloaded, while OK only hides it, so the outcome is read from
        // different places.
        if (outcome == QLatin1String("cancelled")) {
            QVERIFY(!fx.registry().isLoaded(QStringLiteral("fmpaidat")));
        } else {
            QCOMPARE(d->accepted(), outcome == QLatin1String("accepted"));
            QCOMPARE(d->isVisible(), outcome == QLatin1String("open"));
        }
    }

    // The point dialog typed into past its real warnings, answered as a user does:
    // a key that brought a warning is where it was typed, BackSpace takes it back;
    // a temperature refused on Enter comes back selected, so the next keys replace it.
    void pointDialogKeysPastMessages_data()
    {
        QTest::addColumn<bool>("click");
        QTest::addColumn<QStringList>("keys"); // "<" BackSpace, "!" Enter, else typed
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QStringList>("expected");
        // Each row runs twice, once answering the message box by a click and once by Enter.
        for (const bool click : {false, true}) {
            const char* how = click ? "click" : "Enter";
            // "129x" warns with the x in place, BackSpace removes it and ".2" finishes 129.2.
            QTest::addRow("a wrong key taken back, %s", how)
                << click << QStringList{"129x", "<", ".2", "!"} << QStringList{kInvalidPointKey}
                << QStringList{"E=129.2", "focus ppm"};
            // "118," warns at the comma, then "5" is typed after it and Enter warns again. Two
            // BackSpaces remove "5" and ",", and ".5" gives 118.5.
            QTest::addRow("a decimal comma taken back, %s", how)
                << click << QStringList{"118,", "5", "!", "<", "<", ".5", "!"}
                << QStringList{kInvalidPointKey, kInvalidPointKey} << QStringList{"E=118.5", "focus ppm"};
            // 2225 is refused on Enter and comes back selected, so 22 replaces it.
            QTest::addRow("a refused temperature typed over, %s", how)
                << click << QStringList{"-120", "!", "1", "!", "2225", "!", "22", "!"}
                << QStringList{kTemperatureOutOfRange} << QStringList{"celsius=22", "fahrenheit=71.6", "focus OK"};
        }
    }
    void pointDialogKeysPastMessages()
    {
        QFETCH(bool, click);
        QFETCH(QStringList, keys);
        QFETCH(QStringList, messages);
        QFETCH(QStringList, expected);
        Fx fx;
        core::state().ise.CalibrationTemperature = QStringLiteral("25");
        fmpaidat* d = fluoridePointDialog(fx, 1);
        QVERIFY(testing::showActive(d));
        const auto& ui = d->ui();
        const testing::ControlLookup controls = testing::namedControls(
            {{"E", ui.txtbox[0]}, {"ppm", ui.txtbox[1]}, {"celsius", ui.txtbox[4]}, {"fahrenheit", ui.txtbox[5]},
             {"OK", ui.cmdOK}});
        {
            // Within this block the messages appear as real message boxes and are answered by a
            // click or by Enter as the row says; both helpers end with the block.
            const testing::OnScreenPrompts onScreen;
            const testing::MessageAnswers answers(click ? testing::MessageAnswers::How::Click
                                                        : testing::MessageAnswers::How::Enter);
            QVERIFY(testing::keysPastMessages(keys));
            QCOMPARE(answers.texts(), messages);
        }
        // Compares each expected line against the named controls and lists every difference.
        const QString diff = testing::differences(expected, controls);
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
    }

    // The keyboard calibration with a slip corrected at the second standard's
    // potential: the calibration and its file hold what the user meant.
    void slipCorrectedAtTheSecondStandard()
    {
        Fx fx;
        frmsetup* s = fluorideSetup(fx, QStringLiteral("2"), QStringLiteral("25"));
        QVERIFY(s);
        DialogScript script(fx);
        // At the second standard the real keys bring up a warning, are corrected and then finished
        // by hand.
        script.then(typed(QStringLiteral("150.2"), 3, QStringLiteral("-3"))).then([](plat::Form* f) {
            auto* d = qobject_cast<fmpaidat*>(f);
            QVERIFY(d && testing::showActive(d));
            // The second point dialog opens with the focus in E, so the typed keys land there.
            QCOMPARE(testing::focused(), d->ui().txtbox[0]);
            const testing::OnScreenPrompts onScreen;
            const testing::MessageAnswers answers(testing::MessageAnswers::How::Enter);
            QVERIFY(testing::keysPastMessages({QStringLiteral("129x"), QStringLiteral("<"), QStringLiteral(".2")}));
            QCOMPARE(answers.texts(), QStringList{kInvalidPointKey});
            QCOMPARE(d->ui().txtbox[0]->text(), QStringLiteral("129.2"));
            // The LogC -2 is set directly and converted with Enter, so only E is typed with real
            // keys.
            d->ui().txtbox[3]->setText(QStringLiteral("-2"));
            d->txtbox_KeyPress(3, QLatin1Char('\r'));
            d->cmdOK_Click();
        });
        testing::prompts().expectMessage(kSaveQuestion, plat::Answer::Yes).expectSaveFile(fx.path(QStringLiteral("slip")));
        s->cmdspok_Click();
        QVERIFY(script.done());
        answerSaveQuestion();
        VERIFY_PROMPTS_DONE();
        QVERIFY(core::state().ise.CalibrationMv.contains(129.2f));
        const QByteArray file = fx.readFile(QStringLiteral("slip.ISE"));
        // ".2129" would appear if the ".2" typed after the warning had landed before "129".
        QVERIFY2(file.contains("129.2") && !file.contains(".2129"), file.constData());
    }

    // The default temperature the guided entry selected stays selected over a menu
    // opened and closed and the Average Setting dialog: what is typed then replaces
    // it, and the point takes that temperature.
    void defaultTemperatureTypedOverAfterDetours_data()
    {
        QTest::addColumn<QStringList>("detours");
        QTest::newRow("menu") << QStringList{"menu"};
        QTest::newRow("dialog") << QStringList{"dialog"};
        QTest::newRow("menu, then dialog") << QStringList{"menu", "dialog"};
    }
    void defaultTemperatureTypedOverAfterDetours()
    {
        QFETCH(QStringList, detours);
        Fx fx;
        core::state().ise.CalibrationTemperature = QStringLiteral("25");
        fmpaidat* d = fluoridePointDialog(fx, 1);
        QVERIFY(testing::showActive(d));
        // Enter after E and after ppm leads to °C with its default selected.
        testing::type(QStringLiteral("-120"));
        testing::press(Qt::Key_Return);
        testing::type(QStringLiteral("1"));
        testing::press(Qt::Key_Return);
        QLineEdit* celsius = d->ui().txtbox[4];
        QCOMPARE(testing::focused(), celsius);
        // The guided move selects the default 25 in full.
        QCOMPARE(celsius->selectedText(), QStringLiteral("25"));
        {
            const testing::OnScreenPrompts onScreen;
            // Returns an empty text when every detour came back as expected; otherwise it
            // describes what went wrong.
            const QString wrong = testing::takeDetours(detours, {Qt::Key_O, Qt::Key_A});
            QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        }
        // After the detours the focus and the selection are back in °C, so the typed 22 replaces
        // 25.
        QCOMPARE(testing::focused(), celsius);
        testing::type(QStringLiteral("22"));
        QCOMPARE(celsius->text(), QStringLiteral("22"));
        testing::press(Qt::Key_Return);
        QCOMPARE(d->ui().txtbox[5]->text(), QStringLiteral("71.6"));
        QCOMPARE(testing::focused(), d->ui().cmdOK);
        testing::press(Qt::Key_Return);
        QVERIFY(d->accepted());
        // The point takes the temperature that was typed, not the default.
        QCOMPARE(d->point().celsius, QStringLiteral("22"));
    }

    // The calibration set-up as typed: Enter in the count box keeps it within 2..10
    // and goes to the mode boxes; Enter on a mode box or a list presses nothing.
    void setupKeys_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QStringList>("expected");
        // Enter in the count moves the focus to the keyboard mode box.
        QTest::newRow("a count typed, Enter")
            << QStringList{"click count", "type 5", "key Enter"} << QStringList{}
            << QStringList{"count=5", "focus keyboard"};
        // Typed Enter clamps as pointCountBox does: 1 becomes 2 and 15 becomes 10.
        QTest::newRow("a count of 1 becomes 2")
            << QStringList{"click count", "type 1", "key Enter"} << QStringList{}
            << QStringList{"count=2", "focus keyboard"};
        QTest::newRow("a count of 15 becomes 10")
            << QStringList{"click count", "type 15", "key Enter"} << QStringList{}
            << QStringList{"count=10", "focus keyboard"};
        QTest::newRow("a letter warns and is entered")
            << QStringList{"click count", "type A"} << QStringList{kWrongCountKey}
            << QStringList{"count=A", "focus count"};
        // Delete types nothing, though X gives it the character 7Fh: no message.
        QTest::newRow("Delete in the count")
            << QStringList{"click count", "key Home", "key Shift+End", "type 57", "key Left", "key Delete",
                           "key Enter"}
            << QStringList{} << QStringList{"count=5", "focus keyboard"};
        // Enter on a mode box neither toggles it nor presses OK.
        QTest::newRow("Enter on a mode box presses nothing")
            << QStringList{"click keyboard", "key Enter"} << QStringList{}
            << QStringList{"keyboard checked", "focus keyboard"};
        QTest::newRow("Enter in a scale list presses nothing")
            << QStringList{"click mV", "key Enter"} << QStringList{} << QStringList{"focus mV"};
    }
    void setupKeys()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, messages);
        QFETCH(QStringList, expected);
        Fx fx;
        frmsetup* s = openSetup(fx);
        QVERIFY(s);
        QVERIFY(testing::showActive(s));
        for (const QString& m : messages)
            testing::prompts().expectMessage(m);
        const auto& ui = s->ui();
        const testing::ControlLookup controls = testing::namedControls(
            {{"count", ui.txtspin}, {"keyboard", ui.chkdat[0]}, {"online", ui.chkdat[1]}, {"mV", ui.cmbspE},
             {"OK", ui.cmdspok}, {"Cancel", ui.cmdspcel}});
        DRIVE_AND_CHECK(steps, expected, controls);
        VERIFY_PROMPTS_DONE();
        // Since no Enter pressed OK, the set-up stays open and no calibration window is loaded.
        QVERIFY(s->isVisible());
        QVERIFY(!fx.registry().isLoaded(QStringLiteral("fmISEcli")));
    }

    // Enter with 0, keys, and OK with a missing box.
    void pointDialogEdges()
    {
        Fx fx;
        fmpaidat* d = fluoridePointDialog(fx, 1);
        QVERIFY(d);
        // LogC "0" computes nothing and says nothing; Enter in the three empty
        // boxes: incomplete, titled "Data Input".
        d->ui().txtbox[3]->setText(QStringLiteral("0"));
        // LogC "0" fills nothing and shows no message.
        d->txtbox_KeyPress(3, QLatin1Char('\r'));
        QVERIFY(d->ui().txtbox[2]->text().isEmpty());
        d->ui().txtbox[3]->clear();
        testing::prompts().expectMessage(kIncompleteInput);
        d->txtbox_KeyPress(3, QLatin1Char('\r'));
        // Enter with all three concentration boxes empty is refused as incomplete, with the title
        // "Data Input".
        QCOMPARE(testing::prompts().messages.last().title, QStringLiteral("Data Input"));
        // Wrong key: the application's title; digits, E, '-', '.' pass; any key in mol/L.
        testing::prompts().expectMessage(kInvalidPointKey);
        // A wrong key in E gets the application's title, unlike the incomplete input above.
        d->txtbox_KeyPress(0, QLatin1Char('x'));
        QCOMPARE(testing::prompts().messages.last().title, plat::kAppTitle);
        // Digits, E, minus and point pass in the ppm box without a message.
        for (QChar c : {QLatin1Char('5'), QLatin1Char('E'), QLatin1Char('-'), QLatin1Char('.')})
            d->txtbox_KeyPress(1, c);
        // The mol/L box accepts any key without a message.
        d->txtbox_KeyPress(2, QLatin1Char('x'));
        // OK with ppm filled and E empty: the conversion runs, the dialog stays.
        d->ui().txtbox[3]->clear();
        d->ui().txtbox[1]->setText(QStringLiteral("1"));
        // OK with ppm filled but E empty runs the ppm conversion and stays open, so the mol/L box
        // shows 5.26E-05.
        d->cmdOK_Click();
        QVERIFY(!d->accepted());
        QCOMPARE(d->ui().txtbox[2]->text(), QStringLiteral("5.26E-05"));
        // OK with nothing: incomplete, empty title.
        for (QLineEdit* t : d->ui().txtbox)
            t->clear();
        testing::prompts().expectMessage(kIncompleteInput);
        // With everything empty, OK's incomplete message has an empty title, unlike Enter's "Data
        // Input".
        d->cmdOK_Click();
        QCOMPARE(testing::prompts().messages.last().title, QString());
        QVERIFY(!d->accepted());
        VERIFY_PROMPTS_DONE();
    }

    // One standard with a known slope: the slope carried to the calibration
    // temperature, Eo through the point, the line in light magenta cut at the box.
    void onePoint_data()
    {
        QTest::addColumn<QString>("calCelsius");
        QTest::addColumn<QString>("knownCelsius");
        QTest::addColumn<float>("slope");
        QTest::newRow("equal temperatures") << "25" << "" << 59.16f;
        // 59.16 at 25 °C carried to 35 °C: 59.16 × 308.15 / 298.15 = 61.1442.
        QTest::newRow("25 to 35") << "35" << "25" << 61.1442f;
    }
    void onePoint()
    {
        QFETCH(QString, calCelsius);
        QFETCH(QString, knownCelsius);
        QFETCH(float, slope);
        Fx fx;
        auto& st = core::state();
        // A count of 1 makes the set-up ask for a known slope after the single point.
        frmsetup* s = fluorideSetup(fx, QStringLiteral("1"), calCelsius);
        QVERIFY(s);
        s->ui().cmbspE->setCurrentIndex(2); // -500 .. +500
        s->ui().CmbspC->setCurrentIndex(0); // -3 .. +1
        DialogScript script(fx);
        // A single standard of 400 mV at LogC -3, then the slope and, in the second row, its
        // temperature.
        script.then(typed(QStringLiteral("400"), 3, QStringLiteral("-3")))
            .then(knownSlope(QStringLiteral("59.16"), knownCelsius));
        testing::prompts().expectMessage(kSaveQuestion, plat::Answer::Yes).expectSaveFile(fx.path(QStringLiteral("one")));
        s->cmdspok_Click();
        QVERIFY(script.done());
        QCOMPARE(st.ise.TotalSlope, slope);
        // The line passes through the point: Eo = 400 + 3·S.
        QCOMPARE(st.ise.Eo, 400.0f + 3.0f * st.ise.TotalSlope);
        auto* w = fx.registry().findAs<fmISEcli>(kWindow);
        QVERIFY(w);
        const QList<Op> lines = magentaLines(w);
        QCOMPARE(lines.size(), 1);
        // E = Eo + S*LogC: at LogC -3 it is 400 mV (inside); at +1 it passes +500 mV,
        // so the right end lies on the top edge where E reaches 500.
        const Op& l = lines.first();
        // The left end is at LogC -3, the box's left edge.
        QCOMPARE(l.x1, 480.0);
        // The right end is cut at the top edge, y 400, where E reaches 500 mV.
        QCOMPARE(l.y2, 400.0);
        // With equal temperatures Eo = 577.48, and the cut is at LogC (500 - 577.48) / 59.16 ≈
        // -1.31, well inside the box.
        QCOMPARE(float(l.x2), fncLogCToX((500.0f - st.ise.Eo) / st.ise.TotalSlope));
        QVERIFY(l.x2 < 9080);
        QVERIFY(w->ui().lstCli->isVisible());
        QVERIFY(w->menuEnabled(CalMenuItem::Potentiometry));
        // One point gives no fit to choose, so the Fits menu stays disabled.
        QVERIFY(!w->menuEnabled(CalMenuItem::Fits));
        answerSaveQuestion();
        VERIFY_PROMPTS_DONE();
    }

    // The known slope's OK checks what Enter would have: a temperature out of range
    // typed without Enter, a slope that is no number.
    void knownSlopeOkChecks_data()
    {
        QTest::addColumn<QString>("slope");
        QTest::addColumn<QString>("celsius");
        QTest::addColumn<QString>("message");
        // Both -273.15 and 100 are refused while 99.9 passes, so the known slope's temperature
        // must lie below 100 °C.
        QTest::newRow("absolute zero") << "59.16" << "-273.15" << QString(kKnownOutOfRange);
        QTest::newRow("100 C") << "59.16" << "100" << QString(kKnownOutOfRange);
        QTest::newRow("slope no number") << "abc" << "25" << QString(kKnownWrongKey);
        QTest::newRow("slope half a number") << "59x" << "25" << QString(kKnownWrongKey);
        // 1E41 is above the largest float, about 3.4e38.
        QTest::newRow("slope beyond single") << "1E41" << "25" << QString(kDataOutOfRange);
        QTest::newRow("temperature with a decimal comma") << "59.16" << "25,5" << QString(kKnownWrongKey);
        QTest::newRow("a comma left at the end") << "59.16" << "25," << QString(kKnownWrongKey);
        QTest::newRow("99.9 C accepted") << "59.16" << "99.9" << QString();
        // A slope of 0 is accepted here; the one-point case then draws no line.
        QTest::newRow("slope 0 accepted") << "0" << "25" << QString();
    }
    void knownSlopeOkChecks()
    {
        QFETCH(QString, slope);
        QFETCH(QString, celsius);
        QFETCH(QString, message);
        Fx fx;
        auto* d = fx.registry().get<frmknosp>(QStringLiteral("frmknosp"));
        QVERIFY(d);
        d->Prepare(QStringLiteral("25"));
        // Prepare writes the temperature with one decimal in °C and its °F value, 25 × 1.8 + 32 =
        // 77.
        QCOMPARE(d->ui().txtkslp[1]->text(), QStringLiteral("25.0"));
        QCOMPARE(d->ui().txtkslp[2]->text(), QStringLiteral("77.0"));
        d->ui().txtkslp[0]->setText(slope);
        // Without Enter only OK's own checks stand between the text and the calibration.
        d->ui().txtkslp[1]->setText(celsius); // no Enter
        if (!message.isEmpty())
            testing::prompts().expectMessage(message);
        d->cmdOK_Click();
        VERIFY_PROMPTS_DONE();
        // OK accepts exactly when no message is expected, and its refusals carry the dialog's
        // title.
        QCOMPARE(d->accepted(), message.isEmpty());
        if (!message.isEmpty())
            QCOMPARE(testing::prompts().messages.first().title, kKnownSlopeTitle);
    }

    // A potential or concentration beyond single precision typed without Enter is
    // refused at OK; the dialog stays.
    void pointBeyondSingle_data()
    {
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("typed");
        QTest::newRow("E 1E41") << 0 << "1E41";
        // -1E400 is beyond even a double, and is refused in the same way.
        QTest::newRow("E -1E400") << 0 << "-1E400";
        QTest::newRow("ppm 1E41 without Enter") << 1 << "1E41";
    }
    void pointBeyondSingle()
    {
        QFETCH(int, box);
        QFETCH(QString, typed);
        Fx fx;
        fmpaidat* d = fluoridePointDialog(fx, 2);
        QVERIFY(d);
        // A valid E and ppm are entered and converted first, so the only fault left is the box
        // spoiled next.
        d->ui().txtbox[0]->setText(QStringLiteral("100"));
        d->ui().txtbox[1]->setText(QStringLiteral("1"));
        d->txtbox_KeyPress(1, QLatin1Char('\r'));
        d->ui().txtbox[std::size_t(box)]->setText(typed);
        testing::prompts().expectMessage(QStringLiteral("Data out of range, please try again"));
        d->cmdOK_Click();
        VERIFY_PROMPTS_DONE();
        QVERIFY(!d->accepted());
    }

    // The known-slope dialog as typed: Enter walks slope, °C, OK; a temperature out
    // of range keeps the focus in the °C box; Enter on OK presses it.
    void knownSlopeKeys_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("outcome"); // open, accepted, cancelled
        // Selects the whole °C text, so the next keys replace it.
        const QStringList overCelsius{"key Home", "key Shift+End"};
        QTest::newRow("opens in the slope box") << QStringList{} << QStringList{} << QStringList{"focus slope"}
                                                << "open";
        QTest::newRow("slope, Enter") << QStringList{"type 59.16", "key Enter"} << QStringList{}
                                      << QStringList{"slope=59.16", "focus celsius"} << "open";
        // After Enter on the slope, °C comes up selected, so 30 replaces it. °F is written with a
        // leading space.
        QTest::newRow("slope, Enter, the default Celsius typed over")
            << QStringList{"type 59.16", "key Enter", "type 30", "key Enter"} << QStringList{}
            << QStringList{"celsius=30", "fahrenheit= 86", "focus OK"} << "open";
        QTest::newRow("Celsius typed over, Enter")
            << QStringList{"type 59.16", "key Enter"} + overCelsius + QStringList{"type 30", "key Enter"}
            << QStringList{} << QStringList{"celsius=30", "fahrenheit= 86", "focus OK"} << "open";
        // Enter on the slope, Enter keeping the default °C and Enter on OK accept the slope.
        QTest::newRow("all by keyboard")
            << QStringList{"type 59.16", "key Enter", "key Enter", "key Enter"} << QStringList{} << QStringList{}
            << "accepted";
        QTest::newRow("Celsius out of range stays")
            << QStringList{"click celsius"} + overCelsius + QStringList{"type 100", "key Enter"}
            << QStringList{kKnownOutOfRange} << QStringList{"fahrenheit= 212", "focus celsius"} << "open";
        // A refused temperature comes back selected: the one typed next replaces it.
        QTest::newRow("Celsius out of range typed over")
            << QStringList{"click celsius"} + overCelsius + QStringList{"type 100", "key Enter", "type 30", "key Enter"}
            << QStringList{kKnownOutOfRange} << QStringList{"celsius=30", "fahrenheit= 86", "focus OK"} << "open";
        // 300 °F is (300 - 32) / 1.8 = 148.8889 °C, which is out of range, so the focus goes to
        // °C.
        QTest::newRow("Fahrenheit out of range goes to Celsius")
            << QStringList{"click fahrenheit"} + overCelsius + QStringList{"type 300", "key Enter"}
            << QStringList{kKnownOutOfRange} << QStringList{"celsius= 148.8889", "focus celsius"} << "open";
        // Delete types nothing, though X gives it the character 7Fh: no message.
        QTest::newRow("Delete in the slope")
            << QStringList{"type 59.167", "key Left", "key Delete", "key Enter"} << QStringList{}
            << QStringList{"slope=59.16", "focus celsius"} << "open";
        // "305" with the 5 deleted is 30 °C, that is 86 °F.
        QTest::newRow("Delete in Celsius")
            << QStringList{"click celsius"} + overCelsius + QStringList{"type 305", "key Left", "key Delete", "key Enter"}
            << QStringList{} << QStringList{"celsius=30", "fahrenheit= 86", "focus OK"} << "open";
        // A wrong key warns and remains in the slope box.
        QTest::newRow("a wrong key") << QStringList{"type a"} << QStringList{kKnownWrongKey}
                                     << QStringList{"slope=a", "focus slope"} << "open";
    }
    void knownSlopeKeys()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, messages);
        QFETCH(QStringList, expected);
        QFETCH(QString, outcome);
        Fx fx;
        auto* d = fx.registry().get<frmknosp>(QStringLiteral("frmknosp"));
        d->Prepare(QStringLiteral("25"));
        QVERIFY(testing::showActive(d));
        for (const QString& m : messages)
            testing::prompts().expectMessage(m);
        const auto& ui = d->ui();
        const testing::ControlLookup controls = testing::namedControls(
            {{"slope", ui.txtkslp[0]}, {"celsius", ui.txtkslp[1]}, {"fahrenheit", ui.txtkslp[2]}, {"OK", ui.cmdOK}});
        DRIVE_AND_CHECK(steps, expected, controls);
        VERIFY_PROMPTS_DONE();
        QCOMPARE(d->accepted(), outcome == QLatin1String("accepted"));
        QCOMPARE(d->isVisible(), outcome == QLatin1String("open"));
    }

    // The rows every window with a °C/°F pair runs: OK clicked without Enter takes
    // the °C on show, whichever box was typed. The point dialog at the first
    // standard, by keyboard.
    void pointDialogTemperaturePair_data() { testing::addTemperaturePairRows(); }
    void pointDialogTemperaturePair()
    {
        // The row comes from the shared temperature-pair table added by addTemperaturePairRows.
        const testing::TemperatureRow row = testing::temperatureRow();
        Fx fx;
        core::state().ise.CalibrationTemperature = QStringLiteral("20");
        fmpaidat* d = fluoridePointDialog(fx, 1);
        QVERIFY(testing::showActive(d));
        const auto& ui = d->ui();
        const testing::ControlLookup controls = testing::namedControls(
            {{"celsius", ui.txtbox[4]}, {"fahrenheit", ui.txtbox[5]}, {"OK", ui.cmdOK}});
        // Types E and ppm so that the guided entry reaches the temperature pair.
        testing::drive({"type -120", "key Enter", "type 1", "key Enter"}, controls);
        // Each kind of refusal sets up its own messages in this dialog before OK is clicked.
        switch (row.refusal) {
        case testing::TemperatureRefusal::None:
            break;
        case testing::TemperatureRefusal::Comma: // the comma's key, then OK
            testing::prompts().expectMessage(kInvalidPointKey).expectMessage(kInvalidPointKey);
            break;
        case testing::TemperatureRefusal::Overflow:
            testing::prompts().expectMessage(kTemperatureOutOfRange);
            break;
        // Rows of a missing value only exist for windows that keep a default, so this dialog must
        // never get one.
        case testing::TemperatureRefusal::Missing: // asked only where a default is kept
            QFAIL("no such row for this window");
        }
        testing::drive(row.typed("celsius", "fahrenheit") + QStringList{"click OK"}, controls);
        VERIFY_PROMPTS_DONE();
        QCOMPARE(d->accepted(), !row.refused());
        // leadingSingle reads the number at the start of the stored °C, which is compared with the
        // row's value.
        if (d->accepted())
            QCOMPARE(core::leadingSingle(d->point().celsius), row.celsius);
    }

    // The same rows for the known slope's temperature.
    void knownSlopeTemperaturePair_data() { testing::addTemperaturePairRows(); }
    void knownSlopeTemperaturePair()
    {
        const testing::TemperatureRow row = testing::temperatureRow();
        Fx fx;
        auto* d = fx.registry().get<frmknosp>(QStringLiteral("frmknosp"));
        d->Prepare(QStringLiteral("20"));
        QVERIFY(testing::showActive(d));
        const auto& ui = d->ui();
        const testing::ControlLookup controls = testing::namedControls(
            {{"celsius", ui.txtkslp[1]}, {"fahrenheit", ui.txtkslp[2]}, {"OK", ui.cmdOK}});
        // The slope and Enter bring the focus into the temperature pair.
        testing::drive({"type 59.16", "key Enter"}, controls);
        switch (row.refusal) {
        case testing::TemperatureRefusal::None:
            break;
        case testing::TemperatureRefusal::Comma: // the comma's key, then OK
            testing::prompts().expectMessage(kKnownWrongKey).expectMessage(kKnownWrongKey);
            break;
        case testing::TemperatureRefusal::Overflow: // the E's key, then OK
            testing::prompts().expectMessage(kKnownWrongKey).expectMessage(kKnownOutOfRange);
            break;
        case testing::TemperatureRefusal::Missing: // asked only where a default is kept
            QFAIL("no such row for this window");
        }
        testing::drive(row.typed("celsius", "fahrenheit") + QStringList{"click OK"}, controls);
        VERIFY_PROMPTS_DONE();
        QCOMPARE(d->accepted(), !row.refused());
        if (d->accepted())
            QCOMPARE(d->knownCelsius(), row.celsius);
    }

    void knownSlopeEnter()
    {
        Fx fx;
        auto* d = fx.registry().get<frmknosp>(QStringLiteral("frmknosp"));
        QVERIFY(d);
        d->Prepare(QStringLiteral("20"));
        d->ui().txtkslp[1]->setText(QStringLiteral("100"));
        testing::prompts().expectMessage(kKnownOutOfRange);
        // 100 °C on Enter is refused.
        d->txtkslp_KeyPress(1, QLatin1Char('\r'));
        d->ui().txtkslp[2]->setText(QStringLiteral("212"));
        // 212 °F on Enter converts to 100 °C and writes it with a leading space. No second message
        // is expected, as the prompts check below confirms.
        d->txtkslp_KeyPress(2, QLatin1Char('\r'));
        QCOMPARE(d->ui().txtkslp[1]->text(), QStringLiteral(" 100"));
        d->ui().txtkslp[1]->setText(QStringLiteral("30"));
        // 30 °C on Enter gives " 86" in °F.
        d->txtkslp_KeyPress(1, QLatin1Char('\r'));
        QCOMPARE(d->ui().txtkslp[2]->text(), QStringLiteral(" 86"));
        VERIFY_PROMPTS_DONE();
    }

    // On line: the potential from live frames, averaged; a failed sensor shows its
    // message once, then the boxes blink, and the point takes the default temperature.
    void onlinePointWithFailedSensor()
    {
        Fx fx;
        auto& st = core::state();
        st.hw.IonIndex = 10;
        // The temperature channel is enabled, so the sensor's reading is used.
        st.hw.ChannelEnabled[2] = 1;
        st.ise.CalibrationTemperature = QStringLiteral("22.5");
        // Two readings are averaged.
        st.readings.AverageCount = 2;
        // On-line mode as loaded, with no keyboard tick.
        frmsetup* s = preparedSetup(fx, QStringLiteral("2"), true);
        QVERIFY(s);
        QStringList shownMv;
        QList<QColor> backgrounds;
        QList<bool> linkRunning;
        auto online = [&](const QString& conc, bool sensorFails) {
            return [&, conc, sensorFails](plat::Form* f) {
                auto* d = qobject_cast<fmpaidat*>(f);
                QVERIFY(d);
                QCOMPARE(d->windowTitle(), QStringLiteral("On Line Data Reading ..."));
                // The link runs while each point dialog is open.
                linkRunning << lnk::LinkService::instance().running();
                // A raw sensor value of 1200 is treated as a failed sensor and 600 as a working
                // one, as the backgrounds and the temperature below show.
                const float raw = sensorFails ? 1200.0f : 600.0f;
                for (float mv : {100.0f, 110.0f, 120.0f, 120.0f}) {
                    lnk::LinkService::instance().deliverFrame(mv, raw, 0.0f, 0.0f);
                    // Each timer tick takes in the frame just delivered and updates E and the
                    // temperature box.
                    d->Timer1_Timer();
                    shownMv << d->ui().txtbox[0]->text();
                    backgrounds << d->temperatureBackground();
                }
                d->ui().txtbox[1]->setText(conc);
                d->txtbox_KeyPress(1, QLatin1Char('\r'));
                // The instruction ends by asking for OK once the reading is stable.
                QVERIFY(d->ui().labelmsg->text().endsWith(QStringLiteral("when the reading is stable, click on 'OK'.")));
                d->cmdOK_Click();
            };
        };
        DialogScript script(fx);
        // The sensor fails at both points, but the message is expected only once.
        script.then(online(QStringLiteral("1"), true)).then(online(QStringLiteral("10"), true));
        // Once in the whole acquisition, on the first failed reading.
        testing::prompts().expectMessage(kSensorNotWorking).expectMessage(kSaveQuestion, plat::Answer::No);
        s->cmdspok_Click();
        answerSaveQuestion();
        QVERIFY(script.done());
        VERIFY_PROMPTS_DONE();
        // Seeded with 100, then the mean of the last two readings.
        QCOMPARE(shownMv, (QStringList{"100.00", "105.00", "115.00", "120.00", "100.00", "105.00", "115.00", "120.00"}));
        QCOMPARE(linkRunning, (QList<bool>{true, true}));
        // The link is stopped once the acquisition ends.
        QVERIFY(!lnk::LinkService::instance().running());
        // Message once per acquisition (first tick of point 1), blinking after it.
        const QColor red(128, 0, 0), cyan(192, 255, 255);
        // After the message the background alternates between red and cyan on every tick.
        QCOMPARE(backgrounds[1], red);
        QCOMPARE(backgrounds[2], cyan);
        QCOMPARE(backgrounds[3], red);
        // With a failed sensor the point takes the default 22.5 °C.
        QCOMPARE(st.ise.NewCalibrationTemperature, QStringLiteral("22.5"));
        // Each point keeps the last averaged potential, 120.
        QCOMPARE(st.ise.CalibrationMv[1], 120.0f);
        QCOMPARE(st.ise.CalibrationMv[2], 120.0f);
    }

    // The last point of an on-line calibration taken: its save question comes at
    // once, with the pointer never over the graph, and the calibration is in use
    // (temperature, slope, list) for a user who goes on by the menu bar.
    void onlineCalibrationSettledAtItsLastPoint()
    {
        Fx fx;
        auto& st = core::state();
        st.hw.IonIndex = 10;
        st.hw.ChannelEnabled[2] = 1;
        st.ise.CalibrationTemperature = QStringLiteral("22.5");
        frmsetup* s = preparedSetup(fx, QStringLiteral("2"), true);
        QVERIFY(s);
        auto online = [](float mv, const QString& conc) {
            return [=](plat::Form* f) {
                auto* d = qobject_cast<fmpaidat*>(f);
                QVERIFY(d);
                lnk::LinkService::instance().deliverFrame(mv, 600.0f, 0.0f, 0.0f);
                d->Timer1_Timer();
                d->ui().txtbox[1]->setText(conc);
                d->txtbox_KeyPress(1, QLatin1Char('\r'));
                d->cmdOK_Click();
            };
        };
        DialogScript script(fx);
        // 100 mV at 1 ppm and 41 mV at 10 ppm are one decade apart, giving a slope of -59 mV per
        // decade.
        script.then(online(100.0f, QStringLiteral("1"))).then(online(41.0f, QStringLiteral("10")));
        const QString file = fx.path(QStringLiteral("F.cal"));
        testing::prompts().expectMessage(kSaveQuestion, plat::Answer::Yes).expectSaveFile(file);
        s->cmdspok_Click();
        QVERIFY(script.done());
        VERIFY_PROMPTS_DONE();
        // The question has already been asked at the last point, so no pointer move is pending.
        QCOMPARE(int(st.nav.ReturnFlag), 0);
        const QString celsius = core::formatNumber(core::fncSensorToCelsius(600.0f), u"#0.0");
        // The calibration temperature is the sensor's 600 converted and written with one decimal.
        QCOMPARE(st.ise.CalibrationTemperature, celsius);
        QCOMPARE(st.ise.ElectrodeSlope, -59.0f);
        QVERIFY(QFile::exists(file));
        auto* w = fx.registry().findAs<fmISEcli>(kWindow);
        QVERIFY(w && w->isVisible());
        QVERIFY(w->menuEnabled(CalMenuItem::Potentiometry));
        // A later move over the graph asks nothing more.
        w->MouseMove();
        VERIFY_PROMPTS_DONE();
    }

    void onlineSensorTemperature()
    {
        Fx fx;
        auto& st = core::state();
        st.hw.ChannelEnabled[2] = 1;
        auto* d = fx.registry().get<fmpaidat>(QStringLiteral("fmpaidat"));
        QVERIFY(d);
        // On-line preparation with an enabled sensor hides Label[8].
        d->Prepare(1, true, QString(), QString());
        QVERIFY(d->ui().Label[8]->isHidden());
        lnk::LinkService::instance().deliverFrame(50.0f, 600.0f, 0.0f, 0.0f);
        d->Timer1_Timer();
        const float t = core::fncSensorToCelsius(600.0f);
        // The sensor's temperature fills the °C box with one decimal, on a cyan background.
        QCOMPARE(d->ui().txtbox[4]->text(), core::formatNumber(t, u"#0.0"));
        QCOMPARE(d->temperatureBackground(), QColor(192, 255, 255));
        d->cmdCancel_Click();
    }

    // A cancel leaves the calibration in memory exactly as it was.
    void cancelKeepsCalibration_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("where");
        QTest::addColumn<bool>("escape");
        QTest::newRow("point 3 of 5") << 5 << "point" << false;
        QTest::newRow("known slope") << 1 << "slope" << false;
        QTest::newRow("point 1 of 1") << 1 << "point1" << false;
        QTest::newRow("Escape at point 3 of 5") << 5 << "point" << true;
        QTest::newRow("Escape in the known slope") << 1 << "slope" << true;
    }
    void cancelKeepsCalibration()
    {
        QFETCH(int, count);
        QFETCH(QString, where);
        QFETCH(bool, escape);
        Fx fx;
        auto& st = core::state();
        st.hw.IonIndex = 10;
        // A four-point best-fit calibration is already in memory before the set-up starts.
        previousCalibration();
        const QStringList before = snapshot(st.ise);
        frmsetup* s = preparedSetup(fx, QString::number(count));
        QVERIFY(s);
        // The mV list is changed before OK, but the snapshot still requires MvRangeIndex to stay 2
        // after the cancel.
        s->ui().cmbspE->setCurrentIndex(0);
        DialogScript script(fx);
        // "point" cancels at point 3 after two points, "slope" cancels in the known-slope dialog,
        // and "point1" cancels at the first point.
        if (where == QLatin1String("point")) {
            script.then(typed(QStringLiteral("10"), 1, QStringLiteral("1")))
                .then(typed(QStringLiteral("20"), 1, QStringLiteral("10")))
                .then(cancelPoint(escape));
        } else if (where == QLatin1String("slope")) {
            script.then(typed(QStringLiteral("10"), 1, QStringLiteral("1"))).then([escape](plat::Form* f) {
                auto* d = qobject_cast<frmknosp*>(f);
                QVERIFY(d);
                d->ui().txtkslp[0]->setText(QStringLiteral("59.16"));
                if (escape)
                    QTest::keyClick(d, Qt::Key_Escape);
                else
                    d->cmdcencel_Click();
            });
        } else {
            script.then(cancelPoint());
        }
        s->cmdspok_Click();
        answerSaveQuestion();
        QVERIFY(script.done());
        VERIFY_PROMPTS_DONE();
        // Every field of the earlier calibration is unchanged, down to the last bit of each float.
        QCOMPARE(snapshot(st.ise), before);
        QCOMPARE(st.nav.ReturnFlag, qint16(0));
        // No acquisition is left running, and none of the dialogs or the calibration window stays
        // loaded.
        QVERIFY(!st.reading.ContinueAcquisition);
        QVERIFY(!fx.registry().isLoaded(kWindow));
        QVERIFY(!fx.registry().isLoaded(QStringLiteral("fmpaidat")));
        QVERIFY(!fx.registry().isLoaded(QStringLiteral("frmknosp")));
        QVERIFY(fx.registry().isVisible(kSetup));
        // The set-up stays open with its count, ready for a second OK.
        QCOMPARE(s->ui().txtspin->text(), QString::number(count));

        // A second OK starts again from point 1 and completes.
        DialogScript again(fx);
        // Standard k has E 10·k at k ppm, so after sorting point 1 is at 10 mV.
        for (int k = 1; k <= count; ++k)
            again.then(typed(QString::number(10 * k), 1, QString::number(k)));
        // A one-point calibration also needs the known slope.
        if (count == 1)
            again.then(knownSlope(QStringLiteral("59.16")));
        testing::prompts().expectMessage(kSaveQuestion, plat::Answer::No);
        s->cmdspok_Click();
        answerSaveQuestion();
        QVERIFY(again.done());
        QCOMPARE(st.ise.CalibrationCount, qint16(count));
        QCOMPARE(st.ise.CalibrationMv[1], 10.0f);
    }

    // Opened from the standard-addition screen: a completed set-up closes it.
    void completedSetupClosesAskingScreen()
    {
        Fx fx;
        auto& st = core::state();
        st.hw.IonIndex = 10;
        // The standard-addition screen is open and marked as the active form that opened the
        // set-up.
        plat::windows().showModeless(QStringLiteral("frmStanad01"));
        st.nav.ReturnFlag = 1;
        st.nav.ActiveFormNumber = core::form::frmStanad01;
        frmsetup* s = preparedSetup(fx, QStringLiteral("2"));
        QVERIFY(s);
        DialogScript script(fx);
        script.then(typed(QStringLiteral("10"), 1, QStringLiteral("1"))).then(typed(QStringLiteral("40"), 1, QStringLiteral("10")));
        testing::prompts().expectMessage(kSaveQuestion, plat::Answer::No);
        s->cmdspok_Click();
        answerSaveQuestion();
        QVERIFY(script.done());
        // Completing the set-up unloads that screen, resets the active form number to 0 and shows
        // the calibration window.
        QVERIFY(!fx.registry().isLoaded(QStringLiteral("frmStanad01")));
        QCOMPARE(st.nav.ActiveFormNumber, qint16(0));
        QVERIFY(fx.registry().isVisible(kWindow));
    }

    void cancelShowsMenu_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Cancel") << false;
        QTest::newRow("Escape") << true;
    }
    void cancelShowsMenu()
    {
        QFETCH(bool, escape);
        Fx fx;
        auto& st = core::state();
        plat::windows().showModeless(QStringLiteral("frmSampa"));
        st.nav.ReturnFlag = 1;
        st.nav.ActiveFormNumber = core::form::frmSampa;
        // The sample-analysis screen is open as the calling form, with IseStage[1] set.
        st.nav.IseStage[1] = 1;
        frmsetup* s = openSetup(fx);
        QVERIFY(s);
        if (escape)
            QTest::keyClick(s, Qt::Key_Escape);
        else
            s->cmdspcel_Click();
        // Cancelling closes the set-up and the calling screen, shows the menu and resets
        // IseStage[1].
        QVERIFY(!fx.registry().isLoaded(kSetup));
        QVERIFY(!fx.registry().isLoaded(QStringLiteral("frmSampa")));
        QVERIFY(fx.registry().isVisible(QStringLiteral("frmenu")));
        QCOMPARE(st.nav.IseStage[1], qint16(0));
    }

    void pointCount_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("count"); // 0: refused
        // calibrationPointCount accepts 1..10, and 1 is allowed here for the one-point calibration
        // with a known slope.
        QTest::newRow("1") << "1" << 1;
        QTest::newRow("10") << " 10" << 10;
        QTest::newRow("1.4 rounds to 1") << "1.4" << 1;
        // Halves go to the even neighbour: 10.5 gives 10 and 0.5 gives 0, which is then refused.
        QTest::newRow("10.5 rounds to 10") << "10.5" << 10;
        QTest::newRow("0.5 rounds to 0") << "0.5" << 0;
        QTest::newRow("empty") << "" << 0;
        // 1E10 is refused rather than clamped to 10.
        QTest::newRow("huge") << "1E10" << 0;
    }
    void pointCount()
    {
        QFETCH(QString, text);
        QFETCH(int, count);
        const std::optional<qint16> n = calibrationPointCount(text);
        // A refused count is compared as 0 through value_or.
        QCOMPARE(n.value_or(0), qint16(count));
    }
};

PELLARO_TEST(CalibrationSetupTest);

#include "tst_isesetup.moc"
