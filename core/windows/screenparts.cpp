#include "core/windows/screenparts.h"
#include "core/exit.h"
#include "core/windows/formsize.h"
#include "core/windows/frmKARV.h"
#include "core/windows/frminfo.h"
#include "platform/system.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>

namespace core {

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
    // A menu bar keeps the system's colours whatever the window's own colour is,
    // so its titles read on the dark windows and disabled ones on the grey.
    QPalette system = QApplication::palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        for (QPalette::ColorRole role : {QPalette::Window, QPalette::WindowText, QPalette::Button,
                                         QPalette::ButtonText, QPalette::Text})
            system.setColor(group, role, system.color(group, role)); // set, not inherited
    bar->setPalette(system);
    bar->setAutoFillBackground(true);
    // Titles in the system's menu face, as in the menus they open.
    // Every attribute set, so none is taken from the window's own face.
    QFont menuFace = QApplication::font();
    menuFace.setFamilies(menuFace.families().isEmpty() ? QStringList{menuFace.family()} : menuFace.families());
    if (menuFace.pixelSize() > 0)
        menuFace.setPixelSize(menuFace.pixelSize());
    else
        menuFace.setPointSizeF(menuFace.pointSizeF());
    menuFace.setWeight(QFont::Normal);
    menuFace.setItalic(false);
    menuFace.setUnderline(false);
    bar->setFont(menuFace);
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
