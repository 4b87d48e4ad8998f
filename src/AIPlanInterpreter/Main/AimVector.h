#pragma once
// The firing direction of an aim statement: the weapon's transform, the projectile's origin in the
// weapon's frame, the shooter's velocity and the projectile's ballistics give the direction that
// leads the target and makes up for the drop. The solution is stored in the statement (its aim
// vector, the target's predicted world place, the impact time, the weapon's transform with the
// muzzle as its position), where the precision conditions read it.
#include "Engine/Math/Matrix.h"
#include "Engine/Math/Vector.h"

namespace vosk::qv::ai {

class BAPAAimAt;
class BAPAAimAt3d;
class Bot;
class Information;

struct AimBallistics {
    float precision = 0.5f;
    float drag = 0.0f;
    float exitVelocity = 1.0f;
    float gravityModifier = 0.0f;
    bool indirect = false;
};

// The bot's learned aim correction, brought up to date first: a new result of its last tracked
// shot moves it (a shot short of its target raises it by a tenth of the shortfall on the ground, one
// that passed moves it 80 % of the way towards cancelling the miss at the target's range), and
// without one it fades by 1 % a call once the bot has held its fire for more than 10 s. Zero for a
// bot that keeps no record of its shots.
zarn::Vec3 correctAim(Bot* bot);

// False when the statement's target no longer resolves, it is not seen and may not be aimed at
// unseen (a debug line), or no elevation meets it; `aim` is then untouched. A statement whose two
// output variables are set answers their values instead.
bool getAimVec(BAPAAimAt& statement, Bot* bot, const zarn::Mat4& weapon, const zarn::Vec3& origin,
               const zarn::Vec3& shooterVelocity, zarn::Vec3& aim, const AimBallistics& ballistics);

// The same for an aircraft's aim statement, without the learned correction: at an object (an unseen
// one is aimed at where it is known to be) or at a fixed point, which stands still. The statement's
// aim computer keeps the sample, so its nearest-pass queries answer for this solution. `aim` gets
// what the aim computer wrote.
bool getAimVec(BAPAAimAt3d& statement, Bot* bot, const zarn::Mat4& weapon, const zarn::Vec3& origin,
               const zarn::Vec3& shooterVelocity, zarn::Vec3& aim, const AimBallistics& ballistics);

// The line from `from` to the statement's target (the object's known place or the point); false
// when an object target no longer resolves.
bool getVectorToTarget(const BAPAAimAt& statement, const zarn::Vec3& from, zarn::Vec3& out);

// The same for an aircraft's aim statement: the object's known place or the stored point.
bool getVectorToTarget(const BAPAAimAt3d& statement, const zarn::Vec3& from, zarn::Vec3& out);

// The velocity of the object the record stands for: its mobile plug-in's, or for a part without
// one that of its primary object as the side knows it; zero without either.
zarn::Vec3 informationVelocity(Information* information, int side);

}  // namespace vosk::qv::ai

namespace vosk::qv::ai {

class Weapon;

// The firing direction the two turret aim entries turn into input: the statement's solution for
// the vehicle's active weapon, or without one the line from the weapon to the target. False when
// there is neither (no armament, no active weapon, or the target is gone); `weapon` gets the
// active weapon (null without one).
bool turretFiringDirection(BAPAAimAt& statement, Bot* bot, Information* vehicle, zarn::Vec3& aim,
                           const Weapon*& weapon);

}  // namespace vosk::qv::ai
