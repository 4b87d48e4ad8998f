#pragma once
// What the plane entries share: the break rule of the flying entries (a break condition that holds
// ends the statement with success, yet the step still steers and the control's result then
// decides success), the flight memory written at the end of a step and the height ahead.
#include "AIBotActionPlan/BAPCondition.h"

namespace vosk::qv::ai {

class BAPFlightMemory;
class Bot;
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

// The aircraft's forward, up and right (rows 2, 1, 0 of its transformation) and, with `height`,
// its y become the statement's memory of the last step.
void storeFlightMemory(BAPFlightMemory& memory, Information& info, bool height);
// The height above the ground of the point the aircraft reaches after 10 time units at its
// present velocity.
float planeHeightAhead(Information& info, const IPIMobile& mobile);
// The record's mobile plug-in, or null.
IPIMobile* planeMobile(Information& info);

}  // namespace vosk::qv::ai
