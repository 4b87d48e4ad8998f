#pragma once
// Holds while the object moves slower than the threshold; an object that cannot move always
// holds. Each evaluation of a moving kind of object prints its speed on the debug channel.
#include "AIBotActionPlan/Conditions/BAPConObject.h"
#include "AIUtils/MemoryPool.h"

namespace vosk::qv::ai {

class BAPConObjectSpeed final : public BAPConObject, public AIPooled<BAPConObjectSpeed, 10> {
public:
    BAPConObjectSpeed(unsigned int handle, float threshold) : BAPConObject(handle), mThreshold(threshold) {}
    bool evaluate(Bot* bot) override;
    int getConditionType() const override { return 25; }

private:
    float mThreshold;
};

}  // namespace vosk::qv::ai
