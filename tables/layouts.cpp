/*
 * Maps the running screen's form number and pH mode to one of four grid layouts, then derives from
 * that layout the grid's columns, widths and headings, and from the form number the grid's place,
 * file extension and dialog filters. gridLayoutFor is the one place the layout is decided, and
 * currentGridLayout feeds it from the shared navigation state. Both filter functions are built on
 * extensionFor, so changing an extension changes the save and open dialogs together.
 */
#include "tables/layouts.h"
#include "core/state.h"
#include "platform/datagrid.h"

namespace tables {

namespace {
// Forms 6 and 15 are the screens whose layout and grid place follow the pH rules.
bool phScreen(int afn) { return afn == 6 || afn == 15; }
}

GridLayout gridLayoutFor(int activeFormNumber, int phMode)
{
    // The pH test comes first and needs PhMode -1, so form 6 or 15 in any other mode falls through
    // to ISE. For example, (15, -1) gives PH, (15, 0) gives ISE and (22, -1) gives SampleAddition.
    if (phScreen(activeFormNumber) && phMode == -1)
        return GridLayout::PH;
    if (activeFormNumber == 22)
        return GridLayout::SampleAddition;
    if (activeFormNumber == 23)
        return GridLayout::StandardAddition;
    return GridLayout::ISE;
}

GridLayout currentGridLayout()
{
    const auto& nav = core::state().nav;
    return gridLayoutFor(nav.ActiveFormNumber, nav.PhMode);
}

bool usesPhHeader(GridLayout layout) { return layout == GridLayout::PH; }

// Each case gives the column count, one width per column starting at column 0, and cols - 1
// headings, because column 0 has no heading. The two addition layouts differ only in the widths of
// columns 8, 9 and 12 and in the wording of some headings.
GridColumns gridColumns(GridLayout layout)
{
    switch (layout) {
    case GridLayout::ISE:
        return {9,
                {10, 2050, 1050, 1050, 1050, 1050, 1050, 800, -1},
                {QStringLiteral("Sample Number"), QStringLiteral("Time"), QStringLiteral("mV"),
                 QStringLiteral("ppm"), QStringLiteral("mol/L"), QStringLiteral("\u00b0C"),
                 QStringLiteral("\u00b0F"), QStringLiteral("pH")}};
    case GridLayout::PH:
        return {11,
                {10, 900, 900, 900, 900, 900, 900, 900, 900, 900, 900},
                {QStringLiteral("No."), QStringLiteral("Time"), QStringLiteral("Elect.1 (pH)"),
                 QStringLiteral("Elect.1 (mV)"), QStringLiteral("Temp.1 \u00b0C"), QStringLiteral("Temp.1 \u00b0F"),
                 QStringLiteral("Elect.2 (pH)"), QStringLiteral("Elect.2 (mV)"), QStringLiteral("Temp.2 \u00b0C"),
                 QStringLiteral("Temp.2 \u00b0F")}};
    case GridLayout::SampleAddition:
        return {13,
                {1, 500, 500, 600, 600, 700, 700, 800, 900, 650, 1020, 1000, 1200},
                {QStringLiteral("No."), QStringLiteral("Time"), QStringLiteral("Smp.\u00b0C"),
                 QStringLiteral("Smp.\u00b0F"), QStringLiteral("Smp.(mL)"), QStringLiteral("Std.(mL)"),
                 QStringLiteral("Std.(ppm)"), QStringLiteral("Std. (mol/L)"), QStringLiteral("Std.(mV)"),
                 QStringLiteral("Std+Smp(mV)"), QStringLiteral("Sample (ppm)"), QStringLiteral("Sample (mol/L)")}};
    case GridLayout::StandardAddition:
        return {13,
                {1, 500, 500, 600, 600, 700, 700, 800, 850, 750, 1020, 1000, 1150},
                {QStringLiteral("No."), QStringLiteral("Time"), QStringLiteral("Smp.\u00b0C"),
                 QStringLiteral("Smp.\u00b0F"), QStringLiteral("Smp.(mL)"), QStringLiteral("Std. (mL)"),
                 QStringLiteral("Std. (ppm)"), QStringLiteral("Std.(mol/L)"), QStringLiteral("Smp.(mV)"),
                 QStringLiteral("Smp+Std(mV)"), QStringLiteral("Sample (ppm)"), QStringLiteral("Sample(mol/L)")}};
    }
    // Reached only for a value outside the four enumerators: an empty GridColumns with cols 0 and
    // no widths or headings.
    return {};
}

void setupGridColumns(plat::DataGrid& grid, GridLayout layout)
{
    const GridColumns columns = gridColumns(layout);
    // Row 0 holds the headings and row 1 is the first data row.
    grid.setRows(2);
    grid.setCols(columns.cols);
    for (int c = 0; c < columns.widths.size(); ++c)
        if (columns.widths[c] >= 0)
            grid.setColWidth(c, columns.widths[c]);
    // QStringList::value gives an empty string past the list's end, so a short headings list
    // leaves the remaining heading cells blank.
    for (int c = 1; c < columns.cols; ++c)
        grid.setText(0, c, columns.headings.value(c - 1));
}

GridPlace gridPlaceFor(int activeFormNumber, int phMode)
{
    Q_UNUSED(phMode);
    // The place depends on the form alone. Form 15 gives top 1440 and height 5050, while form 22
    // gives top 1200 and height 5300.
    if (phScreen(activeFormNumber))
        return {120, 1440, 5050};
    return {120, 1200, 5300};
}

QString extensionFor(int activeFormNumber, int phMode)
{
    switch (activeFormNumber) {
    case 6: return QStringLiteral(".pht");
    // Form 6 gets ".pht" in any mode, although its layout is ISE outside PhMode -1. Form 15 gets
    // ".phc" only in mode -1.
    case 15: return phMode == -1 ? QStringLiteral(".phc") : QStringLiteral(".tab");
    case 22: return QStringLiteral(".smt");
    case 23: return QStringLiteral(".sdt");
    default: return QStringLiteral(".tab");
    }
}

QString saveFilterFor(int activeFormNumber, int phMode)
{
    const QString ext = extensionFor(activeFormNumber, phMode);
    // ".tab" has its own text, with "Tab" capitalised in the label. Any other extension is placed
    // twice, so ".smt" gives "All Data(*.smt)|*.smt".
    if (ext == QLatin1String(".tab"))
        return QStringLiteral("All Data(*.Tab)|*.tab");
    return QStringLiteral("All Data(*%1)|*%1").arg(ext);
}

QString openFilterFor(int activeFormNumber, int phMode)
{
    const QString ext = extensionFor(activeFormNumber, phMode);
    if (ext == QLatin1String(".tab"))
        return QStringLiteral("All Data(*.Tab)|*.Tab");
    return QStringLiteral("All Data(*%1)|*%1").arg(ext);
}

} // namespace tables
