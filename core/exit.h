#pragma once
// The Exit question that stands before every end of the program.
#include <QString>

namespace core {

inline const QString kExitQuestion = QStringLiteral("Are you sure you want to exit?");

// Exit's question; true when the program is to end (Yes, and any unsaved rows of the
// data table settled by the screen that owns them without the user cancelling).
bool confirmExit();

} // namespace core
