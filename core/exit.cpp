#include "core/exit.h"
#include "core/hooks.h"
#include "platform/prompts.h"

namespace core {

bool confirmExit()
{
    const plat::Answer a = plat::prompts().message(
        {kExitQuestion, QString(), plat::Buttons::YesNo, plat::Answer::No, plat::Icon::None});
    if (a != plat::Answer::Yes)
        return false;
    // Rows measured but not yet in a file are settled before the program ends.
    return hooks().settleUnsavedRows();
}

} // namespace core
