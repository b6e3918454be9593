#pragma once
// A measuring-interface stand-in for the benchmarks: a pseudo-terminal whose
// master end a child process serves, and whose slave end the link opens by path.
#include <QByteArray>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

namespace bench {

struct StandInLine {
    QByteArray slavePath;
    int slaveKeep = -1; // kept open so that the line stays up while the link opens and closes it
    pid_t child = -1;
};

// Opens the line in raw mode and forks a child that runs serve(master) and never returns.
inline std::optional<StandInLine> startStandIn(void (*serve)(int master))
{
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
        std::perror("pseudo-terminal");
        return std::nullopt;
    }
    StandInLine line;
    line.slavePath = ptsname(master);
    line.slaveKeep = ::open(line.slavePath.constData(), O_RDWR | O_NOCTTY);
    termios t{};
    tcgetattr(line.slaveKeep, &t);
    cfmakeraw(&t);
    tcsetattr(line.slaveKeep, TCSANOW, &t);
    line.child = fork();
    if (line.child == 0)
        serve(master);
    ::close(master);
    return line;
}

// The interface's answer: one frame per poll byte (0x02), a byte every 1.04 ms
// (ten bits at 9600 bit/s). Ends the child when the line goes away.
[[noreturn]] inline void serveFrame(int master, const char (&frame)[25])
{
    char b = 0;
    for (;;) {
        const ssize_t n = ::read(master, &b, 1);
        if (n <= 0)
            _exit(0);
        if (b != 0x02)
            continue;
        for (int i = 0; i < 24; ++i) {
            usleep(1042);
            if (::write(master, frame + i, 1) != 1)
                _exit(0);
        }
    }
}

} // namespace bench
