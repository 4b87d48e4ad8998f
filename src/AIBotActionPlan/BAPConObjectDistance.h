#pragma once
#include "AIBotActionPlan/BAPConObject.h"
#include "AIUtils/MemoryPool.h"

namespace vosk::qv::ai {

// Holds while the object is within the distances of the bot's vehicle (both ends included; flat:
// over the ground plane only). A forgotten object holds; a bot without a vehicle does not.
class BAPConObjectDistance final : public BAPConObject, public AIPooled<BAPConObjectDistance, 10> {
public:
    BAPConObjectDistance(unsigned int handle, float maxDistance, bool useEstimate, bool flat);
    BAPConObjectDistance(unsigned int handle, float minDistance, float maxDistance, bool useEstimate, bool flat);
    bool evaluate(Bot* bot) override;
    int getConditionType() const override { return 14; }
    float getMinDistance() const;
    float getMaxDistance() const;
    bool isFlat() const { return mFlat; }

private:
    float mMinDistanceSquared;
    float mMaxDistanceSquared;
    bool mUseEstimate;
    bool mFlat;
};

}  // namespace vosk::qv::ai
