#pragma once
// The patch terrain's light sampler: one lightmap block per tiled patch, each an 8-bit image of
// a power-of-two size, sampled row by row at the terrain's surface with interpolated normals. It
// also merges the lightmaps into the terrain's shadow-bits file, loading the terrain palette.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Core/IBase.h"
#include "Engine/GeomPatchTerrain/LightSampling.h"
#include "Engine/Math/Vector.h"

namespace vosk::zarn::geom {

class Patch;
class PatchTerrain;

// The terrain palette: 256 entries of four floats (blue, green, red, flags or 1, each 0 to 1),
// filled by mergeLightmaps.
extern float palette[256][4];

// Replaces the value by the largest power of two not above it (1 for 0 and 1).
template <class T>
void clampNearestPow2(T& value) {
    unsigned halvings = 0;
    while (value > 1) {
        value /= 2;
        ++halvings;
    }
    value = T(1) << halvings;
}

// An 8-bit lightmap, row after row.
struct LightmapImage {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> pixels;
};

class PatchTerrainLightSampling final : public ILightSampling2, public RefCounted {
public:
    // Lightmaps wider or higher than this are listed but get no image: sampling them answers none.
    static constexpr uint32_t kMaxLightmapSide = 8192;

    struct Block {
        Vec3 min;
        Vec3 max;
        uint32_t value1 = 0;
        uint32_t value2 = 0;
        bool flag = true;
        uint32_t width = 0;   // a power of two
        uint32_t height = 0;  // a power of two
        int32_t tx = 0;       // tile column and row
        int32_t tz = 0;
        bool done = false;
    };

    explicit PatchTerrainLightSampling(PatchTerrain& terrain);
    ~PatchTerrainLightSampling() override;

    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t iid) const override;

    // No current block; lists the blocks.
    bool init();
    // One block per tiled patch, x-major, after a warning line with the patch count and the
    // blocks' width in world units.
    void createLightmapList();

    // ILightSampling2. A block index past the list answers an empty block; getSamples without an
    // array, or for a block that has no image, answers 0.
    uint32_t getNumBlocks() override { return uint32_t(mLightmaps.size()); }
    LightSampleBlock getBlock(uint32_t index) override;
    uint32_t getSamples(uint32_t block, uint32_t count, LightSample* samples) override;
    bool updateSamples() override;

    // Makes the block current with its image (kept in memory, one per block; made on first use)
    // and restarts its sampling; a block past the list or too large leaves none current.
    void initLightmap(int index);
    // Keeps the current block's image and leaves no block current.
    void saveLightmap();

    // Merging one tile's lightmap into the patch's bits: the bits stay as they are.
    void mergeLightmap(const std::string& name, Patch& patch, float a, float b);
    // Loads the terrain palette, then writes every tiled patch's shadow-bits record into a new
    // file that replaces the terrain's shadow-bits file once whole. False, with the old file
    // kept, when it could not be written whole or when the terrain did not read the old file
    // whole (writing back would lose its records).
    bool mergeLightmaps(float a, float b);
    // Fills `palette` from the level's "Textures/TerrainPalette" ".pal" (1048 bytes) or ".act"
    // (768 bytes), else with a blue ramp; a file shorter than its size is passed over.
    static void loadPalette();

    const std::vector<Block>& getLightmaps() const { return mLightmaps; }
    int32_t getCurrentBlockIndex() const { return mCurrentIndex; }
    // The image kept for a block, or null before it was made current.
    const LightmapImage* getLightmap(uint32_t index) const;

private:
    PatchTerrain& mTerrain;
    std::vector<Block> mLightmaps;
    std::vector<std::unique_ptr<LightmapImage>> mImages;  // one per block, made on first use
    LightmapImage* mImage = nullptr;                      // the current block's
    int32_t mCurrentIndex = -1;
    Block* mCurrent = nullptr;
    uint32_t mSampleColumn = 0;
    uint32_t mSampleRow = 0;
    uint32_t mWriteColumn = 0;
    uint32_t mWriteRow = 0;
    uint32_t mLastCount = 0;
    LightSample* mSamples = nullptr;
};

}  // namespace vosk::zarn::geom
