/*
 * Checks the three calculator windows (conversion, selectivity and activity) as a user drives them
 * from the utilities menu. Each case builds a fresh testing::Fixture, opens a window through
 * `open`, then types, clicks or picks from its list and compares box text, enabled state and
 * keyboard focus. Messages the window shows are queued on testing::prompts() before the action
 * that raises them and checked after it. Some cases also set shared program state, such as
 * core::state() stage flags or the tables::hooks() printer check, before acting.
 */
#include <QTemporaryDir>
#include <QFile>
#include "calcsupport.h"
#include "calculators/windows/frmacft.h"
#include "calculators/windows/frmcnvs.h"
#include "calculators/windows/frmselity.h"
#include "core/exit.h"
#include "core/windows/frminfo.h"
#include "printing/readiness.h"
#include "tables/hooks.h"
#include "tests/common/detours.h"
#include "tests/common/userinput.h"
#include "tests/navigation/navsupport.h"

#include <QApplication>

using namespace calculators;
using namespace calctest;

namespace {

// The utilities menu's button of a calculator, as the user opens it.
template <class W> W* open(testing::Fixture& fx, int button, const char* name)
{
    // Starts at the introduction and takes family 2, whose submenu button `button` opens the
    // calculator. The window is then fetched from the fixture's registry by object name, so `name`
    // must be the name the calculator registers under.
    navtest::startAtIntroduction(fx);
    navtest::chooseFamily(fx, 2)->ui().cmdSub[std::size_t(button)]->click();
    return fx.registry().findAs<W>(QString::fromLatin1(name));
}

// QComboBox::setCurrentIndex does not emit activated, which Qt sends only for a user's pick. The
// explicit emit runs the window's handler as a real choice would, with the index already set.
void choose(QComboBox* list, int ion)
{
    list->setCurrentIndex(ion);
    emit list->activated(ion);
}

// keyClicks sends one key event per character, so the box's key filter sees each one. The Return
// that follows is what makes the windows compute and move focus.
void typeAndEnter(QLineEdit* box, const QString& text)
{
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
}

// Keeps the text of the visible actions only, in menu order, so a hidden entry such as a withheld
// Print drops out of the comparison.
QStringList visibleEntries(const std::array<QAction*, 3>& entries)
{
    QStringList out;
    for (QAction* a : entries)
        if (a->isVisible())
            out << a->text();
    return out;
}

} // namespace

// Each slot is one QtTest case. A slot ending in _data supplies rows for the slot of the same name
// without the suffix.
class CalculatorWindowsTest : public QObject {
    Q_OBJECT
private slots:
    // The conversion example typed as a user types it: Enter computes and moves on.
    void conversionByKeyboard()
    {
        testing::Fixture fx;
        auto* w = open<frmcnvs>(fx, 0, "frmcnvs");
        QVERIFY(w && w->isVisible());
        const auto& ui = w->ui();
        // The list holds 24 entries, ending with SCN, and opens with nothing chosen.
        QCOMPARE(ui.cmbcvt->count(), 24);
        QCOMPARE(ui.cmbcvt->itemText(23), QStringLiteral("SCN"));
        QCOMPARE(ui.cmbcvt->currentIndex(), -1);
        // Index 3 is the ion used throughout the file. Choosing it hands focus to the ppm box,
        // txtv[0].
        choose(ui.cmbcvt, 3);
        QCOMPARE(w->focusWidget(), ui.txtv[0]);
        // 40.078 ppm of this ion gives 1.000E-3 mol/L in box 1, and log10 of that gives LogC
        // -3.000 in box 12. Enter then moves focus to the density box.
        typeAndEnter(ui.txtv[0], QStringLiteral("40.078"));
        QCOMPARE(ui.txtv[1]->text(), QStringLiteral("1.000E-3"));
        QCOMPARE(ui.txtv[12]->text(), QStringLiteral("-3.000"));
        QCOMPARE(w->focusWidget(), ui.txtv[2]);
        // A density of 1 fills boxes 3 (40.078) and 4 (4.0078) and sends focus on to box 5.
        typeAndEnter(ui.txtv[2], QStringLiteral("1"));
        QCOMPARE(ui.txtv[3]->text(), QStringLiteral("40.078"));
        QCOMPARE(ui.txtv[4]->text(), QStringLiteral("4.0078"));
        QCOMPARE(w->focusWidget(), ui.txtv[5]);
        // Deleting the ppm value by hand empties its mol/L and LogC.
        ui.txtv[0]->selectAll();
        QTest::keyClick(ui.txtv[0], Qt::Key_Delete);
        QCOMPARE(ui.txtv[1]->text(), QString());
        QCOMPARE(ui.txtv[12]->text(), QString());
        QCOMPARE(ui.txtv[3]->text(), QStringLiteral("40.078"));
        // Nothing in the whole sequence, including the Delete, may raise a message.
        QVERIFY(testing::prompts().messages.isEmpty());
    }

