#pragma once
// A move along the path the bot's path finding searches to the goal, in the bot's point cache
// (the first when `cache` is set, else the second), ending within `radius` of it (0: the exact goal).
#include "AIBotActionPlan/Actions/BAPAMoveTo.h"
#include "AIUtils/MemoryPool.h"

namespace vosk::qv::ai {

class BAPAMoveToFinding final : public BAPAMoveTo, public AIPooled<BAPAMoveToFinding, 10> {
public:
    BAPAMoveToFinding(Bot* bot, const zarn::Pos3& goal, float maxSpeed, float maxArriveSpeed,
                      BAPCondition* breakCondition, unsigned long long controls, int creatorId, bool cache,
                      float radius);

    // The first point and the box are not kept by a path move: they stay zero.
    const zarn::Pos2* getFirstPoint() override { return &mFirstPoint; }
    const zarn::Pos2* getFirstPointAndBox(zarn::Pos2& corner1, zarn::Pos2& corner2, Bot* bot) override;
    const zarn::Pos2* getSecondPoint(bool& valid) override {
        valid = mSecondPointValid;
        return &mSecondPoint;
    }
    float getMaxPointRemovalDistance() const override;
    void getNewPoints(Bot*) override {}
    bool update(Bot* bot, int unused) override;
    bool usesPathfinding() override { return true; }
    bool isEndOfPath() const { return mEndOfPath; }
    float getRadius() const { return mRadius; }

private:
    zarn::Pos2 mFirstPoint{0.0f, 0.0f};
    zarn::Pos2 mSecondPoint{0.0f, 0.0f};
    zarn::Pos2 mBoxCorner1{0.0f, 0.0f};
    zarn::Pos2 mBoxCorner2{0.0f, 0.0f};
    bool mEndOfPath = false;
    Bot* mBot;
    float mRadius;
};

// The point of the path after the bot's next step, as a point of the ground plane (the map
// position's x and z); false when there is none.
bool nextPathPoint(Bot* bot, bool& endOfPath, zarn::Pos2& point);

}  // namespace vosk::qv::ai
