/*
 * Compares the squared distance between an object and the bot's vehicle with squared bounds, which
 * avoids a root.
 */
#include "AIBotActionPlan/BAPConObjectDistance.h"

#include "AIUtils/Checkpoint.h"

namespace vosk::qv::ai {

namespace {
constexpr const char* kDistancePath = "AIBotActionPlan/BAPConObjectDistance";
}

// A squared distance is never negative, so the negative lower bound lets every near object pass.
BAPConObjectDistance::BAPConObjectDistance(unsigned int handle, float maxDistance, bool useEstimate, bool flat)
    : BAPConObject(handle), mMinDistanceSquared(-1.0e20f), mMaxDistanceSquared(maxDistance * maxDistance),
      mUseEstimate(useEstimate), mFlat(flat) {}

// Squaring drops the sign: a minimum of -3 acts as 3.
BAPConObjectDistance::BAPConObjectDistance(unsigned int handle, float minDistance, float maxDistance,
                                           bool useEstimate, bool flat)
    : BAPConObject(handle), mMinDistanceSquared(minDistance * minDistance),
      mMaxDistanceSquared(maxDistance * maxDistance), mUseEstimate(useEstimate), mFlat(flat) {}

bool BAPConObjectDistance::evaluate(Bot* bot) {
    checkpointPassed(kDistancePath);
    Information* object = resolve();
    // This test comes before the vehicle's, so a forgotten object holds even for a bot without
    // one.
    if (object == nullptr) return true;
    Information* equipment = requireEquipment(bot, kDistancePath);
    if (equipment == nullptr) return false;
    const zarn::Vec3 a = positionOf(object, mUseEstimate);
    const zarn::Vec3 b = positionOf(equipment, false);
    const float dx = a.x - b.x, dy = mFlat ? 0.0f : a.y - b.y, dz = a.z - b.z;
    const float d2 = dx * dx + dy * dy + dz * dz;
    // With bounds 3 and 5, offsets of 3 in x and 4 in z give 25 and hold; a height offset of 1
    // makes 26 and fails unless flat.
    return mMinDistanceSquared <= d2 && d2 <= mMaxDistanceSquared;
}

}  // namespace vosk::qv::ai
