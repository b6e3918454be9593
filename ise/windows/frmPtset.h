#pragma once
// The on-line reading dialog (form number 18), "Data Reading...": once a second the
// averaged potential of electrode 1, and the asking screen's temperature (and, in
// direct potentiometry, pH) boxes kept up to date with their warnings. Ok takes the
// potential on show; in a stability mode (ASD 1 or 2) the first Ok only arms.
//
// Use by an asking screen (direct potentiometry, the addition screens):
//   auto* d = frmPtset::load();          // loads it (its load resets the averages)
//   d->setClient(this);                  // the screen's boxes, see ReadingClient
//   d->SetPrompt(text, colour);          // and d->PlaceAt(left, top) in twips
//   core::state().readings.ReadingCounter = 0; start the link when not running;
//   addition screens: ContinueAcquisition = true, ReadingResult = the box's text;
//   QString mv = fncShowReadingDialog(); // modal; Ok hides, Cancel unloads
// Direct potentiometry shows it again after each recorded sample (a loop in the
// calibration window); the addition screens unload it when their readings are done.
#include "core/windows/waitingok.h"
#include "link/averagedreading.h"
#include "platform/qt/form.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <array>
#include <optional>

namespace ise {

// The screen that asked for the reading: the boxes the dialog writes each tick.
class ReadingClient {
public:
    virtual ~ReadingClient() = default;
    // The sample temperature in °C as text (each tick), and the colour its box(es)
    // blink in; -1 leaves the colour as it is.
    virtual void showSampleTemperature(const QString& celsius, int colour) = 0;
    virtual int sampleTemperatureColour() const = 0;
    virtual QString sampleTemperatureText() const = 0;
    // Direct potentiometry only: the sample pH box ("N/A" without pH electrode 2).
    virtual void showSamplePh(const QString& text) { (void)text; }
    // No reading arrives: the boxes that show a measured value (not a default or a
    // value the screen keeps for its calculation) say so.
    virtual void showReadingMissing() {}
    // Direct potentiometry only: Ok with the reading on show. True when the sample
    // was evaluated and marked, so the dialog hides for its row; false keeps it up.
    virtual bool takeReading(const QString& reading) { (void)reading; return true; }
};

class frmPtset : public plat::Form {
    Q_OBJECT
public:
    frmPtset();
    ~frmPtset() override;
    void onLoad() override;
    void onUnload() override;
    void stopTimer() override { m_ui.Timer1->stop(); }
    void resumeTimer() override { m_ui.Timer1->start(); }
    // The window has no close box: the window manager's close is its Cancel.
    void closeRequested() override { cmdset_Click(1); }
    void reject() override { cmdset_Click(1); } // Escape is Cancel

    // The dialog, loaded when it is not.
    static frmPtset* load();

    void setClient(ReadingClient* client) { m_client = client; }
    // The instruction and its colour (palette index; nullopt keeps the colour).
    void SetPrompt(const QString& text, std::optional<int> colour = std::nullopt);
    // The stability prompt back between two samples.
    void ResetPrompt();
    // The dialog's place on the screen, twips.
    void PlaceAt(int leftTwips, int topTwips);

    // How the last modal display ended.
    enum class Outcome { Open, Taken, Cancelled };
    Outcome outcome() const { return m_outcome; }
    // A new modal display begins (fncShowReadingDialog and the caller's loop): Ok
    // waits for a reading from a frame that arrives from now on.
    void beginShow();
    // The dialog shows a reading from a fresh frame, taken since this display began
    // and not followed by a gap in the readings: Ok is enabled only then.
    bool hasReading() const { return m_reading.hasReading(); }
    int promptColour() const { return m_promptColour; }

    struct Ui {
        QLabel* Label1 = nullptr;
        QLineEdit* Text1 = nullptr;
        std::array<QPushButton*, 2> cmdset{}; // Ok, Cancel
        QLabel* lblCntDown = nullptr;
        QTimer* Timer1 = nullptr;
        std::array<QAction*, 2> mnuOption{}; // Average Setting, ATC for pH
    };
    const Ui& ui() const { return m_ui; }

public slots:
    void Timer1_Timer();
    void cmdset_Click(int index);
    void mnuOption_Click(int index);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showTemperatureAndPh();
    void setReadingText(const QString& text);
    // Ok enabled while a reading may be taken.
    void showReadingState();
    Ui m_ui;
    lnk::AveragedReading m_reading;
    ReadingClient* m_client = nullptr;
    Outcome m_outcome = Outcome::Open;
    // Enter while Ok waits for a reading; and whether the user moved the focus in
    // this display, so that a reading arriving later leaves it where the user put it.
    core::WaitingOk* m_waitingOk = nullptr;
    bool m_inTick = false;
    int m_promptColour = 0;
};

// Shows the reading dialog modally; once it is hidden or unloaded, ReadingResult
// (the empty text when that is empty).
QString fncShowReadingDialog();

// The sample-number prompt between two on-line samples: the dialog's instruction
// back to kImmersePrompt in black, and its display running again.
void ResetReadingDialog();

inline const QString kImmersePrompt = QStringLiteral("Please immerse the electrode in the sample, then click on 'Ok'.");
inline const QString kImmerseStablePrompt =
    QStringLiteral("Please immerse the electrode in the sample, when the reading is stable, click on 'OK'.");
inline const QString kWaitStablePrompt =
    QStringLiteral(" Please wait for the stable reading, or click on 'Now' to take the current displayed data.");
inline const QString kWaitTimePrompt =
    QStringLiteral(" Please wait for the pre-set time completed, or click on 'Now' to take the current displayed data.");
inline const QString kTemperatureWarning = QStringLiteral(
    "Warning! there is more than 1\u00B0C difference between the sample and calibration temperature. This will "
    "increase the errors in your measurements. You are advised to make a new calibration using solutions at the "
    "same temperature as your sample.");
inline const QString kSensorFault = QStringLiteral(
    "The Temperature sensor is not working, please check the connection or re-configure the hardware setup.");

} // namespace ise
