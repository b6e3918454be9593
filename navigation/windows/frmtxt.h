#pragma once
// The introduction screen: the four families of work, Back to the splash window and Exit.
#include "platform/qt/form.h"

#include <QLabel>
#include <QPushButton>
#include <array>

namespace navigation {

class frmtxt : public plat::Form {
    Q_OBJECT
public:
    frmtxt();
    void onLoad() override;
    // The window has no close box: the window manager's close is its Exit.
    void closeRequested() override;

    struct Ui {
        std::array<QLabel*, 5> lbltxt{};
        QLabel* Label1 = nullptr;
        std::array<QPushButton*, 4> cmdMain{}; // 0 pH, 1 ISE, 2 utilities, 3 hardware
        QPushButton* cmdAdv3 = nullptr;        // Back
        QPushButton* cmdtxt = nullptr;         // Exit
    };
    const Ui& ui() const { return m_ui; }

public slots:
    void cmdMain_Click(int index);
    void cmdAdv3_Click();
    void cmdtxt_Click();

private:
    Ui m_ui;
};

} // namespace navigation
