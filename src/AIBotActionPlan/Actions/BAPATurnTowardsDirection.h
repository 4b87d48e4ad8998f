/*
 * Supplies the turn action with a direction fixed at construction, so the answer does not depend
 * on the bot or on any target.
 */
#pragma once
// The turn action that turns the vehicle towards a fixed direction.
#include "AIBotActionPlan/Actions/BAPALook.h"
#include "AIUtils/MemoryPool.h"

namespace vosk::qv::ai {

class BAPATurnTowardsDirection final : public BAPATurn, public AIPooled<BAPATurnTowardsDirection, 10> {
public:
    BAPATurnTowardsDirection(const zarn::Vec3& direction, float allowedDeviation, BAPCondition* breakCondition,
                             unsigned long long controls, int creatorId)
        : BAPATurn(allowedDeviation, breakCondition, controls, creatorId), mDirection(direction) {
        adoptBreakCondition();
    }
    zarn::Vec3 getDirection(bool& valid) override {
        // There is no target that could be lost, so the direction is valid at every call.
        valid = true;
        return mDirection;
    }

private:
    zarn::Vec3 mDirection;
};

}  // namespace vosk::qv::ai
