#pragma once
// The buffer reading dialog (form number 17), shown modally once per buffer by the
// pH calibration. Once a second it shows the averaged potential of the electrode
// named by its caption and, where that electrode's sensor is in use, the
// temperature. OK hides it with its boxes kept for the caller; Cancel unloads it
// and sets ActiveFormNumber to -1, which ends the calibration.
#include "core/windows/temperaturepair.h"
#include "core/windows/waitingok.h"
#include "link/averagedreading.h"
#include "ph/windows/temperaturekeys.h"
#include "platform/qt/form.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <array>

namespace ph {

class frmPset : public plat::Form {
    Q_OBJECT
public:
    frmPset();
    void onLoad() override;
    void stopTimer() override { m_ui.Timer1->stop(); }

    // The window has no close box: the window manager's close is its Cancel.
    void closeRequested() override { cmdph_Click(1); }

    // Whether the dialog measures the temperature of the electrode (1 or 2): its
    // own sensor is in use. Otherwise its boxes keep the caller's default.
    static bool MeasuresTemperature(int electrode);

    // What the caller prepares before showing the dialog.
    // The temperature boxes get a default (°C text and its °F value); the note
    // beside them stays to say that the operator may change it.
    void PresetTemperature(const QString& celsius);
    // The dialog measures the temperature: the default note goes.
    void HideDefaultNote();
    // From the second buffer on the temperature is not asked.
    void HideTemperature();

    // The values the operator confirmed, each read as a number (0 when none).
    float BufferPh() const;
    float Millivolts() const;
    float Celsius() const;

    struct Ui {
        std::array<QLabel*, 6> lblph{}; // 0 prompt, 1 " mV", 2 °C, 3 °F, 4 default note, 5 "Buffer pH ="
        QLabel* Picture1 = nullptr;
        QLineEdit* txtph0 = nullptr;     // buffer pH
        std::array<QTextEdit*, 4> txtph{}; // 1 mV, 2 °C, 3 °F (element 0 unused: see txtph0)
        std::array<QPushButton*, 2> cmdph{}; // OK, Cancel
        QTimer* Timer1 = nullptr;
    };
    const Ui& ui() const { return m_ui; }
    int inputBase() const { return m_inputBase; }

public slots:
    void Timer1_Timer();
    void cmdph_Click(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override { cmdph_Click(1); } // Escape is Cancel
    void showEvent(QShowEvent* event) override;

private:
    Ui m_ui;
    TemperatureKeys m_temperatureKeys;
    // °C and °F show one temperature: the one the calibration takes from °C.
    core::TemperaturePair* m_temperatures = nullptr;
    // Enter in the buffer box asks for OK, also while OK waits for its first reading.
    core::WaitingOk* m_waitingOk = nullptr;
    lnk::AveragedReading m_reading;
    int m_inputBase = 0;
};

} // namespace ph
