#pragma once
// The OK of a reading dialog, off until the dialog has a reading of its own to
// take. The one rule of every reading dialog for Enter meanwhile:
// - Enter that asks for OK while it is off is kept: OK takes the focus once it
//   turns on, unless the user went on in the meantime;
// - Enter on another button presses it only when the user put the focus there
//   (Tab, a click); a focus that fell onto it (the dialog opened with OK off, or
//   OK went off under the focus) is no choice of the user's, so that Enter too
//   asks for OK instead of cancelling the reading.
#include <QObject>
#include <QPointer>

class QAbstractButton;
class QWidget;

namespace core {

class WaitingOk : public QObject {
public:
    // Watches OK and the other controls of its window, which exist by now.
    explicit WaitingOk(QAbstractButton* ok);

    // Enter asked for OK: the focus goes there now, or once OK turns on.
    void ask();
    // The user went on (typed into a box): a reading that comes later leaves the
    // focus where it is.
    void forget() { m_askedFrom = nullptr; }
    // A new showing of the dialog: nothing asked, nothing chosen.
    void reset();
    // The user moved the focus (Tab, a click) since the showing began.
    bool focusChosen() const { return m_focusChosen; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void noteUserMove();

    QAbstractButton* m_ok;
    QPointer<QWidget> m_askedFrom; // where the focus was when Enter asked for OK
    QPointer<QWidget> m_chosen;    // a button the user moved the focus to
    bool m_focusChosen = false;
    bool m_userMove = false; // a Tab or a click is being handled
};

} // namespace core
