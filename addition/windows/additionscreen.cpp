/*
 * Shows one known-addition method as a Qt window over a KnownAddition model. build places every
 * control in twips, with at() choosing between the sample-addition and standard-addition
 * positions. Edits, Enter keys, clicks and the ion list go to the model, and refresh then copies
 * the model's texts, colours, ion, verdict and focus back into the widgets, with m_refreshing
 * guarding against echoes. A Yes to Calculate's save question emits saveRequested, and
 * AddResultRow picks a quick-save file when none is set and appends a tab-separated row to the
 * shared data table. The menus, the on-line reading dialog and the header values tie the screen to
 * the table windows and the calibration set-up.
 */
#include "addition/windows/additionscreen.h"
#include "addition/windows/frmSampa.h"
#include "addition/windows/frmStanad01.h"
#include "core/fileerror.h"
#include "core/numtext.h"
#include "core/state.h"
#include "core/tables.h"
#include "link/averagesetting.h"
#include "link/linkservice.h"
#include "core/hooks.h"
#include "core/textline.h"
#include "platform/surface.h"
#include "platform/prompts.h"
#include "platform/system.h"
#include "platform/qt/qtprompts.h"
#include "platform/qt/typedkey.h"
#include "tables/windows/frmQSave.h"

#include <QFileInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QMenuBar>

namespace addition {

namespace {

constexpr QRgb kDarkBlue = qRgb(0x00, 0x00, 0x80);
constexpr QRgb kGrey = qRgb(0xC0, 0xC0, 0xC0);
constexpr QRgb kCyan = qRgb(0x00, 0xFF, 0xFF);
constexpr QRgb kLightYellow = qRgb(0xFF, 0xFF, 0x80);
constexpr QRgb kWhite = qRgb(0xFF, 0xFF, 0xFF);

// The background goes into the Window, Base and Button roles, so the same call colours labels,
// line edits and check boxes. Auto-fill makes a label paint its own background.
void setColours(QWidget* w, QRgb background, QRgb text)
{
    QPalette pal = w->palette();
    // Buttons (the input-mode check boxes) fill with the button colour.
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::Button})
        pal.setColor(role, QColor::fromRgb(background));
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        pal.setColor(role, QColor::fromRgb(text));
        // A disabled control reads as disabled.
        pal.setColor(QPalette::Disabled, role, QColor(0x80, 0x80, 0x80));
    }
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

} // namespace

// The page under the menu bar must exist before build, because every control is made as a child of
// it.
AdditionScreen::AdditionScreen(Method m) : BareScreen(differences(m).caption), m_model(m)
{
    // The controls' places are measured from below the menu bar.
    m_page = core::addPageBelowMenuBar(findChild<QMenuBar*>());
    build();
    buildMenus();
    m_model.handOverToCalibration = [this] { handOver(); };
    // The operator sees the result and its verdict before deciding to save it.
    m_model.resultShown = [this] { refresh(); };
    m_model.writesShown = [this] { refresh(); };
    // Saving is started through a signal, so the row is added once Calculate_Click has refreshed
    // the screen.
    connect(this, &AdditionScreen::saveRequested, this, &AdditionScreen::AddResultRow);
}

