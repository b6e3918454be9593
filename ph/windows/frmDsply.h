#pragma once
// The live pH display (form number 6): once a second the pH, potential and
// temperature of both electrodes from the averaged interface readings, with
// temperature compensation per electrode; Save Data adds the values on show as a
// row of the data table, kept in a .pht file when one was chosen.
#include "core/windows/temperaturepair.h"
#include "link/averagedreading.h"
#include "ph/windows/temperaturekeys.h"
#include "platform/qt/form.h"

#include <QAction>
#include <QColor>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <array>

namespace ph {

class frmDsply : public plat::Form {
    Q_OBJECT
public:
    frmDsply();
    void onLoad() override;
    // The bad-calibration stop: the timer stops and Re-start starts a new measurement.
    void stopTimer() override;
    // The sample-number prompt and the data table hand the display back: the timer
    // runs again (a display stopped by Stop stays stopped).
    void resumeTimer() override;

    // The window has no close box: the window manager's close asks the Exit question.
    void closeRequested() override { mnuFile_Click(3); }

    // lbltxt(9) and (12): the buffers of electrodes 1 and 2 from PhCalibration.
    void ShowBufferLabels();
    // The serial numbers, calibration dates and buffer lists of the calibration in memory.
    void ShowCalibrationLabels();

    // The row Save Data adds: the eleven cells joined by Tabs, numbered `number`.
    QString RowText(int number) const;

    struct Ui {
        std::array<QLabel*, 13> lbltxt{};
        std::array<QLabel*, 8> lbldata{};
        std::array<QLineEdit*, 4> txtTempt{};
        std::array<QPushButton*, 3> cmdDsply{}; // Re-start, Stop, Back
        QLabel* Image1 = nullptr;
        // Why no value is on show: no reading arrives (with the link's status
        // text), or the display is stopped. Hidden while readings arrive.
        QLabel* lblLink = nullptr;
        QTimer* Timer1 = nullptr;
        std::array<QAction*, 4> mnuFile{};   // 0 Open (submenu), 2 Close, 3 Exit
        std::array<QAction*, 1> mnuOpen{};   // Data Table
        std::array<QAction*, 5> mnuSetting{}; // Change Calibration, Average, ATC 1, ATC 2, View
        QAction* mnuQsave = nullptr;
        QMenu* mnuFileMenu = nullptr;
        QMenu* mnuOpenMenu = nullptr;
    };
    const Ui& ui() const { return m_ui; }
    // The background of a temperature box, as the blinking compares it.
    QColor boxColour(int index) const { return m_boxColour[std::size_t(index)]; }

    static QColor white() { return QColor(255, 255, 255); }
    static QColor red() { return QColor(128, 0, 0); }

public slots:
    void Timer1_Timer();
    void cmdDsply_Click(int index);
    void mnuQsave_Click();
    void mnuSetting_Click(int index);
    void mnuFile_Click(int index);
    void mnuOpen_Click(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setBoxColour(int index, const QColor& colour);
    void setPairColour(int first, const QColor& colour);
    void blinkPair(int first);
    void sensorOne();
    void sensorTwo();
    void electrode(int e);
    bool chooseQuickSaveFile();
    bool settleDataTable();
    void leave(bool stopLink);
    // No reading arrives: the values are replaced by "----" and the reason shown.
    void showMissing();
    // The electrode is in use and calibrated: its pH and potential are shown.
    bool showsElectrode(int e) const;
    void showNotice(const QString& text);
    // The display is stopped (Stop, a bad calibration): the buttons and the notice say so.
    void showStopped();
    void setTempText(int index, const QString& text);

    Ui m_ui;
    std::array<QColor, 4> m_boxColour;
    lnk::AveragedReading m_reading{lnk::AveragingOptions::allInputs()};
    TemperatureKeys m_temperatureKeys;
    bool m_inTick = false;
    bool m_menuChose = false;  // the File menu that paused the display led somewhere
};

} // namespace ph
