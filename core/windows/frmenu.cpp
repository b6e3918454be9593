/*
 * Shows the main menu: six rows, each a button with its label, whose captions and positions come
 * from a MenuLayout through Arrange. A click reads the live captions and PhMode to choose a
 * MenuAction. A hardware refusal stops it there; otherwise the click sets the navigation fields,
 * loads a stored pH calibration when none is in memory, and opens the target window. Most actions
 * then hide the menu. Back returns to the introduction window "frmtxt", and Exit asks before
 * ending the program.
 */
#include "core/windows/frmenu.h"
#include "core/hooks.h"
#include "core/state.h"
#include "core/windows/formsize.h"
#include "core/windows/frmKARV.h"
#include "core/windows/screenparts.h"
#include "ise/windows/fmISEcli.h"
#include "ph/windows/frmDsply.h"
#include "ph/windows/frmPHSe.h"
#include "platform/prompts.h"

namespace core {

namespace {
// The design tops of rows 0..5, in twips. Arrange may move the rows to other tops.
const int kDesignTops[6] = {1200, 1965, 2760, 3600, 4365, 5160};
// Row 2's label is taller (735 twips against 615), so its caption has room to wrap.
int labelHeight(int i) { return i == 2 ? 735 : 615; }
}

frmenu::frmenu()
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowColour(this, qRgb(0x00, 0x00, 0x80));
    setFont(designFont(QStringLiteral("MS Sans Serif"), 8.25, true));

    labmnu = new QLabel(QStringLiteral("Main Menu"), this);
    placeTwips(labmnu, 2040, 360, 5055, 615);
    labmnu->setAlignment(Qt::AlignCenter);
    labmnu->setFont(designFont(QStringLiteral("MS Sans Serif"), 24, true));
    labmnu->setStyleSheet(QStringLiteral("color: #000080; background: #c0c0c0;"));

    const QFont buttonFont = designFont(QStringLiteral("MS Sans Serif"), 13.5, true);
    for (int i = 0; i < 6; ++i) {
        auto* b = new QPushButton(this);
        placeTwips(b, 4920, kDesignTops[i], 3975, 615);
        b->setFont(buttonFont);
        // Each lambda captures its own row index, so one handler serves all six buttons.
        connect(b, &QPushButton::clicked, this, [this, i] { cmdSub_Click(i); });
        cmdSub[std::size_t(i)] = b;

        auto* l = new QLabel(this);
        placeTwips(l, 480, kDesignTops[i], 4215, labelHeight(i));
        l->setWordWrap(true);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        l->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
        LABTITAL[std::size_t(i)] = l;
    }
    cmdback = new QPushButton(QStringLiteral("Back"), this);
    placeTwips(cmdback, 3000, 5880, 1215, 375);
    cmdback->setStyleSheet(QStringLiteral("background: #c0c0ff;"));
    connect(cmdback, &QPushButton::clicked, this, &frmenu::cmdback_Click);
    cmdexit = new QPushButton(QStringLiteral("Exit"), this);
    placeTwips(cmdexit, 4920, 5880, 1215, 375);
    cmdexit->setStyleSheet(QStringLiteral("background: #ffff80;"));
    connect(cmdexit, &QPushButton::clicked, this, &frmenu::cmdexit_Click);
}

void frmenu::onLoad() { SizeFormToScreen(this, 0.82f); }

// Only the first m.count rows are moved and given captions. The hidden list is applied before the
// shown list, so an index that is in both ends up visible.
void frmenu::Arrange(const MenuLayout& m)
{
    setWindowTitle(m.caption);
    labmnu->setText(m.title);
    for (int i = 0; i < m.count; ++i) {
        const auto k = std::size_t(i);
        placeTwips(cmdSub[k], m.buttonLeft[k], m.tops[k], 3975, 615);
        placeTwips(LABTITAL[k], m.labelLeft, m.tops[k], 4215, labelHeight(i));
        cmdSub[k]->setText(m.buttonCaptions[k]);
        LABTITAL[k]->setText(m.labelCaptions[k]);
    }
    for (int i : m.hidden) {
        cmdSub[std::size_t(i)]->setVisible(false);
        LABTITAL[std::size_t(i)]->setVisible(false);
    }
    for (int i : m.shown) {
        cmdSub[std::size_t(i)]->setVisible(true);
        LABTITAL[std::size_t(i)]->setVisible(true);
    }
}

// Opening a name that is not registered does nothing, and the dispatch after it still runs.
void frmenu::open(const QString& name)
{
    // A screen that cannot be loaded is passed over; the dispatch goes on.
    if (plat::windows().isRegistered(name))
        plat::windows().showModeless(name);
}

// The menu is hidden, not unloaded, so its arranged captions stay for its next showing.
void frmenu::hideMenu() { plat::windows().hide(formName()); }

