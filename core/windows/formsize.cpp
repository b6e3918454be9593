#include "core/windows/formsize.h"
#include "core/forms.h"
#include "core/state.h"
#include "platform/surface.h"

namespace core {

void SizeFormToScreen(plat::Form* form, float fraction)
{
    form->setWindowState(Qt::WindowNoState);
    state().screen.FormSizeFraction = fraction;
    const FormGeometry g = formGeometryFor(plat::screenTwips(), sizeFractionFor(fraction));
    form->setGeometryTwips(g.left, g.top, g.width, g.height);
}

QString paletteCss(int index) { return QStringLiteral("#%1").arg(plat::paletteRgb(index), 6, 16, QLatin1Char('0')); }

} // namespace core
