#pragma once
// The print commands on the system's printer, or, on a machine without one, into a
// PDF file the user names. Every command runs the same pattern: hourglass, the
// printer-ready check (skipped when NetworkPrinter is set), the print, the pointer
// back.
//
//   printing::PrintCalibrationCommand(printing::GraphPage::Calibration); // a menu item
//   printing::PrintFormScreenCommand(this);   // a calculator's File > Print
//   printing::PrintFormScreen(window);        // the window image alone, no check
#include "printing/graphprint.h"

#include <functional>

class QWidget;

namespace plat {
class Surface;
}

namespace printing {

// The readiness reading of the print target: -4096 when the default printer is
// usable or when there is no printer (the PDF target is always ready), 0 when a
// printer reports an error.
float printerStatusReading();

// A job's title, as a print queue lists it: the program's name, what is printed and,
// when it comes from a file, the file's name.
QString jobTitle(const QString& what, const QString& file = QString());

// A page print job titled `title`: asks for the PDF name when there is no printer (Cancel prints
// nothing and says nothing; an existing file is replaced only after the replace
// question), draws, ends the document. No hourglass shows while the user is asked. A device that cannot be
// opened or fails shows "The graph could not be printed." once. False when nothing
// was printed.
bool printPages(const QString& title, const std::function<void(plat::Surface&)>& draw);

// The print-command pattern around a page job; `samples` 3 from the calibration
// window, 1 from every other window.
void runPrintCommand(int samples, const QString& title, const std::function<void(plat::Surface&)>& draw);

// The calibration window's three Print items.
void PrintCalibrationCommand(GraphPage which);
void PrintSampleDataTableCommand();

// The data table from `top` twips, the document ended: the data table window's hook.
void PrintDataTableDocument(float top);

// The window's image as it shows, scaled onto one page: a job of its own.
void PrintFormScreen(QWidget* window);
// A calculator's File > Print: the pattern (1 sample) around PrintFormScreen.
void PrintFormScreenCommand(QWidget* window);

} // namespace printing
