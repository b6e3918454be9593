#pragma once
// Pieces every screen of the program shares: the design fonts and colours, a menu
// bar across the top of a window, the Help menu, and ending the program.
#include "platform/qt/form.h"

#include <QFont>
#include <QMenu>
#include <QMenuBar>

namespace core {

// A design font ("MS Sans Serif", "Arial", "Times New Roman") at a point size.
QFont designFont(const QString& family, double points, bool bold);

// Fills the window's background with an RGB colour.
void setWindowColour(QWidget* w, QRgb rgb);

// A menu bar kept across the top of the window.
QMenuBar* addMenuBar(plat::Form* form);

// "&Help" with "&Notes" (the help sheet of the current method) and "&About".
QMenu* addHelpMenu(QMenuBar* bar);

// Unloads every window and ends the program.
void EndProgram();

} // namespace core
