#include "Engine/WorldPhysics/PhysicsVariants.h"

#include "Engine/Core/Debug.h"
#include "Engine/WorldPhysics/PhysicsMath.h"

namespace vosk::zarn::world {

using physics_math::scaled;

void PointPhysicsNode::updatePhysics(float time) {
    if (mDrag > 0.0f) {
        if (mMass < 0.00001f && mWarnings.allow()) streamError() << "Mass 0 when calculating drag.";
        const float radius = getBoundingRadius();
        // The submerged part of the radius; a point without radius is in or out as a whole.
        float submerged = radius != 0.0f ? mUnderWater / radius : (mUnderWater > 0.0f ? 1.0f : 0.0f);
        if (submerged > 1.0f) submerged = 1.0f;
        const float density = submerged * 25.0f + (1.0f - submerged);
        const Vec3 wind = basicPhysicsSystem != nullptr ? basicPhysicsSystem->getWind() : Vec3(0.0f, 0.0f, 0.0f);
        const Vec3 relative = scaled(mPositionalSpeed, density) - wind;
        mPositionalAcceleration -= scaled(relative, 3.1415927f * radius * radius * mDrag / mMass);
    }
    const float h = time * 0.25f;
    const Pos3& start = getAbsolutePosition();
    Vec3 position(start.x, start.y, start.z);
    for (int i = 0; i < 4; ++i) {
        mPositionalSpeed += scaled(mPositionalAcceleration, h);
        position += scaled(mPositionalSpeed, h);
    }
    // Values out of range (a mass of 0, an infinite speed given from outside) would place the
    // object at infinity or nowhere: the step is dropped and the point stops.
    if (allFinite(position) && allFinite(mPositionalSpeed)) {
        setAbsolutePosition(Pos3(position.x, position.y, position.z));
    } else {
        if (mWarnings.allow()) streamDebug() << "Point physics out of range for: " << templateNameOf(object());
        mPositionalSpeed = Vec3(0.0f, 0.0f, 0.0f);
    }
    mPositionalAcceleration = Vec3(0.0f, 0.0f, 0.0f);
    if (basicPhysicsSystem != nullptr) mPositionalAcceleration.y += basicPhysicsSystem->getGravity() * mGravityModifier;
}

}  // namespace vosk::zarn::world
