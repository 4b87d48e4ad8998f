/*
 * Builds and copies records of single shots and tells whether a position lies near a shot's line.
 * Both constructors fill the strengths through copyStrengths, so a record owns its array and can
 * outlive the values it was built from. The strength count stays at 0 until that array exists,
 * which keeps the header's bounds check in getStrength valid even when the allocation fails.
 */
#include "AIKnowledge/Knowledge/FireObject.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "AI/IAISettings.h"
#include "AIKnowledge/Knowledge/AITemplates.h"
#include "Engine/Core/Debug.h"

namespace vosk::qv::ai {

AI_POOL_DEFINE(FireObject, 64, MemoryPool::kNoLimit);

namespace {

// An owned copy of `count` strengths (null values: 0); null with the report when it cannot be had.
std::unique_ptr<float[]> copyStrengths(const float* strengths, int count) {
    if (count <= 0) return nullptr;
    std::unique_ptr<float[]> copy(new (std::nothrow) float[size_t(count)]);
    if (copy == nullptr) {
        zarn::streamError() << "AI::Allocation failed";
        return nullptr;
    }
    for (int i = 0; i < count; ++i) copy[size_t(i)] = strengths != nullptr ? strengths[i] : 0.0f;
    return copy;
}

}  // namespace

int FireObject::strengthCount() {
    // A negative class count becomes 0, for which copyStrengths allocates nothing and the record
    // keeps no strengths.
    return IAISettings::instance != nullptr ? std::max(IAISettings::instance->getNBattleStrengths(), 0)
                                            : CSTNumberOfTypes;
}

FireObject::FireObject(const zarn::Pos3& origin, const zarn::Pos3& target, const float* strengths, bool hit, float time,
                       float weight)
    : mHit(hit), mStrengths(copyStrengths(strengths, strengthCount())), mOrigin(origin), mTarget(target), mTime(time),
      mWeight(weight) {
    if (mStrengths != nullptr) mNStrengths = strengthCount();
}

FireObject::FireObject(const FireObject& other)
    : mHit(other.mHit), mStrengths(copyStrengths(other.mStrengths.get(), other.mNStrengths)), mOrigin(other.mOrigin),
      mTarget(other.mTarget), mTime(other.mTime), mWeight(other.mWeight) {
    if (mStrengths != nullptr) mNStrengths = other.mNStrengths;
}

bool FireObject::isWithinRadius(const zarn::Pos3& position, float radius) const {
    // The line's normal in the ground plane, (d.z, -d.x), made unit length.
    float nx = mTarget.z - mOrigin.z;
    // A shot from (0, 0, 0) to (10, 0, 0) gives the normal (0, -10), then (0, -1). Position (25,
    // 0, 3) is 3 from that line, inside a radius of 3 although it lies beyond the target.
    float nz = -(mTarget.x - mOrigin.x);
    const float lengthSqr = nx * nx + nz * nz;
    // A near-zero length is not divided by; the zero normal makes the distance 0.
    if (lengthSqr < 1.4210855e-14f) {
        nx = 0.0f;
        nz = 0.0f;
    } else if (std::fabs(lengthSqr - 1.0f) >= 1.1920929e-7f) {
        const float length = std::sqrt(lengthSqr);
        nx /= length;
        nz /= length;
    }
    const float distance = std::fabs(nx * (position.x - mOrigin.x) + nz * (position.z - mOrigin.z));
    return distance <= radius;
}

}  // namespace vosk::qv::ai
