#pragma once
// Message boxes, the one-line input box and the file dialogs, behind one interface
// so that logic can ask the user and tests can answer from a script.
#include <QString>
#include <functional>

class QObject;

namespace plat {

enum class Icon { None, Information, Warning, Critical, Question };
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class Answer { Ok, Cancel, Yes, No, Retry };

struct Message {
    QString text;
    QString title;          // shown as given; an empty title stays empty
    Buttons buttons = Buttons::Ok;
    Answer defaultButton = Answer::Ok;
    Icon icon = Icon::None;
};

struct InputRequest {
    QString prompt;
    QString title;
    QString defaultText;
};

struct InputReply {
    bool accepted = false;
    QString text;           // empty when cancelled, as the old input box returned
};

struct FileRequest {
    QString title;
    QString filter;         // "All Data(*.Tab)|*.Tab" form
    QString folder;
    QString fileName;
};

struct FileReply {
    bool accepted = false;
    QString path;           // exactly as the user chose it
};

class Prompts {
public:
    virtual ~Prompts() = default;
    virtual Answer message(const Message& m) = 0;
    virtual InputReply input(const InputRequest& r) = 0;
    virtual FileReply openFile(const FileRequest& r) = 0;
    virtual FileReply saveFile(const FileRequest& r) = 0;

    // A message that comes by itself (an interface fault) runs through here, so it
    // never takes the keys typed for a question: the action runs at once when no
    // question is up, else once the last one has closed, on a later turn of the
    // event loop (a question asked right after another is waited for too). It is
    // dropped when `context` goes first.
    virtual void afterQuestions(QObject* context, std::function<void()> action)
    {
        (void)context;
        action();
    }
};

Prompts& prompts();
// Installs the implementation used from now on; the caller keeps ownership.
void setPrompts(Prompts* p);

// The program's title, shown on message boxes that do not carry an empty title.
inline const QString kAppTitle = QStringLiteral("Pellaro");

// Shorthands for the common cases.
Answer showMessage(const QString& text, const QString& title = kAppTitle,
                   Icon icon = Icon::None);
Answer askYesNo(const QString& text, const QString& title = kAppTitle,
                Answer defaultButton = Answer::No, Icon icon = Icon::Question);
// The save dialogs' question for a chosen file that exists: true on Yes (the default).
bool askReplaceFile(const QString& path);

} // namespace plat
