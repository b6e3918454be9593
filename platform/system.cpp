/*
 * Keeps process-wide settings that tests override. Each getter returns the fixed value when one is
 * set, and otherwise asks the machine. The window registry must be installed with setWindows()
 * before windows() is called.
 */
#include "platform/system.h"
#include "platform/windows.h"

#include <QCoreApplication>

namespace plat {

namespace {
std::function<ScreenTwips()> g_screenProvider;
std::optional<ScreenTwips> g_fixedScreen;
std::optional<QDateTime> g_fixedClock;
std::optional<QString> g_programFolder;
WindowRegistry* g_windows = nullptr;
}

ScreenTwips screenTwips()
{
    if (g_fixedScreen)
        return *g_fixedScreen;
    if (g_screenProvider)
        return g_screenProvider();
    // Without a provider the screen is taken as 640 by 480 pixels, which is 9600 by 7200 twips.
    return {640 * kTwipsPerPixel, 480 * kTwipsPerPixel};
}

void setScreenProvider(std::function<ScreenTwips()> provider) { g_screenProvider = std::move(provider); }
// Passing std::nullopt goes back to the provider or the default.
void setScreenTwips(std::optional<ScreenTwips> fixed) { g_fixedScreen = fixed; }

QDateTime now() { return g_fixedClock ? *g_fixedClock : QDateTime::currentDateTime(); }
void setClock(std::optional<QDateTime> fixed) { g_fixedClock = std::move(fixed); }

QString programFolder()
{
    if (g_programFolder)
        return *g_programFolder;
    return QCoreApplication::applicationDirPath();
}

void setProgramFolder(std::optional<QString> folder) { g_programFolder = std::move(folder); }

WindowRegistry& windows()
{
    Q_ASSERT_X(g_windows, "windows", "no window registry installed");
    return *g_windows;
}

// Only the pointer is stored, so the registry must outlive every call to windows().
void setWindows(WindowRegistry* registry) { g_windows = registry; }

} // namespace plat