    // A key outside the filter brings the window's message, and is typed all the same.
    void wrongKeyIsTypedAfterItsMessage_data()
    {
        // Each window has its own wording and spelling. The text is compared exactly, so a row
        // must copy it character for character.
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("message");
        QTest::newRow("conversion") << 0 << "Wrong data type, please re-enter";
        QTest::newRow("selectivity") << 1 << "Wrong data type input, please re-entre it";
        QTest::newRow("activity") << 2 << "Wrong data type, please re-enter.";
    }
    void wrongKeyIsTypedAfterItsMessage()
    {
        QFETCH(int, button);
        QFETCH(QString, message);
        testing::Fixture fx;
        QLineEdit* box = nullptr;
        // Picks the first box a user types into in each window: ppm, concentration, and ionic
        // strength.
        if (button == 0)
            box = open<frmcnvs>(fx, 0, "frmcnvs")->ui().txtv[0];
        else if (button == 1)
            box = open<frmselity>(fx, 1, "frmselity")->ui().txtC;
        else
            box = open<frmacft>(fx, 2, "frmacft")->ui().txtac[1];
        // Queued before typing, because the message comes up in the middle of keyClicks, at the
        // "x".
        testing::prompts().expectMessage(message);
        QTest::keyClicks(box, QStringLiteral("1x"));
        VERIFY_PROMPTS_DONE();
        QCOMPARE(testing::prompts().messages.size(), 1);
        QCOMPARE(testing::prompts().messages[0].text, message);
        // The message carries no title, only text.
        QCOMPARE(testing::prompts().messages[0].title, QString());
        // The refused "x" still reaches the box after its message.
        QCOMPARE(box->text(), QStringLiteral("1x"));
    }

    void selectivityShowsTheTable()
    {
        testing::Fixture fx;
        auto* w = open<frmselity>(fx, 1, "frmselity");
        const auto& ui = w->ui();
        // Before any ion is chosen, the sum box shows the word "sum" rather than a number.
        QCOMPARE(ui.txtsum->text(), QStringLiteral("sum"));
        // For K, the first interfering ion is Cs, with coefficient " .35" including its leading
        // space.
        choose(ui.cmbIon, 14); // K
        QCOMPARE(ui.txtion[0]->text(), QStringLiteral("Cs"));
        QCOMPARE(ui.txtseco[0]->text(), QStringLiteral(" .35"));
        // Row 5 stays enabled while row 6 and ion 7 do not, so K's table stops before row 6.
        QVERIFY(ui.txtif[5]->isEnabled());
        QVERIFY(!ui.txtif[6]->isEnabled() && !ui.txtion[7]->isEnabled());
        QCOMPARE(w->focusWidget(), ui.txtC);
        // A concentration of 10 gives 2.86 in the first row's coefficient box and moves focus to
        // the first interfering-ion box.
        typeAndEnter(ui.txtC, QStringLiteral("10"));
        QCOMPARE(ui.txtcoce[0]->text(), QStringLiteral("2.86"));
        QCOMPARE(w->focusWidget(), ui.txtif[0]);
        // An interfering concentration of 1 puts 3.50 in row 0 and in the sum, then moves focus to
        // the next row.
        typeAndEnter(ui.txtif[0], QStringLiteral("1"));
        QCOMPARE(ui.txtcf[0]->text(), QStringLiteral("3.50"));
        QCOMPARE(ui.txtsum->text(), QStringLiteral("3.50"));
        QCOMPARE(w->focusWidget(), ui.txtif[1]);

        // An ion with no table disables every row's input and result boxes and empties the sum.
        choose(ui.cmbIon, 11); // H: no table
        for (int r = 0; r < kSelectivityRows; ++r)
            QVERIFY(!ui.txtif[std::size_t(r)]->isEnabled() && !ui.txtcf[std::size_t(r)]->isEnabled());
        QCOMPARE(ui.txtsum->text(), QString());
        // Cancel clears the choice and the concentration, re-enables the rows that H had disabled,
        // and hands focus back to the list.
        ui.cmdcancel->click();
        QCOMPARE(ui.cmbIon->currentIndex(), -1);
        QVERIFY(ui.txtif[7]->isEnabled());
        QCOMPARE(ui.txtC->text(), QString());
        QCOMPARE(w->focusWidget(), ui.cmbIon);
    }