void AdditionScreen::build()
{
    const bool s = m_model.method() == Method::SampleAddition;
    // at(sample, standard) returns the first value on the sample-addition screen and the second on
    // the standard-addition screen.
    auto at = [s](int sample, int standard) { return s ? sample : standard; };
    core::setWindowColour(this, kDarkBlue);
    const QFont labelFont = core::designFont(QStringLiteral("MS Sans Serif"), 8.25, true);

    auto label = [&](const QString& text, int left, int top, int width) {
        auto* l = new QLabel(text, m_page);
        l->setFont(labelFont);
        setColours(l, kGrey, qRgb(0, 0, 0));
        placeTwips(l, left, top, width, 285);
        return l;
    };
    auto heading = [&](const QString& text, int left, int top, int width) {
        auto* l = new QLabel(text, m_page);
        l->setFont(core::designFont(QStringLiteral("MS Sans Serif"), 9.75, true));
        setColours(l, kDarkBlue, kCyan);
        placeTwips(l, left, top, width, 285);
    };
    auto box = [&](int k, int left, int top, int width) {
        auto* b = new QLineEdit(m_page);
        b->setObjectName(QStringLiteral("txtbox%1").arg(k));
        b->setFrame(false);
        // Box 12 alone uses a different font from the other boxes.
        b->setFont(k == 12 ? core::designFont(QStringLiteral("MS Serif"), 8.25, true) : labelFont);
        setColours(b, kWhite, qRgb(0, 0, 0));
        placeTwips(b, left, top, width, 285);
        b->installEventFilter(this);
        // QLineEdit::textEdited fires only for the user's own edits, not for setText, so refresh
        // writing a box does not reach the model as an edit.
        connect(b, &QLineEdit::textEdited, this, [this, k](const QString& t) { txtbox_Change(k, t); });
        m_ui.txtbox[std::size_t(k)] = b;
    };

    auto* title = new QLabel(differences(m_model.method()).title, m_page);
    title->setFont(core::designFont(QStringLiteral("Arial"), 18, true));
    setColours(title, kGrey, kDarkBlue);
    placeTwips(title, at(2760, 2280), 240, at(4455, 5415), 495);

    heading(QStringLiteral("Sample"), 120, 960, 1200);
    heading(m_model.diff().slopeHeading, 3240, 960, 2000);

    // Box 0 comes first in the keyboard order, so it is made first.
    const int rowSample = at(1680, 1800);
    label(QStringLiteral("Volume"), 960, rowSample, 1200);
    box(0, at(2280, 1680), rowSample, 600);
    label(QStringLiteral("mL"), at(2880, 2400), rowSample, 330);

    label(m_model.diff().ionLabel, 960, 1320, 1200);
    m_ui.cmbIon = new QComboBox(m_page);
    m_ui.cmbIon->setEditable(false);
    m_ui.cmbIon->setFont(labelFont);
    m_ui.cmbIon->addItems(QStringList(core::state().ions.IonNames.begin(), core::state().ions.IonNames.end()));
    // The ion list starts with no entry; refresh then selects the model's ion, or leaves it empty
    // when the model has none.
    m_ui.cmbIon->setCurrentIndex(-1);
    m_ui.cmbIon->installEventFilter(this);
    placeTwips(m_ui.cmbIon, 2280, 1320, 900, 315);
    // QComboBox::activated fires only on the user's choice, so refresh setting the index does not
    // run cmbIon_Click again.
    connect(m_ui.cmbIon, &QComboBox::activated, this, &AdditionScreen::cmbIon_Click);
    label(QStringLiteral("Slope"), 3240, 1320, 1000);
    box(11, at(4320, 4440), 1320, 735);
    label(QStringLiteral("mV/dec"), 5160, 1320, 800);
    // The placeholder text is replaced by the calibration date on the first refresh.
    m_ui.Label28 = label(QStringLiteral("10/01/1998 hh:mm"), at(6120, 6000), 1320, 1650);
    box(12, at(7920, 7680), 1320, 495);
    label(QStringLiteral("°C"), at(8400, 8280), 1320, 240);
    box(13, at(8640, 8520), 1320, 495);
    label(QStringLiteral("°F"), 9120, 1320, 240);

    label(QStringLiteral("Expected Concentration"), at(3240, 2760), rowSample, 2100);
    box(3, at(5400, 4920), rowSample, 735);
    label(QStringLiteral("ppm"), at(6120, 5760), rowSample, 360);
    box(4, at(6480, 6120), rowSample, 855);
    label(QStringLiteral("mol/L"), at(7320, 7080), rowSample, 560);
    box(1, at(7920, 7680), rowSample, 495);
    label(QStringLiteral("°C"), at(8400, 8280), rowSample, 240);
    box(2, at(8640, 8520), rowSample, 495);
    label(QStringLiteral("°F"), 9120, rowSample, 240);

    heading(QStringLiteral("Standard"), 120, at(2160, 2280), 1200);
    const int rowSuggest = at(2520, 2640);
    label(m_model.diff().suggestVolumeLabel, 960, rowSuggest, 2100);
    box(5, at(3120, 2640), rowSuggest, 855);
    label(QStringLiteral("mL"), at(3960, 3360), rowSuggest, 330);
    label(QStringLiteral("Suggest Concentration"), at(4320, 3720), rowSuggest, 2300);
    box(6, at(6720, 6480), rowSuggest, 855);
    label(QStringLiteral("ppm"), at(7560, 7440), rowSuggest, 360);
    box(7, 7920, rowSuggest, 975);
    label(QStringLiteral("mol/L"), 8880, rowSuggest, 560);

    const int rowActual = at(2880, 3000);
    label(m_model.diff().actualVolumeLabel, 960, rowActual, 2100);
    box(8, at(3120, 2640), rowActual, 855);
    label(QStringLiteral("mL"), at(3960, 3360), rowActual, 330);
    label(m_model.diff().actualConcentrationLabel, at(4320, 3720), rowActual, 2300);
    box(9, at(6720, 6480), rowActual, 855);
    label(QStringLiteral("ppm"), at(7560, 7440), rowActual, 360);
    box(10, 7920, rowActual, 975);
    label(QStringLiteral("mol/L"), 8880, rowActual, 560);

    auto* frame = new QLabel(QStringLiteral("Electrode Potential"), m_page);
    frame->setObjectName(QStringLiteral("Potential"));
    frame->setFont(labelFont);
    frame->setFrameShape(QFrame::Box);
    frame->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setColours(frame, kDarkBlue, kCyan);
    placeTwips(frame, 120, at(3480, 3600), 9255, 1320);
    const int rowE1 = at(3840, 4080);
    const int rowE2 = at(4320, 4440);
    const QString inputs[2] = {QStringLiteral("Keyboard Input"), QStringLiteral("On Line Reading")};
    for (int i = 0; i < 2; ++i) {
        auto* c = new QCheckBox(inputs[i], m_page);
        c->setFont(labelFont);
        setColours(c, kGrey, qRgb(0, 0, 0));
        placeTwips(c, 2160, i == 0 ? rowE1 : rowE2, 2000, 285);
        m_ui.chkInput[std::size_t(i)] = c;
        // Only the user's click reaches chkInput_Click; setChecked from code does not emit
        // clicked.
        connect(c, &QCheckBox::clicked, this, [this, i] { chkInput_Click(i); });
    }
    m_ui.lblFirstPotential = label(m_model.diff().firstPotentialText, at(5040, 4800), rowE1, 1700);
    box(14, at(6840, 6960), rowE1, 855);
    label(QStringLiteral("mV"), at(7800, 7920), rowE1, 330);
    m_ui.lblSecondPotential = label(m_model.diff().secondPotentialText, at(5040, 4800), rowE2, 1700);
    box(15, at(6840, 6960), rowE2, 855);
    label(QStringLiteral("mV"), at(7800, 7920), rowE2, 330);

    heading(QStringLiteral("Results"), 120, at(5040, 5280), 1200);
    const int rowResult = at(5280, 5400);
    label(QStringLiteral("Actual Sample Concentration"), at(3000, 3120), rowResult, 3000);
    box(16, at(6480, 6720), rowResult, 1035);
    label(QStringLiteral("ppm"), 7560, rowResult, 360);
    box(17, 7920, rowResult, 975);
    label(QStringLiteral("mol/L"), 8880, rowResult, 560);

    m_ui.cmdCalculate = new QPushButton(QStringLiteral("Calculate"), m_page);
    m_ui.cmdCalculate->setObjectName(s ? QStringLiteral("cmdsmrslt0") : QStringLiteral("cmdstrslt0"));
    m_ui.cmdCalculate->setFont(core::designFont(QStringLiteral("MS Sans Serif"), 13.5, true));
    // The guided entry ends with the focus here, so Enter calculates.
    plat::pressOnEnter(m_ui.cmdCalculate);
    placeTwips(m_ui.cmdCalculate, 960, at(5400, 5520), at(1815, 1935), 495);
    connect(m_ui.cmdCalculate, &QPushButton::clicked, this, &AdditionScreen::Calculate_Click);

    QLabel* commentLabel = label(QStringLiteral("Comment"), at(3000, 3120), 5760, 900);
    m_ui.labcomet = new QLabel(m_page);
    m_ui.labcomet->setFont(labelFont);
    m_ui.labcomet->setWordWrap(true);
    setColours(m_ui.labcomet, kWhite, qRgb(0, 0, 0));
    // The height comes from the model's verdict height, and refresh places the field again
    // whenever that height changes.
    placeTwips(m_ui.labcomet, at(3960, 4200), 5760, 5000, m_model.verdictHeight());

    // The screen's questions and warnings (the save question, the temperature
    // warning, "Some of the data have been changed") stand clear of the result,
    // the comment row and its verdict.
    plat::setKeepClearOfPrompts(this, {m_ui.txtbox[16], m_ui.txtbox[17], commentLabel, m_ui.labcomet});

    // A box ends where the unit after it begins, so the unit reads whole.
    for (QLineEdit* b : m_ui.txtbox)
        for (QLabel* l : m_page->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
            if (l->y() == b->y() && l->x() > b->x() && l->x() < b->x() + b->width())
                b->resize(l->x() - b->x(), b->height());

    // The suggestions and the results are the screen's to write: the user reads
    // them, and the Tab key goes from one input to the next as the screen shows them.
    QList<QWidget*> keyboardOrder{m_ui.cmbIon, m_ui.chkInput[0], m_ui.chkInput[1], m_ui.cmdCalculate};
    // The suggestion boxes (5, 6 and 7) and the result boxes (16 and 17) become readouts and stay
    // out of the Tab chain; every other box, the ion list, the check boxes and Calculate join it.
    for (int k = 0; k < kBoxCount; ++k) {
        if (k == 5 || k == 6 || k == 7 || k == 16 || k == 17)
            plat::makeReadout(m_ui.txtbox[std::size_t(k)]);
        else
            keyboardOrder << m_ui.txtbox[std::size_t(k)];
    }
    plat::chainInVisualOrder(keyboardOrder);
}

void AdditionScreen::onLoad()
{
    BareScreen::onLoad();
    // Both input modes may be unticked later; only the opening ticks "Keyboard Input".
    m_ui.chkInput[0]->setChecked(true);
    m_ui.chkInput[1]->setChecked(false);
    // open moves the model's focus, so the refresh below sets it once more, to the same control
    // chosen here.
    m_model.open();
    // The window opens with the focus where the guided entry starts: box 0, or the
    // slope box or the ion list when the opening asks for them first.
    if (m_model.firstInTabOrder() == 11)
        m_ui.txtbox[11]->setFocus();
    else if (m_model.firstInTabOrder() == kFocusIonList)
        m_ui.cmbIon->setFocus();
    else
        m_ui.txtbox[0]->setFocus();
    refresh();
}

void AdditionScreen::refresh()
{
    m_refreshing = true;
    for (int k = 0; k < kBoxCount; ++k) {
        QLineEdit* b = m_ui.txtbox[std::size_t(k)];
        // A box is rewritten only when its text differs, so a box the user is typing in keeps its
        // cursor.
        if (b->text() != m_model.text(k))
            b->setText(m_model.text(k));
        // Every box is coloured afresh from its yellow flag; this also replaces the colours set by
        // showSampleTemperature.
        setColours(b, m_model.yellow(k) ? kLightYellow : kWhite, qRgb(0, 0, 0));
    }
    // The model's ion index is the list's row, and -1 clears the selection.
    if (m_ui.cmbIon->currentIndex() != m_model.ion())
        m_ui.cmbIon->setCurrentIndex(m_model.ion());
    m_ui.Label28->setText(m_model.calibrationDate());
    m_ui.labcomet->setText(m_model.verdict());
    placeTwips(m_ui.labcomet, m_model.method() == Method::SampleAddition ? 3960 : 4200, 5760, 5000,
               m_model.verdictHeight());
    // The input-mode check boxes follow the model's flag, which enterStandardPpm and
    // enterStandardMolar set.
    for (QCheckBox* c : m_ui.chkInput)
        c->setEnabled(m_model.inputModeEnabled());
    // Only a step moves the focus; a click or a typed key leaves it where the user put it.
    if (m_model.takeFocusMove()) {
        const int f = m_model.focus();
        if (f >= 0)
            m_ui.txtbox[std::size_t(f)]->setFocus();
        else if (f == kFocusCalculate)
            m_ui.cmdCalculate->setFocus();
        else if (f == kFocusIonList)
            m_ui.cmbIon->setFocus();
    }
    m_refreshing = false;
}

void AdditionScreen::txtbox_KeyPress(int k, int code)
{
    m_model.keyPress(k, code);
    // Only Enter runs a step that may change other boxes, so other keys leave the widgets alone.
    if (code == 13)
        refresh();
}

void AdditionScreen::txtbox_Change(int k, const QString& text)
{
    // Text set during a refresh or by showSampleTemperature is not handed back to the model.
    if (m_refreshing)
        return;
    m_model.edit(k, text);
    refresh();
}

void AdditionScreen::txtbox_Click(int k)
{
    m_model.click(k);
    refresh();
}

void AdditionScreen::cmbIon_Click(int index)
{
    m_model.chooseIon(index);
    refresh();
}

void AdditionScreen::cmbIon_KeyPress(int code)
{
    m_model.ionKeyPress(code);
    refresh();
}

void AdditionScreen::Calculate_Click()
{
    // The refresh runs whether or not the result is to be saved, so a refused calculation still
    // shows its focus move and message state.
    const bool save = m_model.calculate();
    refresh();
    if (save)
        emit saveRequested();
}

bool AdditionScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        // A code of 0 means a key that typed no character; such a key passes on unhandled.
        const int code = plat::typedCharacter(static_cast<QKeyEvent*>(event));
        if (watched == m_ui.cmbIon) {
            // Only standard addition handles keys in the ion list itself, and it swallows them;
            // sample addition lets the list handle them.
            if (m_model.method() == Method::StandardAddition && code != 0) {
                cmbIon_KeyPress(code);
                return true;
            }
            return plat::Form::eventFilter(watched, event);
        }
        for (int k = 0; k < kBoxCount; ++k) {
            if (watched != m_ui.txtbox[std::size_t(k)] || code == 0)
                continue;
            txtbox_KeyPress(k, code);
            // Enter is the box's step; every other character still reaches the box.
            return code == 13;
        }
    } else if (event->type() == QEvent::MouseButtonPress) {
        // The press is still passed on after the click is handled, so the box also takes the click
        // and places its cursor.
        for (int k = 0; k < kBoxCount; ++k)
            if (watched == m_ui.txtbox[std::size_t(k)])
                txtbox_Click(k);
    }
    return plat::Form::eventFilter(watched, event);
}

