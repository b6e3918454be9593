#include "platform/qt/form.h"
#include "platform/system.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QApplication>
#include <QPushButton>
#include <QCoreApplication>
#include <QTimer>
#include <QtGlobal>

namespace plat {

namespace {
QHash<QString, FormRegistry::Factory>& factories()
{
    static QHash<QString, FormRegistry::Factory> table;
    return table;
}
QString key(const QString& name) { return name.toLower(); }
int px(int twips) { return qRound(double(twips) / kTwipsPerPixel); }
int tw(int pixels) { return pixels * kTwipsPerPixel; }
}

QFont designFont(const QString& family, double points, bool bold, bool underline)
{
    QFont f;
    if (family.startsWith(QLatin1String("Times")))
        f.setFamilies({QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif")});
    else
        f.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    f.setPixelSize(qMax(1, qRound(points * 20 / kTwipsPerPixel)));
    f.setBold(bold);
    f.setUnderline(underline);
    return f;
}

namespace {
class EnterPresses : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        static_cast<QPushButton*>(watched)->click();
        return true;
    }
};
}

void pressOnEnter(QPushButton* button)
{
    button->setAutoDefault(false);
    button->setDefault(false);
    if (button->findChild<EnterPresses*>(QString(), Qt::FindDirectChildrenOnly))
        return;
    button->installEventFilter(new EnterPresses(button));
}

Form::Form(QWidget* parent) : QDialog(parent)
{
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
}

void Form::setGeometryTwips(int left, int top, int width, int height)
{
    setGeometry(px(left), px(top), px(width), px(height));
}

int Form::widthTwips() const { return tw(width()); }
int Form::heightTwips() const { return tw(height()); }
int Form::leftTwips() const { return tw(geometry().x()); }
int Form::topTwips() const { return tw(geometry().y()); }

void Form::placeTwips(QWidget* w, int left, int top, int width, int height)
{
    w->setGeometry(px(left), px(top), px(width), px(height));
}

void Form::unloadSelf() { FormRegistry::instance().unload(m_name); }

void Form::closeEvent(QCloseEvent* event)
{
    // Only the window's own paths close it (through the registry's unload, which
    // hides it); a close from outside goes to the window's own choice.
    event->ignore();
    if (!m_unloading)
        closeRequested();
}

void Form::reject() {}

void Form::setVisible(bool visible)
{
    // Before the dialog shows: a shown dialog makes its first auto-default button
    // the default, which Enter in any box would then press.
    if (visible) {
        for (QPushButton* b : findChildren<QPushButton*>()) {
            // Dialogs opened over this window keep their own default buttons.
            if (b->window() == this)
                pressOnEnter(b);
        }
    }
    QDialog::setVisible(visible);
}

FormRegistry& FormRegistry::instance()
{
    static FormRegistry registry;
    return registry;
}

void FormRegistry::registerFactory(const QString& name, Factory factory)
{
    factories().insert(key(name), std::move(factory));
}

bool FormRegistry::isRegistered(const QString& name) const { return factories().contains(key(name)); }

QStringList FormRegistry::registeredNames() { return factories().keys(); }

void FormRegistry::assertKnown(const QString& name) const
{
    Q_ASSERT_X(isRegistered(name), "FormRegistry", qPrintable(QStringLiteral("unknown window ") + name));
    Q_UNUSED(name);
}

bool FormRegistry::isLoaded(const QString& name) const { return find(name) != nullptr; }

bool FormRegistry::isVisible(const QString& name) const
{
    Form* f = find(name);
    return f && f->isVisible();
}

Form* FormRegistry::find(const QString& name) const
{
    assertKnown(name);
    auto it = m_loaded.constFind(key(name));
    return it == m_loaded.constEnd() ? nullptr : it->data();
}

Form* FormRegistry::touch(const QString& name)
{
    if (Form* f = find(name))
        return f;
    auto it = factories().constFind(key(name));
    Q_ASSERT_X(it != factories().constEnd(), "FormRegistry::touch", qPrintable(name));
    if (it == factories().constEnd())
        return nullptr;
    Form* f = (*it)();
    f->m_name = name;
    f->setObjectName(name);
    m_loaded.insert(key(name), f);
    f->onLoad();
    return find(name); // the load may have unloaded the window again
}

void FormRegistry::load(const QString& name) { touch(name); }

void FormRegistry::unload(const QString& name)
{
    Form* f = find(name); // asserts an unknown name
    if (!f || f->m_unloading)
        return;
    f->m_unloading = true;
    f->onUnload();
    m_loaded.remove(key(name));
    f->hide(); // ends a modal exec
    // A window whose modal display has not returned yet is still in use there.
    if (f->m_modalDepth == 0 && f->deleteAtUnload())
        delete f;
    else
        f->deleteLater();
    if (quitWhenNoneVisible) {
        // Checked once the current handler is done: it may show the next window.
        QTimer::singleShot(0, [this] {
            for (const auto& w : std::as_const(m_loaded))
                if (w && w->isVisible())
                    return;
            QCoreApplication::quit();
        });
    }
}

void FormRegistry::followActivation()
{
    if (m_following || !qApp)
        return;
    m_following = true;
    QObject::connect(qApp, &QApplication::focusChanged, qApp, [this](QWidget*, QWidget* now) {
        QWidget* window = now ? now->window() : nullptr;
        if (!qobject_cast<Form*>(window))
            return;
        m_activated.removeAll(QPointer<QWidget>(window));
        m_activated.removeAll(QPointer<QWidget>());
        m_activated.prepend(window);
    });
}

void FormRegistry::giveBackActivation(const Form* closed)
{
    QWidget* active = QApplication::activeWindow();
    if (active && active != closed && active->isVisible())
        return;
    for (const QPointer<QWidget>& w : std::as_const(m_activated))
        if (w && w != closed && w->isVisible()) {
            w->raise();
            w->activateWindow();
            return;
        }
}

void FormRegistry::showModeless(const QString& name)
{
    followActivation();
    if (Form* f = touch(name)) {
        f->setModal(false);
        f->show();
        f->raise();
    }
}

void FormRegistry::showModal(const QString& name)
{
    followActivation();
    Form* f = touch(name);
    if (!f)
        return;
    QPointer<Form> guard(f);
    ++f->m_modalDepth;
    if (modalHandler) {
        f->setModal(true);
        f->show();
        auto handler = modalHandler; // the handler may replace itself
        handler(f);
        if (guard && guard->isVisible())
            guard->hide();
    } else {
        f->exec();
    }
    if (guard)
        --guard->m_modalDepth;
    giveBackActivation(guard.data());
}

void FormRegistry::hide(const QString& name)
{
    if (Form* f = find(name))
        f->hide();
}

void FormRegistry::stopTimer(const QString& name)
{
    if (Form* f = find(name))
        f->stopTimer();
}

void FormRegistry::resumeTimer(const QString& name)
{
    if (Form* f = find(name))
        f->resumeTimer();
}

void FormRegistry::unloadAll()
{
    const auto names = m_loaded.keys();
    for (const QString& n : names)
        if (Form* f = find(n))
            unload(f->formName());
}

} // namespace plat
