/*
 * Compares a stored cosine with the dot product of two directions, looking up the object and the
 * bot's equipment by handle at each evaluation.
 */
#include "AIBotActionPlan/Conditions/BAPConPointAt.h"

#include <algorithm>
#include <cmath>

#include "AIBot/Bot.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIUtils/Checkpoint.h"

namespace vosk::qv::ai {

// The cosine is taken once here, so evaluate needs no inverse cosine; the clamp keeps an infinite
// angle from turning it into NaN.
BAPConPointAt::BAPConPointAt(unsigned int handle, zarn::Vec3& offset, float angle)
    : mHandle(handle), mCosine(std::cos(std::clamp(angle, -1000.0f, 1000.0f))), mOffset(offset) {}

bool BAPConPointAt::evaluate(Bot* bot) {
    checkpointPassed("AIBotActionPlan/BAPConPointAt");
    Information* object = informationManager != nullptr ? informationManager->getInformation(mHandle) : nullptr;
    if (object == nullptr) return true;
    Information* equipment = bot != nullptr && informationManager != nullptr
                                 ? informationManager->getInformation(bot->getCurrentEquipment())
                                 : nullptr;
    if (equipment == nullptr) return true;
    const zarn::Pos3& at = object->getPosition();
    const zarn::Vec3 v =
        normaliseForCondition(zarn::Vec3(mOffset.x + at.x, mOffset.y + at.y, mOffset.z + at.z), 1.1920929e-7f);
    const zarn::Mat4& m = equipment->getTransformation();
    // A larger dot product means a smaller angle: for an angle of 0.5 the bound is about 0.878, so
    // 0.9 holds and 0.8 does not.
    return zarn::Vec3(m[8], m[9], m[10]).dot(v) >= mCosine;
}

}  // namespace vosk::qv::ai
