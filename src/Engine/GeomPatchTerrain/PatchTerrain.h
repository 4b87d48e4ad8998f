#pragma once
// The patch terrain: the level's ground over the global height map, laid out in patches of 64 x 64
// samples (texture tiles with their lightmap shadow bits), cells of 16 x 16 samples (bounds for
// the drawing side) and a material grid. Once built it installs itself as the global terrain and
// answers height, normal, slope, material, water and segment queries.
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "Engine/Core/IBase.h"
#include "Engine/Geom/IGeometry.h"
#include "Engine/Geom/IVectorCollider.h"
#include "Engine/Geom/LightSampling.h"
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
namespace vosk::zarn::fx {
class Shadow;
}

namespace vosk::zarn::geom {

class PatchTerrainTemplate;

// A colour block of S3TC (DXT1) compressed texels: two 5:6:5 colour words and the 2-bit indexes.
struct S3TC1Block {
    uint16_t color0 = 0;
    uint16_t color1 = 0;
    uint32_t indexes = 0;
};
struct RGBColor {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
};

// (n & (n - 1)) == 0, which holds for 0 too.
constexpr bool isPowerOf2(uint32_t n) { return (n & (n - 1)) == 0; }
// The number of significant bits: 0 for 0, 1 for 1, 2 for 2 and 3, ... 32.
uint32_t countBitsUsed(uint32_t n);

// The engine's normalisation: a vector of squared length within 1.1920929e-7 of 1 is kept, one
// shorter than that becomes (0, 0, 0), any other is divided by its length. (Inline: the terrains'
// normal walks call it for every triangle.)
inline Vec3 normalise(const Vec3& v) {
    constexpr float kUnitEpsilon = 1.1920929e-7f;
    const float s = v.x * v.x + v.y * v.y + v.z * v.z;
    if (std::fabs(s - 1.0f) < kUnitEpsilon) return v;
    if (std::fabs(s) < kUnitEpsilon) return Vec3(0.0f, 0.0f, 0.0f);
    const float length = std::sqrt(s);
    return Vec3(v.x / length, v.y / length, v.z / length);
}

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

class PatchTerrain final : public ITerrain,
                           public IGeometry,
                           public IVectorCollider,
                           public ILightSampleable2,
                           public RefCounted {
public:
    // Sides of a usable height map.
    static constexpr int32_t kMinSide = 64;
    // The most cells a drawing walk covers along each axis around its centre.
    static constexpr int64_t kMaxWalkCells = 1024;

    // How the shadow bits were read by init: every tiled patch's record, no file at all, or a
    // file that could not be opened or held a record that was refused (the patches after it got
    // no bits, so writing them back would lose records).
    enum class ShadowBitsState { Loaded, Missing, Damaged };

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
    // Runs the visible-cell walk, then lists the patches it reached by their index in the patch
    // array (an index, not an address: the list holds 32-bit entries), clearing their visits.
    void getShadowCells(rend::IRenderView* view, rend::IRenderView* lightView, std::vector<unsigned>& patches) override;
    // Appends the blocks of the cells the shadow may fall on to its block list.
    void getShadowCellsNew(rend::IRenderView* view, fx::Shadow& shadow) override;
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

    // ILightSampleable2: a new sampler over this terrain.
    bool isActive() override { return true; }
    ILightSampling2* begin() override;
    bool end(ILightSampling2* sampler) override;

    // Normals at a sample: averaged over its neighbourhood, and of the triangle (i, j), (i + 1, j),
    // (i, j + 1) alone.
    void getNormal(int i, int j, Vec3& normal) const;
    void getNormal2(int i, int j, Vec3& normal) const;
    // The normal interpolated between the single-triangle normals of the four corners.
    void getPhongInterpolation(float x, float z, Vec3& normal) const;
    // While set, getHeightAndNormal answers interpolated normals (the light sampler's setting).
    void setPhongNormals(bool phong) {
        if (phong != mPhongNormals) ++groundChanges;
        mPhongNormals = phong;
    }

    // The lightmap shadow bit at (u, v) of the patch (each from 0 to below 1): the bit of the run
    // that reaches the column. A patch without run data, a row or column outside the patch or a
    // column past the row's runs is reported as an assertion and answers 0.
    uint8_t getLightmapBit(const Patch& patch, float u, float v) const;
    // The four colours of a DXT1 colour block: the two words widened by shifts (no bit
    // replication) and the two colours a third and two thirds of the way between them.
    void getS3TC1BlockColors(const S3TC1Block& block, RGBColor* out) const;

    // The drawing walks. The first lists the patches with cells inside the view (at most
    // kMaxWalkCells around the camera, wrapped copies of the map included), each with the blocks
    // its cells got from the caches; it starts by clearing every patch's visit, and the caller
    // clears the visits of the listed patches when done. The light view and the water cells are
    // not used. The second appends the block of every cell within reach of the shadow.
    void getVisibleCells(rend::IRenderView* view, rend::IRenderView* lightView, Patch** patches,
                         PatchWaterCell** water);
    void getVisibleCells(rend::IRenderView* view, fx::Shadow& shadow, std::vector<PatchCellBlock*>& blocks);

    // Whether patch (x, z) carries a texture tile, with its tile column and row.
    bool getTile(uint32_t x, uint32_t z, int64_t& tx, int64_t& tz) const;
    // The tile's texture base name with its two-digit column and row ("qv04x07").
    std::string getTileName(int64_t tx, int64_t tz);
    // The shadow-bits file beside the tile textures, with a backslash before its name.
    std::string getShadowBitsPath();
    ShadowBitsState getShadowBitsState() const { return mShadowBitsState; }
    // Reads the shadow bits of every patch of the laid-out grid anew (as init does), dropping the
    // records read before: a patch the file holds no record for is left without bits.
    bool loadShadowBits();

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
    uint32_t getPatchShift() const { return mPatchShift; }
    uint32_t getSamplesPerPatch() const { return mSamplesPerPatch; }
    uint32_t getCellsPerPatch() const { return mCellsPerPatch; }
    int32_t getPatchWorldWidth() const { return mPatchWorldWidth; }
    float getGridScale() const { return mGridScale; }
    float getHeightScale() const { return mHeightScale; }
    float getMaterialCellSize() const { return mMaterialCellSize; }
    const Mat4& getTransformation() const { return mTransformation; }
    Patch* getPatch(uint32_t index) { return index < mPatchCount ? &mPatches[index] : nullptr; }
    PatchCell* getCell(uint32_t index) { return index < mCellCount ? &mCells[index] : nullptr; }
    // A cache handed out here may be used by the caller: clear does not keep it (see mCachesLent).
    PatchCellCache* getCellCache(uint32_t level) {
        mCachesLent = true;
        return level < 4 ? mCellCaches[level].get() : nullptr;
    }
    const PatchCellGeometry* getCellGeometry(uint16_t code) const;
    bool hasMaterialMap() const { return mMaterialMap != nullptr; }

private:
    // Sample coordinates of a world point: the square's corner and the place inside it. Inline,
    // as heightUnits: every ground query of the frame runs both.
    GridPosition gridPosition(float x, float z) const {
        return geom::gridPosition(x * mInverseGridScale, z * mInverseGridScale, mSize);
    }
    float sample(int32_t i, int32_t j) const;
    // The height in height units and the face normal's two slopes of the triangle under (x, z).
    [[gnu::always_inline]] float heightUnits(const GridPosition& p, float* dX, float* dZ) const {
        return chessboardHeight(*heightMap, p, *dX, *dZ);
    }
    Vec3 faceNormal(float dX, float dZ) const;
    bool loadMaterialMap();
    // Calls visit(cell, column, row, centre, moved) for each cell of the unwrapped grid within
    // reach of `around` whose ground the water does not cover: column and row may leave the map,
    // the centre is the cell's moved by whole map widths and `moved` is the length of that move.
    template <class Visit>
    void walkCells(const Vec3& around, float reach, Visit&& visit);
    uint32_t levelOfDetail(const Vec3& centre, const Vec3& camera, float fov) const;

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
    // Caches from which nothing has been lent since init made them are just as init makes them:
    // clear sets them aside here (still counted in the memory registry) and the next init takes
    // them back instead of making new ones. Set when the walks run or getCellCache hands a cache
    // out; cleared when init makes the caches.
    std::unique_ptr<PatchCellCache> mSpareCaches[4];
    bool mCachesLent = false;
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
    ShadowBitsState mShadowBitsState = ShadowBitsState::Missing;
};

}  // namespace vosk::zarn::geom
