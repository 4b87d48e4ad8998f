/*
 * Picks world objects and terrain points along a ray. The two object picks share pickAlongRay,
 * which narrows the view's objects by bounding sphere, then asks each one's collider through
 * executeVectorCollider and keeps the nearest hit. Ray parameters count in lengths of the
 * direction vector, so values compare only when they come from the same direction. The terrain
 * test goes through the same collider call, with a collider cached until the terrain change count
 * moves.
 */
#include "Engine/ToolObjectAssembler/RayTests/RayTests.h"

#include <cmath>
#include <vector>

#include "Engine/Core/Debug.h"
#include "Engine/Geom/IGeometry.h"
#include "Engine/Geom/IVectorCollider.h"
#include "Engine/Geom/TerrainBase.h"
#include "Engine/Math/RigidTransform.h"
#include "Engine/RendMisc/IRenderView.h"
#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldObject/IObjectManager.h"

namespace vosk::zarn::tool {

namespace {

// Stretches the picked segment so that objects far beyond its end are still reached: a segment of
// length 1 tests 10000 units ahead.
constexpr float kPickLengthening = 10000.0f;
constexpr float kFallbackRadius = 3.0f;

// The collider's material output goes here; nothing reads it.
int sColliderMaterial = 0;

// The terrain's collider and the count of terrain changes it belongs to.
struct TerrainColliderCache {
    geom::IVectorCollider* collider = nullptr;
    uint32_t changes = 0;
};
// Shared by all calls of getTerrainCollision and not guarded by a lock.
TerrainColliderCache sTerrainCollider;

Vec3 scaledBy(Vec3 v, float s) {
    v *= s;
    return v;
}

// The view and the object manager must exist. Returns null when nothing is hit. With
// sphereWhenMissed, an object whose collider is missed gets a second chance with the fallback
// sphere; without it, only objects lacking a collider do.
world::IObject* pickAlongRay(const Vec3& start, const Vec3& end, rend::IRenderView* view, bool sphereWhenMissed) {
    std::vector<world::IObject*> candidates;
    world::objectManager->getObjectsFromGrid(view->getFrustum(), candidates, nullptr, false, 0.0f);
    const Vec3 d = scaledBy(end - start, kPickLengthening);
    world::IObject* best = nullptr;
    float bestT = 0.0f;
    for (world::IObject* o : candidates) {
        const Vec3 rel = start - Vec3(o->getAbsolutePosition());
        const float radius = o->getBoundingRadius();
        // An object whose bounding sphere contains the start is passed over, so one that surrounds
        // the camera cannot be picked.
        if (rel.getMagnitude() <= radius) continue;
        float t = 0.0f;
        // A cheap rejection before the collider call; the t found here is replaced below.
        if (!raySphereIntersection(rel, d, radius, t)) continue;
        auto* geometry = o->queryComponent(geom::IID_IGeometry, geom::IID_IGeometry);
        auto* collider = geometry != nullptr
                             ? static_cast<geom::IVectorCollider*>(geometry->queryInterface(geom::IID_IVectorCollider))
                             : nullptr;
        Vec3 hit;
        bool candidate = false;
        if (collider != nullptr && executeVectorCollider(o->getAbsoluteTransformation(), collider, start, d, hit)) {
            // Projects the hit onto d to get the same measure the sphere test gives. With d =
            // (10000, 0, 0) and a hit 50 units along x, t = 500000 / 100000000 = 0.005.
            t = d.dot(hit - start) / d.dot(d);
            candidate = true;
        } else if (collider == nullptr || sphereWhenMissed) {
            candidate = raySphereIntersection(rel, d, kFallbackRadius, t);
        }
        if (!candidate) continue;
        // The strict comparison keeps the earlier candidate when two are equally near.
        if (best == nullptr || t < bestT) {
            best = o;
            bestT = t;
        }
    }
    return best;
}

}  // namespace

bool rayCubeIntersection(const Vec3& start, const Vec3& direction, float halfSize, float& t) {
    static const Vec3 normals[6] = {Vec3(1, 0, 0),  Vec3(0, 1, 0),  Vec3(0, 0, 1),
                                    Vec3(-1, 0, 0), Vec3(0, -1, 0), Vec3(0, 0, -1)};
    for (int face = 0; face < 6; ++face) {
        // Solves normal · (start + t · direction) = halfSize. From (5, 0, 0) along (-1, 0, 0) with
        // halfSize 1, the first face gives t = -(5 - 1) / -1 = 4 and the point (1, 0, 0).
        t = -(normals[face].dot(start) - halfSize) / normals[face].dot(direction);
        const Vec3 p = start + scaledBy(direction, t);
        // A face the ray runs along has no crossing to lie on the cube.
        bool onCube = allFinite(p);
        // The tested face is left out because rounding could put the point just outside its own
        // plane.
        for (int other = 0; other < 6 && onCube; ++other)
            if (other != face && normals[other].dot(p) - halfSize > 0.0f) onCube = false;
        if (onCube) return true;
    }
    return false;
}

// The sphere is centred on the origin, so callers pass the start relative to the centre. From (5,
// 0, 0) along (-1, 0, 0) with radius 3: a = 1, b = -10, c = 16, d = 9, and t = 5 - 3 = 2, the
// nearer crossing. A sphere behind the start gives a negative t.
bool raySphereIntersection(const Vec3& start, const Vec3& direction, float radius, float& t) {
    const float a = direction.dot(direction);
    const float b = 2.0f * start.dot(direction);
    const float c = start.dot(start) - radius * radius;
    const float d = b * b / (4.0f * a * a) - c / a;
    // Written as a negation so that the NaN from a zero direction also counts as a miss; t is then
    // left untouched.
    if (!(d >= 0.0f)) return false;
    t = -b / (2.0f * a) - std::sqrt(d);
    return true;
}

world::IObject* rayObjectIntersection(const Vec3& start, const Vec3& end, rend::IRenderView* view) {
    return pickAlongRay(start, end, view, false);
}

world::IObject* rayObjectIntersection2(const Vec3& start, const Vec3& end, rend::IRenderView* view) {
    return pickAlongRay(start, end, view, true);
}

bool getTerrainCollision(const Vec3& start, const Vec3& segment, Vec3& hit) {
    // A collider kept from a terrain that has since been replaced or released is dropped unused.
    if (sTerrainCollider.changes != geom::terrainBaseChanges) sTerrainCollider = {nullptr, geom::terrainBaseChanges};
    // Looked up again on each call while the cache is empty.
    if (sTerrainCollider.collider == nullptr && geom::terrainBase != nullptr)
        sTerrainCollider.collider =
            static_cast<geom::IVectorCollider*>(geom::terrainBase->queryInterface(geom::IID_IVectorCollider));
    if (sTerrainCollider.collider == nullptr) return false;
    streamDebug() << "Found terrainCollider, testing origin: " << start.x << "/" << start.y << "/" << start.z
                  << "   direction: " << segment.x << "/" << segment.y << "/" << segment.z;
    return executeVectorCollider(Mat4::getIdentity(), sTerrainCollider.collider, start, segment, hit);
}

bool executeVectorCollider(const Mat4& transformation, geom::IVectorCollider* collider, const Vec3& start,
                           const Vec3& segment, Vec3& hit) {
    const Vec3 localStart = pointIntoRigid(transformation, start);
    // The segment is a direction, so it is only rotated; moving it as well would bend the ray.
    const Vec3 localSegment = rotateIntoRigid(transformation, segment);
    Vec3 normal;
    float normalMovement = 0.0f, planeDistance = 0.0f, travel = 0.0f;
    if (!collider->getDistanceToGeometry(false, Mat4::getIdentity(), localStart, localSegment, normal, hit,
                                         normalMovement, planeDistance, travel, &sColliderMaterial))
        return false;
    // The collider answers in the object's space. For an object moved by (10, 0, 0) without
    // rotation, a local hit at (1, 0, 0) becomes (11, 0, 0).
    hit = pointOutOfRigid(transformation, hit);
    return true;
}

}  // namespace vosk::zarn::tool
