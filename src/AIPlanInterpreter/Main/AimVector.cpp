/*
 * Finds the direction in which a weapon has to point so that its shot meets the target of an aim
 * statement. turretFiringDirection collects the active weapon's ballistics and calls getAimVec,
 * which places the target relative to the muzzle, has an Aimer solve the flight and stores the
 * solution in the statement. If that gives no direction, getVectorToTarget supplies the straight
 * line instead. The BAPAAimAt overload also adds the correction that correctAim learns from the
 * bot's misses and keeps in its FireCorrectionData. The BAPAAimAt3d overload does without that
 * correction and works with the aimer held by its statement.
 */
#include "AIPlanInterpreter/Main/AimVector.h"

#include <cmath>

#include "AI/IAIDebugRenderer.h"
#include "AI/IAITimer.h"
#include "AIBot/Bot.h"
#include "AIBot/FireCorrectionData.h"
#include "AIBot/SpottedObject.h"
#include "AIBotActionPlan/Actions/BAPAAimAt.h"
#include "AIBotActionPlan/Actions/BAPAAimAtObject.h"
#include "AIBotActionPlan/Actions/BAPAAimAtObject3d.h"
#include "AIBotActionPlan/Actions/BAPAAimAtPoint.h"
#include "AIBotActionPlan/Actions/BAPAAimAtPoint3d.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/AITemplates.h"
#include "AIKnowledge/Knowledge/IAIEnvironment.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIUtils/AIAssert.h"
#include "AIUtils/Aimer.h"
#include "AIUtils/Checkpoint.h"
#include "Engine/Core/Debug.h"
#include "Engine/Math/RigidTransform.h"

