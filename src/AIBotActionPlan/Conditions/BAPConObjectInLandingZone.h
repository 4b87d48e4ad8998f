#pragma once
// Holds while the object (a unit) stands inside the landing zone the bot makes for; without such a
// zone, or with the object gone, it does not. A handle that names no unit is reported when the
// condition is made.
#include "AIBotActionPlan/Conditions/BAPConObject.h"
#include "AIUtils/MemoryPool.h"

namespace vosk::qv::ai {

class BAPConObjectInLandingZone final : public BAPConObject, public AIPooled<BAPConObjectInLandingZone, 10> {
public:
    explicit BAPConObjectInLandingZone(unsigned int handle);
    bool evaluate(Bot* bot) override;
    int getConditionType() const override { return 20; }
};

}  // namespace vosk::qv::ai
