/*
 * Projects the object's offset from a point ahead of the equipment onto the full 3D facing, so
 * pitch counts too.
 */
#include "AIBotActionPlan/Conditions/BAPConObjectInFront.h"

#include "AIKnowledge/Knowledge/Information.h"
#include "AIUtils/Checkpoint.h"

namespace vosk::qv::ai {

bool BAPConObjectInFront::evaluate(Bot* bot) {
    checkpointPassed("AIBotActionPlan/BAPConObjectInFront");
    Information* object = resolve();
    if (object == nullptr) return false;
    Information* equipment = equipmentOf(bot);
    if (equipment == nullptr) return false;
    const zarn::Mat4& m = equipment->getTransformation();
    const zarn::Vec3 f(m[8], m[9], m[10]);
    const zarn::Vec3 at = positionOf(equipment, false);
    const zarn::Vec3 p(at.x + f.x * mDistance, at.y + f.y * mDistance, at.z + f.z * mDistance);
    const zarn::Vec3 o = positionOf(object, false);
    // From the origin facing +z with distance 10, z = 12 gives 2 and holds; z = 10 gives 0 and
    // fails.
    return zarn::Vec3(o.x - p.x, o.y - p.y, o.z - p.z).dot(f) > 0.0f;
}

}  // namespace vosk::qv::ai
