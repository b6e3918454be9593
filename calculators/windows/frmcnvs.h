#pragma once
// The conversion and dilution calculator (form number 4): ppm, mol/L, LogC, the
// concentration by weight through the density, and the volume of a standard to
// dilute; the boxes are a view of ConversionModel.
#include "calculators/conversion.h"
#include "calculators/windows/calculatorframe.h"

namespace calculators {

class frmcnvs : public CalculatorFrame {
    Q_OBJECT
public:
    frmcnvs();

    struct Ui {
        QComboBox* cmbcvt = nullptr;
        std::array<QLineEdit*, ConversionModel::BoxCount> txtv{};
        QPushButton* cmdcancel = nullptr; // "Refresh"
    };
    const Ui& ui() const { return m_ui; }
    const ConversionModel& model() const { return m_model; }

public slots:
    void cmbcvt_Click(int index);
    void cmdcancel_Click();

private:
    void applyFocus();
    Ui m_ui;
    ConversionModel m_model;
};

} // namespace calculators
