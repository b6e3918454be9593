#pragma once
// Calls back for every top-level window that comes on screen, for as long as it lives.
#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <functional>
#include <utility>

namespace testing {

struct ShowWatch : QObject {
    std::function<void(QWidget*)> shown;
    explicit ShowWatch(std::function<void(QWidget*)> f) : shown(std::move(f)) { qApp->installEventFilter(this); }
    ~ShowWatch() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Show && !e->spontaneous() && o->isWidgetType()
            && static_cast<QWidget*>(o)->isWindow())
            shown(static_cast<QWidget*>(o));
        return false;
    }
};

} // namespace testing
