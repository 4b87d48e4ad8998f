/*
 * Keeps a list of water patches for one frame and turns it into flat 3 x 3 vertex grids in two
 * vertex blocks and one index block. A frame runs in a fixed order: resetWaterPatches empties the
 * list and scrolls the texture layers, addWaterPatch collects positions, for which cullWaterPatch
 * can be asked first, and buildWaterVertexBuffers writes them out. The eye position, water level
 * and texture scales are read during the build, so they must be set before it. The counters
 * mPatchCount, mVertexCount and mIndexCount tie the steps together.
 */
#include "Engine/GeomRoamTerrain/Water.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

#include "Engine/Core/Debug.h"
#include "Engine/GeomPatchTerrain/PatchTerrain.h"
#include "Engine/GeomRoamTerrain/BinTree.h"
#include "Engine/Math/Frustum.h"
#include "Engine/RendMisc/RenderBlocks.h"
#include "Engine/WorldObject/WorldPref.h"

namespace vosk::zarn::geom {

namespace {
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFFu;
// Four quads of two triangles make 24 indexes, 48 bytes a patch.
constexpr uint64_t kIndexBytesPerPatch = 24 * sizeof(uint16_t);
}  // namespace

Water::Water() = default;

Water::~Water() {
    if (vertexBlockA != nullptr) vertexBlockA->release();
    if (vertexBlockB != nullptr) vertexBlockB->release();
    if (indexBlock != nullptr) indexBlock->release();
}

// A negative count allocates nothing and fails like a lack of memory, while 0 succeeds with room
// for no patch. Calling it again drops the old records and restarts the layer offsets at zero.
bool Water::init(int32_t count, float level) {
    mCapacity = count;
    mPatches.reset();
    mPatchCount = 0;
    if (count >= 0) mPatches.reset(new (std::nothrow) PatchRecord[size_t(count)]);
    if (mPatches == nullptr) {
        formatDebug("Water::init failed to allocate memory for patches\n");
        return false;
    }
    for (int32_t k = 0; k < count; ++k) {
        PatchRecord& record = mPatches[size_t(k)];
        std::memset(&record, 0, sizeof record);
        for (VertexA& v : record.verticesA) v.color = kOpaqueWhite;
        for (VertexB& v : record.verticesB) v.color = kOpaqueWhite;
    }
    printStub("problem?", "Engine/GeomRoamTerrain/Water", 211);
    mLayers[0] = {0.0f, 0.0f, 0.1f, 0.01f};
    mLayers[1] = {0.0f, 0.0f, 0.15f, 0.01f};
    mLayers[2] = {0.0f, 0.0f, 0.08f, -0.05f};
    setWaterLevel(level);
    mPatchCount = 0;
    setDiffuseWaterBlendMode();
    return true;
}

void Water::setWaterLevel(float level) {
    mWaterLevel = level;
    // A level of 10 with a mYScale of 0.5 gives sample level 20. The scale is read here alone, so
    // a later change to it needs another call. The clamp keeps the narrowing to 32 bits in range.
    mSampleWaterLevel = int32_t(std::clamp<int64_t>(truncateCoordinate(level / Base::mYScale), INT32_MIN, INT32_MAX));
}

void Water::setLightVector(const Vec3& v) {
    if (v.x != mLightVector.x || v.y != mLightVector.y || v.z != mLightVector.z) mLightVector = v;
}

void Water::setTextureScales(const Vec3& scales) {
    mTexScales[0] = scales.x;
    mTexScales[1] = scales.y;
    mTexScales[2] = scales.z;
}

void Water::resetWaterPatches() {
    // A frame time of 2 gives t = 0.15, which moves the first layer by 0.015 in V.
    const float t = WorldPref::mFrameTime * 0.075f;
    for (Layer& layer : mLayers) {
        layer.offsetU += t * layer.speedU;
        layer.offsetV += t * layer.speedV;
    }
    mVertexCount = 0;
    mIndexCount = 0;
    mPatchCount = 0;
}

void Water::addWaterPatch(int32_t column, int32_t row) {
    // The null test is separate because mCapacity is already 256 before init has allocated any
    // record.
    if (mPatches == nullptr || mPatchCount >= mCapacity) return;
    PatchRecord& record = mPatches[size_t(mPatchCount++)];
    record.column = column;
    record.row = row;
}

bool Water::cullWaterPatch(int32_t column, int32_t row, const Frustum& frustum) const {
    const auto s = float(Base::mPatchSize - 1);
    const Vec3 centre(float(column) * s + s * 0.5f, float(mSampleWaterLevel) * Base::mYOverXZScale,
                      float(row) * s + s * 0.5f);
    // Half the diagonal of a square of side s, so the sphere reaches about to the corners: s = 32
    // gives 22.6. All lengths here are in grid units, hence the height's conversion by
    // mYOverXZScale.
    const float radius = s * 0.707f;
    // Positive distances lie outside. One plane with the whole sphere beyond it rejects the patch,
    // and the negated test also rejects a NaN distance.
    for (const Plane& plane : frustum.mWorldPlanes)
        if (!(plane.distance(centre) <= radius)) return false;
    return true;
}

void Water::buildWaterVertexBuffers() {
    // The locks cover the full capacity, not just the collected patches. Sizes are worked out in
    // 64 bits and checked against UINT_MAX before they are narrowed.
    const uint64_t capacity = uint64_t(std::max(mCapacity, 0));
    void* indexData = nullptr;
    if (indexBlock == nullptr || capacity * kIndexBytesPerPatch > UINT_MAX ||
        !indexBlock->lock(&indexData, 0, unsigned(capacity * kIndexBytesPerPatch))) {
        formatDebug("Failed to lock indexblock");
        return;
    }
    void* dataA = nullptr;
    void* dataB = nullptr;
    const bool lockedA = vertexBlockA != nullptr && capacity * sizeof(VertexA) * 9 <= UINT_MAX &&
                         vertexBlockA->lock(&dataA, 0, unsigned(capacity * sizeof(VertexA) * 9));
    // B is tried only once A is locked, so the failure path has just A and the index block to
    // undo.
    const bool lockedB = lockedA && vertexBlockB != nullptr && capacity * sizeof(VertexB) * 9 <= UINT_MAX &&
                         vertexBlockB->lock(&dataB, 0, unsigned(capacity * sizeof(VertexB) * 9));
    if (!lockedA || !lockedB) {
        formatDebug("Failed to lock vertex block");
        if (lockedA) vertexBlockA->unlock(false);
        indexBlock->unlock();
        return;
    }

    auto* bytesA = static_cast<uint8_t*>(dataA);
    auto* bytesB = static_cast<uint8_t*>(dataB);
    auto* indexes = static_cast<uint8_t*>(indexData);
    const auto s = float(Base::mPatchSize - 1);
    const float step = s * Base::mXZScale * 0.5f;
    for (int32_t k = 0; k < mPatchCount; ++k) {
        PatchRecord& record = mPatches[size_t(k)];
        const float originX = float(record.column) * s * Base::mXZScale;
        const float originZ = float(record.row) * s * Base::mXZScale;
        // Counting goes on from mVertexCount, which is why a reset must come before each build.
        const int32_t base = mVertexCount;
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
                const float x = originX + float(i) * step, z = originZ + float(j) * step, y = mWaterLevel;
                VertexA& a = record.verticesA[3 * j + i];
                a = {x,
                     y,
                     z,
                     kOpaqueWhite,
                     x * mTexScales[0] + mLayers[0].offsetU,
                     z * mTexScales[0] + mLayers[0].offsetV,
                     mEye.x - x,
                     mEye.y - y,
                     mEye.z - z};
                VertexB& b = record.verticesB[3 * j + i];
                b = {x,
                     y,
                     z,
                     kOpaqueWhite,
                     x * mTexScales[1] + mLayers[1].offsetU,
                     z * mTexScales[1] + mLayers[1].offsetV,
                     x * mTexScales[2] + mLayers[2].offsetU,
                     z * mTexScales[2] + mLayers[2].offsetV};
                const size_t n = size_t(base) + size_t(3 * j + i);
                std::memcpy(bytesA + n * sizeof(VertexA), &a, sizeof a);
                std::memcpy(bytesB + n * sizeof(VertexB), &b, sizeof b);
            }
        mVertexCount += 9;
        record.firstIndex = mIndexCount;
        // Sixteen bits reach vertex 65535, enough for 7281 patches of nine vertices.
        auto v = [base](int j, int i) { return uint16_t(base + 3 * j + i); };
        for (int j = 0; j < 2; ++j)
            for (int i = 0; i < 2; ++i) {
                // Both triangles wind the same way: the first quad of the first patch is 3, 1, 0
                // and 4, 1, 3.
                const uint16_t quad[6] = {v(j + 1, i), v(j, i + 1), v(j, i), v(j + 1, i + 1), v(j, i + 1), v(j + 1, i)};
                std::memcpy(indexes + size_t(mIndexCount) * sizeof(uint16_t), quad, sizeof quad);
                mIndexCount += 6;
            }
    }
    indexBlock->unlock();
    vertexBlockA->unlock(false);
    vertexBlockB->unlock(false);
}

}  // namespace vosk::zarn::geom
