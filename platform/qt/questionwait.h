#pragma once
// Actions that wait while the user answers a question of the program: each runs
// once no question is up, on a later turn of the event loop than the one that
// closed the last question, so a question asked right after another one (a file
// dialog after its Yes) is waited for as well.
#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>

namespace plat {

// A modal window of the program is up (a message box, a file dialog, a dialog).
bool modalWindowUp();

class QuestionWait : public QObject {
public:
    // `asking` tells whether a question is up now.
    explicit QuestionWait(std::function<bool()> asking);
    ~QuestionWait() override;

    // At once when no question is up; otherwise kept until none is. Dropped when
    // `context` (when given) goes first.
    void add(QObject* context, std::function<void()> action);
    // A question may have ended: looked at again once the current event is handled.
    void check();
    bool waiting() const { return !m_waiting.isEmpty(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Waiting {
        QPointer<QObject> context;
        bool hasContext = false;
        std::function<void()> action;
    };
    void runDue();
    void watch(bool on);

    std::function<bool()> m_asking;
    QList<Waiting> m_waiting;
    bool m_checkPosted = false;
    bool m_running = false;
    bool m_watching = false;
};

} // namespace plat
