/*
 * Exercises the selectivity calculator (SelectivityModel), which fills a table of interfering ions
 * for a chosen ion. The cases test plays steps on boxes given by name, such as "C" or "if3", and
 * then checks texts, focus and messages. The numbers fit these rules: the 10 % column is C × 0.1 /
 * |coefficient|, and each row's interference is interfering × |coefficient| / C × 100, summed into
 * "sum". The table test checks the built-in interferent table for each ion, including which boxes
 * are enabled. noIonLeavesRowsOpen checks that choosing no ion reopens every box.
 */
#include "calcsupport.h"
#include "calculators/selectivity.h"

using namespace calculators;
using namespace calctest;
using M = SelectivityModel;

namespace {

// These messages must match the model's texts exactly, spelling included.
const QString kRange = QStringLiteral("Data out of range, please re-entre it");
const QString kWrongType = QStringLiteral("Wrong data type input, please re-entre it");

// "C", "sum", "list" (the ion list, for the focus), or a column name and a row:
// "ion3", "seco3", "coce3", "if3", "cf3".
int boxNamed(const QString& name)
{
    // The names "C", "sum" and "list" map to fixed boxes. "list" is the ion list, which can only
    // be the expected focus.
    if (name == QLatin1String("C"))
        return M::kC;
    if (name == QLatin1String("sum"))
        return M::kSum;
    if (name == QLatin1String("list"))
        return kIonList;
    // The row is read from the last character alone, so names of this form can only address
    // single-digit rows.
    const int row = name.right(1).toInt();
    const QString column = name.chopped(1);
    const QStringList columns{"ion", "seco", "coce", "if", "cf"};
    // The column is the index of the name's prefix in this list. This list order must stay the
    // same as the order of M::Column.
    return M::box(M::Column(columns.indexOf(column)), row);
}

} // namespace

