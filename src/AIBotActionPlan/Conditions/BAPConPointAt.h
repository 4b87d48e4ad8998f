#pragma once
// Holds while the bot's vehicle faces along a direction within an angle: the cosine between its
// forward axis and the direction, normalised, is at least the cosine of the angle (taken once; an
// angle beyond ±1000 counts as ±1000). The direction is the offset plus the object's position,
// as a vector from the world's origin. An object that is gone, or a bot without a vehicle, holds.
#include "AIBotActionPlan/Conditions/BAPConObject.h"
#include "AIUtils/MemoryPool.h"
#include "Engine/Math/Vector.h"

namespace vosk::qv::ai {

class BAPConPointAt final : public BAPCondition, public AIPooled<BAPConPointAt, 5> {
public:
    BAPConPointAt(unsigned int handle, zarn::Vec3& offset, float angle);
    bool evaluate(Bot* bot) override;
    int getConditionType() const override { return 31; }
    float getCosine() const { return mCosine; }

private:
    unsigned int mHandle;
    float mCosine;
    zarn::Vec3 mOffset;
};

}  // namespace vosk::qv::ai
