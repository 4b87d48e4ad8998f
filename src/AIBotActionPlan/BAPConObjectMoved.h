#pragma once
#include <cstdint>

#include "AIBotActionPlan/BAPCondition.h"
#include "AIUtils/MemoryPool.h"
#include "Engine/Math/Vector.h"

namespace vosk::qv::ai {

// Holds once each time the object has moved farther than the distance (over x, y and z) from
// where it stood the last time the condition held; the first reference is where the object
// stands when the condition is made (the origin when it cannot be found then). An object that
// cannot be found does not move.
class BAPConObjectMoved final : public BAPCondition, public AIPooled<BAPConObjectMoved, 10> {
public:
    BAPConObjectMoved(uint32_t handle, float distance);
    bool evaluate(Bot* bot) override;
    int getConditionType() const override { return 23; }

    uint32_t getObject() const { return mHandle; }
    float getDistanceSquared() const { return mDistanceSquared; }
    const zarn::Pos3& getReference() const { return mReference; }

private:
    uint32_t mHandle;
    float mDistanceSquared;
    zarn::Pos3 mReference{0.0f, 0.0f, 0.0f};
};

}  // namespace vosk::qv::ai
