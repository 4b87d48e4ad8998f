/*
 * Runs the statement inside an information wrapper through the bot's plan interpreter and, for a
 * fire wrapper, may settle the shot by a random roll. The inner statement goes first, so that the
 * fire input it leaves behind can be read back and tested with the weapon's readiness. A simulated
 * shot is booked in the bot's record of the target, and a hit also reaches the target bot as
 * damage and as a projectile event. The result and flags returned are those of the inner
 * statement, whatever became of the shot.
 */
#include "AIPlanInterpreter/Main/Entries/EntryInfoWrapper.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "AI/IAICollisionHandler.h"
#include "AI/IAISettings.h"
#include "AI/IAITimer.h"
#include "AI/IBotManager.h"
#include "AIBot/Bot.h"
#include "AIBot/SpottedObject.h"
#include "AIBotActionPlan/Wrappers/BAPInfoWrapper.h"
#include "AIBotActionPlan/Wrappers/BAPIWFire.h"
#include "AIBotActionPlan/PlanNodes.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/AIPlayer.h"
#include "AIKnowledge/Knowledge/AITemplates.h"
#include "AIKnowledge/Knowledge/FireObject.h"
#include "AIKnowledge/Knowledge/IAIEnvironment.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIPlanInterpreter/PlanInterpreter.h"
#include "AIUtils/AIAssert.h"
#include "AIUtils/CachedCast.h"
#include "Engine/Core/Debug.h"
#include "Engine/Io/PlayerInput.h"
#include "Engine/Math/Random.h"

