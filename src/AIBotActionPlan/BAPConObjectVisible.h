#pragma once
#include "AIBotActionPlan/BAPConObject.h"
#include "AIUtils/MemoryPool.h"

namespace vosk::qv::ai {

// Holds while the object is among the bot's spotted objects, seen now or remembered.
class BAPConObjectVisible final : public BAPConObject, public AIPooled<BAPConObjectVisible, 10> {
public:
    using BAPConObject::BAPConObject;
    bool evaluate(Bot* bot) override;
    int getConditionType() const override { return 29; }
};

}  // namespace vosk::qv::ai
