#pragma once
// The steps the soldier's move entries share: the preparation of every step (break condition,
// the bot's body, its physics) and the steering towards a point of the ground plane.
#include "Engine/Math/Vector.h"

namespace vosk::qv::ai {

class BAPAComponentSoldierPose;
class BAPAMoveTo;
class BAPCondition;
class Bot;
class Information;

// The bot's body as its move entry needs it. A true break condition ends the statement with
// success first, before anything else is looked at (`breakMessage`, when given, goes on the
// debug channel). Without the body's information, its mobile part or the bot's input the
// statement fails. A body that is not physical is reported; its physics is switched on for its
// side. Null when the statement ends here (both flags set); else finished is false.
Information* prepareInfanteryMove(const char* path, BAPCondition* breakCondition, Bot* bot, bool& success,
                                  bool& finished, const char* breakMessage = nullptr);

// The pose the statement's policy wants now (the bot's attackers, the place's control or security,
// the AI time, the body's place).
int chooseInfanteryPose(BAPAComponentSoldierPose& pose, Bot* bot, Information& body, bool bySecurity);

// Walks towards `target`: inside the statement's point-removal distance the drive inputs are
// released and the statement ends when `endsOnArrival` and the bot is at its path's end; else the
// soldier turns and walks towards it at the body's top speed, takes the pose its policy wants and
// the statement knows whether it turns on the spot. A body without control information fails.
void steerInfanteryTowards(BAPAMoveTo& move, Bot* bot, Information& body, const zarn::Pos2& target, bool endsOnArrival,
                           bool& success, bool& finished);

}  // namespace vosk::qv::ai
