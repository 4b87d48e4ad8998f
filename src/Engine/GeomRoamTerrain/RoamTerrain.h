#pragma once
// The ROAM terrain: the level's ground made directly from the global height map and, for a caller
// that draws, tessellated for the view in binary triangle trees. Once built it installs itself as
// the global terrain and answers height, normal, slope, altitude, water, segment and ray queries;
// edits of the height map through it update the variance trees of the patches they touch.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Core/IBase.h"
#include "Engine/Geom/IGeometry.h"
#include "Engine/Geom/IHeightMap.h"
#include "Engine/Geom/IVectorCollider.h"
#include "Engine/Geom/LightSampling.h"
#include "Engine/Geom/TerrainBase.h"
#include "Engine/GeomRoamTerrain/BinTree.h"
#include "Engine/GeomRoamTerrain/Water.h"
#include "Engine/Io/IConsoleSaveable.h"
#include "Engine/Math/BoundingBox.h"
#include "Engine/Math/Frustum.h"
#include "Engine/Math/Matrix.h"
#include "Engine/Math/Vector.h"

namespace vosk::zarn::geom {

class RoamTerrainTemplate;

// Prints the two numbers on the debug channel (a debugging aid of the terrain's tools).
void dbgprint(int x, int y);

class RoamTerrain final : public Base,
                          public ITerrain,
                          public IGeometry,
                          public IVectorCollider,
                          public IHeightMapDeformable,
                          public io::IConsoleSaveable,
                          public ILightSampleable2,
                          public RefCounted {
public:
    // The smallest height map side: one patch.
    static constexpr int32_t kMinSide = 64;
    // The largest target triangle count init takes (its pool holds twenty nodes per triangle).
    static constexpr int32_t kMaxTargetTriCount = 100000;

    // Copies the template's texture offsets, texture base name, water level and sea floor, then
    // builds the terrain (init). With no template the terrain stays unbuilt.
    explicit RoamTerrain(RoamTerrainTemplate* owner);
    ~RoamTerrain() override;

    // A terrain without a template (not built).
    static IBase* create(uint32_t iid, IBase* outer);

    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t iid) const override;

    // Loads the height map, builds the pool, the patches and the water and installs the terrain;
    // false (with a debug line, not installed) when it cannot be built.
    bool init();
    // Frees what init built and clears the global height map; the terrain stays installed.
    void shutdown();
    bool isInitialised() const { return mInitialised; }

    // ITerrain
    float getSizeX() const override { return mWorldSize; }
    float getSizeZ() const override { return mWorldSize; }
    void setDebugRLEenabled(bool) override {}
    bool getDebugRLEenabled() override { return false; }
    void setShadowAmbient(Vec3&) override {}
    Vec3& getShadowAmbient() override { return mZeroVector; }
    void setShadowBorderFadeTime(float) override {}
    float getShadowBorderFadeTime() override { return 0.0f; }
    void setShadowSamplingCullY(float) override {}
    float getShadowSamplingCullY() override { return 0.0f; }
    void* getWaterPatches() override { return nullptr; }
    void setShadowStaticObjectsCullBox(Vec3&) override {}
    Vec3& getShadowStaticObjectsCullBox() override { return mZeroVector; }
    float getIntensity(Vec3&) override { return 0.0f; }
    float getHeight(float x, float z) const override;
    float getAltitude(const Pos3& position) const override;
    int getMaterial(float, float) const override { return 0; }
    void getNormal(float x, float z, Vec3& normal) const override;
    float getHeightAndNormal(float x, float z, Vec3& normal) const override;
    float getSlope(float x, float z) const override;
    float getWaterLevel(float, float) const override { return mWaterLevel; }
    void setWaterLevel(float level) override { mWaterLevel = level; }
    bool getWaterVisible() override { return false; }
    float getXZScale() const override { return mXZScale; }
    void setLightVector(const Vec3& direction) override { mWater.setLightVector(direction); }
    void getShadowCells(rend::IRenderView*, rend::IRenderView*, std::vector<unsigned>&) override {}
    void drawShadowCells(const std::vector<unsigned>&, rend::IRenderView*, IRenderContext*) override {}
    void drawLowestLod(rend::IRenderView*, IRenderContext*, unsigned) override {}
    void drawWater(rend::IRenderView*, IRenderContext*) override {}
    float getSeaFloorLevel() const { return mSeaFloorLevel; }
    void setSeaFloorLevel(float level) {
        ++groundChanges;
        mSeaFloorLevel = level;
    }

