#pragma once
// The calibration-point dialog (form number 2), shown modally once per standard
// by the acquisition of a new calibration. The operator gives the concentration in
// ppm, mol/L or LogC (Enter computes the other two), the potential typed or read
// on line every 500 ms, and at the first point the temperature. OK hides it with
// its point for the caller; Cancel unloads it and ends the acquisition.
#include "core/windows/temperaturepair.h"
#include "core/windows/waitingok.h"
#include "ise/pointentry.h"
#include "link/averagedreading.h"
#include "platform/qt/form.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <array>

namespace ise {

inline const QString kIncompleteInput = QStringLiteral("Incomplete data input, please check.");
inline const QString kInvalidPointKey = QStringLiteral("Invalid data type, please re-enter!");
// The temperature typed at the first standard becomes the calibration's: it takes
// the range of the program's other temperature boxes, whose screens later work with it.
inline const QString kTemperatureOutOfRange = QStringLiteral("Data out of range, please re-enter");
inline bool calibrationCelsiusInRange(float t) { return t >= 0.0f && t <= 99.0f; }
inline bool calibrationFahrenheitInRange(float t) { return t >= 32.0f && t <= 212.2f; }
inline const QString kSensorNotWorking = QStringLiteral(
    "The Temperature sensor is not working, please check the connection or re-configure the hardware setup.");

class fmpaidat : public plat::Form {
    Q_OBJECT
public:
    fmpaidat();
    void onLoad() override;
    void stopTimer() override { m_ui.Timer1->stop(); }
    // The dialog has no close box: the window manager's close is its Cancel.
    void closeRequested() override { cmdCancel_Click(); }
    void reject() override { cmdCancel_Click(); } // Escape is Cancel

    // Prepares the freshly loaded dialog for point k: the mode (on line starts the
    // 500 ms reading), the caption and instruction, the boxes emptied, the default
    // temperature where no sensor measures it, and from point 2 on no temperature.
    void Prepare(int point, bool online, const QString& caption, const QString& instruction);

    // The point as OK took it: the four values, and the °C text of the first point.
    struct Point {
        float mv = 0, ppm = 0, molar = 0, logC = 0;
        QString celsius;
    };
    bool accepted() const { return m_accepted; }
    const Point& point() const { return m_point; }
    bool online() const { return m_online; }

    struct Ui {
        QLabel* labelmsg = nullptr;
        std::array<QLabel*, 11> Label{}; // Label1..Label10 at their numbers (0 unused)
        std::array<QLineEdit*, 6> txtbox{}; // 0 E, 1 ppm, 2 mol/L, 3 LogC, 4 °C, 5 °F
        QPushButton* cmdOK = nullptr;
        QPushButton* cmdCancel = nullptr;
        QTimer* Timer1 = nullptr;
        std::array<QAction*, 3> mnuOption{}; // Average Setting; Edit ASD, ReadAvgData hidden
    };
    const Ui& ui() const { return m_ui; }
    // The temperature boxes' background shows the sensor: light cyan, or blinking dark red.
    QColor temperatureBackground() const;

public slots:
    void Timer1_Timer();
    // A key typed into a box (Enter as '\r'); the key itself still goes in.
    void txtbox_KeyPress(int index, QChar key);
    void cmdOK_Click();
    void cmdCancel_Click();
    void mnuOption_Click(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void enterConcentration(int index);
    // A typed temperature outside its range: said, and the focus stays in its box.
    bool refuseTemperature(int index, bool inRange);
    void setTemperatureBackground(const QColor& c);
    QString box(int i) const { return m_ui.txtbox[std::size_t(i)]->text(); }
    // Only a change reaches the box: setting a text moves its cursor to the end.
    void setBox(int i, const QString& t)
    {
        if (m_ui.txtbox[std::size_t(i)]->text() != t)
            m_ui.txtbox[std::size_t(i)]->setText(t);
    }
    void focusBox(int i) { m_ui.txtbox[std::size_t(i)]->setFocus(); }
    // Enter's step to OK; while OK waits for its first reading, it takes the focus
    // when the reading comes, unless the user went on in the meantime.
    void focusOk() { m_waitingOk->ask(); }

    Ui m_ui;
    lnk::AveragedReading m_reading{lnk::AveragingOptions::allInputs()};
    int m_pointNumber = 0;
    bool m_online = false;
    bool m_accepted = false;
    bool m_blinkRed = false;
    core::WaitingOk* m_waitingOk = nullptr;
    Point m_point;
    // The last conversion: the box texts it wrote and its unrounded values, which
    // OK takes for every box still showing that text.
    ConcentrationBoxes m_convertedTexts;
    ConcentrationValues m_convertedValues{};
};

} // namespace ise
