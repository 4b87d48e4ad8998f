#pragma once
// The firing direction of a shooter's active weapon towards a known object, as the aim-limit
// conditions and the aiming wrapper need it: the aim computer solves the shot from the weapon's
// muzzle to the point of the target the bot sees (the target's position when the bot has no
// sighting of it now), with the target's motion relative to the shooter's, the round's speed,
// drag and drop, and lobbed for a weapon that fires indirectly.
#include "Engine/Math/Vector.h"

namespace vosk::qv::ai {

class Weapon;
class Aimer;
class Bot;
class Information;

// Sets the aim computer up for the weapon's rounds: its template's drag (and 1 / drag, 0 for none),
// its exit velocity, and the world's gravity times the weapon's gravity modifier times 0.9.
void setUpAimerFor(Aimer& aimer, const Weapon& weapon);

// The shooter's record: the shooter handle's, or for all bits set the bot's current equipment.
Information* aimShooter(Bot* bot, unsigned int shooter);

// Where the caller reports a side's missing record of the shooter's or the target's primary
// object (whose motion then counts as none).
struct AimReports {
    const char* path;
    const char* shooterExpression;
    int shooterLine;
    int targetLine;
};

// False, with the direction untouched, when the shooter, its control-info or armament plug-in,
// its active weapon or the target is missing. Otherwise the aim computer's answer: `valid` is
// whether it found a direction, `direction` the one it gave.
bool aimSolution(Bot* bot, Aimer& aimer, unsigned int shooter, unsigned int target, const AimReports& reports,
                 zarn::Vec3& direction, bool& valid);

}  // namespace vosk::qv::ai
