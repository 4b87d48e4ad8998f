#pragma once
#include <memory>

#include "AIBotActionPlan/BAPCondition.h"
#include "AIUtils/MemoryPool.h"
#include "Engine/Math/Vector.h"

namespace vosk::qv::ai {

// Holds while the bot's vehicle is within the radius of the point (the edge included): in space
// for a point of three coordinates, on the ground plane for one of two (x and z). A bot without a
// vehicle holds.
class BAPConPosition final : public BAPCondition, public AIPooled<BAPConPosition, 10> {
public:
    BAPConPosition(const zarn::Pos3& point, float radius);
    BAPConPosition(const zarn::Pos2& point, float radius);
    bool evaluate(Bot* bot) override;
    int getConditionType() const override { return 32; }

private:
    // x, y, z in space; x, z on the plane.
    std::unique_ptr<float[]> mPoint;
    float mRadiusSquared;
    bool mThreeDimensional;
};

}  // namespace vosk::qv::ai