    void activityByKeyboard()
    {
        testing::Fixture fx;
        auto* w = open<frmacft>(fx, 2, "frmacft");
        const auto& ui = w->ui();
        // Box 0 is hidden at first and only shows a value after a computation.
        QVERIFY(ui.txtac[0]->isHidden());
        // A strength entered before any ion brings this message and sends focus to the ion list.
        testing::prompts().expectMessage(QStringLiteral("Please select an Ion from the Ion-box."));
        typeAndEnter(ui.txtac[1], QStringLiteral("0.1"));
        VERIFY_PROMPTS_DONE();
        QCOMPARE(w->focusWidget(), ui.cmbacion);
        choose(ui.cmbacion, 3);
        // The 0.1 typed before the ion was chosen is used once ion 3 is picked, giving coefficient
        // 0.439.
        QCOMPARE(ui.txtac[2]->text(), QStringLiteral("0.439")); // the strength typed before counts
        // Return in the strength box fills box 0 and moves focus to the concentration box, 3.
        QTest::keyClick(ui.txtac[1], Qt::Key_Return);
        QCOMPARE(ui.txtac[0]->text(), QStringLiteral("4007.800"));
        QCOMPARE(w->focusWidget(), ui.txtac[3]);
        // A concentration of 10 fills boxes 4, 5 and 6 with the values below.
        typeAndEnter(ui.txtac[3], QStringLiteral("10"));
        QCOMPARE(ui.txtac[4]->text(), QStringLiteral("2.495E-4"));
        QCOMPARE(ui.txtac[5]->text(), QStringLiteral("22.779"));
        QCOMPARE(ui.txtac[6]->text(), QStringLiteral("5.684E-4"));
        // Changing the ion keeps the strength and recomputes only the coefficient: 0.795 for Na
        // against 0.439 for ion 3.
        choose(ui.cmbacion, 15); // Na: same solution, its own coefficient
        QCOMPARE(ui.txtac[1]->text(), QStringLiteral("0.1"));
        QCOMPARE(ui.txtac[2]->text(), QStringLiteral("0.795"));
        // The clear button empties every box and deselects the ion.
        ui.cmdaccel->click();
        for (QLineEdit* box : ui.txtac)
            QCOMPARE(box->text(), QString());
        QCOMPARE(ui.cmbacion->currentIndex(), -1);
    }

