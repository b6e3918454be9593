#pragma once
// The window registry as logic sees it: windows by name, loaded on first touch,
// unloaded, shown modal or modeless. The widget side lives in platform/qt.
#include <QString>

namespace plat {

class WindowRegistry {
public:
    virtual ~WindowRegistry() = default;
    virtual bool isRegistered(const QString& name) const = 0;
    virtual bool isLoaded(const QString& name) const = 0;
    virtual bool isVisible(const QString& name) const = 0;
    virtual void load(const QString& name) = 0;          // runs the window's load once
    virtual void unload(const QString& name) = 0;        // no-op when not loaded
    virtual void showModeless(const QString& name) = 0;
    virtual void showModal(const QString& name) = 0;     // returns when the window is closed
    virtual void hide(const QString& name) = 0;
    // Stops the measuring timer of a loaded screen; nothing when not loaded.
    virtual void stopTimer(const QString& name) = 0;
    // Switches the measuring timer of a loaded screen on again; nothing when not loaded.
    virtual void resumeTimer(const QString& name) { (void)name; }
};

WindowRegistry& windows();
void setWindows(WindowRegistry* registry);

} // namespace plat
