#pragma once
// The firing direction of a shooter's active weapon towards a known object, as the aim-limit
// conditions and the aiming wrapper need it: from the weapon's muzzle to the point of the target
// the bot has seen (its position when the bot has no sighting of it, or lost it). The line is
// straight: the target's lead and the drop of the round are not yet taken into account.
#include "Engine/Math/Vector.h"

namespace vosk::qv::ai {

class AIWeapon;
class Aimer;
class Bot;
class Information;

// Sets the aim computer up for the weapon's rounds: its template's drag (and 1 / drag, 0 for none),
// its exit velocity, and the world's gravity times the weapon's gravity modifier times 0.9.
void setUpAimerFor(Aimer& aimer, const AIWeapon& weapon);

// The shooter's record: the shooter handle's, or for all bits set the bot's current equipment.
Information* aimShooter(Bot* bot, unsigned int shooter);

// False, with the direction untouched, when the shooter, its control-info or armament plug-in,
// its active weapon or the target is missing. Otherwise the unit direction and whether it is a
// usable one (false for a target at the muzzle).
bool aimSolution(Bot* bot, unsigned int shooter, unsigned int target, zarn::Vec3& direction, bool& valid);

}  // namespace vosk::qv::ai