    // The three calculators as typed, after the ion was chosen: the keys land in the
    // focused box, a clicked box takes the typing, Enter computes and moves on, Tab
    // computes nothing, and Enter on the focused Refresh presses it.
    void keysAsTyped_data()
    {
        // Steps are words such as "type", "key" and "click" that DRIVE_AND_CHECK plays in order.
        // Expected entries are "name=text" or "focus name", with names resolved through the lookup
        // built in keysAsTyped. Messages are expected in the order listed.
        QTest::addColumn<int>("button"); // 0 conversion, 1 selectivity, 2 activity
        QTest::addColumn<int>("ion");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("conversion, ppm then density")
            << 0 << 3 << QStringList{"type 40.078", "key Enter", "type 1", "key Enter"} << QStringList{}
            << QStringList{"box1=1.000E-3", "box12=-3.000", "box3=40.078", "focus box5"};
        // Clicking box 2 before typing sends the digits there and leaves the ppm box empty.
        QTest::newRow("conversion, a clicked density box takes the typing")
            << 0 << 3 << QStringList{"click box2", "type 1"} << QStringList{}
            << QStringList{"box0=", "box2=1", "focus box2"};
        // Tab moves on to box 1 but leaves it empty, because only Enter computes.
        QTest::newRow("conversion, Tab computes nothing")
            << 0 << 3 << QStringList{"type 40.078", "key Tab"} << QStringList{}
            << QStringList{"box0=40.078", "box1=", "focus box1"};
        // A single bad key gives exactly one message and stays in the box.
        QTest::newRow("conversion, a wrong key")
            << 0 << 3 << QStringList{"type 4,"} << QStringList{"Wrong data type, please re-enter"}
            << QStringList{"box0=4,", "focus box0"};
        // A decimal comma is refused with the window's own wrong-data message, never
        // read as the number before it; the corrected entry then computes.
        QTest::newRow("conversion, a decimal comma")
            << 0 << 3 << QStringList{"type 118,5", "key Enter"}
            << QStringList{"Wrong data type, please re-enter", "Wrong data type, please re-enter"}
            << QStringList{"box0=118,5", "box1=", "box12=", "focus box0"};
        // On a real display the comma's message takes the digits typed after it:
        // what is left is refused too, never read as 118.
        QTest::newRow("conversion, a comma whose digits its message took")
            << 0 << 3 << QStringList{"type 118,", "key Enter"}
            << QStringList{"Wrong data type, please re-enter", "Wrong data type, please re-enter"}
            << QStringList{"box0=118,", "box1=", "box12=", "focus box0"};
        // Two Backspaces remove "5" and ",", and ".5" makes 118.5 ppm. That gives 2.957E-3 mol/L
        // and log10 of that, -2.529, after which focus goes to density.
        QTest::newRow("conversion, a decimal comma corrected")
            << 0 << 3 << QStringList{"type 118,5", "key Enter", "key Backspace", "key Backspace", "type .5", "key Enter"}
            << QStringList{"Wrong data type, please re-enter", "Wrong data type, please re-enter"}
            << QStringList{"box0=118.5", "box1=2.957E-3", "box12=-2.529", "focus box2"};
        // The first Enter computes from 1000 ppm (2.495E-2 mol/L). The density "1,02" is then
        // refused, so box 3 stays empty and focus stays on density.
        QTest::newRow("conversion, a decimal comma in the density")
            << 0 << 3 << QStringList{"type 1000", "key Enter", "type 1,02", "key Enter"}
            << QStringList{"Wrong data type, please re-enter", "Wrong data type, please re-enter"}
            << QStringList{"box1=2.495E-2", "box2=1,02", "box3=", "focus box2"};
        // Delete types nothing, though X gives it the character 7Fh: no message, and
        // the character after the cursor goes; what is left computes.
        QTest::newRow("conversion, Delete")
            << 0 << 3 << QStringList{"type 12", "key Left", "key Delete"} << QStringList{}
            << QStringList{"box0=1", "focus box0"};
        // Left then Delete removes the final 5, leaving 40.078, which computes to 1.000E-3 mol/L.
        QTest::newRow("conversion, Delete then Enter")
            << 0 << 3 << QStringList{"type 40.0785", "key Left", "key Delete", "key Enter"} << QStringList{}
            << QStringList{"box0=40.078", "box1=1.000E-3", "focus box2"};
        // "105" loses its 5 and becomes 10, and from there the row follows the plain selectivity
        // case.
        QTest::newRow("selectivity, Delete")
            << 1 << 14 << QStringList{"type 105", "key Left", "key Delete", "key Enter", "type 1", "key Enter"}
            << QStringList{} << QStringList{"C=10", "row0=3.50", "sum=3.50", "focus if1"};
        // "0.12" loses its 2, and the 0.1 that remains gives coefficient 0.439.
        QTest::newRow("activity, Delete")
            << 2 << 3 << QStringList{"click strength", "type 0.12", "key Left", "key Delete", "key Enter"}
            << QStringList{} << QStringList{"strength=0.1", "coefficient=0.439"};
        // Box 11 is outside the Tab chain. Tab from it reaches Refresh, and Enter there clears the
        // ppm box and the ion and returns focus to the list.
        QTest::newRow("conversion, Enter on the focused Refresh")
            << 0 << 3 << QStringList{"type 40.078", "key Enter", "click box11", "key Tab", "key Enter"}
            << QStringList{} << QStringList{"box0=", "ion=", "focus ion"};
        // Typing starts in the concentration box, which holds focus after the ion is chosen.
        QTest::newRow("selectivity, concentration then an interfering ion")
            << 1 << 14 << QStringList{"type 10", "key Enter", "type 1", "key Enter"} << QStringList{}
            << QStringList{"row0=3.50", "sum=3.50", "focus if1"};
        // A clicked row takes the typing, so row 0 stays empty and Enter moves on from row 3 to
        // row 4.
        QTest::newRow("selectivity, a clicked row takes the typing")
            << 1 << 14 << QStringList{"type 10", "key Enter", "click if3", "type 2", "key Enter"} << QStringList{}
            << QStringList{"if0=", "if3=2", "focus if4"};
        // Like the conversion comma: two messages, the entry kept as typed, no result, and focus
        // held on the box.
        QTest::newRow("selectivity, a decimal comma")
            << 1 << 14 << QStringList{"type 10,5", "key Enter"}
            << QStringList{"Wrong data type input, please re-entre it", "Wrong data type input, please re-entre it"}
            << QStringList{"C=10,5", "row0=", "focus C"};
        QTest::newRow("activity, a decimal comma")
            << 2 << 3 << QStringList{"click strength", "type 0,1", "key Enter"}
            << QStringList{"Wrong data type, please re-enter.", "Wrong data type, please re-enter."}
            << QStringList{"strength=0,1", "coefficient=", "focus strength"};
        // Clicking the strength box gives it focus. Enter then moves on to concentration, whose 10
        // fills boxes 4 and 6.
        QTest::newRow("activity, strength then concentration")
            << 2 << 3 << QStringList{"click strength", "type 0.1", "key Enter", "type 10", "key Enter"}
            << QStringList{} << QStringList{"coefficient=0.439", "box4=2.495E-4", "box6=5.684E-4"};
    }
    void keysAsTyped()
    {
        QFETCH(int, button);
        QFETCH(int, ion);
        QFETCH(QStringList, steps);
        QFETCH(QStringList, messages);
        QFETCH(QStringList, expected);
        testing::Fixture fx;
        CalculatorFrame* w = nullptr;
        // Maps each name used in a row's steps and expected entries to a widget of the opened
        // window. Unknown names give nullptr.
        testing::ControlLookup controls;
        QComboBox* list = nullptr;
        if (button == 0) {
            auto* c = open<frmcnvs>(fx, 0, "frmcnvs");
            list = c->ui().cmbcvt;
            // "boxN" takes N from the text after "box" as the txtv index. QString::toInt yields 0
            // for a suffix that is not a number.
            controls = [c](const QString& name) -> QWidget* {
                if (name.startsWith(QLatin1String("box")))
                    return c->ui().txtv[std::size_t(name.mid(3).toInt())];
                return name == QLatin1String("ion") ? c->ui().cmbcvt : nullptr;
            };
            w = c;
        } else if (button == 1) {
            auto* c = open<frmselity>(fx, 1, "frmselity");
            list = c->ui().cmbIon;
            controls = [c](const QString& name) -> QWidget* {
                if (name.startsWith(QLatin1String("if")))
                    return c->ui().txtif[std::size_t(name.mid(2).toInt())];
                if (name.startsWith(QLatin1String("row")))
                    return c->ui().txtcf[std::size_t(name.mid(3).toInt())];
                if (name == QLatin1String("sum"))
                    return c->ui().txtsum;
                return name == QLatin1String("C") ? c->ui().txtC : nullptr;
            };
            w = c;
        } else {
            auto* c = open<frmacft>(fx, 2, "frmacft");
            list = c->ui().cmbacion;
            controls = [c](const QString& name) -> QWidget* {
                if (name == QLatin1String("strength"))
                    return c->ui().txtac[1];
                if (name == QLatin1String("coefficient"))
                    return c->ui().txtac[2];
                if (name.startsWith(QLatin1String("box")))
                    return c->ui().txtac[std::size_t(name.mid(3).toInt())];
                return nullptr;
            };
            w = c;
        }
        QVERIFY(w);
        // The window must be the active one so that typed keys reach the real focus widget.
        QVERIFY(testing::showActive(w));
        // The ion is chosen before messages are queued, since choosing raises none.
        choose(list, ion);
        for (const QString& m : messages)
            testing::prompts().expectMessage(m);
        // Plays the row's steps through `controls`, then compares each expected entry.
        DRIVE_AND_CHECK(steps, expected, controls);
        VERIFY_PROMPTS_DONE();
    }

