/*
 * Hands back the direction given at construction, unchanged and marked valid on each call, so it
 * needs neither a bot nor a knowledge record.
 */
#pragma once
// The look action in a fixed direction.
#include "AIBotActionPlan/Actions/BAPALook.h"
#include "AIUtils/MemoryPool.h"

namespace vosk::qv::ai {

class BAPALookInDir final : public BAPALook, public AIPooled<BAPALookInDir, 10> {
public:
    BAPALookInDir(const zarn::Vec3& direction, float allowedDeviation, BAPCondition* breakCondition,
                  unsigned long long controls, int creatorId)
        : BAPALook(allowedDeviation, breakCondition, controls, creatorId), mDirection(direction) {
        // The base constructor only stores the pointer, so the owner has to be set here.
        adoptBreakCondition();
    }
    zarn::Vec3 getLookDirection(bool& valid) override {
        valid = true;
        return mDirection;
    }

private:
    zarn::Vec3 mDirection;
};

}  // namespace vosk::qv::ai