    // IGeometry
    void draw(rend::IRenderView*, IRenderContext*) override {}
    int32_t getSortMode() override { return 1; }
    bool isSupported(IRenderContext* context) override { return context == nullptr; }
    IGeometryTemplate* getTemplate() override;
    RoamTerrainTemplate* getRoamTerrainTemplate() const { return mTemplate; }
    LocalBoundingBox& getBoundingBox() override { return mBoundingBox; }
    // The box of the whole terrain: the world square up to the highest sample.
    void calcBoundingBox();
    float getRadius() override { return mWorldSize * 0.5f; }
    void setTransformation(const Mat4&) override {}
    void setIntensity(float, float) override {}

    // IVectorCollider: where the segment from position along movement enters the ground.
    bool getDistanceToGeometry(bool twoSided, const Mat4& transform, const Vec3& position, const Vec3& movement,
                               Vec3& hitNormal, Vec3& hitPoint, float& normalMovement, float& planeDistance,
                               float& travelValue, int* material) const override;
    // Where the ray from origin along 1024 times direction first meets the ground.
    bool intersectRay(const Vec3& origin, const Vec3& direction, Vec3& hit) const;

    // The full-resolution triangles of one patch (world units, 65 x 65 vertices row by row), and
    // the same with each vertex's normal averaged over the triangles around it.
    void getPolysInPatch(int32_t column, int32_t row, std::vector<Vec3>& vertices,
                         std::vector<unsigned short>& indexes) const;
    void getPolysWithNInPatch(int32_t column, int32_t row, std::vector<Vec3>& vertices, std::vector<Vec3>& normals,
                              std::vector<unsigned short>& indexes) const;

    // IHeightMapDeformable: forwarded to the global height map in sample units; the area edits
    // then recompute the variance trees of the patches they touch.
    bool load(const std::string& name) override;
    bool save(const std::string& name, bool eightBit, bool writeDetail) override;
    void addArea(float x, float z, const IHeightMap& brush) override;
    void addArea(float x, float z, const IHeightMap& brush, float factor) override;
    void subArea(float x, float z, const IHeightMap& brush) override;
    void subArea(float x, float z, const IHeightMap& brush, float factor) override;
    void setArea(float x, float z, float width, float depth, float height) override;
    void setArea(float x, float z, const IHeightMap& brush, float height) override;
    void smoothArea(float x, float z, IHeightMap& brush, float strength) override;
    // Recomputes the variance trees of the patch holding sample (x, z) and of its right, lower and
    // diagonal neighbours that the rectangle of width x depth samples reaches, and of the patches
    // before it when (x, z) lies on its first column or row (the patches share their edges); the
    // number of patches recomputed. Only the
    // nodes over the rectangle's samples (and one sample around them) are computed again: the
    // trees must have been up to date before the samples in the rectangle changed.
    int recalcVariance(int64_t x, int64_t z, int64_t width, int64_t depth);

    // IConsoleSaveable: the terrain writes no script of its own.
    bool makeScript(io::IStream*) override { return false; }

    // Settings.
    void setTargetTriCount(int32_t count);
    int32_t getTargetTriCount() const { return mTargetTriCount; }
    int32_t getTriangleLimit() const { return mTriangleLimit; }
    void setPriorityBias(float bias) { mPriorityBias = bias; }
    void setMinimumError(float error) { mMinimumError = error; }
    void setTexLodDist(float distance) { mTexLodDist = distance; }
    void setDetailTextureScale(float scale);
    void setMorphRange(float range);
    void setWorldSize(float size);
    void setHeightmapSize(int32_t size);
    // The height of one raw sample unit is scale / 256.
    void setYScale(float scale);
    void enable() { mActive = true; }
    void disable() { mActive = false; }
    bool isActive() const { return mActive; }

    // ILightSampleable2 (always active): says the terrain does not support light sampling, then hands out a
    // sampler all the same (none when it cannot list its blocks); end releases it.
    bool isActive() override { return true; }
    ILightSampling2* begin() override;
    bool end(ILightSampling2* sampler) override;

    float getWorldSize() const { return mWorldSize; }
    float getOneOverXZScale() const { return mOneOverXZScale; }
    float getYOverXZScale() const { return mYOverXZScale; }
    float getYScale() const { return mYScale; }
    float getMorphRange() const { return mMorphRange; }
    float getOneOverMorphRange() const { return mOneOverMorphRange; }
    float getWorldPatchDiagSize() const { return mWorldPatchDiagSize; }
    int32_t getHeightmapSize() const { return mHeightmapSize; }
    int32_t getPatchSize() const { return mPatchSize; }
    int32_t getXZShift() const { return mXZShift; }

