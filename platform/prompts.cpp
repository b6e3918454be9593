/*
 * Holds the installed Prompts in one plain pointer and sends each shorthand through its message():
 * showMessage offers OK only, askYesNo Yes and No, and askReplaceFile gives true only for Yes.
 */
#include "platform/prompts.h"

#include <QtGlobal>

namespace plat {

namespace {
Prompts* g_prompts = nullptr;
}

Prompts& prompts()
{
    Q_ASSERT_X(g_prompts, "prompts", "no prompt implementation installed");
    return *g_prompts;
}

void setPrompts(Prompts* p) { g_prompts = p; }

Answer showMessage(const QString& text, const QString& title, Icon icon)
{
    return prompts().message({text, title, Buttons::Ok, Answer::Ok, icon});
}

Answer askYesNo(const QString& text, const QString& title, Answer defaultButton, Icon icon)
{
    return prompts().message({text, title, Buttons::YesNo, defaultButton, icon});
}

bool askReplaceFile(const QString& path)
{
    // The empty title makes this box show no program title.
    return askYesNo(path + QStringLiteral("   This file already exists, would you like to replace it?"), QString(),
                    Answer::Yes, Icon::None) == Answer::Yes;
}

} // namespace plat
