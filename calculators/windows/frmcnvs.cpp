/*
 * Lays out the conversion and dilution window over a ConversionModel, in the same way as the
 * activity window. Each of the thirteen boxes mirrors the model box of the same number, the user's
 * edits and keys go to the model, and the model's changed callback writes the results back. The
 * upper part holds the unit conversions and the lower part the dilution. Boxes 3, 4, 10, 11 and 12
 * (ppm and mg% by weight, the two dilution volumes and LogC) are made readouts.
 */
#include "calculators/windows/frmcnvs.h"

namespace calculators {

namespace {
struct BoxPlace {
    int left;
    int top;
};
// Boxes 0 to 12 as designed.
const BoxPlace kBoxes[ConversionModel::BoxCount] = {
    {1800, 1560}, {4920, 1560}, {4200, 2160}, {1800, 2760}, {6360, 2760}, {1800, 4200}, {4200, 4200},
    {6360, 4200}, {4200, 4800}, {6360, 4800}, {1800, 5400}, {6360, 5400}, {7920, 1560},
};
}

frmcnvs::frmcnvs() : CalculatorFrame(QStringLiteral("Pellaro : Conversion of Concentration Units"), true)
{
    addTitle(QStringLiteral("Conversion of Concentration Units"), 1680, 240, 6135, 495, 18);
    addLabel(QStringLiteral("Ion"), 3480, 960, 600, 360);
    m_ui.cmbcvt = addIonList(4200, 960, 1215, 360);
    connect(m_ui.cmbcvt, &QComboBox::activated, this, &frmcnvs::cmbcvt_Click);

    addLabel(QStringLiteral("ppm(wt/vol)"), 480, 1560, 1215, 360);
    addLabel(QStringLiteral("mg/L"), 3000, 1560, 855, 360);
    addLabel(QStringLiteral("Molarity"), 4080, 1560, 840, 360);
    addLabel(QStringLiteral("mol/L"), 6120, 1560, 855, 360);
    addLabel(QStringLiteral("LogC"), 7200, 1560, 720, 360);
    addLabel(QStringLiteral("Density of Solution"), 2160, 2160, 2040, 360);
    addLabel(QStringLiteral("g/mL"), 5400, 2160, 855, 360);
    addLabel(QStringLiteral("ppm(wt/wt)"), 480, 2760, 1215, 360);
    addLabel(QStringLiteral("mg/kg"), 3000, 2760, 855, 360);
    addLabel(QStringLiteral("mg%(wt/wt)"), 5160, 2760, 1200, 360);
    addLabel(QStringLiteral("mg/100g"), 7560, 2760, 1000, 360);

    addTitle(QStringLiteral("Calculation of Dilution Factors"), 2280, 3360, 5775, 495, 18);
    addLabel(QStringLiteral("To prepare"), 480, 4200, 1215, 360);
    addLabel(QStringLiteral("mL"), 3000, 4200, 600, 360);
    addLabel(QStringLiteral("of"), 3720, 4200, 480, 360);
    addLabel(QStringLiteral("ppm"), 5400, 4200, 855, 360);
    addLabel(QStringLiteral("mol/L Solution"), 7560, 4200, 1500, 360);
    addLabel(QStringLiteral("from"), 3720, 4800, 480, 360);
    addLabel(QStringLiteral("ppm"), 5400, 4800, 855, 360);
    addLabel(QStringLiteral("mol/LStandard"), 7560, 4800, 1500, 360, Qt::AlignLeft);
    addLabel(QStringLiteral("Dilute"), 480, 5400, 1215, 360);
    addLabel(QStringLiteral("mL Standard"), 3000, 5400, 1335, 360);
    addLabel(QStringLiteral("to"), 6000, 5400, 360, 360);
    addLabel(QStringLiteral("mL  Solution"), 7560, 5400, 1500, 360);

    // All boxes share one size and the default centred alignment; box i is model box i.
    for (int i = 0; i < ConversionModel::BoxCount; ++i) {
        QLineEdit* box = addBox(kBoxes[i].left, kBoxes[i].top, 1215, 360);
        m_ui.txtv[std::size_t(i)] = box;
        // Only the user's edits reach the model; text written by showText does not raise
        // textEdited.
        connect(box, &QLineEdit::textEdited, this, [this, i](const QString& t) { m_model.setText(i, t); });
        watchKeys(box, [this, i](char16_t key) {
            m_model.keyPress(i, key);
            // The focus follows the model only after Enter.
            if (key == kEnter)
                applyFocus();
        });
    }
    // The density results, the dilution volumes and the LogC are the window's to write.
    for (int i : {3, 4, 10, 11, 12})
        plat::makeReadout(m_ui.txtv[std::size_t(i)]);
    m_ui.cmdcancel = addRefresh(4200, 6120, 1215, 375);
    connect(m_ui.cmdcancel, &QPushButton::clicked, this, &frmcnvs::cmdcancel_Click);

    // Set after the boxes exist, because it indexes m_ui.txtv by box number.
    m_model.changed = [this](int box) { showText(m_ui.txtv[std::size_t(box)], m_model.text(box)); };
}

void frmcnvs::applyFocus()
{
    // kIonList stands for the ion list; otherwise the focus is a box number from 0 to 12.
    if (m_model.focus() == kIonList)
        m_ui.cmbcvt->setFocus();
    else
        m_ui.txtv[std::size_t(m_model.focus())]->setFocus();
}

void frmcnvs::cmbcvt_Click(int index)
{
    // The list is set only when it differs, so a call that came from the list itself changes
    // nothing there.
    if (m_ui.cmbcvt->currentIndex() != index)
        m_ui.cmbcvt->setCurrentIndex(index);
    m_model.chooseIon(index);
    applyFocus();
}

void frmcnvs::cmdcancel_Click()
{
    m_model.refresh();
    // After the model is reset, the list shows no ion.
    m_ui.cmbcvt->setCurrentIndex(-1);
    applyFocus();
}

PELLARO_REGISTER_FORM(frmcnvs);

} // namespace calculators
