#pragma once
// Holds while the handle still names a record: the side has not forgotten the object.
#include "AIBotActionPlan/Conditions/BAPConObject.h"
#include "AIUtils/MemoryPool.h"

namespace vosk::qv::ai {

class BAPConObjectExists final : public BAPConObject, public AIPooled<BAPConObjectExists, 10> {
public:
    using BAPConObject::BAPConObject;
    bool evaluate(Bot* bot) override;
    int getConditionType() const override { return 17; }
};

}  // namespace vosk::qv::ai
