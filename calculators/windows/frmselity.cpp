/*
 * Builds the selectivity calculator's window and keeps it as a view of a SelectivityModel. Each
 * line edit stands for one model box number: boxOf turns a number into its edit, and showBox
 * copies the model's text and enabled state into it. The user's edits and key presses in the typed
 * boxes go to the model. The model then calls back through changed for every box it alters. After
 * Enter, an ion choice or Refresh, the keyboard focus is moved to the model's focus().
 */
#include "calculators/windows/frmselity.h"

namespace calculators {

using M = SelectivityModel;

frmselity::frmselity() : CalculatorFrame(QStringLiteral("Pellaro : Selectivity of Ion Selective Measurement"), false)
{
    addTitle(QStringLiteral("Selectivity  of  Ion - Selective  Measurements"), 240, 120, 9135, 435, 18);
    addLabel(QStringLiteral("Detected  Ion"), 1320, 740, 1575, 330);
    m_ui.cmbIon = addIonList(2880, 720, 1215, 360);
    connect(m_ui.cmbIon, &QComboBox::activated, this, &frmselity::cmbIon_Click);
    addLabel(QStringLiteral("Concentration"), 4920, 740, 1455, 330);
    m_ui.txtC = addBox(6360, 720, 1215, 360, Qt::AlignLeft);
    addLabel(QStringLiteral("ppm"), 7560, 740, 735, 330);

    addLabel(QStringLiteral("Interfering"), 480, 1320, 1095, 240);
    addLabel(QStringLiteral("Ion"), 480, 1560, 1095, 240);
    addLabel(QStringLiteral("Selectivity"), 1800, 1320, 1695, 240);
    addLabel(QStringLiteral("Coefficient"), 1800, 1560, 1695, 240);
    addLabel(QStringLiteral("Concentration for"), 3720, 1320, 1845, 240);
    addLabel(QStringLiteral("10% Interference"), 3720, 1560, 1845, 240);
    QLabel* cj = addLabel(QStringLiteral("Interfering Ion (ppm)"), 5760, 1320, 1815, 495);
    cj->setWordWrap(true);
    addLabel(QStringLiteral("Interference"), 7800, 1320, 1335, 240);
    addLabel(QStringLiteral("(%)"), 7800, 1560, 1335, 240);

    // One row per interfering ion, each 480 below the last: row 2 starts at 2040 + 960 = 3000.
    for (int i = 0; i < kSelectivityRows; ++i) {
        const auto k = std::size_t(i);
        const int top = 2040 + 480 * i;
        m_ui.txtion[k] = addBox(480, top, 1100, 375);
        m_ui.txtseco[k] = addBox(1800, top, 1695, 375, i == 0 ? Qt::AlignLeft : Qt::AlignCenter);
        m_ui.txtseco[k]->setFont(font());
        m_ui.txtcoce[k] = addBox(3960, top, 1400, 375, i == 0 ? Qt::AlignLeft : Qt::AlignCenter);
        m_ui.txtif[k] = addBox(6000, top, 1440, 375);
        m_ui.txtcf[k] = addBox(7800, top, 1300, 375);
    }
    addLabel(QStringLiteral("Total Interference"), 5880, 6015, 1935, 330);
    m_ui.txtsum = addBox(7800, 6000, 1335, 360, Qt::AlignLeft);
    // Only the concentration and the interfering ions' concentrations are typed;
    // the rest comes from the table or from the calculation.
    for (int i = 0; i < kSelectivityRows; ++i)
        for (QLineEdit* b : {m_ui.txtion[std::size_t(i)], m_ui.txtseco[std::size_t(i)], m_ui.txtcoce[std::size_t(i)],
                             m_ui.txtcf[std::size_t(i)]})
            plat::makeReadout(b);
    plat::makeReadout(m_ui.txtsum);
    addLabel(QStringLiteral("%"), 9120, 6015, 255, 330);
    m_ui.cmdcancel = addRefresh(2520, 6000, 1575, 375);
    connect(m_ui.cmdcancel, &QPushButton::clicked, this, &frmselity::cmdcancel_Click);

    // textEdited is emitted for the user's edits and not for text set in code, so the boxes can be
    // written without feeding back into the model. Each box is shown once here, before the model's
    // changed callback is set.
    for (int b = 0; b < M::kBoxCount; ++b) {
        QLineEdit* box = boxOf(b);
        connect(box, &QLineEdit::textEdited, this, [this, b](const QString& t) { m_model.setText(b, t); });
        showBox(b);
    }
    // Only the concentration box and the interfering-ion boxes get key handling. Each key goes to
    // the model first, so after Enter it is the focus the model has just chosen that gets applied.
    auto watch = [this](QLineEdit* box, int b) {
        watchKeys(box, [this, b](char16_t key) {
            m_model.keyPress(b, key);
            if (key == kEnter)
                applyFocus();
        });
    };
    watch(m_ui.txtC, M::kC);
    for (int i = 0; i < kSelectivityRows; ++i)
        watch(m_ui.txtif[std::size_t(i)], M::box(M::Interfering, i));

    // From here on, every box the model changes is redrawn through showBox.
    m_model.changed = [this](int box) { showBox(box); };
}

QLineEdit* frmselity::boxOf(int box) const
{
    if (box == M::kC)
        return m_ui.txtC;
    if (box == M::kSum)
        return m_ui.txtsum;
    // The boxes after the two special ones run column by column. With r rows, box 2 + 3r + 1 gives
    // column 3 (txtif) and row 1; the order of the columns is that of the array below.
    const int column = (box - 2) / kSelectivityRows;
    const auto row = std::size_t((box - 2) % kSelectivityRows);
    const Row* columns[5] = {&m_ui.txtion, &m_ui.txtseco, &m_ui.txtcoce, &m_ui.txtif, &m_ui.txtcf};
    return (*columns[column])[row];
}

void frmselity::showBox(int box)
{
    QLineEdit* w = boxOf(box);
    showText(w, m_model.text(box));
    w->setEnabled(m_model.isEnabled(box));
}

void frmselity::applyFocus()
{
    // kIonList stands for the ion list, which has no box number, so it cannot go through boxOf.
    if (m_model.focus() == kIonList)
        m_ui.cmbIon->setFocus();
    else
        boxOf(m_model.focus())->setFocus();
}

void frmselity::cmbIon_Click(int index)
{
    // The selection is set only where it differs from the index passed in.
    if (m_ui.cmbIon->currentIndex() != index)
        m_ui.cmbIon->setCurrentIndex(index);
    m_model.chooseIon(index);
    if (index == 0) {
        // The two "Ag" rows are shown in the window font; it stays while the window is open.
        const QFont small = font();
        m_ui.txtion[0]->setFont(small);
        m_ui.txtion[1]->setFont(small);
    }
    applyFocus();
}

void frmselity::cmdcancel_Click()
{
    m_model.refresh();
    // An index of -1 leaves the ion list with no selection once the model has been reset.
    m_ui.cmbIon->setCurrentIndex(-1);
    applyFocus();
}

PELLARO_REGISTER_FORM(frmselity);

} // namespace calculators
