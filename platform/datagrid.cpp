/*
 * Builds a row's Tab-joined text; an empty cell still keeps its place between two Tabs.
 */
#include "platform/datagrid.h"

namespace plat {

QString DataGrid::rowText(int row) const
{
    QString out;
    const int n = cols();
    for (int c = 0; c < n; ++c) {
        if (c > 0)
            out += QLatin1Char('\t');
        out += text(row, c);
    }
    return out;
}

} // namespace plat
