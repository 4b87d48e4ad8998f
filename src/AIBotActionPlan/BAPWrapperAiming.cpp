/*
 * Computes a straight line of fire from shooter to target and publishes it in plan variables. The
 * wrapper checks that the shooter can aim at all, then calls the free function, which looks both
 * handles up again and does the geometry. A missing target only clears the valid flag; an unfit
 * shooter fails the statement.
 */
#include "AIBotActionPlan/BAPWrapperAiming.h"

#include <cmath>

#include "AIBot/Bot.h"
#include "AIBot/SpottedObject.h"
#include "AIKnowledge/AIObject.h"
#include "AIKnowledge/Information.h"
#include "AIUtils/Checkpoint.h"

namespace vosk::qv::ai {

// Writes the direction, of length one, only when it returns true.
bool straightAimDirection(Bot* bot, unsigned int shooter, unsigned int target, zarn::Vec3& direction) {
    if (informationManager == nullptr) return false;
    Information* from = informationManager->getInformation(shooter);
    Information* to = informationManager->getInformation(target);
    if (from == nullptr || to == nullptr) return false;
    zarn::Pos3 muzzle = from->getPosition();
    // The shooter's own position stands in when it has no armament or no active weapon.
    const auto* armament = static_cast<const IPIArmament*>(from->getPlugIn(IPTArmament));
    if (const AIWeapon* weapon = armament != nullptr ? armament->getWeapon(armament->getActiveWeapon()) : nullptr)
        muzzle = weapon->getPosition();
    zarn::Pos3 aim = to->getPosition();
    if (const Bot::SpottedObject* record = bot != nullptr ? bot->getSpottedObjectFromHandle(target) : nullptr) {
        const zarn::Mat4& m = to->getTransformation();
        const zarn::Vec3& l = record->localOffset;
        // Turns the sighted point from the target's local space into world space, with the
        // translation in row 3 of the matrix. For an unrotated target at (10, 0, 5), the offset
        // (0, 1, 0) gives (10, 1, 5).
        aim = zarn::Pos3(l.x * m(0, 0) + l.y * m(1, 0) + l.z * m(2, 0) + m(3, 0),
                         l.x * m(0, 1) + l.y * m(1, 1) + l.z * m(2, 1) + m(3, 1),
                         l.x * m(0, 2) + l.y * m(1, 2) + l.z * m(2, 2) + m(3, 2));
    }
    const zarn::Vec3 d(aim.x - muzzle.x, aim.y - muzzle.y, aim.z - muzzle.z);
    const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // Written as a negation so that a NaN length is refused along with zero, before the division.
    if (!(length > 0.0f)) return false;
    direction = zarn::Vec3(d.x / length, d.y / length, d.z / length);
    return true;
}

bool BAPWrapperAiming::execute(Bot* bot, bool& success, bool& finished) {
    checkpointPassed("AIBotActionPlan/BAPWrapperAiming", __LINE__);
    Information* shooter = informationManager != nullptr ? informationManager->getInformation(mShooter) : nullptr;
    if (shooter == nullptr || shooter->getPlugIn(IPTControlInfo) == nullptr || shooter->getPlugIn(IPTArmament) == nullptr) {
        success = false;
        finished = true;
        return false;
    }
    zarn::Vec3 direction(0.0f, 0.0f, 0.0f);
    const bool valid = straightAimDirection(bot, mShooter, mTarget, direction);
    if (mValid != nullptr) mValid->value = valid;
    // Without a valid aim the old direction stays in place, so readers must check the valid flag
    // first.
    if (valid && mDirection != nullptr) mDirection->value = direction;
    success = true;
    finished = !mKeepRunning;
    return true;
}

}  // namespace vosk::qv::ai
