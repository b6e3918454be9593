#pragma once
// The prompts of a benchmark: every message is answered OK at once and no file
// dialog chooses a file, so nothing waits for a user.
#include "platform/prompts.h"

namespace bench {

class QuietPrompts : public plat::Prompts {
public:
    plat::Answer message(const plat::Message&) override { return plat::Answer::Ok; }
    plat::InputReply input(const plat::InputRequest&) override { return {}; }
    plat::FileReply openFile(const plat::FileRequest&) override { return {}; }
    plat::FileReply saveFile(const plat::FileRequest&) override { return {}; }
};

} // namespace bench
