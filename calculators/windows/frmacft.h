#pragma once
// The activity-coefficient calculator (form number 3): the coefficient of an ion
// from the ionic strength, and activity and concentration in ppm and mol/L; the
// boxes are a view of ActivityModel.
#include "calculators/activity.h"
#include "calculators/windows/calculatorframe.h"

namespace calculators {

class frmacft : public CalculatorFrame {
    Q_OBJECT
public:
    frmacft();

    struct Ui {
        QComboBox* cmbacion = nullptr;
        std::array<QLineEdit*, ActivityModel::BoxCount> txtac{}; // box 0 is hidden
        QPushButton* cmdaccel = nullptr;                         // "Refresh"
    };
    const Ui& ui() const { return m_ui; }
    const ActivityModel& model() const { return m_model; }

public slots:
    void cmbacion_Click(int index);
    void cmdaccel_Click();

private:
    void applyFocus();
    Ui m_ui;
    ActivityModel m_model;
};

} // namespace calculators
