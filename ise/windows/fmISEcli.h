#pragma once
// The ISE calibration window (form number 1): the calibration graph drawn on the
// window, the calibration list, the boxes of direct potentiometry, the movable hint
// label, and the menus that open and save calibrations and data tables, choose the
// fit and the scales, and lead to potentiometry, recording, help and back.
#include "ise/models.h"
#include "ise/sample.h"
#include "ise/windows/frmPtset.h"
#include "ise/windows/calmenustate.h"
#include "platform/qt/form.h"
#include "platform/qt/twipscanvas.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <array>

namespace ise {

class fmISEcli : public plat::Form, public ReadingClient {
    Q_OBJECT
public:
    fmISEcli();
    ~fmISEcli() override;
    void onLoad() override;
    // The window has no close box: the window manager's close is File > Exit.
    void closeRequested() override;

    // Direct potentiometry from the main menu, in two steps around the window's
    // showing: the hint label's font and place before it, and the menus after it
    // (they replace whatever the showing set): New, Open and Save on; Print, the
    // models, Potentiometry and Continuous Recording off.
    void PrepareHintForPotentiometry();
    void SetMenusForPotentiometry();

    // A new calibration from the set-up: the menus while it is checked (accepted
    // false) and once it is accepted.
    void SetMenusForNewCalibration(bool accepted);
    // A new one-point calibration, before the window shows: the graph with its
    // point, the line of the known slope, the menus and the list. False when the
    // slope cannot be computed (nothing stored).
    bool FinishOnePointCalibration(float knownSlope, float knownCelsius);

    // Each time the window becomes active: a waiting new calibration (ReturnFlag 1)
    // is drawn with its linear fit and list.
    void Activate();
    // A move of the pointer over the window: the method becomes potentiometry, and
    // a calibration still waiting (ReturnFlag 1) is settled.
    void MouseMove();
    // A calibration waiting for the window (ReturnFlag 1) asks its question: to be
    // saved (its temperature and slope taken into use) or dropped, or, for a
    // recording set-up that waits, whether to start the recording. Nothing otherwise.
    void SettleWaitingCalibration();
    // A click on the window outside the hint label shows or hides the label.
    void Click();
    // The hint label dropped at (x, y), twips of the window's drawing area.
    void DropHint(int xTwips, int yTwips);

    // Direct potentiometry. A key in sample box `index` (only Enter in the potential
    // box acts; the key is passed on).
    void txtT_KeyPress(int index, int key);
    // The sample row from the boxes into the data table, then the sample-number prompt.
    void AddSampleRow();
    // Stores the sample point and draws its read-off lines; false when the store is full.
    bool PlotSamplePoint(float mv, float logC, int colour);

    // ReadingClient: the on-line reading dialog writes boxes 5 and 4, and Ok
    // evaluates the reading into boxes 0 to 3.
    void showSampleTemperature(const QString& celsius, int colour) override;
    int sampleTemperatureColour() const override { return m_sampleTemperatureColour; }
    QString sampleTemperatureText() const override;
    void showSamplePh(const QString& text) override;
    void showReadingMissing() override;
    bool takeReading(const QString& reading) override;

    // The calibration in memory on the graph (axes, labels, its scale, its points),
    // as the recording set-up hands it over.
    void DrawCalibrationInMemory();

    void SetMenuState(CalMenuState state);
    bool menuEnabled(CalMenuItem item) const;

    struct Ui {
        plat::TwipsCanvas* canvas = nullptr; // the window's drawing area below the menu bar
        QLabel* lblmsg = nullptr;
        QListWidget* lstCli = nullptr;
        std::array<QLineEdit*, 7> txtT{};
        std::array<QLabel*, 12> LabelL{};
        std::array<QLineEdit*, 4> txtslope{};
        std::array<QLabel*, 4> Labslo1{};
        QLabel* Labslo2 = nullptr;

