#pragma once
// Looks where the vehicle the bot had when the action was made faces, while that one is known.
#include "AIBotActionPlan/Actions/BAPALook.h"
#include "AIUtils/MemoryPool.h"

namespace vosk::qv::ai {

class Bot;

class BAPALookAhead final : public BAPALook, public AIPooled<BAPALookAhead, 5> {
public:
    BAPALookAhead(Bot* bot, float allowedDeviation, BAPCondition* breakCondition, unsigned long long controls,
                  int creatorId);
    zarn::Vec3 getLookDirection(bool& valid) override;
    unsigned int getEquipment() const { return mEquipment; }

private:
    unsigned int mEquipment;
};

}  // namespace vosk::qv::ai
