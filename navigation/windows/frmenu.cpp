/*
 * Builds the main menu window with six rows, each a button beside a label, plus Back and Exit. The
 * introduction screen then writes a family's captions, positions and visibility over the rows
 * through PrepareForFamily. A row click is turned into a MenuAction from its index, the captions
 * now on the buttons and the pH mode in the shared navigation state. After the hardware channels
 * are checked, the switch sets the method index and stage flags and, for the calibration,
 * measurement, recording and potentiometry actions, loads the latest pH calibration when none is
 * in memory. It then opens the target screen, and most actions hide the menu.
 */
#include "navigation/windows/frmenu.h"
#include "core/forms.h"
#include "core/hooks.h"
#include "core/state.h"
#include "core/windows/formsize.h"
#include "core/windows/frmKARV.h"
#include "core/windows/screenparts.h"
#include "ise/windows/fmISEcli.h"
#include "ph/phcalfile.h"
#include "ph/windows/frmDsply.h"
#include "ph/windows/frmPHSe.h"
#include "platform/prompts.h"

namespace navigation {

using namespace core;

namespace {
// Default top of each row in twips, used until PrepareForFamily places the rows. A row's button
// and label share the same top.
const int kDesignTops[6] = {1200, 1965, 2760, 3600, 4365, 5160};
// Row 2's label is taller (735 against 615 twips), and PrepareForFamily keeps that height for
// every family.
int labelHeight(int i) { return i == 2 ? 735 : 615; }
}

frmenu::frmenu()
{
    // Title bar only, with no close, minimize or maximize buttons. A close from the window manager
    // arrives at closeRequested.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowColour(this, qRgb(0x00, 0x00, 0x80));
    setFont(designFont(QStringLiteral("MS Sans Serif"), 8.25, true));

    m_ui.labmnu = new QLabel(QStringLiteral("Main Menu"), this);
    placeTwips(m_ui.labmnu, 2040, 360, 5055, 615);
    m_ui.labmnu->setAlignment(Qt::AlignCenter);
    m_ui.labmnu->setFont(designFont(QStringLiteral("MS Sans Serif"), 24, true));
    m_ui.labmnu->setStyleSheet(QStringLiteral("color: #000080; background: #c0c0c0;"));

    const QFont buttonFont = designFont(QStringLiteral("MS Sans Serif"), 13.5, true);
    for (int i = 0; i < 6; ++i) {
        auto* b = new QPushButton(this);
        placeTwips(b, 4920, kDesignTops[i], 3975, 615);
        b->setFont(buttonFont);
        // Each button captures its own row index, so cmdSub_Click gets 0..5 whatever caption a
        // family later writes on it.
        connect(b, &QPushButton::clicked, this, [this, i] { cmdSub_Click(i); });
        m_ui.cmdSub[std::size_t(i)] = b;

        auto* l = new QLabel(this);
        placeTwips(l, 480, kDesignTops[i], 4215, labelHeight(i));
        l->setWordWrap(true);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        l->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
        m_ui.LABTITAL[std::size_t(i)] = l;
    }
    m_ui.cmdback = new QPushButton(QStringLiteral("Back"), this);
    placeTwips(m_ui.cmdback, 3000, 5880, 1215, 375);
    m_ui.cmdback->setStyleSheet(QStringLiteral("background: #c0c0ff;"));
    connect(m_ui.cmdback, &QPushButton::clicked, this, &frmenu::cmdback_Click);
    m_ui.cmdexit = new QPushButton(QStringLiteral("Exit"), this);
    placeTwips(m_ui.cmdexit, 4920, 5880, 1215, 375);
    m_ui.cmdexit->setStyleSheet(QStringLiteral("background: #ffff80;"));
    connect(m_ui.cmdexit, &QPushButton::clicked, this, &frmenu::cmdexit_Click);
}

void frmenu::onLoad() { SizeFormToScreen(this, 0.82f); }

void frmenu::PrepareForFamily(const MenuLayout& m)
{
    setWindowTitle(m.caption);
    m_ui.labmnu->setText(m.title);
    // Only the first m.count rows are moved and captioned. Rows beyond keep their old text and
    // place, so their visibility has to come from m.hidden and m.shown.
    for (int i = 0; i < m.count; ++i) {
        const auto k = std::size_t(i);
        // Each button takes its own left from the layout, while all labels share the single
        // labelLeft.
        placeTwips(m_ui.cmdSub[k], m.buttonLeft[k], m.tops[k], 3975, 615);
        placeTwips(m_ui.LABTITAL[k], m.labelLeft, m.tops[k], 4215, labelHeight(i));
        m_ui.cmdSub[k]->setText(m.buttonCaptions[k]);
        m_ui.LABTITAL[k]->setText(m.labelCaptions[k]);
    }
    // Hidden is applied before shown, so an index listed in both ends up visible.
    for (int i : m.hidden) {
        m_ui.cmdSub[std::size_t(i)]->setVisible(false);
        m_ui.LABTITAL[std::size_t(i)]->setVisible(false);
    }
    for (int i : m.shown) {
        m_ui.cmdSub[std::size_t(i)]->setVisible(true);
        m_ui.LABTITAL[std::size_t(i)]->setVisible(true);
    }
}

void frmenu::open(const QString& name)
{
    // A screen that cannot be loaded is passed over; the dispatch goes on.
    plat::windows().showModeless(name);
}

void frmenu::hideMenu() { plat::windows().hide(formName()); }

void frmenu::cmdSub_Click(int index)
{
    // The captions are read back from the buttons, so the action follows what PrepareForFamily
    // last wrote and not the index alone.
    std::array<QString, 6> captions;
    for (std::size_t i = 0; i < 6; ++i)
        captions[i] = m_ui.cmdSub[i]->text();
    State& s = state();
    NavigationState& nav = s.nav;
    const MenuAction action = menuActionFor(index, captions, nav.PhMode);
    // A click with no action returns silently, with no message and no state change.
    if (action == MenuAction::None)
        return;
    // A refusal from the channel check ends the click after an OK message, before any navigation
    // state has changed.
    if (const auto refusal = channelRefusal(action, s.hw)) {
        plat::prompts().message({*refusal, QString(), plat::Buttons::Ok, plat::Answer::Ok, plat::Icon::None});
        return;
    }
    auto& registry = plat::FormRegistry::instance();
    const QString target = targetFormOf(action);

    switch (action) {
    case MenuAction::IseIntroduction:
    case MenuAction::PhIntroduction:
        // The introduction actions only show their text file when it can be read. No screen opens
        // and the menu stays shown.
        if (const auto text = readIntroductionText(s.paths.TextFolder + introductionFileName(action)))
            ShowTextViewer(*text);
        return;

    case MenuAction::IseCalibration:
        // The calibration is loaded only when neither electrode has buffers in memory, so a
        // calibration already loaded is kept.
        if (!ph::phCalibrationInMemory())
            ph::LoadLatestPhCalibration();
        nav.MethodIndex = method::IseCalibration;
        nav.IseStage[1] = 1;
        break;

    case MenuAction::PhCalibration:
        if (!ph::phCalibrationInMemory())
            ph::LoadLatestPhCalibration();
        nav.MethodIndex = method::Ph;
        nav.PhStage[1] = 1;
        // When the registry gives no set-up screen, the rearrangement is skipped and the screen
        // still opens below.
        if (auto* setup = registry.get<ph::frmPHSe>(target))
            setup->ArrangeAsPhCalibration();
        break;

    case MenuAction::PhMeasurement:
        nav.MethodIndex = method::Ph;
        nav.PhStage[2] = 1;
        // The display's buffer labels are refreshed only after a load here, the one case in which
        // the calibration in memory changed.
        if (!ph::phCalibrationInMemory()) {
            ph::LoadLatestPhCalibration();
            if (auto* display = registry.get<ph::frmDsply>(target))
                display->ShowBufferLabels();
        }
        // The interface link is started before the display is opened below.
        hooks().startInterfaceLink();
        break;

    case MenuAction::Potentiometry: {
        nav.MethodIndex = method::Potentiometry;
        nav.ReturnFlag = 0; // no new calibration waits
        auto* cal = registry.get<ise::fmISEcli>(target);
        // With no calibration screen from the registry, neither hint nor menus are prepared, but
        // the target still opens.
        if (cal)
            cal->PrepareHintForPotentiometry();
        if (!ph::phCalibrationInMemory())
            ph::LoadLatestPhCalibration();
        open(target);
        hideMenu();
        // After the window is shown, so they replace whatever its showing set.
        if (cal && registry.find(target) == cal)
            cal->SetMenusForPotentiometry();
        return;
    }

    case MenuAction::PhRecording:
        nav.MethodIndex = method::Ph;
        nav.PhStage[3] = 1;
        if (!ph::phCalibrationInMemory())
            ph::LoadLatestPhCalibration();
        break;

    case MenuAction::StandardAddition:
    case MenuAction::SampleAddition:
        // The menu stays shown behind the addition screen and the set-up it may open.
        if (s.ise.ElectrodeSlope == 0.0f) {
            // An electrode slope of exactly 0 counts as no ISE calibration. Yes opens the ISE
            // calibration screen instead, with the menu still shown. No goes on to the addition
            // screen.
            const plat::Answer a = plat::prompts().message(
                {kNoCalibrationQuestion, QString(), plat::Buttons::YesNo, plat::Answer::Yes, plat::Icon::None});
            if (a == plat::Answer::Yes) {
                nav.MethodIndex = method::IseCalibration;
                open(targetFormOf(MenuAction::IseCalibration));
                return;
            }
        }
        nav.MethodIndex = action == MenuAction::StandardAddition ? method::StandardAddition : method::SampleAddition;
        open(target);
        return;

    case MenuAction::Conversion: nav.MethodIndex = method::Conversion; break;
    case MenuAction::Selectivity: nav.MethodIndex = method::Selectivity; break;
    case MenuAction::ActivityCoefficients: nav.MethodIndex = method::ActivityCoefficients; break;
    case MenuAction::IseRecording: break; // the set-up's own load chooses its layout
    case MenuAction::None: return;
    }
    // Every action that breaks out of the switch ends here: open the target, then hide the menu.
    open(target);
    hideMenu();
}

void frmenu::cmdback_Click()
{
    // The introduction screen is shown before this menu unloads.
    plat::windows().showModeless(QStringLiteral("frmtxt"));
    unloadSelf();
}

void frmenu::cmdexit_Click() { ExitWithQuestion(); }

// Closing from the window manager asks the same exit question as the Exit button.
void frmenu::closeRequested() { cmdexit_Click(); }

PELLARO_REGISTER_FORM(frmenu);

} // namespace navigation