        std::array<QAction*, 6> mnuFile{}; // New, Open, Save, Close, Print, Exit
        std::array<QAction*, 2> mnuOpen{}; // Calibration, Data Table
        std::array<QAction*, 2> mnuSave{}; // Calibration, Data Table
        std::array<QAction*, 3> mnuPrint{}; // Calibration, Sample Graphics, Sample Data Table
        QAction* mnuOption = nullptr;
        QAction* mnuLinear = nullptr;
        QAction* mnuNonLinear = nullptr;
        QAction* mnuRgrsCli = nullptr;
        QAction* mnuS = nullptr;           // Change Scale
        std::array<QAction*, 6> mnumV{};
        std::array<QAction*, 4> mnuLogC{};
        QAction* mnuAvg = nullptr;
        QAction* mnuView = nullptr;
        QAction* mnuRefresh = nullptr;
        QAction* mnupoten = nullptr;
        std::array<QAction*, 2> mnuPotentiometry{}; // KeyBoard Input, OnLine Reading
        QAction* mnuRecording = nullptr;
        QAction* mnumain = nullptr;        // Back
        std::array<QAction*, 2> mnuHelp{}; // Notes, About
    };
    const Ui& ui() const { return m_ui; }

public slots:
    void mnuNew_Click();
    void mnuOpen_Click(int index);
    void mnuSave_Click(int index);
    void mnuClose_Click();
    void mnuExit_Click();
    void mnuLinear_Click();
    void mnuNonLinear_Click();
    void mnuRgrsCli_Click();
    void mnumV_Click(int index);
    void mnuLogC_Click(int index);
    void mnuAvg_Click();
    void mnuView_Click();
    void mnuRefresh_Click();
    void mnupoten_Opened();
    void mnuPotentiometry_Click(int index);
    void mnuRecording_Click();
    void mnumain_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showStartMessage();
    void showOptionHint(int widthTwips);
    void hidePotentiometryBoxes();
    void placeCanvas();
    // The graph anew: cleared, axes and labels, the scale (unless kept), the points.
    void redrawGraph(bool setScale);
    // The linear model in force, drawn (one point: the one-point calibration).
    void drawLinearModel();
    // The one-point calibration: its line, then its slope box and menus.
    void showOnePointCalibration();
    void showOnePointBoxAndMenus();
    void afterChoice(const FitOutcome& outcome);
    void chooseModelWithoutData();
    void fillList();
    // The list emptied and hidden, with nothing for Refresh to show.
    void removeList();
    // The outcome of a model's computation: a failed one switches off what would
    // use it, until a model succeeds again.
    void modelDrawn(bool ok);
    // Before New, Close, Back, opening a calibration, another fit and Continuous
    // Recording: unsaved rows settled. False when they were to be saved and were
    // not; the command then stops.
    bool settleDataTable();
    void discardDataTable();
    void leaveToMenu(bool back);
    // The Open command of a calibration, with its ion loop and serial check.
    void openCalibration();
    // One open of a calibration file (dialog, read, caption, graph); false when
    // the dialog was cancelled.
    bool openCalibrationFile();
    void saveCalibrationFile();
    void scaleChanged();
    // The quick-save question and file dialogs; false when no series may start.
    bool askQuickSave();
    void showSampleBoxes();
    void runOnLineSeries();
    // Writes the box texts of an evaluation and shows its message; true when the
    // sample was computed (and marked, while the store has room).
    bool applySample(const SampleResult& r, float e);
    void potentialTyped();

    Ui m_ui;
    QMenu* m_potenMenu = nullptr;
    bool m_active = false;       // the window is the active one
    bool m_modelFailed = false;  // the last model computation failed
    bool m_dragging = false;     // the hint label is being dragged
    bool m_waitingShown = false; // the waiting new calibration has been drawn
    bool m_keyboardSeries = false; // Enter in the potential box records a sample
    std::array<bool, 2> m_typedAfterOnLine{}; // pH and temperature typed since the on-line series
    qint16 m_keptIonIndex = -1;
    int m_sampleTemperatureColour = 15;
};

inline const QString kStartMessage = QStringLiteral(
    "If you wish to use old calibration data, then select 'File/Open' to open a calibration file.                "
    "                                        Otherwise select 'File/New' to start a new calibration.");
inline const QString kOptionHint = QStringLiteral(
    "Select 'Option' to draw a line/curve Select 'Refresh' to show the latest selected line/curve. "
    "Click outside the box to switch off/on this message");

// Where a dropped hint label goes: its new left and top, twips.
struct HintPlace {
    int left = 0;
    int top = 0;
};
HintPlace hintDropPlace(int x, int y, int left, int top, int width, int height, int areaWidth, int areaHeight);

} // namespace ise
