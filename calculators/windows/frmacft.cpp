/*
 * Lays out the activity-coefficient window and wires it to an ActivityModel. The user's edits go
 * into the model's texts, each key goes to the model's keyPress, and the model's changed callback
 * writes results back into the boxes. After Enter, an ion choice or Refresh, the focus follows the
 * model's focus(), which names either a box or the ion list.
 */
#include "calculators/windows/frmacft.h"
#include "core/windows/screenparts.h"

namespace calculators {

namespace {
struct BoxPlace {
    int left;
    int top;
};
// The left and top of each box in twips, by the model's box number.
const BoxPlace kBoxes[ActivityModel::BoxCount] = {
    {6360, 3120}, {3480, 3120}, {3480, 3840}, {3480, 4560}, {6360, 4560}, {3480, 5280}, {6360, 5280},
};
}

frmacft::frmacft() : CalculatorFrame(QStringLiteral("Pellaro : Activity Coefficients"), true)
{
    addTitle(QStringLiteral("Activity  Coefficients"), 1800, 240, 6255, 555, 24);
    QLabel* about = addLabel(
        QStringLiteral("An ion-selective electrode determines the activity of an ion in solution. To calculate the "
                       "concentration, the measured activity must be divided by the activity coefficient. The "
                       "calculation below is valid for aqueous solutions at 25\u00b0C, and ionic strength from 0 to "
                       "0.6 mol/L."),
        240, 960, 9135, 1230, Qt::AlignLeft);
    about->setWordWrap(true);
    about->setFont(core::designFont(QStringLiteral("MS Sans Serif"), 12, true));
    about->setStyleSheet(QStringLiteral("color: white; background: #0000ff;"));

    const QFont large = core::designFont(QStringLiteral("MS Sans Serif"), 13.5, true);
    auto rowLabel = [&](const QString& text, int top) { addLabel(text, 360, top, 2775, 480)->setFont(large); };
    auto unitLabel = [&](const QString& text, int left, int top) {
        addLabel(text, left, top, 855, 480)->setFont(large);
    };
    rowLabel(QStringLiteral(" Detected Ion"), 2400);
    m_ui.cmbacion = addIonList(3480, 2400, 2055, 480);
    m_ui.cmbacion->setFont(large);
    connect(m_ui.cmbacion, &QComboBox::activated, this, &frmacft::cmbacion_Click);
    rowLabel(QStringLiteral("  Ionic   Strength"), 3120);
    unitLabel(QStringLiteral("mol/L"), 5160, 3120);
    rowLabel(QStringLiteral(" Activity  Coefficient "), 3840);
    rowLabel(QStringLiteral("Activity"), 4560);
    unitLabel(QStringLiteral("ppm"), 5160, 4560);
    unitLabel(QStringLiteral("mol/L"), 8040, 4560);
    rowLabel(QStringLiteral("Concentration"), 5280);
    unitLabel(QStringLiteral("ppm"), 5160, 5280);
    unitLabel(QStringLiteral("mol/L"), 8040, 5280);

    // Each box i is bound to model box i in both directions; the lambdas capture i by value.
    for (int i = 0; i < ActivityModel::BoxCount; ++i) {
        QLineEdit* box = addBox(kBoxes[i].left, kBoxes[i].top, 1695, 480,
                                i == 0 || i == 2 ? Qt::AlignCenter : Qt::AlignLeft);
        box->setFont(large);
        m_ui.txtac[std::size_t(i)] = box;
        // textEdited fires only for the user's edits, so results written by showText do not come
        // back into the model.
        connect(box, &QLineEdit::textEdited, this, [this, i](const QString& t) { m_model.setText(i, t); });
        watchKeys(box, [this, i](char16_t key) {
            m_model.keyPress(i, key);
            // The focus moves only after Enter, once the model has computed.
            if (key == kEnter)
                applyFocus();
        });
    }
    m_ui.txtac[0]->hide(); // the ionic strength's ppm equivalent, kept for the calculation only
    plat::makeReadout(m_ui.txtac[2]); // the activity coefficient is the window's result
    m_ui.cmdaccel = addRefresh(3960, 6000, 1695, 375);
    connect(m_ui.cmdaccel, &QPushButton::clicked, this, &frmacft::cmdaccel_Click);

    // Set last, after every box exists, because it indexes m_ui.txtac by the model's box number.
    m_model.changed = [this](int box) { showText(m_ui.txtac[std::size_t(box)], m_model.text(box)); };
}

void frmacft::applyFocus()
{
    // kIonList stands for the ion list; any other focus is a box number.
    if (m_model.focus() == kIonList)
        m_ui.cmbacion->setFocus();
    else
        m_ui.txtac[std::size_t(m_model.focus())]->setFocus();
}

void frmacft::cmbacion_Click(int index)
{
    // Keeps the list in step when the slot is called with an index the list is not showing.
    if (m_ui.cmbacion->currentIndex() != index)
        m_ui.cmbacion->setCurrentIndex(index);
    m_model.chooseIon(index);
    applyFocus();
}

void frmacft::cmdaccel_Click()
{
    m_model.refresh();
    // -1 shows no ion as chosen.
    m_ui.cmbacion->setCurrentIndex(-1);
    applyFocus();
}

PELLARO_REGISTER_FORM(frmacft);

} // namespace calculators
