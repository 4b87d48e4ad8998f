#pragma once
#include "AIBotActionPlan/BAPAMoveTo.h"
#include "AIUtils/MemoryPool.h"

namespace vosk::qv::ai {

// A move along the path the bot's path finding searches to the goal, in the bot's point cache
// (the first when `cache` is set, else the second), ending within `radius` of it (0: the exact goal).
class BAPAMoveToFinding final : public BAPAMoveTo, public AIPooled<BAPAMoveToFinding, 10> {
public:
    BAPAMoveToFinding(Bot* bot, const zarn::Pos3& goal, float maxSpeed, float maxArriveSpeed,
                      BAPCondition* breakCondition, unsigned long long controls, int id, bool cache, float radius);
    const zarn::Pos2* getSecondPoint(bool& valid) override {
        valid = mSecondPointValid;
        return &mSecondPoint;
    }
    float getMaxPointRemovalDistance() const override;
    bool update(Bot* bot, int unused) override;
    bool usesPathfinding() const override { return true; }
    bool isEndOfPath() const { return mEndOfPath; }
    float getRadius() const { return mRadius; }

private:
    zarn::Pos2 mSecondPoint{0.0f, 0.0f};
    bool mEndOfPath = false;
    Bot* mBot;
    float mRadius;
};

}  // namespace vosk::qv::ai
