#pragma once
// The known-slope dialog (form number 12) of a one-point calibration: the
// electrode's slope and the temperature at which it holds. OK hides it with its
// boxes for the caller once all three are filled and the slope and temperature
// are valid; Cancel unloads it and ends the acquisition.
#include "platform/qt/form.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <array>

namespace ise {

inline const QString kKnownSlopeTitle = QStringLiteral("KNOWN ELECTRODE SLOPE");
inline const QString kKnownOutOfRange = QStringLiteral("Data out of range, please re-enter");
inline const QString kKnownWrongKey = QStringLiteral("Invalid data type, please re-enter the data!");

class frmknosp : public plat::Form {
    Q_OBJECT
public:
    frmknosp();
    void onLoad() override;
    // The dialog has no close box: the window manager's close is its Cancel.
    void closeRequested() override { cmdcencel_Click(); }
    void reject() override { cmdcencel_Click(); } // Escape is Cancel

    // The slope's temperature defaults to the calibration's (°C text of point 1).
    void Prepare(const QString& calibrationCelsius);

    bool accepted() const { return m_accepted; }
    float knownSlope() const;
    float knownCelsius() const;

    struct Ui {
        std::array<QLabel*, 7> Label{}; // Label1..Label6 at their numbers
        std::array<QLineEdit*, 3> txtkslp{}; // slope, °C, °F
        QPushButton* cmdOK = nullptr;
        QPushButton* cmdcencel = nullptr;
    };
    const Ui& ui() const { return m_ui; }

public slots:
    // A key typed into a box (Enter as '\r'); the key itself still goes in.
    void txtkslp_KeyPress(int index, QChar key);
    void cmdOK_Click();
    void cmdcencel_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void outOfRange();
    Ui m_ui;
    bool m_accepted = false;
};

} // namespace ise
