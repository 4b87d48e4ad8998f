/*
 * Stores the danger and the cover for each bot, and builds the plan that moves the bot there. An
 * init must come first, since moveToCover reads the stored targets by the bot's index. The plan
 * nests an arrival condition in a move, and the move in a take-cover node that names the danger as
 * an object or a place.
 */
#include "AIBotBehaviourPattern/TakeCoverPattern.h"

#include <algorithm>
#include <new>

#include "AIBot/Bot.h"
#include "AIBotActionPlan/BAPAMoveToFinding.h"
#include "AIBotActionPlan/BAPConPosition.h"
#include "AIBotActionPlan/BAPIWTakeCover.h"
#include "AIKnowledge/Information.h"

namespace vosk::qv::ai {

namespace {
// The nearest a bot must come to its cover point.
constexpr float kLeastArrival = 0.5f;
}  // namespace

void TakeCoverPattern::init(Bot* bot, const zarn::Pos3& dangerPosition, const zarn::Pos3& coverPoint,
                            unsigned int coverHandle) {
    const int i = slots().index(bot);
    if (i < 0) return;
    mTargets.setDanger(i, dangerPosition, coverPoint, coverHandle);
    setInitiated(bot, true);
}

void TakeCoverPattern::init(Bot* bot, unsigned int dangerHandle, const zarn::Pos3& coverPoint,
                            unsigned int coverHandle) {
    const int i = slots().index(bot);
    if (i < 0) return;
    // The flag takes setDanger's result, so a false one also clears a flag left by an earlier
    // init.
    setInitiated(bot, mTargets.setDanger(i, dangerHandle, coverPoint, coverHandle));
}

BotScript* TakeCoverPattern::moveToCover(Bot* bot, unsigned long long controls, bool soldier) {
    const int i = slots().index(bot);
    Information* vehicle = vehicleOf(bot);
    destroyPlan(bot);
    freshContext(bot);
    // The old plan is already gone here, so a null result leaves the bot without one.
    if (i < 0 || vehicle == nullptr) return nullptr;
    const zarn::Pos3 own = vehicle->getPosition();
    zarn::Pos3 goal = own;
    // informationManager needs no test, since vehicleOf gives a record only when it exists.
    // Without a record for the cover, the goal stays the bot's own place.
    if (informationManager->getInformation(mTargets.getCoverHandle(i)) != nullptr) {
        const zarn::Pos3 point = mTargets.getCoverPoint(i);
        goal = zarn::Pos3(point.x, own.y, point.z);
    }
    const float speed = maxSpeedOf(vehicle);
    // A radius of 2 is kept, while 0 from a missing physical plug-in is raised to 0.5.
    const float radius = std::max(kLeastArrival, radiusOf(vehicle));
    const int id = getId();
    auto* arrived = new (std::nothrow) BAPConPosition(zarn::Pos2(goal.x, goal.z), radius);
    auto* move = arrived != nullptr
                     ? new (std::nothrow) BAPAMoveToFinding(bot, goal, speed, speed, arrived, controls, id, soldier, 0.0f)
                     : nullptr;
    if (move == nullptr) {
        // Until a move has taken the condition, it must be released by hand.
        if (arrived != nullptr) arrived->destroyByOwner(nullptr);
        allocationFailed();
        return nullptr;
    }
    BAPIWTakeCover* label =
        mTargets.isDangerObject(i)
            ? new (std::nothrow) BAPIWTakeCover(mTargets.getDangerHandle(i), move, id)
            : new (std::nothrow) BAPIWTakeCover(mTargets.getDangerPosition(i), move, id);
    if (label == nullptr) {
        move->destroyByOwner(nullptr);
        allocationFailed();
        return nullptr;
    }
    return adopt(label);
}

}  // namespace vosk::qv::ai
