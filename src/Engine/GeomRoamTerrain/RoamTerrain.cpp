/*
 * Builds a square height-map terrain from its template's settings, answers height, normal, slope
 * and ray queries on it, and keeps the patches' variance trees in step with edits. init loads the
 * shared height map, takes every array size from the map's side and the triangle target, and
 * registers the terrain only when all of it stands; shutdown releases the same things and also
 * cleans up a build that fails partway. The scales are static values shared by all ROAM terrains:
 * queries and edits go from world to sample units through mOneOverXZScale and mYScale, and results
 * come back the same way. An edit goes to the height map first and then to recalcVariance, which
 * reads the changed samples.
 */
#include "Engine/GeomRoamTerrain/RoamTerrain.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "Engine/Core/ClassManager.h"
#include "Engine/Core/Debug.h"
#include "Engine/Core/StringUtils.h"
#include "Engine/Geom/Module/NullTerrain.h"
#include "Engine/GeomPatchTerrain/PatchTerrain.h"
#include "Engine/Core/Profiler.h"
#include "Engine/GeomPatchTerrain/TerrainQueries.h"
#include "Engine/GeomRoamTerrain/RoamTerrainTemplate.h"
#include "Engine/RendMisc/IRenderView.h"
#include "Engine/RendMisc/RenderView.h"

