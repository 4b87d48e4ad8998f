#pragma once
#include "AIBotActionPlan/BAPCondition.h"
#include "AIUtils/MemoryPool.h"
#include "Engine/Math/Vector.h"

namespace vosk::qv::ai {

// Holds while the bot's equipment stands within the radius of the point (the bound included):
// over x, y and z for a point in space, over x and z for a point in the plane. A bot whose
// equipment cannot be found counts as there.
class BAPConPosition final : public BAPCondition, public AIPooled<BAPConPosition, 10> {
public:
    BAPConPosition(const zarn::Pos3& point, float radius)
        : mPoint(point), mRadiusSquared(radius * radius), mThreeDimensional(true) {}
    BAPConPosition(const zarn::Pos2& point, float radius)
        : mPoint(point.x, 0.0f, point.y), mRadiusSquared(radius * radius), mThreeDimensional(false) {}
    bool evaluate(Bot* bot) override;
    int getConditionType() const override { return 32; }

    // The plane point's x and z are the point's x and z.
    const zarn::Pos3& getPoint() const { return mPoint; }
    float getRadiusSquared() const { return mRadiusSquared; }
    bool isThreeDimensional() const { return mThreeDimensional; }

private:
    zarn::Pos3 mPoint;
    float mRadiusSquared;
    bool mThreeDimensional;
};

}  // namespace vosk::qv::ai
