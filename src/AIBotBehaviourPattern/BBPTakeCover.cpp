#include "AIBotBehaviourPattern/BBPTakeCover.h"

#include <new>

#include "AI/IAIPathfinding.h"
#include "AIBot/Bot.h"
#include "AIBotActionPlan/Actions/BAPALookAtObject.h"
#include "AIBotActionPlan/Actions/BAPALookInDir.h"
#include "AIBotActionPlan/Actions/BAPAMoveToFinding.h"
#include "AIBotActionPlan/Actions/BAPAResetControls.h"
#include "AIBotActionPlan/Combiners/BAPCombinerParallel.h"
#include "AIBotActionPlan/Combiners/BAPCombinerSerial.h"
#include "AIBotActionPlan/Conditions/BAPConEndOfPath.h"
#include "AIBotActionPlan/Conditions/BAPConFalse.h"
#include "AIBotActionPlan/Conditions/BAPConPosition.h"
#include "AIBotActionPlan/Wrappers/BAPIWTakeCover.h"
#include "AIBotActionPlan/PlanNodes.h"
#include "AIBotBehaviourPattern/CoverPlanParts.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/IAIEnvironment.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIUtils/AIAssert.h"
#include "Engine/Core/Debug.h"

namespace vosk::qv::ai {

namespace {

constexpr const char* kVehicleCoverPath = "AIBotBehaviourPattern/BBPTakeCover";
// How far the vehicle's look may stray from the danger.
constexpr float kVehicleWatchDeviation = 0.314f;

Information* coverRecordOf(uint32_t handle) {
    return informationManager != nullptr ? informationManager->getInformation(handle) : nullptr;
}

}  // namespace

BotScript* BBPTakeCover::createPlan(Bot* bot) {
    if (bot == nullptr) return nullptr;
    // A behaviour that is not initiated drops its plan.
    if (!isInitiated(bot)) {
        zarn::streamDebug() << "Is not initiated";
        dropPlanIfNotInitiated(bot);
        return nullptr;
    }
    // Planning needs the path finding and the main bot kind.
    const IAIPathfinding* pathfinding = IAIPathfinding::getInstance();
    if (pathfinding == nullptr) reportAIAssertion(kVehicleCoverPath, __LINE__, "pathfinding", "");
    if (bot->getBotType() != 0)
        reportAIAssertion(kVehicleCoverPath, __LINE__, "rawBot->getBotType() == Bot::BotMain",
                          "Bot has not BotMain implementation");
    // The bot's danger and cover point.
    const int i = slots().index(bot);
    if (i < 0) return nullptr;
    const int id = getId();
    const bool dangerIsObject = mTargets.isDangerObject(i);
    const uint32_t dangerHandle = mTargets.getDangerHandle(i);
    const zarn::Pos3 hiding = mTargets.getCoverPoint(i);
    // The plan it made before is kept while they stand.
    if (BotScript* kept = mTargets.keptPlan(bot, i, id, kVehicleCoverPath)) return kept;
    // Else a new plan.
    destroyPlan(bot);
    freshContext(bot);
    // What the plan needs.
    Information* vehicle = coverRecordOf(bot->getCurrentEquipment());
    if (vehicle == nullptr) {
        zarn::streamDebug() << "No info";
        return nullptr;
    }
    const AITemplateControlInfo* control = requiredControlTemplate(*vehicle);
    if (control == nullptr) return nullptr;
    const AITemplateMobile* mobile = requiredMobileTemplate(*vehicle);
    if (mobile == nullptr) return nullptr;
    Information* cover = coverRecordOf(mTargets.getCoverHandle(i));
    if (cover == nullptr) {
        zarn::streamDebug() << "No cover info";
        return nullptr;
    }
    if (cover->getPlugIn(IPTPhysical) == nullptr) {
        zarn::streamDebug() << "No physical plugin";
        return nullptr;
    }
    // The cover object stands all the same: only its place is needed.
    if (cover->getPlugIn(IPTCover) == nullptr) zarn::streamDebug() << "No cover plugin";
    // A danger object that is gone: nothing to hide from.
    zarn::Pos3 danger = mTargets.getDangerPosition(i);
    if (dangerIsObject && coverRecordOf(dangerHandle) == nullptr) return nullptr;
    // The spot: the last passable point from the hiding point towards a random point of the cover.
    // Without path finding there is no way to it.
    if (pathfinding == nullptr) return nullptr;
    zarn::Pos3 onCover = cover->getPosition();
    zarn::Vec3 local(0.0f, 0.0f, 0.0f);
    if (IAIEnvironment* environment = IAIEnvironment::getInstance())
        environment->pickRandomSensePosition(onCover, local, zarn::Pos3(0.0f, 0.0f, 0.0f), cover->getAIObject());
    zarn::Pos2 goal(hiding.x, hiding.z);
    pathfinding->trace(mobile->vehicleNumber, zarn::Pos2(hiding.x, hiding.z), zarn::Pos2(onCover.x, onCover.z), &goal);
    // The arrival radius for the vehicle's speed.
    const float speed = mobile->maxSpeed;
    const float radius = coverArrivalRadius(speed);
    // Reset the movement, then drive there while watching the danger.
    const unsigned long long drive = widenedControls(control->getDriveControls());
    const unsigned long long look = widenedControls(control->getLookControls());
    auto* body = reportedNode(new (std::nothrow) BAPCombinerSerial(id));
    if (body == nullptr) return nullptr;
    body->addStatement(reportedNode(new (std::nothrow) BAPAResetControls(true, false, false, id)));
    auto* arrived = reportedNode(new (std::nothrow) BAPConAnd);
    if (arrived != nullptr) {
        arrived->addCondition(reportedNode(new (std::nothrow) BAPConEndOfPath));
        arrived->addCondition(reportedNode(new (std::nothrow) BAPConPosition(goal, radius)));
    }
    auto* run = reportedNode(new (std::nothrow) BAPCombinerParallel(id, false));
    if (run != nullptr) {
        run->addStatement(reportedNode(new (std::nothrow) BAPAMoveToFinding(
            bot, zarn::Pos3(goal.x, 0.0f, goal.y), speed, speed, arrived, drive, id, false, 0.0f)));
        BAPStatement* watch = nullptr;
        if (dangerIsObject)
            watch = reportedNode(new (std::nothrow) BAPALookAtObject(
                bot, dangerHandle, kVehicleWatchDeviation, reportedNode(new (std::nothrow) BAPConFalse), look, id));
        else
            watch =
                reportedNode(new (std::nothrow) BAPALookInDir(danger - vehicle->getPosition(), kVehicleWatchDeviation,
                                                              reportedNode(new (std::nothrow) BAPConFalse), look, id));
        run->addStatement(watch);
    } else if (arrived != nullptr) {
        arrived->destroyByOwner(nullptr);
    }
    body->addStatement(run);
    return adoptCoverPlan(dangerIsObject, dangerHandle, danger, body, id);
}

}  // namespace vosk::qv::ai
