// An aircraft's evasive flight: 45 degrees away from the threat, over a lower one or under another,
// at full speed only when the threat comes from behind.
#include <new>

#include "AIBot/Bot.h"
#include "AIBotActionPlan/Actions/BAPAMoveTo3d.h"
#include "AIBotActionPlan/Conditions/BAPConPosition.h"
#include "AIBotActionPlan/Conditions/BAPConTime.h"
#include "AIBotActionPlan/PlanNodes.h"
#include "AIBotBehaviourPattern/BBPAvoidCollision.h"
#include "AIKnowledge/Knowledge/IAIEnvironment.h"
#include "AIKnowledge/Knowledge/Information.h"

namespace vosk::qv::ai {

namespace {
// The lowest height above the ground the evasive flight keeps.
constexpr float kEvasiveMinAltitude = 30.0f;

// The height above the ground of the record's place (the ground at 0 without an environment).
float altitudeOf(Information* record) {
    const zarn::Pos3& at = record->getPosition();
    return IAIEnvironment::instance != nullptr ? IAIEnvironment::instance->getAltitude(at) : at.y;
}
}  // namespace

BotScript* BBPAvoidCollision3d::createPlan(Bot* bot) {
    if (dropPlanIfNotInitiated(bot)) return nullptr;
    checkBotKind(bot, "AIBotBehaviourPattern/BBPAvoidCollision3d");
    freshStart(bot);

    Information* own = vehicleOf(bot);
    Information* threat = informationManager != nullptr ? informationManager->getInformation(getThreat(bot)) : nullptr;
    const auto* ownMobile = own != nullptr ? static_cast<const IPIMobile*>(own->getPlugIn(IPTMobile)) : nullptr;
    const auto* threatMobile =
        threat != nullptr ? static_cast<const IPIMobile*>(threat->getPlugIn(IPTMobile)) : nullptr;
    // Without both of them and their motion there is nothing to turn away from.
    if (ownMobile == nullptr || threatMobile == nullptr) return nullptr;
    const float t = getContactTime(bot);

    const zarn::Pos3& at = own->getPosition();
    const zarn::Vec3 ownSpeed = ownMobile->getSpeed();
    const zarn::Vec3 threatSpeed = threatMobile->getSpeed();
    const zarn::Vec2 toThreat(threat->getPosition().x - at.x, threat->getPosition().z - at.z);
    const avoid_plans::Turn turn =
        avoid_plans::turnAway(zarn::Vec2(ownSpeed.x, ownSpeed.z),
                              avoid_plans::normalised(zarn::Vec2(threatSpeed.x, threatSpeed.z)), toThreat);

    const float ownAltitude = altitudeOf(own);
    const float height = altitudeOf(threat) < ownAltitude ? ownAltitude + 2.0f * t : ownAltitude - 2.0f * t;
    const zarn::Pos3 target(at.x + turn.turn.x, height, at.z + turn.turn.y);
    const float speed = turn.behind ? maxSpeedOf(own) : 0.3f * maxSpeedOf(own);

    auto* late = new (std::nothrow) BAPConTime(1.1f * t, false, false);
    auto* there = new (std::nothrow) BAPConPosition(target, 5.0f);
    PlanList<BAPCondition*> either;
    if (late != nullptr) either.push_back(late);
    if (there != nullptr) either.push_back(there);
    auto* stop = new (std::nothrow) BAPConOr(either);
    BAPStatement* fly = stop != nullptr ? new (std::nothrow)
                                              BAPAMoveTo3d(bot, target, target, speed, speed, stop,
                                                           driveControlsOf(own), kEvasiveMinAltitude, getId())
                                        : nullptr;
    if (fly == nullptr) {
        allocationFailed();
        if (stop != nullptr)
            stop->destroyByOwner(nullptr);
        else
            for (BAPCondition* condition : either) condition->destroyByOwner(nullptr);
        return nullptr;
    }
    return adopt(fly);
}

}  // namespace vosk::qv::ai
