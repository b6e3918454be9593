#pragma once
// The ISE calibration set-up (form number 21): the scales of the calibration
// graph, the ion, the number of standards and how their potentials come in. Its OK
// checks and stores the choices, runs the acquisition of the points and hands the
// new calibration to the calibration window.
#include "platform/qt/form.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <array>

namespace ise {

inline const QString kSetupIncomplete = QStringLiteral("Setup is incomplete, please ");
inline const QString kSetupOptions = QStringLiteral(" and other options");
inline const QString kSelectScales = QStringLiteral("select the scale(s)");
inline const QString kSelectIon = QStringLiteral("select an ion");
inline const QString kSelectMode = QStringLiteral("select 'Keyboard Input or On line Reading'");
inline const QString kPointCountRange =
    QStringLiteral("The number of calibration points must be 1 to 10, please re-enter");
inline const QString kWrongCountKey = QStringLiteral("Wrong data type, please re-enter an integer (2 to 10)");

class frmsetup : public plat::Form {
    Q_OBJECT
public:
    frmsetup();
    void onLoad() override;
    // The window has no close box: the window manager's close is its Cancel.
    void closeRequested() override { cmdspcel_Click(); }
    void reject() override { cmdspcel_Click(); } // Escape is Cancel

    // A combo's list index: -1 when its text was typed and names no entry.
    static int listIndex(const QComboBox* combo);

    struct Ui {
        std::array<QLabel*, 3> lbltxt{};
        QComboBox* cmbspE = nullptr;
        QComboBox* CmbspC = nullptr;
        QComboBox* cmbspion = nullptr;
        std::array<QGroupBox*, 2> Frame1{};
        QLabel* Text2 = nullptr;
        QLineEdit* txtspin = nullptr;
        QToolButton* Spin2Up = nullptr;
        QToolButton* Spin2Down = nullptr;
        std::array<QCheckBox*, 3> chkdat{};
        QPushButton* cmdspok = nullptr;
        QPushButton* cmdspcel = nullptr;
        std::array<QAction*, 2> mnuOption{}; // Average Setting, Edit ASD (hidden)
    };
    const Ui& ui() const { return m_ui; }

public slots:
    void cmdspok_Click();
    void cmdspcel_Click();
    void chkdat_Click(int index);
    void Spin2_UpClick();
    void Spin2_DownClick();
    // A key typed into the point count (Enter included); the key itself still goes in.
    void txtspin_KeyPress(QChar key);
    void mnuOption_Click(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The first failed check's message, or empty when the set-up is complete.
    QString failedCheck();
    void refuse(const QString& message);
    Ui m_ui;
    bool m_running = false; // an acquisition is under way
};

} // namespace ise
