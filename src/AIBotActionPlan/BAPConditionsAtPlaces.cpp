// The conditions over where the bot's equipment and other objects stand.
#include "AIBotActionPlan/BAPConObjectMoved.h"
#include "AIBotActionPlan/BAPConPosition.h"
#include "AIBot/Bot.h"
#include "AIKnowledge/Information.h"
#include "AIUtils/Checkpoint.h"

namespace vosk::qv::ai {

namespace {
// Looks the handle up afresh on each call; null means that no manager exists or that it returned
// no record.
Information* find(uint32_t handle) {
    return informationManager != nullptr ? informationManager->getInformation(handle) : nullptr;
}
}  // namespace

// Tests whether the bot's equipment lies within the radius, the edge included. With the point at
// the origin, a squared radius of 25 and equipment at (3, 10, 4), the flat test gives 9 + 16 = 25
// and holds; the three-dimensional one gives 125 and fails.
bool BAPConPosition::evaluate(Bot* bot) {
    Information* equipment = bot != nullptr ? find(bot->getCurrentEquipment()) : nullptr;
    // Without a bot or a record of its equipment the condition counts as met.
    if (equipment == nullptr) {
        checkpointPassed("AIBotActionPlan/BAPConPosition");
        return true;
    }
    const zarn::Pos3& at = equipment->getPosition();
    const float dx = at.x - mPoint.x, dz = at.z - mPoint.z;
    const float dy = mThreeDimensional ? at.y - mPoint.y : 0.0f;
    return dx * dx + dy * dy + dz * dz <= mRadiusSquared;
}

BAPConObjectMoved::BAPConObjectMoved(uint32_t handle, float distance)
    : mHandle(handle), mDistanceSquared(distance * distance) {
    if (Information* object = find(handle)) mReference = object->getPosition();
}

// Reports a move once per distance covered: the reference changes only on a true result, so slow
// drift adds up over several calls until it passes the limit.
bool BAPConObjectMoved::evaluate(Bot*) {
    Information* object = find(mHandle);
    if (object == nullptr) return false;
    const zarn::Pos3& at = object->getPosition();
    const float dx = at.x - mReference.x, dy = at.y - mReference.y, dz = at.z - mReference.z;
    // Both sides are squared, which saves the root; a move of exactly the set distance is not yet
    // a move.
    if (dx * dx + dy * dy + dz * dz <= mDistanceSquared) return false;
    mReference = at;
    return true;
}

}  // namespace vosk::qv::ai
