/*
 * Runs the selectivity calculator over a flat array of boxes: C at 0, the sum at 1, then five
 * columns of kSelectivityRows boxes each. chooseIon loads the chosen ion's rows into m_names and
 * m_coefficients and sets m_lastRow. Enter in C fills the 10 % column and the interferences, Enter
 * in a Cj box fills its own row, and both rewrite the total. Emptying a box clears what was
 * derived from it, and each path sets m_focus for the window to apply.
 */
#include "calculators/selectivity.h"
#include "core/checked.h"
#include "core/numtext.h"

#include <cmath>

namespace calculators {

namespace {
const QString kOutOfRange = QStringLiteral("Data out of range, please re-entre it");
const QString kWrongType = QStringLiteral("Wrong data type input, please re-entre it");
const QString kMustBeAbsent = QStringLiteral("must be absent");
// The five columns of a row, walked when a row's boxes are enabled or disabled together.
constexpr SelectivityModel::Column kColumns[] = {
    SelectivityModel::IonName, SelectivityModel::Coefficient, SelectivityModel::TenPercent,
    SelectivityModel::Interfering, SelectivityModel::Interference};
}

SelectivityModel::SelectivityModel() : BoxModel(kBoxCount) { setText(kSum, QStringLiteral("sum")); }

void SelectivityModel::keyPress(int box, char16_t key)
{
    // Enter computes and goes no further; any other key is only checked, and a refused key brings
    // the message without being stopped.
    if (key == kEnter)
        enter(box);
    else if (!keyPasses(key))
        tell(kWrongType);
}

bool SelectivityModel::typedInput(int b) const
{
    // Only C and the Interfering column take typing. With 8 rows the Interfering boxes are 2 + 3 ×
    // 8 = 26 to 33, and box(Interfering, 8) is 34, the first Interference box, hence the strict
    // bound.
    return b == kC || (b >= box(Interfering, 0) && b < box(Interfering, kSelectivityRows));
}

void SelectivityModel::enter(int b)
{
    m_focus = b; // a message leaves the focus where Enter was pressed
    if (refusedDecimalComma(kWrongType))
        return;
    if (b == kC) {
        enterConcentration();
        return;
    }
    for (int row = 0; row < kSelectivityRows; ++row)
        if (b == box(Interfering, row))
            enterInterfering(row);
}

QString SelectivityModel::prefixed(const QString& number) const
{
    // Numbers of the ions for which readsMoreThan holds carry a leading " > ".
    return readsMoreThan(m_ion) ? QStringLiteral(" > ") + number : number;
}

bool SelectivityModel::inTable(int row) const
{
    // A row counts only up to m_lastRow and below the entry's count, so with no ion chosen (count
    // 0) no row is in the table.
    return row >= 0 && row <= m_lastRow && row < selectivityEntry(m_ion).count;
}

double SelectivityModel::interference(int row, float c) const
{
    // The coefficient's sign is dropped. Example: K 0.085, Cj 10 ppm and C 100 ppm give 0.085 ×
    // 100 × 10 / 100 = 0.85 %.
    const double k = std::fabs(double(m_coefficients[std::size_t(row)]));
    return core::checkedDiv(k * 100.0 * read(box(Interfering, row)), double(c));
}

void SelectivityModel::writeTotal()
{
    const float c = float(read(kC));
    float total = 0;
    bool any = false;
    // The loop stops at the first row past the table and skips rows whose Interference box is
    // empty; each kept row is computed again from its Cj box, not read back from its shown text.
    for (int row = 0; inTable(row); ++row) {
        if (isEmpty(box(Interference, row)))
            continue;
        // Each partial sum is added in double precision and then rounded back into the float
        // total.
        total = core::toSingle(double(total) + interference(row, c));
        any = true;
    }
    if (!any)
        setText(kSum, QString());
    else
        setText(kSum, prefixed(core::formatNumber(total, total > 100 ? u"#,##0.00" : u"#0.00")));
}

void SelectivityModel::enterConcentration()
{
    const float c = float(read(kC));
    // C is accepted only above 0.00001 and below 99000 ppm; otherwise every box stays as it was.
    if (c >= 99000.0f || c <= 0.00001f) {
        tell(kOutOfRange);
        return;
    }
    try {
        // Every accepted C gives the 10 % column of every row with a coefficient,
        // and the interference of every row with a typed concentration.
        const double cDouble = read(kC);
        bool anyTyped = false;
        int firstRow = -1;
        for (int row = 0; inTable(row); ++row) {
            const float k = std::fabs(m_coefficients[std::size_t(row)]);
            if (k == 0)
                continue; // must be absent: no concentration is tolerated
            if (firstRow < 0)
                firstRow = row;
            // The Cj that gives 10 % interference solves |K| × 100 × Cj / C = 10, so Cj = C / (10
            // |K|). Example: C 100 and K 0.085 give 100 / 0.85 ≈ 117.6, which is over 100, so it
            // takes the whole-number format.
            const double q = core::checkedDiv(cDouble, double(k) * 10.0);
            setText(box(TenPercent, row), prefixed(core::formatNumber(q, float(q) > 100 ? u"#,##0" : u"#0.00")));
            if (!isEmpty(box(Interfering, row))) {
                anyTyped = true;
                setText(box(Interference, row), prefixed(core::formatNumber(interference(row, c), u"#,##0.00")));
            }
        }
        if (selectivityEntry(m_ion).count > 0)
            writeTotal();
        // The focus stays in C when some Cj was already typed or no row has a coefficient;
        // otherwise it goes to the Cj box of the first row that has one.
        m_focus = (anyTyped || firstRow < 0) ? kC : box(Interfering, firstRow);
    } catch (const core::ArithmeticError&) {
        reportArithmeticFault();
    }
}

void SelectivityModel::focusAfterRow(int row)
{
    // Enter moves down the Cj column, and back to C after the table's last row.
    m_focus = (row >= m_lastRow || !inTable(row + 1)) ? kC : box(Interfering, row + 1);
}

void SelectivityModel::enterInterfering(int row)
{
    // An empty Cj or a row past the table only moves the focus.
    if (!inTable(row) || isEmpty(box(Interfering, row))) {
        focusAfterRow(row);
        return;
    }
    try {
        const float c = float(read(kC));
        setText(box(Interference, row), prefixed(core::formatNumber(interference(row, c), u"#,##0.00")));
        writeTotal();
        focusAfterRow(row);
    } catch (const core::ArithmeticError&) {
        reportArithmeticFault();
    }
}

void SelectivityModel::chooseIon(int ion)
{
    m_ion = ion;
    m_focus = kC;
    // Every row is cleared and enabled again before the new entry is loaded, so nothing of the
    // previous ion remains; C itself is kept.
    m_lastRow = 0;
    for (int row = 0; row < kSelectivityRows; ++row) {
        for (Column col : kColumns)
            setEnabled(box(col, row), true);
        for (Column col : {Interference, IonName, Coefficient, TenPercent, Interfering})
            setText(box(col, row), QString());
    }
    m_names.fill(QString());
    m_coefficients.fill(0.0f);
    setText(kSum, QString());

    const SelectivityEntry& entry = selectivityEntry(ion);
    if (ion < 0)
        return;
    if (entry.count == 0) {
        // No table for this ion: nothing to enter and nothing to show.
        for (int row = 0; row < kSelectivityRows; ++row)
            for (Column col : kColumns)
                setEnabled(box(col, row), false);
        return;
    }
    for (int row = 0; row < entry.count; ++row) {
        const Interferent& it = entry.rows[row];
        m_names[std::size_t(row)] = QString::fromLatin1(it.name);
        m_coefficients[std::size_t(row)] = it.k;
        setText(box(IonName, row), m_names[std::size_t(row)]);
        setText(box(Coefficient, row),
                it.k == 0 ? kMustBeAbsent : prefixed(core::shortNumber(std::fabs(it.k))));
    }
    m_lastRow = entry.count - 1;
    for (int row = entry.count; row < kSelectivityRows; ++row)
        for (Column col : kColumns)
            setEnabled(box(col, row), false);
    // When every row must be absent there is nothing to type or compute, so the focus returns to
    // the ion list.
    if (allMustBeAbsent(entry)) {
        for (int row = 0; row < kSelectivityRows; ++row)
            for (Column col : {TenPercent, Interfering, Interference})
                setEnabled(box(col, row), false);
        m_focus = kIonList;
    }
}

void SelectivityModel::refresh()
{
    for (int row = 0; row < kSelectivityRows; ++row)
        for (Column col : {IonName, Coefficient, TenPercent, Interfering, Interference})
            setText(box(col, row), QString());
    setText(kC, QString());
    // chooseIon(-1) clears the rows and sets m_ion to -1; the focus it puts on C is then replaced
    // by the ion list.
    if (m_ion >= 0)
        chooseIon(-1);
    m_focus = kIonList;
}

void SelectivityModel::emptied(int b)
{
    if (b == kC) {
        for (int row = 0; row <= m_lastRow; ++row) {
            setText(box(TenPercent, row), QString());
            setText(box(Interference, row), QString());
        }
        setText(kSum, QString());
        return;
    }
    for (int row = 0; row < kSelectivityRows; ++row) {
        if (b != box(Interfering, row))
            continue;
        setText(box(Interference, row), QString());
        // The total follows the rows that still show an interference.
        if (selectivityEntry(m_ion).count > 0) {
            // A failed total here blanks the sum instead of bringing a message.
            try {
                writeTotal();
            } catch (const core::ArithmeticError&) {
                setText(kSum, QString());
            }
        }
    }
}

} // namespace calculators
