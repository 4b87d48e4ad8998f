#pragma once
// Holds while the object, of another side than the bot's, or one of its parts is occupied.
#include "AIBotActionPlan/Conditions/BAPConObject.h"
#include "AIUtils/MemoryPool.h"

namespace vosk::qv::ai {

class BAPConObjectEnemyOccupied final : public BAPConObject, public AIPooled<BAPConObjectEnemyOccupied, 10> {
public:
    using BAPConObject::BAPConObject;
    bool evaluate(Bot* bot) override;
    int getConditionType() const override { return 16; }
};

}  // namespace vosk::qv::ai
