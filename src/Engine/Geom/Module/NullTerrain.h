#pragma once
// The stand-ins used while no level terrain or height map exists: flat ground at height 10 with
// no material and no water surface, and a height map without samples; the installation of the
// global terrain.
#include "Engine/Geom/IHeightMap.h"
#include "Engine/Geom/IVectorCollider.h"
#include "Engine/Geom/TerrainBase.h"

namespace vosk::zarn::geom {

class NullTerrain final : public ITerrain, public IVectorCollider, public RefCounted {
public:
    static constexpr float groundHeight = 10.0f;

    static IBase* create(uint32_t iid, IBase* outer);

    int32_t addRef() override { return doAddRef(); }
    int32_t release() override { return doRelease(); }
    IBase* queryInterface(uint32_t iid) const override;

    float getSizeX() const override { return -1.0f; }
    float getSizeZ() const override { return -1.0f; }
    void setDebugRLEenabled(bool) override {}
    bool getDebugRLEenabled() override { return false; }
    void setShadowAmbient(Vec3&) override {}
    Vec3& getShadowAmbient() override;
    void setShadowBorderFadeTime(float) override {}
    float getShadowBorderFadeTime() override { return 0.0f; }
    void setShadowSamplingCullY(float) override {}
    float getShadowSamplingCullY() override { return 0.0f; }
    void* getWaterPatches() override { return nullptr; }
    void setShadowStaticObjectsCullBox(Vec3&) override {}
    Vec3& getShadowStaticObjectsCullBox() override;
    float getIntensity(Vec3&) override { return 0.0f; }
    float getHeight(float, float) const override { return groundHeight; }
    float getAltitude(const Pos3& position) const override { return position.y - groundHeight; }
    int getMaterial(float, float) const override { return 0; }
    void getNormal(float, float, Vec3& normal) const override { normal = Vec3(0.0f, 1.0f, 0.0f); }
    float getHeightAndNormal(float, float, Vec3& normal) const override {
        normal = Vec3(0.0f, 1.0f, 0.0f);
        return groundHeight;
    }
    float getSlope(float, float) const override { return 0.0f; }
    float getWaterLevel(float, float) const override { return mWaterLevel; }
    void setWaterLevel(float level) override { mWaterLevel = level; }
    bool getWaterVisible() override { return false; }
    float getXZScale() const override { return 0.0f; }
    void setLightVector(const Vec3&) override {}
    void getShadowCells(rend::IRenderView*, rend::IRenderView*, std::vector<unsigned>&) override {}
    void drawShadowCells(const std::vector<unsigned>&, rend::IRenderView*, IRenderContext*) override {}
    void drawLowestLod(rend::IRenderView*, IRenderContext*, unsigned) override {}
    void drawWater(rend::IRenderView*, IRenderContext*) override {}

    // The plane y = 10: a contact only for a start at or below it moving down.
    bool getDistanceToGeometry(bool twoSided, const Mat4& transform, const Vec3& position, const Vec3& movement,
                               Vec3& hitNormal, Vec3& hitPoint, float& normalMovement, float& planeDistance,
                               float& travelValue, int* material) const override;

private:
    float mWaterLevel = 70.0f;
};

class NullHeightMap final : public IHeightMap, public RefCounted {
public:
    static IBase* create(uint32_t iid, IBase* outer);

    int32_t addRef() override { return doAddRef(); }
    int32_t release() override { return doRelease(); }
    IBase* queryInterface(uint32_t iid) const override;

    void clear() override {}
    bool intersectRay(const Vec3&, const Vec3&, const Vec3&, Vec3&) const override { return false; }
    int32_t getSizeX() const override { return -1; }
    int32_t getSizeZ() const override { return -1; }
    int getHeight(int, int) const override { return -1; }
    const uint16_t* getDataPtr() const override { return nullptr; }
};

// Installs terrain (the global keeps a reference of its own; the caller keeps its own reference).
// Null installs a new null terrain made through the class manager. Installing the terrain that is
// already installed changes nothing. Returns the terrain now installed.
ITerrain* setTerrainBase(ITerrain* terrain);

// Releases the installed terrain and leaves the global empty (shutdown).
void releaseTerrainBase();

}  // namespace vosk::zarn::geom
