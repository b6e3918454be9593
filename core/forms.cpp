/*
 * Names windows by their fixed numbers, sizes them to the screen and closes them by number. kNames
 * is indexed directly by the form number, with empty entries at 0 and 5.
 */
#include "core/forms.h"
#include "core/state.h"
#include "platform/windows.h"

namespace core {

namespace {
const char* const kNames[25] = {
    nullptr,    "fmISEcli", "fmpaidat", "frmacft",  "frmcnvs",   nullptr,    "frmDsply",
    "frmKARV",  "frmenu",   "frmHware", "frminfo",  "frminfo2",  "frmknosp", "frmMsg",
    "frmtxt",   "frmPHMe",  "frmPHSe",  "frmPset",  "frmPtset",  "frmQSave", "frmselity",
    "frmsetup", "frmSampa", "frmStanad01", "frmInput",
};
}

QString formNameByNumber(int formNumber)
{
    // Numbers outside 1..24, and the empty entries, give an empty name instead of reading past the
    // table.
    if (formNumber < 1 || formNumber > 24 || !kNames[formNumber])
        return QString();
    return QString::fromLatin1(kNames[formNumber]);
}

bool isKnownFormName(const QString& name)
{
    // The port set-up has no number, so it is not in the table and is matched by name first.
    if (name.compare(QLatin1String("frmPortSettings"), Qt::CaseInsensitive) == 0)
        return true;
    for (const char* known : kNames)
        if (known && name.compare(QLatin1String(known), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

FormGeometry formGeometryFor(plat::ScreenTwips screen, float fraction)
{
    FormGeometry g;
    // Each side is rounded half up and then centred: a screen 9600 wide at 0.8 gives a width of
    // 7680 and a left of (9600 - 7680) / 2 = 960.
    g.width = int(double(screen.width) * double(fraction) + 0.5);
    g.height = int(double(screen.height) * double(fraction) + 0.5);
    g.left = (screen.width - g.width) / 2;
    g.top = (screen.height - g.height) / 2;
    return g;
}

float sizeFractionFor(float ownFraction)
{
    return state().screen.ScreenScale == 1.0f ? 1.0f : ownFraction;
}

float screenScaleFor(plat::ScreenTwips screen)
{
    return (screen.width == 9600 && screen.height == 7200) ? 1.0f : 1.2f;
}

void UnloadFormByNumber(int formNumber)
{
    const QString name = formNameByNumber(formNumber);
    // A window of the table that this build does not hold yet is not loaded either.
    if (!name.isEmpty() && plat::windows().isRegistered(name))
        plat::windows().unload(name);
    state().nav.ActiveFormNumber = form::None;
}

} // namespace core
