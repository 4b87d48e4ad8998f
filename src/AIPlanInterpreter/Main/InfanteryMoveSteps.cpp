/*
 * Carries out one step of a soldier's walk towards a point. prepareInfanteryMove comes first: it
 * ends the statement or hands out the body, and its checks are what allow steerInfanteryTowards to
 * use the bot, its input and the mobile part without testing them again. The steering then
 * releases the drive inputs near the point, or writes look and throttle and requests a pose. Both
 * report through `success` and `finished`.
 */
#include "AIPlanInterpreter/Main/InfanteryMoveSteps.h"

#include <cmath>

#include "AI/IAITimer.h"
#include "AIBot/Bot.h"
#include "AIBotActionPlan/Actions/BAPAMoveTo.h"
#include "AIBotActionPlan/BAPCondition.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIPlanInterpreter/Main/GroundDriving.h"
#include "AIKnowledge/Knowledge/IAIEnvironment.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIPlanInterpreter/Main/InfanteryControl.h"
#include "AIUtils/AIAssert.h"
#include "Engine/Core/Debug.h"

namespace vosk::qv::ai {

Information* prepareInfanteryMove(const char* path, BAPCondition* breakCondition, Bot* bot, bool& success,
                                  bool& finished, const char* breakMessage) {
    if (breakCondition != nullptr && breakCondition->evaluate(bot)) {
        if (breakMessage != nullptr) zarn::streamDebug() << breakMessage;
        success = true;
        finished = true;
        return nullptr;
    }
    // From here `success` is set only on failure; when the body is returned it still holds the
    // caller's value, and the steering fills it in.
    finished = false;
    Information* info = bot != nullptr && informationManager != nullptr
                            ? informationManager->getInformation(bot->getCurrentEquipment())
                            : nullptr;
    if (info == nullptr || info->getPlugIn(IPTMobile) == nullptr || bot->getPlayerInput() == nullptr) {
        finished = true;
        success = false;
        return nullptr;
    }
    if (AIObject* object = info->getAIObject()) {
        // The flag word is tested by one bit per kind of plug-in. A missing bit is only reported
        // and the step goes on.
        if ((object->getFlags() & (1u << AOKPhysical)) == 0)
            reportAIAssertion(path, __LINE__, "pInfo->getObject()->isPhysical()", "Object is not physical.");
        if (AIObjectPlugIn* physical = object->getPlugIn(AOKPhysical);
            physical != nullptr && !physical->hasPhysicsEnabled())
            physical->enablePhysics(info->getSide());
    }
    return info;
}

int chooseInfanteryPose(BAPAComponentSoldierPose& pose, Bot* bot, Information& body, bool bySecurity) {
    const IAIEnvironment* environment = IAIEnvironment::getInstance();
    // Without an environment the place counts as 0, and without a timer the time does, so the
    // policy is still asked for a pose.
    const float place = environment == nullptr ? 0.0f
                        : bySecurity           ? environment->getSecurity(bot)
                                               : environment->getControl(bot);
    const float now = IAITimer::getInstance() != nullptr ? IAITimer::getInstance()->getGameTime() : 0.0f;
    return pose.computeCurrentPose(bot->getAttackerStrength(), place, now, body.getPosition());
}

void steerInfanteryTowards(BAPAMoveTo& move, Bot* bot, Information& body, const zarn::Pos2& target, bool endsOnArrival,
                           bool& success, bool& finished) {
    zarn::io::PlayerInput& input = *bot->getPlayerInput();
    const zarn::Pos3& position = body.getPosition();
    // A point within the removal distance is passed.
    const float dx = target.x - position.x, dz = target.y - position.z;
    // The target's y is compared with the world's z. Height plays no part, so a point on another
    // floor counts as near.
    const float r = std::sqrt(dx * dx + dz * dz);
    // This test also guards the division by r further down: with a removal distance above 0, r
    // cannot be 0 there.
    if (r < move.getMaxPointRemovalDistance()) {
        success = infanteryResetControls(input, true, false, false);
        // Inside the distance but short of the path's end, the inputs are released and the
        // statement stays open.
        finished = endsOnArrival && bot->reachedEndOfPath();
        return;
    }
    // Without control information the soldier cannot be steered at all: the move fails rather
    // than read what is not there.
    auto* controls = static_cast<IPIControlInfo*>(body.getPlugIn(IPTControlInfo));
    if (controls == nullptr || controlValuesOf(controls) == nullptr) {
        success = false;
        finished = true;
        return;
    }
    // The soldier turns and walks towards the point.
    const zarn::Vec3 direction(dx / r, 0.0f, dz / r);
    bool turning = false;
    const auto* mobile = static_cast<const IPIMobile*>(body.getPlugIn(IPTMobile));
    // The direction is level and of unit length: an offset of (3, 4) has r = 5 and becomes (0.6,
    // 0, 0.8). The camera's frame decides about turning and looking, while the body's frame only
    // places the debug lines.
    success =
        infanteryControlTowardsDirection(direction, &input, body.getTransformation(), bot->getCameraTransformation(),
                                         controls, turning, 0, 0, mobile->getMaxSpeed());
    // The soldier's pose.
    bot->requestSoldierPose(static_cast<SoldierPose>(chooseInfanteryPose(move, bot, body, false)));
    // A soldier that turns has the point behind it.
    move.setIsBehind(turning);
    // Arrival is never noticed here, only by the distance test of a later step.
    finished = false;
}

}  // namespace vosk::qv::ai
