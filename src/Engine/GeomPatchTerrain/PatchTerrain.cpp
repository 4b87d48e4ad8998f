#include "Engine/GeomPatchTerrain/PatchTerrain.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Engine/Core/ClassManager.h"
#include "Engine/Core/Debug.h"
#include "Engine/Core/StringUtils.h"
#include "Engine/Geom/IHeightMap.h"
#include "Engine/GeomPatchTerrain/PatchTerrainTemplate.h"
#include "Engine/GeomPatchTerrain/ProfileTimer.h"
#include "Engine/Io/File.h"
#include "Engine/Math/Frustum.h"
#include "Engine/Rend/States.h"
#include "Engine/RendMisc/IRenderView.h"

namespace vosk::zarn::geom {

namespace {

constexpr float kUnitEpsilon = 1.1920929e-7f;
constexpr float kLargestTruncated = 1099511627776.0f;  // 2^40
constexpr uint32_t kBitsUsed[16] = {0, 1, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 4, 4, 4, 4};

}  // namespace

uint32_t countBitsUsed(uint32_t n) {
    for (uint32_t shift = 28; shift > 0; shift -= 4)
        if (n >> shift) return shift + kBitsUsed[(n >> shift) & 0xF];
    return kBitsUsed[n & 0xF];
}

Vec3 normalise(const Vec3& v) {
    const float s = v.x * v.x + v.y * v.y + v.z * v.z;
    if (std::fabs(s - 1.0f) < kUnitEpsilon) return v;
    if (std::fabs(s) < kUnitEpsilon) return Vec3(0.0f, 0.0f, 0.0f);
    const float length = std::sqrt(s);
    return Vec3(v.x / length, v.y / length, v.z / length);
}

int64_t truncateCoordinate(float t) {
    if (t != t) return 0;
    return int64_t(std::clamp(t, -kLargestTruncated, kLargestTruncated));
}

namespace {
Vec3 cross(const Vec3& a, const Vec3& b) {
    return Vec3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}
}  // namespace

bool intersect(const Vec3& a, const Vec3& b, const Vec3& c, const Ray3& ray, float& t, float& u, float& v) {
    const Vec3 e1 = b - a, e2 = c - a;
    const Vec3 p = cross(ray.direction, e2);
    const float det = e1.dot(p);
    if (det > -0.00001f && det < 0.00001f) return false;
    const Vec3 q = ray.origin - a;
    u = q.dot(p) / det;
    if (u < 0.0f || u > 1.0f) return false;
    const Vec3 r = cross(q, e1);
    v = ray.direction.dot(r) / det;
    if (v < 0.0f || u + v > 1.0f) return false;
    t = e2.dot(r) / det;
    return true;
}

CameraReach cameraReach(rend::IRenderView& view) {
    CameraReach camera;
    const float fov = view.getFieldOfView();
    const float aspect = view.getAspect();
    camera.frustum = &view.getFrustum();
    const Mat4& transformation = view.getTransformation();
    camera.position = Vec3(transformation[12], transformation[13], transformation[14]);
    const float far = view.getViewDistance();
    const float tan1 = std::tan(std::clamp(fov * 0.5f, -1000.0f, 1000.0f));
    const float tan2 = std::tan(std::clamp(fov * aspect * 0.5f, -1000.0f, 1000.0f));
    camera.reach = far * std::sqrt(1.0f + tan1 * tan1 + tan2 * tan2);
    return camera;
}

PatchTerrain::PatchTerrain(PatchTerrainTemplate& owner) : mTemplate(owner) {
    // Held while the terrain lives: the global terrain may outlive every other holder.
    mTemplate.addRef();
    mBoundingBox = LocalBoundingBox(Vec3(0, 0, 0), Vec3(0, 0, 0));
    mTransformation = Mat4::getIdentity();
    for (uint16_t code : kPatchCellCodes) mCellGeometries.emplace(code, std::make_unique<PatchCellGeometry>());
    for (auto& [code, geometry] : mCellGeometries) geometry->init(code);
}

PatchTerrain::~PatchTerrain() {
    // The global holds a reference of its own, so an installed terrain is not destroyed: never
    // touch another terrain that is installed.
    clear(terrainBase == static_cast<const ITerrain*>(this));
    if (lastCreatedPatchTerrain == this) lastCreatedPatchTerrain = nullptr;
    mCellGeometries.clear();
    mTemplate.release();
}

IBase* PatchTerrain::queryInterface(uint32_t iid) const {
    auto* self = const_cast<PatchTerrain*>(this);
    if (iid == IID_IBase || iid == IID_ITerrain) return static_cast<ITerrain*>(self);
    if (iid == IID_IGeometry || iid == IID_IRenderable) return static_cast<IGeometry*>(self);
    if (iid == IID_IVectorCollider) return static_cast<IVectorCollider*>(self);
    return nullptr;
}

IGeometryTemplate* PatchTerrain::getTemplate() { return &mTemplate; }

const PatchCellGeometry* PatchTerrain::getCellGeometry(uint16_t code) const {
    auto found = mCellGeometries.find(code);
    return found != mCellGeometries.end() ? found->second.get() : nullptr;
}

void PatchTerrain::clear(bool uninstall) {
    if (uninstall) setTerrainBase(nullptr);
    mSize = 0;
    mHeightScale = mGridScale = mInverseGridScale = mInversePatchSamples = 0.0f;
    mCellsPerSide = mCellMask = mCellShift = mPatchesPerSide = mPatchShift = mSamplesPerPatch = 0;
    mCellsPerPatch = mCellsPerPatchShift = 0;
    mWorldSize = 0;
    mMaterialMap.reset();
    mMaterialSize = 0;
    for (auto& cache : mCellCaches) cache.reset();
    mCells.reset();
    mCellCount = 0;
    mPatches.reset();
    mPatchCount = 0;
}

bool PatchTerrain::init() {
    static unsigned int timer = Profiler::NoTimer;
    ProfileTimer timing(timer, "PatchTerrain_init");
    clear();

    if (heightMap == nullptr && classManager != nullptr) classManager->setSingletonClass("HeightMap", CID_GenericHeightMap);
    const std::string& file = mTemplate.getFile();
    auto* deformable =
        heightMap != nullptr ? static_cast<IHeightMapDeformable*>(heightMap->queryInterface(IID_IHeightMapDeformable))
                             : nullptr;
    if (deformable == nullptr || !deformable->load(file)) {
        formatError("PatchTerrain::init, unable to load height map %s\n", escapeForLog(file).c_str());
        return false;
    }
    const int32_t size = heightMap->getSizeX();
    if (size < kMinSide || !isPowerOf2(uint32_t(size)) || !isPowerOf2(uint32_t(size / 64)) ||
        heightMap->getSizeZ() != size) {
        formatError("PatchTerrain::init, height map %s has %d samples a side: it must be a power of two of at least %d\n",
                    escapeForLog(file).c_str(), size, kMinSide);
        return false;
    }
    // Below the side the grid scale would be 0 and divide every query by zero.
    const float worldSize = mTemplate.getWorldSize();
    if (!std::isfinite(worldSize) || worldSize < float(size) ||
        worldSize >= float(WaterPatch::kMaxCellsPerSide + 1) * WaterPatch::kCellSize) {
        formatError("PatchTerrain::init, worldSize %g of %s is refused: it must be a number from %d (the height map's "
                    "side) to below %g\n",
                    double(worldSize), escapeForLog(file).c_str(), size,
                    double(float(WaterPatch::kMaxCellsPerSide + 1) * WaterPatch::kCellSize));
        return false;
    }
    const int32_t materialSize = mTemplate.getMaterialSize();
    if (materialSize <= 0) {
        formatError("PatchTerrain::init, materialSize %d of %s is refused: it must be above 0\n", materialSize,
                    escapeForLog(file).c_str());
        return false;
    }

    mSize = size;
    mHeightScale = mTemplate.getYScale() * 0.00390625f;
    mWorldSize = uint32_t(worldSize);
    mInverseWorldSize = 1.0f / float(mWorldSize);
    mGridScale = float(mWorldSize / uint32_t(size));
    mInverseGridScale = 1.0f / mGridScale;
    mMaterialSize = uint32_t(materialSize);
    mMaterialCellSize = float(mWorldSize / mMaterialSize);
    mInverseMaterialCellSize = mMaterialCellSize > 0.0f ? 1.0f / mMaterialCellSize : 0.0f;

    mCellsPerSide = uint32_t(size) >> 4;
    mCellMask = mCellsPerSide - 1;
    mCellShift = countBitsUsed(mCellsPerSide) - 1;
    mPatchesPerSide = uint32_t(size) / 64;
    mPatchShift = countBitsUsed(mPatchesPerSide) - 1;
    mSamplesPerPatch = uint32_t(size) >> mPatchShift;
    mPatchWorldWidth = int32_t(getSizeX() / float(mPatchesPerSide));
    mPatchWorldDepth = int32_t(getSizeZ() / float(mPatchesPerSide));
    mCellsPerPatch = mSamplesPerPatch >> 4;
    mCellsPerPatchShift = countBitsUsed(mCellsPerPatch) - 1;

    for (uint32_t level = 0; level < 4; ++level) mCellCaches[level] = std::make_unique<PatchCellCache>(16, 64, level);

    mCellCount = mCellsPerSide * mCellsPerSide;
    mCells.reset(new PatchCell[mCellCount]);
    for (uint32_t z = 0; z < mCellsPerSide; ++z)
        for (uint32_t x = 0; x < mCellsPerSide; ++x)
            mCells[(z << mCellShift) + x].init(x, z, mGridScale, mHeightScale, uint32_t(size));

    mInversePatchSamples = 1.0f / float(mSamplesPerPatch);
    mTextureLodFactor = 1900.0f;
    mBoundingBox = LocalBoundingBox(Vec3(0, 0, 0), Vec3(float(mWorldSize), mHeightScale * 65535.0f, float(mWorldSize)));
    mBoundingBoxSet = true;

    loadShadowBits();
    if (!loadMaterialMap()) return false;

    mTransformation = Mat4::getIdentity();
    mTransformation[0] = mGridScale;
    mTransformation[10] = mGridScale;
    mTransformation[5] = mHeightScale;

    setTerrainBase(this);

    rend::Light light{};
    light.kind = 0;
    light.direction[1] = -0.707f;
    light.direction[2] = 0.707f;
    for (int c = 0; c < 3; ++c) {
        light.colors[0][c] = 1.0f;
        light.colors[1][c] = 1.0f;
    }
    light.range = 3.4028235e38f;
    mWater.init(&mTemplate, mTemplate.getWaterLevel(), mTemplate.getWaveHeight(), light, mCellsPerSide, mCellShift,
                mInverseGridScale, mGridScale, mHeightScale);
    return true;
}

bool PatchTerrain::loadShadowBits() {
    const int32_t ox = mTemplate.getTexOffsetX();
    const int32_t oz = mTemplate.getTexOffsetY();
    const int64_t limitX = ox >= 0 ? int64_t(mPatchesPerSide) - ox : int64_t(mPatchesPerSide) + ox;
    const int64_t limitZ = oz >= 0 ? int64_t(mPatchesPerSide) - oz : int64_t(mPatchesPerSide) + oz;

    mPatchCount = mPatchesPerSide * mPatchesPerSide;
    mPatches.reset(new Patch[mPatchCount]);

    const std::string& base = mTemplate.getTexBaseName();
    size_t cut = base.rfind('/');
    if (cut == std::string::npos) cut = base.rfind('\\');
    const std::string path = (cut == std::string::npos ? base : base.substr(0, cut)) + "\\LightmapShadowBits.lsb";
    io::File bits;
    if (!bits.open(path, io::Open, io::Read, 0)) streamDebug() << "Failed to open lightmapbits file!";
    // A record that does not fit ends the reading: the later ones would be read out of place.
    io::INonlinearStream* stream = bits.getStream();

    for (uint32_t z = 0; z < mPatchesPerSide; ++z)
        for (uint32_t x = 0; x < mPatchesPerSide; ++x) {
            Patch& patch = mPatches[getPatchNoWrap(x, z)];
            const int64_t tx = ox >= 0 ? int64_t(x) - ox : int64_t(x);
            const int64_t tz = oz >= 0 ? int64_t(z) - oz : int64_t(z);
            if (tx < 0 || tz < 0 || int64_t(x) >= limitX || int64_t(z) >= limitZ) {
                patch.init(x * mSamplesPerPatch, z * mSamplesPerPatch, nullptr);
                continue;
            }
            char tile[64];
            std::snprintf(tile, sizeof tile, "%.2lldx%.2lld", static_cast<long long>(tx), static_cast<long long>(tz));
            const std::string name = base + tile;
            patch.init(x * mSamplesPerPatch, z * mSamplesPerPatch, name.c_str());
            if (!patch.load(stream, path)) stream = nullptr;
            streamDebug() << "Load: x,y = " << x << " " << z;
        }
    bits.close();
    return true;
}

bool PatchTerrain::loadMaterialMap() {
    const std::string name = mTemplate.getMaterialMap() + ".raw";
    io::File file;
    if (!file.open(name, io::Open, io::Read, 0)) {
        formatDebug("PatchTerrain::init, unable to open material map %s\n", escapeForLog(name).c_str());
        return true;
    }
    const uint64_t side = mMaterialSize;
    if ((side & 1) != 0 || uint64_t(uint32_t(file.getSize())) != side * side) {
        formatDebug("PatchTerrain::init, material map %s has invalid size\n", escapeForLog(name).c_str());
        return false;
    }
    // Rows a short file leaves unread stay 0.
    mMaterialMap.reset(new uint8_t[side * side / 2]());
    std::unique_ptr<uint8_t[]> row(new uint8_t[side]);
    for (uint64_t z = 0; z < side; ++z) {
        if (file.read(row.get(), uint32_t(side)) != side) {
            formatDebug("PatchTerrain::init, unable to load material map %s\n", escapeForLog(name).c_str());
            break;
        }
        for (uint64_t x = 0; x < side; x += 2)
            mMaterialMap[z * (side / 2) + x / 2] = uint8_t((row[x] << 4) | (row[x + 1] & 0x0F));
    }
    return true;
}

GridPosition PatchTerrain::gridPosition(float x, float z) const {
    return geom::gridPosition(x * mInverseGridScale, z * mInverseGridScale, mSize);
}

float PatchTerrain::sample(int32_t i, int32_t j) const { return float(heightMap->getHeight(i, j)); }

float PatchTerrain::heightUnits(const GridPosition& p, float* dX, float* dZ) const {
    return chessboardHeight(*heightMap, p, *dX, *dZ);
}

Vec3 PatchTerrain::faceNormal(float dX, float dZ) const { return chessboardNormal(dX, dZ, mGridScale, mHeightScale); }

float PatchTerrain::getHeight(float x, float z) const {
    float height = 0.0f;
    if (mSize != 0) {
        float dX, dZ;
        height = heightUnits(gridPosition(x, z), &dX, &dZ) * mHeightScale;
    }
    return height == 0.0f ? mTemplate.getSeaFloorLevel() : height;
}

float PatchTerrain::getAltitude(const Pos3& position) const { return position.y - getHeight(position.x, position.z); }

void PatchTerrain::getNormal(float x, float z, Vec3& normal) const {
    if (mSize == 0) {
        normal = Vec3(0.0f, 1.0f, 0.0f);
        return;
    }
    float dX, dZ;
    heightUnits(gridPosition(x, z), &dX, &dZ);
    normal = faceNormal(dX, dZ);
}

float PatchTerrain::getHeightAndNormal(float x, float z, Vec3& normal) const {
    if (mSize == 0) {
        normal = Vec3(0.0f, 1.0f, 0.0f);
        return mTemplate.getSeaFloorLevel();
    }
    float dX, dZ;
    const float height = heightUnits(gridPosition(x, z), &dX, &dZ) * mHeightScale;
    if (mPhongNormals)
        getPhongInterpolation(x, z, normal);
    else
        normal = faceNormal(dX, dZ);
    return height == 0.0f ? mTemplate.getSeaFloorLevel() : height;
}

void PatchTerrain::getNormal2(int i, int j, Vec3& normal) const {
    if (mSize == 0) {
        normal = Vec3(0.0f, 1.0f, 0.0f);
        return;
    }
    const float h00 = sample(i, j);
    normal = faceNormal(sample(i + 1, j) - h00, sample(i, j + 1) - h00);
}

void PatchTerrain::getNormal(int i, int j, Vec3& normal) const {
    normal = Vec3(0.0f, 0.0f, 0.0f);
    for (int a = i - 1; a <= i + 1; ++a)
        for (int b = j - 1; b <= j + 1; ++b) {
            Vec3 n;
            getNormal2(a, b, n);
            normal = normalise(Vec3(0.5f * normal.x + 0.5f * n.x, 0.5f * normal.y + 0.5f * n.y,
                                    0.5f * normal.z + 0.5f * n.z));
        }
}

void PatchTerrain::getPhongInterpolation(float x, float z, Vec3& normal) const {
    if (mSize == 0) {
        normal = Vec3(0.0f, 1.0f, 0.0f);
        return;
    }
    const GridPosition p = gridPosition(x, z);
    Vec3 n00, n10, n01, n11;
    getNormal2(p.i, p.j, n00);
    getNormal2(p.i + 1, p.j, n10);
    getNormal2(p.i, p.j + 1, n01);
    getNormal2(p.i + 1, p.j + 1, n11);
    auto mix = [](const Vec3& a, const Vec3& b, float t) {
        return normalise(Vec3((1.0f - t) * a.x + t * b.x, (1.0f - t) * a.y + t * b.y, (1.0f - t) * a.z + t * b.z));
    };
    normal = mix(mix(n00, n10, p.fx), mix(n01, n11, p.fx), p.fz);
}

float PatchTerrain::getSlope(float x, float z) const {
    Vec3 n;
    getNormal(x, z, n);
    return slopeOf(n);
}

int PatchTerrain::getMaterial(float x, float z) const {
    const float limit = float(mWorldSize);
    if (mMaterialMap == nullptr || !(x >= 0.0f && x <= limit && z >= 0.0f && z <= limit)) return 0;
    // The last row and column also answer for the edge and for a strip the truncated cell size
    // leaves uncovered.
    const float last = float(mMaterialSize - 1);
    const uint32_t mx = uint32_t(std::min(x * mInverseMaterialCellSize, last));
    const uint32_t mz = uint32_t(std::min(z * mInverseMaterialCellSize, last));
    const uint8_t byte = mMaterialMap[size_t(mz) * (mMaterialSize >> 1) + (mx >> 1)];
    return (mx & 1) == 0 ? byte >> 4 : byte & 0x0F;
}

bool PatchTerrain::getDistanceToGeometry(bool, const Mat4& transform, const Vec3& position, const Vec3& movement,
                                         Vec3& hitNormal, Vec3& hitPoint, float& normalMovement,
                                         float& planeDistance, float& travelValue, int*) const {
    if (mSize == 0 || heightMap == nullptr) return false;
    return heightMapSegment(*this, *heightMap, mGridScale, mHeightScale, transform, position, movement, hitNormal,
                            hitPoint, normalMovement, planeDistance, travelValue);
}

}  // namespace vosk::zarn::geom