    // Keys typed past the wrong-key warnings, on the real message boxes answered as a
    // user does: each key lands where it was typed, so BackSpace takes the wrong one
    // back and the number read is the one typed.
    void keysPastWarnings_data()
    {
        // True answers each message box by clicking it, false by pressing Enter.
        QTest::addColumn<bool>("click");
        QTest::addColumn<QStringList>("keys"); // text typed, "<" BackSpace
        QTest::addColumn<int>("warnings");
        QTest::addColumn<QString>("ppm");
        QTest::addColumn<QString>("molar");
        for (const bool click : {false, true}) {
            const char* how = click ? "click" : "Enter";
            QTest::addRow("wrong key taken back, %s", how)
                << click << QStringList{"12x", "<", "5"} << 1 << "125" << "3.119E-3";
            QTest::addRow("exponent past two warnings, %s", how)
                << click << QStringList{"1e-3"} << 2 << "1e-3" << "2.495E-8";
        }
    }
    void keysPastWarnings()
    {
        QFETCH(bool, click);
        QFETCH(QStringList, keys);
        QFETCH(int, warnings);
        QFETCH(QString, ppm);
        QFETCH(QString, molar);
        testing::Fixture fx;
        auto* w = open<frmcnvs>(fx, 0, "frmcnvs");
        QVERIFY(w && testing::showActive(w));
        choose(w->ui().cmbcvt, 3);
        QCOMPARE(testing::focused(), w->ui().txtv[0]);
        // For this scope the prompts are real on-screen message boxes rather than queued answers.
        // `answers` dismisses each one the chosen way and records its text.
        const testing::OnScreenPrompts real;
        const testing::MessageAnswers answers(click ? testing::MessageAnswers::How::Click
                                                    : testing::MessageAnswers::How::Enter);
        QVERIFY(testing::keysPastMessages(keys));
        // QStringList(n, text) builds n copies, so every warning must carry the conversion
        // window's exact text.
        QCOMPARE(answers.texts(), QStringList(warnings, QStringLiteral("Wrong data type, please re-enter")));
        QCOMPARE(w->ui().txtv[0]->text(), ppm);
        // Enter is pressed with the same real message boxes in place, so the value read is
        // whatever the box holds after the typing above.
        QVERIFY(testing::pressPastMessages(Qt::Key_Return));
        QCOMPARE(w->ui().txtv[1]->text(), molar);
    }

