#pragma once
// Holds while somebody occupies the object itself (a unit; its parts do not count).
#include "AIBotActionPlan/Conditions/BAPConObject.h"
#include "AIUtils/MemoryPool.h"

namespace vosk::qv::ai {

class BAPConObjectOccupied final : public BAPConObject, public AIPooled<BAPConObjectOccupied, 10> {
public:
    using BAPConObject::BAPConObject;
    bool evaluate(Bot* bot) override;
    int getConditionType() const override { return 24; }
};

}  // namespace vosk::qv::ai
