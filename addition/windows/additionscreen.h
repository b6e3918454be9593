#pragma once
// The one window behind both known-addition screens: the eighteen boxes, the ion
// list, the calibration date, the input-mode check boxes, Calculate and the
// verdict, all shown from the screen's KnownAddition model.
#include "addition/knownaddition.h"
#include "core/windows/screenparts.h"
#include "ise/windows/frmPtset.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <array>

namespace addition {

class AdditionScreen : public core::BareScreen, public ise::ReadingClient {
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
        std::array<QAction*, 6> mnuFile{};   // New, Open, Save, Close, Print, Exit
        QAction* mnuOpenTable = nullptr;     // mnuOpen(1) "&Data Table"
        QAction* mnuSaveTable = nullptr;     // mnuSave(1)
        std::array<QAction*, 2> mnuPrint{}; // Screen, Data Table: never reachable
        std::array<QAction*, 3> mnuOption{}; // Average Setting, (Edit ASD, hidden), View Data Table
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
    // "Keyboard Input" (0) / "On Line Reading" (1), after the box changed its state.
    void chkInput_Click(int index);

    // The calculated result as a numbered row of the data table, asking for the
    // quick-save file at the first row of a series and then for the sample number.
    void AddResultRow();
    // The row's thirteen cells, Tab-joined, with the given running number.
    QString ResultRowText(int number) const;

    // The menus.
    void mnuFile_Click(int index);
    void mnuOpen_Click();
    void mnuSave_Click();
    void mnuOption_Click(int index);
    // Ends the series: the saved-file notice or the save question. False when rows
    // that were to be saved did not reach a file; the series then goes on.
    bool settleDataTable();

    // What the reading dialog writes: the sample temperature into boxes 1 and 2.
    void showSampleTemperature(const QString& celsius, int colour) override;
    int sampleTemperatureColour() const override { return m_temperatureColour; }
    QString sampleTemperatureText() const override { return m_model.text(1); }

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
    void buildMenus();
    bool chooseQuickSaveFile();
    void takeOnLinePair();
    void whiteTemperatureBoxes();

    KnownAddition m_model;
    QWidget* m_page = nullptr;
    Ui m_ui;
    bool m_refreshing = false;
    bool m_checking = false;
    int m_temperatureColour = -1;
};

// The header values of the loaded addition screen of that form number (22 or 23);
// empty values when it is not loaded.
std::array<QString, 5> additionHeaderOf(int formNumber);

} // namespace addition
