/*
 * Saves, opens and quick-saves the data table through the TableStore interface, and asks the leave
 * question when a screen's table holds rows. Both saves write the bytes from fileBytesToSave,
 * which refreshes the file values first. They differ in where the path comes from and in how a
 * failure is reported. The store's dialog file name and the shared table state (QuickSavePath,
 * QuickSaveFailed, TableInUse, TableOpenCancelled) carry results between calls, and settleRows
 * reads what quickSaveTable left. BusyGuard brackets each file write and read with setBusy.
 */
#include "tables/tablestore.h"
#include "core/forms.h"
#include "core/fileerror.h"
#include "core/state.h"
#include "platform/prompts.h"
#include "tables/tablefile.h"

#include <QFile>
#include <QFileInfo>

namespace tables {

namespace {

// Clears the busy state on every return path, since the destructor runs however the scope ends.
struct BusyGuard {
    TableStore& store;
    explicit BusyGuard(TableStore& s) : store(s) { store.setBusy(true); }
    ~BusyGuard() { store.setBusy(false); }
};

// A directory of that name does not count, so the replace question is asked only for a file.
bool existsAsFile(const QString& path)
{
    const QFileInfo fi(path);
    return fi.exists() && !fi.isDir();
}

const QString kKeptInMemory =
    QStringLiteral("The readings go on and are kept; you can save them in another file at the end.");

// Only the last path part is checked: "/data.v2/run" has no dot in its name, so it gets the
// extension.
bool chosenNameHasDot(const QString& path) { return QFileInfo(path).fileName().contains(QLatin1Char('.')); }

} // namespace

QByteArray fileBytesToSave(DataTable& table)
{
    HeaderBlock h = table.header();
    fillFileValues(h);
    // The header is written back only when fillFileValues changed something.
    if (!(h == table.header()))
        table.setHeader(h);
    return tableFileBytes(table);
}

void clearRows(plat::DataGrid& grid)
{
    // All rows after the first data row at once: the same table as removing them
    // one at a time from the bottom, without a model update per row.
    grid.setRows(2);
    // Row 1 survives setRows(2), so its old cells are emptied.
    for (int c = 0; c < grid.cols(); ++c)
        grid.setText(1, c, QString());
}

bool saveTable(TableStore& store) { return saveTable(store, nullptr); }

bool saveTable(TableStore& store, bool* failed)
{
    const auto& nav = core::state().nav;
    const int afn = nav.ActiveFormNumber;
    const int phMode = nav.PhMode;
    // The table keeps a name only once a save to it succeeded (or a file was read
    // from it): a save that fails asks for a place again next time.
    QString name = store.dialogFileName();
    // A kept name is written again with no dialog and no replace question.
    if (name.isEmpty()) {
        plat::FileRequest req;
        req.filter = saveFilterFor(afn, phMode);
        req.folder = core::state().paths.DialogFolder;
        plat::FileReply reply = plat::prompts().saveFile(req);
        if (!reply.accepted || reply.path.isEmpty())
            return false;
        name = reply.path;
        // For example, "run1" on form 22 becomes "run1.smt", while "run1.txt" stays as chosen.
        if (!chosenNameHasDot(name))
            name += extensionFor(afn, phMode);
        // Yes keeps the name. Otherwise the dialog opens again with that name preset. A name
        // picked in this loop is used as given, without the extension step.
        while (existsAsFile(name)) {
            if (plat::askReplaceFile(name))
                break;
            req.fileName = name;
            reply = plat::prompts().saveFile(req);
            if (!reply.accepted || reply.path.isEmpty())
                return false;
            name = reply.path;
        }
    }
    std::optional<core::FileError> err;
    {
        BusyGuard busy(store);
        err = core::writeWholeFile(name, fileBytesToSave(store.table()));
    }
    if (err) {
        store.setDialogFileName(QString());
        core::showFileError(*err, QStringLiteral("Saving"), name, QString());
        if (failed)
            *failed = true;
        return false;
    }
    store.setDialogFileName(name);
    return true;
}

OpenResult openTable(TableStore& store)
{
    auto& st = core::state();
    plat::FileRequest req;
    req.filter = openFilterFor(st.nav.ActiveFormNumber, st.nav.PhMode);
    req.folder = st.paths.DialogFolder;
    req.fileName = store.dialogFileName();
    const plat::FileReply reply = plat::prompts().openFile(req);
    // Only a rejected dialog sets TableOpenCancelled; an accepted one with an empty path returns
    // Cancelled without setting it.
    if (!reply.accepted) {
        st.table.TableOpenCancelled = 1;
        return OpenResult::Cancelled;
    }
    QString name = reply.path;
    if (name.isEmpty())
        return OpenResult::Cancelled;
    // The folder is prepended as is, with no separator added.
    if (!name.contains(QLatin1Char('/')))
        name.prepend(st.paths.DialogFolder);

    BusyGuard busy(store);
    QFile f(name);
    core::FileError error;
    if (!QFileInfo::exists(name)) {
        error = {53, QStringLiteral("File not found")};
    } else if (!f.open(QIODevice::ReadOnly)) {
        error = core::fileErrorOf(f);
    } else {
        const QByteArray bytes = f.readAll();
        if (f.error() != QFileDevice::NoError) {
            error = core::fileErrorOf(f);
        } else {
            DataTable& table = store.table();
            // The file is read by the table's own header layout, not by its extension.
            ReadOutcome read = readTableFile(bytes, table.header(), table.phHeader());
            if (read.table) {
                table.setHeader(read.table->header);
                table.setDataRows(read.table->rows);
                store.setDialogFileName(name);
                return OpenResult::Opened;
            }
            error = read.error;
        }
    }
    // Every failure path comes here, with the error from the step that failed.
    core::showFileError(error, QStringLiteral("Opening"), name, plat::kAppTitle);
    return OpenResult::Failed;
}

bool quickSaveTable(TableStore& store)
{
    auto& table = core::state().table;
    const QString path = table.QuickSavePath;
    std::optional<core::FileError> err;
    {
        BusyGuard busy(store);
        // Each quick save rewrites the whole table, not just the newest row.
        err = core::writeWholeFile(path, fileBytesToSave(store.table()));
    }
    if (!err) {
        table.QuickSaveFailed = 0;
        return true;
    }
    // Said once: the file no longer holds the series, so no later sample tries it
    // again; the rows stay in the table and leaving offers another file for them.
    table.QuickSavePath = QString::fromLatin1(core::kNotSavedPath);
    table.QuickSaveFailed = 1;
    plat::showMessage(core::fileErrorText(*err, QStringLiteral("Saving"), path) + QLatin1Char(' ') + kKeptInMemory,
                      plat::kAppTitle, plat::Icon::Warning);
    return false;
}

SettleWording exitWordingFor(int activeFormNumber)
{
    switch (activeFormNumber) {
    case core::form::frmDsply:
    case core::form::frmSampa:
    case core::form::frmStanad01:
        return SettleWording::Leave;
    default:
        return SettleWording::Exit;
    }
}

// A TableInUse other than 1 means no rows to settle: nothing is asked and the result is true.
bool settleRows(const std::function<bool()>& save, SettleWording wording)
{
    const auto& table = core::state().table;
    if (table.TableInUse != 1)
        return true;
    const QString& path = table.QuickSavePath;
    const bool notSaved = path == QLatin1String(core::kNotSavedPath);
    // A real quick-save path with no failure only gets the notice; it returns true without asking.
    if (!path.isEmpty() && !notSaved && table.QuickSaveFailed == 0) {
        plat::Message m;
        m.text = QStringLiteral("Your data have been saved: ") + path;
        m.title = QString();
        plat::prompts().message(m);
        return true;
    }
    plat::Message q;
    // After a quick save that could not be written the user was told the rows would
    // be offered again: leaving says that they are in no file.
    if (notSaved && table.QuickSaveFailed == 1)
        q.text = kNotSavedQuestion;
    else
        q.text = wording == SettleWording::Exit ? QStringLiteral("Would you like to save to data table?")
                                                : QStringLiteral("Would you like to save the data table?");
    q.title = QString();
    q.buttons = plat::Buttons::YesNo;
    q.defaultButton = plat::Answer::Yes;
    // Any answer but Yes returns true, so leaving goes on without a save.
    if (plat::prompts().message(q) != plat::Answer::Yes)
        return true;
    return save();
}

} // namespace tables
