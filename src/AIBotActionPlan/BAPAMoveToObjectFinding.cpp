/*
 * Creates the walk and ties the lifetime of its two conditions to it. The constructor claims both
 * in the statement's name, and the destructor passes the same pointer on when it lets them go,
 * because a condition refuses any destroyer but its recorded owner.
 */
#include "AIBotActionPlan/BAPAMoveToObjectFinding.h"

namespace vosk::qv::ai {

namespace {
// Returns its argument, so a condition can be claimed inside the initializer list; null passes
// through unclaimed.
BAPCondition* take(BAPCondition* condition, const void* owner) {
    if (condition != nullptr) condition->setOwner(owner);
    return condition;
}
}  // namespace

BAPAMoveToObjectFinding::BAPAMoveToObjectFinding(Bot* bot, uint32_t object, float minDistance, float maxSpeed,
                                                 float maxArriveSpeed, BAPCondition* breakCondition,
                                                 unsigned long long controls, int id, bool cache,
                                                 BAPCondition* repathCondition, float radius)
    : BAPAction(id, controls), mBot(bot), mObject(object), mMinDistance(minDistance), mMaxSpeed(maxSpeed),
      mMaxArriveSpeed(maxArriveSpeed), mBreakCondition(take(breakCondition, this)),
      mRepathCondition(take(repathCondition, this)), mCache(cache), mRadius(radius) {}

BAPAMoveToObjectFinding::~BAPAMoveToObjectFinding() {
    destroyOwned(mBreakCondition, this);
    destroyOwned(mRepathCondition, this);
}

}  // namespace vosk::qv::ai
