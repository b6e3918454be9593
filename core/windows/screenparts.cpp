#include "core/windows/screenparts.h"
#include "core/exit.h"
#include "core/windows/formsize.h"
#include "core/windows/frmKARV.h"
#include "core/windows/frminfo.h"
#include "platform/system.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <functional>
#include <limits>

namespace core {

void setWindowColour(QWidget* w, QRgb rgb)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, QColor::fromRgb(rgb));
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

namespace {
// Places a window's part again whenever the window shows or changes size.
class SizeFollower : public QObject {
public:
    SizeFollower(QWidget* form, std::function<void(QWidget*)> place) : QObject(form), m_place(std::move(place))
    {
        form->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::Resize || e->type() == QEvent::Show)
            m_place(static_cast<QWidget*>(watched));
        return false;
    }

private:
    std::function<void(QWidget*)> m_place;
};
}

QWidget* addPageBelowMenuBar(QMenuBar* bar)
{
    QWidget* form = bar->parentWidget();
    auto* page = new QWidget(form);
    page->lower(); // under the bar, which stays on top
    new SizeFollower(form, [bar, page](QWidget* w) {
        const int top = bar->sizeHint().height();
        page->setGeometry(0, top, w->width(), qMax(0, w->height() - top));
    });
    return page;
}

QMenuBar* addMenuBar(plat::Form* form)
{
    auto* bar = new QMenuBar(form);
    bar->setNativeMenuBar(false);
    // A menu bar keeps the system's colours whatever the window's own colour is,
    // so its titles read on the dark windows and disabled ones on the grey.
    // Every colour and attribute marked as set, so none is taken from the window.
    QPalette system = QApplication::palette();
    system.setResolveMask(std::numeric_limits<QPalette::ResolveMask>::max());
    bar->setPalette(system);
    bar->setAutoFillBackground(true);
    // Titles in the system's menu face, as in the menus they open.
    QFont menuFace = QApplication::font();
    menuFace.setResolveMask(QFont::AllPropertiesResolved);
    bar->setFont(menuFace);
    bar->setGeometry(0, 0, form->width(), bar->sizeHint().height());
    new SizeFollower(form, [bar](QWidget* w) {
        bar->setGeometry(0, 0, w->width(), bar->sizeHint().height());
        bar->raise();
    });
    return bar;
}

QMenu* addHelpMenu(QMenuBar* bar)
{
    QMenu* help = bar->addMenu(QStringLiteral("&Help"));
    QObject::connect(help->addAction(QStringLiteral("&Notes")), &QAction::triggered, [] { ShowHelpSheet(); });
    QObject::connect(help->addAction(QStringLiteral("&About")), &QAction::triggered, [] { ShowAboutBox(); });
    return help;
}

BareScreen::BareScreen(const QString& caption)
{
    setWindowTitle(caption);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    QMenuBar* bar = addMenuBar(this);
    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    mnuClose = file->addAction(QStringLiteral("&Close"));
    mnuBack = bar->addAction(QStringLiteral("&Back"));
    addHelpMenu(bar);
    connect(mnuClose, &QAction::triggered, this, &BareScreen::mnuBack_Click);
    connect(mnuBack, &QAction::triggered, this, &BareScreen::mnuBack_Click);
}

void BareScreen::onLoad() { SizeFormToScreen(this, 0.82f); }

void BareScreen::closeRequested() { ExitWithQuestion(); }

void BareScreen::mnuBack_Click()
{
    unloadSelf();
    plat::windows().showModeless(QStringLiteral("frmenu"));
}

void EndProgram()
{
    plat::FormRegistry::instance().unloadAll();
    QCoreApplication::quit();
}

void ExitWithQuestion()
{
    if (confirmExit())
        EndProgram();
}

} // namespace core
