#include "tables/windows/frmQSave.h"
#include "core/hooks.h"
#include "core/state.h"
#include "core/textline.h"
#include "core/windows/formsize.h"
#include "platform/prompts.h"
#include "platform/showntext.h"
#include "platform/system.h"
#include "tables/hooks.h"

#include <QApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QResizeEvent>
#include <QShowEvent>

namespace tables {

namespace {

const QString kName = QStringLiteral("frmQSave");

bool multiLine(int k) { return k == 1 || k == 2 || k == 5; }

void setBold(QWidget* w, bool bold)
{
    QFont f = w->font();
    f.setBold(bold);
    w->setFont(f);
}

} // namespace

frmQSave::frmQSave()
{
    setWindowTitle(QStringLiteral("Data Table"));
    // No control box: the window is left through Back or File > Close.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFont(plat::designFont(QStringLiteral("MS Sans Serif"), 8.25, false));

    menuBar = new QMenuBar(this);
    mnuF = menuBar->addMenu(QStringLiteral("&File"));
    const char* items[3] = {"&Open", "&Close", "&Print"};
    for (int i = 0; i < 3; ++i) {
        mnuFile[i] = mnuF->addAction(QString::fromLatin1(items[i]));
        connect(mnuFile[i], &QAction::triggered, this, [this, i] { mnuFile_Click(i); });
    }
    mnuFile[2]->setEnabled(false);
    mnuBack = menuBar->addAction(QStringLiteral("&Back"));
    connect(mnuBack, &QAction::triggered, this, &frmQSave::mnuBack_Click);

    m_client = new QWidget(this);
    for (int k = 0; k < 11; ++k) {
        Label1[k] = new QLabel(m_client);
        Label1[k]->setAutoFillBackground(true);
        Label1[k]->setStyleSheet(QStringLiteral("background: #c0c0c0;"));
        Label1[k]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        Label1[k]->setTextFormat(Qt::PlainText);
        // A caption wider than its label goes on to the next line, as the three
        // lines beside the calibration box do.
        Label1[k]->setWordWrap(true);
    }
    for (int k = 0; k < 8; ++k) {
        if (multiLine(k)) {
            auto* box = new QPlainTextEdit(m_client);
            box->setLineWrapMode(QPlainTextEdit::NoWrap);
            // No scroll bar may cover a line: the box's lines are all its height holds.
            box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            box->document()->setDocumentMargin(1);
            box->setTabChangesFocus(true);
            connect(box, &QPlainTextEdit::textChanged, this, [this, k, box] {
                if (!m_showingHeader)
                    m_table.setBox(k, core::crLfEnds(box->toPlainText()));
            });
            txtData[k] = box;
        } else {
            auto* box = new QLineEdit(m_client);
            connect(box, &QLineEdit::textEdited, this, [this, k](const QString& text) { m_table.setBox(k, text); });
            txtData[k] = box;
        }
        txtData[k]->setStyleSheet(QStringLiteral("color: black;"));
    }
    setBoxTabStops();
    Grid1 = new plat::QtDataGrid(m_client);
    Grid1->setGrid(&m_table);
    connect(&m_table, &DataTable::headerChanged, this, &frmQSave::showHeader);
}

void frmQSave::setBoxTabStops()
{
    // A tab stop holds a six-character value ("-128.9") and a blank, so a row of
    // five calibration points stays inside the calibration box.
    for (int k = 0; k < 8; ++k)
        if (auto* box = qobject_cast<QPlainTextEdit*>(txtData[k])) {
            const QFontMetricsF fm(box->font());
            box->setTabStopDistance(fm.horizontalAdvance(QStringLiteral("-128.9 ")));
        }
}

void frmQSave::onLoad()
{
    auto& st = core::state();
    core::SizeFormToScreen(this, st.screen.ScreenScale == 1.0f ? 1.0f : 0.82f);
    m_layout = gridLayoutFor(st.nav.ActiveFormNumber, st.nav.PhMode);
    if (usesPhHeader(m_layout))
        TableHead_pH();
    else
        TableHead_ISE_Continuous();
    placeGrid();
    SetupGrid(m_layout);
    m_snapshot = TableSnapshot{};
    m_viewingFile = false;
    for (int i = 0; i < m_table.rows() - 1; ++i)
        m_snapshot.RowTexts << QString();
}

void frmQSave::placeGrid()
{
    const auto& nav = core::state().nav;
    const GridPlace p = gridPlaceFor(nav.ActiveFormNumber, nav.PhMode);
    const int width = qMax(1000, widthTwips() - 2 * p.left);
    placeTwips(Grid1, p.left, p.top, width, p.height);
}

void frmQSave::resizeEvent(QResizeEvent* event)
{
    plat::Form::resizeEvent(event);
    const int mh = menuBar->sizeHint().height();
    menuBar->setGeometry(0, 0, width(), mh);
    m_client->setGeometry(0, mh, width(), qMax(0, height() - mh));
    if (Grid1->parentWidget() == m_client)
        Grid1->resize(qMax(1, width() - 2 * 120 / plat::kTwipsPerPixel), Grid1->height());
}

void frmQSave::showEvent(QShowEvent* event)
{
    plat::Form::showEvent(event);
    // Each opening starts in the grid, where a key changes nothing: the first header
    // box would take it with its whole text selected, and one key would replace the
    // calibration date.
    if (!event->spontaneous())
        Grid1->setFocus(Qt::OtherFocusReason);
}

QString frmQSave::boxText(int k) const { return m_table.box(k); }

void frmQSave::setBoxText(int k, const QString& text) { m_table.setBox(k, text); }

QString frmQSave::labelText(int k) const { return k >= 0 && k < 11 ? Label1[k]->text() : QString(); }

void frmQSave::showHeader()
{
    const HeaderBlock& h = m_table.header();
    m_showingHeader = true;
    // A value too long to show whole (a file's) is shown cut, and its box takes no
    // typing, so the value is saved again as it came.
    for (int k = 0; k < 11; ++k) {
        const QString shown = plat::shownCell(h.labels[k]);
        if (Label1[k]->text() != shown)
            Label1[k]->setText(shown);
    }
    for (int k = 0; k < 8; ++k) {
        bool cut = false;
        if (auto* box = qobject_cast<QPlainTextEdit*>(txtData[k])) {
            const QString shown = core::lineFeedEnds(plat::shownLines(h.boxes[k], plat::kShownCellLength, &cut), false);
            if (box->toPlainText() != shown)
                box->setPlainText(shown);
            box->setReadOnly(cut);
        } else {
            auto* line = static_cast<QLineEdit*>(txtData[k]);
            const QString shown = plat::shownCell(h.boxes[k]);
            cut = shown.size() != h.boxes[k].size();
            if (line->text() != shown)
                line->setText(shown);
            line->setReadOnly(cut);
        }
    }
    m_showingHeader = false;
}

void frmQSave::setBusy(bool busy)
{
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void frmQSave::TableHead_ISE_Continuous()
{
    struct Place { int l, t, w, h; };
    // Label 1 starts a pixel right of its design place, clear of the operator box,
    // and label 4 a pixel left, so its colon is clear of the ion box; labels 0 and
    // 5 start where label 10 does, so their bold colons are clear of their boxes.
    const Place labels[11] = {{90, 120, 1000, 285}, {4935, 120, 1080, 645}, {2600, 120, 210, 285},
                              {3330, 120, 200, 285}, {4035, 120, 300, 285},  {90, 480, 1000, 285},
                              {6000, 120, 1700, 285}, {6000, 840, 1700, 285}, {7720, 120, 1700, 285},
                              {7720, 840, 1700, 285}, {90, 840, 1020, 285}};
    const Place boxes[8] = {{1080, 120, 1455, 285}, {6000, 120, 3435, 645}, {2820, 120, 500, 285},
                            {3540, 120, 500, 285},  {4320, 120, 615, 285},  {1080, 480, 1455, 285},
                            {2600, 480, 2340, 285}, {1120, 840, 4860, 285}};
    for (int k = 0; k < 11; ++k)
        placeTwips(Label1[k], labels[k].l, labels[k].t, labels[k].w, labels[k].h);
    for (int k = 0; k < 8; ++k)
        placeTwips(txtData[k], boxes[k].l, boxes[k].t, boxes[k].w, boxes[k].h);
    for (int k = 0; k < 11; ++k)
        setBold(Label1[k], k == 0 || k == 5 || k == 10);
    for (int k = 0; k < 8; ++k)
        setBold(txtData[k], false);
    // The calibration labels of the reference and serial number lie under the box.
    txtData[1]->raise();
    HeaderBlock h = header();
    headIseContinuous(h);
    setHeader(h);
    Label1[10]->setVisible(true);
    txtData[7]->setVisible(true);
    chainHeaderBoxes();
}

void frmQSave::TableHead_pH()
{
    struct Place { int l, t, w, h; };
    // "Calibration date/time:" and "Serial No." start a little further left than
    // designed, so their whole text shows in this platform's fonts; the first
    // calibration box ends where the second begins.
    const Place labels[10] = {{1050, 120, 1590, 285}, {4100, 120, 745, 285},  {5700, 120, 660, 285},
                              {1050, 600, 1590, 285}, {4100, 600, 745, 285},  {5700, 600, 660, 285},
                              {120, 1050, 1500, 285}, {120, 120, 930, 285},   {120, 600, 930, 285},
                              {2640, 1050, 3015, 285}};
    const Place boxes[7] = {{2640, 120, 1455, 285}, {4845, 120, 780, 285},  {6360, 50, 3015, 470},
                            {2640, 600, 1455, 285}, {4845, 600, 780, 285},  {6360, 520, 3015, 520},
                            {1605, 1050, 975, 285}};
    for (int k = 0; k < 10; ++k)
        placeTwips(Label1[k], labels[k].l, labels[k].t, labels[k].w, labels[k].h);
    for (int k = 0; k < 7; ++k)
        placeTwips(txtData[k], boxes[k].l, boxes[k].t, boxes[k].w, boxes[k].h);
    for (int k = 0; k < 11; ++k)
        setBold(Label1[k], false);
    for (int k = 0; k < 7; ++k)
        setBold(txtData[k], false);
    HeaderBlock h = header();
    headPh(h);
    setHeader(h);
    Label1[10]->setVisible(false);
    txtData[7]->setVisible(false);
    chainHeaderBoxes();
}

void frmQSave::chainHeaderBoxes()
{
    // The Tab key goes through the header as it reads, then into the grid.
    QList<QWidget*> order(txtData.begin(), txtData.end());
    order << Grid1;
    plat::chainInVisualOrder(order);
}

void frmQSave::SetupGrid(GridLayout layout)
{
    HeaderBlock h = header();
    fillBoxes(h, layout);
    setHeader(h);
    setupGridColumns(m_table, layout);
    m_table.setPhHeader(usesPhHeader(layout));
}

void frmQSave::KeepShownTable()
{
    m_viewingFile = false;
    for (int k = 0; k < 8; ++k)
        m_snapshot.HeaderTexts[k] = boxText(k);
    m_snapshot.RowCount = m_table.rows();
    m_snapshot.RowTexts.clear();
    for (int i = 1; i < m_table.rows(); ++i)
        m_snapshot.RowTexts << m_table.rowText(i);
}

void frmQSave::Activate()
{
    auto& st = core::state();
    if (st.table.QuickSavePending == 1) {
        KeepShownTable();
        st.table.QuickSavePending = 0;
        const QString& path = st.table.QuickSavePath;
        if (!path.isEmpty() && path != QLatin1String(core::kNotSavedPath))
            quickSaveTable(*this);
    }
    if (st.nav.ReturnFlag == 1) {
        QString screen;
        switch (st.nav.ActiveFormNumber) {
        case 6: screen = QStringLiteral("frmDsply"); break;
        case 15: screen = QStringLiteral("frmPHMe"); break;
        case 22: screen = QStringLiteral("frmSampa"); break;
        case 23: screen = QStringLiteral("frmStanad01"); break;
        default: break;
        }
        if (!screen.isEmpty() && plat::windows().isRegistered(screen)) {
            if (st.nav.ActiveFormNumber == 6)
                plat::windows().resumeTimer(screen);
            plat::windows().showModeless(screen);
        }
        st.nav.ReturnFlag = 0;
    }
}

void frmQSave::NumberNewRow(const QString& sampleNumber)
{
    if (m_table.rows() >= 3)
        m_table.setText(m_table.rows() - 2, 1, core::oneLine(sampleNumber));
}

void frmQSave::RemoveNewRow()
{
    if (m_table.rows() >= 3)
        m_table.removeItem(m_table.rows() - 2);
}

void frmQSave::RefreshHeader()
{
    HeaderBlock h = header();
    if (usesPhHeader(m_layout))
        headPh(h);
    else
        headIseContinuous(h);
    fillBoxes(h, m_layout);
    setHeader(h);
    // Back and Close put the snapshot's header back: it follows the change.
    if (m_snapshot.RowCount != 0)
        for (int k = 0; k < 8; ++k)
            m_snapshot.HeaderTexts[k] = boxText(k);
}

void frmQSave::restoreSnapshot()
{
    // The viewed file's name goes with it: a later save writes the series into its
    // own file, never over the file that was viewed.
    if (m_viewingFile) {
        m_viewingFile = false;
        m_dialogFileName = m_seriesFileName;
    }
    if (m_snapshot.RowCount == 0)
        return;
    HeaderBlock h = header();
    for (int k = 0; k <= 6; ++k)
        h.boxes[k] = m_snapshot.HeaderTexts[k];
    setHeader(h);
    // Rows 1 to RowCount - 2 of the series, after the table was emptied.
    m_table.setDataRows(m_snapshot.RowTexts.mid(0, qMax(0, m_snapshot.RowCount - 2)));
}

void frmQSave::BackToSeries()
{
    if (!m_viewingFile)
        return;
    clearRows(m_table);
    restoreSnapshot();
}

void frmQSave::mnuBack_Click()
{
    const auto& st = core::state();
    if (st.table.GridFromFile == -1) {
        hide();
        return;
    }
    mnuFile[0]->setEnabled(true);
    mnuFile[2]->setEnabled(true);
    SetupGrid(currentGridLayout());
    clearRows(m_table);
    const int afn = st.nav.ActiveFormNumber;
    if (afn != 6 && afn != 15) {
        HeaderBlock h = header();
        recaptionReferenceLabels(h);
        setHeader(h);
    }
    restoreSnapshot();
    if (m_table.rows() - 22 > 1)
        m_table.setTopRow(m_table.rows() - 22);
    if (afn == 6)
        plat::windows().resumeTimer(QStringLiteral("frmDsply"));
    hide();
}

void frmQSave::mnuFile_Click(int index)
{
    auto& st = core::state();
    switch (index) {
    case 0: {
        // The series stays on show until a file has been read whole, and waits in
        // the snapshot while the file is viewed.
        const QString seriesFile = m_dialogFileName;
        if (OpenDataTable() == OpenResult::Opened && hasSnapshot() && !m_viewingFile) {
            m_viewingFile = true;
            m_seriesFileName = seriesFile;
        }
        st.table.TableOpenCancelled = 0;
        break;
    }
    case 1:
        if (st.nav.ActiveFormNumber == 15) {
            hide();
            return;
        }
        clearRows(m_table);
        restoreSnapshot();
        hide();
        if (st.nav.ActiveFormNumber == 6)
            plat::windows().resumeTimer(QStringLiteral("frmDsply"));
        break;
    case 2:
        PrintTable();
        break;
    default:
        break;
    }
}

namespace {
frmQSave* table() { return plat::FormRegistry::instance().get<frmQSave>(kName); }
}

DataTable& dataTable() { return table()->table(); }

bool SaveDataTable() { return SaveDataTable(nullptr); }

bool SaveDataTable(bool* failed)
{
    plat::windows().showModeless(kName);
    frmQSave* f = table();
    if (!f)
        return false;
    f->BackToSeries();
    return saveTable(*f, failed);
}

OpenResult OpenDataTable()
{
    frmQSave* f = table();
    return f ? openTable(*f) : OpenResult::Failed;
}

OpenResult OpenDataTableOverSeries()
{
    auto& t = core::state().table;
    frmQSave* f = table();
    if (!f)
        return OpenResult::Failed;
    const bool wasShown = f->isVisible();
    bool saved = false;
    const QPointer<frmQSave> window(f);
    const auto asItWas = [window, wasShown] {
        if (!wasShown && window && window->isVisible())
            plat::windows().hide(kName);
    };
    if (t.TableInUse == 1 && !settleRows([&saved] { return saved = SaveDataTable(); }, SettleWording::Leave)) {
        asItWas();
        return OpenResult::Failed;
    }
    if (saved) {
        // In a file now, as after the screen's own Save: nothing more to ask about.
        t.endSeries();
    }
    plat::windows().showModeless(kName);
    if (!window)
        return OpenResult::Failed;
    const OpenResult r = openTable(*window);
    t.TableOpenCancelled = 0;
    if (r == OpenResult::Opened) {
        window->KeepShownTable();
        t.endSeries();
        t.QuickSavePending = 0;
    } else {
        asItWas();
    }
    return r;
}

bool SettleDataTable(SettleWording wording) { return settleRows([] { return SaveDataTable(); }, wording); }

bool SettleDataTableOnExit() { return SettleDataTable(exitWordingFor(core::state().nav.ActiveFormNumber)); }

void PrintTable()
{
    frmQSave* f = table();
    if (!f)
        return;
    f->setBusy(true);
    if (core::state().hw.NetworkPrinter != 0 || hooks().printerReady(1) == 1) {
        hooks().printDataTable(400.0f);
    } else {
        plat::Message m;
        m.text = QStringLiteral("The printer is not ready, please check the connection, or if you use "
                                "Printer/Interface switch box, make sure it is switched to the Printer");
        m.title = QString();
        f->setBusy(false);
        plat::prompts().message(m);
        return;
    }
    f->setBusy(false);
}

PELLARO_REGISTER_FORM(frmQSave);

void frmQSave::PrepareForViewing(int visibleRows)
{
    mnuFile[0]->setEnabled(false);
    mnuFile[2]->setEnabled(false);
    if (visibleRows > 0 && m_table.rows() > visibleRows + 1)
        m_table.setTopRow(m_table.rows() - visibleRows);
}

} // namespace tables
