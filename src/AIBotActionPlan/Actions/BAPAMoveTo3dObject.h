#pragma once
// Flies the aircraft towards a known object (an information handle of the bot's side), keeping the
// minimum altitude, until the break condition (owned) holds; within the minimum distance the plane
// entries adapt the speed, arriving at no more than the maximum arrive speed at an object that does
// not move. The first point is the object's place as last read. An interpreter entry carries it
// out.
#include "AIBotActionPlan/BAPAction.h"
#include "AIBotActionPlan/BAPFlightMemory.h"
#include "AIUtils/MemoryPool.h"
#include "Engine/Math/Vector.h"

namespace vosk::qv::ai {

class BAPCondition;

class BAPAMoveTo3dObject final : public BAPAction, public BAPFlightMemory, public AIPooled<BAPAMoveTo3dObject, 5> {
public:
    BAPAMoveTo3dObject(unsigned int object, float minDistance, float maxSpeed, float maxArriveSpeed, float minAltitude,
                       BAPCondition* breakCondition, unsigned long long controls, int id);
    ~BAPAMoveTo3dObject() override;

    bool execute(Bot*, bool& success, bool& finished) override;
    BAPStatementType getId() const override { return BAPSTMoveToObject; }
    bool hasDefault() const override { return false; }

    // Reads the object's place again (kept when the object is no longer known).
    const zarn::Pos3* getFirstPoint();
    unsigned int getObject() const { return mObject; }
    float getMinDistance() const { return mMinDistance; }
    float getMaxSpeed() const { return mMaxSpeed; }
    float getMaxArriveSpeed() const { return mMaxArriveSpeed; }
    float getMinAltitude() const { return mMinAltitude; }
    BAPCondition* getBreakCondition() const { return mBreakCondition; }
    bool getObjectIsMobile() const { return mObjectIsMobile; }
    float getLastSpeed() const { return mLastSpeed; }
    void setLastSpeed(float speed) { mLastSpeed = speed; }

private:
    unsigned int mObject;
    float mMinDistance;
    float mMaxSpeed;
    float mMaxArriveSpeed;
    BAPCondition* mBreakCondition;
    zarn::Pos3 mFirstPoint{0.0f, 0.0f, 0.0f};
    float mLastSpeed = 0.0f;
    float mMinAltitude;
    bool mObjectIsMobile;
};

}  // namespace vosk::qv::ai
