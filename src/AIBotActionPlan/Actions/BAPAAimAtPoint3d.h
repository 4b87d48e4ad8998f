#pragma once
// Aims the aircraft's weapon at a fixed point of the world (the point given plus the offset, kept
// together). It samples the point as the aim at an object samples a standing object: relative to
// the muzzle (the projectile's origin turned with the weapon), the shooter's velocity taken off, and
// the weapon's transform kept for the solution's readers.
#include "AIBotActionPlan/Actions/BAPAAimAt3d.h"
#include "AIUtils/MemoryPool.h"

namespace vosk::qv::ai {

class BAPAAimAtPoint3d final : public BAPAAimAt3d, public AIPooled<BAPAAimAtPoint3d, 5> {
public:
    BAPAAimAtPoint3d(const zarn::Pos3& point, const zarn::Pos3& offset, BAPCondition* breakCondition,
                     unsigned long long controls, int creatorId, float minAltitude, float failedAimAltitude)
        : BAPAAimAt3d(zarn::Vec3(offset), breakCondition, controls, creatorId, minAltitude, failedAimAltitude),
          mTargetPoint(zarn::Vec3(point) + zarn::Vec3(offset)) {}
    int getAimAtType() const override { return 0; }
    // The point aimed at, the offset included.
    const zarn::Vec3& getTargetPoint() const { return mTargetPoint; }

private:
    zarn::Vec3 mTargetPoint;
};

}  // namespace vosk::qv::ai
