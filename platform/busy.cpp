/*
 * Shows the hourglass through one stored handler: each guard calls it with true when made and with
 * false once, at release() or at destruction, whichever comes first.
 */
#include "platform/busy.h"

#include <utility>

namespace plat {

namespace {
std::function<void(bool)>& handler()
{
    static std::function<void(bool)> h;
    return h;
}
} // namespace

std::function<void(bool busy)> setBusyPointerHandler(std::function<void(bool busy)> h)
{
    return std::exchange(handler(), std::move(h));
}

BusyPointer::BusyPointer() : m_on(true)
{
    if (handler())
        handler()(true);
}

BusyPointer::~BusyPointer() { release(); }

void BusyPointer::release()
{
    if (!m_on)
        return;
    // Cleared before the call, so the destructor after an explicit release() calls nothing.
    m_on = false;
    if (handler())
        handler()(false);
}

} // namespace plat
