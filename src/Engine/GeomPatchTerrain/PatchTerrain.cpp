/*
 * Turns a height map into world-space ground: init checks the sizes, derives the scales and
 * power-of-two shifts, builds cells and patches, and only then installs the object as the global
 * terrain. Height and normal queries scale x and z to sample coordinates, read the global height
 * map and scale the result back, so that map must stay the one init loaded. mSize switches them:
 * while it is 0 they answer fixed fallbacks. The drawing walks share walkCells, which steps over
 * an unwrapped cell grid so that the map repeats past its edges, and take their blocks from four
 * caches, one for each level of detail.
 */
#include "Engine/GeomPatchTerrain/PatchTerrain.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Engine/Core/ClassManager.h"
#include "Engine/Core/Debug.h"
#include "Engine/Core/StringUtils.h"
#include "Engine/Geom/IHeightMap.h"
#include "Engine/Geom/Module/NullTerrain.h"
#include "Engine/GeomPatchTerrain/PatchTerrainLightSampling.h"
#include "Engine/GeomPatchTerrain/PatchTerrainTemplate.h"
#include "Engine/Core/Profiler.h"
#include "Engine/Io/File.h"
#include "Engine/Io/FileManager.h"
#include "Engine/Math/Frustum.h"
#include "Engine/Rend/States.h"
#include "Engine/RendMisc/IRenderView.h"
#include "Engine/RendMisc/Shadow.h"

