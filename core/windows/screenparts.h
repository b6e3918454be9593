#pragma once
// Pieces every screen of the program shares: the design fonts and colours, a menu
// bar across the top of a window, the Help menu, and ending the program.
#include "platform/qt/form.h"

#include <QFont>
#include <QMenu>
#include <QMenuBar>

namespace core {

using plat::designFont;

// Fills the window's background with an RGB colour.
void setWindowColour(QWidget* w, QRgb rgb);

// A menu bar kept across the top of the window.
QMenuBar* addMenuBar(plat::Form* form);

// "&Help" with "&Notes" (the help sheet of the current method) and "&About".
QMenu* addHelpMenu(QMenuBar* bar);
// The area of the bar's window below the bar, kept to the window's size: the
// designed twips count from below the menu, so the window's controls go here.
QWidget* addPageBelowMenuBar(QMenuBar* bar);

// A working screen that is not filled in yet: its caption, File > Close and Back
// (both to the main menu) and the Help menu, sized to 0.82 of the screen.
class BareScreen : public plat::Form {
    Q_OBJECT
public:
    explicit BareScreen(const QString& caption);
    void onLoad() override;

    QAction* mnuClose = nullptr; // File > Close
    QAction* mnuBack = nullptr;  // "&Back"

    // The window manager's close asks the Exit question, as the screen's Exit will.
    void closeRequested() override;

public slots:
    virtual void mnuBack_Click();
};

// Unloads every window and ends the program.
void EndProgram();

// An Exit: the Exit question (and the owning screen's unsaved rows), then the end
// of the program; No or a cancelled save leaves everything as it was.
void ExitWithQuestion();

} // namespace core