void frmenu::cmdSub_Click(int index)
{
    // The captions are read live, so the chosen action follows whatever layout Arrange last set.
    std::array<QString, 6> captions;
    for (std::size_t i = 0; i < 6; ++i)
        captions[i] = cmdSub[i]->text();
    State& s = state();
    NavigationState& nav = s.nav;
    const MenuAction action = menuActionFor(index, captions, nav.PhMode);
    if (action == MenuAction::None)
        return;
    // A refusal shows its message and returns before any navigation field changes.
    if (const auto refusal = channelRefusal(action, s.hw)) {
        plat::prompts().message({*refusal, QString(), plat::Buttons::Ok, plat::Answer::Ok, plat::Icon::None});
        return;
    }
    auto& registry = plat::FormRegistry::instance();
    const QString target = targetFormOf(action);

    switch (action) {
    case MenuAction::IseIntroduction:
    case MenuAction::PhIntroduction:
        // The introduction opens only when its file is read. On failure nothing is shown, and in
        // either case the menu stays visible with no navigation changes.
        if (const auto text = readIntroductionText(s.paths.TextFolder + introductionFileName(action)))
            ShowTextViewer(*text);
        return;

    case MenuAction::IseCalibration:
        if (!phCalibrationInMemory())
            LoadLatestPhCalibration();
        // MethodIndex follows MethodTitles: 0 Calibration, 1 Direct Potentiometry, 2 and 3 the two
        // additions, 4 Selectivity, 5 Conversion, 6 Activity, 7 pH Measurement.
        nav.MethodIndex = 0;
        nav.IseStage[1] = 1;
        break;

    case MenuAction::PhCalibration:
        if (!phCalibrationInMemory())
            LoadLatestPhCalibration();
        nav.MethodIndex = 7;
        nav.PhStage[1] = 1;
        // The set-up window is arranged for pH calibration before it is opened.
        if (auto* setup = registry.get<ph::frmPHSe>(target))
            setup->ArrangeAsPhCalibration();
        break;

    case MenuAction::PhMeasurement:
        nav.MethodIndex = 7;
        nav.PhStage[2] = 1;
        if (!phCalibrationInMemory()) {
            LoadLatestPhCalibration();
            // The buffer labels are shown only when a stored calibration was just loaded into
            // memory.
            if (auto* display = registry.get<ph::frmDsply>(target))
                display->ShowBufferLabels();
        }
        // The interface link is started before the display window opens.
        hooks().startInterfaceLink();
        break;

    case MenuAction::Potentiometry: {
        nav.MethodIndex = 1;
        nav.ReturnFlag = 0; // no new calibration waits
        auto* cal = registry.get<ise::fmISEcli>(target);
        if (cal) {
            // The message label's font and place are set before the window is shown.
            cal->lblmsg->setFont(designFont(QStringLiteral("MS Sans Serif"), 18, true));
            placeTwips(cal->lblmsg, 1080, 1920, 7575, 2295);
        }
        if (!phCalibrationInMemory())
            LoadLatestPhCalibration();
        open(target);
        hideMenu();
        // Set after the window is shown, so they replace whatever its showing set.
        if (cal && registry.find(target) == cal) {
            cal->mnuFile[0]->setEnabled(true);
            cal->mnuFile[4]->setEnabled(false);
            cal->mnuOption->setEnabled(false);
            cal->mnuLinear->setEnabled(false);
            cal->mnuNonLinear->setEnabled(false);
            cal->mnuRgrsCli->setEnabled(false);
            cal->mnupoten->setEnabled(false);
            cal->mnuRecording->setEnabled(false);
            cal->mnuFile[2]->setEnabled(true);
            cal->mnuFile[1]->setEnabled(true);
        }
        return;
    }

    case MenuAction::PhRecording:
        nav.MethodIndex = 7;
        nav.PhStage[3] = 1;
        if (!phCalibrationInMemory())
            LoadLatestPhCalibration();
        break;

    case MenuAction::StandardAddition:
    case MenuAction::SampleAddition:
        // The menu stays shown behind the addition screen and the set-up it may open.
        if (s.ise.ElectrodeSlope == 0.0f) {
            const plat::Answer a = plat::prompts().message(
                {kNoCalibrationQuestion, QString(), plat::Buttons::YesNo, plat::Answer::Yes, plat::Icon::None});
            if (a == plat::Answer::Yes) {
                nav.MethodIndex = 0;
                open(targetFormOf(MenuAction::IseCalibration));
                return;
            }
        }
        nav.MethodIndex = action == MenuAction::StandardAddition ? 2 : 3;
        open(target);
        return;

    case MenuAction::Conversion: nav.MethodIndex = 5; break;
    case MenuAction::Selectivity: nav.MethodIndex = 4; break;
    case MenuAction::ActivityCoefficients: nav.MethodIndex = 6; break;
    // MethodIndex is left as it was for this action.
    case MenuAction::IseRecording: break; // the set-up's own load chooses its layout
    case MenuAction::None: return;
    }
    // Every action that breaks out of the switch opens its target and then hides the menu.
    open(target);
    hideMenu();
}

void frmenu::cmdback_Click()
{
    // The introduction window is shown before the menu unloads itself.
    plat::windows().showModeless(QStringLiteral("frmtxt"));
    unloadSelf();
}

void frmenu::cmdexit_Click()
{
    // The program ends only when the user confirms.
    if (confirmExit())
        EndProgram();
}

// Registers the window under its class name, the name that formName() and hideMenu use.
PELLARO_REGISTER_FORM(frmenu);

} // namespace core
