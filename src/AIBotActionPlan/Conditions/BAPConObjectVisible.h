#pragma once
// Holds while the object is among the bot's spotted objects, seen now or remembered; the bot's
// records decide, not the side's knowledge.
#include "AIBotActionPlan/Conditions/BAPConObject.h"
#include "AIUtils/MemoryPool.h"

namespace vosk::qv::ai {

class BAPConObjectVisible final : public BAPConObject, public AIPooled<BAPConObjectVisible, 10> {
public:
    using BAPConObject::BAPConObject;
    bool evaluate(Bot* bot) override;
    int getConditionType() const override { return 29; }
};

}  // namespace vosk::qv::ai
