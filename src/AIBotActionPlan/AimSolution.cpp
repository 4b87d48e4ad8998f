/*
 * Works out where a shooter must point its active weapon to hit a target. aimSolution resolves
 * both records, loads the weapon's ballistics into the caller's Aimer through setUpAimerFor, then
 * adds a target sample relative to the muzzle and asks for the firing direction. Its early exits
 * come before the Aimer is touched, so a failed call leaves it as it was.
 */
#include "AIBotActionPlan/AimSolution.h"

#include "AI/IAITimer.h"
#include "AIBot/Bot.h"
#include "AIBot/SpottedObject.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/IAIEnvironment.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIUtils/AIAssert.h"
#include "AIUtils/Aimer.h"
#include "Engine/Math/RigidTransform.h"

namespace vosk::qv::ai {

namespace {
// The velocity the bot's side knows of the object's primary object: its physics' through the
// record's mobile plug-in, none for what cannot move; none, reported, without such a record.
zarn::Vec3 primaryVelocity(Bot* bot, Information* information, const char* path, const char* expression, int line) {
    // Going through the primary object gives a part the motion of the whole it belongs to.
    AIObject* object = information->getAIObject();
    AIObject* primary = object != nullptr ? object->getPrimaryObject() : nullptr;
    Information* known = primary != nullptr && bot != nullptr && informationManager != nullptr
                             ? informationManager->getInformation(primary->getInformation(bot->getSide()))
                             : nullptr;
    // A null bot also ends up here, since the record is looked up by the bot's side.
    if (known == nullptr) {
        reportAIAssertion(path, line, expression, "");
        return zarn::Vec3(0.0f, 0.0f, 0.0f);
    }
    // This case is not reported: an object without a physical plug-in simply counts as standing
    // still.
    if (known->getPlugIn(IPTPhysical) == nullptr) return zarn::Vec3(0.0f, 0.0f, 0.0f);
    const auto* mobile = static_cast<const IPIMobile*>(known->getPlugIn(IPTMobile));
    return mobile != nullptr ? mobile->getSpeed() : zarn::Vec3(0.0f, 0.0f, 0.0f);
}
}  // namespace

void setUpAimerFor(Aimer& aimer, const Weapon& weapon) {
    const WeaponTemplate* weaponTemplate = weapon.getTemplate();
    const float drag = weaponTemplate != nullptr ? weaponTemplate->drag : 0.0f;
    aimer.drag = drag;
    // Drag 0.5 gives 2; the test keeps a round without drag from dividing by zero.
    aimer.inverseDrag = drag != 0.0f ? 1.0f / drag : 0.0f;
    aimer.speed = weapon.getExitVelocity();
    const float gravity = IAIEnvironment::instance != nullptr ? IAIEnvironment::instance->getGravity() : 0.0f;
    // With a gravity of 10 and a modifier of 0.5 the aimer gets 10 * 0.5 * 0.9 = 4.5.
    aimer.gravity = gravity * weapon.getGravityModifier() * 0.9f;
}

Information* aimShooter(Bot* bot, unsigned int shooter) {
    if (informationManager == nullptr) return nullptr;
    if (shooter == 0xFFFFFFFFu)
        return bot != nullptr ? informationManager->getInformation(bot->getCurrentEquipment()) : nullptr;
    return informationManager->getInformation(shooter);
}

bool aimSolution(Bot* bot, Aimer& aimer, unsigned int shooter, unsigned int target, const AimReports& reports,
                 zarn::Vec3& direction, bool& valid) {
    Information* from = aimShooter(bot, shooter);
    // Both plug-ins are looked up on the shooter's own record, not on that of its primary object.
    if (from == nullptr || from->getPlugIn(IPTControlInfo) == nullptr) return false;
    auto* arms = static_cast<IPIArmament*>(from->getPlugIn(IPTArmament));
    const Weapon* weapon = arms != nullptr ? arms->getWeapon(arms->getActiveWeapon()) : nullptr;
    Information* to = informationManager != nullptr ? informationManager->getInformation(target) : nullptr;
    if (weapon == nullptr || to == nullptr) return false;

    const zarn::Vec3 own = primaryVelocity(bot, from, reports.path, reports.shooterExpression, reports.shooterLine);
    setUpAimerFor(aimer, *weapon);
    zarn::Vec3 point(to->getPosition());
    const Bot::SpottedObject* seen = bot != nullptr ? bot->getSpottedObjectFromHandle(target) : nullptr;
    // The sighted offset is in the target's own frame, so putting it through the current
    // transformation makes the aim point move and turn with the target.
    if (seen != nullptr && !seen->lost) point = zarn::pointOutOfRigid(to->getTransformation(), seen->localOffset);
    const zarn::Vec3 theirs = primaryVelocity(bot, to, reports.path, "primaryTarget", reports.targetLine);

    const zarn::Vec3 muzzle = zarn::rigidTranslation(weapon->getAbsoluteTransformation());
    const float now = IAITimer::instance != nullptr ? IAITimer::instance->getGameTime() : 0.0f;
    // Position and velocity are both relative to the shooter: a target at speed 20 ahead of a
    // shooter doing 5 the same way is sampled at 15. The sample has to go in before the direction
    // is asked for.
    aimer.addTargetSample(point - muzzle, theirs - own, now);
    zarn::Vec3 predicted(0.0f, 0.0f, 0.0f);
    const WeaponTemplate* weaponTemplate = weapon->getTemplate();
    // The direction is asked for slightly ahead of the sample: sampled at 12.0, it is wanted for
    // 12.1.
    valid = aimer.getFiringDirection(now + 0.1f, 0.5f, weaponTemplate != nullptr && weaponTemplate->indirect, direction,
                                     predicted, nullptr);
    // True only says that the aimer was asked; callers must still look at valid before using the
    // direction.
    return true;
}

}  // namespace vosk::qv::ai
