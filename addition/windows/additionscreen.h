#pragma once
// The one window behind both known-addition screens: the eighteen boxes, the ion
// list, the calibration date, the input-mode check boxes, Calculate and the
// verdict, all shown from the screen's KnownAddition model.
#include "addition/knownaddition.h"
#include "core/windows/screenparts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <array>

namespace addition {

class AdditionScreen : public core::BareScreen {
    Q_OBJECT
public:
    struct Ui {
        std::array<QLineEdit*, kBoxCount> txtbox{};
        QComboBox* cmbIon = nullptr;
        QLabel* Label28 = nullptr;
        std::array<QCheckBox*, 2> chkInput{}; // chksmptl / chkptl: Keyboard Input, On Line Reading
        QPushButton* cmdCalculate = nullptr;  // cmdsmrslt(0) / cmdstrslt(0)
        QLabel* labcomet = nullptr;
        QLabel* lblFirstPotential = nullptr;
        QLabel* lblSecondPotential = nullptr;
    };
    const Ui& ui() const { return m_ui; }
    const KnownAddition& model() const { return m_model; }

    void onLoad() override;
    void mnuBack_Click() override;

    // The data table's addition header: calibration date, slope, °C, °F, ion name.
    std::array<QString, 5> headerValues() const;

    // The window's events, as the widgets deliver them.
    void txtbox_KeyPress(int k, int code);
    void txtbox_Change(int k, const QString& text);
    void txtbox_Click(int k);
    void cmbIon_Click(int index);
    void cmbIon_KeyPress(int code);
    void Calculate_Click();

signals:
    // The operator answered Yes to saving the result.
    void saveRequested();

protected:
    explicit AdditionScreen(Method m);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void refresh();
    void handOver();

    KnownAddition m_model;
    Ui m_ui;
    bool m_refreshing = false;
};

// The header values of the loaded addition screen of that form number (22 or 23);
// empty values when it is not loaded.
std::array<QString, 5> additionHeaderOf(int formNumber);

} // namespace addition
