#pragma once
// Flies the aircraft to a point, keeping the minimum altitude above the ground, until the break
// condition (owned) holds. Its flight memory starts as the aircraft's orientation at construction.
// An interpreter entry carries it out.
#include "AIBotActionPlan/BAPAction.h"
#include "AIBotActionPlan/BAPFlightMemory.h"
#include "AIUtils/MemoryPool.h"
#include "Engine/Math/Vector.h"

namespace vosk::qv::ai {

class BAPCondition;
class Bot;

class BAPAMoveTo3d final : public BAPAction, public BAPFlightMemory, public AIPooled<BAPAMoveTo3d, 5> {
public:
    // The second point is not used.
    BAPAMoveTo3d(Bot* bot, const zarn::Pos3& point, const zarn::Pos3& secondPoint, float maxSpeed, float maxArriveSpeed,
                 BAPCondition* breakCondition, unsigned long long controls, float minAltitude, int id);
    ~BAPAMoveTo3d() override;

    bool execute(Bot*, bool& success, bool& finished) override;
    BAPStatementType getId() const override { return BAPSTMoveTo; }
    bool hasDefault() const override { return false; }

    BAPCondition* getBreakCondition() const { return mBreakCondition; }
    const zarn::Pos3* getFirstPoint() const { return &mFirstPoint; }
    float getMaxSpeed() const { return mMaxSpeed; }
    float getMaxArriveSpeed() const { return mMaxArriveSpeed; }
    float getMinAltitude() const { return mMinAltitude; }

private:
    float mMaxSpeed;
    float mMaxArriveSpeed;
    BAPCondition* mBreakCondition;
    zarn::Pos3 mFirstPoint;
    float mMinAltitude;
};

}  // namespace vosk::qv::ai
