#pragma once
// Holds while the bot's vehicle stands inside the world map shrunk by the margin on every side
// (the lower bounds included, the upper ones not). A bot without a known vehicle is reported and
// is not inside.
#include "AIBotActionPlan/BAPCondition.h"
#include "AIUtils/MemoryPool.h"

namespace vosk::qv::ai {

class BAPConInsideBattleZone final : public BAPCondition, public AIPooled<BAPConInsideBattleZone, 5> {
public:
    explicit BAPConInsideBattleZone(float margin) : mMargin(margin) {}
    bool evaluate(Bot* bot) override;
    int getConditionType() const override { return 9; }
    float getMargin() const { return mMargin; }

private:
    float mMargin;
};

}  // namespace vosk::qv::ai
