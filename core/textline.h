#pragma once
// Text typed by the user that goes into a Tab-separated cell or a one-line value.
#include <QString>

namespace core {

// Tab, CR and LF become blanks, so the text stays one cell or one line.
QString oneLine(QString text);

} // namespace core
