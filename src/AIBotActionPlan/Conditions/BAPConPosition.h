#pragma once
// Holds while the bot's vehicle is within the radius of the point (the bound included): over all
// three coordinates for a point in space, over x and z for a flat one. A bot whose vehicle is not
// known holds it too.
#include "AIBotActionPlan/BAPCondition.h"
#include "AIUtils/MemoryPool.h"
#include "Engine/Math/Vector.h"

namespace vosk::qv::ai {

class BAPConPosition final : public BAPCondition, public AIPooled<BAPConPosition, 10> {
public:
    BAPConPosition(const zarn::Pos3& point, float radius);
    BAPConPosition(const zarn::Pos2& point, float radius);
    BAPConPosition(const BAPConPosition&) = delete;
    BAPConPosition& operator=(const BAPConPosition&) = delete;
    ~BAPConPosition() override;

    bool evaluate(Bot* bot) override;
    int getConditionType() const override { return 32; }

    // The point; a flat one with y 0.
    zarn::Pos3 getPoint() const;
    float getRadiusSquared() const { return mRadiusSquared; }
    bool isThreeDimensional() const { return mThreeDimensional; }

private:
    float* mPoint;  // its own copy: x, y, z, or x, z for a flat point
    float mRadiusSquared;
    bool mThreeDimensional;
};

}  // namespace vosk::qv::ai
