#pragma once
// A sense statement: once its start condition holds the bot is made to sense its surroundings at
// once (its inverse attention set to 0, which the bot's watching reads) and the statement ends,
// done; its abort condition ends it, done, before that. Otherwise it goes on.
#include "AIPlanInterpreter/BAPEntry.h"

namespace vosk::qv::ai {

class EntrySense final : public BAPEntry {
public:
    bool execute(BotScript* statement, Bot* bot, bool& success, bool& finished) override;
    BAPStatementType getTargetId() const override { return BAPSTSense; }
};

}  // namespace vosk::qv::ai
