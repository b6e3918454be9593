#include "tests/ph/pacedinput.h"
#include "tests/common/detours.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <memory>

namespace phtest {

namespace {

constexpr int kPaceMs = 30;
// A long ceiling: a real display on a busy machine can take seconds.
constexpr int kCeilingMs = 20000;

QMessageBox* messageOnShow()
{
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    return box && box->isVisible() ? box : nullptr;
}

// A window holds the keyboard: the message on show once it has it, or else the
// window a closed message handed it back to.
bool keyboardSettled()
{
    QWidget* f = QApplication::focusWidget();
    if (!f || !f->window()->isActiveWindow())
        return false;
    QMessageBox* message = messageOnShow();
    return !message || f->window() == message;
}

struct Run {
    QStringList steps;
    testing::ControlLookup controls;
    PacedRun result;
    QList<QPointer<QMessageBox>> seen;
    int waited = 0;
};

void next(const std::shared_ptr<Run>& run);

void later(const std::shared_ptr<Run>& run)
{
    QTimer::singleShot(kPaceMs, qApp, [run] { next(run); });
}

void next(const std::shared_ptr<Run>& run)
{
    if (QMessageBox* m = messageOnShow(); m && !run->seen.contains(m)) {
        run->seen << m;
        run->result.messages << m->text();
    }
    if (!keyboardSettled()) {
        run->waited += kPaceMs;
        if (run->waited < kCeilingMs)
            later(run);
        return;
    }
    run->waited = 0;
    if (!run->steps.isEmpty()) {
        const QString step = run->steps.takeFirst();
        // Scheduled first: the next key comes at its time also while a message
        // this one brings waits for an answer.
        later(run);
        testing::drive({step}, run->controls);
        return;
    }
    if (messageOnShow()) {
        ++run->result.answeredAtEnd;
        later(run);
        testing::press(Qt::Key_Return);
        return;
    }
    run->result.finished = true;
}

} // namespace

PacedRun driveAtPace(const QStringList& steps, const testing::ControlLookup& controls)
{
    const testing::OnScreenPrompts onScreen;
    auto run = std::make_shared<Run>();
    for (const QString& step : steps) {
        if (step.startsWith(QLatin1String("type "))) {
            for (const QChar c : step.mid(5))
                run->steps << QStringLiteral("type ") + c;
        } else {
            run->steps << step;
        }
    }
    run->controls = controls;
    later(run);
    (void)QTest::qWaitFor([&run] { return run->result.finished || run->waited >= kCeilingMs; }, 3 * kCeilingMs);
    return run->result;
}

} // namespace phtest
