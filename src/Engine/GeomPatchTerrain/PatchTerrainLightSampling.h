#pragma once
// The patch terrain's light sampler: one lightmap block per tiled patch, each an 8-bit image of
// a power-of-two size, sampled row by row at the terrain's surface with interpolated normals. It
// also merges the lightmaps into the terrain's shadow-bits file, loading the terrain palette.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Core/IBase.h"
#include "Engine/GeomPatchTerrain/LightmapBlockSampler.h"
#include "Engine/Math/Vector.h"

namespace vosk::zarn::geom {

class Patch;
class PatchTerrain;

// The terrain palette: 256 entries of four floats (blue, green, red, flags or 1, each 0 to 1),
// filled by mergeLightmaps.
extern float palette[256][4];

class PatchTerrainLightSampling final : public LightmapBlockSampler {
public:
    explicit PatchTerrainLightSampling(PatchTerrain& terrain);
    ~PatchTerrainLightSampling() override;

    // No current block; lists the blocks.
    bool init();
    // One block per tiled patch, x-major, after a warning line with the patch count and the
    // blocks' width in world units.
    void createLightmapList();

    // Makes the block current with its image (kept in memory, one per block; made on first use)
    // and restarts its sampling; a block past the list or too large leaves none current.
    void initLightmap(int index) override;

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

private:
    // Sampled on the smoothed surface: the terrain's Phong normals are on during a pass.
    void beginPass() override;
    void endPass() override;
    void placeSample(LightSample& sample) override;

    PatchTerrain& mTerrain;
};

}  // namespace vosk::zarn::geom
