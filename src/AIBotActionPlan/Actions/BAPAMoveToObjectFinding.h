#pragma once
// A move along a searched path to a place near the object where the bot's vehicle can stand, in
// the bot's object point cache (the first when `cache` is set, else the second). The place is
// chosen again, and the search restarted, when the re-plan condition (owned, may be null) turns
// true, and while it stays true each time the bot reaches the end of its path.
#include "AIBotActionPlan/Actions/BAPAMoveToObject.h"
#include "AIUtils/MemoryPool.h"

namespace vosk::qv::ai {

class BAPAMoveToObjectFinding final : public BAPAMoveToObject, public AIPooled<BAPAMoveToObjectFinding, 10> {
public:
    BAPAMoveToObjectFinding(Bot* bot, unsigned int object, float minDistance, float maxSpeed, float maxArriveSpeed,
                            BAPCondition* breakCondition, unsigned long long controls, int creatorId, bool cache,
                            BAPCondition* replanCondition, float radius);
    ~BAPAMoveToObjectFinding() override;

    // The first point and the box are not kept by a path move: they stay zero.
    const zarn::Pos2* getFirstPoint() override { return &mFirstPoint; }
    const zarn::Pos2* getFirstPointAndBox(zarn::Pos2& corner1, zarn::Pos2& corner2, Bot* bot) override;
    const zarn::Pos2* getSecondPoint(bool& valid) override {
        valid = mPathValid;
        return &mSecondPoint;
    }
    float getMaxPointRemovalDistance() const override;
    void getNewPoints(Bot*) override {}
    bool update(Bot* bot, int unused) override;
    bool usesPathfinding() override { return true; }

    BAPCondition* getReplanCondition() const { return mReplanCondition; }
    float getRadius() const { return mRadius; }
    bool isEndOfPath() const { return mEndOfPath; }

private:
    // Chooses the goal near the object and starts the path search towards it; path-valid tells
    // whether that worked.
    void initObjectFinding();

    bool mPathValid = false;
    zarn::Pos2 mFirstPoint{0.0f, 0.0f};
    zarn::Pos2 mSecondPoint{0.0f, 0.0f};
    zarn::Pos2 mBoxCorner1{0.0f, 0.0f};
    zarn::Pos2 mBoxCorner2{0.0f, 0.0f};
    bool mEndOfPath = false;
    bool mCache;
    Bot* mBot;
    BAPCondition* mReplanCondition;
    bool mReplanConditionWasTrue = true;
    float mRadius;
};

}  // namespace vosk::qv::ai
