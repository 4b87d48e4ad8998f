/*
 * Tests whether the bot's current vehicle is within a radius of a fixed point, comparing squares
 * to avoid a root.
 */
#include "AIBotActionPlan/BAPConPosition.h"

#include "AIBot/Bot.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIUtils/Checkpoint.h"

namespace vosk::qv::ai {

BAPConPosition::BAPConPosition(const zarn::Pos3& point, float radius)
    : mPoint(point), mRadiusSquared(radius * radius), mThreeDimensional(true) {}

// The second plane coordinate is the world's z; the zero height has no effect, as evaluate leaves
// height out.
BAPConPosition::BAPConPosition(const zarn::Pos2& point, float radius)
    : mPoint(point.x, 0.0f, point.y), mRadiusSquared(radius * radius), mThreeDimensional(false) {}

bool BAPConPosition::evaluate(Bot* bot) {
    Information* vehicle = bot != nullptr && informationManager != nullptr
                               ? informationManager->getInformation(bot->getCurrentEquipment())
                               : nullptr;
    if (vehicle == nullptr) {
        checkpointPassed("AIBotActionPlan/BAPConPosition", __LINE__);
        return true;
    }
    const zarn::Pos3& at = vehicle->getPosition();
    const float dx = at.x - mPoint.x, dz = at.z - mPoint.z;
    const float dy = mThreeDimensional ? at.y - mPoint.y : 0.0f;
    // For radius 10, offsets of 6 in x and 8 in z give exactly 100 and hold; one unit of height in
    // space makes 101 and fails.
    return dx * dx + dy * dy + dz * dz <= mRadiusSquared;
}

}  // namespace vosk::qv::ai
