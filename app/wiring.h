#pragma once
// The one place where the program's lower layers get their calls into the higher
// ones: every hook of core/hooks.h and tables/hooks.h. The program's main and the
// test main both call it once, after the platform and the link service are in.

namespace app {

void installHooks();

} // namespace app
