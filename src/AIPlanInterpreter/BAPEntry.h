#pragma once
// The carrier of one kind of plan statement for one kind of vehicle or level of detail: it turns
// the statement's goal into the bot's input, or moves the bot's body. One entry object serves
// every interpreter and level it is added to and every bot using them, so it keeps no state: what
// lasts from one step to the next lives in the statement or the bot.
#include "AIBotActionPlan/BAPStatementType.h"

namespace vosk::qv::ai {

class Bot;
class BotScript;

class BAPEntry {
public:
    virtual ~BAPEntry() = default;
    virtual bool execute(BotScript* statement, Bot* bot, bool& success, bool& finished) = 0;
    // The statement kind the entry serves.
    virtual BAPStatementType getTargetId() const = 0;
};

}  // namespace vosk::qv::ai
