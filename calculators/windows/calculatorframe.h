#pragma once
// The frame the three calculator windows share: the menus File (Print, Close,
// Exit), Back and Help (Notes, About), sizing on load, the page of controls below
// the menu bar, and the keys of the boxes (the filter, and Enter to compute).
#include "platform/qt/form.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <array>
#include <functional>

namespace calculators {

class CalculatorFrame : public plat::Form {
    Q_OBJECT
public:
    // A window without Print keeps the entry's index, hidden.
    CalculatorFrame(const QString& caption, bool printable);
    void onLoad() override;
    // The window manager's close is File > Exit.
    void closeRequested() override;

    struct Menus {
        std::array<QAction*, 3> mnuFile{}; // "&Print", "&Close", "&Exit"
        QAction* mnuMainmenu = nullptr;    // "&Back"
        std::array<QAction*, 2> mnuHelp{}; // "&Notes", "&About"
    };
    const Menus& menus() const { return m_menus; }

public slots:
    void mnuFile_Click(int index);
    void mnuMainmenu_Click();

protected:
    // The parent of the window's controls, below the menu bar; places are in twips.
    QWidget* page() const { return m_page; }
    QLabel* addLabel(const QString& text, int left, int top, int width, int height,
                     Qt::Alignment align = Qt::AlignCenter);
    QLabel* addTitle(const QString& text, int left, int top, int width, int height, double points);
    QLineEdit* addBox(int left, int top, int width, int height, Qt::Alignment align = Qt::AlignCenter);
    QComboBox* addIonList(int left, int top, int width, int height);
    QPushButton* addRefresh(int left, int top, int width, int height);
    // Every key typed in the box goes to onKey as its character code (13 for Enter,
    // which the box does not see); the key still reaches the box afterwards.
    void watchKeys(QLineEdit* box, std::function<void(char16_t)> onKey);
    // Shows a text in a box without counting as the user's edit.
    static void showText(QLineEdit* box, const QString& text);


private:
    Menus m_menus;
    QWidget* m_page = nullptr;
};

} // namespace calculators
