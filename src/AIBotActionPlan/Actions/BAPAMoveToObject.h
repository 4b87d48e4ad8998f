#pragma once
// A move to a place near a known object (an information handle), at most the minimum distance
// from it; the subclass chooses the place.
#include "AIBotActionPlan/Actions/BAPAMoveTo.h"

namespace vosk::qv::ai {

class BAPAMoveToObject : public BAPAMoveTo {
public:
    BAPStatementType getId() const override { return BAPSTMoveToObject; }
    unsigned long long getControls() const override { return m_controls; }
    bool hasDefault() const override { return false; }

    unsigned int getObject() const { return mObject; }
    float getMinDistance() const { return mMinDistance; }

protected:
    BAPAMoveToObject(unsigned int object, float minDistance, float maxSpeed, float maxArriveSpeed,
                     BAPCondition* breakCondition, unsigned long long controls, int creatorId)
        : BAPAMoveTo(zarn::Pos3(0.0f, 0.0f, 0.0f), maxSpeed, maxArriveSpeed, breakCondition, controls, creatorId),
          mObject(object), mMinDistance(minDistance) {}

    unsigned int mObject;
    float mMinDistance;
};

}  // namespace vosk::qv::ai
