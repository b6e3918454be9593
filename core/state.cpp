/*
 * Holds the one shared State, created on first call to state(), and the hook registry with its
 * handler for hooks that were never installed.
 */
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
    // Assigning a fresh State brings every field back to its member initialiser. The four tables
    // are built after it because State{} leaves their arrays empty or zero.
    state() = State{};
    BuildIonNameTable();
    BuildMolecularWeightTable();
    BuildMethodTitleTable();
    BuildSensorTable();
}

} // namespace core

#include "core/hooks.h"

#include <QtGlobal>

namespace core {

namespace {

void warnMissingHook(const char* hookName) { qWarning("Pellaro: the hook %s was never installed", hookName); }

MissingHookHandler g_missingHook = warnMissingHook;

} // namespace

MissingHookHandler setMissingHookHandler(MissingHookHandler handler)
{
    MissingHookHandler previous = g_missingHook;
    // A null handler brings back the warning one, so g_missingHook is never null and
    // reportMissingHook can always call it.
    g_missingHook = handler ? handler : warnMissingHook;
    return previous;
}

void reportMissingHook(const char* hookName) { g_missingHook(hookName); }

Hooks& hooks()
{
    static Hooks h;
    return h;
}

} // namespace core
