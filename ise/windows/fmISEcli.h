#pragma once
// The ISE calibration window (form number 1): the hint label and the menus the main
// menu sets. The graph, the list and potentiometry come with the ISE calibration screens.
#include "platform/qt/form.h"

#include <QAction>
#include <QLabel>
#include <array>

namespace ise {

class fmISEcli : public plat::Form {
    Q_OBJECT
public:
    fmISEcli();
    void onLoad() override;
    // The window has no close box: the window manager's close is File > Exit.
    void closeRequested() override;

    // Direct potentiometry from the main menu, in two steps around the window's
    // showing: the hint label's font and place before it, and the menus after it
    // (they replace whatever the showing set): New, Open and Save on; Print, the
    // models, Potentiometry and Continuous Recording off.
    void PrepareHintForPotentiometry();
    void SetMenusForPotentiometry();

    struct Ui {
        QLabel* lblmsg = nullptr;
        std::array<QAction*, 6> mnuFile{}; // New, Open, Save, Close, Print, Exit
        QAction* mnuOption = nullptr;
        QAction* mnuLinear = nullptr;
        QAction* mnuNonLinear = nullptr;
        QAction* mnuRgrsCli = nullptr;
        QAction* mnuRefresh = nullptr;
        QAction* mnupoten = nullptr;
        QAction* mnuRecording = nullptr;
        QAction* mnumain = nullptr; // Back
    };
    const Ui& ui() const { return m_ui; }

public slots:
    void mnumain_Click();
    void mnuClose_Click();
    void mnuExit_Click();

private:
    Ui m_ui;
};

inline const QString kStartMessage = QStringLiteral(
    "If you wish to use old calibration data, then select 'File/Open' to open a calibration file.                "
    "                                        Otherwise select 'File/New' to start a new calibration.");

} // namespace ise
