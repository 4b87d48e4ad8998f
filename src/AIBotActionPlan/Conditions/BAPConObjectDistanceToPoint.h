#pragma once
// Holds while the object is within the distances of a point (both ends included; flat: over the
// ground plane only). A forgotten object holds.
#include "AIBotActionPlan/Conditions/BAPConObject.h"
#include "AIUtils/MemoryPool.h"

namespace vosk::qv::ai {

class BAPConObjectDistanceToPoint final : public BAPConObject, public AIPooled<BAPConObjectDistanceToPoint, 10> {
public:
    BAPConObjectDistanceToPoint(const zarn::Vec3& point, unsigned int handle, float maxDistance, bool useEstimate,
                                bool flat);
    BAPConObjectDistanceToPoint(const zarn::Vec3& point, unsigned int handle, float minDistance, float maxDistance,
                                bool useEstimate, bool flat);
    bool evaluate(Bot* bot) override;
    int getConditionType() const override { return 15; }
    float getMinDistanceSquared() const { return mMinDistanceSquared; }
    float getMaxDistanceSquared() const { return mMaxDistanceSquared; }

private:
    float mMinDistanceSquared;
    float mMaxDistanceSquared;
    bool mUseEstimate;
    bool mFlat;
    zarn::Vec3 mPoint;
};

}  // namespace vosk::qv::ai
