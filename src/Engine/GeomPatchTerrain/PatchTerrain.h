#pragma once
// The patch terrain: the level's ground over the global height map, laid out in patches of 64 x 64
// samples (texture tiles with their lightmap shadow bits), cells of 16 x 16 samples (bounds for
// the drawing side) and a material grid. Once built it installs itself as the global terrain and
// answers height, normal, slope, material, water and segment queries.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "Engine/Core/IBase.h"
#include "Engine/Geom/IGeometry.h"
#include "Engine/Geom/IVectorCollider.h"
#include "Engine/Geom/TerrainBase.h"
#include "Engine/GeomPatchTerrain/Patch.h"
#include "Engine/GeomPatchTerrain/PatchCellCache.h"
#include "Engine/GeomPatchTerrain/PatchCellGeometry.h"
#include "Engine/GeomPatchTerrain/TerrainQueries.h"
#include "Engine/GeomPatchTerrain/WaterPatch.h"
#include "Engine/Math/BoundingBox.h"
#include "Engine/Math/Matrix.h"
#include "Engine/Math/Vector.h"

namespace vosk::zarn {
class Frustum;
}

namespace vosk::zarn::geom {

class PatchTerrainTemplate;

// (n & (n - 1)) == 0, which holds for 0 too.
constexpr bool isPowerOf2(uint32_t n) { return (n & (n - 1)) == 0; }
// The number of significant bits: 0 for 0, 1 for 1, 2 for 2 and 3, ... 32.
uint32_t countBitsUsed(uint32_t n);

// The engine's normalisation: a vector of squared length within 1.1920929e-7 of 1 is kept, one
// shorter than that becomes (0, 0, 0), any other is divided by its length.
Vec3 normalise(const Vec3& v);

// t truncated toward zero as a 64-bit integer; not a number gives 0 and values past ±2^40 give
// ±2^40.
int64_t truncateCoordinate(float t);

// A ray: origin and direction.
struct Ray3 {
    Vec3 origin;
    Vec3 direction;
};
// Whether the ray meets the triangle a, b, c (either side): t along the direction, u and v the
// barycentric weights of b and c. Nearly parallel rays (|det| below 0.00001) miss.
bool intersect(const Vec3& a, const Vec3& b, const Vec3& c, const Ray3& ray, float& t, float& u, float& v);

// What the drawing walks take from a render view: the camera position, the frustum and how far
// the far plane's corners reach from the camera.
struct CameraReach {
    Vec3 position;
    const Frustum* frustum = nullptr;
    float reach = 0.0f;
};
CameraReach cameraReach(rend::IRenderView& view);

class PatchTerrain final : public ITerrain, public IGeometry, public IVectorCollider, public RefCounted {
public:
    // Sides of a usable height map.
    static constexpr int32_t kMinSide = 64;

    explicit PatchTerrain(PatchTerrainTemplate& owner);
    ~PatchTerrain() override;

    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t iid) const override;

    // Loads the height map, the shadow bits and the material map, lays out the grids and
    // installs the terrain; false (with an error line, not installed) when it cannot be built.
    bool init();
    // Frees what init built; with `uninstall` the null terrain takes the global's place.
    void clear(bool uninstall = true);

    // ITerrain
    float getSizeX() const override { return float(mWorldSize); }
    float getSizeZ() const override { return float(mWorldSize); }
    void setDebugRLEenabled(bool enabled) override { mDebugRLEenabled = enabled; }
    bool getDebugRLEenabled() override { return mDebugRLEenabled; }
    void setShadowAmbient(Vec3& ambient) override { mShadowAmbient.set(ambient.x, ambient.y, ambient.z); }
    Vec3& getShadowAmbient() override { return mShadowAmbient; }
    void setShadowBorderFadeTime(float time) override { mShadowBorderFadeTime = time; }
    float getShadowBorderFadeTime() override { return mShadowBorderFadeTime; }
    void setShadowSamplingCullY(float y) override { mShadowSamplingCullY = y; }
    float getShadowSamplingCullY() override { return mShadowSamplingCullY; }
    void* getWaterPatches() override { return &mWater; }
    void setShadowStaticObjectsCullBox(Vec3& box) override { mShadowStaticObjectsCullBox.set(box.x, box.y, box.z); }
    Vec3& getShadowStaticObjectsCullBox() override { return mShadowStaticObjectsCullBox; }
    float getIntensity(Vec3&) override { return 255.0f; }
    float getHeight(float x, float z) const override;
    float getAltitude(const Pos3& position) const override;
    int getMaterial(float x, float z) const override;
    void getNormal(float x, float z, Vec3& normal) const override;
    float getHeightAndNormal(float x, float z, Vec3& normal) const override;
    float getSlope(float x, float z) const override;
    float getWaterLevel(float, float) const override { return mWater.getWaterLevel(); }
    void setWaterLevel(float level) override { mWater.setWaterLevel(level); }
    bool getWaterVisible() override { return mWaterVisible; }
    float getXZScale() const override { return mGridScale; }
    void setLightVector(const Vec3& direction) override { mWater.setLightVector(direction); }
    void getShadowCells(rend::IRenderView*, rend::IRenderView*, std::vector<unsigned>&) override {}
    void drawShadowCells(const std::vector<unsigned>&, rend::IRenderView*, IRenderContext*) override {}
    void drawLowestLod(rend::IRenderView*, IRenderContext*, unsigned) override {}
    void drawWater(rend::IRenderView*, IRenderContext*) override {}
    float getTextureLodFactor() override { return mTextureLodFactor; }
    void setTextureLodFactor(float factor) override { mTextureLodFactor = factor; }

