#pragma once
#include "platform/prompts.h"

#include <QPoint>
#include <QList>
#include <QRect>
#include <QSize>
#include <optional>

class QWidget;

namespace plat {

// Message boxes and dialogs on screen.
class QtPrompts : public Prompts {
public:
    Answer message(const Message& m) override;
    InputReply input(const InputRequest& r) override;
    FileReply openFile(const FileRequest& r) override;
    FileReply saveFile(const FileRequest& r) override;
    void afterQuestions(QObject* context, std::function<void()> action) override;
};

// "Text(*.x)|*.x|Other|*.y" to the file dialog's "Text(*.x) (*.x);;Other (*.y)".
QString toQtFilter(const QString& pipeFilter);

// The widest a one-line input box's prompt grows before it wraps, in pixels.
inline constexpr int kInputPromptWidth = 420;

// A window whose results must stay readable while it asks a question names those
// controls; its message boxes keep clear of them.
void setKeepClearOfPrompts(QWidget* window, const QList<QWidget*>& controls);
// The area of those controls now, in screen pixels; null when none is named.
QRect keepClearArea(const QWidget* window);

// Where a message box of size `box` goes so that it covers nothing of `keepClear`
// (all in screen pixels): centred across `owner`, just below the area when it fits
// on the screen, else just above it; nothing when neither fits.
std::optional<QPoint> placeClearOf(const QSize& box, const QRect& owner, const QRect& keepClear,
                                   const QRect& screen);

// The hourglass of plat::BusyPointer over every window of the program.
void installBusyPointer();

// Installs the on-screen prompts, the hourglass, the window registry and the screen size.
void installQtPlatform();

} // namespace plat
