#pragma once
// Text typed by the user that goes into a Tab-separated cell or a one-line value.
#include <QString>

namespace core {

// Tab, CR, LF and every other control character become blanks, so the text stays
// one cell or one line and its file stays text (core::holdsText).
QString oneLine(QString text);

} // namespace core
