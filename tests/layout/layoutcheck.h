#pragma once
// A geometry check over a window's widget tree: every visible control lies inside
// its parent and the window, no two visible controls of one parent overlap, and a
// caption's text fits its control.
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace layouttest {

// A readable name for a control: its object name, else its class and caption.
QString controlName(const QWidget* w);

// Overlaps the design intends, as pairs of control names (either order).
using Allowed = QSet<QPair<QString, QString>>;

// Every fault found, one line each; empty when the window is whole.
QStringList layoutFaults(QWidget* window, const Allowed& allowed = {});

} // namespace layouttest
