#pragma once
// The splash window, the About box and the modal text viewer: one window, closed
// by its one button in every use.
#include "platform/qt/form.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <array>

namespace core {

class frmKARV : public plat::Form {
    Q_OBJECT
public:
    frmKARV();
    void onLoad() override;

    std::array<QLabel*, 6> lbltxt{}; // 0, 1, 4, 5 are used
    QPushButton* cmdOK = nullptr;
    QPlainTextEdit* txtWin = nullptr;
    QLineEdit* txtMore = nullptr;

public slots:
    void cmdOK_Click();
};

// The uses of the window by other code.
void ShowSplash();                         // start-up: "Start", modeless
void ShowAboutBox();                       // Help > About: "Ok", modal
void ShowSplashAfterBack();                // introduction screen's Back: "Ok", modeless
void ShowTextViewer(const QString& text);  // modal viewer of a text

// The start-up procedure: start values and settings, then the splash window.
void Main();

} // namespace core