void AdditionScreen::handOver()
{
    // The series ends here: its rows are settled before the set-up takes over.
    if (!tables::SettleDataTable()) {
        core::state().nav.ReturnFlag = 0;
        core::state().nav.MethodIndex = 2;
        return;
    }
    plat::windows().unload(QStringLiteral("frmQSave"));
    plat::windows().showModeless(QStringLiteral("frmsetup"));
}

void AdditionScreen::mnuBack_Click()
{
    // A table that cannot be settled keeps the screen open; otherwise the stage arrays and the
    // active form number are reset before the base class leaves.
    if (!settleDataTable())
        return;
    core::State& st = core::state();
    st.nav.IseStage.fill(0);
    st.nav.PhStage.fill(0);
    st.table.TableInUse = 0;
    st.nav.ActiveFormNumber = 0;
    plat::windows().unload(QStringLiteral("frmQSave"));
    BareScreen::mnuBack_Click();
}

std::array<QString, 5> AdditionScreen::headerValues() const
{
    const int ion = m_model.ion();
    const auto& names = core::state().ions.IonNames;
    // The values are the calibration date, slope, calibration °C and °F, and the ion name; the
    // name is empty while no ion, or no named ion, is chosen.
    return {m_model.calibrationDate(), m_model.text(11), m_model.text(12), m_model.text(13),
            ion >= 0 && ion < int(names.size()) ? names[std::size_t(ion)] : QString()};
}