    // The view for the drawing side's tessellation: field of view and aspect, near and far
    // distance (world units; the window radius in patches follows from the far one).
    void setFov(float fov, float aspect);
    void setViewDist(float nearDistance, float farDistance);
    // The camera's placement (its translation row the eye, world units) for the next
    // triangulate; a view with the eye at negative x or z (or not finite, or farther than the
    // grid can address) is ignored.
    void setViewMatrix(const Mat4& view);
    // Tessellates for the current view: the window of patches around the eye, culled and split
    // within the triangle pool, then the quality threshold adapted to the triangles used; the new
    // threshold (0 when the terrain is not built). Also resets the emission's counters.
    float triangulate();
    // The threshold that moves the next frame's triangle count toward the target.
    float calcNewQuality(float quality, int32_t used) const;

    // Every window patch free again.
    void resetPatchPool();
    // A free window patch, or null (with a debug line) when none is left.
    BinTriPatch* allocPatch();
    // The window patch at the window position, borrowing the trees of the static patch at the
    // same position in the repeating world; null when there is none or the patch has no ground.
    BinTriPatch* allocDynamicPatch(int32_t column, int32_t row);
    // Builds the window around the eye: the visible patches, their water and neighbour links.
    void resetPatches();
    // Classifies the patch's two roots against the frustum; whether either is in view.
    bool cullPatch(BinTriPatch* patch, const Frustum& frustum);
    // 0 outside, 1 crossing, 3 inside: the triangle (patch-local samples of the current patch)
    // raised and lowered by the variance byte of the node index.
    uint8_t cullTriangle(const Frustum& frustum, uint16_t x0, uint16_t z0, uint16_t x1, uint16_t z1, uint16_t x2,
                         uint16_t z2, int index);
    void splitPatch(BinTriPatch* patch);
    void split(BinTree* node, uint16_t apexX, uint16_t apexZ, uint16_t leftX, uint16_t leftZ, uint16_t rightX,
               uint16_t rightZ, int index);
    float calcPriority(uint16_t x, uint16_t z, int index) const;

    // One vertex of the emission: position (grid units across, sample units up), colour,
    // texture and detail coordinates.
    struct Vertex {
        float x, y, z;
        uint32_t colour;
        float u, v;
        float detailU, detailV;
    };
    static_assert(sizeof(Vertex) == 32, "a vertex is eight 32-bit values");
    // Emits the mesh of the last triangulate: for each visible patch its four corner vertices,
    // then its two trees.
    void emitVisiblePatches();
    // The vertices and index triples of the node's leaves (in view) for the current patch.
    void drawTriangleRec2(BinTree* node, uint32_t apexIndex, uint32_t leftIndex, uint32_t rightIndex, uint16_t apexX,
                          uint16_t apexZ, uint16_t leftX, uint16_t leftZ, uint16_t rightX, uint16_t rightZ);
    const std::vector<Vertex>& getVertices() const { return mVertices; }
    const std::vector<uint32_t>& getIndexes() const { return mIndexes; }
    uint32_t getVertexCount() const { return mVertexCount; }
    uint32_t getIndexCount() const { return mIndexCount; }
    uint32_t getTriangleCount() const { return mTriangleCount; }
    void setTextureMapping(float scaleU, float scaleV, float offset) {
        mTexScaleU = scaleU;
        mTexScaleV = scaleV;
        mTexOffset = offset;
    }
    const std::vector<BinTriPatch*>& getVisiblePatches() const { return mVisiblePatches; }
    int32_t getVisibleCount() const { return mVisibleCount; }
    BinTriPatch* getGridPatch(int32_t column, int32_t row) const;
    const Mat4& getViewMatrix() const { return mViewMatrix; }
    const Vec3& getEyeGrid() const { return mEyeGrid; }
    const Vec3& getWorldEye() const { return mWorldEye; }
    int32_t getEyeColumn() const { return mEyeColumn; }
    int32_t getEyeRow() const { return mEyeRow; }
    void setQuality(float quality) { mQuality = mPublishedQuality = quality; }

