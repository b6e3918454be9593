#pragma once
// "Comm Port Setup": a view of the link service: the choice of its port and bit
// rate, and its status text.
#include "link/linkservice.h"
#include "platform/qt/form.h"

#include <QComboBox>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

namespace lnk {

class frmPortSettings : public plat::Form {
    Q_OBJECT
public:
    frmPortSettings();
    void onLoad() override;
    void onUnload() override;
    void stopTimer() override;

    bool PortOpen() const { return link().portOpen(); }
    bool fncInitializeComPort(qint32 bitRate, qint16 portNumber);
    bool fncCheckForValidPort();
    void ApplyPortDialog();
    void SetBitRateComboBox();
    void SetPortComboBox();
    // Shows the window as an ordinary one, at once; over an open modal window it
    // is shown modal to the application so that the user can still reach it.
    // Either way it is raised, and raised again once the current event has been
    // handled.
    void showOrdinary(bool normalSize);
    // The window is to come up because the port cannot be used (the link start,
    // the load's check). It comes once the current event has been handled, when
    // the screen that needs the port is up, so that it stands in front of that
    // screen: above a dialog that opened since (modal to the application, with the
    // keyboard), as an ordinary window otherwise. While a question or a dialog that
    // was up already is open, it waits until that has closed: it never takes the
    // keys typed for it.
    void requestShow(bool normalSize);
    bool showRequested() const { return m_showRequested; }
    // A modal dialog that opens while the window is up calls this: the window comes
    // up again above the dialog (modal to the application) on the next turn, so the
    // user can still reach it instead of finding it covered and dead.
    static void keepAboveModal();
    // Loads the window for a caller that shows it modal at once: its port check
    // does not show it as an ordinary window first.
    static frmPortSettings* loadForModal();
    // Loads the window for the hardware configuration, which shows it modal next:
    // a window of its own (not over another one) in the normal state. Null when it
    // cannot be loaded.
    static frmPortSettings* PrepareForModalShow();
    // The window has no close box: the window manager's close is its Cancel.
    void closeRequested() override { cmdCancel_Click(); }
    // The link unloads the window at every stop, also between two samples of a
    // series whose next modal display follows at once: it goes then, unless one
    // of its own buttons is still being handled.
    bool deleteAtUnload() const override { return m_handling == 0; }

    QGroupBox* fraPort = nullptr;
    QComboBox* cboPort = nullptr;
    QGroupBox* fraBitRate = nullptr;
    QComboBox* cboBitRate = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdOK = nullptr;
    QPlainTextEdit* txtStatus = nullptr;
    static LinkService& link() { return LinkService::instance(); }

public slots:
    void cmdOK_Click();
    void cmdCancel_Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void onLinkStarted(bool portValid);
    // Places the controls for the entries and the caption; gives the window's width in twips.
    int placeControls();
    // Shows the window asked for by requestShow, or waits for a question to close.
    void presentRequested();
    // Hidden by OK or Cancel: the keyboard goes back to the window in front.
    void hideAndHandBack();
    bool m_quietLoad = false; // shown modal by its caller: no ordinary show of its own
    bool m_showRequested = false;
    bool m_requestNormal = false;
    QPointer<QWidget> m_modalAtRequest; // the modal window up when the show was asked for
    int m_handling = 0;       // OK or Cancel running (OK's message box runs a loop)
};

// The port list's entry for a stored port whose device is absent.
QString absentEntry(int portNumber);

// The window, loading it when it is not loaded.
frmPortSettings* portSettings();

} // namespace lnk
