/*
 * Follows a route that the bot holds: the constructor starts the search and fetches a point, and
 * each update advances the bot's path and fetches the point to steer at next. The route state
 * lives in the bot and not in the move, so update works on the bot stored at construction and
 * ignores the one passed in. mSecondPointValid records whether the latest fetch, or the start of
 * the search, succeeded.
 */
#include "AIBotActionPlan/Actions/BAPAMoveToFinding.h"

#include <cmath>
#include <cstdint>

#include "AIBot/Bot.h"
#include "AIPathFinding/MapPos.h"
#include "AIUtils/AIAssert.h"
#include "AIUtils/Checkpoint.h"
#include "Engine/Core/Debug.h"

namespace vosk::qv::ai {

// The point is written even when the result is false, so the caller must test the result before
// steering at it. The bot must not be null. A map position's x and z become the point's two
// coordinates.
bool nextPathPoint(Bot* bot, bool& endOfPath, zarn::Pos2& point) {
    MapPos m;
    const bool valid = bot->getNewIntermediatePathPos(endOfPath, m);
    point = zarn::Pos2(float(m.getX()), float(m.getZ()));
    return valid;
}

BAPAMoveToFinding::BAPAMoveToFinding(Bot* bot, const zarn::Pos3& goal, float maxSpeed, float maxArriveSpeed,
                                     BAPCondition* breakCondition, unsigned long long controls, int creatorId,
                                     bool cache, float radius)
    : BAPAMoveTo(goal, maxSpeed, maxArriveSpeed, breakCondition, controls, creatorId), mBot(bot),
      mRadius(std::fabs(radius)) {
    checkpointPassed("AIBotActionPlan/BAPAMoveToFinding", __LINE__);
    if (botVehicleInformation(bot) == nullptr) reportAIAssertion("AIBotActionPlan/BAPAMoveToFinding", 72, "pInfo", "");
    if (bot == nullptr) {
        mSecondPointValid = false;
        return;
    }
    // The path search starts now; the first point to steer at comes with it.
    mSecondPointValid = bot->initPathfinding(mCoordinate, cache ? PCPrimary : PCSecondary, radius);
    // Fetched only after a successful start; otherwise the second point keeps its initial value
    // and stays marked not valid.
    if (mSecondPointValid) mSecondPointValid = nextPathPoint(bot, mEndOfPath, mSecondPoint);
}

const zarn::Pos2* BAPAMoveToFinding::getFirstPointAndBox(zarn::Pos2& corner1, zarn::Pos2& corner2, Bot*) {
    corner1 = mBoxCorner1;
    corner2 = mBoxCorner2;
    return &mFirstPoint;
}

float BAPAMoveToFinding::getMaxPointRemovalDistance() const {
    return mBot != nullptr ? mBot->getMaxPathPosRemovalDistance() : 0.0f;
}

bool BAPAMoveToFinding::update(Bot*, int) {
    checkpointPassed("AIBotActionPlan/BAPAMoveToFinding", __LINE__);
    if (mBot == nullptr) return false;
    // The path has to advance before the fetch below, or the point would still belong to the
    // previous step.
    const bool reached = mBot->updatePath();
    MapPos m;
    mSecondPointValid = mBot->getNewIntermediatePathPos(mEndOfPath, m);
    zarn::Pos2 point(float(m.getX()), float(m.getZ()));
    // At the end of an exact route the goal itself, not the centre of its cell.
    if (mRadius == 0.0f && mBot->reachedEndOfPath()) {
        const zarn::Pos2& goal = mBot->getCurrDesiredGoalPos();
        // The casts cut off the fraction to compare whole map positions: goal (12.6, 7.3) matches
        // map position (12, 7), so the point becomes (12.6, 7.3) instead of (12, 7). On a mismatch
        // the map position is kept and a warning written.
        if (int32_t(goal.x) == m.getX() && int32_t(goal.y) == m.getZ())
            point = goal;
        else
            zarn::streamWarning() << "Internal desired goal pos error! " << goal.x << "/" << goal.y << " " << m.getX()
                                  << "/" << m.getY() << "/" << m.getZ();
    }
    mSecondPoint = point;
    return reached;
}

}  // namespace vosk::qv::ai
