/*
 * Builds the introduction screen: text labels describing the four families of work, a button
 * beside each, plus Back and Exit. The hardware button opens a modal set-up. Each of the other
 * three picks a MenuFamily and gets its MenuLayout, which it writes over the registered main menu
 * through PrepareForFamily. It then applies the layout's effects on shared state (average count,
 * pH mode) and shows the menu, hiding this screen only when the layout asks.
 */
#include "navigation/windows/frmtxt.h"
#include "core/state.h"
#include "core/windows/formsize.h"
#include "core/windows/frmKARV.h"
#include "core/windows/screenparts.h"
#include "navigation/menu.h"
#include "navigation/windows/frmenu.h"

namespace navigation {

using namespace core;

namespace {
// Creates a word-wrapped label with a transparent background, placed in twips. The given alignment
// is always combined with top alignment, and the colour text goes into the style sheet as given.
QLabel* makeLabel(QWidget* parent, int l, int t, int w, int h, const char* colour, const QFont& font,
                  Qt::Alignment align, const QString& text)
{
    auto* label = new QLabel(text, parent);
    plat::Form::placeTwips(label, l, t, w, h);
    label->setAlignment(align | Qt::AlignTop);
    label->setFont(font);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(QLatin1String(colour)));
    return label;
}
}

frmtxt::frmtxt()
{
    setWindowTitle(QStringLiteral("KARV Ion-Selective / pH Measurement Software"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowColour(this, qRgb(0x00, 0x00, 0x80));
    const QFont normal = designFont(QStringLiteral("MS Sans Serif"), 8.25, true);
    setFont(normal);
    const QFont big = designFont(QStringLiteral("MS Sans Serif"), 13.5, true);

    m_ui.lbltxt[0] = makeLabel(this, 1230, 240, 6855, 495, "yellow", designFont(QStringLiteral("MS Sans Serif"), 18, true),
                               Qt::AlignHCenter, QStringLiteral("Welcome to Pellaro"));
    m_ui.Label1 = makeLabel(this, 1470, 720, 6375, 255, "#00ff00", normal, Qt::AlignHCenter,
                            QStringLiteral("Use arrow keys and Enter, or click with mouse to make your selection"));
    m_ui.lbltxt[4] = makeLabel(this, 360, 1560, 5295, 855, "white", normal, Qt::AlignLeft,
                               QStringLiteral("You need to define your hardware configuration and connections before "
                                              "starting measurements or after making any hardware changes, e.g. "
                                              "changing the ISE,  adding or removing a pH electrode."));
    m_ui.lbltxt[3] = makeLabel(this, 360, 2640, 5295, 615, "white", normal, Qt::AlignLeft,
                               QStringLiteral("Quimbro package includes useful tools such as: Conversion of "
                                              "concentration units, Calculation of dilution factors, ISE Selectivity "
                                              "and Activity Coefficients."));
    m_ui.lbltxt[2] = makeLabel(this, 360, 3720, 5295, 615, "white", normal, Qt::AlignLeft,
                               QStringLiteral("ISE measurement includes: Introduction to ISE measurement,  "
                                              "Calibration,  Potentiometry, Standard Addition and Sample Addition."));
    m_ui.lbltxt[1] = makeLabel(this, 360, 4800, 5175, 615, "white", normal, Qt::AlignLeft,
                               QStringLiteral("pH measurement includes: Introduction to pH measurement, Calibration, "
                                              "Display and Recording of experimental data.       Can also be used "
                                              "for Redox (ORP)."));

    // Index order runs bottom-up on screen: pH (0) sits lowest at 4800 twips and Hardware Setup
    // (3) highest at 1560, each beside its description label.
    static const char* const captions[4] = {"pH Measurement", "ISE Measurement", "Quimbro", "Hardware Setup"};
    static const int tops[4] = {4800, 3720, 2640, 1560};
    for (int i = 0; i < 4; ++i) {
        m_ui.cmdMain[std::size_t(i)] = new QPushButton(QString::fromLatin1(captions[i]), this);
        placeTwips(m_ui.cmdMain[std::size_t(i)], 5880, tops[i], 3015, 735);
        m_ui.cmdMain[std::size_t(i)]->setFont(big);
        // The lambda captures the index, so cmdMain_Click gets 0..3 for pH, ISE, utilities and
        // hardware.
        connect(m_ui.cmdMain[std::size_t(i)], &QPushButton::clicked, this, [this, i] { cmdMain_Click(i); });
    }
    m_ui.cmdAdv3 = new QPushButton(QStringLiteral("Back"), this);
    placeTwips(m_ui.cmdAdv3, 3120, 5880, 975, 375);
    connect(m_ui.cmdAdv3, &QPushButton::clicked, this, &frmtxt::cmdAdv3_Click);
    m_ui.cmdtxt = new QPushButton(QStringLiteral("Exit"), this);
    placeTwips(m_ui.cmdtxt, 5640, 5880, 1095, 375);
    connect(m_ui.cmdtxt, &QPushButton::clicked, this, &frmtxt::cmdtxt_Click);

    // The arrow keys walk the buttons as they stand on screen, top to bottom,
    // then Back and Exit; the top button has the focus first.
    QWidget* order[6] = {m_ui.cmdMain[3], m_ui.cmdMain[2], m_ui.cmdMain[1], m_ui.cmdMain[0], m_ui.cmdAdv3, m_ui.cmdtxt};
    // Five pairs chain the six widgets in on-screen order, starting at Hardware Setup and ending
    // at Exit.
    for (int i = 0; i + 1 < 6; ++i)
        setTabOrder(order[i], order[i + 1]);
    m_ui.cmdMain[3]->setFocus();
}

void frmtxt::onLoad() { SizeFormToScreen(this, 0.81f); }

void frmtxt::cmdMain_Click(int index)
{
    // Hardware returns right after the modal dialog. No menu is prepared and this screen stays
    // shown.
    if (index == 3) {
        // The hardware configuration is a dialog of its own; when it closes, nothing else happens.
        plat::windows().showModal(QStringLiteral("frmHware"));
        return;
    }
    // Any index outside 0..3 is ignored.
    if (index < 0 || index > 2)
        return;
    const MenuFamily family = index == 0 ? MenuFamily::Ph : index == 1 ? MenuFamily::Ise : MenuFamily::Utilities;
    const MenuLayout layout = menuLayoutFor(family);
    // AverageCount is reset to 1 before the menu is looked up, only for layouts that ask for it.
    if (layout.setsAverageCount)
        state().readings.AverageCount = 1;
    auto* menu = plat::FormRegistry::instance().get<frmenu>(QStringLiteral("frmenu"));
    // Without a registered menu the click ends here, though AverageCount may already have been
    // reset.
    if (!menu)
        return;
    // The menu is prepared before it is shown, so it never appears with the previous family's
    // captions.
    menu->PrepareForFamily(layout);
    // pH mode changes only when the layout carries one; otherwise the earlier mode stays for the
    // menu's dispatch.
    if (layout.phMode)
        state().nav.PhMode = *layout.phMode;
    plat::windows().showModeless(QStringLiteral("frmenu"));
    // Unless the layout hides it, this screen stays visible behind the menu.
    if (layout.hidesIntroduction)
        plat::windows().hide(formName());
}

// Back goes to the splash window through ShowSplashAfterBack.
void frmtxt::cmdAdv3_Click() { ShowSplashAfterBack(); }

void frmtxt::cmdtxt_Click() { ExitWithQuestion(); }

void frmtxt::closeRequested() { cmdtxt_Click(); }

PELLARO_REGISTER_FORM(frmtxt);

} // namespace navigation
