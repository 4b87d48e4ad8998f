#include "AIBotActionPlan/BAPConPosition.h"

#include "AIBot/Bot.h"
#include "AIKnowledge/Information.h"
#include "AIUtils/Checkpoint.h"

namespace vosk::qv::ai {

BAPConPosition::BAPConPosition(const zarn::Pos3& point, float radius)
    : mPoint(new float[3]{point.x, point.y, point.z}), mRadiusSquared(radius * radius), mThreeDimensional(true) {}

BAPConPosition::BAPConPosition(const zarn::Pos2& point, float radius)
    : mPoint(new float[2]{point.x, point.y}), mRadiusSquared(radius * radius), mThreeDimensional(false) {}

bool BAPConPosition::evaluate(Bot* bot) {
    Information* equipment = bot != nullptr && informationManager != nullptr
                                 ? informationManager->getInformation(bot->getCurrentEquipment())
                                 : nullptr;
    if (equipment == nullptr) {
        checkpointPassed("AIBotActionPlan/BAPConPosition");
        return true;
    }
    const zarn::Pos3& at = equipment->getPosition();
    float d2 = 0.0f;
    if (mThreeDimensional) {
        const float dx = at.x - mPoint[0], dy = at.y - mPoint[1], dz = at.z - mPoint[2];
        d2 = dx * dx + dy * dy + dz * dz;
    } else {
        const float dx = at.x - mPoint[0], dz = at.z - mPoint[1];
        d2 = dx * dx + dz * dz;
    }
    return d2 <= mRadiusSquared;
}

}  // namespace vosk::qv::ai