class SelectivityTest : public QObject {
    Q_OBJECT
private slots:
    // (steps) -> box texts, focus and messages. Ions: 0 Ag, 1 Ba, 2 Br, 3 Ca, 8 CO3,
    // 9 Cu, 11 H, 14 K, 21 Pb.
    void cases_data()
    {
        // Steps use the same syntax as the conversion tests, but with box names that boxNamed
        // turns into numbers.
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QStringList>("messages");

        // C must stay below 99000. At the limit the row gets kRange, no 10 % value is written and
        // the focus stays on C.
        QTest::newRow("C = 99000 refused") << QStringList{"ion 14", "C=99000", "C!"} << QStringList{"coce0="} << "C"
                                           << QStringList{kRange};
        // 98999 × 0.1 / 0.35 = 28,285. Values this large are shown with grouping and no decimals.
        // After an accepted C, the focus moves to the first interfering box.
        QTest::newRow("C = 98999 accepted") << QStringList{"ion 14", "C=98999", "C!"}
                                            << QStringList{"coce0=28,285"} << "if0" << QStringList{};
        // The lower limit is also excluded. 0.00001 is refused, while 0.000011 is accepted.
        QTest::newRow("C = 0.00001 refused") << QStringList{"ion 14", "C=0.00001", "C!"} << QStringList{"coce0="}
                                             << "C" << QStringList{kRange};
        // 0.000011 × 0.1 / 0.35 rounds to 0.00, and against Li's 0.0001 it gives 0.01.
        QTest::newRow("C = 0.000011 accepted") << QStringList{"ion 14", "C=0.000011", "C!"}
                                               << QStringList{"coce0=0.00", "coce5=0.01"} << "if0" << QStringList{};
        // An empty C counts as out of range.
        QTest::newRow("empty C refused") << QStringList{"ion 14", "C!"} << QStringList{} << "C" << QStringList{kRange};
        // With C = 1, the row 0 value is 0.1 / 0.085 = 1.18. The interference boxes and the sum
        // stay empty because no interfering value was typed.
        QTest::newRow("Ba, C = 1") << QStringList{"ion 1", "C=1", "C!"}
                                   << QStringList{"coce0=1.18", "coce1=6.67", "coce2=6.67", "coce3=16.67",
                                                  "coce4=33.33", "coce5=50.00", "coce6=62.50", "cf0=", "sum="}
                                   << "if0" << QStringList{};
        // 100 × 0.1 / 0.0075 = 1,333 and 10 / 2.5E-05 = 400,000.
        QTest::newRow("Ca, C = 100") << QStringList{"ion 3", "C=100", "C!"}
                                     << QStringList{"coce0=1,333", "coce6=400,000", "coce7=833,333"} << "if0"
                                     << QStringList{};
        // 1 × 0.35 / 10 × 100 = 3.50 %. The sum is just this one row.
        QTest::newRow("K, C = 10") << QStringList{"ion 14", "C=10", "C!", "if0=1", "if0!"}
                                   << QStringList{"cf0=3.50", "sum=3.50"} << "if1" << QStringList{};
        // Row 2 (Na, 0.0004) adds 100 × 0.0004 / 10 × 100 = 0.40, so the sum becomes 3.50 + 0.40 =
        // 3.90.
        QTest::newRow("K, two rows") << QStringList{"ion 14", "C=10", "C!", "if0=1", "if0!", "if2=100", "if2!"}
                                     << QStringList{"cf0=3.50", "cf2=0.40", "sum=3.90"} << "if3" << QStringList{};
        // For K, row 5 is the last table row, so Enter there sends the focus back to C.
        QTest::newRow("last row goes back to C") << QStringList{"ion 14", "C=10", "C!", "if5=100", "if5!"}
                                                 << QStringList{"cf5=0.10", "sum=0.10"} << "C" << QStringList{};
        // An empty row draws no message, and the focus just moves to the next row.
        QTest::newRow("empty row moves on") << QStringList{"ion 14", "if2!"} << QStringList{"cf2="} << "if3"
                                            << QStringList{};
        // A negative coefficient counts by its magnitude.
        QTest::newRow("Ca, NH4 4000") << QStringList{"ion 3", "C=100", "C!", "if6=4000", "if6!"}
                                      << QStringList{"cf6=0.10", "sum=0.10", "seco6= 2.5E-05"} << "if7"
                                      << QStringList{};
        // A "> 1" coefficient gives bounds instead of values, each marked with " > ". For example,
        // 100 × 0.1 / 1 becomes " > 10.00", and 50 × 1 / 100 × 100 becomes " > 50.00". Rows that
        // must be absent get no 10 % value.
        QTest::newRow("Cu, C = 100") << QStringList{"ion 9", "C=100", "C!", "if3=50", "if3!"}
                                     << QStringList{"coce3= > 10.00", "coce4= > 10.00", "cf3= > 50.00",
                                                    "sum= > 50.00", "seco3= >  1", "coce0="}
                                     << "if4" << QStringList{};
        // Cd is the last row for Pb, so after its entry the focus returns to C.
        QTest::newRow("Pb, Cd 20") << QStringList{"ion 21", "C=100", "C!", "if5=20", "if5!"}
                                   << QStringList{"coce5= > 10.00", "cf5= > 20.00", "sum= > 20.00"} << "C"
                                   << QStringList{};
        // A coefficient of 21 gives 10 × 21 / 10 × 100 = 2,100.00. The sum uses the same grouping.
        QTest::newRow("CO3, SCN 10") << QStringList{"ion 8", "C=10", "C!", "if0=10", "if0!"}
                                     << QStringList{"cf0=2,100.00", "sum=2,100.00"} << "if1" << QStringList{};
        // Entering C again recomputes the 10 % column (10 × 0.1 / 21 = 0.05) and keeps the focus
        // on C. The typed row's interference stays.
        QTest::newRow("CO3, C again") << QStringList{"ion 8", "C=10", "C!", "if0=10", "if0!", "C!"}
                                      << QStringList{"coce0=0.05", "cf0=2,100.00", "sum=2,100.00"} << "C"
                                      << QStringList{};
        // Every accepted C gives every row with a coefficient its 10 % value.
        QTest::newRow("new C recomputes all rows") << QStringList{"ion 1", "C=100", "C!", "if1=1", "if1!", "C=200",
                                                                  "C!"}
                                                   << QStringList{"coce0=235", "coce1=1,333", "coce6=12,500",
                                                                  "cf1=0.01", "sum=0.01"}
                                                   << "C" << QStringList{};
        // A row value typed before C is used as soon as C is entered. In this row the focus stays
        // on C.
        QTest::newRow("first C with a typed row") << QStringList{"ion 14", "if2=100", "C=10", "C!"}
                                                  << QStringList{"coce0=2.86", "cf2=0.40", "sum=0.40"} << "C"
                                                  << QStringList{};
        // "Must be absent" rows have no 10 % value and never divide by zero.
        QTest::newRow("Br, first fill") << QStringList{"ion 2", "C=10", "C!"}
                                        << QStringList{"coce0=", "coce2=", "coce3=417", "coce4=33,333"} << "if3"
                                        << QStringList{};
        // A typed absent row counts as 0.00 rather than dividing by its zero coefficient.
        QTest::newRow("Br, absent row typed") << QStringList{"ion 2", "C=10", "C!", "if0=5", "if0!", "C!"}
                                              << QStringList{"coce0=", "cf0=0.00", "coce3=417", "sum=0.00"} << "if3"
                                              << QStringList{};
        // Every Ag row must be absent, so C fills nothing and the focus stays on C.
        QTest::newRow("Ag") << QStringList{"ion 0", "C=10", "C!"}
                            << QStringList{"ion0=Hg", "ion1=S", "seco0=must be absent", "coce0=", "sum="} << "C"
                            << QStringList{};
        // H has no rows, so every table box stays empty.
        QTest::newRow("H has no table") << QStringList{"ion 11", "C=10", "C!"}
                                        << QStringList{"ion0=", "seco0=", "coce0=", "cf0=", "sum="} << "C"
                                        << QStringList{};
        // With no ion chosen, the sum box shows the text "sum", and entering a row computes
        // nothing.
        QTest::newRow("no ion chosen") << QStringList{"C=10", "C!", "if0=5", "if0!"}
                                       << QStringList{"sum=sum", "cf0=", "coce0="} << "C" << QStringList{};
        // Entering a row before C is accepted gives kFault, and the focus stays on that row.
        QTest::newRow("row without C") << QStringList{"ion 14", "if0=1", "if0!"} << QStringList{"cf0=", "sum="}
                                       << "if0" << QStringList{kFault};
        // Clearing.
        QTest::newRow("emptying C") << QStringList{"ion 14", "C=10", "C!", "if0=1", "if0!", "C="}
                                    << QStringList{"coce0=", "coce5=", "cf0=", "sum=", "if0=1"} << "if1"
                                    << QStringList{};
        // Emptying one row's input clears its interference and recomputes the sum from the rows
        // left.
        QTest::newRow("emptying a row") << QStringList{"ion 14", "C=10", "C!", "if0=1", "if0!", "if2=100", "if2!",
                                                       "if0="}
                                        << QStringList{"cf0=", "cf2=0.40", "sum=0.40", "coce0=2.86"} << "if3"
                                        << QStringList{};
        // When no row is left, the sum box is emptied rather than showing 0.
        QTest::newRow("emptying the last row") << QStringList{"ion 14", "C=10", "C!", "if0=1", "if0!", "if0="}
                                               << QStringList{"cf0=", "sum="} << "if1" << QStringList{};
        // Typing a new C without Enter changes nothing: the 10 % values still come from C = 10.
        QTest::newRow("new C typed, not entered") << QStringList{"ion 14", "C=10", "C!", "C=20"}
                                                  << QStringList{"coce0=2.86"} << "if0" << QStringList{};
        // Choosing another ion loads its table and clears the row inputs and results, but C is
        // kept. The focus goes to C.
        QTest::newRow("another ion") << QStringList{"ion 14", "C=10", "C!", "if0=1", "if0!", "ion 17"}
                                     << QStringList{"ion0=K", "if0=", "cf0=", "coce0=", "sum=", "C=10"} << "C"
                                     << QStringList{};
        // Refresh empties everything, C included, and puts the focus on the ion list.
        QTest::newRow("refresh") << QStringList{"ion 14", "C=10", "C!", "if0=1", "if0!", "refresh"}
                                 << QStringList{"ion0=", "seco0=", "coce0=", "if0=", "cf0=", "C=", "sum="} << "list"
                                 << QStringList{};
        // Of these five key steps, two lead to the wrong-type message.
        QTest::newRow("keys") << QStringList{"C<1", "C<.", "C<-", "if3<a", "if3<\b"} << QStringList{} << "list"
                              << QStringList{kWrongType, kWrongType};
    }
    void cases()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, texts);
        QFETCH(QString, focus);
        QFETCH(QStringList, messages);
        testing::Fixture fx;
        expectMessages(messages);
        M m;
        // boxNamed is passed along so that play and CHECK_TEXTS can take box names instead of
        // numbers.
        play(m, steps, boxNamed);
        CHECK_TEXTS(m, texts, boxNamed);
        QCOMPARE(m.focus(), boxNamed(focus));
        QVERIFY(messagesShown(messages));
    }

    // The built-in table, ion by ion: the rows, their coefficient texts, the rows
    // that can be used, and where the focus lands.
    void table_data()
    {
        QTest::addColumn<int>("ion");
        QTest::addColumn<QStringList>("names");
        // Each coefficient is listed as typed in the table, or as "-" for a row that must be
        // absent.
        QTest::addColumn<QStringList>("coefficients"); // "-": must be absent
        QTest::addColumn<QString>("focus");
        // The expected focus is "list" exactly for the ions whose rows are all absent. An ion with
        // no rows still expects "C".
        const QString a = QStringLiteral("-");
        auto row = [](const char* n, int ion, QStringList names, QStringList k, const char* focus) {
            QTest::newRow(n) << ion << names << k << QString::fromLatin1(focus);
        };
        row("Ag", 0, {"Hg", "S"}, {a, a}, "list");
        row("Ba", 1, {"Sr", "K", "Na", "Mg", "NH4", "Ca", "Li"}, {".085", ".015", ".015", ".006", ".003", ".002", ".0016"},
            "C");
        row("Br", 2, {"CN", "I", "S", "Cl", "OH"}, {a, a, a, ".0024", "3E-05"}, "C");
        row("Ca", 3, {"Sr", "Ba", "Cu", "Na", "Mg", "K", "NH4", "Li"},
            {".0075", ".005", ".002", ".0005", ".00055", "5E-05", "2.5E-05", "1.2E-05"}, "C");
        row("Cd", 4, {"Ag", "Cu", "Hg", "Fe", "Pb"}, {a, a, a, "10", "10"}, "C");
        row("Cl", 5, {"Br", "CN", "I", "S"}, {a, a, a, a}, "list");
        row("ClO4", 6, {"SCN", "I", "NO3", "Cl", "H2PO4", "CH3COO"}, {".03", ".02", ".02", ".0003", ".0002", ".0001"},
            "C");
        row("CN", 7, {"S", "I"}, {a, "1"}, "C");
        row("CO3", 8, {"SCN", "I", "NO3", "NO2", "CH3COO", "Br", "SO4", "Cl"},
            {"21", ".93", ".17", ".063", ".012", ".00096", ".0001", "7E-05"}, "C");
        row("Cu", 9, {"Ag", "Hg", "S", "Br", "Cl"}, {a, a, a, "> 1", "> 1"}, "C");
        row("F", 10, {"OH"}, {".1"}, "C");
        row("H", 11, {}, {}, "C");
        row("Hg", 12, {"Ag", "S"}, {a, a}, "list");
        row("I", 13, {"S", "CN"}, {a, "1"}, "C");
        row("K", 14, {"Cs", "NH4", "Na", "Ca", "Mg", "Li"}, {".35", ".012", ".0004", ".00025", ".00025", ".0001"}, "C");
        row("Na", 15, {}, {}, "C");
        row("NH3", 16, {}, {}, "C");
        row("NH4", 17, {"K", "Na", "Ca", "Li"}, {".11", ".0016", "6E-05", "3E-05"}, "C");
        row("NO2", 18, {"CH3COO", "F", "Cl", "NO3", "SO4"}, {".001", ".0008", "5E-05", "1E-05", "1E-05"}, "C");
        row("NO3", 19, {"Cl", "HCO3", "CH3COO", "F", "SO4"}, {".0056", ".005", ".00045", ".0001", "1E-05"}, "C");
        row("OH", 20, {}, {}, "C");
        row("Pb", 21, {"Ag", "Cu", "Fe", "Hg", "S", "Cd"}, {a, a, a, a, a, "> 1"}, "C");
        row("S", 22, {"Ag", "Mg"}, {a, a}, "list");
        row("SCN", 23, {"Cl", "I", "S"}, {a, a, a}, "list");
    }
    void table()
    {
        QFETCH(int, ion);
        QFETCH(QStringList, names);
        QFETCH(QStringList, coefficients);
        QFETCH(QString, focus);
        testing::Fixture fx;
        M m;
        m.chooseIon(ion);
        QCOMPARE(m.focus(), boxNamed(focus));
        // An ion with no rows reports 0 as its last row, the same as an ion with one row.
        QCOMPARE(m.lastRow(), qMax(0, int(names.size()) - 1));
        // An empty table does not count as all-absent, so H keeps its number columns under the
        // enabled rule below.
        const bool allAbsent = !coefficients.isEmpty() && coefficients.count(QStringLiteral("-")) == coefficients.size();
        for (int r = 0; r < kSelectivityRows; ++r) {
            const bool inTable = r < names.size();
            const QString at = QStringLiteral("row %1").arg(r);
            QCOMPARE(m.text(M::box(M::IonName, r)), inTable ? names[r] : QString());
            QCOMPARE(m.interferentNames()[std::size_t(r)], inTable ? names[r] : QString());
            QString coefficient;
            if (inTable) {
                const QString k = coefficients[r];
                // Coefficient texts: "-" becomes "must be absent", "> 1" becomes " >  1", and any
                // other value gets a leading space, so ".35" becomes " .35".
                coefficient = k == QLatin1String("-") ? QStringLiteral("must be absent")
                            : k.startsWith(QLatin1Char('>')) ? QStringLiteral(" >  ") + k.mid(2)
                                                             : QLatin1Char(' ') + k;
                // The stored coefficient is zero exactly for rows that must be absent. Rows beyond
                // the table store 0.0.
                QCOMPARE(m.coefficients()[std::size_t(r)] == 0, k == QLatin1String("-"));
            } else {
                QCOMPARE(m.coefficients()[std::size_t(r)], 0.0f);
            }
            QCOMPARE(m.text(M::box(M::Coefficient, r)), coefficient);
            // Rows beyond the table are fully disabled. When every row must be absent, only the
            // name and coefficient columns stay enabled.
            for (M::Column c : {M::IonName, M::Coefficient, M::TenPercent, M::Interfering, M::Interference}) {
                const bool numbers = c == M::TenPercent || c == M::Interfering || c == M::Interference;
                const bool enabled = inTable && !(allAbsent && numbers);
                QVERIFY2(m.isEnabled(M::box(c, r)) == enabled, qPrintable(at));
            }
        }
    }

    // No ion chosen: every row is open, as after loading.
    void noIonLeavesRowsOpen()
    {
        testing::Fixture fx;
        M m;
        // Ion 11 has no rows, which per the table test disables every row. Choosing -1 afterwards
        // must enable every box again and leave the sum empty.
        m.chooseIon(11);
        m.chooseIon(-1);
        for (int b = 0; b < M::kBoxCount; ++b)
            QVERIFY(m.isEnabled(b));
        QCOMPARE(m.text(M::kSum), QString());
    }
};

// Like the conversion test, this class is declared in its .cpp with Q_OBJECT, so its moc output is
// included below.
PELLARO_TEST(SelectivityTest);
#include "tst_selectivity.moc"
