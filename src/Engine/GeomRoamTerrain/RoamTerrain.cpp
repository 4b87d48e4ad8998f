#include "Engine/GeomRoamTerrain/RoamTerrain.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "Engine/Core/ClassManager.h"
#include "Engine/Core/Debug.h"
#include "Engine/Core/StringUtils.h"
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
    if (mTemplate != nullptr) {
        mTemplate->remove(this);
        mTemplate->release();
    }
}

IBase* RoamTerrain::create(uint32_t iid, IBase* outer) {
    if (outer != nullptr) return nullptr;
    auto* terrain = new RoamTerrain(nullptr);
    IBase* itf = terrain->queryInterface(iid);
    if (itf == nullptr) terrain->release();
    return itf;
}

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
    setWorldSize(worldSize);
    setYScale(mTemplate->getYScale());
    const int32_t triangleCount = 20 * target;

    const ViewSettings view = viewSettings();
    streamDebug() << "init " << escapeForLog(file) << "f:" << view.fov << ", " << view.aspect << ", "
                  << view.nearPlane << ", " << view.viewDistance;

    if (mInitialised) shutdown();

    if (heightMap == nullptr && classManager != nullptr) classManager->setSingletonClass("HeightMap", CID_GenericHeightMap);
    IHeightMapDeformable* map = deformable();
    if (map == nullptr || !map->load(file)) {
        formatDebug("Failed to load heightmap %s", escapeForLog(file).c_str());
        return false;
    }
    const int32_t side = heightMap->getSizeX();
    formatDebug("HeightmapSize is %d", side);
    if (side < kMinSide || heightMap->getSizeZ() != side) {
        formatDebug("RoamTerrain::init, height map %s has %d samples a side: it must have at least %d\n",
                    escapeForLog(file).c_str(), side, kMinSide);
        return false;
    }
    mHeightmapSize = side;
    deriveScales(false);

    mTriangleLimit = mTargetTriCount = triangleCount;
    if (!initBinTriPool(triangleCount)) {
        formatDebug("memory allocation failed for TrianglePool");
        return false;
    }
    resetBinTriPool();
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
    mPatchGrid.reset(new (std::nothrow) BinTriPatch*[size_t(mPatchGridSide) * size_t(mPatchGridSide)]());
    if (mPatchGrid == nullptr) {
        formatDebug("Rinit, Memory Allocation failed for patch ptrs");
        shutdown();
        return false;
    }
    mVisiblePatches.clear();
    mVisiblePatches.reserve(size_t(mDynamicPatchCount));
    mVisibleCount = 0;
    // The emission never holds more than one vertex per pool node and the window's corners, nor
    // more triangles than pool nodes.
    mVertices.assign(size_t(triangleCount) + 4 * size_t(mDynamicPatchCount), Vertex{});
    mIndexes.assign(3 * size_t(triangleCount), 0);
    mVertexCount = mIndexCount = mTriangleCount = 0;
    mWater.init(mDynamicPatchCount, mWaterLevel);
    mWater.setTextureScales(mTemplate->getWaterTexScale());

    if (initPatches() != 1) {
        formatDebug("Patch init failed");
        shutdown();
        return false;
    }
    mFrustum.setupFrustum(view.fov, view.aspect, view.nearPlane / mXZScale, view.viewDistance / mXZScale);
    setViewDist(view.nearPlane, view.viewDistance);
    setFov(view.fov, view.aspect);

    mQuality = mPublishedQuality = 0.06f;
    calcBoundingBox();
    setTargetTriCount(target);
    mInitialised = true;
    setTerrainBase(this);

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
    mBoundingBox = LocalBoundingBox(Vec3(0.0f, 0.0f, 0.0f), Vec3(mWorldSize, mYScale * 65535.0f, mWorldSize));
    mBoundingBox.radiusOutOfDate = true;
}