namespace vosk::qv::ai {

namespace {

Information* resolve(unsigned int handle) {
    return informationManager != nullptr ? informationManager->getInformation(handle) : nullptr;
}

// A plane vector of unit length stays as it is, a vanishing one becomes zero.
void normaliseXZ(float& x, float& z) {
    // The squared length is compared first, so the square root is taken only when a division is
    // really needed. The vanishing case must be caught before it, or the division would be by
    // zero.
    const float squared = x * x + z * z;
    if (std::fabs(squared - 1.0f) < 1.1920929e-7f) return;
    if (squared < 1.4210855e-14f) {
        x = z = 0.0f;
        return;
    }
    const float length = std::sqrt(squared);
    x /= length;
    z /= length;
}

// The weapon's transform with the muzzle as its position: the weapon's position moved by the
// projectile's origin along its axes.
zarn::Mat4 muzzleTransform(const zarn::Mat4& weapon, const zarn::Vec3& origin) {
    // The axes are copied unchanged and only the translation is replaced, so the forward axis that
    // solve reads later is still the weapon's own.
    zarn::Mat4 transform = weapon;
    const zarn::Vec3 muzzle = zarn::pointOutOfRigid(weapon, origin);
    transform[12] = muzzle.x;
    transform[13] = muzzle.y;
    transform[14] = muzzle.z;
    return transform;
}

void setUpAimer(Aimer& aimer, const AimBallistics& ballistics) {
    aimer.drag = ballistics.drag;
    // Without drag the inverse is set to 0 instead of dividing by zero.
    aimer.inverseDrag = ballistics.drag != 0.0f ? 1.0f / ballistics.drag : 0.0f;
    aimer.speed = ballistics.exitVelocity;
    // With no environment the gravity is 0 and the solver works with a flight that does not drop.
    // Otherwise it is scaled by the weapon: gravity 10 with a modifier of 0.5 gives 10 * 0.5 * 0.9
    // = 4.5.
    const float gravity = IAIEnvironment::instance != nullptr ? IAIEnvironment::instance->getGravity() : 0.0f;
    aimer.gravity = gravity * ballistics.gravityModifier * 0.9f;
}

// Samples the target's place relative to the muzzle and solves; `flown` gets where a shot fired
// now along the weapon's forward axis would be at the impact time, relative to the muzzle.
bool solve(Aimer& aimer, const zarn::Mat4& transform, const zarn::Vec3& relative, const zarn::Vec3& velocity,
           const AimBallistics& ballistics, zarn::Vec3& direction, zarn::Vec3& predicted, float& impactTime,
           zarn::Vec3& flown) {
    const float now = IAITimer::instance != nullptr ? IAITimer::instance->getGameTime() : 0.0f;
    aimer.addTargetSample(relative, velocity, now);
    // Starting from now means a flight time of zero should the solver leave the impact time
    // untouched.
    impactTime = now;
    const bool valid =
        aimer.getFiringDirection(now, ballistics.precision, ballistics.indirect, direction, predicted, &impactTime);
    // The impact time is a point in game time, while the flight needs a duration: fired at 100
    // with impact at 102.5, the shot is followed for 2.5. This is also computed when no valid
    // direction was found.
    aimer.getImpactPosition(flown, zarn::rigidAxis(transform, 2), impactTime - now);
    return valid;
}

}  // namespace

// Returns the offset to add to the aimed place, updated from the bot's last recorded miss if that
// has not been used yet. The offset accumulates in the bot's fire correction data; a missing bot
// or missing data gives zero.
zarn::Vec3 correctAim(Bot* bot) {
    FireCorrectionData* shot = bot != nullptr ? bot->getFireCorrectionData() : nullptr;
    if (shot == nullptr) return zarn::Vec3(0.0f, 0.0f, 0.0f);
    zarn::Vec3& k = shot->aimCorrection;
    const float now = IAITimer::instance != nullptr ? IAITimer::instance->getGameTime() : 0.0f;
    // The fade is applied per call, not per second, so its speed depends on how often the bot
    // aims. After about 69 calls half of the correction is left.
    if (!shot->missPending) {
        // Nothing new to learn from: the correction fades while the bot holds its fire.
        if (now - bot->getTimeOfLastFire() > 10.0f) k *= 0.99f;
        return k;
    }
    const zarn::Vec3& from = shot->firingPosition;
    const zarn::Vec3& target = shot->targetPoint;
    if (!shot->passedPoint) {
        // Short: aim higher by a tenth of what was missing on the ground.
        const float dx = shot->pointBefore.x - target.x, dz = shot->pointBefore.z - target.z;
        // Corrections add up: two misses in a row that each end 10 short on the ground raise the
        // aim by 1 each, 2 in total.
        k.y += 0.1f * std::sqrt(dx * dx + dz * dz);
    } else {
        // Past the target: where the shot's line was at the target's range, and most of the way
        // back from there.
        const zarn::Vec3 a = target - from;
        zarn::Vec3 b = shot->pointAfter - from;
        float ax = a.x, az = a.z;
        normaliseXZ(ax, az);
        // With the line of sight as a unit vector these are the shot's way along and across it.
        // Normalising the pair turns the first into the cosine of the ground angle between shot
        // and target.
        float cosine = ax * b.x + az * b.z, sine = ax * b.z - az * b.x;
        normaliseXZ(cosine, sine);
        // A shot that left across the line of sight (or had no way on the ground) tells nothing
        // of the range it would reach.
        if (cosine > 1.0e-3f) {
            // Dividing by the cosine lengthens the range so that a slanted shot is compared level
            // with the target. With the target at (0, 0, 100) from the gun and the shot at (6, 0,
            // 120), the cosine is about 0.9988 and the range about 100.12. The shot's line is then
            // at (5, 0, 100), the miss is (-5, 0, 0), and (-4, 0, 0) is added to the correction.
            const float range = std::sqrt(a.dot(a)) / cosine;
            const float squared = b.dot(b);
            if (squared < 1.1920929e-7f)
                b = zarn::Vec3(0.0f, 0.0f, 0.0f);
            else if (std::fabs(squared - 1.0f) >= 1.1920929e-7f)
                b *= 1.0f / std::sqrt(squared);
            b *= range;
            zarn::Vec3 miss = target - (from + b);
            miss *= 0.8f;
            k += miss;
        }
    }
    // Each miss is counted once, even one that taught nothing. Without this, every further call
    // would add the same miss again.
    shot->missPending = false;
    return k;
}

// Gives the speed of the object itself if it has a mobile plug-in, otherwise that of its primary
// object as known to the given side. An object with neither, or no information at all, counts as
// standing still.
zarn::Vec3 informationVelocity(Information* information, int side) {
    if (information == nullptr) return zarn::Vec3(0.0f, 0.0f, 0.0f);
    if (auto* mobile = static_cast<IPIMobile*>(information->getPlugIn(IPTMobile))) return mobile->getSpeed();
    AIObject* object = information->getAIObject();
    if (object != nullptr && !object->isPrimary() && object->getPrimaryObject() != nullptr) {
        Information* primary = resolve(object->getPrimaryObject()->getInformation(side));
        if (auto* mobile = primary != nullptr ? static_cast<IPIMobile*>(primary->getPlugIn(IPTMobile)) : nullptr)
            return mobile->getSpeed();
    }
    return zarn::Vec3(0.0f, 0.0f, 0.0f);
}

// Gives the plain difference between target and starting point: no lead, no drop, no learned
// correction, and its length is the distance, not one. When it returns false, out is left as it
// was.
bool getVectorToTarget(const BAPAAimAt& statement, const zarn::Vec3& from, zarn::Vec3& out) {
    if (const auto* object = dynamic_cast<const BAPAAimAtObject*>(&statement)) {
        Information* target = resolve(object->getTarget());
        if (target == nullptr) return false;
        out = zarn::Vec3(target->getPosition()) - from;
        return true;
    }
    const auto* point = dynamic_cast<const BAPAAimAtPoint*>(&statement);
    if (point == nullptr || point->getPoint() == nullptr) return false;
    out = point->getPoint()->value - from;
    return true;
}

bool getVectorToTarget(const BAPAAimAt3d& statement, const zarn::Vec3& from, zarn::Vec3& out) {
    if (const auto* object = dynamic_cast<const BAPAAimAtObject3d*>(&statement)) {
        Information* target = resolve(object->getTarget());
        if (target == nullptr) return false;
        out = zarn::Vec3(target->getPosition()) - from;
        return true;
    }
    const auto* point = dynamic_cast<const BAPAAimAtPoint3d*>(&statement);
    if (point == nullptr) return false;
    out = point->getTargetPoint() - from;
    return true;
}

bool getAimVec(BAPAAimAt& statement, Bot* bot, const zarn::Mat4& weapon, const zarn::Vec3& origin,
               const zarn::Vec3& shooterVelocity, zarn::Vec3& aim, const AimBallistics& ballistics) {
    auto* object = dynamic_cast<BAPAAimAtObject*>(&statement);
    auto* point = dynamic_cast<BAPAAimAtPoint*>(&statement);
    if (object == nullptr && point == nullptr) return false;
    if (object != nullptr) {
        checkpointPassed("AIBotActionPlan/BAPAAimAtObject", 132);
        // When the statement carries both outputs, their values are the answer and nothing is
        // solved here. This return comes before correctAim, so a pending miss stays pending and
        // the stored solution is not renewed.
        if (statement.getValidOut() != nullptr && statement.getDirectionOut() != nullptr) {
            aim = statement.getDirectionOut()->value;
            return statement.getValidOut()->value;
        }
    }
    // Called before the target is looked up, so the last miss is learned from even if the target
    // has gone.
    const zarn::Vec3 correction = correctAim(bot);
    Information* target = object != nullptr ? resolve(object->getTarget()) : nullptr;
    if (object != nullptr && target == nullptr) return false;
    if (bot == nullptr || resolve(bot->getCurrentEquipment()) == nullptr)
        reportAIAssertion(object != nullptr ? "AIBotActionPlan/BAPAAimAtObject" : "AIBotActionPlan/BAPAAimAtPoint",
                          object != nullptr ? 157 : 116, "botInfo", "No bot equipment information");

    const zarn::Mat4 transform = muzzleTransform(weapon, origin);
    const zarn::Vec3 muzzle = zarn::rigidTranslation(transform);
    Aimer aimer;
    setUpAimer(aimer, ballistics);

    zarn::Vec3 place(0.0f, 0.0f, 0.0f);
    zarn::Vec3 velocity(0.0f, 0.0f, 0.0f);
    if (object != nullptr) {
        const Bot::SpottedObject* seen =
            bot != nullptr ? bot->getSpottedObjectFromHandle(object->getTarget()) : nullptr;
        if (seen != nullptr) {
            // The spotted point is stored in the target's own frame, so it is carried through the
            // target's present transform and follows it as it moves and turns.
            place = zarn::pointOutOfRigid(target->getTransformation(), seen->localOffset);
        } else if (!object->getAimWithoutSighting()) {
            AIObject* unseen = target->getAIObject();
            zarn::streamDebug() << "Skipping aiming... No SpottedObject! "
                                << (unseen != nullptr ? unseen->getObjectTypeName() : std::string());
            // A target the bot has not spotted is refused unless the statement allows aiming
            // without sighting, in which case its known position is used.
            return false;
        } else {
            place = zarn::Vec3(target->getPosition());
        }
        // The solver works relative to the shooter, so the shooter's own speed is taken off. A
        // target moving at 10 beside a shooter moving at 10 the same way has relative speed 0 and
        // needs no lead.
        velocity = informationVelocity(target, bot != nullptr ? bot->getSide() : 0) - shooterVelocity;
    } else {
        if (point->getPoint() != nullptr) place = point->getPoint()->value;
        velocity = zarn::Vec3(0.0f, 0.0f, 0.0f) - shooterVelocity;
    }
    if (IAIDebugRenderer* debug = IAIDebugRenderer::instance) {
        const zarn::Vec3 at = zarn::rigidTranslation(weapon);
        debug->renderLine(at, at + shooterVelocity, 0x88FF88u, 0.05f);
        debug->renderLine(at, place, 0xAAAA00u, 0.05f);
        debug->renderSphereOutline(place, 0.2f, 0xFFFF00u, 0.05f);
    }
    // Everything given to the solver is measured from the muzzle, which is why the muzzle is added
    // back to the results before they are stored.
    const zarn::Vec3 relative = place - muzzle + *statement.getOffset() + correction;

    zarn::Vec3 direction(0.0f, 0.0f, 0.0f), predicted(0.0f, 0.0f, 0.0f), flown(0.0f, 0.0f, 0.0f);
    float impactTime = 0.0f;
    const bool valid = solve(aimer, transform, relative, velocity, ballistics, direction, predicted, impactTime, flown);
    // The weapon points at the corrected place on purpose: the correction is what its shots are
    // known to miss by. Where a shot fired now lands and where the target will be are both taken
    // without it, so that a correction larger than the precision wanted is no miss of its own.
    statement.setSolution(valid, direction, predicted + muzzle - correction, impactTime, flown + muzzle - correction,
                          transform);
    // The solution is stored with its valid flag in either case, but the caller's aim changes only
    // when a direction was found.
    if (valid) aim = direction;
    return valid;
}

bool getAimVec(BAPAAimAt3d& statement, Bot* bot, const zarn::Mat4& weapon, const zarn::Vec3& origin,
               const zarn::Vec3& shooterVelocity, zarn::Vec3& aim, const AimBallistics& ballistics) {
    auto* object = dynamic_cast<BAPAAimAtObject3d*>(&statement);
    auto* point = dynamic_cast<BAPAAimAtPoint3d*>(&statement);
    if (object == nullptr && point == nullptr) return false;
    zarn::Vec3 place(0.0f, 0.0f, 0.0f), velocity(0.0f, 0.0f, 0.0f);
    if (object != nullptr) {
        constexpr const char* kPath = "AIBotActionPlan/BAPAAimAtObject3d";
        if (bot == nullptr) reportAIAssertion(kPath, 101, "botMain", "");
        if (IAITimer::instance == nullptr) reportAIAssertion(kPath, 104, "timer", "");
        Information* target = resolve(object->getTarget());
        if (target == nullptr) return false;
        const Bot::SpottedObject* seen =
            bot != nullptr ? bot->getSpottedObjectFromHandle(object->getTarget()) : nullptr;
        // Unlike the overload above, an unspotted target is not refused here: its known position
        // is used instead of the spotted point.
        place = seen != nullptr ? zarn::pointOutOfRigid(target->getTransformation(), seen->localOffset)
                                : zarn::Vec3(target->getPosition());
        // The statement's offset applies to objects; a point target is taken as it stands.
        place += statement.getOffset();
        velocity = informationVelocity(target, bot != nullptr ? bot->getSide() : 0);
    } else {
        checkpointPassed("AIBotActionPlan/BAPAAimAtPoint3d", 83);
        place = point->getTargetPoint();
    }
    velocity -= shooterVelocity;
    const zarn::Mat4 transform = muzzleTransform(weapon, origin);
    const zarn::Vec3 muzzle = zarn::rigidTranslation(transform);
    // The aimer belongs to the statement, so the same one is used again on the next call with that
    // statement, whereas the overload above builds a new one each time.
    Aimer& aimer = statement.getAimer();
    setUpAimer(aimer, ballistics);
    zarn::Vec3 predicted(0.0f, 0.0f, 0.0f), flown(0.0f, 0.0f, 0.0f);
    float impactTime = 0.0f;
    // The caller's aim is passed straight in as the solver's result, so it must not be relied on
    // to keep its old value when this returns false.
    const bool valid = solve(aimer, transform, place - muzzle, velocity, ballistics, aim, predicted, impactTime, flown);
    statement.setSolution(valid, aim, predicted + muzzle, flown + muzzle, transform);
    if (IAIDebugRenderer* debug = object != nullptr && valid ? IAIDebugRenderer::instance : nullptr) {
        const zarn::Vec3 at = zarn::rigidTranslation(weapon);
        zarn::Vec3 along = aim;
        along *= 10.0f;
        debug->renderLine(at, at + along, 0xFF0000u, 0.05f);
        debug->renderLine(at, predicted + muzzle, 0xFF0000u, 0.05f);
    }
    return valid;
}

}  // namespace vosk::qv::ai