    void refreshEmptiesConversion()
    {
        testing::Fixture fx;
        auto* w = open<frmcnvs>(fx, 0, "frmcnvs");
        const auto& ui = w->ui();
        choose(ui.cmbcvt, 3);
        typeAndEnter(ui.txtv[0], QStringLiteral("40.078"));
        typeAndEnter(ui.txtv[2], QStringLiteral("1"));
        ui.cmdcancel->click();
        for (QLineEdit* box : ui.txtv)
            QCOMPARE(box->text(), QString());
        QCOMPARE(ui.cmbcvt->currentIndex(), -1);
        // Refresh empties every box, deselects the ion, and returns focus to the list.
        QCOMPARE(w->focusWidget(), ui.cmbcvt);
    }

    // Tab walks the inputs of the conversion window as it reads, past the LogC,
    // density and dilution results; Enter on the focused Refresh presses it.
    void conversionKeyboardOrder()
    {
        testing::Fixture fx;
        auto* w = open<frmcnvs>(fx, 0, "frmcnvs");
        const auto& ui = w->ui();
        QList<QWidget*> expected{ui.cmbcvt};
        // The expected Tab order skips result boxes 3 and 4 and any box above 9.
        for (int k : {0, 1, 2, 5, 6, 7, 8, 9})
            expected << ui.txtv[std::size_t(k)];
        expected << ui.cmdcancel;
        QList<QWidget*> order{ui.cmbcvt};
        // Walks the focus chain once round from the list back to itself, keeping only widgets that
        // take Tab focus, so the order is the one Tab would give.
        for (QWidget* x = ui.cmbcvt->nextInFocusChain(); x != ui.cmbcvt; x = x->nextInFocusChain())
            if (x->focusPolicy() & Qt::TabFocus)
                order << x;
        QCOMPARE(order, expected);

        choose(ui.cmbcvt, 3);
        typeAndEnter(ui.txtv[0], QStringLiteral("40.078"));
        // A Return sent to the focused Refresh acts as a press and empties the window.
        QTest::keyClick(ui.cmdcancel, Qt::Key_Return);
        QCOMPARE(ui.txtv[0]->text(), QString());
        QCOMPARE(ui.cmbcvt->currentIndex(), -1);
    }

