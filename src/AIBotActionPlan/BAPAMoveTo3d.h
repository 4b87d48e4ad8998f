#pragma once
#include "AIBotActionPlan/BAPAction.h"
#include "AIUtils/MemoryPool.h"
#include "Engine/Math/Vector.h"

namespace vosk::qv::ai {

class BAPCondition;
class Bot;

// Flies the aircraft to a point, keeping the minimum altitude above the ground, until the break
// condition (owned) holds. The last forward, up and right vectors and the last height are the
// aircraft's orientation and height after the previous step, from which the plane entries derive
// its turn rates; they start as the aircraft's orientation at construction. An interpreter entry
// carries it out.
class BAPAMoveTo3d final : public BAPAction, public AIPooled<BAPAMoveTo3d, 5> {
public:
    // The second point is not used.
    BAPAMoveTo3d(Bot* bot, const zarn::Pos3& point, const zarn::Pos3& secondPoint, float maxSpeed,
                 float maxArriveSpeed, BAPCondition* breakCondition, unsigned long long controls, float minAltitude,
                 int id);
    ~BAPAMoveTo3d() override;

    bool execute(Bot*, bool& success, bool& finished) override;
    BAPStatementType getId() const override { return BAPSTMoveTo; }
    bool hasDefault() const override { return false; }

    BAPCondition* getBreakCondition() const { return mBreakCondition; }
    const zarn::Pos3* getFirstPoint() const { return &mFirstPoint; }
    float getMaxSpeed() const { return mMaxSpeed; }
    float getMaxArriveSpeed() const { return mMaxArriveSpeed; }
    float getMinAltitude() const { return mMinAltitude; }
    const zarn::Vec3& getLastDof() const { return mLastDof; }
    const zarn::Vec3& getLastUp() const { return mLastUp; }
    const zarn::Vec3& getLastRight() const { return mLastRight; }
    void setLastDof(const zarn::Vec3& v) { mLastDof = v; }
    void setLastUp(const zarn::Vec3& v) { mLastUp = v; }
    void setLastRight(const zarn::Vec3& v) { mLastRight = v; }
    float getLastY() const { return mLastY; }
    void setLastY(float y) { mLastY = y; }

private:
    float mMaxSpeed;
    float mMaxArriveSpeed;
    BAPCondition* mBreakCondition;
    zarn::Pos3 mFirstPoint;
    float mMinAltitude;
    float mLastY = 0.0f;
    zarn::Vec3 mLastDof{0.0f, 0.0f, 1.0f};
    zarn::Vec3 mLastUp{0.0f, 1.0f, 0.0f};
    zarn::Vec3 mLastRight{1.0f, 0.0f, 0.0f};
};

}  // namespace vosk::qv::ai