void AdditionScreen::buildMenus()
{
    const bool s = m_model.method() == Method::SampleAddition;
    auto* bar = findChild<QMenuBar*>();
    QMenu* file = bar->actions().first()->menu();
    auto& f = m_ui.mnuFile;
    f[0] = new QAction(QStringLiteral("&New"), file);
    // New, Open and Save go in before the Close item that already exists, which becomes entry 3 of
    // the File array.
    file->insertAction(mnuClose, f[0]);
    QMenu* open = new QMenu(QStringLiteral("&Open"), file);
    m_ui.mnuOpenTable = open->addAction(QStringLiteral("&Data Table"));
    f[1] = file->insertMenu(mnuClose, open);
    QMenu* save = new QMenu(QStringLiteral("&Save"), file);
    m_ui.mnuSaveTable = save->addAction(s ? QStringLiteral("&Data Table") : QStringLiteral("Data T&able"));
    f[2] = file->insertMenu(mnuClose, save);
    f[3] = mnuClose;
    QMenu* print = file->addMenu(QStringLiteral("&Print"));
    m_ui.mnuPrint[0] = print->addAction(QStringLiteral("Sc&reen"));
    m_ui.mnuPrint[1] = print->addAction(QStringLiteral("Data &Table"));
    f[4] = print->menuAction();
    // No printing starts from these screens.
    f[4]->setEnabled(false);
    f[5] = file->addAction(s ? QStringLiteral("E&xit") : QStringLiteral("&Exit"));

    QMenu* option = new QMenu(QStringLiteral("Opt&ion"), bar);
    m_ui.mnuOption[0] = option->addAction(QStringLiteral("&Average Setting"));
    m_ui.mnuOption[1] = option->addAction(QStringLiteral("&Edit ASD"));
    // Edit ASD is made but kept hidden.
    m_ui.mnuOption[1]->setVisible(false);
    m_ui.mnuOption[2] = option->addAction(QStringLiteral("&View Data Table"));
    bar->insertMenu(mnuBack, option);

    // Only New (0) and Exit (5) are wired through mnuFile_Click; Open and Save connect straight to
    // their own handlers.
    for (int i : {0, 5})
        connect(f[std::size_t(i)], &QAction::triggered, this, [this, i] { mnuFile_Click(i); });
    connect(m_ui.mnuOpenTable, &QAction::triggered, this, &AdditionScreen::mnuOpen_Click);
    connect(m_ui.mnuSaveTable, &QAction::triggered, this, &AdditionScreen::mnuSave_Click);
    for (int i : {0, 2})
        connect(m_ui.mnuOption[std::size_t(i)], &QAction::triggered, this, [this, i] { mnuOption_Click(i); });
}

