#pragma once
// The main menu: six buttons filled by the introduction screen for a family of work,
// and the dispatch of their clicks to the working screens.
#include "navigation/menu.h"
#include "platform/qt/form.h"

#include <QLabel>
#include <QPushButton>
#include <array>

namespace navigation {

class frmenu : public plat::Form {
    Q_OBJECT
public:
    frmenu();
    void onLoad() override;
    // The window has no close box: the window manager's close is its Exit.
    void closeRequested() override;

    // Writes a family's caption, title, button and label captions, positions and
    // visibility over the menu in place.
    void PrepareForFamily(const MenuLayout& layout);

    struct Ui {
        QLabel* labmnu = nullptr;
        std::array<QPushButton*, 6> cmdSub{};
        std::array<QLabel*, 6> LABTITAL{};
        QPushButton* cmdback = nullptr;
        QPushButton* cmdexit = nullptr;
    };
    const Ui& ui() const { return m_ui; }

public slots:
    void cmdSub_Click(int index);
    void cmdback_Click();
    void cmdexit_Click();

private:
    void open(const QString& name);
    void hideMenu();
    Ui m_ui;
};

} // namespace navigation
