/*
 * Answers the program's prompts from a script for tests. expect*() calls queue steps in order.
 * Each prompt records its request, then take() checks it against the first step and hands that
 * step's answer back. A prompt of the wrong kind, a message lacking the expected text, or a prompt
 * with nothing scripted fails the test and gets a fallback reply. A step's `during` action runs
 * while a prompt counts as up, so actions given to afterQuestions() wait in the QuestionWait until
 * the step is taken.
 */
#include "platform/testing/scriptedprompts.h"
#include "platform/qt/questionwait.h"

#include <QScopedValueRollback>

#include <QTest>

namespace plat {

namespace {
const char* kindName(ScriptedPrompts::Kind k)
{
    switch (k) {
    case ScriptedPrompts::Kind::Message: return "message";
    case ScriptedPrompts::Kind::Input: return "input box";
    case ScriptedPrompts::Kind::OpenFile: return "open dialog";
    case ScriptedPrompts::Kind::SaveFile: return "save dialog";
    }
    // Reached only for a value outside the four kinds.
    return "?";
}
}

ScriptedPrompts& ScriptedPrompts::expectMessage(const QString& text, Answer answer)
{
    m_steps.append({Kind::Message, text, answer, true, {}});
    return *this;
}

ScriptedPrompts& ScriptedPrompts::expectInput(const QString& reply, bool accepted)
{
    // An input step's answer is never read; only `accepted` and the text are.
    m_steps.append({Kind::Input, reply, Answer::Ok, accepted, {}});
    return *this;
}

ScriptedPrompts& ScriptedPrompts::expectOpenFile(const QString& path)
{
    // An empty path scripts a cancelled dialog.
    m_steps.append({Kind::OpenFile, path, Answer::Ok, !path.isEmpty(), {}});
    return *this;
}

ScriptedPrompts& ScriptedPrompts::expectSaveFile(const QString& path)
{
    m_steps.append({Kind::SaveFile, path, Answer::Ok, !path.isEmpty(), {}});
    return *this;
}

ScriptedPrompts& ScriptedPrompts::during(std::function<void()> action)
{
    // Attaches to the step added last, as in expectMessage(...).during(f); with no step yet, the
    // action is dropped.
    if (!m_steps.isEmpty())
        m_steps.last().during = std::move(action);
    return *this;
}

bool ScriptedPrompts::take(Kind kind, const QString& shown, Step* out)
{
    // A message matches by substring: expected "Save" takes a shown "Save changes?". Other kinds
    // match by kind alone, and what is shown only goes into the failure text.
    if (m_steps.isEmpty() || m_steps.first().kind != kind
        || (kind == Kind::Message && !shown.contains(m_steps.first().text))) {
        const QString expected = m_steps.isEmpty()
            ? QStringLiteral("nothing")
            : QStringLiteral("%1 \"%2\"").arg(QLatin1String(kindName(m_steps.first().kind)), m_steps.first().text);
        const QString msg = QStringLiteral("unexpected %1 \"%2\"; expected %3")
                                .arg(QLatin1String(kindName(kind)), shown, expected);
        // qFail records the failure and returns, so the caller goes on with a fallback reply.
        QTest::qFail(qPrintable(msg), __FILE__, __LINE__);
        return false;
    }
    *out = m_steps.takeFirst();
    if (out->during) {
        // The count is restored when `up` leaves scope, including when prompts nest inside
        // `during`.
        const QScopedValueRollback<int> up(m_asking, m_asking + 1);
        out->during();
    }
    // The prompt is answered: whatever waited for it may come now.
    if (m_wait)
        m_wait->check();
    return true;
}

Answer ScriptedPrompts::message(const Message& m)
{
    messages.append(m);
    Step s;
    if (!take(Kind::Message, m.text, &s))
        return m.buttons == Buttons::Ok ? Answer::Ok : m.defaultButton;
    return s.answer;
}

InputReply ScriptedPrompts::input(const InputRequest& r)
{
    inputs.append(r);
    Step s;
    if (!take(Kind::Input, r.prompt, &s))
        return {false, QString()};
    return {s.accepted, s.accepted ? s.text : QString()};
}

namespace {
// A file dialog lists the files a name with * or ? matches and never returns it:
// a script that answers with one asks for what no user can choose.
FileReply fileReply(const QString& path, bool accepted)
{
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    if (accepted && (name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?')))) {
        QTest::qFail(qPrintable(QStringLiteral("a file dialog never returns the pattern \"%1\"").arg(path)), __FILE__,
                     __LINE__);
        return {false, QString()};
    }
    return {accepted, path};
}
} // namespace

FileReply ScriptedPrompts::openFile(const FileRequest& r)
{
    fileRequests.append(r);
    Step s;
    if (!take(Kind::OpenFile, r.filter, &s))
        return {false, QString()};
    return fileReply(s.text, s.accepted);
}

FileReply ScriptedPrompts::saveFile(const FileRequest& r)
{
    fileRequests.append(r);
    Step s;
    if (!take(Kind::SaveFile, r.filter, &s))
        return {false, QString()};
    return fileReply(s.text, s.accepted);
}

ScriptedPrompts::ScriptedPrompts() = default;
ScriptedPrompts::~ScriptedPrompts() = default;

bool ScriptedPrompts::asking() const { return m_asking > 0 || modalWindowUp(); }

void ScriptedPrompts::afterQuestions(QObject* context, std::function<void()> action)
{
    // Made on the first call; reset() drops it along with anything still queued.
    if (!m_wait)
        m_wait = std::make_unique<QuestionWait>([this] { return asking(); });
    m_wait->add(context, std::move(action));
}

bool ScriptedPrompts::questionWaiting() const { return m_wait && m_wait->waiting(); }

// Lists the steps not yet taken, e.g. message "Save", open dialog ""; the result is empty when
// none remain.
QString ScriptedPrompts::pendingDescription() const
{
    QStringList out;
    for (const Step& s : m_steps)
        out << QStringLiteral("%1 \"%2\"").arg(QLatin1String(kindName(s.kind)), s.text);
    return out.join(QStringLiteral(", "));
}

void ScriptedPrompts::reset()
{
    m_steps.clear();
    m_wait.reset(); // nothing of a case waits into the next one
    messages.clear();
    inputs.clear();
    fileRequests.clear();
}

} // namespace plat
