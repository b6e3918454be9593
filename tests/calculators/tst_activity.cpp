/*
 * Checks the activity calculator. Scripted steps are played through calctest::play against an
 * ActivityModel, and each case compares the box texts, the focused box and the messages shown.
 * Further tests cover the clearing rules, the per-ion size and charge tables, and
 * activityCoefficient on its own. Going by the cases, box 1 takes the ionic strength and box 2 the
 * coefficient. Boxes 3 and 4 hold the activity in ppm and mol/L, and boxes 5 and 6 the
 * concentration in ppm and mol/L. Each case queues its expected messages before playing, so
 * messagesShown can demand exactly those, in order, with Ok buttons.
 */
#include "calcsupport.h"
#include "calculators/activity.h"
#include "core/checked.h"

#include <cmath>

using namespace calculators;
using namespace calctest;

namespace {
// Shown when a box is entered before any ion is chosen.
const QString kSelect = QStringLiteral("Please select an Ion from the Ion-box.");
// Shown when a needed value, such as the strength or the coefficient, is empty.
const QString kMissing = QStringLiteral("There is insufficient data to calculate");
// Shown for an ionic strength outside 0 to 0.6, or one too large to read.
const QString kInvalid = QStringLiteral("Sorry, input value is invalid, cannot be calculated correctly.");
// Shown for a key that cannot go into a number; the keys case expects it twice.
const QString kWrongType = QStringLiteral("Wrong data type, please re-enter.");
}

class ActivityTest : public QObject {
    Q_OBJECT
private slots:
    // (steps) -> box texts, focus and messages. Ions: 3 Ca, 15 Na, 16 NH3.
    void cases_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<int>("focus");
        QTest::addColumn<QStringList>("messages");
        // ion 3 selects Ca, per the list in the comment above.
        const QString ca = QStringLiteral("ion 3");

