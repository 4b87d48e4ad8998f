/*
 * Tests the vehicle's distance to a fixed point without a square root. Both constructors store the
 * point in a block of two or three floats, and mThreeDimensional tells how to read it. getPoint
 * turns either layout into a world position, which evaluate measures against.
 */
#include "AIBotActionPlan/Conditions/BAPConPosition.h"

#include <algorithm>
#include <initializer_list>
#include <new>

#include "AIBot/Bot.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIUtils/Checkpoint.h"

namespace vosk::qv::ai {

namespace {
// Raw storage from the global operator new, which is why the destructor frees it with the matching
// operator delete.
float* pointCopy(std::initializer_list<float> components) {
    auto* copy = static_cast<float*>(::operator new(components.size() * sizeof(float)));
    std::copy(components.begin(), components.end(), copy);
    return copy;
}
}  // namespace

BAPConPosition::BAPConPosition(const zarn::Pos3& point, float radius)
    : mPoint(pointCopy({point.x, point.y, point.z})), mRadiusSquared(radius * radius), mThreeDimensional(true) {}

// The flat point's y is the world's z: it lands at index 1, where getPoint reads it back as z.
BAPConPosition::BAPConPosition(const zarn::Pos2& point, float radius)
    : mPoint(pointCopy({point.x, point.y})), mRadiusSquared(radius * radius), mThreeDimensional(false) {}

BAPConPosition::~BAPConPosition() { ::operator delete(mPoint); }

zarn::Pos3 BAPConPosition::getPoint() const {
    return mThreeDimensional ? zarn::Pos3(mPoint[0], mPoint[1], mPoint[2]) : zarn::Pos3(mPoint[0], 0.0f, mPoint[1]);
}

bool BAPConPosition::evaluate(Bot* bot) {
    Information* vehicle = bot != nullptr && informationManager != nullptr
                               ? informationManager->getInformation(bot->getCurrentEquipment())
                               : nullptr;
    if (vehicle == nullptr) {
        checkpointPassed("AIBotActionPlan/BAPConPosition", __LINE__);
        return true;
    }
    const zarn::Pos3& at = vehicle->getPosition();
    const zarn::Pos3 point = getPoint();
    const float dx = at.x - point.x, dz = at.z - point.z;
    const float dy = mThreeDimensional ? at.y - point.y : 0.0f;
    // With radius 5 the bound is 25: a vehicle at offset (3, 10, 4) gives 25 and holds for a flat
    // point, but 125 for one in space.
    return dx * dx + dy * dy + dz * dz <= mRadiusSquared;
}

}  // namespace vosk::qv::ai
