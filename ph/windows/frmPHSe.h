#pragma once
// The set-up of the pH calibration and of the continuous recordings (form number
// 16): one window, three layouts chosen when it loads. The pH-calibration layout
// calibrates electrode 1, 2 or both with 2 to 4 buffers, one buffer dialog after
// the other, checks each electrode and offers to save. The recording layouts keep
// set up a pH or ISE continuous recording in steps behind the same OK, and leave
// the window open behind the recording window, which reads its boxes.
#include "core/state.h"
#include "platform/qt/form.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <array>

namespace ph {

inline const QString kNoElectrode = QStringLiteral("You have not selected an electrode");
inline const QString kChannelNotInUse =
    QStringLiteral("You need to re-configure the hardware setup to enable this channel.");
inline const QString kSaveQuestion =
    QStringLiteral("Would you like to save the calibration data and use them for the measurement?");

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
        std::array<QCheckBox*, 2> chk1{}; // in frm3DChl(0): "Electrode 1", "ATC 1"
        std::array<QCheckBox*, 2> chk2{}; // in frm3DChl(1): "Electrode 2", "ATC 2"
        std::array<QGroupBox*, 2> frm3DChl{};
        QGroupBox* FrmChannel1 = nullptr;
        QGroupBox* FrmChannel2 = nullptr;
        std::array<QRadioButton*, 2> OptCali1{}; // "Yes", "No"
        std::array<QRadioButton*, 2> OptCali2{};
        std::array<QLabel*, 2> lblbf{};       // per electrode: "Number of buffers"
        std::array<QLineEdit*, 2> txtbf{};
        std::array<QWidget*, 2> Spinbf{};     // the up-down beside each count box
        std::array<QToolButton*, 2> SpinbfUp{};
        std::array<QToolButton*, 2> SpinbfDown{};
        std::array<QLabel*, 3> Panelopt{};
        std::array<QRadioButton*, 2> Opt{};
        QGroupBox* frameISE = nullptr;
        std::array<QRadioButton*, 2> optise{};
        QPushButton* cmdOK = nullptr;
        QPushButton* cmdCancel = nullptr;
        std::array<QAction*, 2> mnuFile{};   // "&Close", "&Exit"
        std::array<QAction*, 2> mnuOption{}; // "Change Cal&ibration", "A&verage Setting"
        QMenu* mnuO = nullptr;
        QMenu* mnuH = nullptr;
    };
    const Ui& ui() const { return m_ui; }

public slots:
    void cmdOK_Click();
    void cmdCancel_Click();
    void mnuClose_Click();
    void mnuExit_Click();
    void mnuChangeCalibration_Click();
    void mnuAverageSetting_Click();
    // electrode 0 or 1; index 0 "Yes", 1 "No"
    void OptCali_Click(int electrode, int index);
    void Spinbf_UpClick(int electrode);
    void Spinbf_DownClick(int electrode);
    void txtbf_Change(int electrode);
    void txtbf_Enter(int electrode);
    void CmbTime_Click();
    // box 0 electrode, 1 ATC
    void chk1_Click(int box);
    void chk2_Click(int box);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override { cmdCancel_Click(); } // Escape is Cancel

private:
    bool inCalibrationLayout() const;
    void ShowBufferCount(int electrode, bool shown);
    qint16 BufferCount(int electrode) const;
    void RunCalibration();
    // The buffers of one electrode (1 or 2) and its check; false ends the calibration.
    bool CalibrateElectrode(int electrode, const core::PhCalibration& before);
    void ClearStages();
    void ArrangeAsRecordingSetup();
    void RecordingOK();
    void placeListStep(int headingTop, int listTop);
    void FillPeriods(int intervalIndex);
    void RefuseChannel(const QString& message);

    Ui m_ui;
    bool m_calibrating = false;
};

} // namespace ph