        // Entering box 1 fills the coefficient and box 0, and focus moves on to box 3.
        QTest::newRow("Ca, I = 0.1") << QStringList{ca, "1=0.1", "1!"} << QStringList{"2=0.439", "0=4007.800"} << 3
                                     << QStringList{};
        // 10 ppm of Ca at the shown coefficient gives 10 / 0.439 = 22.779 in box 5; the unrounded
        // 0.4394 would give 22.758. The conversion uses the coefficient as shown.
        QTest::newRow("Ca, activity 10") << QStringList{ca, "1=0.1", "1!", "3=10", "3!"}
                                         << QStringList{"4=2.495E-4", "5=22.779", "6=5.684E-4"} << kIonList
                                         << QStringList{};
        // An activity typed before the strength is converted when box 1 is entered, yet box 4
        // stays empty.
        QTest::newRow("Ca, activity typed first") << QStringList{ca, "3=10", "1=0.1", "1!"}
                                                  << QStringList{"2=0.439", "4=", "5=22.779", "6=5.684E-4"}
                                                  << kIonList << QStringList{};
        QTest::newRow("Na, I = 0.01") << QStringList{"ion 15", "1=0.01", "1!"} << QStringList{"2=0.905"} << 3
                                      << QStringList{};
        // 0.6 is the largest strength accepted.
        QTest::newRow("I = 0.6 accepted") << QStringList{ca, "1=0.6", "1!"} << QStringList{"2=0.412"} << 3
                                          << QStringList{};
        // Zero strength gives coefficient 1.000, and box 0 reads 0.000.
        QTest::newRow("I = 0 gives 1") << QStringList{ca, "1=0", "1!"} << QStringList{"2=1.000", "0=0.000"} << 3
                                       << QStringList{};
        // Exponent notation is read as a number. Box 0 scales with the strength: 40.078 at 0.001
        // against 4007.800 at 0.1.
        QTest::newRow("1E-3 reads as 0.001") << QStringList{ca, "1=1E-3", "1!"} << QStringList{"0=40.078", "2=0.870"}
                                             << 3 << QStringList{};
        // A refused ionic strength writes nothing and no coefficient stays shown.
        QTest::newRow("I = 0.61 refused") << QStringList{ca, "1=0.1", "1!", "1=0.61", "1!"}
                                          << QStringList{"1=0.61", "2=", "0=4007.800"} << 1 << QStringList{kInvalid};
        QTest::newRow("negative I refused") << QStringList{ca, "1=-0.1", "1!"} << QStringList{"0=", "2="} << 1
                                            << QStringList{kInvalid};
        // A number beyond any range is refused as one, never read as 0 (which gave 1.000).
        QTest::newRow("I = 1E400 refused") << QStringList{ca, "1=1E400", "1!"} << QStringList{"0=", "2="} << 1
                                           << QStringList{kInvalid};
        // A ppm value too large to compute gives the fault message, the one shown with the
        // program's title.
        QTest::newRow("activity of 1E400 ppm is a fault") << QStringList{ca, "1=0.1", "1!", "3=1E400", "3!"}
                                                          << QStringList{"4=", "5="} << 3 << QStringList{kFault};
        QTest::newRow("NH3 is neutral") << QStringList{"ion 16", "1=0.1", "1!"} << QStringList{"2=1.000"} << 3
                                        << QStringList{};
        // The ionic strength belongs to the solution: a new ion keeps it.
        QTest::newRow("Ca then Na") << QStringList{ca, "1=0.1", "1!", "ion 15"}
                                    << QStringList{"1=0.1", "2=0.795", "0=2298.980", "4=", "5=", "6="} << kIonList
                                    << QStringList{};
        // With an activity present, the new ion recomputes boxes 4 to 6 from box 3 and the new
        // coefficient.
        QTest::newRow("Ca then Na with activity") << QStringList{ca, "1=0.1", "1!", "3=10", "3!", "ion 15"}
                                                  << QStringList{"2=0.795", "3=10", "4=4.350E-4", "5=12.579",
                                                                 "6=5.472E-4"}
                                                  << kIonList << QStringList{};
        QTest::newRow("Ca then NH3") << QStringList{ca, "1=0.1", "1!", "ion 16"} << QStringList{"2=1.000"} << kIonList
                                     << QStringList{};
        // Choosing an ion with no strength computes nothing and moves focus to box 1, with no
        // message.
        QTest::newRow("ion with no strength") << QStringList{ca} << QStringList{"2="} << 1 << QStringList{};
        // A strength above 0.6 that was typed but never entered is refused when the ion changes.
        QTest::newRow("ion with strength typed above 0.6") << QStringList{ca, "1=0.7", "ion 15"}
                                                           << QStringList{"1=0.7", "2=", "0="} << 1
                                                           << QStringList{kInvalid};
        // With no ion chosen the strength is not used, and focus goes to the ion list.
        QTest::newRow("no ion") << QStringList{"1=0.1", "1!"} << QStringList{"2=", "0="} << kIonList
                                << QStringList{kSelect};
        QTest::newRow("no ion, box 2") << QStringList{"2!"} << QStringList{} << kIonList << QStringList{kSelect};
        // Entering box 2 leaves the typed coefficient as it is.
        QTest::newRow("box 2 computes nothing") << QStringList{ca, "2=0.5", "2!"} << QStringList{"2=0.5"} << 2
                                                << QStringList{};
        QTest::newRow("box 1 empty") << QStringList{ca, "1!"} << QStringList{"2="} << 1 << QStringList{kMissing};
        // Without a coefficient, entering box 3, 5 or 6 writes nothing and reports missing data.
        QTest::newRow("activity without coefficient") << QStringList{ca, "3=10", "3!"} << QStringList{"4=", "5="} << 3
                                                      << QStringList{kMissing};
        QTest::newRow("box 5 without coefficient") << QStringList{ca, "5=10", "5!"} << QStringList{"3=", "6="} << 5
                                                   << QStringList{kMissing};
        QTest::newRow("box 6 without coefficient") << QStringList{ca, "6=0.001", "6!"} << QStringList{"5=", "3="}
                                                   << 6 << QStringList{kMissing};
        // Concentration back to activity: 22.779 × 0.439 = 10.000 in box 3.
        QTest::newRow("concentration to activity") << QStringList{ca, "1=0.1", "1!", "5=22.779", "5!"}
                                                   << QStringList{"6=5.684E-4", "3=10.000", "4=2.495E-4"} << kIonList
                                                   << QStringList{};
        QTest::newRow("mol/L concentration") << QStringList{ca, "1=0.1", "1!", "6=0.001", "6!"}
                                             << QStringList{"5=40.078", "3=17.594", "4=4.390E-4"} << kIonList
                                             << QStringList{};
        // A mol/L activity of 0.001 becomes 40.078 ppm in box 3, and 40.078 / 0.439 gives 91.294
        // ppm in box 5.
        QTest::newRow("mol/L activity") << QStringList{ca, "1=0.1", "1!", "4=0.001", "4!"}
                                        << QStringList{"3=40.078", "5=91.294", "6=2.278E-3"} << kIonList
                                        << QStringList{};
        // An empty box converts from its filled partner instead of writing 0.000 over it.
        QTest::newRow("empty box 4 beside ppm") << QStringList{ca, "1=0.1", "1!", "3=10", "4!"}
                                                << QStringList{"3=10", "4=2.495E-4", "5=22.779"} << kIonList
                                                << QStringList{};
        QTest::newRow("empty box 6 beside ppm") << QStringList{ca, "1=0.1", "1!", "5=22.779", "6!"}
                                                << QStringList{"5=22.779", "6=5.684E-4", "3=10.000"} << kIonList
                                                << QStringList{};
        // Both activity boxes empty: nothing is converted, no message appears, and focus moves to
        // box 5.
        QTest::newRow("empty boxes 3 and 4") << QStringList{ca, "1=0.1", "1!", "4!"} << QStringList{"3="} << 5
                                             << QStringList{};
        // Both concentration boxes empty reports missing data, unlike the activity pair.
        QTest::newRow("empty boxes 5 and 6") << QStringList{ca, "1=0.1", "1!", "6!"} << QStringList{"5="} << 6
                                             << QStringList{kMissing};
        // A typed coefficient of 0 makes the concentration a fault, while box 4 is still filled
        // from the activity.
        QTest::newRow("coefficient 0 typed") << QStringList{ca, "1=0.1", "1!", "2=0", "3=10", "3!"}
                                             << QStringList{"4=2.495E-4", "5="} << 3 << QStringList{kFault};
        // Clearing.
        QTest::newRow("emptying box 3") << QStringList{ca, "1=0.1", "1!", "3=10", "3!", "3="}
                                        << QStringList{"4=", "5=", "6=", "2=0.439"} << kIonList << QStringList{};
        // Emptying box 1 also empties box 0 and the coefficient but keeps the activity and
        // concentration already shown.
        QTest::newRow("emptying box 1") << QStringList{ca, "1=0.1", "1!", "3=10", "3!", "1="}
                                        << QStringList{"0=", "2=", "3=10", "5=22.779"} << kIonList << QStringList{};
        // Emptying box 2 keeps the strength and box 0.
        QTest::newRow("emptying box 2") << QStringList{ca, "1=0.1", "1!", "2="} << QStringList{"1=0.1", "0=4007.800"}
                                        << 3 << QStringList{};
        // Refresh empties all seven boxes.
        QTest::newRow("refresh") << QStringList{ca, "1=0.1", "1!", "3=10", "3!", "refresh"}
                                 << QStringList{"0=", "1=", "2=", "3=", "4=", "5=", "6="} << kIonList
                                 << QStringList{};
        // Key presses only, in boxes 1 and 3: two keys give the wrong-type message, and nothing is
        // computed.
        QTest::newRow("keys") << QStringList{"1<1", "1<E", "1<-", "1<.", "1<e", "3<,"} << QStringList{} << kIonList
                              << QStringList{kWrongType, kWrongType};
    }
    void cases()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, texts);
        QFETCH(int, focus);
        QFETCH(QStringList, messages);
        testing::Fixture fx;
        // Messages are queued before the model runs, since the model shows them while the steps
        // play.
        expectMessages(messages);
        ActivityModel m;
        play(m, steps);
        CHECK_TEXTS(m, texts);
        QCOMPARE(m.focus(), focus);
        // messagesShown also checks buttons and titles, and that no message beyond these appeared.
        QVERIFY(messagesShown(messages));
    }

    // The clearing table: emptying box k empties exactly these boxes with it.
    void clearingTable_data()
    {
        QTest::addColumn<int>("box");
        QTest::addColumn<QList<int>>("emptied");
        // Boxes 0 and 1 clear each other and the coefficient, box 2 clears nothing, and each of
        // boxes 3 to 6 clears the other three.
        QTest::newRow("0") << 0 << QList<int>{1, 2};
        QTest::newRow("1") << 1 << QList<int>{0, 2};
        QTest::newRow("2") << 2 << QList<int>{};
        QTest::newRow("3") << 3 << QList<int>{4, 5, 6};
        QTest::newRow("4") << 4 << QList<int>{3, 5, 6};
        QTest::newRow("5") << 5 << QList<int>{3, 4, 6};
        QTest::newRow("6") << 6 << QList<int>{3, 4, 5};
    }
    void clearingTable()
    {
        QFETCH(int, box);
        QFETCH(QList<int>, emptied);
        testing::Fixture fx;
        ActivityModel m;
        // Every box is filled first, so any box found empty afterwards was emptied by the
        // clearing.
        for (int b = 0; b < ActivityModel::BoxCount; ++b)
            m.setText(b, QStringLiteral("7"));
        // An empty text stands for the user deleting the box.
        m.setText(box, QString());
        for (int b = 0; b < ActivityModel::BoxCount; ++b)
            QVERIFY2(m.isEmpty(b) == (b == box || emptied.contains(b)), qPrintable(QString::number(b)));
    }

    // The ion-size and charge tables, ion by ion; NH3 carries no charge.
    void sizeAndCharge()
    {
        // Expected ion sizes by ion number, compared exactly as floats.
        const float a[24] = {0.25f, 0.5f, 0.3f, 0.6f, 0.5f, 0.3f, 0.35f, 0.3f, 0.45f, 0.6f, 0.35f, 0.9f,
                             0.5f,  0.3f, 0.3f, 0.45f, 0.4f, 0.25f, 0.3f, 0.3f, 0.35f, 0.45f, 0.5f, 0.35f};
        // Charges by ion number; only ion 16, NH3, has 0.
        const float z[24] = {1, 2, 1, 2, 2, 1, 1, 1, 2, 2, 1, 1, 2, 1, 1, 1, 0, 1, 1, 1, 1, 2, 2, 1};
        for (int n = 0; n < 24; ++n) {
            QCOMPARE(ionSize(n), a[n]);
            QCOMPARE(ionCharge(n), z[n]);
        }
    }

    void coefficient_data()
    {
        QTest::addColumn<int>("ion");
        QTest::addColumn<double>("strength");
        QTest::addColumn<double>("gamma");
        QTest::newRow("Ca 0.1") << 3 << 0.1 << 0.4394;
        QTest::newRow("Na 0.01") << 15 << 0.01 << 0.90485;
        QTest::newRow("Ca 0.6") << 3 << 0.6 << 0.41228;
        QTest::newRow("H 0.05") << 11 << 0.05 << 0.86375;
        QTest::newRow("NH3 0.6") << 16 << 0.6 << 1.0;
        // At zero strength every ion gets coefficient 1.
        QTest::newRow("any ion at 0") << 21 << 0.0 << 1.0;
    }
    void coefficient()
    {
        QFETCH(int, ion);
        QFETCH(double, strength);
        QFETCH(double, gamma);
        // The result must be within 5e-5 of the tabled value; on failure it is printed to six
        // places.
        QVERIFY2(std::fabs(activityCoefficient(ion, strength) - gamma) < 5e-5,
                 qPrintable(QString::number(activityCoefficient(ion, strength), 'f', 6)));
    }

    void negativeStrengthIsAFault()
    {
        // A negative strength throws core::ArithmeticError instead of returning a value.
        QVERIFY_THROWS_EXCEPTION(core::ArithmeticError, activityCoefficient(3, -0.01));
    }
};

PELLARO_TEST(ActivityTest);
#include "tst_activity.moc"