void AdditionScreen::mnuFile_Click(int index)
{
    switch (index) {
    case 0: // New
        // New settles the running series first; refusing to settle leaves the boxes as they were.
        if (!settleDataTable())
            return;
        plat::windows().unload(QStringLiteral("frmQSave"));
        m_model.clearForNew();
        refresh();
        break;
    case 1:
        mnuOpen_Click();
        break;
    case 2:
        mnuSave_Click();
        break;
    case 3:
        mnuBack_Click();
        break;
    case 5:
        core::ExitWithQuestion();
        break;
    default:
        break;
    }
}

void AdditionScreen::mnuOpen_Click()
{
    // The series is settled first; only rows read whole replace it, and a cancelled
    // or refused Open leaves its rows and their unsaved state as they were.
    tables::OpenDataTableOverSeries();
}

void AdditionScreen::mnuSave_Click()
{
    // The series ends only once its rows are in a file: a cancelled or failed save
    // keeps it, so leaving the screen still asks.
    if (!tables::SaveDataTable())
        return;
    core::State& st = core::state();
    st.table.endSeries();
}

void AdditionScreen::mnuOption_Click(int index)
{
    if (index == 0) {
        lnk::AverageSetting();
    } else if (index == 2) {
        plat::windows().showModeless(QStringLiteral("frmQSave"));
        if (auto* table = plat::FormRegistry::instance().findAs<tables::frmQSave>(QStringLiteral("frmQSave"))) {
            table->PrepareForViewing(22);
        }
    }
}

