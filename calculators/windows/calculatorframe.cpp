/*
 * Builds the shell that the calculator windows share: caption, colours and fonts, the File, Back
 * and Help menus, and a page below the menu bar. Subclasses place labels, boxes, an ion list and a
 * Refresh button on that page, in twips. Each box gets an event filter that hands every typed
 * character to a callback, so a model can react before the box changes. Back and Close both reset
 * the navigation stages and return to the main menu window.
 */
#include "calculators/windows/calculatorframe.h"
#include "calculators/windows/printimage.h"
#include "core/state.h"
#include "core/windows/formsize.h"
#include "core/windows/screenparts.h"
#include "platform/qt/typedkey.h"
#include "platform/system.h"

#include <QKeyEvent>
#include <QMenuBar>

namespace calculators {

namespace {

// Installed on a line edit, the filter sees each event of the box before the box does.
class KeyWatcher : public QObject {
public:
    KeyWatcher(QObject* parent, std::function<void(char16_t)> onKey) : QObject(parent), m_onKey(std::move(onKey)) {}
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress)
            return false;
        const char16_t typed = plat::typedCharacter(static_cast<QKeyEvent*>(e));
        // Enter (13) is handed on and then consumed, so the box never receives it.
        if (typed == 13) {
            m_onKey(13);
            return true;
        }
        // Keys without a character (arrows, Delete, Tab moving on) are no typing.
        if (typed != 0)
            m_onKey(typed);
        // Returning false lets the typed character reach the box after the callback has run.
        return false;
    }

private:
    std::function<void(char16_t)> m_onKey;
};

const QString kLabelStyle = QStringLiteral("color: black; background: #c0c0c0;");
const QString kTitleStyle = QStringLiteral("color: #000080; background: #c0c0c0;");

} // namespace

CalculatorFrame::CalculatorFrame(const QString& caption, bool printable)
{
    setWindowTitle(caption);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    core::setWindowColour(this, qRgb(0x00, 0x00, 0x80));
    setFont(core::designFont(QStringLiteral("MS Sans Serif"), 8.25, true));

    QMenuBar* bar = core::addMenuBar(this);
    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    const char* fileItems[3] = {"&Print", "&Close", "&Exit"};
    for (int i = 0; i < 3; ++i) {
        m_menus.mnuFile[std::size_t(i)] = file->addAction(QString::fromLatin1(fileItems[i]));
        connect(m_menus.mnuFile[std::size_t(i)], &QAction::triggered, this, [this, i] { mnuFile_Click(i); });
    }
    // Print stays in the menu, only hidden, so indices 0 to 2 mean Print, Close and Exit in every
    // window.
    m_menus.mnuFile[0]->setVisible(printable);
    m_menus.mnuMainmenu = bar->addAction(QStringLiteral("&Back"));
    connect(m_menus.mnuMainmenu, &QAction::triggered, this, &CalculatorFrame::mnuMainmenu_Click);
    QMenu* help = core::addHelpMenu(bar);
    // QList::value gives nullptr when the help menu has fewer actions.
    m_menus.mnuHelp[0] = help->actions().value(0);
    m_menus.mnuHelp[1] = help->actions().value(1);

    m_page = core::addPageBelowMenuBar(bar);
}

void CalculatorFrame::onLoad() { core::SizeFormToScreen(this, 0.82f); }

// Closing from the window manager therefore goes through the exit question.
void CalculatorFrame::closeRequested() { mnuFile_Click(2); }

void CalculatorFrame::mnuFile_Click(int index)
{
    switch (index) {
    case 0: printWindowImage(this); break; // the print command keeps the pointer itself
    // Close is the same as Back.
    case 1: mnuMainmenu_Click(); break;
    case 2: core::ExitWithQuestion(); break;
    default: break;
    }
}

void CalculatorFrame::mnuMainmenu_Click()
{
    core::NavigationState& nav = core::state().nav;
    // The stage arrays are zeroed before this window is unloaded and the menu window is shown.
    nav.IseStage.fill(0);
    nav.PhStage.fill(0);
    unloadSelf();
    plat::windows().showModeless(QStringLiteral("frmenu"));
}

QLabel* CalculatorFrame::addLabel(const QString& text, int left, int top, int width, int height, Qt::Alignment align)
{
    auto* l = new QLabel(text, m_page);
    placeTwips(l, left, top, width, height);
    l->setAlignment(align | Qt::AlignVCenter);
    l->setFont(core::designFont(QStringLiteral("MS Sans Serif"), 9.75, true));
    l->setStyleSheet(kLabelStyle);
    return l;
}

QLabel* CalculatorFrame::addTitle(const QString& text, int left, int top, int width, int height, double points)
{
    auto* l = new QLabel(text, m_page);
    placeTwips(l, left, top, width, height);
    l->setAlignment(Qt::AlignCenter);
    l->setFont(core::designFont(QStringLiteral("MS Sans Serif"), points, true));
    l->setStyleSheet(kTitleStyle);
    return l;
}

QLineEdit* CalculatorFrame::addBox(int left, int top, int width, int height, Qt::Alignment align)
{
    auto* b = new QLineEdit(m_page);
    placeTwips(b, left, top, width, height);
    b->setAlignment(align | Qt::AlignVCenter);
    b->setFont(core::designFont(QStringLiteral("MS Sans Serif"), 9.75, true));
    return b;
}

QComboBox* CalculatorFrame::addIonList(int left, int top, int width, int height)
{
    auto* c = new QComboBox(m_page);
    placeTwips(c, left, top, width, height);
    c->setFont(core::designFont(QStringLiteral("MS Sans Serif"), 9.75, true));
    // Items 0 to 23 line up with the ion numbers of selectivityEntry; no item is chosen at first.
    for (int ion = 0; ion <= 23; ++ion)
        c->addItem(core::state().ions.IonNames[std::size_t(ion)]);
    c->setCurrentIndex(-1);
    return c;
}

QPushButton* CalculatorFrame::addRefresh(int left, int top, int width, int height)
{
    auto* b = new QPushButton(QStringLiteral("Refresh"), m_page);
    placeTwips(b, left, top, width, height);
    b->setFont(core::designFont(QStringLiteral("MS Sans Serif"), 13.5, true));
    plat::pressOnEnter(b);
    return b;
}

void CalculatorFrame::watchKeys(QLineEdit* box, std::function<void(char16_t)> onKey)
{
    // The watcher is the box's child, so Qt deletes it along with the box.
    box->installEventFilter(new KeyWatcher(box, std::move(onKey)));
}

void CalculatorFrame::showText(QLineEdit* box, const QString& text)
{
    // setText resets the cursor and the undo history, so an equal text is left alone. setText does
    // not emit textEdited, so the model is not fed its own write.
    if (box->text() != text)
        box->setText(text);
}

} // namespace calculators
