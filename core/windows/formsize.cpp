#include "core/windows/formsize.h"
#include "core/forms.h"
#include "core/state.h"

namespace core {

void SizeFormToScreen(plat::Form* form, float fraction)
{
    form->setWindowState(Qt::WindowNoState);
    // The whole screen while ScreenScale is 1.0; later placements read this value.
    state().screen.FormSizeFraction = sizeFractionFor(fraction);
    const FormGeometry g = formGeometryFor(plat::screenTwips(), state().screen.FormSizeFraction);
    form->setGeometryTwips(g.left, g.top, g.width, g.height);
}

} // namespace core
