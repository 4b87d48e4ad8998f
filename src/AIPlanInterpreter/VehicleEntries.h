#pragma once
// What the vehicle move entries share: the knowledge of the bot's vehicle, switching its physics
// on before it is driven, and the way from the statement's next path point to a unit direction.
#include "Engine/Math/Vector.h"

namespace vosk::qv::ai {

class AIObjectPlugIn;
class BAPAMoveTo;
class Bot;
class Information;

// How a vehicle move begins: the statement is no move for a bot with an input (failed, with the
// result false), its break condition holds (done with success), or the move goes on (not finished).
enum class MoveStart { Refused, Done, Go };
MoveStart startVehicleMove(BAPAMoveTo* move, Bot* bot, bool& success, bool& finished);
// Whether the vehicle stands on its point: within the statement's arrival distance, or exactly on
// it, where no direction leads on.
bool arrivedAt(BAPAMoveTo& move, float distance);

// The record of what the bot controls now; null when it has none or it does not resolve.
Information* vehicleInformationOf(const Bot* bot);
// The record of a handle; null when it does not resolve.
Information* resolvedInformation(unsigned int handle);
// The physical part of the vehicle's AI object, or null.
AIObjectPlugIn* physicalObjectOf(Information& info);
// Switches the vehicle's physics on for its side when they are off.
void enableVehiclePhysics(Information& info, AIObjectPlugIn& physical);

// The statement's next point ahead of the vehicle: `update` moves it on, then the direction and
// distance from the vehicle's position (x, z). False when the statement has no point to go to.
bool nextPointFrom(BAPAMoveTo& move, Bot* bot, Information& info, bool& success, zarn::Vec2& direction,
                   float& distance);

}  // namespace vosk::qv::ai
