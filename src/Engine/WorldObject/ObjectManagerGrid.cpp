// The object manager's spatial grid: grid lists, culler entries, the per-step refresh, the
// sphere, frustum and direction queries, and the terrain lighting of static objects.
#include <algorithm>
#include <cmath>
#include <limits>

#include "AI/IAIMain.h"
#include "Engine/Core/Debug.h"
#include "Engine/Geom/IGeometry.h"
#include "Engine/Geom/IVectorCollider.h"
#include "Engine/Geom/TerrainBase.h"
#include "Engine/RendMisc/IRenderView.h"
#include "Engine/WorldObject/CullerPlanes.h"
#include "Engine/WorldObject/EffectBundleLod.h"
#include "Engine/WorldObject/ILodObject.h"
#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldObject/IObjectTemplate.h"
#include "Engine/WorldObject/ObjectManager.h"
#include "Engine/WorldObject/ObjectUtils.h"

namespace vosk::zarn::world {

namespace {
// Objects are kept in id maps split by collision and motion, while their bounding spheres sit in
// cullers that answer the spatial queries. Joining the grid fills the maps alone;
// updateObjectsInGrid later creates, moves or drops the culler entries. The handle stored on an
// object tells whether it has an entry, and OFIsInDynamicCuller tells which culler holds it.
// Sphere and frustum queries take objects from a static and a dynamic culler, then append
// descendants unless the predicate asks for root objects; the direction query returns culler
// candidates without expanding them. Separately, static objects get a light intensity sampled from
// the terrain.
constexpr const char* kManagerSource = "Engine/WorldObject/ObjectManager";
// Either flag makes an existing culler entry stale. The static queue clears both once it handles
// them; refreshDynamicEntries tests them but leaves them set.
constexpr uint32_t kChangeFlags = OFBoundingRadiusChanged | OFPositionChanged;
// Compared with template class ids in refreshTerrainSampling, where a first child of this class
// ends the search for a LOD object.
constexpr uint32_t kPlayerControlTemplate = 50370;

// Elements 12 to 14 hold the translation, so this is the object's world position.
Vec3 translationOf(IObject* object) {
    const Mat4& m = object->getAbsoluteTransformation();
    return Vec3(m[12], m[13], m[14]);
}

// A null predicate counts as "no", so queries without one also return descendants.
bool wantsRootsOnly(ObjectPredicator* predicate) {
    return predicate != nullptr && (predicate->getFlags() & OFIsRootParent) != 0;
}

void tellAI(IObject* object) {
    if (qv::ai::IAIMain::instance == nullptr) return;
    if (qv::ai::IAIObject* ai = object->getAIObject()) qv::ai::IAIMain::instance->updateAIObject(ai);
}

// Appends the descendants of the objects out[first .. count) that have children.
void expandChildren(std::vector<IObject*>& out, size_t first, ObjectPredicator* predicate) {
    // The count is fixed before the loop because addChildObjects appends to the same vector;
    // without it, appended children would be expanded again. Access goes by index since an append
    // may reallocate the storage.
    const size_t count = out.size();
    for (size_t i = first; i < count; ++i) {
        IObject* object = out[i];
        if ((object->getFlags() & OFHasChildren) == 0) continue;
        if (IObject* child = object->getChild()) addChildObjects(child, out, predicate);
    }
}

IObject* findInGrid(const ObjectMap& grid, unsigned id) {
    auto it = grid.find(id);
    return it == grid.end() ? nullptr : it->second;
}
}  // namespace

// ---- Set-up ---------------------------------------------------------------------------------

void ObjectManager::initGrid(const Vec2& min, const Vec2& max, int, const Vec3&) {
    const float sizeX = max.x - min.x;
    const float sizeZ = max.y - min.y;
    const Vec3 centre(min.x + sizeX / 2.0f, 0.0f, min.y + sizeZ / 2.0f);
    // A non-square area is logged and still built: the radius uses both sides, while the quarter
    // size handed to the trees comes from sizeX.
    if (sizeX != sizeZ) streamError() << "grid not sqr";
    // Half the diagonal plus a margin of half the width, capped at 1000. A 2048 by 2048 area gives
    // about 1448 + 1000 = 2448; a 1000 by 1000 area gives about 707 + 500 = 1207.
    const float radius = std::sqrt(sizeX * sizeX + sizeZ * sizeZ) / 2.0f + std::min(sizeX / 2.0f, 1000.0f);
    // The trees are split down to 32 units: a radius beyond this would take millions of nodes
    // (an empty world's corners, or a mistyped script line), so the grid stays as it was.
    if (!std::isfinite(centre.x) || !std::isfinite(centre.z) || !(radius <= MaxGridRadius)) {
        // A NaN radius ends here too, because the test is written as a negated <= and a comparison
        // with NaN is false.
        streamWarning() << "initGrid: grid too large (radius " << radius << "), the grid is left as it was";
        return;
    }
    streamDebug() << "initQuadTreeCuller(). mid:" << centre.x << "/" << centre.y << "/" << centre.z
                  << " radius:" << radius;
    // The two dynamic cullers get their trees here; the static ones are not set up by this call.
    for (ICuller* culler : {mDynamicCuller, mNoCollisionDynamicCuller})
        if (culler) culler->initQuadTree(centre, sizeX * 0.25f, 32.0f, radius);
}

// ---- Grid membership ------------------------------------------------------------------------

void ObjectManager::addObjectToGrid(IObject* object) {
    if (object == nullptr) return;
    const uint32_t flags = object->getFlags();
    // A non-root object is reported but still entered in the maps. The refresh then gives it no
    // culler entry for as long as it lacks OFIsRootParent.
    if ((flags & OFIsRootParent) == 0) {
        IObjectTemplate* t = object->getTemplate();
        streamError() << "Tried to add a non root parent object to the grid: " << (t ? t->getName() : std::string());
    }
    const bool dynamic = (flags & OFIsDynamic) != 0;
    // The flags choose the maps, and removeObjectFromGrid chooses by the same flags again.
    // OFHasCollision and OFIsDynamic must therefore not change while the object is in the grid, or
    // its pointer stays behind in a map. An id that is already present keeps its first object.
    if (flags & OFHasCollision) {
        mGridObjects.emplace(object->getId(), object);
        if (dynamic) mGridDynamicObjects.emplace(object->getId(), object);
    } else {
        mNoCollisionGridObjects.emplace(object->getId(), object);
        if (dynamic) mNoCollisionGridDynamicObjects.emplace(object->getId(), object);
    }
}

void ObjectManager::removeObjectFromGrid(IObject* object) {
    if (object == nullptr) return;
    // The culler holds a raw pointer to the object, so its entry has to go as well, or later
    // queries would still return the object.
    removeCullerEntry(object);
    const uint32_t flags = object->getFlags();
    const bool dynamic = (flags & OFIsDynamic) != 0;
    if (flags & OFHasCollision) {
        mGridObjects.erase(object->getId());
        if (dynamic) mGridDynamicObjects.erase(object->getId());
    } else {
        mNoCollisionGridObjects.erase(object->getId());
        if (dynamic) mNoCollisionGridDynamicObjects.erase(object->getId());
    }
}

IObject* ObjectManager::getObjectFromGrid(unsigned id) { return findInGrid(mGridObjects, id); }

IObject* ObjectManager::getObjectFromNoCollisionGrid(unsigned id) { return findInGrid(mNoCollisionGridObjects, id); }

// ---- Culler entries -------------------------------------------------------------------------

ICuller* ObjectManager::cullerFor(uint32_t flags) const {
    // The choice follows where the entry lives, not whether the object moves: static objects added
    // after the static culler was optimized live in a dynamic culler. Testing OFIsDynamic here
    // would send their updates and removals to the wrong culler.
    const bool dynamic = (flags & OFIsInDynamicCuller) != 0;
    if (flags & OFHasCollision) return dynamic ? mDynamicCuller : mStaticCuller;
    return dynamic ? mNoCollisionDynamicCuller : mNoCollisionCuller;
}

void ObjectManager::addCullerEntry(IObject* object) {
    if (object->getCullerHandle() != 0)
        Debug::constdebug(DTAssert, kManagerSource, 521, "id == 0")
            << "Try to create a culler object that already is in the culler";
    // Once the static culler has been optimized it takes no new entries, so late static objects
    // join the moving ones. The flag written here is what cullerFor relies on for the life of the
    // entry.
    if (mStaticCullerOptimized || (object->getFlags() & OFIsDynamic) != 0) {
        object->updateFlags(OFIsInDynamicCuller, 0);
    } else {
        object->updateFlags(0, OFIsInDynamicCuller);
        geom::IGeometry* g = object->getGeometry();
        auto* scaleable = g ? static_cast<geom::IScaleable*>(g->queryInterface(geom::IID_IScaleable)) : nullptr;
        // A scaled geometry has its radius marked dirty before getBoundingRadius is called for the
        // new entry below.
        if (scaleable != nullptr && !(scaleable->getScale() == Vec3(1.0f, 1.0f, 1.0f)))
            object->updateFlags(OFBoundingRadiusDirty, 0);
    }
    // The flags are fetched again because the branches above have just changed
    // OFIsInDynamicCuller.
    ICuller* culler = cullerFor(object->getFlags());
    // Without a culler the handle stays 0, which the rest of the code reads as "no entry".
    if (culler == nullptr) return;
    const Vec3 position = translationOf(object);
    const float radius = object->getBoundingRadius();
    // The object pointer itself is the culler's payload. The returned handle is the key for later
    // updates and removal, so it must be stored.
    object->setCullerHandle(culler->createObject(position, radius, reinterpret_cast<CullerObject>(object)));
}

void ObjectManager::updateCullerEntry(IObject* object) {
    if (object->getCullerHandle() == 0)
        Debug::constdebug(DTAssert, kManagerSource, 593, "cullerId != 0")
            << "Try to update a culler object that has cullerId 0";
    ICuller* culler = cullerFor(object->getFlags());
    if (culler == nullptr) return;
    const Vec3 position = translationOf(object);
    const CullerHandle handle = culler->updateObject(object->getCullerHandle(), position, boundingRadiusOf(object));
    // An update may hand back a different handle, which must replace the old one or the next
    // update or removal would use a stale key. CullerUnchanged means the stored handle still
    // holds.
    if (handle != CullerUnchanged) object->setCullerHandle(handle);
}

void ObjectManager::removeCullerEntry(IObject* object) {
    const CullerHandle handle = object->getCullerHandle();
    // Objects without an entry are passed over, so the refresh can call this in each step for
    // disabled objects.
    if (handle == 0) return;
    // The culler is looked up from flags read before OFIsInDynamicCuller is cleared; with the bit
    // already gone, the handle would go to the static culler.
    const uint32_t flags = object->getFlags();
    if (ICuller* culler = cullerFor(flags)) culler->destroyObject(handle);
    if (flags & OFIsInDynamicCuller) object->updateFlags(0, OFIsInDynamicCuller);
    object->setCullerHandle(0);
}

// ---- Per-step refresh -----------------------------------------------------------------------

void ObjectManager::refreshDynamicEntries(ObjectMap& objects) {
    for (auto& [id, object] : objects) {
        // Disabled and non-root objects lose their entry. Visible ones are refreshed even without
        // a change flag, and the others keep the entry they have. The map itself is not altered,
        // so the iteration stays valid.
        const uint32_t flags = object->getFlags();
        if ((flags & OFIsDisabled) != 0 || (flags & OFIsRootParent) == 0) {
            removeCullerEntry(object);
        } else if (flags & (kChangeFlags | OFIsVisible)) {
            if (object->getCullerHandle() != 0)
                updateCullerEntry(object);
            else
                addCullerEntry(object);
        }
    }
}

void ObjectManager::updateObjectsInGrid() {
    // Static objects queued for their entry.
    for (size_t i = 0; i < mGridRefreshQueue.size(); ++i) {
        IObject* object = mGridRefreshQueue[i];
        if (object == nullptr) continue;
        const uint32_t flags = object->getFlags();
        // An entry requires that the object is in the grid, is a root and is enabled. A queued
        // object that fails any of these loses the entry it may have.
        if ((flags & OFIsInGrid) && (flags & OFIsRootParent) && !(flags & OFIsDisabled)) {
            // An object that already has an entry and has not moved or changed its radius needs no
            // work, so queuing it twice does no harm.
            if (object->getCullerHandle() == 0 || (flags & kChangeFlags) != 0) {
                object->updateFlags(0, kChangeFlags);
                if (object->getCullerHandle() != 0)
                    updateCullerEntry(object);
                else
                    addCullerEntry(object);
                tellAI(object);
            }
        } else if (object->getCullerHandle() != 0) {
            removeCullerEntry(object);
        }
    }
    // This runs once, after the first queue has been entered, so the static culler is optimized
    // with those objects inside. From then on addCullerEntry sends new static objects to the
    // dynamic cullers, those without collision included.
    if (!mStaticCullerOptimized) {
        mStaticCullerOptimized = true;
        if (mStaticCuller) mStaticCuller->optimize();
    }
    mGridRefreshQueue.clear();

    refreshDynamicEntries(mGridDynamicObjects);

    // The AI is told in a second pass, after the culler entries of all these objects are up to
    // date. The condition matches the one that refreshed the entries. Dynamic objects without
    // collision are refreshed below but not reported.
    for (auto& [id, object] : mGridDynamicObjects) {
        const uint32_t flags = object->getFlags();
        if ((flags & OFIsDisabled) == 0 && (flags & OFIsRootParent) != 0 && (flags & (kChangeFlags | OFIsVisible)))
            tellAI(object);
    }

    refreshDynamicEntries(mNoCollisionGridDynamicObjects);
}

// ---- Sphere query ---------------------------------------------------------------------------

void ObjectManager::getObjectsFromGrid(const Pos3& centre, float radius, std::vector<IObject*>& out,
                                       ObjectPredicator* predicate) {
    // Old contents are dropped. Only the two collision cullers are searched, so objects without
    // collision do not appear in the result.
    out.clear();
    const Vec3 c(centre.x, centre.y, centre.z);
    if (mStaticCuller) mStaticCuller->getObjects(c, radius, out, predicate);
    if (mDynamicCuller) mDynamicCuller->getObjects(c, radius, out, predicate);
    if (wantsRootsOnly(predicate)) return;
    expandChildren(out, 0, predicate);
}

void ObjectManager::appendGetObjectsFromGrid(const Pos3& centre, float radius, std::vector<IObject*>& out,
                                             ObjectPredicator* predicate) {
    streamError() << "staticCuller doesn't support this, Do not use it.";
    // Marks where the caller's own entries end, so that only objects found by this call are
    // expanded.
    const size_t first = out.size();
    const Vec3 c(centre.x, centre.y, centre.z);
    if (mStaticCuller) mStaticCuller->appendGetObjects(c, radius, out, predicate);
    if (mDynamicCuller) mDynamicCuller->appendGetObjects(c, radius, out, predicate);
    if (wantsRootsOnly(predicate)) return;
    expandChildren(out, first, predicate);
}

void ObjectManager::clearGetObjectsFromGrid() {
    if (mDynamicCuller) mDynamicCuller->clearGetObjects();
}

// ---- Frustum query --------------------------------------------------------------------------

void ObjectManager::getObjectsFromGrid(const Frustum& frustum, std::vector<IObject*>& out, ObjectPredicator* predicate,
                                       bool testPartial, float) {
    frustumQuery(mStaticCuller, mDynamicCuller, frustum, out, predicate, testPartial);
}

void ObjectManager::getNoCollisionObjectsFromGrid(const Frustum& frustum, std::vector<IObject*>& out,
                                                  ObjectPredicator* predicate, bool testPartial, float) {
    frustumQuery(mNoCollisionCuller, mNoCollisionDynamicCuller, frustum, out, predicate, testPartial);
}

void ObjectManager::frustumQuery(ICuller* staticCuller, ICuller* dynamicCuller, const Frustum& frustum,
                                 std::vector<IObject*>& out, ObjectPredicator* predicate, bool testPartial) {
    // Both lists are members reused between queries. A predicate that started another frustum
    // query would clear them while they are in use.
    mInsideList.clear();
    mPartialList.clear();
    if (staticCuller) staticCuller->getObjects(frustum, mInsideList, mPartialList, predicate);
    if (dynamicCuller) dynamicCuller->getObjects(frustum, mInsideList, mPartialList, predicate);

    // Objects crossing the boundary: their spheres against the six planes.
    static constexpr int everyPlane[6] = {0, 1, 2, 3, 4, 5};
    const CullerPlanes<6> planes(frustum, everyPlane);
    for (IObject* object : mPartialList) {
        // Without testPartial, boundary objects are accepted as they are, which is cheaper but
        // lets in some that lie just outside.
        if (testPartial) {
            const Vec3 p = translationOf(object);
            if (planes.side(p.x, p.y, p.z, object->getBoundingRadius()) == CullerPlanes<6>::Outside) continue;
        }
        mInsideList.push_back(object);
    }
    // A roots-only query ends here, so neither the size culling nor the child expansion below
    // applies to it.
    if (wantsRootsOnly(predicate)) {
        out.swap(mInsideList);  // the next query clears what `out` held
        return;
    }

    // Size culling: objects too small to be seen from the viewpoint are dropped. Without a
    // render view nothing is dropped.
    rend::IRenderView* view = rend::renderView;
    float viewDistance = 0, k = 0;
    if (view != nullptr) {
        viewDistance = view->getViewDistance();
        const float a = view->getFieldOfView() / 2.0f;
        // The trigonometry reduces to 160 / tan²(a), with a as half the field of view in radians.
        // A 90 degree view gives tan(a) = 1 and k = 160; a narrower view raises k, so small
        // objects stay in the result from farther away.
        k = 16.0f * 10.0f * std::cos(a) / (std::tan(a) * std::sin(a));
    }
    const Vec3 eye(frustum.mMatrix[12], frustum.mMatrix[13], frustum.mMatrix[14]);
    out.clear();
    for (IObject* object : mInsideList) {
        if (view != nullptr) {
            const float s = (eye - translationOf(object)).getMagnitudeSqr();
            IObjectTemplate* t = object->getTemplate();
            // Effect bundles are judged by their own LOD distance in place of the radius tests.
            if (t != nullptr && t->getClassID() == CID_EffectBundleTemplate) {
                // Without the effect classes there is no distance to compare.
                void* bundle = t->queryImplementation(CID_EffectBundleTemplate);
                // A missing bundle gives 0, so the object is dropped at any distance above zero. A
                // missing distance function gives infinity, which no squared distance exceeds, so
                // the object is kept.
                const float lod = bundle == nullptr                    ? 0.0f
                                  : effectBundleLodDistance != nullptr ? effectBundleLodDistance(bundle)
                                                                       : std::numeric_limits<float>::infinity();
                if (lod * lod < s) continue;
            } else {
                const float r = object->getBoundingRadius() * (t ? t->getCullRadiusScale() : 1.0f);
                // Drops spheres lying wholly beyond the view distance: radius 10 and view distance
                // 500 keep objects up to 510 units away. Both sides are squared to avoid a root.
                const float reach = r + viewDistance;
                if (reach * reach < s) continue;
                // With k = 160 the limit is about 22.4 times the radius: radius 10 is dropped
                // beyond about 224 units. Radius 1 would go at 22 units, but the second condition
                // keeps everything within 100 units.
                if (s > 3.14159265f * r * r * k && s > 10000.0f) continue;
            }
        }
        // Children follow their parent without a frustum or size test of their own, and a dropped
        // parent takes its whole subtree with it.
        out.push_back(object);
        if ((object->getFlags() & OFHasChildren) != 0)
            if (IObject* child = object->getChild()) addChildObjects(child, out, predicate);
    }
}

// ---- Direction query ------------------------------------------------------------------------

void ObjectManager::gatherRayCandidates(const Pos3& start, const Vec3& ray) {
    // Fills the shared candidate list with key and object pairs, unsorted. The segment tests use
    // the same list, so a caller must be done with it before another gather starts.
    mRayCandidates.clear();
    if (mStaticCuller) mStaticCuller->getObjects(start, ray, mRayCandidates);
    if (mDynamicCuller) mDynamicCuller->getObjects(start, ray, mRayCandidates);
}

void ObjectManager::getObjectsFromGrid(const Pos3& start, const Vec3& ray, std::vector<IObject*>& out,
                                       ObjectPredicator* predicate, bool exact) {
    gatherRayCandidates(start, ray);
    // The order matters most in exact mode, where the first hit ends the search.
    std::sort(mRayCandidates.begin(), mRayCandidates.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    out.clear();
    out.reserve(mRayCandidates.size());
    const Vec3 from(start.x, start.y, start.z);
    for (const auto& [key, object] : mRayCandidates) {
        if (predicate != nullptr && !predicate->predicate(object)) continue;
        geom::IGeometry* g = getGeometry(object, nullptr);
        if (g == nullptr) continue;
        // Without exact, each accepted candidate that has a geometry is returned, in key order.
        // With it, the geometry itself is tested and the result holds at most one object.
        if (!exact) {
            out.push_back(object);
            continue;
        }
        auto* collider = static_cast<geom::IVectorCollider*>(g->queryInterface(geom::IID_IVectorCollider));
        Vec3 normal, position;
        float f1 = 0, f2 = 0, f3 = 0;
        if (collider != nullptr && collider->getDistanceToGeometry(false, object->getAbsoluteTransformation(), from,
                                                                   ray, normal, position, f1, f2, f3, nullptr)) {
            out.push_back(object);
            break;
        }
    }
    mRayCandidates.clear();
}

// ---- Terrain lighting -----------------------------------------------------------------------

float ObjectManager::getObjectIntensity(IObject* object) {
    Vec3 position = translationOf(object);
    // Without a terrain the value is 255, the same that oversized objects receive below.
    return geom::terrainBase ? geom::terrainBase->getIntensity(position) : 255.0f;
}

void ObjectManager::calcObjectIntensityRecursive(IObject* object) {
    if (geom::IGeometry* g = object->getGeometry()) {
        const LocalBoundingBox& box = g->getBoundingBox();
        const Vec3 limit = geom::terrainBase ? geom::terrainBase->getShadowStaticObjectsCullBox() : Vec3(0, 0, 0);
        const Vec3 extent = box.max - box.min;
        // A geometry that fits the limit on all three axes gets one sample taken at its position;
        // a larger one gets 255. With a limit of 20 per axis, a 30 by 10 by 10 box fails on x.
        // Without a terrain both branches give 255.
        if (extent.x <= limit.x && extent.y <= limit.y && extent.z <= limit.z)
            g->setIntensity(getObjectIntensity(object), -1.0f);
        else
            g->setIntensity(255.0f, -1.0f);
    }
    // Each child is measured by its own box, so a small part of a large object can still be
    // sampled.
    for (IObject* child = object->getChild(); child != nullptr; child = child->getNextSibling())
        calcObjectIntensityRecursive(child);
}

// Gives one value to the whole subtree, with no size test and no terrain sample.
void ObjectManager::setIntensityObjectGeometry(IObject* object, float value) {
    if (geom::IGeometry* g = object->getGeometry()) g->setIntensity(value, -1.0f);
    for (IObject* child = object->getChild(); child != nullptr; child = child->getNextSibling())
        setIntensityObjectGeometry(child, value);
}

void ObjectManager::refreshTerrainSampling() {
    // Without a terrain there is no light to sample.
    if (mRegisteredObjects.empty() || geom::terrainBase == nullptr) return;
    for (auto& [id, object] : mRegisteredObjects) {
        const uint32_t flags = object->getFlags();
        // Children are skipped here because the recursion from their root reaches them.
        if ((flags & OFIsRootParent) == 0 || (flags & OFIsDynamic) != 0) continue;
        IObject* lod = nullptr;
        if (IObject* c = object->getChild()) {
            // An enabled first child is checked itself, then its following siblings, then its own
            // children. A disabled one is passed over together with its children, and only its
            // siblings are searched.
            if ((c->getFlags() & OFIsDisabled) == 0) {
                IObjectTemplate* t = c->getTemplate();
                const uint32_t classId = t ? t->getClassID() : 0;
                if (classId == CID_LodObjectTemplate) {
                    lod = c;
                } else if (classId != kPlayerControlTemplate) {
                    lod =
                        internalFindFirstChildOfCID(c->getNextSibling(), CID_LodObjectTemplate, kPlayerControlTemplate);
                    if (lod == nullptr)
                        lod = internalFindFirstChildOfCID(c->getChild(), CID_LodObjectTemplate, kPlayerControlTemplate);
                }
            } else {
                lod = internalFindFirstChildOfCID(c->getNextSibling(), CID_LodObjectTemplate, kPlayerControlTemplate);
            }
        }
        auto* levels = lod ? static_cast<ILodObject*>(lod->queryInterface(IID_ILodObject)) : nullptr;
        if (levels != nullptr) {
            // When LOD levels exist, they alone are lit, each with its subtree; the other parts of
            // the object keep their intensity.
            for (IObject* level : levels->getLodChilds()) calcObjectIntensityRecursive(level);
        } else {
            calcObjectIntensityRecursive(object);
        }
    }
}

void ObjectManager::getSamplePoints(const Vec3& direction, const Vec3& origin, float distance, std::vector<Vec3>& out) {
    // Points are appended to what the caller passed in. Their offset from the origin is the
    // direction scaled by 1.1 times the distance: a unit direction and distance 10 give 11 units.
    Vec3 v = direction;
    v *= distance * 1.1f;
    for (int i = 0; i < 5; ++i) {
        // Turns the offset about the vertical axis in steps of 9 degrees, from -22.5 at i = 0 to
        // 13.5 at i = 4. The height component is unchanged.
        const float theta = (-22.5f + 9.0f * static_cast<float>(i)) * 3.14159265f / 180.0f;
        const float c = std::cos(theta), s = std::sin(theta);
        out.push_back(origin + Vec3(v.x * c + v.z * s, v.y, v.z * c - v.x * s));
    }
}

}  // namespace vosk::zarn::world