bool AdditionScreen::settleDataTable()
{
    core::DataTableState& t = core::state().table;
    // Only a table with a series in use (TableInUse 1) needs settling; in any other state the
    // caller may go on at once.
    if (t.TableInUse != 1)
        return true;
    if (!tables::SettleDataTable())
        return false;
    t.endSeries();
    return true;
}

// The file the table is rewritten into after every numbered row. False when the
// row is not to be added.
bool AdditionScreen::chooseQuickSaveFile()
{
    core::State& st = core::state();
    // The extension follows the method: .smt for sample addition, .sdt for standard addition.
    const QString ext = m_model.method() == Method::SampleAddition ? QStringLiteral(".smt") : QStringLiteral(".sdt");
    plat::FileRequest req;
    req.filter = QStringLiteral("All Data(*%1)|*%1").arg(ext);
    req.folder = st.paths.DialogFolder;
    req.fileName = QStringLiteral("*") + ext;
    auto failed = [&](const QString& name) {
        core::showFileError(core::fileErrorOf(QFileDevice::OpenError), QStringLiteral("Saving"), name,
                            plat::kAppTitle);
        st.table.QuickSavePath.clear();
        return false;
    };
    for (;;) {
        const plat::FileReply reply = plat::prompts().saveFile(req);
        // A cancelled dialog still lets the row be added, with the not-saved path recorded and no
        // pending write.
        if (!reply.accepted) {
            st.table.QuickSavePath = QString::fromLatin1(core::kNotSavedPath);
            st.table.QuickSaveFailed = 0;
            return true;
        }
        if (reply.path.isEmpty())
            return failed(reply.path);
        // The name is kept as chosen: on this file system case makes a different file.
        QString path = reply.path;
        // A name without a dot gets the method's extension: "run1" becomes "run1.smt", while
        // "run1.txt" stays as it is.
        if (!QFileInfo(path).fileName().contains(QLatin1Char('.')))
            path += ext;
        const QFileInfo info(path);
        if (info.isDir())
            return failed(path);
        // If the user declines to replace an existing file, the dialog opens again on the name
        // just chosen.
        if (info.exists()) {
            if (!plat::askReplaceFile(path)) {
                req.fileName = path;
                continue;
            }
        }
        st.table.QuickSavePath = path;
        // Chosen, not yet written: the file holds the rows only once a quick save wrote them.
        st.table.QuickSaveFailed = 1;
        return true;
    }
}

