// Linked against the whole logic library and Qt Core alone: it links only while no
// logic file calls into Qt Gui, Widgets, PrintSupport, SerialPort or a window.
#include "core/state.h"

int main()
{
    core::resetState();
    return core::state().ions.IonNames[0].isEmpty() ? 1 : 0;
}
