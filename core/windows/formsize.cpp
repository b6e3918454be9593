#include "core/windows/formsize.h"
#include "core/forms.h"
#include "core/state.h"

namespace core {

void SizeFormToScreen(plat::Form* form, float fraction)
{
    form->setWindowState(Qt::WindowNoState);
    state().screen.FormSizeFraction = fraction;
    const FormGeometry g = formGeometryFor(plat::screenTwips(), sizeFractionFor(fraction));
    form->setGeometryTwips(g.left, g.top, g.width, g.height);
}

} // namespace core