QString AdditionScreen::ResultRowText(int number) const
{
    QStringList cells;
    // The cells are the row number, an empty cell and the time of day, then the texts on show in
    // boxes 1, 2, 0, 8, 9, 10, 14, 15, 16 and 17, taken from the widgets.
    cells << core::shortNumber(float(number)) << QString() << core::formatDateTime(plat::now(), u"hh:mm");
    for (int k : {1, 2, 0, 8, 9, 10, 14, 15, 16, 17})
        cells << m_ui.txtbox[std::size_t(k)]->text();
    // A typed cell stays one Tab-free cell of one line.
    for (QString& c : cells)
        c = core::oneLine(c).replace(QLatin1Char('\t'), QLatin1Char(' '));
    return cells.join(QLatin1Char('\t'));
}

void AdditionScreen::AddResultRow()
{
    core::State& st = core::state();
    // Rows already in the table (opened, or kept by an earlier Save) stay; the new
    // series goes in front of the empty last row like every later row.
    if (st.table.QuickSavePath.isEmpty() && !chooseQuickSaveFile())
        return;
    st.table.TableInUse = 1;
    m_ui.mnuPrint[1]->setEnabled(true);
    const QString table = QStringLiteral("frmQSave");
    tables::DataTable& t = tables::dataTable();
    // A file viewed in the table window gives way to the series the row belongs to.
    if (auto* window = plat::FormRegistry::instance().findAs<tables::frmQSave>(table))
        window->BackToSeries();
    // The number is one less than the row count, taken before the row is added.
    const QString row = ResultRowText(t.rows() - 1);
    // Sample addition adds the row before showing the table window, standard addition after it.
    if (m_model.method() == Method::SampleAddition) {
        t.addRow(row);
        plat::windows().showModeless(table);
    } else {
        plat::windows().showModeless(table);
        t.addRow(row);
    }
    // Beyond 23 rows, the view scrolls down by one row for each row added.
    if (t.rows() > 23)
        t.setTopRow(t.topRow() + 1);
    plat::windows().showModal(QStringLiteral("frmMsg"));
    // The first sample number cancelled: no row, no file written, nothing to
    // settle when the screen is left; the next row asks for a file again.
    if (t.fileRowCount() == 0 && st.table.QuickSaveFailed == 1) {
        st.table.TableInUse = 0;
        st.table.QuickSavePath.clear();
    }
}

void AdditionScreen::chkInput_Click(int index)
{
    // The guard lets unticking the other box happen without its own handler running.
    if (m_checking)
        return;
    QCheckBox* box = m_ui.chkInput[std::size_t(index)];
    // Unticking a box leaves both unticked; only a tick clears the other box.
    if (!box->isChecked())
        return;
    m_checking = true;
    m_ui.chkInput[std::size_t(1 - index)]->setChecked(false);
    m_checking = false;
    if (index == 1)
        takeOnLinePair();
}

