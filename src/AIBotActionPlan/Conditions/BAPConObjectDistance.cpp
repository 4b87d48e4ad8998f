/*
 * Keeps both limits as squares, so that evaluation compares squared lengths and a root is taken
 * just in the two getters. The estimate flag applies to the object's position, not to the
 * equipment's.
 */
#include "AIBotActionPlan/Conditions/BAPConObjectDistance.h"

#include <cmath>

#include "AIUtils/Checkpoint.h"

namespace vosk::qv::ai {

namespace {
constexpr const char* kDistancePath = "AIBotActionPlan/BAPConObjectDistance";
}

// The hugely negative minimum stands for no lower limit, since a squared distance cannot fall
// below it.
BAPConObjectDistance::BAPConObjectDistance(unsigned int handle, float maxDistance, bool useEstimate, bool flat)
    : BAPConObject(handle), mMinDistanceSquared(-1.0e20f), mMaxDistanceSquared(maxDistance * maxDistance),
      mUseEstimate(useEstimate), mFlat(flat) {}

BAPConObjectDistance::BAPConObjectDistance(unsigned int handle, float minDistance, float maxDistance, bool useEstimate,
                                           bool flat)
    : BAPConObject(handle), mMinDistanceSquared(minDistance * minDistance),
      mMaxDistanceSquared(maxDistance * maxDistance), mUseEstimate(useEstimate), mFlat(flat) {}

// A negative square marks the missing lower limit and reads as 0; its root would be NaN.
float BAPConObjectDistance::getMinDistance() const {
    return mMinDistanceSquared < 0.0f ? 0.0f : std::sqrt(mMinDistanceSquared);
}

float BAPConObjectDistance::getMaxDistance() const { return std::sqrt(mMaxDistanceSquared); }

bool BAPConObjectDistance::evaluate(Bot* bot) {
    checkpointPassed(kDistancePath);
    Information* object = resolve();
    if (object == nullptr) return true;
    Information* equipment = requireEquipment(bot, kDistancePath);
    if (equipment == nullptr) return true;
    // Limits 10 and 50 are kept as 100 and 2500, so a distance of 30, squared 900, holds.
    return withinSquared(positionOf(object, mUseEstimate), positionOf(equipment, false), mFlat, mMinDistanceSquared,
                         mMaxDistanceSquared);
}

}  // namespace vosk::qv::ai
