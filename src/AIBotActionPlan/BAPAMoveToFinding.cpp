/*
 * Steers a move along a route that the bot searches for and holds. The constructor starts the
 * search and fetches a first point, and each update advances the bot's path before fetching the
 * next one. The route lives in the bot, so this action keeps only the current point, its validity
 * and the end-of-path flag.
 */
#include "AIBotActionPlan/BAPAMoveToFinding.h"

#include <cmath>
#include <cstdint>

#include "AIBot/Bot.h"
#include "AIPathFinding/MapPos.h"
#include "AIUtils/AIAssert.h"
#include "Engine/Core/Debug.h"

namespace vosk::qv::ai {

BAPAMoveToFinding::BAPAMoveToFinding(Bot* bot, const zarn::Pos3& goal, float maxSpeed, float maxArriveSpeed,
                                     BAPCondition* breakCondition, unsigned long long controls, int id, bool cache,
                                     float radius)
    : BAPAMoveTo(goal, maxSpeed, maxArriveSpeed, breakCondition, controls, id), mBot(bot), mRadius(std::fabs(radius)) {
    if (bot == nullptr || bot->getCurrentEquipment() == 0xFFFFFFFFu)
        reportAIAssertion("AIBotActionPlan/BAPAMoveToFinding", __LINE__, "pInfo", "");
    if (bot == nullptr) {
        // With no bot there is no route, and getSecondPoint then reports its (0, 0) as not valid.
        mSecondPointValid = false;
        return;
    }
    // The path search starts now; the first point to steer at comes with it.
    mSecondPointValid = bot->initPathfinding(mCoordinate, cache ? PCPrimary : PCSecondary, radius);
    if (mSecondPointValid) {
        MapPos m;
        mSecondPointValid = bot->getNewIntermediatePathPos(mEndOfPath, m);
        mSecondPoint = zarn::Pos2(float(m.getX()), float(m.getZ()));
    }
}

float BAPAMoveToFinding::getMaxPointRemovalDistance() const {
    return mBot != nullptr ? mBot->getMaxPathPosRemovalDistance() : 0.0f;
}

bool BAPAMoveToFinding::update(Bot*, int) {
    if (mBot == nullptr) return false;
    const bool reached = mBot->updatePath();
    MapPos m;
    // The path has to be advanced first, or the point fetched here would belong to the old
    // progress. The point is stored even when this fails, so validity must be read along with it.
    mSecondPointValid = mBot->getNewIntermediatePathPos(mEndOfPath, m);
    zarn::Pos2 point(float(m.getX()), float(m.getZ()));
    // At the end of an exact route the goal itself, not the centre of its cell.
    if (mRadius == 0.0f && mBot->reachedEndOfPath()) {
        const zarn::Pos2& goal = mBot->getCurrDesiredGoalPos();
        // The goal replaces the cell only if it lies in it: goal 120.7/64.2 truncates to 120/64
        // and is taken for that cell, while for cell 121/64 the cell's point stays and a warning
        // is written. The y of a Pos2 carries the map's z.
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
