#include "core/windows/formsize.h"
#include "core/forms.h"
#include "core/state.h"
#include "platform/system.h"

#include <cmath>

namespace core {

void SizeFormToScreen(plat::Form* form, float fraction)
{
    form->setWindowState(Qt::WindowNoState);
    // The whole screen while ScreenScale is 1.0; later placements read this value.
    state().screen.FormSizeFraction = sizeFractionFor(fraction);
    const FormGeometry g = formGeometryFor(plat::screenTwips(), state().screen.FormSizeFraction);
    form->setGeometryTwips(g.left, g.top, g.width, g.height);
}

double graphZoom(const QSize& window, int menuHeight)
{
    const plat::ScreenTwips smallest{1024 * plat::kTwipsPerPixel, 768 * plat::kTwipsPerPixel};
    const FormGeometry g = formGeometryFor(smallest, 0.82f);
    const double w = double(g.width) / plat::kTwipsPerPixel;
    const double h = double(g.height) / plat::kTwipsPerPixel - menuHeight;
    if (w <= 0 || h <= 0)
        return 1.0;
    const double zoom = qMin(window.width() / w, (window.height() - menuHeight) / h);
    // Two decimals: the same window size gives the same drawing on every run.
    return zoom > 1.0 ? std::floor(zoom * 100) / 100 : 1.0;
}

} // namespace core
