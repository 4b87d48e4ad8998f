#pragma once
// The ROAM terrain's light sampler: one lightmap block per static patch over the patch's box,
// sampled row by row at the terrain's surface with its face normals. The terrain itself says it
// does not support light sampling; the patch terrain is the supported path.
#include <cstdint>

#include "Engine/GeomPatchTerrain/LightmapBlockSampler.h"

namespace vosk::zarn::geom {

class RoamTerrain;

class RoamTerrainLightSampling final : public LightmapBlockSampler {
public:
    explicit RoamTerrainLightSampling(RoamTerrain& terrain);
    ~RoamTerrainLightSampling() override;

    // No current block; lists the blocks.
    bool init();
    // One block per static patch, row by row: the patch's box in world units, its width and
    // height in texels the box's x and z extents, each rounded down to a power of two.
    bool createLightmapList();

    // An index outside the list is reported as an assertion and changes nothing.
    void initLightmap(int index) override;

private:
    void placeSample(LightSample& sample) override;

    RoamTerrain& mTerrain;
};

}  // namespace vosk::zarn::geom
