#pragma once
// The live pH display (form number 6): its calibration labels and Back. The live
// readings and Save Data come with the pH screens.
#include "platform/qt/form.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <array>

namespace ph {

class frmDsply : public plat::Form {
    Q_OBJECT
public:
    frmDsply();
    void onLoad() override;
    void stopTimer() override;

    // The window has no close box: the window manager's close asks the Exit question.
    void closeRequested() override;

    // lbltxt(9) and (12): the buffers of electrodes 1 and 2 from PhCalibration.
    void ShowBufferLabels();

    struct Ui {
        std::array<QLabel*, 13> lbltxt{};
        QPushButton* cmdBack = nullptr;
        QTimer* Timer1 = nullptr;
    };
    const Ui& ui() const { return m_ui; }

public slots:
    void cmdBack_Click();

private:
    Ui m_ui;
};

} // namespace ph
