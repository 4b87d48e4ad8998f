#pragma once
// Holds while the object (a unit) rests on land; an object without a body, or gone, does not. A
// handle that names no unit is reported when the condition is made.
#include "AIBotActionPlan/Conditions/BAPConObject.h"
#include "AIUtils/MemoryPool.h"

namespace vosk::qv::ai {

class BAPConObjectTouchingLand final : public BAPConObject, public AIPooled<BAPConObjectTouchingLand, 10> {
public:
    explicit BAPConObjectTouchingLand(unsigned int handle);
    bool evaluate(Bot* bot) override;
    int getConditionType() const override { return 26; }
};

}  // namespace vosk::qv::ai
