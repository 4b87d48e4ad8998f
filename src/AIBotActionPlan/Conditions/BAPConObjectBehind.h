#pragma once
// Holds while the bot's vehicle is behind the object: the cosine between the object's facing and
// the direction from it to the bot, on the ground plane, is at most the threshold (0: the rear
// half-plane). A forgotten object holds, and so does any object for a bot without a vehicle (reported).
#include "AIBotActionPlan/Conditions/BAPConObject.h"
#include "AIUtils/MemoryPool.h"

namespace vosk::qv::ai {

class BAPConObjectBehind final : public BAPConObject, public AIPooled<BAPConObjectBehind, 5> {
public:
    BAPConObjectBehind(unsigned int handle, float threshold, bool useEstimate)
        : BAPConObject(handle), mThreshold(threshold), mUseEstimate(useEstimate) {}
    bool evaluate(Bot* bot) override;
    int getConditionType() const override { return 13; }

private:
    float mThreshold;
    bool mUseEstimate;
};

}  // namespace vosk::qv::ai
