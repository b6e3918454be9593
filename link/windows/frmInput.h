#pragma once
// The custom ion entry: name and molecular weight of ion 25.
#include "platform/qt/form.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <array>

namespace lnk {

class frmInput : public plat::Form {
    Q_OBJECT
public:
    frmInput();
    void onLoad() override;
    // The window has no close box: the window manager's close is its Cancel.
    void closeRequested() override { cmdInput_Click(1); }
    void reject() override { cmdInput_Click(1); } // Escape is Cancel

    std::array<QLabel*, 3> lbltxt{};
    std::array<QLineEdit*, 2> txtInput{};
    std::array<QPushButton*, 2> cmdInput{};

public slots:
    void cmdInput_Click(int index);

signals:
    // Ok took a name and weight; Cancel and Escape close without it.
    void customIonNamed();
};

} // namespace lnk
