#pragma once
// "Hardware Configuration": the inputs of the measuring interface in use, the
// electrodes and their serial numbers, default temperatures, ion, port, reference
// electrode, ISAB notes, date format and operator.
#include "platform/qt/form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <array>

namespace lnk {

class frmHware : public plat::Form {
    Q_OBJECT
public:
    frmHware();
    void onLoad() override;
    // The window has no close box: the window manager's close is its Exit.
    void closeRequested() override { cmdHware_Click(1); }

    std::array<QGroupBox*, 6> Fram{};
    std::array<QCheckBox*, 5> Chkchl{};
    std::array<QLabel*, 3> Label1{};
    std::array<QLineEdit*, 3> txtNum{};
    std::array<QLabel*, 10> lblC{};     // 0, 1, 4, 6, 7, 8, 9 are used
    std::array<QLineEdit*, 6> txtC{};
    QComboBox* cmbIon = nullptr;
    QComboBox* cmbPort = nullptr;
    std::array<QFrame*, 2> Panel3D1{};
    QLabel* Label3 = nullptr;
    QLineEdit* txtISAB = nullptr;
    QLabel* Label4 = nullptr;
    QComboBox* CmbFormat = nullptr;
    std::array<QLabel*, 2> Label2{};
    QLineEdit* txtOp = nullptr;
    std::array<QPushButton*, 2> cmdHware{};
    QMenuBar* menuBar = nullptr;
    std::array<QAction*, 2> mnuHelp{};

    // The ion list's position, or -1 when its text is not the entry at that
    // position (a typed name, or the custom ion's name).
    int ionListIndex() const;
    void showDefaultTemperature(int electrode, bool show);

public slots:
    void Chkchl_Click(int index);
    void cmbIon_Click();
    void cmbPort_Click();
    void CmbFormat_Click();
    void cmdHware_Click(int index);
    void mnuHelp_Click(int index);
    void txtC_Enter(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The other unit's "#0.0" text; empty when the value or its conversion lies
    // beyond single precision.
    QString fahrenheitOf(const QString& celsiusText) const;
    QString celsiusOf(const QString& fahrenheitText) const;
    void showDate();
    void setTemperatureHeading();
    void followElectrodeTwoTicks();
    void setSerialBox(int index, bool visible);
    void moveDatePanel(int top);
    // The port list holds COM1 to COM4, and on up to COM`highest` when that is higher.
    void showPortEntries(int highest);
    void setIonSideEnabled(bool enabled);
    bool back();
    // False, after asking for it, when the default of electrode 1 or 2 is missing.
    bool askDefaultIfMissing(int electrode);

    QWidget* m_body = nullptr;
    // What the ion list showed before "Custom" was chosen in it: a custom-ion entry
    // left without a name shows it again.
    struct IonShown {
        int index = -1;
        QString text;
    };
    IonShown m_ionBefore;
    void rememberIon();
};

} // namespace lnk
