/*
 * Exercises the concentration converter (ConversionModel) through whole sessions of steps. The
 * cases test gives play a list of steps and then checks box texts, the focused box and the
 * messages shown. The other two tests look only at clearing: which boxes are emptied with each
 * box, and the order in which the model reports those writes. Each test builds its own
 * testing::Fixture and a new model, so no state carries over between rows. The numbers are
 * consistent with ion 3 turning 40.078 ppm into exactly 1.000E-3 mol/L.
 */
#include "calcsupport.h"
#include "calculators/conversion.h"

using namespace calculators;
using namespace calctest;

namespace {
// Message texts are compared as whole strings, so any change to the model's wording must be made
// here too.
const QString kSelect = QStringLiteral("Please select an ion before starting the conversion");
const QString kMissing = QStringLiteral("Insufficient data, conversion cannot be finished");
const QString kWeak = QStringLiteral("Please use higher concentration standard");
const QString kWrongType = QStringLiteral("Wrong data type, please re-enter");
}

class ConversionTest : public QObject {
    Q_OBJECT
private slots:
    // (steps) -> box texts, focus and messages. Ca is ion 3.
    void cases_data()
    {
        // Steps are fed to play in order. Each texts entry "k=text" names a box and the text it
        // must hold, and "k=" means it must be empty. Boxes left out of texts are not checked.
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<int>("focus");
        QTest::addColumn<QStringList>("messages");
        // Most rows select this ion first, because a step on a box with no ion selected gives
        // kSelect.
        const QString ca = QStringLiteral("ion 3");

        // Entering on the density box with no ion selected shows kSelect and fills no box. The
        // focus stays on box 2.
        QTest::newRow("no ion, density box") << QStringList{"2=1", "0=5", "2!"} << QStringList{"3=", "1="} << 2
                                             << QStringList{kSelect};
        // Entering 40.078 ppm gives 40.078 / (1000 × 40.078) = 1.000E-3 mol/L in box 1, and log10
        // of that, -3.000, in box 12. Box 3 stays empty because no density was typed.
        QTest::newRow("ppm to mol/L and LogC") << QStringList{ca, "0=40.078", "0!"}
                                               << QStringList{"1=1.000E-3", "12=-3.000", "3="} << 2 << QStringList{};
        // Once a density of 1 is set, entering ppm also fills box 3 with 40.078 and box 4 with a
        // tenth of it, 4.0078. The focus then jumps to box 5.
        QTest::newRow("ppm with density") << QStringList{ca, "2=1", "0=40.078", "0!"}
                                          << QStringList{"1=1.000E-3", "12=-3.000", "3=40.078", "4=4.0078"} << 5
                                          << QStringList{};
        // Box 3 is ppm divided by density: 100 / 1.2 = 83.333, and box 4 is 8.3333. Box 1 stays
        // empty because only the density box was entered.
        QTest::newRow("density of 1.2") << QStringList{ca, "0=100", "2=1.2", "2!"}
                                        << QStringList{"3=83.333", "4=8.3333", "1="} << 5 << QStringList{};
        // The later entry on box 1 wins. 0.001 mol/L gives 0.001 × 40078 = 40.078 ppm, and the
        // LogC is -3.000.
        QTest::newRow("mol/L to ppm, LogC follows") << QStringList{ca, "0=25", "0!", "1=0.001", "1!"}
                                                    << QStringList{"0=40.078", "12=-3.000"} << 2 << QStringList{};
        // Scientific notation is accepted. 1e-3 mol/L converts the same as 0.001 and gives 40.078
        // ppm.
        QTest::newRow("1e-3 reads as 0.001") << QStringList{ca, "1=1e-3", "1!"} << QStringList{"0=40.078"} << 2
                                             << QStringList{};
        // Trailing letters are dropped and only the leading number is read: 12 / 40078 = 2.994E-4
        // mol/L. No message is shown.
        QTest::newRow("12abc reads as 12") << QStringList{ca, "0=12abc", "0!"} << QStringList{"1=2.994E-4"} << 2
                                           << QStringList{};
        // Entering on an empty input box with neither partner filled shows no message and moves
        // the focus to the next box. The three rows check boxes 0, 6 and 8.
        QTest::newRow("empty box 0 moves on") << QStringList{ca, "0!"} << QStringList{"1="} << 1 << QStringList{};
        QTest::newRow("empty box 6 moves on") << QStringList{ca, "6!"} << QStringList{"7="} << 7 << QStringList{};
        QTest::newRow("empty box 8 moves on") << QStringList{ca, "8!"} << QStringList{"9="} << 9 << QStringList{};
        // An empty partner converts from the filled box instead of writing 0.000 over it.
        QTest::newRow("empty box 1 beside 25 ppm") << QStringList{ca, "0=25", "1!"}
                                                   << QStringList{"0=25", "1=6.238E-4", "12=-3.205"} << 2
                                                   << QStringList{};
        // 0.002 mol/L gives 0.002 × 40078 = 80.156 ppm in box 0, and log10(0.002) = -2.699 in box
        // 12.
        QTest::newRow("empty box 0 beside mol/L") << QStringList{ca, "1=0.002", "0!"}
                                                  << QStringList{"0=80.156", "1=0.002", "12=-2.699"} << 2
                                                  << QStringList{};
        // 10 ppm gives 10 / 40078 = 2.495E-4 mol/L in box 7.
        QTest::newRow("empty box 7 beside ppm") << QStringList{ca, "6=10", "7!"}
                                                << QStringList{"6=10", "7=2.495E-4"} << 8 << QStringList{};
        // The standard converts to 1000 / 40078 = 2.495E-2 mol/L. The dilution still lacks its
        // volume and target, so kMissing is shown and the focus goes to the ion list.
        QTest::newRow("empty box 9 beside ppm") << QStringList{ca, "8=1000", "9!"}
                                                << QStringList{"8=1000", "9=2.495E-2"} << kIonList
                                                << QStringList{kMissing};
        // When both boxes of a pair are empty there is nothing to convert, so kMissing is shown.
        QTest::newRow("boxes 0 and 1 empty") << QStringList{ca, "1!"} << QStringList{"0="} << 1
                                             << QStringList{kMissing};
        QTest::newRow("boxes 6 and 7 empty") << QStringList{ca, "7!"} << QStringList{"6="} << 7
                                             << QStringList{kMissing};
        // Entering on an empty density or volume box shows kMissing and leaves the focus where it
        // was.
        QTest::newRow("density box empty") << QStringList{ca, "2!"} << QStringList{} << 2 << QStringList{kMissing};
        QTest::newRow("volume box empty") << QStringList{ca, "5!"} << QStringList{} << 5 << QStringList{kMissing};
        // A ppm of 0 gives kFault, writes ".000E0" to box 1 and empties box 12. The by-weight
        // boxes keep their earlier values, and the focus stays on box 0.
        QTest::newRow("0 ppm") << QStringList{ca, "2=1", "0=40.078", "0!", "0=0", "0!"}
                               << QStringList{"1=.000E0", "12=", "3=40.078", "4=4.0078"} << 0
                               << QStringList{kFault};
        // A ppm too large for the range in the row name gives kFault, and both result boxes end up
        // empty.
        QTest::newRow("ppm beyond single range") << QStringList{ca, "0=1E300", "0!"} << QStringList{"1=", "12="} << 0
                                                 << QStringList{kFault};
        // A density of 0 gives kFault instead of a division, and boxes 3 and 4 stay empty.
        QTest::newRow("density 0") << QStringList{ca, "0=10", "2=0", "2!"} << QStringList{"3=", "4="} << 2
                                   << QStringList{kFault};
        // Box 10 is volume × target / standard: 100 × 10 / 1000 = 1.000. In each dilution row, box
        // 11 repeats the volume from box 5.
        QTest::newRow("dilution") << QStringList{ca, "5=100", "5!", "6=10", "6!", "8=1000", "8!"}
                                  << QStringList{"7=2.495E-4", "9=2.495E-2", "10=1.000", "11=100"} << kIonList
                                  << QStringList{};
        // The same rule applied from the mol/L side: 250 × 0.001 / 0.01 = 25.000. Boxes 6 and 8
        // are filled back as 40.078 and 400.780 ppm.
        QTest::newRow("dilution from mol/L") << QStringList{ca, "5=250", "7=0.001", "9=0.01", "9!", "7!"}
                                             << QStringList{"6=40.078", "8=400.780", "10=25.000", "11=250"}
                                             << kIonList << QStringList{};
        // A target equal to the standard is still accepted: 50 × 20 / 20 = 50.000.
        QTest::newRow("target equal to standard") << QStringList{ca, "5=50", "6=20", "8=20", "5!"}
                                                  << QStringList{"10=50.000", "11=50"} << kIonList << QStringList{};
        // A target of 30 against a standard of 20 gives kWeak and leaves the dilution results
        // empty. In each of these rows the focus stays on the box that was entered.
        QTest::newRow("weak standard, box 5") << QStringList{ca, "5=100", "6=30", "8=20", "5!"}
                                              << QStringList{"10=", "11=", "7="} << 5 << QStringList{kWeak};
        // The entered box is still converted (30 / 40078 = 7.485E-4 in box 7) before kWeak is
        // shown.
        QTest::newRow("weak standard, box 6") << QStringList{ca, "5=100", "8=20", "6=30", "6!"}
                                              << QStringList{"7=7.485E-4", "10="} << 6 << QStringList{kWeak};
        // 0.001 mol/L converts back to 40.078 ppm. Since 40.078 is above the standard of 20, the
        // row gets kWeak.
        QTest::newRow("weak standard, box 7") << QStringList{ca, "5=100", "8=20", "7=0.001", "7!"}
                                              << QStringList{"6=40.078", "10="} << 7 << QStringList{kWeak};
        // With kWeak on the standard box, even the standard's own mol/L box 9 stays empty.
        QTest::newRow("weak standard, box 8") << QStringList{ca, "5=100", "6=30", "8=20", "8!"}
                                              << QStringList{"9=", "10="} << 8 << QStringList{kWeak};
        // 0.0005 mol/L gives 0.0005 × 40078 = 20.039 ppm as the standard, which is below the
        // target of 30.
        QTest::newRow("weak standard, box 9") << QStringList{ca, "5=100", "6=30", "9=0.0005", "9!"}
                                              << QStringList{"8=20.039", "10="} << 9 << QStringList{kWeak};
        // The standard is converted, but box 10 stays empty and kMissing is shown because box 5
        // holds no volume.
        QTest::newRow("standard without volume") << QStringList{ca, "6=10", "8=1000", "8!"}
                                                 << QStringList{"9=2.495E-2", "10="} << kIonList
                                                 << QStringList{kMissing};
        // A standard of 0 writes ".000E0" to box 9, leaves box 10 empty and shows kFault.
        QTest::newRow("standard of 0") << QStringList{ca, "5=10", "8=0", "8!"} << QStringList{"9=.000E0", "10="}
                                       << kIonList << QStringList{kFault};
        // Clearing: the pairs go together, results with their inputs, LogC with box 1.
        QTest::newRow("emptying box 7") << QStringList{ca, "5=100", "6=10", "6!", "8=1000", "8!", "7="}
                                        << QStringList{"6=", "10=", "11=", "8=1000", "9=2.495E-2", "5=100"}
                                        << kIonList << QStringList{};
        // Emptying the density clears only boxes 3 and 4. The ppm value and its LogC stay.
        QTest::newRow("emptying box 2") << QStringList{ca, "2=1", "0=40.078", "0!", "2="}
                                        << QStringList{"3=", "4=", "0=40.078", "12=-3.000"} << 5 << QStringList{};
        // Emptying box 0 also clears its partner box 1 and the LogC in box 12, but the by-weight
        // results stay.
        QTest::newRow("emptying box 0") << QStringList{ca, "2=1", "0=40.078", "0!", "0="}
                                        << QStringList{"1=", "12=", "3=40.078", "4=4.0078"} << 5 << QStringList{};
        // Results emptied by hand take no other box with them.
        QTest::newRow("emptying results") << QStringList{ca, "2=1", "0=40.078", "0!", "3=", "4=", "12="}
                                          << QStringList{"0=40.078", "1=1.000E-3", "2=1"} << 5 << QStringList{};
        // Emptying the volume clears only the results in boxes 10 and 11.
        QTest::newRow("emptying box 5") << QStringList{ca, "5=100", "6=10", "8=1000", "8!", "5="}
                                        << QStringList{"10=", "11=", "6=10", "8=1000"} << kIonList << QStringList{};
        // A new ion: the mol/L boxes and LogC follow, the ppm and by-weight boxes stay.
        QTest::newRow("ion change") << QStringList{ca, "2=1", "0=40.078", "0!", "6=10", "8=1000", "ion 14"}
                                    << QStringList{"0=40.078", "1=1.025E-3", "12=-2.989", "3=40.078", "7=2.558E-4",
                                                   "9=2.558E-2"}
                                    << kIonList << QStringList{};
        // A ppm typed before any ion is selected gets converted when the ion is chosen.
        QTest::newRow("ion change, box 0 only") << QStringList{"0=40.078", "ion 3"}
                                                << QStringList{"1=1.000E-3", "12=-3.000"} << 2 << QStringList{};
        // Choosing an ion with nothing typed leaves the boxes empty, and the focus is on box 0.
        QTest::newRow("ion change, nothing typed") << QStringList{ca} << QStringList{"1="} << 0 << QStringList{};
        // A refresh empties all 13 boxes.
        QTest::newRow("refresh") << QStringList{ca, "2=1", "0=40.078", "0!", "5=1", "6=1", "8=2", "8!", "refresh"}
                                 << QStringList{"0=", "1=", "2=", "3=", "4=", "5=", "6=", "7=", "8=", "9=", "10=",
                                                "11=", "12="}
                                 << kIonList << QStringList{};
        // After a refresh, entering a value brings back kSelect and no conversion happens. So a
        // refresh also drops the chosen ion.
        QTest::newRow("Enter after refresh") << QStringList{ca, "refresh", "0=5", "0!"} << QStringList{"1="} << 0
                                             << QStringList{kSelect};
        // Of these six key steps, three lead to the wrong-type message. No box text is checked.
        QTest::newRow("keys") << QStringList{"0<5", "0<.", "0<\b", "0<-", "3<e", "5<,"} << QStringList{} << kIonList
                              << QStringList{kWrongType, kWrongType, kWrongType};
    }
    void cases()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, texts);
        QFETCH(int, focus);
        QFETCH(QStringList, messages);
        // The fixture is created before the model and lives for the whole row.
        testing::Fixture fx;
        // Expected messages are registered before any step runs. messagesShown checks them after
        // the texts and focus have been compared.
        expectMessages(messages);
        ConversionModel m;
        play(m, steps);
        CHECK_TEXTS(m, texts);
        QCOMPARE(m.focus(), focus);
        QVERIFY(messagesShown(messages));
    }

    // The clearing table: emptying box k empties exactly these boxes with it.
    void clearingTable_data()
    {
        // Each row gives a box and the boxes that must empty with it. Every other box must keep
        // its text.
        QTest::addColumn<int>("box");
        QTest::addColumn<QList<int>>("emptied");
        QTest::newRow("0") << 0 << QList<int>{1, 12};
        QTest::newRow("1") << 1 << QList<int>{0, 12};
        QTest::newRow("2") << 2 << QList<int>{3, 4};
        QTest::newRow("5") << 5 << QList<int>{10, 11};
        QTest::newRow("6") << 6 << QList<int>{7, 10, 11};
        QTest::newRow("7") << 7 << QList<int>{6, 10, 11};
        QTest::newRow("8") << 8 << QList<int>{9, 10, 11};
        QTest::newRow("9") << 9 << QList<int>{8, 10, 11};
        // Result boxes empty only themselves, so their rows list nothing.
        for (int b : {3, 4, 10, 11, 12})
            QTest::newRow(qPrintable(QString::number(b))) << b << QList<int>{};
    }
    void clearingTable()
    {
        QFETCH(int, box);
        QFETCH(QList<int>, emptied);
        testing::Fixture fx;
        ConversionModel m;
        // Every box is first filled with "7". After that, any box found empty can only have been
        // cleared by the single setText below.
        for (int b = 0; b < ConversionModel::BoxCount; ++b)
            m.setText(b, QStringLiteral("7"));
        m.setText(box, QString());
        for (int b = 0; b < ConversionModel::BoxCount; ++b)
            QVERIFY2(m.isEmpty(b) == (b == box || emptied.contains(b)), qPrintable(QString::number(b)));
    }

    // Each box emptied by the clearing rule runs its own rule inside the write, in
    // the order of the rule; every write is seen by the window.
    void clearingChain()
    {
        testing::Fixture fx;
        ConversionModel m;
        // This gives a complete dilution, so that every box in the clearing rule holds text before
        // the clear.
        play(m, {"ion 3", "5=100", "6=10", "6!", "8=1000", "8!"});
        QList<int> seen;
        // The hook records each box the model reports as written, in the order reported.
        m.changed = [&](int box) { seen << box; };
        m.setText(ConversionModel::StandardMolar, QString());
        // The box being cleared, 9, is reported first. Then come 8, 10 and 11, in the order of its
        // clearing rule. Each box appears once.
        QCOMPARE(seen, (QList<int>{9, 8, 10, 11}));
    }
};

// The test class is declared in this .cpp with Q_OBJECT, so it needs the moc output included
// below.
PELLARO_TEST(ConversionTest);
#include "tst_conversion.moc"
