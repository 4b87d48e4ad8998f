#include "Engine/Geom/Module/NullTerrain.h"

#include "Engine/Core/ClassManager.h"

namespace vosk::zarn::geom {

namespace {
// Handed out by non-const reference and shared by all null terrains: a value written through one
// shows in the others.
Vec3 sNullShadowAmbient(0.0f, 0.0f, 0.0f);
Vec3 sNullShadowCullBox(0.0f, 0.0f, 0.0f);
}  // namespace

IBase* NullTerrain::create(uint32_t iid, IBase* outer) { return createInstanceOf<NullTerrain>(iid, outer); }

IBase* NullTerrain::queryInterface(uint32_t iid) const {
    auto* self = const_cast<NullTerrain*>(this);
    // IBase is reached through ITerrain because the class also derives from IVectorCollider; a
    // fixed path gives the same pointer each time.
    if (iid == IID_IBase || iid == IID_ITerrain) return static_cast<ITerrain*>(self);
    if (iid == IID_IVectorCollider) return static_cast<IVectorCollider*>(self);
    return nullptr;
}

Vec3& NullTerrain::getShadowAmbient() { return sNullShadowAmbient; }
Vec3& NullTerrain::getShadowStaticObjectsCullBox() { return sNullShadowCullBox; }

bool NullTerrain::getDistanceToGeometry(bool, const Mat4&, const Vec3& position, const Vec3& movement, Vec3& hitNormal,
                                        Vec3& hitPoint, float& normalMovement, float& planeDistance, float& travelValue,
                                        int*) const {
    // Only the starting height is tested. With the ground at 0, a position at -2 moving down by 1
    // hits at height 0 with both distances -2.
    const float h = position.y - groundHeight;
    planeDistance = h;
    travelValue = h;
    if (h > 0.0f) return false;
    hitNormal = Vec3(0.0f, 1.0f, 0.0f);
    hitPoint = Vec3(position.x, groundHeight, position.z);
    normalMovement = movement.y;
    // Level or rising movement is no hit, so something below the ground can still move out.
    return static_cast<double>(normalMovement) < -0.00001;
}

IBase* NullHeightMap::create(uint32_t iid, IBase* outer) { return createInstanceOf<NullHeightMap>(iid, outer); }

IBase* NullHeightMap::queryInterface(uint32_t iid) const {
    if (iid == IID_IBase || iid == IID_IHeightMap) return static_cast<IHeightMap*>(const_cast<NullHeightMap*>(this));
    return nullptr;
}

ITerrain* setTerrainBase(ITerrain* terrain) {
    // Reinstalling the current terrain changes neither its references nor the count.
    if (terrain != nullptr && terrain == terrainBase) return terrainBase;
    ITerrain* previous = terrainBase;
    terrainBase = nullptr;
    ++terrainBaseChanges;
    if (terrain != nullptr) {
        terrain->addRef();
        terrainBase = terrain;
    } else if (classManager != nullptr) {
        terrainBase = static_cast<ITerrain*>(classManager->createInstance(CID_NullTerrain, IID_ITerrain, nullptr));
    }
    // Released last, when the slot already holds the replacement, so the slot never points to a
    // terrain being destroyed.
    if (previous != nullptr) previous->release();
    return terrainBase;
}

void releaseTerrainBase() {
    ITerrain* previous = terrainBase;
    // Cleared before the release for the same reason.
    terrainBase = nullptr;
    ++terrainBaseChanges;
    if (previous != nullptr) previous->release();
}

}  // namespace vosk::zarn::geom
