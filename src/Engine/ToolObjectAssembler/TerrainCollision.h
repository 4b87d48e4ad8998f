#pragma once
// The editors' ray test against the terrain, as the quick reload of a template uses it to find the
// ground under a reloaded object.
#include "Engine/Core/Debug.h"
#include "Engine/Geom/IVectorCollider.h"
#include "Engine/Math/Matrix.h"
#include "Engine/Math/Vector.h"
#include "Engine/WorldObject/IPhysics.h"

namespace vosk::zarn::tool {

// Casts the vector from origin along direction against the terrain's collider: true with the hit
// point in hit; false without a terrain collider or without a hit.
inline bool getTerrainCollision(const Vec3& origin, const Vec3& direction, Vec3& hit) {
    streamDebug() << "getTerrainCollision " << origin.x << "/" << origin.y << "/" << origin.z << " " << direction.x
                  << "/" << direction.y << "/" << direction.z;
    geom::IVectorCollider* collider =
        world::responsePhysicsManager != nullptr ? world::responsePhysicsManager->getTerrainVectorCollider() : nullptr;
    if (collider == nullptr) return false;
    Vec3 normal, point;
    float normalMovement = 0, planeDistance = 0, travel = 0;
    if (!collider->getDistanceToGeometry(false, Mat4::getIdentity(), origin, direction, normal, point, normalMovement,
                                         planeDistance, travel, nullptr))
        return false;
    hit = point;
    return true;
}

}  // namespace vosk::zarn::tool
