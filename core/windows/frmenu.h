#pragma once
// The main menu: six buttons filled by the introduction screen for a family of work,
// and the dispatch of their clicks to the working screens.
#include "core/navigation.h"
#include "platform/qt/form.h"

#include <QLabel>
#include <QPushButton>
#include <array>

namespace core {

class frmenu : public plat::Form {
    Q_OBJECT
public:
    frmenu();
    void onLoad() override;

    // Writes a family's captions, positions and visibility over the menu in place.
    void Arrange(const MenuLayout& layout);

    QLabel* labmnu = nullptr;
    std::array<QPushButton*, 6> cmdSub{};
    std::array<QLabel*, 6> LABTITAL{};
    QPushButton* cmdback = nullptr;
    QPushButton* cmdexit = nullptr;

public slots:
    void cmdSub_Click(int index);
    void cmdback_Click();
    void cmdexit_Click();

private:
    void open(const QString& name);
    void hideMenu();
};

} // namespace core
