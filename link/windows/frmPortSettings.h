#pragma once
// "Comm Port Setup": the choice of port and bit rate, and the home of the serial
// link while the window is loaded (its port, poll timer and receive time-out).
#include "link/commport.h"
#include "platform/qt/form.h"

#include <QComboBox>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>

namespace lnk {

class frmPortSettings : public plat::Form {
    Q_OBJECT
public:
    frmPortSettings();
    void onLoad() override;
    void onUnload() override;
    void stopTimer() override;

    bool PortOpen() const { return MSComm1->portOpen(); }
    bool fncInitializeComPort(qint32 bitRate, qint16 portNumber);
    bool fncCheckForValidPort();
    void ApplyPortDialog();
    void SetBitRateComboBox();
    void SetPortComboBox();
    // Shows the window as an ordinary one; over an open modal window it is shown
    // modal to the application so that the user can still reach it.
    void showOrdinary(bool normalSize);

    QGroupBox* fraPort = nullptr;
    QComboBox* cboPort = nullptr;
    QGroupBox* fraBitRate = nullptr;
    QComboBox* cboBitRate = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdOK = nullptr;
    QPlainTextEdit* txtStatus = nullptr;
    SerialLink* MSComm1 = nullptr; // the link: port and timers

public slots:
    void cmdOK_Click();
    void cmdCancel_Click();
};

// The window, loading it when it is not loaded.
frmPortSettings* portSettings();
// PortOpen of the link's port (loads the port set-up window when needed).
bool fncPortOpen();
void StartInterfaceLink();
void StopInterfaceLink();

} // namespace lnk
