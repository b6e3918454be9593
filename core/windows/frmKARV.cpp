/*
 * One window serves as the start-up splash, the About box and a modal text viewer. The Prepare
 * functions set its controls, and the Show functions then open it through the window registry,
 * modeless or modal. The button's caption "Start" marks the splash use: the click handler and the
 * close handler both branch on it, and the click turns it back to "Ok". Main runs StartUp and then
 * shows the splash.
 */
#include "core/windows/frmKARV.h"
#include "core/startup.h"
#include "core/windows/screenparts.h"
#include "core/state.h"
#include "core/windows/formsize.h"
#include "platform/system.h"

#include <QFont>

namespace core {

namespace {

// Every label is placed in twips, centred at the top, word-wrapped and drawn on a transparent
// background, so the window's dark blue shows through.
QLabel* makeLabel(QWidget* parent, int l, int t, int w, int h, const QString& colour, const QFont& font)
{
    auto* label = new QLabel(parent);
    plat::Form::placeTwips(label, l, t, w, h);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(colour));
    label->setWordWrap(true);
    return label;
}

} // namespace

frmKARV::frmKARV()
{
    setWindowTitle(QStringLiteral("Pellaro"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // The colour is set both by style sheet and by palette with auto-fill, so the background is
    // dark blue whichever one paints.
    setStyleSheet(QStringLiteral("frmKARV { background: #000080; }"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0x00, 0x00, 0x80));
    setPalette(pal);
    setFont(plat::designFont(QStringLiteral("MS Sans Serif"), 8.25, true));

    // Wider than designed, about the same centre: the metric twin of the heading
    // face runs a little wider than the box allowed.
    m_ui.lbltxt[0] = makeLabel(this, 2180, 360, 5015, 1335, QStringLiteral("yellow"),
                               plat::designFont(QStringLiteral("Times New Roman"), 63.75, true));
    m_ui.lbltxt[0]->setText(QStringLiteral("K A R V"));
    m_ui.lbltxt[0]->setWordWrap(false); // the heading is one line, even where the face runs wide
    m_ui.lbltxt[1] = makeLabel(this, 1185, 3000, 7005, 1095, QStringLiteral("#00ff00"),
                               plat::designFont(QStringLiteral("Arial"), 27.75, true));
    m_ui.lbltxt[4] = makeLabel(this, 3060, 5040, 3255, 495, QStringLiteral("white"),
                               plat::designFont(QStringLiteral("MS Sans Serif"), 13.5, true));
    m_ui.lbltxt[5] = makeLabel(this, 1800, 5400, 5775, 495, QStringLiteral("white"),
                               plat::designFont(QStringLiteral("MS Sans Serif"), 13.5, false));

    m_ui.cmdOK = new QPushButton(this);
    placeTwips(m_ui.cmdOK, 4320, 6000, 1095, 375);
    // Set on the controls themselves: a style sheet on the window would hand
    // them the system face instead of the window's bold one.
    m_ui.cmdOK->setFont(font());
    connect(m_ui.cmdOK, &QPushButton::clicked, this, &frmKARV::cmdOK_Click);

    // The viewer box starts hidden and small. onLoad and PrepareAsTextViewer move it over the
    // label area, and only the text viewer shows it.
    m_ui.txtWin = new QPlainTextEdit(this);
    placeTwips(m_ui.txtWin, 8520, 5400, 495, 375);
    m_ui.txtWin->setReadOnly(true);
    m_ui.txtWin->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_ui.txtWin->setFont(plat::designFont(QStringLiteral("MS Sans Serif"), 9.75, true));
    m_ui.txtWin->hide();

    // A borderless read-only hint, coloured like the window and shown only with the text viewer.
    m_ui.txtMore = new QLineEdit(this);
    placeTwips(m_ui.txtMore, 7440, 6000, 1815, 255);
    m_ui.txtMore->setFrame(false);
    m_ui.txtMore->setReadOnly(true);
    m_ui.txtMore->setStyleSheet(QStringLiteral("color: white; background: #000080;"));
    m_ui.txtMore->setFont(font());
    m_ui.txtMore->setText(QStringLiteral(" Please use scrollbar"));
    m_ui.txtMore->hide();
}

// The window takes 0.81 of the screen and gets its fixed label texts here.
void frmKARV::onLoad()
{
    SizeFormToScreen(this, 0.81f);
    placeTwips(m_ui.txtWin, 240, 240, 9015, 5745);
    m_ui.lbltxt[1]->setText(QStringLiteral("Pellaro"));
    m_ui.lbltxt[4]->setText(QStringLiteral("Version %1").arg(QStringLiteral(PELLARO_VERSION)));
    m_ui.lbltxt[5]->setText(QStringLiteral("Ion, pH and redox measurement"));
    // Only an empty caption is filled, so a "Start" set by PrepareAsSplash before the window loads
    // is kept.
    if (m_ui.cmdOK->text().isEmpty())
        m_ui.cmdOK->setText(QStringLiteral("Ok"));
}

// In the splash use, the click opens the introduction window "frmtxt" and resets the caption, so a
// later showing without PrepareAsSplash acts as "Ok". The window unloads itself in every use.
void frmKARV::cmdOK_Click()
{
    if (m_ui.cmdOK->text() == QLatin1String("Start")) {
        plat::windows().showModeless(QStringLiteral("frmtxt"));
        m_ui.cmdOK->setText(QStringLiteral("Ok"));
    }
    unloadSelf();
}

// While the caption reads "Start", closing the window asks the Exit question instead of opening
// the introduction.
void frmKARV::closeRequested()
{
    if (m_ui.cmdOK->text() == QLatin1String("Start"))
        ExitWithQuestion(); // nothing else is on screen yet
    else
        cmdOK_Click();
}

void frmKARV::PrepareAsSplash()
{
    m_ui.cmdOK->setVisible(true);
    m_ui.cmdOK->setText(QStringLiteral("Start"));
}

// Leaves the caption as it stands. After the splash has been used, that caption is "Ok".
void frmKARV::PrepareAsAboutBox() { m_ui.cmdOK->setVisible(true); }

// The box gets the same rectangle as in onLoad. The scroll hint is shown beside it.
void frmKARV::PrepareAsTextViewer(const QString& text)
{
    m_ui.txtWin->setPlainText(text);
    m_ui.cmdOK->setVisible(true);
    m_ui.txtWin->setVisible(true);
    placeTwips(m_ui.txtWin, 240, 240, 9015, 5745);
    m_ui.txtMore->setVisible(true);
}

namespace {
// Looks the window up under its registered name, the same one that the Show functions open.
frmKARV* karv() { return plat::FormRegistry::instance().get<frmKARV>(QStringLiteral("frmKARV")); }
}

// The window is prepared before it is shown, so "Start" is already in place when onLoad runs and
// is kept.
void ShowSplash()
{
    karv()->PrepareAsSplash();
    plat::windows().showModeless(QStringLiteral("frmKARV"));
}

void ShowAboutBox()
{
    karv()->PrepareAsAboutBox();
    plat::windows().showModal(QStringLiteral("frmKARV"));
}

// There is no Prepare call: the caption left by the splash's click, "Ok", stays.
void ShowSplashAfterBack() { plat::windows().showModeless(QStringLiteral("frmKARV")); }

void ShowTextViewer(const QString& text)
{
    karv()->PrepareAsTextViewer(text);
    plat::windows().showModal(QStringLiteral("frmKARV"));
}

// StartUp runs first, so the shared state, paths and hardware settings are set before the splash
// window sizes itself into state().screen.
void Main()
{
    StartUp();
    ShowSplash();
}

PELLARO_REGISTER_FORM(frmKARV);

} // namespace core
