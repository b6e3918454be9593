#pragma once
// Saving, opening and the quick save of the data table, on whatever holds the
// table (the data table window, or a stand-in in tests).
#include "tables/datatable.h"

#include <QString>
#include <functional>

namespace tables {

class TableStore {
public:
    virtual ~TableStore() = default;
    virtual DataTable& table() = 0;
    // The name of the last file saved or opened through this table; empty when new.
    virtual QString dialogFileName() const = 0;
    virtual void setDialogFileName(const QString& name) = 0;
    virtual void setBusy(bool busy) { (void)busy; } // the hourglass
};

// SaveDataTable's work once the table is on show: asks for a file while the
// table has none (replace question loop, extension of the mode for a file name
// without a dot), then writes the whole table. True when it reached the file; a
// name is kept for the next save only then, so after a failure Save asks again.
bool saveTable(TableStore& store);

enum class OpenResult { Opened, Cancelled, Failed };
// OpenDataTable: asks for a file of the mode and reads it (by the table's own
// header layout). Only a file read whole replaces the table's header and rows; a cancelled or failed Open leaves
// the table as it was. Cancel sets TableOpenCancelled.
OpenResult openTable(TableStore& store);

// saveTable, telling a file that could not be written (*failed set, the error
// already shown to the user) from a cancelled dialog.
bool saveTable(TableStore& store, bool* failed);

// QuickSaveTable: rewrites the whole table into QuickSavePath. False when the file
// could not be written: the message says so once, QuickSavePath becomes the
// no-file mark and QuickSaveFailed is set, so later samples try no file and the
// leave question offers another one.
bool quickSaveTable(TableStore& store);

// Empties the table to its heading row and one empty row.
void clearRows(plat::DataGrid& grid);

// The bytes a save writes: the table with its file values taken afresh from the
// program's records.
QByteArray fileBytesToSave(DataTable& table);

// The leave question after a quick save that could not be written.
inline const QString kNotSavedQuestion = QStringLiteral(
    "Your data have not been saved. Would you like to save them in another file? No discards the readings.");

enum class SettleWording { Leave, Exit };
// The wording of the save question when the program ends follows the screen that
// owns the rows (ActiveFormNumber): the pH display and the addition screens ask
// their leave question, the calibration window its own Exit wording.
SettleWording exitWordingFor(int activeFormNumber);
// The leave question of a screen whose table holds rows: the saved-file notice
// when the rows are in the quick-save file, else the save question, saving on Yes
// through `save`. False when the rows were to be saved and did not reach a file.
bool settleRows(const std::function<bool()>& save, SettleWording wording);

} // namespace tables
