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

    QLabel* lblmsg = nullptr;
    std::array<QAction*, 6> mnuFile{};  // New, Open, Save, Close, Print, Exit
    QAction* mnuOption = nullptr;
    QAction* mnuLinear = nullptr;
    QAction* mnuNonLinear = nullptr;
    QAction* mnuRgrsCli = nullptr;
    QAction* mnuRefresh = nullptr;
    QAction* mnupoten = nullptr;
    QAction* mnuRecording = nullptr;
    QAction* mnumain = nullptr;         // Back

public slots:
    void mnumain_Click();
    void mnuClose_Click();
    void mnuExit_Click();
};

inline const QString kStartMessage = QStringLiteral(
    "If you wish to use old calibration data, then select 'File/Open' to open a calibration file.                "
    "                                        Otherwise select 'File/New' to start a new calibration.");

} // namespace ise
