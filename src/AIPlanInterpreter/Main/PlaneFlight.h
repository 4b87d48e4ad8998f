#pragma once
// What the plane entries share: the break rule of the flying entries (a break condition that holds
// ends the statement with success, yet the step still steers and the control's result then
// decides success), the flight memory written at the end of a step and the height ahead.
#include "AIBotActionPlan/BAPCondition.h"

namespace vosk::qv::ai {

class BAPFlightMemory;
class Bot;
class BotScript;
class Information;
class IPIMobile;

template <class Statement>
void planeBreakRule(Statement& statement, Bot* bot, bool& success, bool& finished) {
    if (BAPCondition* stop = statement.getBreakCondition(); stop != nullptr && stop->evaluate(bot)) {
        success = true;
        finished = true;
    } else {
        finished = false;
    }
}

// The statement a flying entry runs, after the break rule; null (failed and finished) for another
// statement or no bot.
template <class Statement>
Statement* startFlight(BotScript* script, Bot* bot, bool& success, bool& finished) {
    auto* statement = dynamic_cast<Statement*>(script);
    if (statement == nullptr || bot == nullptr) {
        success = false;
        finished = true;
        return nullptr;
    }
    planeBreakRule(*statement, bot, success, finished);
    return statement;
}
// The record of the bot's aircraft (with its mobile plug-in when `withMobile`); null, failed and
// finished, without.
Information* flyingRecord(Bot* bot, bool withMobile, bool& success, bool& finished);

// The aircraft's forward, up and right (rows 2, 1, 0 of its transformation) and, with `height`,
// its y become the statement's memory of the last step.
void storeFlightMemory(BAPFlightMemory& memory, Information& info, bool height);
// The height above the ground of the point the aircraft reaches after 10 time units at its
// present velocity.
float planeHeightAhead(Information& info, const IPIMobile& mobile);
// The record's mobile plug-in, or null.
IPIMobile* planeMobile(Information& info);

}  // namespace vosk::qv::ai
