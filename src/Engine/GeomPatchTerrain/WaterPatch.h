#pragma once
// The water surface of the patch terrain: its level and waves, a grid of 256 x 256 water cells
// that knows which cells lie entirely over dry land, and the colour settings of the "Water"
// commands. The server draws nothing: the visible-cell walk and the vertex and index fills run
// only when the drawing side has given the patch its blocks.
#include <cstdint>
#include <memory>
#include <vector>

#include "Engine/GeomPatchTerrain/Patch.h"
#include "Engine/Math/Matrix.h"
#include "Engine/Math/Vector.h"

namespace vosk::zarn::rend {
class IRenderView;
class IVertexBlock;
class IIndexBlock;
struct Light;
}  // namespace vosk::zarn::rend

namespace vosk::zarn::geom {

class PatchTerrainTemplate;

// A water vertex of the dynamic grids: position, normal, texture coordinates.
struct WaterVertex {
    float position[3];
    float normal[3];
    float uv[2];
};
static_assert(sizeof(WaterVertex) == 32, "a water vertex is 32 bytes");

class WaterPatch {
public:
    static constexpr float kCellSize = 256.0f;
    // Water cells per side at most.
    static constexpr uint32_t kMaxCellsPerSide = 4096;
    static constexpr uint32_t kFineVertices = 17 * 17;
    static constexpr uint32_t kCoarseVertices = 9 * 9;

    struct VisibleCell {
        Mat4 transformation;
        PatchWaterCell* cell = nullptr;
    };

    WaterPatch();
    ~WaterPatch();
    WaterPatch(const WaterPatch&) = delete;
    WaterPatch& operator=(const WaterPatch&) = delete;

    // Lays out worldSize / 256 cells per side and finds the dry ones through the global terrain.
    // The light is not kept.
    bool init(PatchTerrainTemplate* owner, float waterLevel, float waveHeight, const rend::Light& light,
              uint32_t terrainCellsPerSide, uint32_t terrainCellShift, float inverseGridScale, float gridScale,
              float heightScale);

    float getWaterLevel() const { return mWaterLevel; }
    void setWaterLevel(float level) { mWaterLevel = level; }
    float getWaveHeight() const { return mWaveHeight; }
    // The wave surface at (x, z); scale stretches the waves.
    float getWaterLevel(float x, float z, float scale) const;
    float waterWave(float u, float v) const;
    Vec3 waterNormal(float x, float z, float scale) const;
    // Marks the cell dry when the ground is above the water everywhere on its square.
    void calcData(PatchWaterCell& cell, float, float);
    // Rebuilds the colour block of every wet cell after a colour setting changed.
    void commitWaterSettings();
    void setLightVector(const Vec3& direction);
    // Collects the wet cells inside the view's frustum; false when the view is missing.
    bool getWaterVisibleWaterCells(rend::IRenderView* view);
    // Fills the fine and then the coarse vertex grid once for the whole program; count receives
    // the vertices written to the block last filled.
    void fillDynamicVertexBlock(float, float, uint32_t& count);
    void draw(rend::IRenderView*, PatchWaterCell*, float, float, float) {}
    void initGeometry(float, float, float) {}
    void fillColorVertexBlock(PatchWaterCell&, float, float) {}

    uint32_t getCellCount() const { return mCount; }
    uint32_t getCellsPerSide() const { return mCellsPerSide; }
    PatchWaterCell* getCell(uint32_t index) { return index < mCount ? &mCells[index] : nullptr; }
    const std::vector<VisibleCell>& getVisibleCells() const { return mVisibleCells; }
    uint32_t getFineIndexCount() const { return mFineIndexCount; }
    uint32_t getCoarseIndexCount() const { return mCoarseIndexCount; }
    float getCellRadius() const { return mCellRadius; }

    // Lets the next fillDynamicVertexBlock fill the grids again.
    static void resetDynamicFill();

    Vec3 deepColor{0.3f, 0.3f, 0.3f};
    Vec3 shallowColor{1.0f, 1.0f, 1.0f};
    float waterAlphaDepth = 1.7f;
    int32_t waterShallowAlpha = 0;  // the script's value times 255
    float waterColorDepth = 5.0f;
    bool useATIWin98Fix = false;

    // The drawing side's blocks (counted); none on the server. The patch releases what it holds.
    rend::IIndexBlock* fineIndexBlock = nullptr;
    rend::IIndexBlock* coarseIndexBlock = nullptr;
    rend::IVertexBlock* fineVertexBlock = nullptr;
    rend::IVertexBlock* coarseVertexBlock = nullptr;

private:
    bool fillIndexBlock(rend::IIndexBlock* block, uint32_t quadsPerSide, uint32_t& count);

    PatchTerrainTemplate* mTemplate = nullptr;
    std::vector<VisibleCell> mVisibleCells;
    uint32_t mTerrainCellsPerSide = 0;
    uint32_t mTerrainCellShift = 0;
    float mWaterLevel = 0.0f;
    float mWavePhase = 0.0f;
    float mWaveHeight = 0.0f;
    uint32_t mFineIndexCount = 0;
    uint32_t mCoarseIndexCount = 0;
    std::unique_ptr<PatchWaterCell[]> mCells;
    uint32_t mCount = 0;
    uint32_t mCellsPerSide = 0;
    float mCellRadius;
};

}  // namespace vosk::zarn::geom
