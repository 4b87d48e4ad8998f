/*
 * Lays a square grid of 256-unit water cells over the terrain, marks the dry ones, and computes
 * water height and normals from sine waves. init stores the settings and builds the cells, reading
 * ground heights through the global terrain, so the terrain should be in place first. The
 * visible-cell walk then picks wet cells from that grid, while the vertex and index fills write
 * one flat mesh at two resolutions. Whether the vertex fill is still due is a flag shared by the
 * whole program, not kept per patch.
 */
#include "Engine/GeomPatchTerrain/WaterPatch.h"

#include <algorithm>
#include <cmath>

#include "Engine/Core/Debug.h"
#include "Engine/Geom/TerrainBase.h"
#include "Engine/GeomPatchTerrain/PatchTerrain.h"
#include "Engine/GeomPatchTerrain/PatchTerrainTemplate.h"
#include "Engine/RendMisc/IRenderView.h"
#include "Engine/RendMisc/RenderBlocks.h"

namespace vosk::zarn::geom {

namespace {

constexpr float kTwoPi = 6.2831855f;
constexpr float kWaveScale = 25.6f;
// Half of a cell's diagonal squared: 128² + 128².
constexpr float kHalfDiagonalSqr = 32768.0f;
// A lock that keeps failing is given up after this many tries.
constexpr int kLockTries = 16;
// Rows and columns the visible-cell walk looks at on each side of the camera at most.
constexpr int64_t kMaxWalk = 1024;

// Once one patch has filled its grids, the others skip theirs until resetDynamicFill raises the
// flag again.
bool sFillDynamicPending = true;

// Infinities become finite here, so sine and cosine get a usable argument; a not-a-number passes
// through.
float clampAngle(float value) { return std::clamp(value, -1000.0f, 1000.0f); }

// Rounding down keeps the pattern continuous across zero: -0.25 gives 0.75.
float fraction(float t) { return t - std::floor(t); }

// A lock of the block, tried a few times.
template <class Block>
bool lockBlock(Block* block, void** data, uint32_t bytes) {
    // The tries follow one another without a pause; after a success the caller has to unlock the
    // block.
    for (int i = 0; i < kLockTries; ++i)
        if (block->lock(data, 0, bytes)) return true;
    return false;
}

// Rows of vertices (16-bit counts in `step` units); one row of `side` vertices a line.
void writeGrid(WaterVertex* out, uint32_t side, float step, float uvStep) {
    for (uint32_t i = 0; i < side; ++i)
        for (uint32_t j = 0; j < side; ++j) {
            // Rows run along z and columns along x. With side 17 and step 16 the last vertex lies
            // at 16 * 16 = 256, one cell width.
            WaterVertex& v = out[i * side + j];
            v.position[0] = step * float(j);
            v.position[1] = 0.0f;
            v.position[2] = step * float(i);
            v.normal[0] = 0.0f;
            v.normal[1] = 1.0f;
            v.normal[2] = 0.0f;
            v.uv[0] = uvStep * float(j);
            v.uv[1] = uvStep * float(i);
        }
}

}  // namespace

// Twice the half diagonal: 2 * 181.02 = 362.04, the full diagonal of a cell.
WaterPatch::WaterPatch() : mCellRadius(std::sqrt(kHalfDiagonalSqr) + std::sqrt(kHalfDiagonalSqr)) {
    mVisibleCells.reserve(128);
}

WaterPatch::~WaterPatch() {
    mCells.reset();
    if (coarseVertexBlock != nullptr) coarseVertexBlock->release();
    if (fineVertexBlock != nullptr) fineVertexBlock->release();
    if (coarseIndexBlock != nullptr) coarseIndexBlock->release();
    if (fineIndexBlock != nullptr) fineIndexBlock->release();
}

// Needed after the vertex blocks are replaced, because new blocks would otherwise stay unfilled.
void WaterPatch::resetDynamicFill() { sFillDynamicPending = true; }

bool WaterPatch::init(PatchTerrainTemplate* owner, float waterLevel, float waveHeight, const rend::Light&,
                      uint32_t terrainCellsPerSide, uint32_t terrainCellShift, float inverseGridScale, float gridScale,
                      float heightScale) {
    mTemplate = owner;
    mWaterLevel = waterLevel;
    mWaveHeight = waveHeight;
    mTerrainCellsPerSide = terrainCellsPerSide;
    mTerrainCellShift = terrainCellShift;

    // The terrain has checked the world size: finite, not negative, at most kMaxCellsPerSide cells.
    const float worldSize = owner != nullptr ? owner->getWorldSize() : 0.0f;
    // The factor is 1 / 256 and a partial cell is dropped: a world size of 1000 gives 3.9, hence 3
    // cells per side.
    const float perSide = std::clamp(worldSize * 0.00390625f, 0.0f, float(kMaxCellsPerSide));
    // The clamp lets a not-a-number through, and converting that to an integer is undefined, so it
    // becomes 0 cells.
    mCellsPerSide = perSide == perSide ? uint32_t(perSide) : 0;
    mCount = mCellsPerSide * mCellsPerSide;
    mCellRadius = std::sqrt(kHalfDiagonalSqr) + std::sqrt(kHalfDiagonalSqr);
    mCells.reset(mCount != 0 ? new PatchWaterCell[mCount] : nullptr);
    // The collected entries point into the cell array just replaced, so they must go with it.
    mVisibleCells.clear();

    for (uint32_t z = 0; z < mCellsPerSide; ++z)
        for (uint32_t x = 0; x < mCellsPerSide; ++x) {
            PatchWaterCell& cell = mCells[z * mCellsPerSide + x];
            cell.scratch = 0;
            cell.setPosition(int32_t(x), int32_t(z),
                             Vec3(kCellSize * float(x) + 128.0f, mWaterLevel, kCellSize * float(z) + 128.0f), 1.0f,
                             1.0f);
            // calcData reads the cell's place from its transformation, so the position is set
            // before this call.
            calcData(cell, heightScale, inverseGridScale);
            if (!cell.dry) fillColorVertexBlock(cell, heightScale, inverseGridScale);
        }
    (void)gridScale;
    printStub("might be important", "Engine/GeomPatchTerrain/WaterPatch", 146);

    if (fineVertexBlock != nullptr) {
        fillIndexBlock(fineIndexBlock, 16, mFineIndexCount);
        fillIndexBlock(coarseIndexBlock, 8, mCoarseIndexCount);
    }
    return true;
}

// Writes two triangles per quad; count changes only once the indices are written, so a failed lock
// leaves it as it was.
bool WaterPatch::fillIndexBlock(rend::IIndexBlock* block, uint32_t quadsPerSide, uint32_t& count) {
    if (block == nullptr) return false;
    const uint32_t w = quadsPerSide + 1;
    // 16 quads per side need 16 * 16 * 6 = 1536 indices of two bytes, 3072 bytes in all.
    const uint32_t indexCount = quadsPerSide * quadsPerSide * 6;
    void* data = nullptr;
    if (!block->lock(&data, 0, indexCount * 2) || data == nullptr) {
        streamDebug() << "Failed to lock indexblock!";
        return false;
    }
    auto* out = static_cast<uint16_t*>(data);
    for (uint32_t r = 0; r < quadsPerSide; ++r)
        for (uint32_t c = 0; c < quadsPerSide; ++c) {
            // Indices assume the row-by-row layout of writeGrid. With 8 quads per side w is 9, and
            // the first quad gives 10, 1, 9 and 9, 1, 0, sharing the edge from 1 to 9.
            const uint16_t quad[6] = {uint16_t(c + 1 + w * (r + 1)), uint16_t(c + 1 + w * r), uint16_t(c + w * (r + 1)),
                                      uint16_t(c + w * (r + 1)),     uint16_t(c + 1 + w * r), uint16_t(c + w * r)};
            std::copy(quad, quad + 6, out);
            out += 6;
        }
    count = indexCount;
    if (!block->unlock()) streamDebug() << "Failed to unlock indexblock!";
    return true;
}

float WaterPatch::waterWave(float u, float v) const {
    // The u wave shifts the phase of the v wave, and the result stays within -1 and 1. For u =
    // 0.25, v = 0 and phase 0 this is sin(1), about 0.84.
    return std::sin(clampAngle(std::sin(clampAngle(kTwoPi * u)) + kTwoPi * v + mWavePhase));
}

float WaterPatch::getWaterLevel(float x, float z, float scale) const {
    // At scale 1 the pattern repeats every 256 units, so x = 320 gives u = 0.25; scale 2 halves
    // that distance.
    const float u = fraction(x * scale / kCellSize);
    const float v = fraction(z * scale / kCellSize);
    return waterWave(u, v) * mWaveHeight + mWaterLevel;
}

Vec3 WaterPatch::waterNormal(float x, float z, float scale) const {
    const float s1 = std::sin(clampAngle(kWaveScale * x));
    const float c1 = std::cos(clampAngle(kWaveScale * z + s1 + mWavePhase));
    const float c2 = std::cos(clampAngle(kWaveScale * z));
    // At wave height 0 both slopes vanish and the normal points straight up.
    const float b = kWaveScale * scale * mWaveHeight * c1;
    const float a = b * c2;
    const float length = std::sqrt(a * a + 1.0f + b * b);
    return normalise(Vec3(-a / length, 1.0f / length, -b / length));
}

void WaterPatch::calcData(PatchWaterCell& cell, float, float) {
    const ITerrain* ground = terrainBase;
    bool dry = true;
    // One sample that is not above the water settles the cell as wet: the break leaves the row and
    // the test of dry ends the outer loop.
    for (int j = 0; j <= 16 && dry; ++j)
        for (int i = 0; i <= 16; ++i) {
            const float x = 16.0f * float(i) + cell.transformation[12];
            const float z = 16.0f * float(j) + cell.transformation[14];
            // Without a terrain the ground counts as height 0.
            const float height = ground != nullptr ? ground->getHeight(x, z) : 0.0f;
            // Written as a negation so that ground exactly at the water level, or a height that is
            // not a number, counts as wet.
            if (!(height > mWaterLevel)) {
                dry = false;
                break;
            }
        }
    cell.dry = dry;
    cell.scratch = 0;
}

void WaterPatch::commitWaterSettings() {
    for (uint32_t i = 0; i < mCount; ++i) {
        PatchWaterCell& cell = mCells[i];
        if (cell.dry) continue;
        if (cell.colourBlock != nullptr) {
            cell.colourBlock->release();
            // Cleared before the refill so that the released block is not used or released a
            // second time.
            cell.colourBlock = nullptr;
        }
        fillColorVertexBlock(cell, 1.0f, 1.0f);
    }
}

void WaterPatch::setLightVector(const Vec3& direction) {
    IPatchShaderBuilder* builder = mTemplate != nullptr ? mTemplate->getShaderBuilder() : nullptr;
    // Has no effect before init has supplied a template, or while that template has no shader
    // builder.
    if (builder != nullptr) builder->setLightDirection(direction);
}

// Rebuilds the list on each call; its cell pointers hold until the next init.
bool WaterPatch::getWaterVisibleWaterCells(rend::IRenderView* view) {
    mVisibleCells.clear();
    if (view == nullptr) return false;
    // A negative alpha depth yields an empty list yet still counts as success. An empty grid must
    // stop here too, since the wrapping below divides by perSide.
    if (waterAlphaDepth < 0.0f || mCellsPerSide == 0) return true;
    const CameraReach camera = cameraReach(*view);
    const float radius = 2.0f * std::sqrt(mWaveHeight * mWaveHeight + kHalfDiagonalSqr);
    const int64_t perSide = mCellsPerSide;
    auto range = [](float centre, float reach, int64_t& first, int64_t& last) {
        const int64_t middle = truncateCoordinate((centre) / kCellSize);
        // The span caps the walk however far the camera sees. A centre of 2000 with reach 1000
        // gives middle 7 and span 4, hence cells 3 to 11.
        const int64_t span = std::min<int64_t>(kMaxWalk, truncateCoordinate(reach / kCellSize) + 1);
        first = std::max(middle - span, truncateCoordinate((centre - reach) / kCellSize));
        last = std::min(middle + span, truncateCoordinate((centre + reach) / kCellSize));
    };
    int64_t row0, row1, column0, column1;
    range(camera.position.z, camera.reach, row0, row1);
    range(camera.position.x, camera.reach, column0, column1);
    for (int64_t row = row0; row <= row1; ++row)
        for (int64_t column = column0; column <= column1; ++column) {
            // Cells wrap like the ground beneath them.
            const int64_t wrappedRow = ((row % perSide) + perSide) % perSide;
            // The remainder of a negative number is negative in C++, so the side is added once
            // more: column -1 of 8 becomes 7.
            const int64_t wrappedColumn = ((column % perSide) + perSide) % perSide;
            PatchWaterCell& cell = mCells[size_t(wrappedRow * perSide + wrappedColumn)];
            if (cell.dry) continue;
            // The centre uses the unwrapped row and column, so one stored cell can be listed at
            // several places, each entry with its own transformation.
            const Vec3 centre((float(column) + 0.5f) * kCellSize, mWaterLevel, (float(row) + 0.5f) * kCellSize);
            bool inside = true;
            // A cell drops out once its centre lies farther than radius beyond one plane; a
            // distance that is not a number drops it as well.
            for (const Plane& plane : camera.frustum->mWorldPlanes)
                if (!(plane.distance(centre) <= radius)) {
                    inside = false;
                    break;
                }
            if (!inside) continue;
            VisibleCell visible;
            visible.transformation = Mat4::getIdentity();
            visible.transformation[12] = centre.x;
            visible.transformation[13] = centre.y;
            visible.transformation[14] = centre.z;
            visible.cell = &cell;
            mVisibleCells.push_back(visible);
        }
    return true;
}

void WaterPatch::fillDynamicVertexBlock(float, float, uint32_t& count) {
    // The flag stays up when a block is missing or a lock fails, so a later call tries again.
    if (!sFillDynamicPending || fineVertexBlock == nullptr || coarseVertexBlock == nullptr) return;
    struct Grid {
        rend::IVertexBlock* block;
        uint32_t side;
        float step;
        float uvStep;
    };
    // Both grids span 256 units (16 * 16 and 8 * 32) and 16 texture units (16 * 1 and 8 * 2), so
    // their outer edges agree.
    const Grid grids[2] = {{fineVertexBlock, 17, 16.0f, 1.0f}, {coarseVertexBlock, 9, 32.0f, 2.0f}};
    for (const Grid& grid : grids) {
        // Reset for each grid, so a failed lock reports 0 vertices even if the fine grid was
        // already written.
        count = 0;
        const uint32_t vertices = grid.side * grid.side;
        void* data = nullptr;
        if (!lockBlock(grid.block, &data, vertices * uint32_t(sizeof(WaterVertex))) || data == nullptr) {
            streamDebug() << "Failed to lock water vertexblock!";
            return;
        }
        writeGrid(static_cast<WaterVertex*>(data), grid.side, grid.step, grid.uvStep);
        count = vertices;
        grid.block->unlock(false);
    }
    // Reached only after both grids are filled.
    sFillDynamicPending = false;
}

}  // namespace vosk::zarn::geom
