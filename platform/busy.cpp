#include "platform/busy.h"

namespace plat {

namespace {
std::function<void(bool)>& handler()
{
    static std::function<void(bool)> h;
    return h;
}
} // namespace

void setBusyPointerHandler(std::function<void(bool busy)> h) { handler() = std::move(h); }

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
    m_on = false;
    if (handler())
        handler()(false);
}

} // namespace plat
