/*
 * Measures from the object to a point copied at construction, so the bot plays no part and its
 * argument goes unused. Both constructors store squared limits, which evaluation hands on
 * unchanged.
 */
#include "AIBotActionPlan/Conditions/BAPConObjectDistanceToPoint.h"

#include "AIUtils/Checkpoint.h"

namespace vosk::qv::ai {

// Without a minimum the lower square is negative, so an object exactly on the point still passes.
BAPConObjectDistanceToPoint::BAPConObjectDistanceToPoint(const zarn::Vec3& point, unsigned int handle,
                                                         float maxDistance, bool useEstimate, bool flat)
    : BAPConObject(handle), mMinDistanceSquared(-1.0e20f), mMaxDistanceSquared(maxDistance * maxDistance),
      mUseEstimate(useEstimate), mFlat(flat), mPoint(point) {}

// Limits 3 and 4 become 9 and 16; an object 5 away gives 25 and fails.
BAPConObjectDistanceToPoint::BAPConObjectDistanceToPoint(const zarn::Vec3& point, unsigned int handle,
                                                         float minDistance, float maxDistance, bool useEstimate,
                                                         bool flat)
    : BAPConObject(handle), mMinDistanceSquared(minDistance * minDistance),
      mMaxDistanceSquared(maxDistance * maxDistance), mUseEstimate(useEstimate), mFlat(flat), mPoint(point) {}

bool BAPConObjectDistanceToPoint::evaluate(Bot*) {
    checkpointPassed("AIBotActionPlan/BAPConObjectDistanceToPoint");
    Information* object = resolve();
    if (object == nullptr) return true;
    return withinSquared(positionOf(object, mUseEstimate), mPoint, mFlat, mMinDistanceSquared, mMaxDistanceSquared);
}

}  // namespace vosk::qv::ai