    void fileMenus_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("entries");
        // Selectivity shows no Print entry, and the other two show all three entries.
        QTest::newRow("conversion") << 0 << "frmcnvs" << QStringList{"&Print", "&Close", "&Exit"};
        QTest::newRow("selectivity") << 1 << "frmselity" << QStringList{"&Close", "&Exit"};
        QTest::newRow("activity") << 2 << "frmacft" << QStringList{"&Print", "&Close", "&Exit"};
    }
    void fileMenus()
    {
        QFETCH(int, button);
        QFETCH(QString, name);
        QFETCH(QStringList, entries);
        testing::Fixture fx;
        // Opening as the shared base CalculatorFrame lets one path read the menus of all three
        // windows.
        auto* w = open<CalculatorFrame>(fx, button, qPrintable(name));
        QCOMPARE(visibleEntries(w->menus().mnuFile), entries);
        QCOMPARE(w->menus().mnuMainmenu->text(), QStringLiteral("&Back"));
        QCOMPARE(w->menus().mnuHelp[0]->text(), QStringLiteral("&Notes"));
        QCOMPARE(w->menus().mnuHelp[1]->text(), QStringLiteral("&About"));
    }

    // Print hands the window to the window-image print and leaves it as it was.
    void printLeavesWindowAsItWas()
    {
        testing::Fixture fx;
        auto* w = open<frmacft>(fx, 2, "frmacft");
        choose(w->ui().cmbacion, 3);
        typeAndEnter(w->ui().txtac[1], QStringLiteral("0.1"));
        // Without a printer the image goes to the PDF file the user names.
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("acft.pdf"));
        // Starts true so the check fails if the save dialog's callback never runs.
        bool busyWhileAsked = true;
        // The callback runs while the save dialog is answered and records whether an override
        // cursor (the hourglass) is set at that moment.
        testing::prompts().expectSaveFile(pdf).during(
            [&busyWhileAsked] { busyWhileAsked = QApplication::overrideCursor() != nullptr; });
        w->menus().mnuFile[0]->trigger();
        QVERIFY(!busyWhileAsked); // no hourglass over the file dialog
        QVERIFY(testing::prompts().messages.isEmpty());
        QFile out(pdf);
        QVERIFY(out.open(QIODevice::ReadOnly));
        // A PDF file begins with the bytes "%PDF", which shows the image was really written.
        QVERIFY(out.read(4) == "%PDF");
        QVERIFY(w->isVisible());
        QCOMPARE(w->ui().txtac[2]->text(), QStringLiteral("0.439"));
        // The print leaves no override cursor behind.
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    // A printer that is not ready: its message under the normal pointer, no file
    // asked, the pointer normal afterwards.
    void printNotReadyAsksWithoutHourglass()
    {
        testing::Fixture fx;
        auto* w = open<frmacft>(fx, 2, "frmacft");
        // The hook reports 0 for any argument, which the print path takes as not ready, so the
        // not-ready message comes up instead of the file dialog.
        tables::hooks().printerReady = [](int) { return 0; };
        bool busyWhileAsked = true;
        testing::prompts().expectMessage(printing::kNotReadyText).during(
            [&busyWhileAsked] { busyWhileAsked = QApplication::overrideCursor() != nullptr; });
        w->menus().mnuFile[0]->trigger();
        VERIFY_PROMPTS_DONE();
        QVERIFY(!busyWhileAsked);
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    // Close and Back clear every stage flag, unload the calculator and show the
    // utilities menu; the next opening starts empty.
    void closeAndBack_data()
    {
        QTest::addColumn<bool>("back");
        QTest::newRow("back") << true;
        QTest::newRow("close") << false;
    }
    void closeAndBack()
    {
        QFETCH(bool, back);
        testing::Fixture fx;
        auto* w = open<frmcnvs>(fx, 0, "frmcnvs");
        choose(w->ui().cmbcvt, 3);
        typeAndEnter(w->ui().txtv[0], QStringLiteral("40.078"));
        // All stage flags are set to 1 so that their clearing can be seen.
        core::state().nav.IseStage = {1, 1, 1};
        core::state().nav.PhStage = {1, 1, 1, 1, 1};
        (back ? w->menus().mnuMainmenu : w->menus().mnuFile[1])->trigger();
        QVERIFY(!fx.registry().isLoaded(QStringLiteral("frmcnvs")));
        QVERIFY(fx.registry().isVisible(QStringLiteral("frmenu")));
        for (qint16 f : core::state().nav.IseStage)
            QCOMPARE(f, qint16(0));
        for (qint16 f : core::state().nav.PhStage)
            QCOMPARE(f, qint16(0));
        // MethodIndex is 5 after either action.
        QCOMPARE(int(core::state().nav.MethodIndex), 5);
        // Runs the pending deleteLater calls so the old window is really gone and the next opening
        // builds a new one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        auto* menu = fx.registry().findAs<navigation::frmenu>(QStringLiteral("frmenu"));
        // Button 0 of the utilities menu is the conversion calculator.
        QCOMPARE(menu->ui().cmdSub[0]->text(), QStringLiteral("Conversion / Dilution"));
        menu->ui().cmdSub[0]->click();
        auto* again = fx.registry().findAs<frmcnvs>(QStringLiteral("frmcnvs"));
        QCOMPARE(again->ui().cmbcvt->currentIndex(), -1);
        for (QLineEdit* box : again->ui().txtv)
            QCOMPARE(box->text(), QString());
    }

    void exitAnsweredNoKeepsEverything()
    {
        testing::Fixture fx;
        auto* w = open<frmselity>(fx, 1, "frmselity");
        // Ion 1 with concentration 1 gives 62.50 in row 6, which must survive the refused exit.
        choose(w->ui().cmbIon, 1);
        typeAndEnter(w->ui().txtC, QStringLiteral("1"));
        // The exit question is answered No.
        testing::prompts().expectMessage(core::kExitQuestion, plat::Answer::No);
        w->menus().mnuFile[2]->trigger();
        VERIFY_PROMPTS_DONE();
        // The question offers Yes and No, with No as the default, so a careless Enter keeps the
        // program running.
        QCOMPARE(testing::prompts().messages[0].buttons, plat::Buttons::YesNo);
        QCOMPARE(testing::prompts().messages[0].defaultButton, plat::Answer::No);
        QVERIFY(w->isVisible());
        QCOMPARE(w->ui().txtcoce[6]->text(), QStringLiteral("62.50"));
    }

    void notesOverTheCalculator()
    {
        testing::Fixture fx;
        auto* w = open<frmacft>(fx, 2, "frmacft");
        choose(w->ui().cmbacion, 3);
        typeAndEnter(w->ui().txtac[1], QStringLiteral("0.1"));
        // Notes opens the info sheet over the calculator, with a title copied exactly as the
        // window sets it, including its spacing and spelling.
        w->menus().mnuHelp[0]->trigger();
        auto* sheet = fx.registry().findAs<core::frminfo>(QStringLiteral("frminfo"));
        QVERIFY(sheet && sheet->isVisible());
        QCOMPARE(sheet->windowTitle(), QStringLiteral("Activity Cofficients  Help Sheet and Note pad"));
        // Back on the sheet returns to the calculator with its ion and computed coefficient
        // untouched.
        sheet->cmdback->click();
        QVERIFY(w->isVisible());
        QCOMPARE(w->ui().txtac[2]->text(), QStringLiteral("0.439"));
        QCOMPARE(w->ui().cmbacion->currentIndex(), 3);
    }
};

PELLARO_TEST(CalculatorWindowsTest);
#include "tst_windows.moc"
