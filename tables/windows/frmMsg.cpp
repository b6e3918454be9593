/*
 * Prompts for a sample number over the quick-save table window. Ok and Enter set QuickSavePending,
 * pass the typed text to the table's NumberNewRow, close the prompt and hide the table, and resume
 * the display timer when form 6 is active. Cancel removes the table's new row instead. Every path
 * resets the reading dialog on form 18 with ASD above 0, sets ReturnFlag and ends by calling the
 * table's Activate. m_done lets only the first Ok, Cancel or Enter run.
 */
#include "tables/windows/frmMsg.h"
#include "core/state.h"
#include "platform/qt/frame.h"
#include "platform/system.h"
#include "tables/header.h"
#include "tables/hooks.h"
#include "tables/windows/frmQSave.h"

#include <QFont>

namespace tables {

namespace {

// The registry name of the table window, used both to find it and to hide it.
const QString kTable = QStringLiteral("frmQSave");

// Null when the table window is not loaded, so every caller checks it.
frmQSave* loadedTable() { return plat::FormRegistry::instance().findAs<frmQSave>(kTable); }

void resumeDisplayTimer()
{
    if (core::state().nav.ActiveFormNumber == 6)
        plat::windows().resumeTimer(QStringLiteral("frmDsply"));
}

} // namespace

frmMsg::frmMsg()
{
    setWindowTitle(QString());
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    setPalette(pal);
    setFont(plat::designFont(QStringLiteral("MS Sans Serif"), 8.25, false));
    plat::addWindowEdge(this);

    Label1 = new QLabel(this);
    placeTwips(Label1, 120, 120, 5055, 615);
    Label1->setWordWrap(true);
    Label1->setFont(plat::designFont(QStringLiteral("MS Sans Serif"), 9.75, true));
    Label1->setStyleSheet(QStringLiteral("color: #0000ff; background: transparent;"));
    Label1->setText(QStringLiteral(
        "To save the data, please type the sample number in the box below, then click on \"Ok\". "));

    Text1 = new QLineEdit(this);
    placeTwips(Text1, 120, 900, 2775, 435);
    Text1->setFont(plat::designFont(QStringLiteral("MS Sans Serif"), 12, true));
    connect(Text1, &QLineEdit::returnPressed, this, &frmMsg::Text1_Enter);

    const char* captions[2] = {"Ok", "Cancel"};
    const int lefts[2] = {3000, 4140};
    for (int i = 0; i < 2; ++i) {
        Command1[i] = new QPushButton(QString::fromLatin1(captions[i]), this);
        placeTwips(Command1[i], lefts[i], 900, 1035, 435);
        // Enter belongs to the box's own handling, not to a default button.
        Command1[i]->setAutoDefault(false);
        Command1[i]->setDefault(false);
        connect(Command1[i], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
    }
}

void frmMsg::onLoad()
{
    const plat::ScreenTwips screen = plat::screenTwips();
    // Centred on the screen: a width of 15000 twips puts the left edge at (15000 - 5310) / 2 =
    // 4845.
    setGeometryTwips((screen.width - 5310) / 2, (screen.height - 1515) / 2, 5310, 1515);
    // Emptied on each load, so the last sample number is not offered again.
    Text1->clear();
    Text1->setFocus();
}

void frmMsg::putSampleNumber()
{
    if (frmQSave* table = loadedTable())
        table->NumberNewRow(Text1->text());
}

void frmMsg::closePrompt()
{
    hide();
    unloadSelf();
    plat::windows().hide(kTable);
}

void frmMsg::resetReadingDialog()
{
    auto& st = core::state();
    // The counter goes back to 1 together with the dialog's instruction.
    if (st.nav.ActiveFormNumber == 18 && st.hw.ASD > 0) {
        hooks().resetReadingDialog();
        st.readings.ReadingCounter = 1;
    }
}

void frmMsg::handOver()
{
    // The table's activation runs once per prompt, right after it closed.
    if (frmQSave* table = loadedTable())
        table->Activate();
}

void frmMsg::Command1_Click(int index)
{
    // Set before any work, so a second click or Enter that arrives during closing does nothing.
    if (m_done)
        return;
    m_done = true;
    auto& st = core::state();
    if (index == 0) {
        st.table.QuickSavePending = 1;
        // The number is handed over before closePrompt hides the table window.
        putSampleNumber();
        closePrompt();
        resumeDisplayTimer();
        resetReadingDialog();
        st.nav.ReturnFlag = 1;
        resumeDisplayTimer();
    } else {
        // Cancel drops the row that was waiting for a number.
        if (frmQSave* table = loadedTable())
            table->RemoveNewRow();
        resetReadingDialog();
        st.nav.ReturnFlag = 1;
        closePrompt();
        resumeDisplayTimer();
    }
    handOver();
}

void frmMsg::Text1_Enter()
{
    if (m_done)
        return;
    m_done = true;
    auto& st = core::state();
    st.nav.ReturnFlag = 1;
    st.table.QuickSavePending = 1;
    putSampleNumber();
    closePrompt();
    resumeDisplayTimer();
    resetReadingDialog();
    handOver();
}

PELLARO_REGISTER_FORM(frmMsg);

} // namespace tables
