/*
 * Reads printer status values into a fixed array, then returns on the first neighbouring pair that
 * settles the answer.
 */
#include "printing/readiness.h"

#include <QtGlobal>
#include <array>

namespace printing {

int fncPrinterReady(int samples, const StatusReading& reading)
{
    samples = qBound(0, samples, 3);
    std::array<float, 4> readings{};
    // Without a reading function every reading is 0, so any samples of 1 or more give -1.
    for (int i = 0; i <= samples; ++i)
        readings[i] = reading ? reading() : kNotReadyReading;
    for (int i = 0; i < samples; ++i) {
        const float a = readings[i], b = readings[i + 1];
        if (a != b)
            return 0;
        if (a == kNotReadyReading)
            return -1;
        if (a == kReadyReading)
            return 1;
    }
    return 0;
}

} // namespace printing