void AdditionScreen::takeOnLinePair()
{
    core::State& st = core::state();
    const bool sample = m_model.method() == Method::SampleAddition;
    // The dialog's top differs by method, and is offset by the window's position unless the form
    // is at full size.
    const int top = sample ? 4400 : 4420;
    ise::frmPtset* d = ise::frmPtset::load();
    d->setClient(this);
    if (st.screen.FormSizeFraction == 1.0f)
        d->PlaceAt(350, top);
    else
        d->PlaceAt(x() * plat::kTwipsPerPixel + 350, y() * plat::kTwipsPerPixel + top);
    auto prompt = [&](const QString& text) {
        // With an ASD setting above 0 the prompt asks only for Ok; otherwise it asks to wait for a
        // stable reading.
        if (st.hw.ASD > 0)
            d->SetPrompt(text + QStringLiteral(" then click on 'Ok'"), 0);
        else
            d->SetPrompt(text + QStringLiteral(" when the reading is stable, click on 'OK'."));
    };
    // The link is stopped only when it is running, and the temperature boxes lose the dialog's
    // colours whether the pair ended early or not.
    auto finish = [&] {
        plat::windows().unload(QStringLiteral("frmPtset"));
        if (lnk::LinkService::instance().running())
            core::hooks().stopInterfaceLink();
        whiteTemperatureBoxes();
    };
    m_temperatureColour = -1;
    prompt(sample ? QStringLiteral("Please immerse the electrode in the standard solution,")
                  : QStringLiteral("Please immerse the electrode in the sample,"));
    st.readings.ReadingCounter = 0;
    st.reading.ContinueAcquisition = true;
    // Each reading starts from the text already in its box, and its counter is reset.
    st.reading.ReadingResult = m_model.text(14);
    // The link is started only when it is not already running, so a running link is left as it is.
    if (!lnk::LinkService::instance().running())
        core::hooks().startInterfaceLink();
    // takeReading writes the reading without an entry check; an empty reading empties the box
    // through the clearing rule.
    m_model.takeReading(14, ise::fncShowReadingDialog());
    refresh();
    // Cancelling the first reading skips the second one entirely.
    if (!st.reading.ContinueAcquisition) {
        finish();
        return;
    }
    prompt(sample ? QStringLiteral("Please add sample to the standard,")
                  : QStringLiteral("Please add standard to the sample,"));
    st.readings.ReadingCounter = 0;
    st.reading.ReadingResult = m_model.text(15);
    st.reading.ContinueAcquisition = true;
    m_model.takeReading(15, ise::fncShowReadingDialog());
    refresh();
    finish();
}

void AdditionScreen::showSampleTemperature(const QString& celsius, int colour)
{
    QString fahrenheit;
    // Blank Celsius text leaves the Fahrenheit box empty too; otherwise the °F value is worked
    // from the leading number in single precision.
    if (!celsius.trimmed().isEmpty())
        fahrenheit = core::formatNumber(core::fncCelsiusToFahrenheit(core::leadingSingle(celsius)), u"#0.0");
    m_model.takeReading(1, celsius);
    m_model.takeReading(2, fahrenheit);
    // The boxes are written under the refresh guard, so the model does not receive them again as
    // edits.
    m_refreshing = true;
    m_ui.txtbox[1]->setText(m_model.text(1));
    m_ui.txtbox[2]->setText(m_model.text(2));
    m_refreshing = false;
    // A negative colour updates only the texts and keeps whatever colours the boxes show.
    if (colour < 0)
        return;
    m_temperatureColour = colour;
    const QRgb rgb = plat::paletteRgb(colour);
    setColours(m_ui.txtbox[1], rgb, qRgb(0, 0, 0));
    setColours(m_ui.txtbox[2], rgb, qRgb(0, 0, 0));
}

void AdditionScreen::whiteTemperatureBoxes()
{
    // The dialog's warning colours end with the pair.
    m_temperatureColour = -1;
    setColours(m_ui.txtbox[1], kWhite, qRgb(0, 0, 0));
    setColours(m_ui.txtbox[2], kWhite, qRgb(0, 0, 0));
}

std::array<QString, 5> additionHeaderOf(int formNumber)
{
    const QString name = formNumber == 22 ? QStringLiteral("frmSampa") : QStringLiteral("frmStanad01");
    // Form numbers other than 22 and 23 give an empty header, as does a window that is not found.
    if (formNumber != 22 && formNumber != 23)
        return {};
    if (const auto* screen = plat::FormRegistry::instance().findAs<AdditionScreen>(name))
        return screen->headerValues();
    return {};
}

} // namespace addition
