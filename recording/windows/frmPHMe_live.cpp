// The live recording file and the end-of-session save of the recording window.
#include "core/fileerror.h"
#include "core/filetext.h"
#include "core/numtext.h"
#include "core/state.h"
#include "link/averagesetting.h"
#include "platform/busy.h"
#include "platform/prompts.h"
#include "platform/qt/form.h"
#include "platform/qt/twipscanvas.h"
#include "recording/recgraph.h"
#include "tables/tablestore.h"
#include "platform/windows.h"
#include "recording/livefile.h"
#include "recording/windows/frmPHMe.h"
#include "tables/layouts.h"
#include "tables/tablefile.h"
#include "tables/windows/frmQSave.h"

#include <QFileInfo>

#include <utility>

namespace recording {

namespace {

const QString kTable = QStringLiteral("frmQSave");
const QString kKeptInMemory =
    QStringLiteral("The readings go on and are kept; you can save them in another file at the end.");
const QString kNotSavedQuestion = QStringLiteral(
    "Your data have not been saved. Would you like to save them in another file? No discards the readings.");

bool existsAsFile(const QString& path)
{
    const QFileInfo fi(path);
    return fi.exists() && !fi.isDir();
}

} // namespace

void frmPHMe::StartLiveFile()
{
    auto& s = core::state();
    const auto declined = [&s] {
        s.table.QuickSavePath = QString::fromLatin1(core::kNotSavedPath);
        s.table.TableInUse = 1;
    };
    if (plat::askYesNo(QStringLiteral("Would you like to save your data in a file while you are measuring"),
                       QString(), plat::Answer::Yes, plat::Icon::None) != plat::Answer::Yes) {
        declined();
        return;
    }
    plat::FileRequest req;
    req.filter = m_data.PhMode ? QStringLiteral("All Data(*.phc)|*.phc") : QStringLiteral("All Data(*.Tab)|*.Tab");
    req.fileName = m_data.PhMode ? QStringLiteral("*.phc") : QStringLiteral("*.Tab");
    req.folder = s.paths.DialogFolder;
    plat::FileReply reply = plat::prompts().saveFile(req);
    if (!reply.accepted || reply.path.isEmpty()) {
        declined();
        return;
    }
    QString name = reply.path;
    if (!QFileInfo(name).fileName().contains(QLatin1Char('.')))
        name += m_data.PhMode ? QStringLiteral(".phc") : QStringLiteral(".Tab");
    while (existsAsFile(name)) {
        if (plat::askReplaceFile(name))
            break;
        req.fileName = name;
        reply = plat::prompts().saveFile(req);
        if (!reply.accepted || reply.path.isEmpty()) {
            declined();
            return;
        }
        name = reply.path;
    }
    s.table.QuickSavePath = name;
    // The table window builds the header block and headings of this mode.
    plat::windows().unload(kTable);
    const QByteArray header = tables::headerAndHeading(tables::dataTable());
    plat::windows().unload(kTable);
    m_liveUtf8 = core::isUtf8Text(header);
    if (const auto err = createLiveFile(name, header)) {
        // Reported once; the series stays in memory and is offered at the end.
        plat::showMessage(QStringLiteral("The data file ") + name + QStringLiteral(" could not be created: ")
                              + err->text + QStringLiteral(". The readings are kept and can be saved at the end."),
                          plat::kAppTitle, plat::Icon::Warning);
        declined();
        return;
    }
    s.table.TableInUse = 1;
}

void frmPHMe::AppendLiveLine(int k)
{
    auto& s = core::state();
    const QString path = s.table.QuickSavePath;
    if (const auto err = appendLiveLine(path, liveLineCells(m_data, k), m_liveUtf8)) {
        // The file no longer holds the whole run: no more lines go to it, the run
        // goes on in memory and its end offers to save all of it elsewhere. Said
        // once, after the reading, so the readings keep their pace meanwhile.
        s.table.QuickSavePath = QString::fromLatin1(core::kNotSavedPath);
        m_notice = core::fileErrorText(*err, QStringLiteral("Saving"), path) + QLatin1Char(' ') + kKeptInMemory;
    }
}

void frmPHMe::showPendingNotice()
{
    if (m_notice.isEmpty())
        return;
    const QString text = std::exchange(m_notice, QString());
    // The recording's own hourglass gives way to the normal pointer for the message.
    if (m_hourglass) {
        m_hourglass = false;
        unsetCursor();
    }
    plat::showMessage(text, plat::kAppTitle, plat::Icon::Warning);
}

void frmPHMe::EndSessionSave()
{
    // The recording ends first: the notice names a file that holds every row, and
    // the save takes the whole run.
    m_ui.Timer1->stop();
    m_ui.Timer2->stop();
    auto& s = core::state();
    if (s.table.TableInUse == 1) {
        const QString& path = s.table.QuickSavePath;
        if (!path.isEmpty() && path != QLatin1String(core::kNotSavedPath)) {
            plat::showMessage(QStringLiteral("Your data have been saved: ") + path, QString());
        } else if (plat::askYesNo(QStringLiteral("Would you like to save the current data table?"), QString(),
                                  plat::Answer::Yes, plat::Icon::None) == plat::Answer::Yes) {
            {
                // The hourglass while the series becomes rows; the file dialog and
                // its write show their own pointer.
                plat::BusyPointer busy;
                plat::windows().showModeless(kTable);
                appendSeriesRows(false);
            }
            saveUntilSavedOrDiscarded();
        }
    }
    s.table.TableInUse = 0;
    s.table.QuickSavePath.clear();
    plat::windows().unload(kTable);
}

// A save that could not be written asks for another file, until one is written
// or the user lets the run go; a dialog cancelled before any failure lets it go.
void frmPHMe::saveUntilSavedOrDiscarded()
{
    bool failed = false;
    for (;;) {
        if (tables::SaveDataTable(&failed))
            return;
        if (!failed)
            return;
        if (plat::askYesNo(kNotSavedQuestion, QString(), plat::Answer::Yes, plat::Icon::Warning) != plat::Answer::Yes)
            return;
        // The next attempt asks for a place, whatever name the failed one left.
        if (auto* table = plat::FormRegistry::instance().findAs<tables::frmQSave>(kTable))
            table->setDialogFileName(QString());
    }
}

void frmPHMe::OpenDataFile()
{
    auto& s = core::state();
    plat::windows().showModeless(kTable);
    tables::clearRows(tables::dataTable());
    tables::OpenDataTable();
    if (s.table.TableOpenCancelled == 1)
        plat::windows().unload(kTable);
    s.table.TableOpenCancelled = 0;
    plat::windows().load(kTable);
    plat::windows().hide(kTable);
    tables::DataTable& table = tables::dataTable();

    // The table's empty last row is no data line: a cancelled or partial Open
    // draws nothing from it.
    QList<QStringList> rows;
    for (int r = 1; r <= table.fileRowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < table.cols(); ++c)
            cells << table.text(r, c);
        rows << cells;
    }
    if (rows.size() > kMaxFileLines) {
        plat::showMessage(QStringLiteral("This file holds more than 201 readings and cannot be shown as a recording."));
        rows.clear();
    }
    m_ui.back->clear();
    m_ui.picPH->clear();
    loadRecordedRows(m_data, rows);
    SetTiles();
    drawAxes();
    // The boxes show this file only: an electrode it does not hold, or a file
    // without data lines, leaves its box empty rather than an earlier value.
    const int last = int(rows.size()) - 1;
    if (last >= 0) {
        redrawPoints(*m_ui.picPH, m_data, last);
        m_ui.txtTT[0]->setText(QLatin1Char(' ') + QString::number(last));
    } else {
        m_ui.txtTT[0]->clear();
    }
    for (int e = 0; e < 2; ++e) {
        QLineEdit* box = m_ui.txtTT[std::size_t(e + 1)];
        if (last < 0 || !m_data.electrodeShown(e)) {
            box->clear();
            continue;
        }
        blackValueText(e + 1);
        box->setText(valueText(m_data.RecordedData[last][std::size_t(e)]));
    }
    // The pH values now live in the record; View Data Table lists them again.
    if (m_data.PhMode)
        tables::clearRows(table);
}

