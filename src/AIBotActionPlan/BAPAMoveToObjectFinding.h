#pragma once
#include <cstdint>

#include "AIBotActionPlan/BAPAction.h"
#include "AIBotActionPlan/BAPCondition.h"
#include "AIUtils/MemoryPool.h"

namespace vosk::qv::ai {

class Bot;

// A walk after a moving object along the path the bot's path finding searches, keeping at least
// the minimum distance to it and searching again whenever the re-path condition holds; it ends
// within the goal radius (0: at the object) or when the break condition holds. It owns both
// conditions. An interpreter entry carries it out.
class BAPAMoveToObjectFinding final : public BAPAction, public AIPooled<BAPAMoveToObjectFinding, 10> {
public:
    BAPAMoveToObjectFinding(Bot* bot, uint32_t object, float minDistance, float maxSpeed, float maxArriveSpeed,
                            BAPCondition* breakCondition, unsigned long long controls, int id, bool cache,
                            BAPCondition* repathCondition, float radius);
    ~BAPAMoveToObjectFinding() override;
    bool execute(Bot*, bool& success, bool& finished) override { return notRunDirectly(success, finished); }
    BAPStatementType getId() const override { return BAPSTMoveToObject; }
    bool hasDefault() const override { return false; }

    Bot* getBot() const { return mBot; }
    uint32_t getObject() const { return mObject; }
    float getMinDistance() const { return mMinDistance; }
    float getMaxSpeed() const { return mMaxSpeed; }
    float getMaxArriveSpeed() const { return mMaxArriveSpeed; }
    BAPCondition* getBreakCondition() const { return mBreakCondition; }
    BAPCondition* getRepathCondition() const { return mRepathCondition; }
    bool usesFirstCache() const { return mCache; }
    float getRadius() const { return mRadius; }

private:
    Bot* mBot;
    uint32_t mObject;
    float mMinDistance;
    float mMaxSpeed;
    float mMaxArriveSpeed;
    BAPCondition* mBreakCondition;
    BAPCondition* mRepathCondition;
    bool mCache;
    float mRadius;
};

}  // namespace vosk::qv::ai
