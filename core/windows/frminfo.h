#pragma once
// The help sheet with its note pad, and its second page.
#include "core/helpsheet.h"
#include "platform/qt/form.h"
#include "platform/qt/twipscanvas.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

namespace core {

class frminfo : public plat::Form {
    Q_OBJECT
public:
    frminfo();
    void onLoad() override;
    // The window has no close box: the window manager's close is its Back.
    void closeRequested() override { cmdback_Click(); }

    // The sheet of a help topic (MethodIndex 0..7): its caption, and Back usable.
    void PrepareForTopic(int topic);

    void LoadNotePad();
    // False when the note could not be written (the message was shown).
    bool SaveNotePad();

    plat::TwipsCanvas* canvas = nullptr;
    QPlainTextEdit* txtinfo = nullptr;
    QPushButton* cmdback = nullptr;
    QToolButton* Image1 = nullptr;   // the page turn
    HelpSheet sheet;                 // chosen when the sheet loads
    QString notePadPath;             // the note-pad file chosen when the sheet loads

public slots:
    void cmdback_Click();
    void Image1_Click();

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString notePadText() const;
    std::optional<QString> m_loadedText; // empty when the file could not be read
    TextForm m_loadedForm;               // the file is written back in the form it came in
    bool m_shownCut = false;             // a line of the file is shown cut: never saved
};

class frminfo2 : public plat::Form {
    Q_OBJECT
public:
    frminfo2();
    void onLoad() override;
    // The page turn back is the way out of the second page.
    void closeRequested() override { Image1_Click(); }

    plat::TwipsCanvas* canvas = nullptr;
    QToolButton* Image1 = nullptr;

public slots:
    void Image1_Click();

protected:
    void resizeEvent(QResizeEvent* e) override;
};

// The "&Notes" of every working screen: the sheet for the current method, modeless.
void ShowHelpSheet();

// The height of one printed line in a font of that size, in twips.
double printedLineHeight(double points);

} // namespace core
