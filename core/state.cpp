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