    // IGeometry
    void draw(rend::IRenderView*, IRenderContext*) override {}
    int32_t getSortMode() override { return 1; }
    bool isSupported(IRenderContext* context) override { return context == nullptr; }
    IGeometryTemplate* getTemplate() override;
    LocalBoundingBox& getBoundingBox() override { return mBoundingBox; }
    float getRadius() override { return float(mWorldSize) * 0.5f; }
    void setTransformation(const Mat4&) override {}
    void setIntensity(float, float) override {}

    // IVectorCollider: where the segment from position along movement enters the ground.
    bool getDistanceToGeometry(bool twoSided, const Mat4& transform, const Vec3& position, const Vec3& movement,
                               Vec3& hitNormal, Vec3& hitPoint, float& normalMovement, float& planeDistance,
                               float& travelValue, int* material) const override;

    // Normals at a sample: averaged over its neighbourhood, and of the triangle (i, j), (i + 1, j),
    // (i, j + 1) alone.
    void getNormal(int i, int j, Vec3& normal) const;
    void getNormal2(int i, int j, Vec3& normal) const;
    // The normal interpolated between the single-triangle normals of the four corners.
    void getPhongInterpolation(float x, float z, Vec3& normal) const;
    // While set, getHeightAndNormal answers interpolated normals (the light sampler's setting).
    void setPhongNormals(bool phong) { mPhongNormals = phong; }

    uint32_t getCellNoWrap(uint32_t i, uint32_t j) const { return (j << mCellShift) + i; }
    uint32_t getCellWrap(uint32_t i, uint32_t j) const { return ((j & mCellMask) << mCellShift) + (i & mCellMask); }
    uint32_t getPatchNoWrap(uint32_t i, uint32_t j) const { return (j << mPatchShift) + i; }
    uint32_t getPatchForCellNoWrap(uint32_t i, uint32_t j) const {
        return ((j >> mCellsPerPatchShift) << mPatchShift) + (i >> mCellsPerPatchShift);
    }

    WaterPatch& getWater() { return mWater; }
    PatchTerrainTemplate& getOwner() const { return mTemplate; }
    uint32_t getCellsPerSide() const { return mCellsPerSide; }
    uint32_t getCellShift() const { return mCellShift; }
    uint32_t getPatchesPerSide() const { return mPatchesPerSide; }
    uint32_t getSamplesPerPatch() const { return mSamplesPerPatch; }
    uint32_t getCellsPerPatch() const { return mCellsPerPatch; }
    int32_t getPatchWorldWidth() const { return mPatchWorldWidth; }
    float getGridScale() const { return mGridScale; }
    float getHeightScale() const { return mHeightScale; }
    float getMaterialCellSize() const { return mMaterialCellSize; }
    const Mat4& getTransformation() const { return mTransformation; }
    Patch* getPatch(uint32_t index) { return index < mPatchCount ? &mPatches[index] : nullptr; }
    PatchCell* getCell(uint32_t index) { return index < mCellCount ? &mCells[index] : nullptr; }
    PatchCellCache* getCellCache(uint32_t level) { return level < 4 ? mCellCaches[level].get() : nullptr; }
    const PatchCellGeometry* getCellGeometry(uint16_t code) const;
    bool hasMaterialMap() const { return mMaterialMap != nullptr; }

private:
    // Sample coordinates of a world point: the square's corner and the place inside it.
    GridPosition gridPosition(float x, float z) const;
    float sample(int32_t i, int32_t j) const;
    // The height in height units and the face normal's two slopes of the triangle under (x, z).
    float heightUnits(const GridPosition& p, float* dX, float* dZ) const;
    Vec3 faceNormal(float dX, float dZ) const;
    bool loadShadowBits();
    bool loadMaterialMap();

    PatchTerrainTemplate& mTemplate;
    WaterPatch mWater;
    uint32_t mCellsPerSide = 0;
    uint32_t mCellMask = 0;
    uint32_t mCellShift = 0;
    uint32_t mPatchesPerSide = 0;
    uint32_t mPatchShift = 0;
    uint32_t mSamplesPerPatch = 0;
    int32_t mPatchWorldWidth = 0;
    int32_t mPatchWorldDepth = 0;
    uint32_t mCellsPerPatch = 0;
    uint32_t mCellsPerPatchShift = 0;
    uint32_t mWorldSize = 0;
    float mInverseWorldSize = 0.0f;
    float mHeightScale = 0.0f;
    float mGridScale = 0.0f;
    float mInverseGridScale = 0.0f;
    float mInversePatchSamples = 0.0f;
    float mTextureLodFactor = 0.0f;
    bool mDebugRLEenabled = false;
    Vec3 mShadowAmbient{10.0f, 10.0f, 10.0f};
    Vec3 mShadowStaticObjectsCullBox{5.0f, 5.0f, 5.0f};
    float mShadowBorderFadeTime = 0.5f;
    float mShadowSamplingCullY = 15.0f;
    bool mPhongNormals = false;
    std::unique_ptr<PatchCellCache> mCellCaches[4];
    std::map<uint16_t, std::unique_ptr<PatchCellGeometry>> mCellGeometries;
    std::unique_ptr<PatchCell[]> mCells;
    uint32_t mCellCount = 0;
    std::unique_ptr<Patch[]> mPatches;
    uint32_t mPatchCount = 0;
    LocalBoundingBox mBoundingBox;
    bool mBoundingBoxSet = true;
    std::unique_ptr<uint8_t[]> mMaterialMap;
    uint32_t mMaterialSize = 0;
    float mMaterialCellSize = 0.0f;
    float mInverseMaterialCellSize = 0.0f;
    bool mWaterVisible = false;
    Mat4 mTransformation;
    // The height map's side once init has laid the terrain out; 0 before.
    int32_t mSize = 0;
};

}  // namespace vosk::zarn::geom
