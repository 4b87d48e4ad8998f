#pragma once
// The light-sampling contract of terrains and meshes: an object that can have its lighting baked
// hands out a sampler that divides it into lightmap blocks and produces sample points block by
// block; the caller lights them and hands the values back to be written into the block's lightmap.
#include <cstdint>

#include "Engine/Core/IBase.h"
#include "Engine/Math/Vector.h"

namespace vosk::zarn::geom {

inline constexpr uint32_t IID_ILightSampleable2 = 0xB99F8EFC;
inline constexpr uint32_t IID_ILightSampling2 = 0xB19EC2FC;

// Ten floats: the sampler writes position and normal, the caller the results, of which the first
// is the lit intensity (0 to 1) that updateSamples reads.
struct LightSample {
    Vec3 position;
    Vec3 normal;
    float result[4];
};
static_assert(sizeof(LightSample) == 40, "a light sample is ten floats");

struct LightSampleBlock {
    uint32_t numSamples = 0;  // the block's lightmap width times height
    Vec3 min;
    Vec3 max;
    uint32_t value1 = 0;  // the last three fields: each sampler states what it gives them
    uint32_t value2 = 0;
    bool flag = false;
};

class ILightSampling2 : public IBase {
public:
    virtual uint32_t getNumBlocks() = 0;
    virtual LightSampleBlock getBlock(uint32_t index) = 0;
    // Fills up to `count` samples of the block; answers how many.
    virtual uint32_t getSamples(uint32_t block, uint32_t count, LightSample* samples) = 0;
    // Writes the lit values of the samples last returned into the block's lightmap.
    virtual bool updateSamples() = 0;

protected:
    ~ILightSampling2() = default;
};

class ILightSampleable2 : public IBase {
public:
    virtual bool isActive() = 0;
    // A new sampler carrying its creation reference, or none.
    virtual ILightSampling2* begin() = 0;
    // Releases a sampler obtained from begin; false when given none.
    virtual bool end(ILightSampling2* sampler) = 0;

protected:
    ~ILightSampleable2() = default;
};

}  // namespace vosk::zarn::geom
