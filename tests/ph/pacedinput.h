#pragma once
// A key table typed at a user's pace with the program's messages on screen. Each
// step goes to whatever holds the keyboard when its time comes, so a message that
// comes up on one key takes the keys typed after it, as it does on a desktop.
#include "tests/common/userinput.h"

#include <QStringList>

namespace phtest {

struct PacedRun {
    bool finished = false;     // every step was taken and no message is left on show
    QStringList messages;      // the text of every message that came up, in order
    int answeredAtEnd = 0;     // messages still on show after the last step, answered with Enter
};

// Runs testing::drive's steps ("type" one key at a time) a moment apart, with real
// message boxes. A message on show gets the next step once it holds the keyboard;
// one left on show after the last step is answered with Enter, as a user does.
PacedRun driveAtPace(const QStringList& steps, const testing::ControlLookup& controls);

} // namespace phtest