namespace vosk::qv::ai {

namespace {

constexpr const char* kInfoWrapperPath = "AIPlanInterpreter/EntryInfoWrapper";
constexpr float kMissPi = 3.1415927f;

// A missing manager gives null just like an unknown handle, so callers need a single check for
// both.
Information* resolveInformation(unsigned int handle) {
    return informationManager != nullptr ? informationManager->getInformation(handle) : nullptr;
}

// One simulated shot of the bot's active weapon at the fire wrapper's target bot.
void simulateShot(Bot* bot, const BAPIWFire& fire, Information* vehicle, Information* target, Bot* targetBot,
                  int weaponId, const Weapon& weapon) {
    // The caller has already ruled out a null template, vehicle, target and target bot, so these
    // are used here without a test.
    const WeaponTemplate& kind = *weapon.getTemplate();
    auto* targetPhysical = static_cast<IPIPhysical*>(target->getPlugIn(IPTPhysical));
    auto* shooterPhysical = static_cast<IPIPhysical*>(vehicle->getPlugIn(IPTPhysical));
    auto* targetUnit = static_cast<IPIUnit*>(target->getPlugIn(IPTUnit));
    float strength = targetUnit != nullptr && shooterPhysical != nullptr
                         ? targetUnit->getBattleStrength(shooterPhysical->getStrengthType())
                         : 0.0f;
    // Covers a missing plug-in as well as a strength of zero, and keeps the division in the hit
    // roll from dividing by zero.
    if (strength == 0.0f) strength = 0.5f;
    // The damage looks the other way from the strength above: the weapon's template is asked about
    // the target's strength type. Without a physical plug-in on the target it is 0, and the shot
    // cannot hit.
    const float damage =
        targetPhysical != nullptr ? float(kind.getStrengthAgainst(targetPhysical->getStrengthType())) : 0.0f;
    const float skill = IAISettings::instance != nullptr ? IAISettings::instance->getBotSkill() : 0.0f;

    float u = 0.0f, x = 0.0f;
    Bot::SpottedObject* record = bot->getSpottedObjectFromHandle(fire.getTarget());
    const bool known = record != nullptr && weaponId >= 0 && weaponId < Bot::SpottedObject::kWeapons;
    // The weapon number indexes the record's per-weapon arrays, so it must lie below kWeapons. If
    // this fails, x stays 0 and the shot is treated as a miss.
    if (known) {
        record->firedAt = true;
        ++record->shotCount;
        record->firedDamage[weaponId] += damage;
        u = zarn::Rand.getUniform();
        // Skill scales the chance between half and full. With damage 5, strength 1 and skill 1 the
        // chance is 0.5, so a draw of 0.3 leaves x at 0.2 and hits; with skill 0 the chance is
        // 0.25 and the same draw gives -0.05, a miss.
        x = (skill * 0.5f + 0.5f) * (damage / strength * 0.1f) - u;
    }
    const zarn::Pos3 shooterAt = vehicle->getPosition();
    const zarn::Pos3 targetAt = target->getPosition();
    const zarn::Vec3 towardsShooter = zarn::normalisedByEngineRule(zarn::Vec3(shooterAt) - zarn::Vec3(targetAt));
    // Only a positive roll hits: a hit always does some damage.
    if (known && x > 0.0f && targetPhysical != nullptr) {
        // The margin of the roll sets the damage: x of 0.2 against a maximum health of 100 deals
        // 40.
        float dealt = 2.0f * x * targetPhysical->getMaxHealth();
        // Naval targets take a tenth of that but at least 1, so the same roll deals 4, and an x of
        // 0.01 still deals 1 instead of 0.2.
        if (target->isOfType(ITNaval)) dealt = std::max(1.0f, 0.2f * x * targetPhysical->getMaxHealth());
        if (IBotManager::instance != nullptr)
            IBotManager::instance->registerDamageOnBot(dealt, int(targetBot->getBotId()), int(bot->getBotId()));
        ++record->hitCount;
        // Adds the weapon's damage figure, not the health taken, so this total can be compared
        // directly with firedDamage.
        record->dealtDamage[weaponId] += damage;
        std::vector<float> strengths;
        if (auto* shooterUnit = static_cast<IPIUnit*>(vehicle->getPlugIn(IPTUnit)))
            strengths = shooterUnit->getBattleStrengths();
        // The fire object is given a bare pointer without a length, so the list is padded with
        // zeros or cut to the expected count. A shooter without a unit plug-in passes zeros only.
        strengths.resize(size_t(FireObject::strengthCount()), 0.0f);
        const float now = IAITimer::instance != nullptr ? IAITimer::instance->getGameTime() : 0.0f;
        // The event is handed on as a raw pointer and not released here. If the allocation fails
        // the target bot is not told of the projectile, but the damage registered above stands.
        if (auto* told = new (std::nothrow) FireObject(shooterAt, targetAt, strengths.data(), true, now, 1.0f))
            targetBot->event_projectile(told, bot->getCurrentEquipment());
        else
            zarn::streamError() << "AI::Allocation failed";
        // The shot struck the target's side facing the shooter.
        zarn::Vec3 struck = towardsShooter;
        struck *= targetPhysical->getRadius();
        struck += zarn::Vec3(targetAt);
        if (IAIEnvironment::instance != nullptr)
            IAIEnvironment::instance->playEffect(zarn::Pos3(struck.x, struck.y, struck.z), kind.projectileMaterial,
                                                 targetPhysical->getMaterial());
    } else {
        // A miss: two more draws place its impact up to 4 from the target, in the half turned to
        // the shooter, level with the target; a point within 3 of the ground beneath it is put on
        // the ground and shows the effect there, one higher up flew on unseen.
        const float angle = std::clamp(zarn::Rand.getUniform() * kMissPi - kMissPi * 0.5f, -1000.0f, 1000.0f);
        const float reach = 4.0f * zarn::Rand.getUniform();
        const float c = std::cos(angle), s = std::sin(angle);
        // Turns the flat direction to the shooter by the angle and scales it by the reach. With
        // the shooter along x and a reach of 2, angle 0 puts the point 2 nearer the shooter, and
        // an angle of half pi puts it 2 to the side along z.
        zarn::Pos3 missed(targetAt.x + reach * (towardsShooter.x * c - towardsShooter.z * s), targetAt.y,
                          targetAt.z + reach * (towardsShooter.x * s + towardsShooter.z * c));
        if (IAIEnvironment* environment = IAIEnvironment::instance) {
            const float ground = environment->getHeight(missed.x, missed.z);
            // A point below the terrain gives a negative difference, passes too and is lifted to
            // the ground.
            if (missed.y - ground < 3.0f) {
                missed.y = ground;
                environment->playEffect(missed, kind.projectileMaterial, environment->getMaterial(missed.x, missed.z));
            }
        }
    }
    // Hits and misses are both reported with the target's position, not with the scattered point
    // of a miss.
    if (IAICollisionHandler::instance != nullptr) {
        AIPlayer* player = bot->getPlayer();
        zarn::world::IPlayer* shooter = player != nullptr ? player->getPlayer() : nullptr;
        IAICollisionHandler::instance->handleProjectileFire(targetAt, nullptr, shooter);
        IAICollisionHandler::instance->handleIndirectProjectileHit(shooter, vehicle->getAIObject(), targetAt,
                                                                   bot->getPlayerId());
    }
}

}  // namespace

bool EntryInfoWrapper::execute(BotScript* statement, Bot* bot, bool& success, bool& finished) {
    auto* wrapper = cachedCast<BAPInfoWrapper>(statement);
    PlanInterpreter* interpreter = bot != nullptr ? bot->getPlanInterpreter() : nullptr;
    if (wrapper == nullptr || interpreter == nullptr) {
        success = false;
        finished = true;
        return false;
    }
    // The cast backs up the type number: a wrapper that is not really a fire wrapper takes the
    // plain path and only has its inner statement run.
    auto* fire = wrapper->getInfoType() == 0 ? dynamic_cast<BAPIWFire*>(wrapper) : nullptr;
    if (fire == nullptr) return interpreter->execute(wrapper->getStatement(), bot, success, finished);

    Information* target = resolveInformation(fire->getTarget());
    // The inner statement is not run at all in this case, so no fire input is pressed at a target
    // that is gone.
    if (target == nullptr) {
        success = false;
        finished = true;
        return true;
    }
    Bot* targetBot = IBotManager::instance != nullptr ? IBotManager::instance->getBot(target->getAIObject()) : nullptr;
    Information* vehicle = resolveInformation(bot->getCurrentEquipment());
    // This has to come before the weapon tests, since the fire input read below is the one this
    // statement may have just set.
    const bool result = interpreter->execute(fire->getStatement(), bot, success, finished);

    auto* arms = vehicle != nullptr ? static_cast<IPIArmament*>(vehicle->getPlugIn(IPTArmament)) : nullptr;
    if (arms == nullptr) {
        reportAIAssertion(kInfoWrapperPath, __LINE__, "myArmament", "");
        return result;
    }
    const int weaponId = arms->getActiveWeapon();
    Weapon* weapon = weaponId != -1 ? arms->getWeapon(weaponId) : nullptr;
    if (weapon == nullptr || weapon->getTemplate() == nullptr) return result;
    // Simulation needs a target that is itself a bot below full detail, a shooter that is not an
    // aircraft and a weapon that fires directly. The vehicle cannot be null here, because the
    // armament was obtained from it.
    const bool simulated = targetBot != nullptr && !vehicle->isOfType(ITAir) && targetBot->getLodLevel() != BLLFull &&
                           !weapon->getTemplate()->indirect;
    // Written on each step that gets this far, with false as well as true, so the weapon goes back
    // to real projectiles once the target bot reaches full detail.
    weapon->setFakeFire(simulated);
    if (!simulated) return result;
    const zarn::io::PlayerInput* input = bot->getPlayerInput();
    const float pressed = input != nullptr ? input->value(weapon->getTemplate()->weaponFire) : 0.0f;
    // The weapon's own readiness sets the rate of fire: holding the input down gives no further
    // simulated shot until it is ready again.
    if (pressed == 0.0f || !weapon->isReadyToFire()) return result;
    simulateShot(bot, *fire, vehicle, target, targetBot, weaponId, *weapon);
    return result;
}

}  // namespace vosk::qv::ai
