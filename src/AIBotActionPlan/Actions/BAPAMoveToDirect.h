#pragma once
// A straight move to the goal in the ground plane, without path finding, until the break condition
// holds. An emergency move lets a tank turn on the spot more sharply.
#include "AIBotActionPlan/Actions/BAPAMoveTo.h"
#include "AIUtils/MemoryPool.h"

namespace vosk::qv::ai {

class BAPAMoveToDirect final : public BAPAMoveTo, public AIPooled<BAPAMoveToDirect, 10> {
public:
    // The bot is not read.
    BAPAMoveToDirect(Bot* bot, const zarn::Pos3& goal, float maxSpeed, float maxArriveSpeed,
                     BAPCondition* breakCondition, unsigned long long controls, int creatorId, bool emergencyMove);

    const zarn::Pos2* getFirstPoint() override { return &mTarget; }
    // The path finding's free box around the target for the bot's vehicle.
    const zarn::Pos2* getFirstPointAndBox(zarn::Pos2& corner1, zarn::Pos2& corner2, Bot* bot) override;
    const zarn::Pos2* getSecondPoint(bool& valid) override {
        valid = mSecondPointValid;
        return &mTarget;
    }
    float getMaxPointRemovalDistance() const override { return 0.1f; }
    bool getIsEmergencyMove() const override { return mEmergencyMove; }
    void getNewPoints(Bot*) override {}
    bool update(Bot*, int) override { return false; }
    bool usesPathfinding() override { return false; }

private:
    zarn::Pos2 mTarget;
    bool mEmergencyMove;
};

}  // namespace vosk::qv::ai
