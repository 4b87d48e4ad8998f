/*
 * Evaluation changes state: a true answer moves the reference, so asking twice in a row can give
 * true, then false.
 */
#include "AIBotActionPlan/Conditions/BAPConObjectMoved.h"

namespace vosk::qv::ai {

BAPConObjectMoved::BAPConObjectMoved(unsigned int handle, float distance)
    : BAPConObject(handle), mDistanceSquared(distance * distance) {
    if (Information* object = resolve()) {
        mReference = positionOf(object, false);
        mHasReference = true;
    }
}

bool BAPConObjectMoved::evaluate(Bot*) {
    Information* object = resolve();
    if (object == nullptr) return false;
    const zarn::Vec3 p = positionOf(object, false);
    if (!mHasReference) {
        mReference = p;
        mHasReference = true;
        return false;
    }
    const float dx = p.x - mReference.x, dy = p.y - mReference.y, dz = p.z - mReference.z;
    // The reference stays put on false, so slow drift adds up: with distance 5, steps of 3 and 3
    // along a line give 9, then 36 against 25.
    if (dx * dx + dy * dy + dz * dz > mDistanceSquared) {
        mReference = p;
        return true;
    }
    return false;
}

}  // namespace vosk::qv::ai
