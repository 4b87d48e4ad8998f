#pragma once
// Holds while the object's health (a fraction of its full health) is at most the threshold. An
// unknown object says "No target" on the debug channel and does not hold, nor does one without a
// body.
#include "AIBotActionPlan/Conditions/BAPConObject.h"
#include "AIUtils/MemoryPool.h"

namespace vosk::qv::ai {

class BAPConObjectHealth final : public BAPConObject, public AIPooled<BAPConObjectHealth, 10> {
public:
    BAPConObjectHealth(unsigned int handle, float threshold) : BAPConObject(handle), mThreshold(threshold) {}
    bool evaluate(Bot* bot) override;
    int getConditionType() const override { return 18; }

private:
    float mThreshold;
};

}  // namespace vosk::qv::ai