void frmPHMe::appendSeriesRows(bool fileView)
{
    tables::DataTable& table = tables::dataTable();
    // Only the readings taken: a file view holds data numbers 0..PlottedCount.
    const int count = fileView ? m_data.PlottedCount + 1 : m_data.PlottedCount;
    for (int k = 0; k < count && k < m_data.RecordedData.size(); ++k) {
        const QString cells = liveLineCells(m_data, k, fileView);
        // The running row number is the grid's own.
        const int tab = cells.indexOf(QLatin1Char('\t'));
        const int n = table.rows() - 1;
        table.addRow(QLatin1Char(' ') + QString::number(n) + cells.mid(tab));
    }
}

void frmPHMe::mnuOption_Click(int index)
{
    auto& s = core::state();
    if (index == 1) {
        lnk::AverageSetting();
        return;
    }
    if (index != 2)
        return;
    plat::windows().showModeless(kTable);
    if (auto* table = plat::FormRegistry::instance().findAs<tables::frmQSave>(kTable))
        table->PrepareForViewing();
    // The table holds the opened file's rows as they are: an ISE file keeps them
    // after Open, and the record has no potentials to rebuild them from.
    if (s.table.GridFromFile == -1 || (s.table.FileViewMode == 1 && !m_data.PhMode))
        return;
    // One copy of the series, however often it is asked for.
    tables::clearRows(tables::dataTable());
    appendSeriesRows(s.table.FileViewMode == 1);
}

void frmPHMe::txtTT_KeyPress(int index)
{
    // A decimal comma is no data number: refused, never read as the number before it.
    const std::optional<double> typed = core::typedNumber(m_ui.txtTT[std::size_t(index)]->text());
    const std::optional<qint16> a = typed ? core::toInt16(*typed) : std::nullopt;
    const bool anyShown = m_data.electrodeShown(0) || m_data.electrodeShown(1);
    if (!a || (*a < 0 && anyShown)) {
        plat::showMessage(QStringLiteral("Data out of range, please type a number within the right range"));
        return;
    }
    if (index != 0 || *a < 0 || *a > m_data.IntervalCount || *a >= m_data.RecordedData.size()) {
        plat::showMessage(
            QStringLiteral("Please type a number in the 'Data Number' box within the correct data range"));
        for (int i = 0; i < 3; ++i)
            m_ui.txtTT[std::size_t(i)]->clear();
        return;
    }
    for (int e = 0; e < 2; ++e)
        if (m_data.electrodeShown(e))
            m_ui.txtTT[std::size_t(e + 1)]->setText(valueText(m_data.RecordedData[*a][std::size_t(e)]));
    // Counted on a copy: the running recording keeps its own elapsed time.
    RecordingData count = m_data;
    count.resetElapsed();
    for (int i = 0; i < *a; ++i)
        count.AdvanceElapsedTime();
    m_ui.txtTT[3]->setText(count.elapsedText());
}

} // namespace recording
