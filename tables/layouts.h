#pragma once
// The four layouts of the data table and what follows from them: the grid's
// columns, its place in the window, the file header and the file extensions.
#include <QList>
#include <QString>
#include <QStringList>

namespace plat { class DataGrid; }

namespace tables {

enum class GridLayout { ISE, PH, SampleAddition, StandardAddition };

// The layout of a table for the running screen and family.
GridLayout gridLayoutFor(int activeFormNumber, int phMode);
GridLayout currentGridLayout(); // from the shared navigation state
// The pH file header goes with the pH layout, the ISE header with the three others.
bool usesPhHeader(GridLayout layout);

struct GridColumns {
    int cols = 0;
    QList<int> widths;      // twips, column 0 first; -1 leaves the grid's default
    QStringList headings;   // columns 1 to cols - 1
};
GridColumns gridColumns(GridLayout layout);

// Rows 2, the layout's columns, widths and headings (row 0, column 0 left empty).
void setupGridColumns(plat::DataGrid& grid, GridLayout layout);

struct GridPlace {
    int left = 120, top = 1200, height = 5300; // twips
};
GridPlace gridPlaceFor(int activeFormNumber, int phMode);

// Extension appended to a saved name without a dot, and the dialog filters.
QString extensionFor(int activeFormNumber, int phMode);
QString saveFilterFor(int activeFormNumber, int phMode);
QString openFilterFor(int activeFormNumber, int phMode);

} // namespace tables
