// The object manager's segment tests: the nearest hit on collision geometry, the yes-or-no ray
// cast at a collision level of detail, and the AI's chance test on object spheres.
#include <algorithm>
#include <cmath>

#include "Engine/Core/Debug.h"
#include "Engine/Geom/IGeometry.h"
#include "Engine/Geom/IVectorCollider.h"
#include "Engine/Math/Random.h"
#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldObject/ObjectManager.h"
#include "Engine/WorldObject/ObjectUtils.h"

namespace vosk::zarn::world {

namespace {
// Segments are tested against objects in stages: the cullers supply candidates through
// gatherRayCandidates, candidates are expanded to descendants where the predicate allows, and the
// remaining objects are tested one by one. intersectLine compares the hits it finds by distance,
// whereas raycast and intersectLineWithSpheres stop at the first success. The two geometry tests
// first clip the segment to the object's bounding sphere, so the collider sees a short piece. The
// candidate and collect lists are members shared by these methods, so the calls must not be
// nested.
constexpr const char* kLineSource = "Engine/WorldObject/ObjectManager";
constexpr float kUnitEpsilon = 1.1920929e-07f;

// The part of the segment inside the object's bounding sphere; false when there is none.
bool clipToSphere(IObject* object, const Vec3& start, const Vec3& d, float length, const char* assertText,
                  Vec3& clipStart, Vec3& clipEnd) {
    const Pos3 p = object->getAbsolutePosition();
    const float r = object->getBoundingRadius();
    const Vec3 c(start.x - p.x, start.y - p.y, start.z - p.z);
    // Solves |c + t * d|² = r² for t. The direction must have unit length, since the quadratic
    // term is taken as 1. With the start 10 units before the centre, r = 2 and the ray through the
    // centre: b = -20, delta = 400 - 384 = 16, so t1 = 8 and t2 = 12.
    const float b = 2.0f * c.dot(d);
    const float delta = b * b - 4.0f * (c.getMagnitudeSqr() - r * r);
    // A ray that just touches the sphere has delta 0 and counts as a miss, as does a NaN.
    if (!(delta > 0)) return false;
    const float root = std::sqrt(delta);
    float t1 = (-b - root) / 2.0f, t2 = (-b + root) / 2.0f;
    // Rejects spheres wholly behind the start or beyond the end of the segment.
    if (!(t2 > 0 && t1 < length)) return false;
    if (t1 > t2) Debug::constdebug(DTAssert, kLineSource, __LINE__, assertText);
    // A start inside the sphere gives a negative t1, and an end inside gives a t2 beyond the
    // length; both are pulled back to the segment.
    t1 = std::max(t1, 0.0f);
    t2 = std::min(t2, length);
    // Rounding can make both values equal when the root is tiny; an empty piece is refused.
    if (t1 == t2) return false;
    clipStart = start;
    if (t1 > 0) {
        Vec3 offset = d;
        offset *= t1;
        clipStart += offset;
    }
    Vec3 offset = d;
    offset *= t2;
    clipEnd = start + offset;
    return true;
}

// Steps the clipped segment in pieces of about 2 units; the first piece with a hit gives it.
bool stepCollider(geom::IVectorCollider* collider, const Mat4& transformation, const Vec3& from, const Vec3& to,
                  Vec3& normal, Vec3& position) {
    const Vec3 segment = to - from;
    const int n = static_cast<int>(std::floor(segment.getMagnitude()));
    // At least one piece results, so the division below is defined, and a piece stays shorter than
    // 2 units. Length 7.5 gives n = 7, k = 4 and steps of 1.875; length 1.5 stays in one piece.
    const int k = n / 2 + 1;
    Vec3 step = segment;
    step *= 1.0f / static_cast<float>(k);
    float f1 = 0, f2 = 0, f3 = 0;
    for (int i = 0; i < k; ++i) {
        // Computed from the index and not by adding up steps, so rounding errors do not build up
        // along the segment.
        Vec3 at = step;
        at *= static_cast<float>(i);
        at += from;
        if (collider->getDistanceToGeometry(false, transformation, at, step, normal, position, f1, f2, f3, nullptr))
            return true;
    }
    return false;
}

// The engine's normalisation: a vector of about unit length stays as it is, a vector of almost
// no length becomes zero.
Vec3 normalizedOrZero(const Vec3& v) {
    const float lengthSqr = v.getMagnitudeSqr();
    if (std::fabs(lengthSqr - 1.0f) < kUnitEpsilon) return v;
    // The limit applies to the squared length, so vectors shorter than about 0.00035 become zero
    // and the division below cannot blow up.
    if (lengthSqr < kUnitEpsilon) return Vec3(0, 0, 0);
    Vec3 r = v;
    r *= 1.0f / std::sqrt(lengthSqr);
    return r;
}
}  // namespace

// The objects to test for one candidate: the candidate and its descendants that `accept` keeps,
// or only the candidate when `accept` asks for root objects.
void ObjectManager::collectLineObjects(IObject* candidate, std::vector<IObject*>& out, ObjectPredicator* accept,
                                       ObjectPredicator* stop) {
    out.clear();
    // The stop predicate matters on the descendant path alone; a roots-only test asks just accept
    // about the candidate.
    if (accept == nullptr || (accept->getFlags() & OFIsRootParent) == 0)
        getChilds(candidate, out, accept, stop);
    else if (accept->predicate(candidate))
        out.push_back(candidate);
}

bool ObjectManager::intersectLine(IObject*& hitObject, Vec3& hitPosition, Vec3& hitNormal, int&, const Pos3& start,
                                  const Vec3& ray, ObjectPredicator* predicate) {
    if (predicate == nullptr) return false;
    const float length = ray.getMagnitude();
    // A zero ray has no direction, and the division below would fail.
    if (length == 0) return false;
    Vec3 d = ray;
    d *= 1.0f / length;
    gatherRayCandidates(start, ray);
    if (mRayCandidates.empty()) return false;
    std::sort(mRayCandidates.begin(), mRayCandidates.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    // From here on a miss leaves hitObject null. The earlier returns leave it as the caller had
    // it, and position and normal are written on a hit only, so callers should rely on the return
    // value.
    hitObject = nullptr;

    const uint32_t mask = predicate->getFlags();
    std::vector<IObject*>* tests;
    // When descendants are wanted, each candidate is followed by its children; otherwise the
    // candidates alone are tested. The mask guides the gathering, and the full predicate is asked
    // later for each object.
    if ((mask & OFIsRootParent) == 0) {
        tests = &getObjectTempVector();
        for (const auto& [key, candidate] : mRayCandidates) {
            tests->push_back(candidate);
            _getChilds(candidate, mask, *tests);
        }
    } else {
        mLineTestList.clear();
        for (const auto& [key, candidate] : mRayCandidates) mLineTestList.push_back(candidate);
        tests = &mLineTestList;
    }

    const Vec3 from(start.x, start.y, start.z);
    bool found = false;
    float best = 0;
    IObject* bestObject = nullptr;
    Vec3 bestPosition, bestNormal;
    for (IObject* object : *tests) {
        if (found) {
            // Objects whose sphere cannot hold a nearer hit are passed over by the tangent length.
            const Pos3 p = object->getAbsolutePosition();
            const Vec3 c(from.x - p.x, from.y - p.y, from.z - p.z);
            const float r = object->getBoundingRadius();
            if (c.getMagnitudeSqr() - r * r > best) continue;
        }
        if (!predicate->predicate(object)) continue;
        geom::IGeometry* g = getGeometry(object, nullptr);
        auto* collider =
            g ? static_cast<geom::IVectorCollider*>(g->queryInterface(geom::IID_IVectorCollider)) : nullptr;
        if (collider == nullptr) continue;
        Vec3 s, e;
        if (!clipToSphere(object, from, d, length, "t1 <= t2", s, e)) continue;
        Vec3 normal, position;
        if (!stepCollider(collider, object->getAbsoluteTransformation(), s, e, normal, position)) continue;
        // Measured from the original start, not from the clipped one, so that hits on different
        // objects can be compared. The value is squared, as is best.
        const float distance = (position - from).getMagnitudeSqr();
        // The strict comparison keeps the earlier object when two hits are equally far.
        if (!found || distance < best) {
            found = true;
            best = distance;
            bestObject = object;
            bestPosition = position;
            bestNormal = normal;
        }
    }
    if (!found) return false;
    hitObject = bestObject;
    hitPosition = bestPosition;
    hitNormal = bestNormal;
    return true;
}

bool ObjectManager::raycast(const Pos3& start, const Vec3& ray, ObjectPredicator* accept, ObjectPredicator* stop,
                            unsigned int* collisionLod) {
    const float length = ray.getMagnitude();
    if (length == 0) return false;
    Vec3 d = ray;
    d *= 1.0f / length;
    gatherRayCandidates(start, ray);
    const Vec3 from(start.x, start.y, start.z);
    // The candidates stay unsorted, because any hit answers the question and its distance does not
    // matter.
    for (const auto& [key, candidate] : mRayCandidates) {
        collectLineObjects(candidate, mLineCollectList, accept, stop);
        for (IObject* object : mLineCollectList) {
            geom::ICollisionMesh* mesh = getCollisionMesh(object, nullptr);
            if (mesh == nullptr) continue;
            bool changed = false;
            unsigned previous = 0;
            if (collisionLod != nullptr) {
                const unsigned count = mesh->getNumCollisionLods();
                // A count of 0 must be ruled out first, as count - 1 would wrap round to a huge
                // unsigned value. A request for level 5 on a mesh with 3 levels uses level 2.
                if (count != 0) {
                    previous = mesh->getCollisionLod();
                    mesh->setCollisionLod(std::min(*collisionLod, count - 1));
                    changed = true;
                }
            }
            bool hit = false;
            auto* collider = static_cast<geom::IVectorCollider*>(mesh->queryInterface(geom::IID_IVectorCollider));
            Vec3 s, e;
            if (collider != nullptr && clipToSphere(object, from, d, length, "t1<=t2", s, e)) {
                Vec3 normal, position;
                float f1 = 0, f2 = 0, f3 = 0;
                // The clipped piece is tested in one call, without the stepping intersectLine
                // uses.
                hit = collider->getDistanceToGeometry(false, object->getAbsoluteTransformation(), s, e - s, normal,
                                                      position, f1, f2, f3, nullptr);
            }
            // The level is state kept in the mesh, so it is put back before the return below;
            // otherwise a hit would leave the mesh at the requested level.
            if (changed) mesh->setCollisionLod(previous);
            if (hit) return true;
        }
    }
    return false;
}

bool ObjectManager::intersectLineWithSpheres(IObject*& hitObject, Vec3& hitPosition, Vec3& hitNormal, int&,
                                             const Pos3& start, const Vec3& ray, ObjectPredicator* accept,
                                             ObjectPredicator* stop, float chance) {
    getObjectTempVector();
    // A ray of almost no length becomes the zero vector, and closeness is then measured from the
    // start point itself.
    const Vec3 d = normalizedOrZero(ray);
    gatherRayCandidates(start, ray);
    if (mRayCandidates.empty()) return false;
    hitObject = nullptr;
    const Vec3 from(start.x, start.y, start.z);
    for (const auto& [key, candidate] : mRayCandidates) {
        collectLineObjects(candidate, mLineCollectList, accept, stop);
        for (IObject* object : mLineCollectList) {
            geom::IGeometry* g = getGeometry(object, nullptr);
            // The collider is required but not tested; the decision rests on the sphere alone.
            if (g == nullptr || g->queryInterface(geom::IID_IVectorCollider) == nullptr) continue;
            const float r = g->getRadius();
            // Guards the division by r² below.
            if (!(r > 0)) continue;
            // Closeness: the squared distance of the centre from the segment's line over r².
            const Pos3 pp = object->getAbsolutePosition();
            const Vec3 p(pp.x, pp.y, pp.z);
            const Vec3 toCentre = p - from;
            Vec3 nearest = d;
            nearest *= toCentre.dot(d);
            nearest += from;
            const Vec3 offset = p - nearest;
            // 0 means the line passes through the centre, 1 that it touches the sphere. A centre 3
            // units from the line with radius 5 gives 9 / 25 = 0.36.
            const float q = offset.getMagnitudeSqr() / (r * r);
            if (!(q < 1.0f)) continue;
            const float u = Rand.getUniform();
            // The draw must exceed a limit that runs from the full chance at the centre down to a
            // quarter of it at the rim. With chance 0.8 and q = 0.36 the limit is 0.8 * 0.73 =
            // 0.584, so a larger chance lets fewer objects through.
            if (!(u > chance * (0.25f + 0.75f * (1.0f - q)))) continue;
            hitObject = object;
            // The reported position is the object's centre, not a point on the line.
            hitPosition = p;
            // Points from the centre towards the line; a line straight through the centre gives a
            // zero normal.
            const Vec3 n = normalizedOrZero(Vec3(-offset.x, -offset.y, -offset.z));
            hitNormal = Vec3(-n.z, n.y, n.x);
            return true;
        }
    }
    return false;
}

}  // namespace vosk::zarn::world