BinTriPatch* RoamTerrain::getStaticPatch(int32_t column, int32_t row) {
    if (mStaticPatches == nullptr || column < 0 || row < 0 || column >= mPatchesPerSide || row >= mPatchesPerSide)
        return nullptr;
    return &mStaticPatches[size_t(column) + size_t(mPatchesPerSide) * size_t(row)];
}

// ---- Settings ---------------------------------------------------------------------------------------

void RoamTerrain::setTargetTriCount(int32_t count) {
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
    mWorldSize = size;
    deriveScales(true);
}

void RoamTerrain::setHeightmapSize(int32_t size) {
    mHeightmapSize = size;
    deriveScales(false);
}

void RoamTerrain::setYScale(float scale) {
    mYScale = scale * 0.00390625f;
    mYOverXZScale = mYScale / mXZScale;
    if (++gYScaleCalls >= 2 && mTemplate != nullptr) mTemplate->getScaleMatrix()[5] = mYScale;
}

// ---- View -------------------------------------------------------------------------------------------

void RoamTerrain::setViewDist(float nearDistance, float farDistance) {
    mNearDistance = nearDistance;
    mFarDistance = farDistance;
    const double radius =
        std::trunc((double(farDistance) + double(mWorldPatchDiagSize)) / double(mXZScale) / double(mPatchSize)) + 2.0;
    if (!(radius <= double(mPatchesPerSide))) {
        mViewRadius = mPatchesPerSide;
        mFarDistance = mXZScale * float(mPatchSize) * float(mPatchesPerSide);
    } else {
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
    const int32_t side = heightMap != nullptr ? heightMap->getSizeX() : 0;
    return side > 0 ? side : 0;
}

float RoamTerrain::getHeight(float x, float z) const {
    const int32_t side = mapSide();
    if (side == 0) return 0.0f;
    float dX, dZ;
    return chessboardHeight(*heightMap, gridPosition(x * mOneOverXZScale, z * mOneOverXZScale, side), dX, dZ) *
           mYScale;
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
    float dX, dZ;
    const float height =
        chessboardHeight(*heightMap, gridPosition(x * mOneOverXZScale, z * mOneOverXZScale, side), dX, dZ);
    normal = chessboardNormal(dX, dZ, mXZScale, mYScale);
    return height * mYScale;
}

float RoamTerrain::getSlope(float x, float z) const {
    Vec3 n;
    static_cast<const ITerrain*>(this)->getNormal(x, z, n);
    return slopeOf(n);
}

float RoamTerrain::getAltitude(const Pos3& position) const { return position.y - getHeight(position.x, position.z); }

bool RoamTerrain::getDistanceToGeometry(bool, const Mat4& transform, const Vec3& position, const Vec3& movement,
                                        Vec3& hitNormal, Vec3& hitPoint, float& normalMovement, float& planeDistance,
                                        float& travelValue, int*) const {
    if (mapSide() == 0) return false;
    return heightMapSegment(*this, *heightMap, mXZScale, mYScale, transform, position, movement, hitNormal, hitPoint,
                            normalMovement, planeDistance, travelValue);
}

bool RoamTerrain::intersectRay(const Vec3& origin, const Vec3& direction, Vec3& hit) const {
    if (mapSide() == 0) return false;
    auto toSamples = [](const Vec3& v) { return Vec3(v.x * mOneOverXZScale, v.y / mYScale, v.z * mOneOverXZScale); };
    const Vec3 start = toSamples(origin);
    const Vec3 d = toSamples(direction);
    const Vec3 delta(d.x * 1024.0f, d.y * 1024.0f, d.z * 1024.0f);
    Vec3 found;
    if (!heightMap->intersectRay(start, start + delta, delta, found)) return false;
    hit = Vec3(found.x * mXZScale, found.y * mYScale, found.z * mXZScale);
    return true;
}

void RoamTerrain::sampleGrid(int64_t x0, int64_t z0, int32_t side, std::vector<Vec3>& vertices) const {
    const bool empty = mapSide() == 0;
    const HeightMapRows samples(heightMap);
    const size_t first = vertices.size();
    vertices.resize(first + size_t(side) * size_t(side));
    Vec3* out = vertices.data() + first;
    for (int64_t z = z0; z < z0 + side; ++z)
        for (int64_t x = x0; x < x0 + side; ++x, ++out) {
            const float h = empty ? 0.0f : float(samples.at(int(x), int(z)));
            *out = Vec3(float(x) * mXZScale, h * mYScale, float(z) * mXZScale);
        }
}

void RoamTerrain::cellTriangles(int64_t x0, int64_t z0, int32_t cells, std::vector<unsigned short>& indexes) {
    const int32_t side = cells + 1;
    size_t at = indexes.size();
    indexes.resize(at + 6 * size_t(cells) * size_t(cells));
    for (int32_t cx = 0; cx < cells; ++cx)
        for (int32_t cz = 0; cz < cells; ++cz) {
            const auto a = uint16_t(side * cz + cx), b = uint16_t(side * (cz + 1) + cx);
            const auto c = uint16_t(a + 1), d = uint16_t(b + 1);
            const bool odd = ((x0 + cx + z0 + cz) & 1) != 0;
            unsigned short* six = &indexes[at];
            six[0] = a;
            six[1] = b;
            six[2] = odd ? c : d;
            six[3] = odd ? c : a;
            six[4] = odd ? b : d;
            six[5] = odd ? d : c;
            at += 6;
        }
}

void RoamTerrain::getPolysInPatch(int32_t column, int32_t row, std::vector<Vec3>& vertices,
                                  std::vector<unsigned short>& indexes) const {
    const int32_t cells = mPatchSize - 1;
    const int64_t x0 = int64_t(column) * cells, z0 = int64_t(row) * cells;
    vertices.clear();
    indexes.clear();
    sampleGrid(x0, z0, mPatchSize, vertices);
    cellTriangles(x0, z0, cells, indexes);
}

void RoamTerrain::getPolysWithNInPatch(int32_t column, int32_t row, std::vector<Vec3>& vertices,
                                       std::vector<Vec3>& normals, std::vector<unsigned short>& indexes) const {
    const int32_t cells = mPatchSize - 1, localSide = mPatchSize + 2;
    const int64_t x0 = int64_t(column) * cells, z0 = int64_t(row) * cells;
    // The grid one sample wider on each side and its summed normals are built in the output
    // vectors themselves (a caller that keeps them between calls then allocates nothing).
    std::vector<Vec3>& local = vertices;
    local.clear();
    sampleGrid(x0 - 1, z0 - 1, localSide, local);
    normals.assign(local.size(), Vec3(0.0f, 0.0f, 0.0f));
    // Each triangle of the wider grid, in the order and with the corners cellTriangles gives it,
    // adds its unit normal to its three corners, in that order. Cells are taken as cellTriangles
    // lays them out, down one column after another: a cell's lower corners are the next cell's
    // upper ones and no other cell touches them in between, so their running sums are carried to
    // the next cell rather than stored and read again (each sum gets the same additions in the
    // same order).
    const Vec3* p = local.data();
    Vec3* sums = normals.data();
    auto faceNormal = [p](size_t i0, size_t i1, size_t i2) {
        const Vec3 p0 = p[i0], p1 = p[i1], p2 = p[i2];
        const float e1x = p1.x - p0.x, e1y = p1.y - p0.y, e1z = p1.z - p0.z;
        const float e2x = p2.x - p0.x, e2y = p2.y - p0.y, e2z = p2.z - p0.z;
        return normalise(Vec3(e1y * e2z - e1z * e2y, e1z * e2x - e1x * e2z, e1x * e2y - e1y * e2x));
    };
    const auto side = size_t(localSide);
    for (size_t cx = 0; cx + 1 < side; ++cx) {
        // The sums of the cell's upper corners a (left) and c (right).
        Vec3 sa = sums[cx], sc = sums[cx + 1];
        for (size_t cz = 0; cz + 1 < side; ++cz) {
            const size_t a = side * cz + cx, b = a + side, c = a + 1, d = b + 1;
            const bool odd = ((x0 - 1 + int64_t(cx) + z0 - 1 + int64_t(cz)) & 1) != 0;
            // Odd: (a, b, c) then (c, b, d); even: (a, b, d) then (a, d, c).
            const Vec3 n1 = odd ? faceNormal(a, b, c) : faceNormal(a, b, d);
            const Vec3 n2 = odd ? faceNormal(c, b, d) : faceNormal(a, d, c);
            Vec3 sb = sums[b], sd = sums[d];
            sa.x += n1.x;
            sa.y += n1.y;
            sa.z += n1.z;
            sb.x += n1.x;
            sb.y += n1.y;
            sb.z += n1.z;
            if (odd) {
                sc.x += n1.x;
                sc.y += n1.y;
                sc.z += n1.z;
                sb.x += n2.x;
                sb.y += n2.y;
                sb.z += n2.z;
            } else {
                sd.x += n1.x;
                sd.y += n1.y;
                sd.z += n1.z;
                sa.x += n2.x;
                sa.y += n2.y;
                sa.z += n2.z;
            }
            sc.x += n2.x;
            sc.y += n2.y;
            sc.z += n2.z;
            sd.x += n2.x;
            sd.y += n2.y;
            sd.z += n2.z;
            sums[a] = sa;
            sums[c] = sc;
            sa = sb;
            sc = sd;
        }
        sums[side * (side - 1) + cx] = sa;
        sums[side * (side - 1) + cx + 1] = sc;
    }
    // The patch's own vertices are the inner part of that grid (same positions, same samples):
    // moved to the front in place. Each goes to an index below the one it comes from, and those
    // are read in increasing order, so none is overwritten before it is read.
    size_t out = 0;
    for (int32_t z = 1; z <= mPatchSize; ++z)
        for (int32_t x = 1; x <= mPatchSize; ++x, ++out) {
            const size_t k = size_t(z * localSide + x);
            local[out] = local[k];
            normals[out] = normalise(normals[k]);
        }
    vertices.resize(out);
    normals.resize(out);
    indexes.clear();
    cellTriangles(x0, z0, cells, indexes);
}

// ---- Height-map edits -------------------------------------------------------------------------------

IHeightMapDeformable* RoamTerrain::deformable() const {
    return heightMap != nullptr ? static_cast<IHeightMapDeformable*>(heightMap->queryInterface(IID_IHeightMapDeformable))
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

int64_t RoamTerrain::toSample(float world) const { return truncateCoordinate(world * mOneOverXZScale); }

void RoamTerrain::addArea(float x, float z, const IHeightMap& brush) {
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

int RoamTerrain::recalcVariance(int64_t x, int64_t z, int64_t width, int64_t depth) {
    const int64_t b = mPatchesPerSide, s = mPatchSize - 1;
    if (b <= 0 || mStaticPatches == nullptr) return 0;
    // The edit's first sample wrapped into the map, as the height map wraps it.
    const int64_t side = b * s;
    x = ((x % side) + side) % side;
    z = ((z % side) + side) % side;
    const int64_t px = x / s, rx = x - px * s, pz = z / s, rz = z - pz * s;
    // The patch-local samples (0 to s) that may have changed along one axis: those whose map
    // column, wrapped, lies within one sample of the edit's [first, first + extent]; the bounds of
    // them (all of the axis when the edit covers it or its extent is not a count).
    auto reach = [&](int64_t origin, int64_t first, int64_t extent, int& low, int& high) {
        low = 0;
        high = int(s);
        if (extent < 0 || extent >= side - 3) return;
        int found = -1, last = -1;
        for (int64_t u = 0; u <= s; ++u) {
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
    size_t done[9];
    int doneCount = 0;
    auto recalc = [&](int64_t column, int64_t row) {
        const size_t index = size_t((column + b) % b + b * ((row + b) % b));
        for (int i = 0; i < doneCount; ++i)
            if (done[i] == index) return;
        done[doneCount++] = index;
        BinTriPatch& patch = mStaticPatches[index];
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
