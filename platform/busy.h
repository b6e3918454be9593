#pragma once
// The hourglass pointer while the program reads or writes a file. The program
// shows it over every window (platform/qt); tests watch the calls.
#include <functional>

namespace plat {

// What shows or hides the hourglass; an empty function does nothing. Gives back
// the handler it replaces.
std::function<void(bool busy)> setBusyPointerHandler(std::function<void(bool busy)> handler);

// The hourglass for the guard's life, or until release().
class BusyPointer {
public:
    BusyPointer();
    ~BusyPointer();
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;
    // The normal pointer again, e.g. before a message is shown.
    void release();

private:
    bool m_on = false;
};

} // namespace plat
