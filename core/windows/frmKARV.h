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
    // The close of the splash at start asks the Exit question; in every other use
    // it is the window's one button.
    void closeRequested() override;

    // The three ways other code shows the window; each leaves it ready to show.
    void PrepareAsSplash();                        // "Start", which opens the introduction
    void PrepareAsAboutBox();                      // "Ok"
    void PrepareAsTextViewer(const QString& text); // the text in its scrolled box, "Ok"

    struct Ui {
        std::array<QLabel*, 6> lbltxt{}; // 0, 1, 4, 5 are used
        QPushButton* cmdOK = nullptr;
        QPlainTextEdit* txtWin = nullptr;
        QLineEdit* txtMore = nullptr;
    };
    const Ui& ui() const { return m_ui; }

public slots:
    void cmdOK_Click();

private:
    Ui m_ui;
};

// The uses of the window by other code.
void ShowSplash();                         // start-up: "Start", modeless
void ShowAboutBox();                       // Help > About: "Ok", modal
void ShowSplashAfterBack();                // introduction screen's Back: "Ok", modeless
void ShowTextViewer(const QString& text);  // modal viewer of a text

// The start-up procedure: start values and settings, then the splash window.
void Main();

} // namespace core
