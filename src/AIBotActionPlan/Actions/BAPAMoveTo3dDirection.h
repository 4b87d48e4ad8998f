#pragma once
// Flies the aircraft on along its heading towards a point the distance ahead at the minimum
// altitude, until the break condition (owned) holds. The point and the horizontal heading are
// fixed once, at the first step the statement runs (`setUp`), and never move. An interpreter entry
// carries it out.
#include "AIBotActionPlan/BAPAction.h"
#include "AIBotActionPlan/BAPFlightMemory.h"
#include "AIUtils/MemoryPool.h"
#include "Engine/Math/Vector.h"

namespace vosk::qv::ai {

class BAPCondition;
class Bot;

class BAPAMoveTo3dDirection final : public BAPAction,
                                    public BAPFlightMemory,
                                    public AIPooled<BAPAMoveTo3dDirection, 5> {
public:
    BAPAMoveTo3dDirection(float distanceAhead, float maxSpeed, float maxArriveSpeed, BAPCondition* breakCondition,
                          unsigned long long controls, float minAltitude, int id);
    ~BAPAMoveTo3dDirection() override;

    bool execute(Bot* bot, bool& success, bool& finished) override;
    BAPStatementType getId() const override { return BAPSTMoveToDirection; }
    bool hasDefault() const override { return false; }

    // Fixes the point and the heading from the bot's vehicle, once.
    void setUp(Bot* bot);
    bool needsSetUp() const { return mNeedsSetUp; }
    const zarn::Pos3* getFirstPoint() const { return &mFirstPoint; }
    const zarn::Vec3& getArriveDir() const { return mArriveDir; }
    float getDistanceAhead() const { return mDistanceAhead; }
    float getMaxSpeed() const { return mMaxSpeed; }
    float getMaxArriveSpeed() const { return mMaxArriveSpeed; }
    float getMinAltitude() const { return mMinAltitude; }
    float getSmallestAltitude() const { return mSmallestAltitude; }
    void setSmallestAltitude(float altitude) { mSmallestAltitude = altitude; }
    BAPCondition* getBreakCondition() const { return mBreakCondition; }
    int getStatus() const { return mStatus; }
    void setStatus(int status) { mStatus = status; }

private:
    float mMaxSpeed;
    float mMaxArriveSpeed;
    float mSmallestAltitude = 0.0f;
    float mMinAltitude;
    zarn::Pos3 mFirstPoint{0.0f, 0.0f, 0.0f};
    zarn::Vec3 mArriveDir{0.0f, 0.0f, 0.0f};
    BAPCondition* mBreakCondition;
    int mStatus = 0;
    float mDistanceAhead;
    bool mNeedsSetUp = true;
};

}  // namespace vosk::qv::ai