namespace vosk::zarn::geom {

namespace {

// How many times setYScale has run in this process: from the second call on it also writes the
// template's scale matrix.
int gYScaleCalls = 0;

// What init takes from the render view: the main view's settings, or a fresh view's without one.
struct ViewSettings {
    float fov, aspect, nearPlane, viewDistance;
};
// The main view is only borrowed; a view made here just to read its defaults is released before
// returning. The aspect is read first because the field of view handed on is divided by it.
ViewSettings viewSettings() {
    rend::IRenderView* view = rend::renderView;
    rend::RenderView* fresh = nullptr;
    if (view == nullptr) view = fresh = new rend::RenderView();
    ViewSettings s;
    s.aspect = view->getAspect();
    s.fov = view->getFieldOfView() / s.aspect;
    s.nearPlane = view->getNearPlane();
    s.viewDistance = view->getViewDistance();
    if (fresh != nullptr) fresh->release();
    return s;
}

}  // namespace

void dbgprint(int x, int y) { formatDebug(" dump x , y %d %d\n", x, y); }

// Without a template, as create calls it, only the box and the frustum are set up and nothing is
// built. With one, the template's settings are copied before init runs, because init passes the
// water level on to mWater and initPatches compares the samples with both levels.
RoamTerrain::RoamTerrain(RoamTerrainTemplate* owner) : mTemplate(owner) {
    mBoundingBox = LocalBoundingBox(Vec3(0.0f, 0.0f, 0.0f), Vec3(0.0f, 0.0f, 0.0f));
    mFrustum.setupFrustum(mFov, mAspect, mNearDistance, mFarDistance);
    mFrustum.transform(Mat4::getIdentity());
    if (mTemplate == nullptr) return;
    // Held while the terrain lives: the global terrain may outlive every other holder.
    mTemplate->addRef();
    mTexOffsetX = mTemplate->getTexOffsetX();
    mTexOffsetY = mTemplate->getTexOffsetY();
    mTexBaseName = mTemplate->getTexBaseName();
    mWaterLevel = mTemplate->getWaterLevel();
    mSeaFloorLevel = mTemplate->getSeaFloorLevel();
    init();
}

RoamTerrain::~RoamTerrain() {
    // A terrain that was never built leaves the shared height map alone.
    if (mInitialised) shutdown();
    // The terrain leaves the template's list before it gives up its reference, since that release
    // may be the one that destroys the template.
    if (mTemplate != nullptr) {
        mTemplate->remove(this);
        mTemplate->release();
    }
}

// Aggregation is refused. queryInterface adds no reference, so the one the new terrain starts with
// passes to the caller; for an unknown interface it is released here instead, so that the terrain
// does not leak.
IBase* RoamTerrain::create(uint32_t iid, IBase* outer) {
    if (outer != nullptr) return nullptr;
    auto* terrain = new RoamTerrain(nullptr);
    IBase* itf = terrain->queryInterface(iid);
    if (itf == nullptr) terrain->release();
    return itf;
}

// Each interface is its own base of the terrain, so the cast chosen decides which address comes
// back, and the caller must cast the IBase pointer to the interface it asked for. IID_IBase always
// answers through ITerrain, which keeps that pointer the same for every request. No reference is
// added.
IBase* RoamTerrain::queryInterface(uint32_t iid) const {
    auto* self = const_cast<RoamTerrain*>(this);
    if (iid == IID_IBase || iid == IID_ITerrain) return static_cast<ITerrain*>(self);
    if (iid == IID_IGeometry || iid == IID_IRenderable) return static_cast<IGeometry*>(self);
    if (iid == IID_IVectorCollider) return static_cast<IVectorCollider*>(self);
    if (iid == IID_IHeightMapDeformable) return static_cast<IHeightMapDeformable*>(self);
    if (iid == io::IID_IConsoleSaveable) return static_cast<io::IConsoleSaveable*>(self);
    if (iid == IID_ILightSampleable2) return static_cast<ILightSampleable2*>(self);
    return nullptr;
}

IGeometryTemplate* RoamTerrain::getTemplate() { return mTemplate; }

// ---- Building ---------------------------------------------------------------------------------------

bool RoamTerrain::init() {
    static unsigned int timer = Profiler::NoTimer;
    ScopedProfilerTimer timing(timer, "RoamTerrain_init");
    formatDebug("init");
    if (mTemplate == nullptr) return false;
    ++groundChanges;

    // The template's values are checked before any scale or array is touched, so a refusal leaves
    // a terrain built earlier standing. The negated comparison also refuses a world size that is
    // not a number.
    const float worldSize = mTemplate->getWorldSize();
    const std::string file = mTemplate->getFile();
    if (!(worldSize > 0.0f)) {
        formatDebug("RoamTerrain::init, worldSize %g of %s is refused: it must be above 0\n", double(worldSize),
                    escapeForLog(file).c_str());
        return false;
    }
    const int32_t target = mTemplate->getTargetTriCount();
    if (target <= 0 || target > kMaxTargetTriCount) {
        formatDebug("RoamTerrain::init, targetTriCount %d of %s is refused: it must be from 1 to %d\n", target,
                    escapeForLog(file).c_str(), kMaxTargetTriCount);
        return false;
    }
    // The world size comes first because setYScale divides by the horizontal scale derived from
    // it. The map's side is not known yet, so deriveScales runs again after the load.
    setWorldSize(worldSize);
    setYScale(mTemplate->getYScale());
    // The pool holds 20 nodes for each wanted triangle: a target of 10000 gives 200000 nodes.
    const int32_t triangleCount = 20 * target;

    const ViewSettings view = viewSettings();
    streamDebug() << "init " << escapeForLog(file) << "f:" << view.fov << ", " << view.aspect << ", " << view.nearPlane
                  << ", " << view.viewDistance;

    // This must come before the load, since shutdown clears the shared height map and would wipe
    // fresh samples. It must also come before mPatchesPerSide changes, because freePatches counts
    // the old patches with it.
    if (mInitialised) shutdown();

    if (heightMap == nullptr && classManager != nullptr)
        classManager->setSingletonClass("HeightMap", CID_GenericHeightMap);
    // The global height map is looked up again here, so one that is still absent after the class
    // was set ends in the same failure as a file that does not load.
    IHeightMapDeformable* map = deformable();
    if (map == nullptr || !map->load(file)) {
        formatDebug("Failed to load heightmap %s", escapeForLog(file).c_str());
        return false;
    }
    const int32_t side = heightMap->getSizeX();
    formatDebug("HeightmapSize is %d", side);
    // Only one side length is kept and used for both axes from here on, so the map has to be
    // square.
    if (side < kMinSide || heightMap->getSizeZ() != side) {
        formatDebug("RoamTerrain::init, height map %s has %d samples a side: it must have at least %d\n",
                    escapeForLog(file).c_str(), side, kMinSide);
        return false;
    }
    mHeightmapSize = side;
    deriveScales(false);

    // Both start at the pool's size; setTargetTriCount further down then lowers the target to the
    // template's value, while the limit stays at the pool's size.
    mTriangleLimit = mTargetTriCount = triangleCount;
    if (!initBinTriPool(triangleCount)) {
        formatDebug("memory allocation failed for TrianglePool");
        return false;
    }
    resetBinTriPool();
    // With 65 samples a patch side and a map of 512, a variance tree has 64 * 64 = 4096 bytes
    // (nodes 1 to 4095, twelve full levels) and there are 512 / 64 = 8 patches a side. That makes
    // 64 static patches, 256 dynamic ones and a grid of 24 by 24 pointers.
    mVarianceLength = (mPatchSize - 1) * (mPatchSize - 1);
    mPatchesPerSide = side / (mPatchSize - 1);
    const auto patches = size_t(mPatchesPerSide) * size_t(mPatchesPerSide);
    mStaticPatches.reset(new (std::nothrow) BinTriPatch[patches]);
    if (mStaticPatches == nullptr) {
        formatDebug("Memory Allocation failed\n");
        shutdown();
        return false;
    }
    mDynamicPatchCount = int32_t(4 * patches);
    mDynamicPatches.reset(new (std::nothrow) BinTriPatch[4 * patches]);
    if (mDynamicPatches == nullptr) {
        formatDebug("Memory Allocation failed for dynamic patches");
        shutdown();
        return false;
    }
    resetPatchPool();
    mPatchGridSide = 3 * mPatchesPerSide;
    // The trailing parentheses zero the array, so every cell starts as null.
    mPatchGrid.reset(new (std::nothrow) BinTriPatch*[size_t(mPatchGridSide) * size_t(mPatchGridSide)]());
    if (mPatchGrid == nullptr) {
        formatDebug("Rinit, Memory Allocation failed for patch ptrs");
        shutdown();
        return false;
    }
    mVisiblePatches.clear();
    mVisiblePatches.reserve(size_t(mDynamicPatchCount));
    mVisibleCount = 0;
    // The emission's arrays are made by the first emission (see emitVisiblePatches).
    mVertices.clear();
    mIndexes.clear();
    mVertexCount = mIndexCount = mTriangleCount = 0;
    mWater.init(mDynamicPatchCount, mWaterLevel);
    mWater.setTextureScales(mTemplate->getWaterTexScale());

    // When initPatches fails it has already shut down; the second shutdown finds the pointers
    // reset and frees nothing twice.
    if (initPatches() != 1) {
        formatDebug("Patch init failed");
        shutdown();
        return false;
    }
    // The frustum works in grid units, so distances are divided by the horizontal scale: 2048
    // world units at scale 8 are 256. setViewDist needs mPatchesPerSide, which is why it is called
    // only now, and may replace the far distance set here.
    mFrustum.setupFrustum(view.fov, view.aspect, view.nearPlane / mXZScale, view.viewDistance / mXZScale);
    setViewDist(view.nearPlane, view.viewDistance);
    setFov(view.fov, view.aspect);

    mQuality = mPublishedQuality = 0.06f;
    calcBoundingBox();
    setTargetTriCount(target);
    // Set only once everything is built, so the destructor does not shut down a terrain whose
    // build failed.
    mInitialised = true;
    setTerrainBase(this);

    // The whole matrix is rewritten, with the scales on its diagonal; later calls of setYScale
    // change element 5 alone.
    Mat4& scales = mTemplate->getScaleMatrix();
    scales = Mat4::getIdentity();
    scales[0] = mXZScale;
    scales[5] = mYScale;
    scales[10] = mXZScale;
    return true;
}

void RoamTerrain::shutdown() {
    formatDebug("Shutdown");
    if (heightMap != nullptr) heightMap->clear();
    // The patches hold raw pointers that their array does not free, so they are emptied before the
    // array goes and while mPatchesPerSide still gives their number. A build that stopped halfway
    // is handled too, as deleting a null pointer does nothing.
    freePatches();
    mStaticPatches.reset();
    releaseBinTriPool();
    mDynamicPatches.reset();
    mDynamicPatchCount = mFreeDynamicPatches = 0;
    mPatchGrid.reset();
    mPatchGridSide = 0;
    mVisiblePatches.clear();
    mVisibleCount = 0;
    mCurrentPatch = nullptr;
    mCurrentVariance = nullptr;
    mVertices.clear();
    mIndexes.clear();
    mVertexCount = mIndexCount = mTriangleCount = 0;
    mPatchesPerSide = 0;
    mInitialised = false;
}

// Returns 1, or -1 after shutting the terrain down when memory runs out. Patches lie row by row:
// with 8 a side, column 3 of row 2 is patch 19, with its origin at sample (192, 128).
int RoamTerrain::initPatches() {
    const int32_t b = mPatchesPerSide, s = mPatchSize - 1;
    const int64_t waterLevel = truncateCoordinate(mWaterLevel);
    const int64_t seaFloorLevel = truncateCoordinate(mSeaFloorLevel);
    for (int32_t i = 0; i < b; ++i)
        for (int32_t j = 0; j < b; ++j) {
            BinTriPatch& patch = mStaticPatches[size_t(j) + size_t(b) * size_t(i)];
            patch.originX = j * s;
            patch.originZ = i * s;
            patch.waterState = 3;
            const BinTriPatch::SampleRange range = patch.sampleRange();
            // A patch wholly below the sea floor gets no variance trees and no roots. Its pointers
            // stay null, and recalcVariance tells such a patch by that.
            if (patch.calcIsUnderWater(waterLevel, seaFloorLevel, range) == 1) continue;
            patch.leftVariance = new (std::nothrow) uint8_t[size_t(mVarianceLength)]();
            patch.rightVariance = new (std::nothrow) uint8_t[size_t(mVarianceLength)]();
            if (patch.leftVariance == nullptr || patch.rightVariance == nullptr) {
                formatDebug(" memory allocation failed for VarTreeData\n");
                shutdown();
                return -1;
            }
            patch.leftRoot = new (std::nothrow) BinTree;
            patch.rightRoot = new (std::nothrow) BinTree;
            if (patch.leftRoot == nullptr || patch.rightRoot == nullptr) {
                formatDebug(" memory allocation failed for BinTriPatch\n");
                shutdown();
                return -1;
            }
            // A new BinTree has unset members, and makeRoot clears the neighbours, so the two
            // roots can be linked only afterwards. Linked as each other's base neighbour they form
            // a diamond, and splitting one splits the other.
            patch.leftRoot->makeRoot(1.0f);
            patch.rightRoot->makeRoot(1.0f);
            patch.leftRoot->baseNeighbour = patch.rightRoot;
            patch.rightRoot->baseNeighbour = patch.leftRoot;
            patch.renderObject = nullptr;
            patch.calcBoundingBox(range);
            patch.calcVarianceTree(mVarianceLength);
        }
    return 1;
}

void RoamTerrain::freePatches() {
    if (mStaticPatches == nullptr) return;
    const size_t count = size_t(mPatchesPerSide) * size_t(mPatchesPerSide);
    for (size_t k = 0; k < count; ++k) {
        BinTriPatch& patch = mStaticPatches[k];
        // The render object is released, not deleted, as it is reference counted. The pointers are
        // nulled below so that another call finds nothing left to free.
        if (patch.renderObject != nullptr) patch.renderObject->release();
        delete[] patch.leftVariance;
        delete[] patch.rightVariance;
        delete patch.leftRoot;
        delete patch.rightRoot;
        patch.renderObject = nullptr;
        patch.leftVariance = patch.rightVariance = nullptr;
        patch.leftRoot = patch.rightRoot = nullptr;
    }
}

void RoamTerrain::calcBoundingBox() {
    // The height is that of the largest 16-bit sample, whatever the map holds, so edits do not
    // change the box. A template scale of 1 gives 65535 / 256, just under 256 world units.
    mBoundingBox = LocalBoundingBox(Vec3(0.0f, 0.0f, 0.0f), Vec3(mWorldSize, mYScale * 65535.0f, mWorldSize));
    mBoundingBox.radiusOutOfDate = true;
}

BinTriPatch* RoamTerrain::getStaticPatch(int32_t column, int32_t row) {
    // Positions outside the map are not wrapped: they give null, as does a terrain that is not
    // built.
    if (mStaticPatches == nullptr || column < 0 || row < 0 || column >= mPatchesPerSide || row >= mPatchesPerSide)
        return nullptr;
    return &mStaticPatches[size_t(column) + size_t(mPatchesPerSide) * size_t(row)];
}

// ---- Settings ---------------------------------------------------------------------------------------

void RoamTerrain::setTargetTriCount(int32_t count) {
    // A count outside the range is ignored and the old target stays. The limit itself is refused:
    // with 200000 nodes, 199999 is the highest count taken.
    if (count > 0 && count < mTriangleLimit) mTargetTriCount = count;
}

void RoamTerrain::setDetailTextureScale(float scale) {
    mDetailScale = scale;
    mNegativeDetailScale = -scale;
}

void RoamTerrain::setMorphRange(float range) {
    mMorphRange = range;
    mOneOverMorphRange = 1.0f / range;
}

void RoamTerrain::setWorldSize(float size) {
    ++groundChanges;
    mWorldSize = size;
    deriveScales(true);
}

void RoamTerrain::setHeightmapSize(int32_t size) {
    ++groundChanges;
    mHeightmapSize = size;
    // The patch diagonal is left alone because it follows from the world size and the patch size,
    // not from the map's side.
    deriveScales(false);
}

void RoamTerrain::setYScale(float scale) {
    ++groundChanges;
    // The factor is 1 / 256, so a sample of 256 stands exactly the given scale high: with scale 2,
    // mYScale is 0.0078125 and that sample lies at 2.
    mYScale = scale * 0.00390625f;
    mYOverXZScale = mYScale / mXZScale;
    // The count goes up before the template is tested, so calls on a terrain without one count as
    // well.
    if (++gYScaleCalls >= 2 && mTemplate != nullptr) mTemplate->getScaleMatrix()[5] = mYScale;
}

// ---- View -------------------------------------------------------------------------------------------

void RoamTerrain::setViewDist(float nearDistance, float farDistance) {
    mNearDistance = nearDistance;
    mFarDistance = farDistance;
    // The radius in patches, with two to spare. At scale 8, with 65 samples a patch and a diagonal
    // of about 89, a far distance of 1000 gives 1089 / 520, cut to 2, so 4.
    const double radius =
        std::trunc((double(farDistance) + double(mWorldPatchDiagSize)) / double(mXZScale) / double(mPatchSize)) + 2.0;
    // A radius beyond the map is held to its patches, and the far distance is then set to match:
    // 4000 gives 7 + 2 = 9 on a map of 8 patches, so the radius is 8 and the distance 8 * 65 * 8 =
    // 4160. The negated comparison catches a value that is not a number too.
    if (!(radius <= double(mPatchesPerSide))) {
        mViewRadius = mPatchesPerSide;
        mFarDistance = mXZScale * float(mPatchSize) * float(mPatchesPerSide);
    } else {
        // The lower bound keeps the conversion to an integer defined for hugely negative
        // distances.
        mViewRadius = int32_t(std::max(radius, -2147483648.0));
    }
    mFrustum.setFarDist(mFarDistance / mXZScale);
    mFrustum.setNearDist(mNearDistance / mXZScale);
}

void RoamTerrain::setFov(float fov, float aspect) {
    mFov = fov;
    mAspect = aspect;
    mFrustum.setFov(fov, aspect);
}

void RoamTerrain::resetPatchPool() { mFreeDynamicPatches = mDynamicPatchCount; }

// ---- Queries ----------------------------------------------------------------------------------------

int32_t RoamTerrain::mapSide() {
    // Zero stands for no usable map; the queries test for it before they dereference heightMap.
    const int32_t side = heightMap != nullptr ? heightMap->getSizeX() : 0;
    return side > 0 ? side : 0;
}

float RoamTerrain::getHeight(float x, float z) const {
    const int32_t side = mapSide();
    if (side == 0) return 0.0f;
    float dX, dZ;
    // The position goes in as samples (x = 20 at scale 8 is 2.5) and the height comes back in
    // sample units, hence the final factor. The slopes dX and dZ matter only to the normal.
    return chessboardHeight(*heightMap, gridPosition(x * mOneOverXZScale, z * mOneOverXZScale, side), dX, dZ) * mYScale;
}

void RoamTerrain::getNormal(float x, float z, Vec3& normal) const {
    const int32_t side = mapSide();
    if (side == 0) {
        normal = Vec3(0.0f, 1.0f, 0.0f);
        return;
    }
    float dX, dZ;
    chessboardHeight(*heightMap, gridPosition(x * mOneOverXZScale, z * mOneOverXZScale, side), dX, dZ);
    normal = chessboardNormal(dX, dZ, mXZScale, mYScale);
}

float RoamTerrain::getHeightAndNormal(float x, float z, Vec3& normal) const {
    const int32_t side = mapSide();
    if (side == 0) {
        normal = Vec3(0.0f, 1.0f, 0.0f);
        return 0.0f;
    }
    // One lookup serves both results, which equal those of getHeight and getNormal.
    float dX, dZ;
    const float height =
        chessboardHeight(*heightMap, gridPosition(x * mOneOverXZScale, z * mOneOverXZScale, side), dX, dZ);
    normal = chessboardNormal(dX, dZ, mXZScale, mYScale);
    return height * mYScale;
}

float RoamTerrain::getSlope(float x, float z) const {
    Vec3 n;
    // Without a height map getNormal answers straight up, so the slope is that of level ground.
    static_cast<const ITerrain*>(this)->getNormal(x, z, n);
    return slopeOf(n);
}

// Negative below the ground; without a height map the ground counts as 0.
float RoamTerrain::getAltitude(const Pos3& position) const { return position.y - getHeight(position.x, position.z); }

bool RoamTerrain::getDistanceToGeometry(bool, const Mat4& transform, const Vec3& position, const Vec3& movement,
                                        Vec3& hitNormal, Vec3& hitPoint, float& normalMovement, float& planeDistance,
                                        float& travelValue, int*) const {
    // Without a map the outputs are left as they were. The first and the last parameter are not
    // used.
    if (mapSide() == 0) return false;
    return heightMapSegment(*this, *heightMap, mXZScale, mYScale, transform, position, movement, hitNormal, hitPoint,
                            normalMovement, planeDistance, travelValue);
}

bool RoamTerrain::intersectRay(const Vec3& origin, const Vec3& direction, Vec3& hit) const {
    if (mapSide() == 0) return false;
    // Each axis is divided by its own scale, so the direction's length changes along with its
    // angle; it must not be normalised here, or the reach below would no longer be in world units.
    auto toSamples = [](const Vec3& v) { return Vec3(v.x * mOneOverXZScale, v.y / mYScale, v.z * mOneOverXZScale); };
    const Vec3 start = toSamples(origin);
    const Vec3 d = toSamples(direction);
    // The ray ends 1024 times the direction's length away: (1, 0, 0) at scale 8 becomes 0.125 and
    // then 128 samples, which is 1024 world units. A longer direction reaches further. On a miss,
    // hit is not written.
    const Vec3 delta(d.x * 1024.0f, d.y * 1024.0f, d.z * 1024.0f);
    Vec3 found;
    if (!heightMap->intersectRay(start, start + delta, delta, found)) return false;
    hit = Vec3(found.x * mXZScale, found.y * mYScale, found.z * mXZScale);
    return true;
}

// ---- Height-map edits -------------------------------------------------------------------------------

IHeightMapDeformable* RoamTerrain::deformable() const {
    // Null both when there is no height map and when it does not offer the interface, so callers
    // need a single test.
    return heightMap != nullptr
               ? static_cast<IHeightMapDeformable*>(heightMap->queryInterface(IID_IHeightMapDeformable))
               : nullptr;
}

bool RoamTerrain::load(const std::string& name) {
    IHeightMapDeformable* map = deformable();
    return map != nullptr && map->load(name);
}

bool RoamTerrain::save(const std::string& name, bool eightBit, bool writeDetail) {
    IHeightMapDeformable* map = deformable();
    return map != nullptr && map->save(name, eightBit, writeDetail);
}

// Drops the fraction: 20 world units at scale 8 are 2.5, so sample 2. The spare sample that
// recalcVariance allows on either side covers the loss.
int64_t RoamTerrain::toSample(float world) const { return truncateCoordinate(world * mOneOverXZScale); }

void RoamTerrain::addArea(float x, float z, const IHeightMap& brush) {
    // Only the position is converted, since a brush's size is already in samples. The variance is
    // computed after the map has changed because it is read from the new samples; without a
    // deformable map nothing happens.
    if (IHeightMapDeformable* map = deformable()) {
        map->addArea(x * mOneOverXZScale, z * mOneOverXZScale, brush);
        recalcVariance(toSample(x), toSample(z), brush.getSizeX(), brush.getSizeZ());
    }
}

void RoamTerrain::addArea(float x, float z, const IHeightMap& brush, float factor) {
    if (IHeightMapDeformable* map = deformable()) {
        map->addArea(x * mOneOverXZScale, z * mOneOverXZScale, brush, factor);
        recalcVariance(toSample(x), toSample(z), brush.getSizeX(), brush.getSizeZ());
    }
}

void RoamTerrain::subArea(float x, float z, const IHeightMap& brush) {
    if (IHeightMapDeformable* map = deformable()) {
        map->subArea(x * mOneOverXZScale, z * mOneOverXZScale, brush);
        recalcVariance(toSample(x), toSample(z), brush.getSizeX(), brush.getSizeZ());
    }
}

void RoamTerrain::subArea(float x, float z, const IHeightMap& brush, float factor) {
    if (IHeightMapDeformable* map = deformable()) {
        map->subArea(x * mOneOverXZScale, z * mOneOverXZScale, brush, factor);
        recalcVariance(toSample(x), toSample(z), brush.getSizeX(), brush.getSizeZ());
    }
}

void RoamTerrain::setArea(float x, float z, float width, float depth, float height) {
    if (IHeightMapDeformable* map = deformable()) {
        // Here the size is in world units too and is converted, and the height is turned into
        // sample units: at an mYScale of 1 / 256 a height of 10 becomes 2560.
        map->setArea(x * mOneOverXZScale, z * mOneOverXZScale, width * mOneOverXZScale, depth * mOneOverXZScale,
                     height / mYScale);
        // The height map fills a started sample too: the count rounded up.
        recalcVariance(toSample(x), toSample(z), truncateCoordinate(std::ceil(width * mOneOverXZScale)),
                       truncateCoordinate(std::ceil(depth * mOneOverXZScale)));
    }
}

void RoamTerrain::setArea(float x, float z, const IHeightMap& brush, float height) {
    if (IHeightMapDeformable* map = deformable()) {
        map->setArea(x * mOneOverXZScale, z * mOneOverXZScale, brush, height / mYScale);
        recalcVariance(toSample(x), toSample(z), brush.getSizeX(), brush.getSizeZ());
    }
}

void RoamTerrain::smoothArea(float x, float z, IHeightMap& brush, float strength) {
    if (IHeightMapDeformable* map = deformable()) {
        map->smoothArea(x * mOneOverXZScale, z * mOneOverXZScale, brush, strength);
        recalcVariance(toSample(x), toSample(z), brush.getSizeX(), brush.getSizeZ());
    }
}

// Takes the edit in samples and updates the patch that holds its first sample, together with those
// of the eight neighbours picked by the tests at the end. Returns how many patches were updated, 0
// before the terrain is built.
int RoamTerrain::recalcVariance(int64_t x, int64_t z, int64_t width, int64_t depth) {
    const int64_t b = mPatchesPerSide, s = mPatchSize - 1;
    if (b <= 0 || mStaticPatches == nullptr) return 0;
    // The edit's first sample wrapped into the map, as the height map wraps it.
    const int64_t side = b * s;
    // The remainder keeps the sign of its left operand, so the side is added and the remainder
    // taken again: on a side of 512, -3 becomes 509 and 600 becomes 88. Sample 509 is then sample
    // 61 of patch 7.
    x = ((x % side) + side) % side;
    z = ((z % side) + side) % side;
    const int64_t px = x / s, rx = x - px * s, pz = z / s, rz = z - pz * s;
    // The patch-local samples (0 to s) that may have changed along one axis: those whose map
    // column, wrapped, lies within one sample of the edit's [first, first + extent]; the bounds of
    // them (all of the axis when the edit covers it or its extent is not a count).
    auto reach = [&](int64_t origin, int64_t first, int64_t extent, int& low, int& high) {
        // The whole axis is the fallback, which costs time but misses no sample. From an extent of
        // side - 3 on, the test in the loop would accept every column anyway.
        low = 0;
        high = int(s);
        if (extent < 0 || extent >= side - 3) return;
        int found = -1, last = -1;
        for (int64_t u = 0; u <= s; ++u) {
            // The distance is counted from one sample before the edit, going round the map. For a
            // patch at 64 and an edit of 5 samples from 70, columns 69 to 76 pass, so low is 5 and
            // high is 12. If both ends of the patch pass, all between them is taken as well.
            const int64_t d = (((origin + u - (first - 1)) % side) + side) % side;
            if (d > extent + 2) continue;
            if (found < 0) found = int(u);
            last = int(u);
        }
        if (found < 0) return;
        low = found;
        high = last;
    };
    // On a map of one or two patches a side the neighbours wrap onto the same patch: each is
    // recomputed once.
    int recomputed = 0;
    // Nine entries are enough, as recalc is called at most nine times below.
    size_t done[9];
    int doneCount = 0;
    auto recalc = [&](int64_t column, int64_t row) {
        // Columns and rows run from -1 to b, so adding b once is enough to wrap them: -1 becomes b
        // - 1 and b becomes 0.
        const size_t index = size_t((column + b) % b + b * ((row + b) % b));
        for (int i = 0; i < doneCount; ++i)
            if (done[i] == index) return;
        done[doneCount++] = index;
        BinTriPatch& patch = mStaticPatches[index];
        // The two trees are allocated together, so testing one is enough. A patch without them is
        // not counted.
        if (patch.leftVariance == nullptr) return;
        int minX, maxX, minZ, maxZ;
        reach(patch.originX, x, width, minX, maxX);
        reach(patch.originZ, z, depth, minZ, maxZ);
        patch.updateVarianceTree(mVarianceLength, minX, minZ, maxX, maxZ);
        ++recomputed;
    };
    // A patch's last row and column are the first ones of the patches after it: an edit starting
    // on a patch's first column or row changes the patch before it as well.
    const bool left = rx == 0, up = rz == 0;
    // A patch of 65 samples shares its last one with the next patch. An edit of 5 samples from
    // local column 60 covers column 64, and 60 + 5 reaches 65, so the next patch is updated; 4
    // samples end at column 63 and it is not.
    const bool right = rx + width >= mPatchSize, down = rz + depth >= mPatchSize;
    recalc(px, pz);
    if (right) recalc(px + 1, pz);
    if (down) recalc(px, pz + 1);
    if (right && down) recalc(px + 1, pz + 1);
    if (left) recalc(px - 1, pz);
    if (up) recalc(px, pz - 1);
    if (left && up) recalc(px - 1, pz - 1);
    if (left && down) recalc(px - 1, pz + 1);
    if (up && right) recalc(px + 1, pz - 1);
    return recomputed;
}

}  // namespace vosk::zarn::geom