namespace vosk::qv::ai {

// Returns true also when only the straight line to the target could be given, so true does not
// mean that a ballistic solution exists. The weapon output is set before the checks, and is null
// if the vehicle has no armament or no active weapon.
bool turretFiringDirection(BAPAAimAt& statement, Bot* bot, Information* vehicle, zarn::Vec3& aim,
                           const Weapon*& weapon) {
    auto* arms = vehicle != nullptr ? static_cast<IPIArmament*>(vehicle->getPlugIn(IPTArmament)) : nullptr;
    weapon = arms != nullptr ? arms->getWeapon(arms->getActiveWeapon()) : nullptr;
    if (weapon == nullptr || weapon->getTemplate() == nullptr) return false;
    const zarn::Mat4 transform = weapon->getAbsoluteTransformation();
    AimBallistics ballistics;
    ballistics.drag = weapon->getTemplate()->drag;
    ballistics.exitVelocity = weapon->getExitVelocity();
    ballistics.gravityModifier = weapon->getGravityModifier();
    ballistics.indirect = weapon->getTemplate()->indirect;
    // The vehicle's speed stands for the shooter's, so the lead allows for firing on the move.
    const zarn::Vec3 velocity = informationVelocity(vehicle, bot != nullptr ? bot->getSide() : 0);
    if (getAimVec(statement, bot, transform, weapon->getProjectileOrigin(), velocity, aim, ballistics)) return true;
    // Reached when the target is unspotted or the solver finds nothing, so the turret still turns
    // towards it. The line starts at the weapon's position, not at the muzzle, and fails only if
    // the target or point cannot be found.
    return getVectorToTarget(statement, zarn::rigidTranslation(transform), aim);
}

}  // namespace vosk::qv::ai
