#pragma once
// Holds while the object is within the distances of the bot's vehicle (both ends included; flat:
// over the ground plane only). A forgotten object holds, and so does any object for a bot without a vehicle (reported).
#include "AIBotActionPlan/Conditions/BAPConObject.h"
#include "AIUtils/MemoryPool.h"

namespace vosk::qv::ai {

class BAPConObjectDistance final : public BAPConObject, public AIPooled<BAPConObjectDistance, 10> {
public:
    BAPConObjectDistance(unsigned int handle, float maxDistance, bool useEstimate, bool flat);
    BAPConObjectDistance(unsigned int handle, float minDistance, float maxDistance, bool useEstimate, bool flat);
    bool evaluate(Bot* bot) override;
    int getConditionType() const override { return 14; }
    float getMinDistance() const;
    float getMaxDistance() const;
    bool isFlat() const { return mFlat; }
    float getMinDistanceSquared() const { return mMinDistanceSquared; }
    float getMaxDistanceSquared() const { return mMaxDistanceSquared; }

private:
    float mMinDistanceSquared;
    float mMaxDistanceSquared;
    bool mUseEstimate;
    bool mFlat;
};

}  // namespace vosk::qv::ai