    int32_t getPatchesPerSide() const { return mPatchesPerSide; }
    int32_t getVarianceLength() const { return mVarianceLength; }
    BinTriPatch* getStaticPatch(int32_t column, int32_t row);
    int32_t getDynamicPatchCount() const { return mDynamicPatchCount; }
    int32_t getFreeDynamicPatches() const { return mFreeDynamicPatches; }
    int32_t getPatchGridSide() const { return mPatchGridSide; }
    int32_t getViewRadius() const { return mViewRadius; }
    float getNearDistance() const { return mNearDistance; }
    float getFarDistance() const { return mFarDistance; }
    float getFov() const { return mFov; }
    float getAspect() const { return mAspect; }
    float getQuality() const { return mQuality; }
    const Frustum& getFrustum() const { return mFrustum; }
    Water& getWater() { return mWater; }
    int32_t getTexOffsetX() const { return mTexOffsetX; }
    int32_t getTexOffsetY() const { return mTexOffsetY; }
    const std::string& getTexBaseName() const { return mTexBaseName; }

private:
    // The global height map's side, 0 when there is none or it is empty.
    static int32_t mapSide();
    IHeightMapDeformable* deformable() const;
    // Sample coordinate of a world coordinate, truncated and wrapped into the map.
    int64_t toSample(float world) const;
    // Builds every static patch: 1, or -1 (after shutdown) without memory.
    int initPatches();
    void freePatches();
    // The triangles of the cells [x0, x0 + cells) x [z0, z0 + cells) over a vertex grid of side
    // cells + 1 whose first sample is (x0, z0): 6 cells x cells indexes written to six on.
    static void cellTriangles(int64_t x0, int64_t z0, int32_t cells, unsigned short* six);
    void sampleGrid(int64_t x0, int64_t z0, int32_t side, std::vector<Vec3>& vertices) const;
    // The grid cell of a window position.
    size_t gridCell(int32_t column, int32_t row) const;
    // Appends one emission vertex at patch-local (x, z) with height y (samples); its index, or
    // none (0xFFFFFFFF) when the array is full.
    uint32_t emitVertex(uint16_t x, uint16_t z, float y);

    RoamTerrainTemplate* mTemplate;
    LocalBoundingBox mBoundingBox;
    Water mWater;
    float mWaterLevel = 0.0f;
    float mSeaFloorLevel = 0.0f;
    Frustum mFrustum;
    float mQuality = 0.0f;
    float mPublishedQuality = 0.0f;
    bool mInitialised = false;
    int32_t mVarianceLength = 0;
    std::unique_ptr<BinTriPatch[]> mStaticPatches;
    int32_t mPatchesPerSide = 0;
    std::unique_ptr<BinTriPatch[]> mDynamicPatches;
    int32_t mFreeDynamicPatches = 0;
    int32_t mDynamicPatchCount = 0;
    std::unique_ptr<BinTriPatch*[]> mPatchGrid;
    int32_t mPatchGridSide = 0;
    std::vector<BinTriPatch*> mVisiblePatches;
    int32_t mVisibleCount = 0;
    int32_t mTargetTriCount = 0;
    int32_t mTriangleLimit = 0;
    float mFarDistance = 1000.0f;
    float mNearDistance = 0.1f;
    float mFov = 1.0471976f;
    float mAspect = 0.75f;
    int32_t mViewRadius = 0;
    float mPriorityBias = 1.0f;
    float mMinimumError = 0.0005f;
    float mTexLodDist = 2000.0f;
    int32_t mTexOffsetX = 0;
    int32_t mTexOffsetY = 0;
    std::string mTexBaseName = "qv";
    bool mActive = true;
    float mDetailScale = 0.5f;
    float mNegativeDetailScale = -0.5f;
    Vec3 mZeroVector{0.0f, 0.0f, 0.0f};
    Mat4 mViewMatrix = Mat4::getIdentity();
    Vec3 mEyeGrid{0.0f, 0.0f, 0.0f};
    Vec3 mWorldEye{0.0f, 0.0f, 0.0f};
    int32_t mEyeColumn = 0;
    int32_t mEyeRow = 0;
    BinTriPatch* mCurrentPatch = nullptr;
    const uint8_t* mCurrentVariance = nullptr;
    std::vector<Vertex> mVertices;  // sized by the first emission after init; never grown during a frame
    std::vector<uint32_t> mIndexes;
    uint32_t mVertexCount = 0;
    uint32_t mIndexCount = 0;  // triples
    uint32_t mTriangleCount = 0;
    float mTexScaleU = 1.0f / 64.0f;
    float mTexScaleV = 1.0f / 64.0f;
    float mTexOffset = 0.0f;
};

}  // namespace vosk::zarn::geom