namespace vosk::zarn::geom {

namespace {

constexpr float kLargestTruncated = 1099511627776.0f;  // 2^40
constexpr uint32_t kBitsUsed[16] = {0, 1, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 4, 4, 4, 4};

}  // namespace

// Finds the highest non-zero group of four bits and looks up the rest. For 64 the loop stops at
// shift 4, where 64 >> 4 is 4, and answers 4 + 3 = 7. For a power of two, the result less one is
// its base-2 logarithm, which is how init gets its shifts.
uint32_t countBitsUsed(uint32_t n) {
    for (uint32_t shift = 28; shift > 0; shift -= 4)
        if (n >> shift) return shift + kBitsUsed[(n >> shift) & 0xF];
    return kBitsUsed[n & 0xF];
}

int64_t truncateCoordinate(float t) {
    // Only not-a-number differs from itself. It has to be caught here because clamp would pass it
    // through, and converting it to an integer is undefined.
    if (t != t) return 0;
    // The clamp comes before the conversion, since a float outside the integer's range has no
    // defined result. 3.9 gives 3 and -3.9 gives -3.
    return int64_t(std::clamp(t, -kLargestTruncated, kLargestTruncated));
}

namespace {
Vec3 cross(const Vec3& a, const Vec3& b) {
    return Vec3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}
}  // namespace

// Solves for t, u and v with cross products (the Möller-Trumbore method), stopping at the first
// weight out of range. The outputs are written along the way, so after a false answer u and v may
// hold values that mean nothing.
bool intersect(const Vec3& a, const Vec3& b, const Vec3& c, const Ray3& ray, float& t, float& u, float& v) {
    const Vec3 e1 = b - a, e2 = c - a;
    const Vec3 p = cross(ray.direction, e2);
    const float det = e1.dot(p);
    // Must come before the divisions by det. The sign of det tells which side the ray comes from,
    // and dividing by it cancels that sign, so both sides can hit.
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

// The reach is the distance to a corner of the far plane, not to its middle. With a half angle of
// 45 degrees both ways and a view distance of 100, it is 100 * sqrt(1 + 1 + 1), about 173. The
// frustum is borrowed from the view, so the result must not outlive it.
CameraReach cameraReach(rend::IRenderView& view) {
    CameraReach camera;
    const float fov = view.getFieldOfView();
    const float aspect = view.getAspect();
    camera.frustum = &view.getFrustum();
    const Mat4& transformation = view.getTransformation();
    camera.position = Vec3(transformation[12], transformation[13], transformation[14]);
    const float far = view.getViewDistance();
    // The clamp keeps an infinite angle from reaching tan, which would answer not a number.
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
    // The geometries depend only on their codes, not on the map, so they are made once here and
    // survive clear and repeated calls of init.
    for (uint16_t code : kPatchCellCodes) mCellGeometries.emplace(code, std::make_unique<PatchCellGeometry>());
    for (auto& [code, geometry] : mCellGeometries) geometry->init(code);
}

PatchTerrain::~PatchTerrain() {
    // The global holds a reference of its own, so an installed terrain is not destroyed: never
    // touch another terrain that is installed.
    clear(terrainBase == static_cast<const ITerrain*>(this));
    // Keeps the global from pointing at a destroyed terrain, but leaves it alone when a newer
    // terrain has taken it over.
    if (lastCreatedPatchTerrain == this) lastCreatedPatchTerrain = nullptr;
    mCellGeometries.clear();
    mTemplate.release();
}

// Each base lies at its own place inside the object, so the cast must name the base that belongs
// to the id. IBase is reachable through several bases and is answered through ITerrain, which
// gives one pointer for both ids. No reference is added here.
IBase* PatchTerrain::queryInterface(uint32_t iid) const {
    auto* self = const_cast<PatchTerrain*>(this);
    if (iid == IID_IBase || iid == IID_ITerrain) return static_cast<ITerrain*>(self);
    if (iid == IID_IGeometry || iid == IID_IRenderable) return static_cast<IGeometry*>(self);
    if (iid == IID_IVectorCollider) return static_cast<IVectorCollider*>(self);
    if (iid == IID_ILightSampleable2) return static_cast<ILightSampleable2*>(self);
    return nullptr;
}

// The caller gets the new sampler's reference and gives it back through end. A sampler whose init
// fails is released here and null is answered.
ILightSampling2* PatchTerrain::begin() {
    auto* sampler = new PatchTerrainLightSampling(*this);
    if (sampler->init()) return sampler;
    sampler->release();
    return nullptr;
}

bool PatchTerrain::end(ILightSampling2* sampler) {
    if (sampler == nullptr) return false;
    sampler->release();
    return true;
}

IGeometryTemplate* PatchTerrain::getTemplate() { return &mTemplate; }

const PatchCellGeometry* PatchTerrain::getCellGeometry(uint16_t code) const {
    auto found = mCellGeometries.find(code);
    return found != mCellGeometries.end() ? found->second.get() : nullptr;
}

void PatchTerrain::clear(bool uninstall) {
    // Goes first so that the global no longer leads to this terrain while its arrays are being
    // freed.
    if (uninstall) setTerrainBase(nullptr);
    // Counts up wherever the ground's answers may change: here, in init, when a material map is
    // stored and when the kind of normal is switched.
    ++groundChanges;
    // From here on the height and normal queries take their fallback paths and no longer read the
    // height map.
    mSize = 0;
    mHeightScale = mGridScale = mInverseGridScale = mInversePatchSamples = 0.0f;
    mCellsPerSide = mCellMask = mCellShift = mPatchesPerSide = mPatchShift = mSamplesPerPatch = 0;
    mCellsPerPatch = mCellsPerPatchShift = 0;
    mWorldSize = 0;
    mMaterialMap.reset();
    mMaterialSize = 0;
    for (uint32_t level = 0; level < 4; ++level) {
        // A cache that was never lent moves to the spares, which leaves its slot null. One that
        // was lent may hold blocks, or be known to a caller, and is destroyed by the reset below.
        if (!mCachesLent && mCellCaches[level] != nullptr) mSpareCaches[level] = std::move(mCellCaches[level]);
        mCellCaches[level].reset();
    }
    mCells.reset();
    mCellCount = 0;
    mPatches.reset();
    mPatchCount = 0;
}

bool PatchTerrain::init() {
    static unsigned int timer = Profiler::NoTimer;
    ScopedProfilerTimer timing(timer, "PatchTerrain_init");
    // Runs with its default argument, so whatever terrain was installed is replaced before loading
    // starts. A failed init therefore leaves the null terrain in place and not the former ground.
    clear();

    // Gives the height map singleton a class when there is none yet. The pointer is tested again
    // below, because this need not have produced an object.
    if (heightMap == nullptr && classManager != nullptr)
        classManager->setSingletonClass("HeightMap", CID_GenericHeightMap);
    const std::string& file = mTemplate.getFile();
    auto* deformable = heightMap != nullptr
                           ? static_cast<IHeightMapDeformable*>(heightMap->queryInterface(IID_IHeightMapDeformable))
                           : nullptr;
    if (deformable == nullptr || !deformable->load(file)) {
        formatError("PatchTerrain::init, unable to load height map %s\n", escapeForLog(file).c_str());
        return false;
    }
    const int32_t size = heightMap->getSizeX();
    // isPowerOf2 accepts 0, so the minimum side is tested first. From 64 up, a power of two
    // divides into whole patches of 64 samples and whole cells of 16: a side of 512 has 8 patches
    // and 32 cells. The shifts and masks below rely on that.
    if (size < kMinSide || !isPowerOf2(uint32_t(size)) || !isPowerOf2(uint32_t(size / 64)) ||
        heightMap->getSizeZ() != size) {
        formatError(
            "PatchTerrain::init, height map %s has %d samples a side: it must be a power of two of at least %d\n",
            escapeForLog(file).c_str(), size, kMinSide);
        return false;
    }
    // Below the side the grid scale would be 0 and divide every query by zero.
    const float worldSize = mTemplate.getWorldSize();
    if (!std::isfinite(worldSize) || worldSize < float(size) ||
        worldSize >= float(WaterPatch::kMaxCellsPerSide + 1) * WaterPatch::kCellSize) {
        formatError(
            "PatchTerrain::init, worldSize %g of %s is refused: it must be a number from %d (the height map's "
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
    // The factor is 1/256, so a Y scale of 2 makes one height unit 0.0078125 and the highest
    // sample, 65535, about 512.
    mHeightScale = mTemplate.getYScale() * 0.00390625f;
    mWorldSize = uint32_t(worldSize);
    mInverseWorldSize = 1.0f / float(mWorldSize);
    // An integer division, so the grid scale is a whole number: 2048 over 1024 samples gives 2,
    // and 2000 over 512 gives 3. The check of the world size above keeps it at 1 or more.
    mGridScale = float(mWorldSize / uint32_t(size));
    mInverseGridScale = 1.0f / mGridScale;
    mMaterialSize = uint32_t(materialSize);
    mMaterialCellSize = float(mWorldSize / mMaterialSize);
    // With more material cells than world units the integer division gives 0. The inverse is then
    // 0 too, and getMaterial reads the first cell for every point on the map.
    mInverseMaterialCellSize = mMaterialCellSize > 0.0f ? 1.0f / mMaterialCellSize : 0.0f;

    mCellsPerSide = uint32_t(size) >> 4;
    // Valid as a mask only because the count is a power of two: with 32 cells it is 31, and column
    // 33 wraps to 1.
    mCellMask = mCellsPerSide - 1;
    mCellShift = countBitsUsed(mCellsPerSide) - 1;
    mPatchesPerSide = uint32_t(size) / 64;
    mPatchShift = countBitsUsed(mPatchesPerSide) - 1;
    mSamplesPerPatch = uint32_t(size) >> mPatchShift;
    // getSizeX reads mWorldSize, which must be set by now.
    mPatchWorldWidth = int32_t(getSizeX() / float(mPatchesPerSide));
    ++groundChanges;
    mPatchWorldDepth = int32_t(getSizeZ() / float(mPatchesPerSide));
    mCellsPerPatch = mSamplesPerPatch >> 4;
    // A patch has 64 samples and so 4 cells a side, which makes this shift 2: cell column 9 lies
    // in patch column 9 >> 2 = 2.
    mCellsPerPatchShift = countBitsUsed(mCellsPerPatch) - 1;

    // Takes back the caches that clear set aside and makes new ones only for empty slots.
    for (uint32_t level = 0; level < 4; ++level)
        mCellCaches[level] = mSpareCaches[level] != nullptr ? std::move(mSpareCaches[level])
                                                            : std::make_unique<PatchCellCache>(16, 64, level);
    // Reset only after the caches are in place; from now on a walk or getCellCache marks them as
    // lent again.
    mCachesLent = false;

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
    // Of the two loads, only a material map of the wrong size stops init. This happens before the
    // terrain is installed, so the global never points at a terrain that was refused.
    if (!loadMaterialMap()) return false;

    mTransformation = Mat4::getIdentity();
    // The diagonal takes sample coordinates and height units to world units: x and z by the grid
    // scale, y by the height scale.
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

// A positive offset leaves a border without tiles on both sides. With 16 patches and an offset of
// 2, patches 2 to 13 carry tiles 0 to 11. A negative offset of 2 keeps tile numbers equal to patch
// numbers and only drops patches 14 and 15. The 64-bit arithmetic lets the differences go below
// zero instead of wrapping.
bool PatchTerrain::getTile(uint32_t x, uint32_t z, int64_t& tx, int64_t& tz) const {
    const int64_t ox = mTemplate.getTexOffsetX();
    const int64_t oz = mTemplate.getTexOffsetY();
    const int64_t limitX = ox >= 0 ? int64_t(mPatchesPerSide) - ox : int64_t(mPatchesPerSide) + ox;
    const int64_t limitZ = oz >= 0 ? int64_t(mPatchesPerSide) - oz : int64_t(mPatchesPerSide) + oz;
    tx = ox >= 0 ? int64_t(x) - ox : int64_t(x);
    tz = oz >= 0 ? int64_t(z) - oz : int64_t(z);
    return tx >= 0 && tz >= 0 && int64_t(x) < limitX && int64_t(z) < limitZ;
}

std::string PatchTerrain::getTileName(int64_t tx, int64_t tz) {
    char tile[64];
    // The precision pads to two digits but does not cut longer numbers: 4 and 7 give 04x07, while
    // 112 stays 112.
    std::snprintf(tile, sizeof tile, "%.2lldx%.2lld", static_cast<long long>(tx), static_cast<long long>(tz));
    return mTemplate.getTexBaseName() + tile;
}

// Replaces the last part of the texture base name with the file name: textures/qv gives
// textures\\LightmapShadowBits.lsb. A backslash is looked for only when the name has no forward
// slash.
std::string PatchTerrain::getShadowBitsPath() {
    const std::string& base = mTemplate.getTexBaseName();
    size_t cut = base.rfind('/');
    if (cut == std::string::npos) cut = base.rfind('\\');
    return (cut == std::string::npos ? base : base.substr(0, cut)) + "\\LightmapShadowBits.lsb";
}

// Shadow bits are optional, so the answer is true even without a file; getShadowBitsState tells
// how the reading went. The patch array is replaced, so pointers from getPatch or from an earlier
// walk are no longer valid after a call.
bool PatchTerrain::loadShadowBits() {
    mPatchCount = mPatchesPerSide * mPatchesPerSide;
    mPatches.reset(new Patch[mPatchCount]);

    const std::string path = getShadowBitsPath();
    io::File bits;
    mShadowBitsState = ShadowBitsState::Loaded;
    if (!bits.open(path, io::Open, io::Read, 0)) {
        streamDebug() << "Failed to open lightmapbits file!";
        const bool exists = io::fileManager != nullptr && io::fileManager->fileExists(path);
        mShadowBitsState = exists ? ShadowBitsState::Damaged : ShadowBitsState::Missing;
    }
    // A record that does not fit ends the reading: the later ones would be read out of place.
    io::INonlinearStream* stream = bits.getStream();

    // Records are read one after another with no index, so the order of rows and then columns is
    // part of the file format. A patch without a tile takes no record from the stream.
    for (uint32_t z = 0; z < mPatchesPerSide; ++z)
        for (uint32_t x = 0; x < mPatchesPerSide; ++x) {
            Patch& patch = mPatches[getPatchNoWrap(x, z)];
            int64_t tx, tz;
            if (!getTile(x, z, tx, tz)) {
                patch.init(x * mSamplesPerPatch, z * mSamplesPerPatch, nullptr);
                continue;
            }
            const std::string name = getTileName(tx, tz);
            patch.init(x * mSamplesPerPatch, z * mSamplesPerPatch, name.c_str());
            if (!patch.load(stream, path)) {
                stream = nullptr;
                mShadowBitsState = ShadowBitsState::Damaged;
            }
            streamDebug() << "Load: x,y = " << x << " " << z;
        }
    bits.close();
    return true;
}

// A missing map is accepted and leaves getMaterial answering 0; only a wrong size fails. A read
// that breaks off keeps the rows read so far.
bool PatchTerrain::loadMaterialMap() {
    const std::string name = mTemplate.getMaterialMap() + ".raw";
    io::File file;
    if (!file.open(name, io::Open, io::Read, 0)) {
        formatDebug("PatchTerrain::init, unable to open material map %s\n", escapeForLog(name).c_str());
        return true;
    }
    // Held in 64 bits so that the square cannot wrap: 65536 * 65536 would be 0 in 32 bits and
    // would match an empty file.
    const uint64_t side = mMaterialSize;
    // An odd side is refused because cells are stored in pairs, two to a byte.
    if ((side & 1) != 0 || uint64_t(uint32_t(file.getSize())) != side * side) {
        formatDebug("PatchTerrain::init, material map %s has invalid size\n", escapeForLog(name).c_str());
        return false;
    }
    // Rows a short file leaves unread stay 0.
    ++groundChanges;
    mMaterialMap.reset(new uint8_t[side * side / 2]());
    std::unique_ptr<uint8_t[]> row(new uint8_t[side]);
    for (uint64_t z = 0; z < side; ++z) {
        if (file.read(row.get(), uint32_t(side)) != side) {
            formatDebug("PatchTerrain::init, unable to load material map %s\n", escapeForLog(name).c_str());
            break;
        }
        // The even column goes into the high four bits and the odd one into the low four:
        // materials 3 and 5 are stored as 0x35. Values above 15 lose their upper bits.
        for (uint64_t x = 0; x < side; x += 2)
            mMaterialMap[z * (side / 2) + x / 2] = uint8_t((row[x] << 4) | (row[x + 1] & 0x0F));
    }
    return true;
}

float PatchTerrain::sample(int32_t i, int32_t j) const { return float(heightMap->getHeight(i, j)); }

Vec3 PatchTerrain::faceNormal(float dX, float dZ) const { return chessboardNormal(dX, dZ, mGridScale, mHeightScale); }

float PatchTerrain::getHeight(float x, float z) const {
    float height = 0.0f;
    if (mSize != 0) {
        float dX, dZ;
        height = heightUnits(gridPosition(x, z), &dX, &dZ) * mHeightScale;
    }
    // A height of exactly 0 means no ground here and answers the sea floor level, as does a
    // terrain that is not built.
    return height == 0.0f ? mTemplate.getSeaFloorLevel() : height;
}

float PatchTerrain::getAltitude(const Pos3& position) const { return position.y - getHeight(position.x, position.z); }

void PatchTerrain::getNormal(float x, float z, Vec3& normal) const {
    if (mSize == 0) {
        normal = Vec3(0.0f, 1.0f, 0.0f);
        return;
    }
    float dX, dZ;
    // Called for the two slopes alone; the height it returns is dropped.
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
    // The interpolated normal costs four corner normals of three samples each, while the face
    // normal reuses the slopes already found with the height.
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
    // The slopes are height differences over one sample step, still in height units; faceNormal
    // brings in both scales.
    normal = faceNormal(sample(i + 1, j) - h00, sample(i, j + 1) - h00);
}

// Blends the nine neighbouring normals one after another, halving the former result each time. The
// order therefore matters: the last one, at (i + 1, j + 1), weighs about half and the first ones
// hardly count. This is not an even average.
void PatchTerrain::getNormal(int i, int j, Vec3& normal) const {
    normal = Vec3(0.0f, 0.0f, 0.0f);
    for (int a = i - 1; a <= i + 1; ++a)
        for (int b = j - 1; b <= j + 1; ++b) {
            Vec3 n;
            getNormal2(a, b, n);
            normal = normalise(
                Vec3(0.5f * normal.x + 0.5f * n.x, 0.5f * normal.y + 0.5f * n.y, 0.5f * normal.z + 0.5f * n.z));
        }
}

// Blends along x on both edges of the square, then along z between the results. With fx 0.25 the
// left corner weighs 0.75 and the right one 0.25. Normalising after each blend keeps the result at
// unit length.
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
    // Written as a negated range so that a coordinate that is not a number fails it and answers 0.
    if (mMaterialMap == nullptr || !(x >= 0.0f && x <= limit && z >= 0.0f && z <= limit)) return 0;
    // The last row and column also answer for the edge and for a strip the truncated cell size
    // leaves uncovered.
    const float last = float(mMaterialSize - 1);
    // In a world of 1000 with 256 material cells, each cell is 3 units wide and they cover 768. A
    // point at 900 gives 300 and is held to column 255.
    const uint32_t mx = uint32_t(std::min(x * mInverseMaterialCellSize, last));
    const uint32_t mz = uint32_t(std::min(z * mInverseMaterialCellSize, last));
    // Two columns share a byte, hence the halved row length and column. With 8 cells a side,
    // column 5 of row 2 is the low half of byte 2 * 4 + 2 = 10.
    const uint8_t byte = mMaterialMap[size_t(mz) * (mMaterialSize >> 1) + (mx >> 1)];
    return (mx & 1) == 0 ? byte >> 4 : byte & 0x0F;
}

// The first flag and the last pointer are unnamed and unused, so a material passed in by the
// caller keeps its value.
bool PatchTerrain::getDistanceToGeometry(bool, const Mat4& transform, const Vec3& position, const Vec3& movement,
                                         Vec3& hitNormal, Vec3& hitPoint, float& normalMovement, float& planeDistance,
                                         float& travelValue, int*) const {
    if (mSize == 0 || heightMap == nullptr) return false;
    return heightMapSegment(*this, *heightMap, mGridScale, mHeightScale, transform, position, movement, hitNormal,
                            hitPoint, normalMovement, planeDistance, travelValue);
}

// ---- Lightmap bits and compressed colours -------------------------------------------------------

namespace {
constexpr const char* kPatchTerrainSource = "Engine/GeomPatchTerrain/PatchTerrain";

uint8_t noLightmapBit() {
    Debug::constdebug(DTAssert, kPatchTerrainSource, __LINE__, "currentBlock") << "No lightmap bit data for patch!";
    return 0;
}

// trunc(count * t) when it lies in [0, count), else count (outside).
uint32_t texelOf(uint32_t count, float t) {
    const float at = float(count) * t;
    // Not a number fails both comparisons and counts as outside, and with a count of 0 every t is
    // outside. The min matters for counts so large that their float form is rounded up.
    return at >= 0.0f && at < float(count) ? std::min(uint32_t(at), count - 1) : count;
}
}  // namespace

uint8_t PatchTerrain::getLightmapBit(const Patch& patch, float u, float v) const {
    const Patch::RunEntry* entry = patch.getRow(texelOf(patch.getRowCount(), v));
    const uint32_t column = texelOf(patch.getWidth(), u);
    if (entry == nullptr || column >= patch.getWidth()) return noLightmapBit();
    // Adds up run lengths until the sum is no longer below the column, so a column equal to the
    // sum still belongs to the current run. With lengths 3 and 5, column 3 takes the first run and
    // column 4 the second.
    uint32_t sum = entry->value & kRunLengthMask;
    while (sum < column) {
        entry = entry->next;
        if (entry == nullptr) return noLightmapBit();
        sum += entry->value & kRunLengthMask;
    }
    return (entry->value & kRunBit) != 0 ? 1 : 0;
}

// Fills four entries, so a non-null out must have room for that many. The order of the two colour
// words is not looked at: there are always two in-between colours and never a transparent one.
void PatchTerrain::getS3TC1BlockColors(const S3TC1Block& block, RGBColor* out) const {
    static unsigned int timer = Profiler::NoTimer;
    ScopedProfilerTimer timing(timer, "PatchTerrain__uncompressColors");
    if (out == nullptr) return;
    auto widen = [](uint16_t word) {
        return RGBColor{uint8_t(((word >> 11) & 0x1F) << 3), uint8_t(((word >> 5) & 0x3F) << 2),
                        uint8_t((word & 0x1F) << 3)};
    };
    const RGBColor c0 = widen(block.color0), c1 = widen(block.color1);
    // Two parts of a and one of b, rounded down. For reds 248 and 0 the in-between values are 496
    // / 3 = 165 and 248 / 3 = 82.
    auto between = [](uint8_t a, uint8_t b) { return uint8_t((2 * unsigned(a) + unsigned(b)) / 3); };
    out[0] = c0;
    out[1] = c1;
    out[2] = {between(c0.red, c1.red), between(c0.green, c1.green), between(c0.blue, c1.blue)};
    out[3] = {between(c1.red, c0.red), between(c1.green, c0.green), between(c1.blue, c0.blue)};
}

// ---- Drawing walks -----------------------------------------------------------------------------

template <class Visit>
void PatchTerrain::walkCells(const Vec3& around, float reach, Visit&& visit) {
    if (mCells == nullptr || mPatches == nullptr) return;
    // Unwrapped cell rows and columns (floor division of the truncated sample coordinate by 16),
    // kept near the centre and inside 32 bits.
    static constexpr int64_t kLimit = int64_t(1) << 30;
    auto cellOf = [this](float world) {
        // The shift rounds down for negative values too, so sample -5 falls in cell -1 and not in
        // cell 0, which belongs to the map itself.
        return std::clamp(truncateCoordinate(world * mInverseGridScale) >> 4, -kLimit, kLimit);
    };
    // Limits the range to 512 cells on either side of the centre, so that a huge or infinite reach
    // cannot make the loops run almost without end.
    auto range = [&](float centre, int64_t& first, int64_t& last) {
        const int64_t middle = cellOf(centre);
        first = std::max(cellOf(centre - reach), middle - kMaxWalkCells / 2);
        last = std::min(cellOf(centre + reach), middle + kMaxWalkCells / 2);
    };
    int64_t firstRow, lastRow, firstColumn, lastColumn;
    range(around.z, firstRow, lastRow);
    range(around.x, firstColumn, lastColumn);
    const float waterLevel = mWater.getWaterLevel();
    const float cellWorld = 16.0f * mGridScale;
    for (int64_t row = firstRow; row <= lastRow; ++row)
        for (int64_t column = firstColumn; column <= lastColumn; ++column) {
            PatchCell& cell = mCells[getCellWrap(uint32_t(column), uint32_t(row))];
            // A cell whose top lies 10 or more below the water is skipped: at water level 50 a top
            // of 40 is left out and one of 41 is visited. A water level of 0 turns the test off.
            if (waterLevel != 0.0f && !(waterLevel - 10.0f < cell.maxY)) continue;
            // The distance from the stored cell to this copy, in whole map widths. With 16 cells a
            // side, column -1 wraps to cell 15 and moves it by -16 cells; columns 0 to 15 move by
            // 0.
            const float dx = float(column - (column & mCellMask)) * cellWorld;
            const float dz = float(row - (row & mCellMask)) * cellWorld;
            const Vec3 centre(cell.centre.x + dx, cell.centre.y, cell.centre.z + dz);
            visit(cell, int32_t(column), int32_t(row), centre, std::sqrt(dx * dx + dz * dz));
        }
}

uint32_t PatchTerrain::levelOfDetail(const Vec3& centre, const Vec3& camera, float fov) const {
    const Vec3 d = centre - camera;
    const float lodDistance = mTemplate.getLodDistance();
    // Grows with the square of the distance. With a field of view of 1 and a LOD distance of 300,
    // a cell at 150 gives 0.75 and level 0, one at 200 gives 1.33 and level 1, and from 300 on it
    // is level 3.
    const float level = d.dot(d) * fov / (lodDistance * lodDistance) * 3.0f;
    // Not a number fails both comparisons and gives level 0, so the result is always a valid index
    // into the four caches.
    return level >= 3.0f ? 3 : level > 0.0f ? uint32_t(level) : 0;
}

void PatchTerrain::getVisibleCells(rend::IRenderView* view, rend::IRenderView*, Patch** patches, PatchWaterCell**) {
    // Set before any block is handed out, so that clear will not keep these caches as spares for
    // the next init.
    mCachesLent = true;
    if (patches == nullptr) return;
    *patches = nullptr;
    if (view == nullptr || mPatches == nullptr) return;
    // Flags and links of an earlier walk must go first: a patch still marked as visited would
    // never be put on the new list, and its old blocks would stay linked.
    for (uint32_t i = 0; i < mPatchCount; ++i) {
        mPatches[i].visited = false;
        mPatches[i].blockList = nullptr;
        mPatches[i].next = nullptr;
    }
    const CameraReach camera = cameraReach(*view);
    const float fov = view->getFieldOfView();
    walkCells(
        camera.position, camera.reach, [&](PatchCell& cell, int32_t column, int32_t row, const Vec3& centre, float) {
            // Plane distances grow outward, so a cell is dropped once its bounding sphere lies
            // wholly beyond one plane. A distance that is not a number drops it too.
            for (const Plane& plane : camera.frustum->mWorldPlanes)
                if (!(plane.distance(centre) <= cell.radius)) return;
            const uint32_t level = levelOfDetail(centre, camera.position, fov);
            Patch& patch = mPatches[getPatchForCellNoWrap(uint32_t(column) & mCellMask, uint32_t(row) & mCellMask)];
            // The first visible cell puts its patch at the head of the list; later cells only add
            // blocks. Wrapped copies of a cell share the patch but pass their own column and row
            // for the block.
            if (!patch.visited) {
                patch.visited = true;
                patch.blockList = nullptr;
                patch.next = *patches;
                *patches = &patch;
            }
            PatchCellBlock* block = mCellCaches[level]->getCellBlock(&cell, column, row, level);
            block->nextInPatch = patch.blockList;
            patch.blockList = block;
        });
}

void PatchTerrain::getShadowCells(rend::IRenderView* view, rend::IRenderView* lightView, std::vector<unsigned>& out) {
    Patch* list = nullptr;
    getVisibleCells(view, lightView, &list, nullptr);
    for (Patch* patch = list; patch != nullptr; patch = patch->next) {
        patch->visited = false;
        // The list is linked through the patches themselves, so the difference of the pointers is
        // the index in the array.
        out.push_back(unsigned(patch - mPatches.get()));
    }
}

void PatchTerrain::getVisibleCells(rend::IRenderView* view, fx::Shadow& shadow, std::vector<PatchCellBlock*>& blocks) {
    mCachesLent = true;
    if (view == nullptr) return;
    const CameraReach camera = cameraReach(*view);
    const float fov = view->getFieldOfView();
    const Vec3 caster = shadow.position;
    // The half diagonal of a square whose half side is the radius: a radius of 10 reaches about
    // 14.1.
    const float reach = std::sqrt(2.0f * shadow.radius * shadow.radius);
    walkCells(caster, reach, [&](PatchCell& cell, int32_t column, int32_t row, const Vec3& centre, float moved) {
        const Vec3 d = centre - caster;
        // For cells on the map itself moved is 0 and this compares a sphere with the reach. For
        // wrapped copies the length of the move widens the limit.
        if (!(std::sqrt(d.dot(d)) < moved + cell.radius + reach)) return;
        // The detail comes from the camera's distance and not from the caster's, so the blocks
        // match the level the camera walk picks for the same cell.
        const uint32_t level = levelOfDetail(centre, camera.position, fov);
        blocks.push_back(mCellCaches[level]->getCellBlock(&cell, column, row, level));
    });
}

void PatchTerrain::getShadowCellsNew(rend::IRenderView* view, fx::Shadow& shadow) {
    std::vector<PatchCellBlock*> blocks;
    getVisibleCells(view, shadow, blocks);
    // Appends, so blocks the shadow already lists are kept, and a second call for the same shadow
    // adds its blocks again.
    shadow.blocks.insert(shadow.blocks.end(), blocks.begin(), blocks.end());
}

}  // namespace vosk::zarn::geom
