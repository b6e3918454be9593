#include "core/state.h"
#include "core/tables.h"

namespace core {

State& state()
{
    static State s;
    return s;
}

void resetState()
{
    state() = State{};
    BuildIonNameTable();
    BuildMolecularWeightTable();
    BuildMethodTitleTable();
    BuildSensorTable();
}

} // namespace core

#include "core/hooks.h"

namespace core {

Hooks& hooks()
{
    static Hooks h;
    return h;
}

} // namespace core
