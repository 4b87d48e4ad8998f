#pragma once
// Holds once each time the object has moved more than the distance from where it was last found
// to have moved; that place starts as the object's place when the condition is made (or, for an
// object not known then, where it is first found).
#include "AIBotActionPlan/Conditions/BAPConObject.h"
#include "AIUtils/MemoryPool.h"

namespace vosk::qv::ai {

class BAPConObjectMoved final : public BAPConObject, public AIPooled<BAPConObjectMoved, 10> {
public:
    BAPConObjectMoved(unsigned int handle, float distance);
    bool evaluate(Bot* bot) override;
    int getConditionType() const override { return 23; }
    const zarn::Vec3& getReference() const { return mReference; }
    float getDistanceSquared() const { return mDistanceSquared; }

private:
    zarn::Vec3 mReference{0.0f, 0.0f, 0.0f};
    float mDistanceSquared;
    bool mHasReference = false;
};

}  // namespace vosk::qv::ai
