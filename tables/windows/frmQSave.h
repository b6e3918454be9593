#pragma once
// The data table shared by every measuring screen: a header block of caption
// labels and value boxes above the grid, the snapshot of the current series, the
// hand-over back to the measuring screen, and Back, Open, Close and Print.
#include "platform/qt/datagrid.h"
#include "platform/qt/form.h"
#include "tables/tablestore.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStringList>
#include <array>

namespace tables {

class frmQSave : public plat::Form, public TableStore {
    Q_OBJECT
public:
    frmQSave();
    void onLoad() override;

    // TableStore
    DataTable& table() override { return m_table; }
    plat::DataGrid& grid() { return m_table; }
    const HeaderBlock& header() const { return m_table.header(); }
    void setHeader(const HeaderBlock& h) { m_table.setHeader(h); }
    QString dialogFileName() const override { return m_dialogFileName; }
    void setDialogFileName(const QString& name) override { m_dialogFileName = name; }
    void setBusy(bool busy) override;

    // Header boxes by index; boxes 1, 2 and 5 hold several lines joined by CR LF.
    QString boxText(int k) const;
    void setBoxText(int k, const QString& text);
    QString labelText(int k) const;

    // The header procedures and the grid set-up of a layout.
    void TableHead_ISE_Continuous();
    void TableHead_pH();
    void SetupGrid(GridLayout layout);
    GridLayout layout() const { return m_layout; }

    // The activation hand-over: snapshot and quick save after a confirmed sample
    // number, then the measuring screen shown again.
    void Activate();
    bool hasSnapshot() const { return m_snapshot.RowCount != 0; }
    // The table on show becomes the one Back and Close put back (a file read in
    // by a measuring screen's Open is the table from then on).
    void KeepShownTable();
    // While this window's own Open shows a file, the series waits in the snapshot:
    // a screen that adds to its series or saves it first puts it back, with the
    // file name it had, as Back and Close do.
    void BackToSeries();

    // The sample-number prompt's work on the row a measuring screen has just added
    // (grid row Rows - 2): its sample number, or the row taken out again. Without
    // a data row there is nothing to do.
    void NumberNewRow(const QString& sampleNumber);
    void RemoveNewRow();
    // The header boxes from the calibration in memory, the rows kept (the screen
    // changed its calibration in the middle of a series).
    void RefreshHeader();
    // Shown by a measuring screen's View Data Table: Open and Print are off and,
    // when `visibleRows` is given, the last that many rows are in view.
    void PrepareForViewing(int visibleRows = 0);
    // The window has no close box: the window manager's close is its Back.
    void closeRequested() override { mnuBack_Click(); }

    plat::QtDataGrid* Grid1 = nullptr;
    std::array<QLabel*, 11> Label1{};
    std::array<QWidget*, 8> txtData{};
    QMenuBar* menuBar = nullptr;
    QMenu* mnuF = nullptr;
    std::array<QAction*, 3> mnuFile{}; // Open, Close, Print
    QAction* mnuBack = nullptr;

public slots:
    void mnuBack_Click();
    void mnuFile_Click(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    struct TableSnapshot {
        std::array<QString, 8> HeaderTexts;
        QStringList RowTexts;
        int RowCount = 0;
    };
    void restoreSnapshot();
    void showHeader();
    void setBoxTabStops();
    void chainHeaderBoxes();
    void placeGrid();

    DataTable m_table;
    bool m_showingHeader = false;
    QWidget* m_client = nullptr;
    GridLayout m_layout = GridLayout::ISE;
    TableSnapshot m_snapshot;
    QString m_dialogFileName;
    bool m_viewingFile = false;  // a file read by File > Open stands over the snapshot's series
    QString m_seriesFileName;    // the series' file name while a file is viewed
};

// The procedures the measuring screens call. Each loads the data table window
// when it is not loaded.
// The data table of the table window, loading the window when it is not loaded.
DataTable& dataTable();
// Shows the table and saves it; true when the rows reached a file.
bool SaveDataTable();
// The same; *failed tells a file that could not be written from a cancelled save.
bool SaveDataTable(bool* failed);
// Reads a file into the table; a cancelled or failed Open keeps the table.
OpenResult OpenDataTable();
// A measuring screen's File > Open > Data Table: the rows of its series are
// settled first (the saved-file notice, or the save question), then a file is
// read. Only a file read whole replaces the rows, and the series ends with it; a
// cancelled or refused Open leaves the rows, their unsaved state and the table
// window's visibility as they were. Failed, with no dialog shown, when rows to be
// saved did not reach a file.
OpenResult OpenDataTableOverSeries();
// The leave question of a screen whose table holds rows (Leave: "Would you like
// to save the data table?", Exit: "Would you like to save to data table?"), or the
// saved-file notice. False when rows that were to be saved did not reach a file.
bool SettleDataTable(SettleWording wording = SettleWording::Leave);
// The same before the program ends, in the wording of the screen that owns the rows.
bool SettleDataTableOnExit();
// The print entry of the data table: the printer check and the printed table.
void PrintTable();

} // namespace tables
