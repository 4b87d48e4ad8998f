/*
 * Gives the base block sampler one block for each static patch of the terrain and drops its
 * samples onto the ground. init() leaves the current block and rebuilds the list, after which
 * initLightmap() selects a block by its position in that list. placeSample() takes the x and z a
 * sample already holds and fills in height and normal from the terrain.
 */
#include "Engine/GeomRoamTerrain/RoamTerrainLightSampling.h"

#include "Engine/Core/Debug.h"
#include "Engine/GeomRoamTerrain/RoamTerrain.h"

namespace vosk::zarn::geom {

namespace {

constexpr const char* kSamplingSource = "Engine/GeomRoamTerrain/RoamTerrainLightSampling";
// Where the sampler's two assertions are reported.
constexpr int kInitLightmapLine = 89;
constexpr int kSamplesLine = 186;

}  // namespace

RoamTerrainLightSampling::RoamTerrainLightSampling(RoamTerrain& terrain)
    : LightmapBlockSampler("Roamterrain", kSamplingSource, kSamplesLine), mTerrain(terrain) {
    mIdleUpdateResult = true;
}

RoamTerrainLightSampling::~RoamTerrainLightSampling() = default;

bool RoamTerrainLightSampling::init() {
    leaveBlock();
    return createLightmapList();
}

bool RoamTerrainLightSampling::createLightmapList() {
    clearBlocks();
    const int32_t perSide = mTerrain.getPatchesPerSide();
    const float scale = Base::mXZScale;
    for (int32_t row = 0; row < perSide; ++row)
        for (int32_t column = 0; column < perSide; ++column) {
            const BinTriPatch* patch = mTerrain.getStaticPatch(column, row);
            // A missing patch adds no block, so the blocks after it move up: an index equals row *
            // perSide + column only while no earlier patch is missing.
            if (patch == nullptr) continue;
            const Vec3& low = patch->box.min;
            const Vec3& high = patch->box.max;
            // The box is relative to the patch origin in x and z, so the origin is added before
            // scaling; y has no origin and takes the same x/z scale.
            const float x = float(patch->originX), z = float(patch->originZ);
            Block block;
            block.min = Vec3((low.x + x) * scale, low.y * scale, (low.z + z) * scale);
            block.max = Vec3((high.x + x) * scale, high.y * scale, (high.z + z) * scale);
            block.width = texelCount(block.max.x - block.min.x);
            block.height = texelCount(block.max.z - block.min.z);
            clampNearestPow2(block.width);
            clampNearestPow2(block.height);
            mLightmaps.push_back(block);
        }
    listed();
    return true;
}

void RoamTerrainLightSampling::initLightmap(int index) {
    if (index < 0 || size_t(index) >= mLightmaps.size()) {
        Debug::constdebug(DTAssert, kSamplingSource, kInitLightmapLine, "index >= 0 && index < m_lightmaps.size()");
        return;
    }
    selectBlock(index);
}

void RoamTerrainLightSampling::placeSample(LightSample& sample) {
    sample.position.y = mTerrain.getHeight(sample.position.x, sample.position.z);
    mTerrain.getNormal(sample.position.x, sample.position.z, sample.normal);
}

}  // namespace vosk::zarn::geom
