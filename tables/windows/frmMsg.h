#pragma once
// The sample-number prompt: the typed number goes into the row the measuring
// screen has just added, or Cancel takes that row out again.
#include "platform/qt/form.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <array>

namespace tables {

class frmMsg : public plat::Form {
    Q_OBJECT
public:
    frmMsg();
    void onLoad() override;
    // The window has no close box: the window manager's close is its Cancel.
    void closeRequested() override { Command1_Click(1); }
    void reject() override { Command1_Click(1); } // Escape is Cancel

    QLabel* Label1 = nullptr;
    QLineEdit* Text1 = nullptr;
    std::array<QPushButton*, 2> Command1{}; // Ok, Cancel

public slots:
    void Command1_Click(int index);
    void Text1_Enter();

private:
    void closePrompt();
    void resetReadingDialog();
    void putSampleNumber();
    void handOver();
    bool m_done = false;
};

} // namespace tables
