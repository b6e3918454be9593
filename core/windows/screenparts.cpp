#include "core/windows/screenparts.h"
#include "core/windows/frmKARV.h"
#include "core/windows/frminfo.h"
#include "platform/system.h"

#include <QCoreApplication>
#include <QEvent>

namespace core {

QFont designFont(const QString& family, double points, bool bold)
{
    QFont f;
    if (family.startsWith(QLatin1String("Times")))
        f.setFamilies({QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif")});
    else
        f.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    f.setPixelSize(qMax(1, qRound(points * 20 / plat::kTwipsPerPixel)));
    f.setBold(bold);
    return f;
}

void setWindowColour(QWidget* w, QRgb rgb)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, QColor::fromRgb(rgb));
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

namespace {
class MenuBarFitter : public QObject {
public:
    MenuBarFitter(QWidget* form, QMenuBar* bar) : QObject(form), m_bar(bar) {}
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::Resize || e->type() == QEvent::Show) {
            auto* w = static_cast<QWidget*>(watched);
            m_bar->setGeometry(0, 0, w->width(), m_bar->sizeHint().height());
            m_bar->raise();
        }
        return false;
    }

private:
    QMenuBar* m_bar;
};
}

QMenuBar* addMenuBar(plat::Form* form)
{
    auto* bar = new QMenuBar(form);
    bar->setNativeMenuBar(false);
    bar->setGeometry(0, 0, form->width(), bar->sizeHint().height());
    form->installEventFilter(new MenuBarFitter(form, bar));
    return bar;
}

QMenu* addHelpMenu(QMenuBar* bar)
{
    QMenu* help = bar->addMenu(QStringLiteral("&Help"));
    QObject::connect(help->addAction(QStringLiteral("&Notes")), &QAction::triggered, [] { ShowHelpSheet(); });
    QObject::connect(help->addAction(QStringLiteral("&About")), &QAction::triggered, [] { ShowAboutBox(); });
    return help;
}

void EndProgram()
{
    plat::FormRegistry::instance().unloadAll();
    QCoreApplication::quit();
}

} // namespace core
