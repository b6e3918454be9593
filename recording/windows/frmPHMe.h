#pragma once
// The continuous recording window (form number 15): the interval timer and the
// 10 ms reading timer, one reading per due tick, the value boxes, the elapsed time
// and the graph of one or two electrodes; Stop and Re-start, the scale menu, Back.
// It reads the set-up's choices from frmPHSe, which stays open behind it.
//
// The live file, the data table and the end-of-session save build on the call
// points StartLiveFile(), AppendLiveLine(k), EndSessionSave() and OpenDataFile()
// (the file view is still empty), on data() (the whole series, sized in every state) and on the
// "&Option" menu ui().mnuO.
#include "link/averagedreading.h"
#include "platform/qt/form.h"
#include "platform/qt/twipscanvas.h"
#include "recording/recordingdata.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <array>

namespace recording {

inline const QString kNoChannel =
    QStringLiteral("Click on 'File/New' to select a channel, or click on 'File/Open' to read a file");

class frmPHMe : public plat::Form {
    Q_OBJECT
public:
    frmPHMe();
    void onLoad() override;
    void onUnload() override;
    // A failed pH conversion stops the recording; the window stays open.
    void stopTimer() override;
    // The window manager's close asks the Exit question.
    void closeRequested() override;

    // Captions, layout and the window caption: a file view with the date and time
    // of the call, a recording without a time until its first reading.
    void SetTiles();
    // An Exit with the window open: the recording's one end-of-session question
    // (or the saved-file notice), asked once; the program then ends.
    bool settleBeforeExit();
    // Unloads the window (settling the recording) and shows the set-up again.
    void NewRecording();
    // The label's drop on the graph at (X, Y) in graph twips.
    void picPH_DragDrop(const QString& sourceCaption, int X, int Y);

    const RecordingData& data() const { return m_data; }

    struct Ui {
        std::array<QLineEdit*, 5> txtTT{}; // data number, value 1, value 2, elapsed, interval
        std::array<QLabel*, 5> labtitle{};
        QLabel* lblScale = nullptr;
        QLabel* Label2 = nullptr;
        QLabel* Label3 = nullptr;          // help on the data-number look-up, inside picPH
        QLabel* Label4 = nullptr;
        plat::TwipsCanvas* back = nullptr; // the window's own surface: the axis labels
        plat::TwipsCanvas* picPH = nullptr;
        QMenu* mnuF = nullptr;
        std::array<QAction*, 6> mnuFile{}; // New, Open, Save (hidden), Close, Print (disabled), Exit
        QMenu* mnuO = nullptr;             // "&Option": the scale items
        std::array<QAction*, 5> mnupH{};
        std::array<QAction*, 3> mnuOption{}; // 1 Average Setting, 2 View Data Table
        QAction* mnuStart = nullptr;
        QAction* mnuStop = nullptr;
        QAction* mnuMainMenu = nullptr;
        QTimer* Timer1 = nullptr;
        QTimer* Timer2 = nullptr;
    };
    const Ui& ui() const { return m_ui; }
    bool fileMenuEnabled() const { return m_ui.mnuF->menuAction()->isEnabled(); }

public slots:
    void Timer1_Timer();
    void Timer2_Timer();
    void mnuFile_Click(int index);
    void mnuStart_Click();
    void mnuStop_Click();
    void mnuMainMenu_Click();
    void mnupH_Click(int index);
    // 1: Average Setting, 2: View Data Table.
    void mnuOption_Click(int index);
    // Enter in box `index` of txtTT: the data-number look-up.
    void txtTT_KeyPress(int index);
    void Label3_Click();
    void Form_Click();
    void picPH_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QWidget* m_client = nullptr; // below the menu bar

    void TakeReading();
    void showStartCaption(const QDateTime& started);
    void AdvanceElapsedTime();
    void BackSteps();
    void drawAxes();
    // The graph, its axis labels' surface and the controls around it, for the
    // graph's zoom.
    void placeAroundGraph();
    // A designed top below the graph, moved down by the graph's growth.
    int belowGraph(int top) const;
    void blackValueText(int box);

    // Call points of the live file and the end-of-session save, filled by the
    // recording-file screens.
    void StartLiveFile();
    void AppendLiveLine(int k);
    void EndSessionSave();
    void saveUntilSavedOrDiscarded();
    // A message a reading left for after it (a live file that stopped taking lines).
    void showPendingNotice();
    void OpenDataFile();
    // The series as rows of the data table, after those it holds.
    void appendSeriesRows(bool fileView);

    Ui m_ui;
    RecordingData m_data;
    lnk::AveragedReading m_reading{lnk::AveragingOptions::allInputs()};
    bool m_hourglass = false;
    bool m_settled = false;
    bool m_liveUtf8 = false; // the live file's header went out as UTF-8: its lines follow
    QString m_notice;
    QPoint m_pressAt;
    bool m_dragging = false;
};

} // namespace recording
