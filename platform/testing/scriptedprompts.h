#pragma once
// Prompts answered from a script. A prompt the script did not expect fails the
// running test; every prompt shown is kept for assertions.
#include "platform/prompts.h"

#include <QList>
#include <functional>
#include <memory>

namespace plat {

class QuestionWait;

class ScriptedPrompts : public Prompts {
public:
    enum class Kind { Message, Input, OpenFile, SaveFile };
    ScriptedPrompts();
    ~ScriptedPrompts() override;

    // Expect a message whose text contains `text` and answer it.
    ScriptedPrompts& expectMessage(const QString& text, Answer answer = Answer::Ok);
    ScriptedPrompts& expectInput(const QString& reply, bool accepted = true);
    ScriptedPrompts& expectOpenFile(const QString& path); // empty path: cancel
    ScriptedPrompts& expectSaveFile(const QString& path); // empty path: cancel
    // Runs while the prompt is up (before it is answered), e.g. to look at windows.
    ScriptedPrompts& during(std::function<void()> action);

    Answer message(const Message& m) override;
    InputReply input(const InputRequest& r) override;
    FileReply openFile(const FileRequest& r) override;
    FileReply saveFile(const FileRequest& r) override;
    // A scripted prompt is up while its `during` action runs; a modal window of
    // the program counts as well.
    bool asking() const;
    void afterQuestions(QObject* context, std::function<void()> action) override;
    // Actions still waiting for a question to close.
    bool questionWaiting() const;

    bool done() const { return m_steps.isEmpty(); }
    QString pendingDescription() const;
    void reset();

    QList<Message> messages;
    QList<InputRequest> inputs;
    QList<FileRequest> fileRequests;

private:
    struct Step {
        Kind kind;
        QString text;
        Answer answer = Answer::Ok;
        bool accepted = true;
        std::function<void()> during;
    };
    bool take(Kind kind, const QString& shown, Step* out);
    QList<Step> m_steps;
    int m_asking = 0;
    std::unique_ptr<QuestionWait> m_wait;
};

} // namespace plat
