#pragma once
// The printed data table: page number, title, the header block of the table's
// header, caption and column headings of the running screen's layout, and one line
// of fixed fields per grid row, breaking pages below y 15000.
#include "platform/surface.h"
#include "tables/datatable.h"

#include <QString>

namespace printing {

QString fncHeadingLineISE();
QString fncHeadingLinePH();
// Line 1 or 2; any other number gives "".
QString fncHeadingLineSampleAddition(int line);
QString fncHeadingLineStandardAddition(int line);

// The title of the table that PrintDataTable prints now (it follows the running screen).
QString dataTableTitle();

// The layout follows ActiveFormNumber and PhMode. `top` is where the header block
// begins on the first page. Leaves the document open; returns the pages begun.
int PrintDataTable(plat::Surface& s, const tables::DataTable& table, float top);

} // namespace printing
