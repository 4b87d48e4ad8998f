// What the environment asks of the world's geometry: the line test through the terrain and the
// objects, the objects in a view frustum, the points of an object a bot's senses sample, the
// ground under a bot, the geometry that stands for an object and the walks over an object's
// parts that find them.
#include <cmath>
#include <vector>

#include "AIBot/Bot.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIKnowledge/Knowledge/QVEnvironment.h"
#include "AIUtils/AIAssert.h"
#include "Engine/Geom/IGeometry.h"
#include "Engine/Geom/IVectorCollider.h"
#include "Engine/Geom/TerrainBase.h"
#include "Engine/Math/Random.h"
#include "Engine/Math/RigidTransform.h"
#include "Engine/WorldObject/ICuller.h"
#include "Engine/WorldObject/ILodObject.h"
#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldObject/IObjectManager.h"
#include "Engine/WorldObject/IObjectTemplate.h"
#include "Engine/WorldObject/IPlayerControlObject.h"
#include "Engine/WorldObject/ObjectUtils.h"
#include "Engine/WorldObject/SoldierFace.h"

namespace vosk::qv::ai {

namespace {

// Answers geometric questions by handing the engine small predicate objects and by walking object
// trees directly. The line test tries the terrain first and then the objects, with one of two
// filters whose results have opposite meanings. The tree walks step through level-of-detail
// objects and feed both firstGeometry and the random sense position, which picks a part, a face
// and a point on it. The ground query weighs collision meshes below the bot against the terrain.
// The member list mObjects is scratch space that the frustum query and the random pick both clear
// and refill, so its contents do not outlast a call.
constexpr const char* kGeometryPath = "AIKnowledge/QVEnvironment";
// The surface material a vehicle's ground probe passes through (a soldier stands on it).
constexpr int kVehicleSkipMaterial = 110;

// Cover one sees through: its template's transparency above 0.1.
bool seeThrough(const AIObject* object) {
    const AIObjectPlugIn* cover = object != nullptr ? object->getPlugIn(AOKCover) : nullptr;
    const auto* coverTemplate = cover != nullptr ? dynamic_cast<const AITemplateCover*>(cover->getTemplate()) : nullptr;
    // The comparison is made in double on purpose of the limit: the float 0.1f widens to about
    // 0.1000000015, so a template set to exactly 0.1f counts as see-through, which a float
    // comparison with 0.1f would refuse.
    return coverTemplate != nullptr && static_cast<double>(coverTemplate->transparency) > 0.1;
}

// Compares addresses, so an entry matches only that very AI object and not its parts or its
// parent.
bool listed(const std::vector<IAIObject*>& ignore, const IAIObject* object) {
    for (const IAIObject* entry : ignore)
        if (entry == object) return true;
    return false;
}

// The ray cast's stop test: true leaves the object and its parts out of the cast. Objects
// without AI always block.
class RayCastStopPredicate final : public zarn::world::ObjectPredicator {
public:
    // Holds a reference to the caller's list, not a copy, so the list must outlive the predicate.
    // collideLineWithWorld uses it within one call.
    RayCastStopPredicate(const std::vector<IAIObject*>& ignore, bool ignoreTransparent)
        : mIgnore(ignore), mIgnoreTransparent(ignoreTransparent) {}
    bool predicate(zarn::world::IObject* object) override {
        IAIObject* ai = object->getAIObject();
        if (ai == nullptr) return false;
        // An AI object that is not an AIObject casts to null, which seeThrough answers with false,
        // leaving the ignore list to decide.
        if (mIgnoreTransparent && seeThrough(dynamic_cast<AIObject*>(ai))) return true;
        return listed(mIgnore, ai);
    }
    uint32_t getFlags() override { return 0; }
    bool performCulling(zarn::world::IObject*) override { return true; }

private:
    const std::vector<IAIObject*>& mIgnore;
    bool mIgnoreTransparent;
};

// The sphere test's root objects: an object is left out when it is the primary of a listed AI
// object (so listing a seat leaves its vehicle out), or see-through cover.
class SphereExcludeFilter final : public zarn::world::ObjectPredicator {
public:
    SphereExcludeFilter(const std::vector<IAIObject*>& ignore, bool ignoreTransparent)
        : mIgnore(ignore), mIgnoreTransparent(ignoreTransparent) {}
    bool predicate(zarn::world::IObject* object) override {
        IAIObject* ai = object->getAIObject();
        // An object without AI cannot be listed, so it stays in the test and can block the line.
        if (ai == nullptr) return true;
        if (mIgnoreTransparent && seeThrough(dynamic_cast<AIObject*>(ai))) return false;
        for (IAIObject* entry : mIgnore) {
            auto* known = dynamic_cast<AIObject*>(entry);
            // The entry's primary is compared, not the entry itself. Entries that are no AIObject
            // match nothing.
            if (known != nullptr && known->getPrimaryObject() == ai) return false;
        }
        return true;
    }
    uint32_t getFlags() override { return zarn::world::OFIsRootParent; }
    bool performCulling(zarn::world::IObject*) override { return true; }

private:
    const std::vector<IAIObject*>& mIgnore;
    bool mIgnoreTransparent;
};

// The frustum query's root objects with AI that the caller's predicate accepts.
class AIPredWrapper final : public zarn::world::ObjectPredicator {
public:
    explicit AIPredWrapper(AIObjectPredicate* wrapped) : mWrapped(wrapped) {}
    bool predicate(zarn::world::IObject* object) override {
        IAIObject* ai = object->getAIObject();
        if (ai == nullptr) return false;
        // With no predicate from the caller, each root object that has AI is accepted.
        return mWrapped == nullptr || mWrapped->predicate(ai);
    }
    uint32_t getFlags() override { return zarn::world::OFIsRootParent; }
    bool performCulling(zarn::world::IObject*) override { return true; }

private:
    AIObjectPredicate* mWrapped;
};

// ---- Tree walks ------------------------------------------------------------------------------

class IObjectPredicate {
public:
    virtual bool predicate(zarn::world::IObject* object) = 0;

protected:
    // Protected and not virtual: predicates are used as locals and cannot be deleted through this
    // base.
    ~IObjectPredicate() = default;
};

// Objects that carry a geometry.
class IGeometryPredicate final : public IObjectPredicate {
public:
    bool predicate(zarn::world::IObject* object) override { return object->getGeometry() != nullptr; }
};

// Objects whose geometry has a collision mesh with at least one level of detail.
class ICollisionPredicate final : public IObjectPredicate {
public:
    bool predicate(zarn::world::IObject* object) override {
        auto* mesh = static_cast<zarn::geom::ICollisionMesh*>(
            object->queryComponent(zarn::geom::IID_IGeometry, zarn::geom::IID_ICollisionMesh));
        // The level count must be above zero because pickRandomSensePosition selects level count
        // minus one on the meshes this lets through.
        return mesh != nullptr && mesh->getNumCollisionLods() != 0;
    }
};

// Vehicles and the other player-control objects.
class IPlayerControlObjectConstraint final : public IObjectPredicate {
public:
    bool predicate(zarn::world::IObject* object) override {
        return zarn::world::templateClassOf(object) == zarn::world::CID_PlayerControlObjectTemplate;
    }
};

// The first object below `object`: its first child, or, when that is a level-of-detail object,
// the child of its highest level (whose siblings follow).
zarn::world::IObject* firstChildOf(zarn::world::IObject* object) {
    zarn::world::IObject* child = object->getChild();
    if (child != nullptr && child->queryInterface(zarn::world::IID_ILodObject) != nullptr) {
        // A switch shared by the whole engine, so it is on for the one getChild call only. It ends
        // up false whatever it was before.
        zarn::world::LodObjectSwitches::m_forceHighestLod = true;
        child = child->getChild();
        zarn::world::LodObjectSwitches::m_forceHighestLod = false;
    }
    return child;
}

// Depth-first search that tests the object itself before its children. The constraint marks
// objects whose children are not entered; useConstraint false exempts the starting object, while
// the recursion passes true.
zarn::world::IObject* getFirstChildOf(zarn::world::IObject* object, IObjectPredicate& predicate,
                                      IObjectPredicate* constraint, bool useConstraint) {
    if (object == nullptr) {
        reportAIAssertion(kGeometryPath, __LINE__, "obj", "");
        return nullptr;
    }
    // Tested before the constraint, so a vehicle that satisfies the predicate is still found; only
    // the parts below it are closed off.
    if (predicate.predicate(object)) return object;
    if (useConstraint && constraint != nullptr && constraint->predicate(object)) return nullptr;
    for (zarn::world::IObject* child = firstChildOf(object); child != nullptr; child = child->getNextSibling())
        if (zarn::world::IObject* found = getFirstChildOf(child, predicate, constraint, true)) return found;
    return nullptr;
}

// Appends in parent-before-child order and does not clear the result. A null predicate takes each
// object visited. The object must not be null.
void getAllChilds(zarn::world::IObject* object, std::vector<zarn::world::IObject*>& result,
                  IObjectPredicate* predicate) {
    if (predicate == nullptr || predicate->predicate(object)) result.push_back(object);
    for (zarn::world::IObject* child = firstChildOf(object); child != nullptr; child = child->getNextSibling())
        getAllChilds(child, result, predicate);
}

// A random index of `count` entries: round(u x (count - 1)).
unsigned int roundedPick(unsigned int count) {
    return static_cast<unsigned int>(zarn::Rand.getUniform() * float(count - 1) + 0.5f);
}

// The soldier a sense position is asked of: a world object of a soldier record whose template
// is a soldier's and which has bone states; null for anything else.
const zarn::world::SoldierFace* sensedSoldier(IAIObject* soldier, zarn::world::IObject*& world) {
    auto* known = dynamic_cast<AIObject*>(soldier);
    // Written before the other tests, so world can be set although the function returns null;
    // callers must go by the returned face.
    world = known != nullptr ? known->getObject() : nullptr;
    if (world == nullptr || !known->isOfType(ITSoldier)) return nullptr;
    zarn::world::IObjectTemplate* objectTemplate = world->getTemplate();
    if (objectTemplate == nullptr || objectTemplate->queryImplementation(zarn::world::CID_QVSoldierTemplate) == nullptr)
        return nullptr;
    const auto* face = dynamic_cast<const zarn::world::SoldierFace*>(world);
    // Refusing a soldier without bone states lets callers subtract one from the count without
    // wrapping.
    return face != nullptr && face->getBoneStateCount() != 0 ? face : nullptr;
}

}  // namespace

// Looks at the object itself first and then through its parts in depth-first order. Null is
// reported; an object with no geometry anywhere it may look gives null without a report.
zarn::geom::IGeometry* IAIEnvironment::firstGeometry(zarn::world::IObject* object) {
    if (object == nullptr) {
        reportAIAssertion(kGeometryPath, __LINE__, "obj", "");
        return nullptr;
    }
    if (zarn::geom::IGeometry* geometry = object->getGeometry()) return geometry;
    IGeometryPredicate hasGeometry;
    IPlayerControlObjectConstraint vehicles;
    // The constraint applies from the children on, so a vehicle asked about directly is searched,
    // while one attached below offers its own geometry but not that of its parts.
    for (zarn::world::IObject* child = firstChildOf(object); child != nullptr; child = child->getNextSibling())
        if (zarn::world::IObject* found = getFirstChildOf(child, hasGeometry, &vehicles, true))
            return found->getGeometry();
    return nullptr;
}

// ---- Queries of the world --------------------------------------------------------------------

void QVEnvironment::getWorldFrustumObjects(std::vector<IAIObject*>& out, const zarn::Frustum& frustum,
                                           AIObjectPredicate* predicate) const {
    // Uses the scratch list even though the method is const, so the caller's predicate must not
    // call back into a method that refills it during the query.
    mObjects.clear();
    if (zarn::world::objectManager == nullptr) return;
    AIPredWrapper wrapper(predicate);
    zarn::world::objectManager->getObjectsFromGrid(frustum, mObjects, &wrapper, true, 0.0f);
    // Results are added behind what the caller already has in out; without an object manager out
    // stays as it was.
    out.reserve(out.size() + mObjects.size());
    for (zarn::world::IObject* object : mObjects)
        if (IAIObject* ai = object->getAIObject()) out.push_back(ai);
}

// True when something lies between the two points. The radius matters only for the sphere test,
// and the ignore list applies to objects, not to the terrain.
bool QVEnvironment::collideLineWithWorld(const zarn::Pos3& from, const zarn::Pos3& to,
                                         const std::vector<IAIObject*>& ignore, bool useSpheres, float radius,
                                         bool ignoreTransparent) {
    const zarn::Vec3 start(from.x, from.y, from.z);
    // Not normalised: the vector runs from start to end, so its length carries how far the line
    // reaches.
    const zarn::Vec3 direction(to.x - from.x, to.y - from.y, to.z - from.z);
    auto* terrainCollider = zarn::geom::terrainBase != nullptr
                                ? static_cast<zarn::geom::IVectorCollider*>(
                                      zarn::geom::terrainBase->queryInterface(zarn::geom::IID_IVectorCollider))
                                : nullptr;
    // A missing terrain collider is reported but does not end the test; the objects can still
    // block the line.
    if (terrainCollider == nullptr) {
        reportAIAssertion(kGeometryPath, __LINE__, "terrainCollider", "Terrain doesn't implement IVectorCollider");
    } else {
        zarn::Vec3 normal, point;
        float movement = 0.0f, distance = 0.0f, travel = 0.0f;
        // The identity transform goes with a line given in world coordinates. The member is a
        // cached copy that may be null.
        const zarn::Mat4& identity = mIdentity != nullptr ? *mIdentity : zarn::Mat4::getIdentity();
        // A terrain hit settles the answer, so the object tests below run only when the ground
        // leaves the line free.
        if (terrainCollider->getDistanceToGeometry(false, identity, start, direction, normal, point, movement, distance,
                                                   travel, nullptr))
            return true;
    }
    zarn::world::IObjectManager* objects = zarn::world::objectManager;
    if (objects == nullptr) return false;
    if (useSpheres) {
        SphereExcludeFilter filter(ignore, ignoreTransparent);
        zarn::world::IObject* hit = nullptr;
        zarn::Vec3 position, normal;
        int index = 0;
        return objects->intersectLineWithSpheres(hit, position, normal, index, from, direction, &filter, nullptr,
                                                 radius);
    }
    RayCastStopPredicate stop(ignore, ignoreTransparent);
    unsigned int count = 1;
    return objects->raycast(from, direction, nullptr, &stop, &count);
}

// ---- Sense positions -------------------------------------------------------------------------

void QVEnvironment::pickRandomSensePosition(zarn::Pos3& world, zarn::Vec3& local, zarn::Pos3, IAIObject* object) {
    // Used when no point can be picked: the object's own position with a zero local offset, or the
    // world origin for a null object.
    auto fallback = [&] {
        world = object != nullptr ? object->getPosition() : zarn::Pos3(0.0f, 0.0f, 0.0f);
        local = zarn::Vec3(0.0f, 0.0f, 0.0f);
    };
    zarn::world::IObject* root = object != nullptr ? object->getObject() : nullptr;
    mObjects.clear();
    if (root != nullptr) {
        ICollisionPredicate collides;
        // The root is tested on its own because the walk starts at its children, through
        // firstChildOf, which also steps through a level-of-detail child.
        if (collides.predicate(root)) mObjects.push_back(root);
        for (zarn::world::IObject* child = firstChildOf(root); child != nullptr; child = child->getNextSibling())
            getAllChilds(child, mObjects, &collides);
    }
    if (mObjects.empty()) return fallback();
    const zarn::Mat4& rootTransformation = root->getAbsoluteTransformation();
    // A single part is taken directly, without using up a random number.
    zarn::world::IObject* part =
        mObjects.size() < 2 ? mObjects.front() : mObjects[roundedPick(unsigned(mObjects.size()))];
    zarn::geom::ICollisionMesh* mesh = zarn::world::getCollisionMesh(part, nullptr);
    if (mesh == nullptr) return fallback();
    // The level is a setting of the mesh itself, so it is remembered here and put back on the way
    // out; a return between the two would leave the mesh on the wrong level.
    const unsigned int lodBefore = mesh->getCollisionLod();
    // Selects the last level. The face and vertex counts must be read after this, as they are
    // taken from the selected level.
    mesh->setCollisionLod(mesh->getNumCollisionLods() - 1);
    const uint32_t faces = mesh->getFaceCount(), vertices = mesh->getVertexCount();
    zarn::Vec3 point;
    bool found = true;
    if (faces != 0 && mesh->getFaces() != nullptr && mesh->getVertices() != nullptr) {
        const zarn::geom::CollisionFace& face = mesh->getFaces()[roundedPick(faces)];
        float a = zarn::Rand.getUniform(), b = zarn::Rand.getUniform();
        // Folds a point from the far half of the parallelogram back into the triangle: a = 0.7 and
        // b = 0.6 sum to 1.3 and become 0.3 and 0.4. Without it, points could land beyond the edge
        // opposite the first corner.
        if (a + b > 1.0f) {
            a = 1.0f - a;
            b = 1.0f - b;
        }
        const zarn::geom::CollisionVertex* v = mesh->getVertices();
        // A face whose corner index lies past the vertex count is not read and leads to the
        // fallback.
        const bool inside = face.corner[0] < vertices && face.corner[1] < vertices && face.corner[2] < vertices;
        if (inside) {
            const zarn::Vec3 p0 = v[face.corner[0]].getPosition();
            const zarn::Vec3 e1 = v[face.corner[1]].getPosition() - p0, e2 = v[face.corner[2]].getPosition() - p0;
            // Starts at the first corner and goes a of the way along one edge and b along the
            // other.
            point = zarn::Vec3(p0.x + e1.x * a + e2.x * b, p0.y + e1.y * a + e2.y * b, p0.z + e1.z * a + e2.z * b);
        } else {
            found = false;
        }
    } else if (vertices != 0 && mesh->getVertices() != nullptr) {
        // A mesh with vertices but no usable faces still gives a point, namely one of its
        // vertices.
        point = mesh->getVertices()[roundedPick(vertices)].getPosition();
    } else {
        found = false;
    }
    if (found) {
        // The point is in the part's space, so the part's transform takes it to the world. The
        // root's transform then brings it back, making local relative to the whole object and not
        // to the part that was picked.
        const zarn::Vec3 w = zarn::pointOutOfRigid(part->getAbsoluteTransformation(), point);
        world = zarn::Pos3(w.x, w.y, w.z);
        local = zarn::pointIntoRigid(rootTransformation, w);
    }
    // Runs for success and failure alike, which is why the failed branches above only clear found.
    mesh->setCollisionLod(lodBefore);
    if (!found) fallback();
}

// On false, index and both positions are left as they were. On true, index can be handed to
// getSoldierSensePosition later to follow the same bone.
bool QVEnvironment::pickSoldierRandomSensePosition(zarn::Pos3& world, zarn::Vec3& local, IAIObject* soldier,
                                                   unsigned int& index) {
    zarn::world::IObject* o = nullptr;
    const zarn::world::SoldierFace* face = sensedSoldier(soldier, o);
    if (face == nullptr) return false;
    // Truncates where roundedPick rounds: with 5 bone states a draw of 0.7 gives 2.8 and so index
    // 2. sensedSoldier has already refused a count of zero.
    const unsigned int picked =
        static_cast<unsigned int>(zarn::Rand.getUniform() * float(face->getBoneStateCount() - 1));
    if (!getSoldierSensePosition(world, local, soldier, picked)) return false;
    index = picked;
    return true;
}

// Local is the bone's position in the soldier's space and world is that point through the
// soldier's absolute transform. The index is checked against the present count, since it may come
// from an earlier pick.
bool QVEnvironment::getSoldierSensePosition(zarn::Pos3& world, zarn::Vec3& local, IAIObject* soldier,
                                            unsigned int index) {
    zarn::world::IObject* o = nullptr;
    const zarn::world::SoldierFace* face = sensedSoldier(soldier, o);
    if (face == nullptr || index >= face->getBoneStateCount()) return false;
    local = face->getBoneStatePosition(index);
    const zarn::Vec3 p = zarn::pointOutOfRigid(o->getAbsoluteTransformation(), local);
    world = zarn::Pos3(p.x, p.y, p.z);
    return true;
}

// ---- The ground under a bot ------------------------------------------------------------------

bool QVEnvironment::getPathfindingHeightAndNormal(Bot* bot, float x, float z, float& height, zarn::Vec3& normal,
                                                  float& offset) {
    Information* own = bot != nullptr ? informationOf(bot->getCurrentEquipment()) : nullptr;
    const auto* physical = own != nullptr ? dynamic_cast<const IPIPhysical*>(own->getPlugIn(IPTPhysical)) : nullptr;
    // Without physical information about the bot's equipment there is no radius for the probe, so
    // the base class answers instead.
    if (physical == nullptr) return IAIEnvironment::getPathfindingHeightAndNormal(bot, x, z, height, normal, offset);
    const float d = physical->getSmallestRadius();
    offset = d;
    // The probe starts one radius above the equipment and reaches one radius below it: at height
    // 10 with radius 0.5 it covers 10.5 down to 9.5. Objects outside that span are not found.
    const zarn::Vec3 start(x, own->getPosition().y + d, z);
    const zarn::Vec3 down(0.0f, -2.0f * d, 0.0f);
    const bool soldier = own->isOfType(ITSoldier);
    bool onObject = false;
    float objectHeight = 0.0f;
    zarn::Vec3 objectNormal(0.0f, 1.0f, 0.0f);
    for (const unsigned int handle : bot->getObjectsPotentiallyBelowBot()) {
        Information* below = informationOf(handle);
        AIObject* ai = below != nullptr ? below->getAIObject() : nullptr;
        zarn::world::IObject* world = ai != nullptr ? ai->getObject() : nullptr;
        zarn::geom::ICollisionMesh* mesh = world != nullptr ? zarn::world::getCollisionMesh(world, nullptr) : nullptr;
        auto* collider =
            mesh != nullptr
                ? static_cast<zarn::geom::IVectorCollider*>(mesh->queryInterface(zarn::geom::IID_IVectorCollider))
                : nullptr;
        // Covers each gap in the chain above, from a lost record to a mesh that cannot collide
        // with a line. Past this point world is known to be set.
        if (collider == nullptr) continue;
        zarn::Vec3 hitNormal, hitPoint;
        float movement = 0.0f, distance = 0.0f, travel = 0.0f;
        // Starts at -1, which is not the skipped material, so a hit that reports no material still
        // counts.
        int material = -1;
        if (!collider->getDistanceToGeometry(false, world->getAbsoluteTransformation(), start, down, hitNormal,
                                             hitPoint, movement, distance, travel, &material))
            continue;
        // For a bot that is not a soldier this passes over the whole object, not just the face,
        // and the search goes on with the next one.
        if (!soldier && material == kVehicleSkipMaterial) continue;
        onObject = true;
        objectHeight = hitPoint.y;
        objectNormal = hitNormal;
        // The first hit in the order of the bot's list wins; it is not compared with later
        // objects, which might be higher.
        break;
    }
    zarn::Vec3 groundNormal;
    const float ground = getHeightAndNormal(x, z, groundNormal);
    // The terrain wins only when strictly higher. With an object at 10.2, ground at 10.0 gives
    // 10.2 and true, ground at 10.4 gives 10.4 and false, and equal heights go to the object.
    if (onObject && !(ground > objectHeight)) {
        height = objectHeight;
        normal = objectNormal;
        return true;
    }
    height = ground;
    normal = groundNormal;
    return false;
}

// Finds the height of a cover plane's triangle at a point seen from above. False means the point
// lies outside the triangle or an argument is null, and height is then untouched.
bool QVEnvironment::getPathfindingPlaneProjection(const zarn::Vec2& xz, float y, Information* info, IPICover* cover,
                                                  int plane, float& height) {
    if (info == nullptr || cover == nullptr) return false;
    const zarn::Mat4& m = info->getTransformation();
    zarn::Vec3 c[3];
    // The corners are stored in the object's space; the record's transformation puts them where
    // the record has the object.
    for (int i = 0; i < 3; ++i) c[i] = zarn::pointOutOfRigid(m, cover->getPathfindingPlaneCorner(plane, i));
    for (int i = 0; i < 3; ++i) {
        const zarn::Vec3& a = c[i];
        const zarn::Vec3 e = c[(i + 1) % 3] - a;
        // The edge turned a quarter in the xz plane, pointing outwards for corners that run from
        // +x towards +z, such as (0,0), (4,0), (0,4) in x and z. The outcome rests on that order.
        zarn::Vec2 n(e.z, -e.x);
        const float length = std::sqrt(n.x * n.x + n.y * n.y);
        // An edge with no horizontal length keeps its zero vector, which avoids a division by zero
        // and lets the edge reject nothing.
        if (length > 0.0f) n = zarn::Vec2(n.x / length, n.y / length);
        // For the triangle above, the point (1,1) gives -1 at the first edge and stays, while
        // (-1,1) gives 1 at the third and is refused. A point exactly on an edge gives 0 and
        // counts as inside.
        if ((xz.x - a.x) * n.x + (xz.y - a.z) * n.y > 0.0f) return false;
    }
    // A nearly level triangle takes the first corner's height: corners at 5.0, 5.05 and 4.95 give
    // 5.0.
    if (std::fabs(c[1].y - c[0].y) < 0.1f && std::fabs(c[2].y - c[0].y) < 0.1f) {
        height = c[0].y;
        return true;
    }
    const zarn::Vec3 n = zarn::normalisedByEngineRule(zarn::crossProduct(c[2] - c[0], c[1] - c[0]));
    const zarn::Vec3 r(xz.x - c[0].x, y - c[0].y, xz.y - c[0].z);
    // Moves y down by the vertical gap to the plane. With corners (0,0,0), (4,0,0), (0,2,4) the
    // unscaled normal is (0,16,-8); for x = 1, z = 1, y = 3 the gap is 40 / 16 = 2.5 and the
    // height 0.5. The normal's length cancels out.
    height = y - (n.x * r.x + n.y * r.y + n.z * r.z) / n.y;
    return true;
}

}  // namespace vosk::qv::ai
