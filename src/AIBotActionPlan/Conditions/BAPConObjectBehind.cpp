/*
 * Compares two ground-plane directions, the object's facing and the way from it to the bot's
 * equipment, with height zeroed in both.
 */
#include "AIBotActionPlan/Conditions/BAPConObjectBehind.h"

#include "AIKnowledge/Knowledge/Information.h"
#include "AIUtils/Checkpoint.h"

namespace vosk::qv::ai {

namespace {
constexpr const char* kBehindPath = "AIBotActionPlan/BAPConObjectBehind";
}

bool BAPConObjectBehind::evaluate(Bot* bot) {
    checkpointPassed(kBehindPath);
    Information* object = resolve();
    if (object == nullptr) return true;
    Information* equipment = requireEquipment(bot, kBehindPath);
    if (equipment == nullptr) return true;
    const zarn::Vec3 a = positionOf(object, mUseEstimate);
    const zarn::Vec3 b = positionOf(equipment, false);
    const zarn::Mat4& m = object->getTransformation();
    const zarn::Vec3 f = normaliseForCondition(zarn::Vec3(m[8], 0.0f, m[10]));
    const zarn::Vec3 t = normaliseForCondition(zarn::Vec3(b.x - a.x, 0.0f, b.z - a.z));
    // For an object facing +z and a threshold of 0, equipment 5 behind gives -1 and holds; 5 ahead
    // gives 1 and fails.
    return f.dot(t) <= mThreshold;
}

}  // namespace vosk::qv::ai
