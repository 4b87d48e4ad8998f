#pragma once
// The tiles of the patch terrain: a patch (64 x 64 samples) carries the run-length lightmap shadow
// bits of its texture tile, a cell (16 x 16 samples) its bounds and the drawing blocks lent to it,
// and a water cell (256 x 256 world units) its place and dryness.
//
// Shadow-bits record, one per tiled patch, back to back in "LightmapShadowBits.lsb", little-endian:
//   u32 width                 0: the record ends here and the patch has no bits
//   u32 rowCount
//   u32 extra[rowCount]       run entries after the first, per row
//   u16 runs                  row 0's first entry and its extra ones, then row 1's, ...
// A run entry holds the run length in bits 0 to 12 and the run's bit in bit 13.
#include <cstdint>
#include <string>
#include <vector>

#include "Engine/Core/IBase.h"
#include "Engine/Math/BoundingBox.h"
#include "Engine/Math/Matrix.h"
#include "Engine/Math/Vector.h"

namespace vosk::zarn::io {
class IStream;
class INonlinearStream;
}  // namespace vosk::zarn::io

namespace vosk::zarn::geom {

class PatchCellBlock;

inline constexpr uint16_t kRunLengthMask = 0x1FFF;
inline constexpr uint16_t kRunBit = 0x2000;

class Patch {
public:
    // One run of a row; `next` links the row's entries in memory only.
    struct RunEntry {
        uint16_t value = 0;
        RunEntry* next = nullptr;
    };

    Patch() = default;
    ~Patch();
    Patch(const Patch&) = delete;
    Patch& operator=(const Patch&) = delete;

    // The tile name is not kept.
    void init(uint32_t x, uint32_t z, const char* name);

    // Reads the patch's record at the stream's position; nothing happens without a stream. A
    // record that does not fit in the bytes left (or comes up short) leaves the patch without
    // bits, is reported with a warning naming `fileName`, moves the stream to its end so that
    // no later record is read out of place, and answers false. A stream already at its end
    // gives no bits and answers true.
    bool load(io::INonlinearStream* stream, const std::string& fileName);
    // Writes the record that load reads back; false when the stream takes less. The tile name is
    // not used.
    bool save(io::IStream* stream, const std::string& name) const;

    // Sets both sizes, with every row holding one run entry of 0 and no extra entries.
    void initLightmapBits(uint32_t width, uint32_t rowCount);

    uint32_t getX() const { return mX; }
    uint32_t getZ() const { return mZ; }
    uint32_t getWidth() const { return mWidth; }
    uint32_t getRowCount() const { return mRowCount; }
    // The first entry of a row (null past the last row); the row continues through `next`.
    const RunEntry* getRow(uint32_t row) const { return row < mRowCount ? &mRuns[row] : nullptr; }
    uint32_t getExtraCount(uint32_t row) const { return row < mRowCount ? mExtraCounts[row] : 0; }

    // Kept for the terrain's visible-cell walk.
    PatchCellBlock* blockList = nullptr;
    bool visited = false;
    Patch* next = nullptr;
    // The drawing side's texture of the tile; released with the patch.
    IBase* texture = nullptr;

private:
    void clearBits();

    uint32_t mX = 0;
    uint32_t mZ = 0;
    std::vector<RunEntry> mRuns;     // the first entry of each row
    std::vector<RunEntry> mChained;  // every further entry; linked from mRuns
    uint32_t mWidth = 0;
    uint32_t mRowCount = 0;
    std::vector<uint32_t> mExtraCounts;
};

// A 16 x 16-sample cell: bounds of its 17 x 17 points and the block each level's cache lent it.
class PatchCell {
public:
    PatchCell();

    // Cell column x and row z; `size` is the height map's side. The heights wrap at the map's
    // side while x and z do not, so the last row and column take the heights of the first.
    void init(uint32_t x, uint32_t z, float gridScale, float heightScale, uint32_t size);

    Vec3 centre;
    float radius = 0.0f;
    float maxY = 0.0f;
    float minY = 0.0f;
    LocalBoundingBox bounds;
    bool boundsSet = true;
    PatchCellBlock* blocks[4] = {};
    uint32_t lastLevel = 0;
};

// A 256 x 256 world-unit cell of the water surface.
class PatchWaterCell {
public:
    PatchWaterCell();
    ~PatchWaterCell();
    PatchWaterCell(const PatchWaterCell&) = delete;
    PatchWaterCell& operator=(const PatchWaterCell&) = delete;

    // The transformation becomes the identity moved to `position`; the two floats are not used.
    void setPosition(int32_t x, int32_t z, const Vec3& position, float, float);

    int32_t x = 0;
    int32_t z = 0;
    int32_t reserved = 0;
    Mat4 transformation;
    bool dry = false;
    int32_t scratch = 0;
    // The drawing side's colour vertex block; released with the cell.
    IBase* colourBlock = nullptr;
};

}  // namespace vosk::zarn::geom
