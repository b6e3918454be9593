#pragma once
#include "platform/prompts.h"

namespace plat {

// Message boxes and dialogs on screen.
class QtPrompts : public Prompts {
public:
    Answer message(const Message& m) override;
    InputReply input(const InputRequest& r) override;
    FileReply openFile(const FileRequest& r) override;
    FileReply saveFile(const FileRequest& r) override;
};

// "Text(*.x)|*.x|Other|*.y" to the file dialog's "Text(*.x) (*.x);;Other (*.y)".
QString toQtFilter(const QString& pipeFilter);

// Installs the on-screen prompts, the window registry and the screen size.
void installQtPlatform();

} // namespace plat
