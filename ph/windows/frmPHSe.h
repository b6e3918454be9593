#pragma once
// The set-up of the pH calibration and of the continuous recordings (form number 16).
// The controls the main menu arranges for the pH calibration are here; the buffer
// calibration and the recording options come with the pH screens.
#include "platform/qt/form.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <array>

namespace ph {

class frmPHSe : public plat::Form {
    Q_OBJECT
public:
    frmPHSe();
    void onLoad() override;

    // The window has no close box: the window manager's close is its Cancel.
    void closeRequested() override;

    // The main menu's arrangement of the window as the pH calibration form.
    void ArrangeAsPhCalibration();

    struct Ui {
        std::array<QLabel*, 5> lbltxt{}; // 0..3 recording headings, 4 "Calibration"
        QComboBox* CmbTime = nullptr;
        QComboBox* cmbX = nullptr;
        QComboBox* cmbY = nullptr;
        std::array<QCheckBox*, 2> chk1{};
        std::array<QCheckBox*, 2> chk2{};
        std::array<QGroupBox*, 2> frm3DChl{};
        QGroupBox* FrmChannel1 = nullptr;
        QGroupBox* FrmChannel2 = nullptr;
        std::array<QAction*, 1> mnuOption{}; // "Change Cal&ibration"
        QPushButton* cmdCancel = nullptr;
    };
    const Ui& ui() const { return m_ui; }

public slots:
    void cmdCancel_Click();
    void mnuClose_Click();

private:
    Ui m_ui;
};

} // namespace ph
