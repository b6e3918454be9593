#pragma once
// The selectivity calculator (form number 20): the interfering ions of the detected
// ion with their coefficients, 10 % concentrations and interference; the boxes are
// a view of SelectivityModel.
#include "calculators/selectivity.h"
#include "calculators/windows/calculatorframe.h"

namespace calculators {

class frmselity : public CalculatorFrame {
    Q_OBJECT
public:
    frmselity();

    using Row = std::array<QLineEdit*, kSelectivityRows>;
    struct Ui {
        QComboBox* cmbIon = nullptr;
        QLineEdit* txtC = nullptr;
        Row txtion{};  // interfering ion
        Row txtseco{}; // selectivity coefficient
        Row txtcoce{}; // concentration for 10 % interference
        Row txtif{};   // concentration of the interfering ion, ppm
        Row txtcf{};   // interference, %
        QLineEdit* txtsum = nullptr;
        QPushButton* cmdcancel = nullptr; // "Refresh"
    };
    const Ui& ui() const { return m_ui; }
    const SelectivityModel& model() const { return m_model; }

public slots:
    void cmbIon_Click(int index);
    void cmdcancel_Click();

private:
    QLineEdit* boxOf(int box) const;
    void showBox(int box);
    void applyFocus();
    Ui m_ui;
    SelectivityModel m_model;
};

} // namespace calculators
