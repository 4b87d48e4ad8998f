#pragma once
// The light sampler of a standard mesh: loads the mesh's ".samples" file (one sample point with
// its normal per lightmap texel; a point at the origin marks a texel on no surface), hands out the
// filled samples in batches, collects the light computed for each into an 8-bit lightmap and, when
// it is destroyed, smooths that lightmap and passes it to the image writer.
#include <cstdint>
#include <string>
#include <vector>

#include "Engine/Geom/LightSampling.h"

namespace vosk::zarn::io {
class IStream;
}

namespace vosk::zarn::geom {

class StandardMeshLightSampling : public ILightSampling2, public RefCounted {
public:
    struct Sample {
        Vec3 position{0.0f, 0.0f, 0.0f};
        Vec3 normal{0.0f, 0.0f, 0.0f};
        bool empty() const { return position.x == 0.0f && position.y == 0.0f && position.z == 0.0f; }
    };

    StandardMeshLightSampling() = default;
    ~StandardMeshLightSampling() override;

    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t iid) const override {
        if (iid == IID_IBase || iid == IID_ILightSampling2)
            return static_cast<IBase*>(const_cast<StandardMeshLightSampling*>(this));
        return nullptr;
    }

    // Loads name + ".samples" through the file manager; false (with a warning) when the file
    // cannot be opened or does not hold the samples its header announces.
    bool init(const std::string& name, const std::string& lightmapName);
    // The file's contents from an open stream; `fileName` names it in the warning.
    bool load(io::IStream* stream, const std::string& fileName);

    uint32_t getNumBlocks() override { return 1; }
    LightSampleBlock getBlock(uint32_t) override;
    uint32_t getSamples(uint32_t block, uint32_t max, LightSample* out) override;
    bool updateSamples() override;

    uint32_t getWidth() const { return mWidth; }
    uint32_t getHeight() const { return mHeight; }
    uint32_t getRealSampleCount() const { return mRealSampleCount; }
    const std::vector<Sample>& getSampleList() const { return mSamples; }
    const std::vector<uint8_t>& getLightmap() const { return mLightmap; }
    const std::string& getLightmapName() const { return mLightmapName; }

private:
    std::vector<Sample> mSamples;
    uint32_t mWidth = 0;
    uint32_t mHeight = 0;
    uint32_t mRealSampleCount = 0;
    std::vector<uint8_t> mLightmap;  // one byte per sample; empty until loaded
    size_t mCursor = 0;
    size_t mBatchStart = 0;
    uint32_t mBatchCount = 0;
    LightSample* mBatchOutput = nullptr;
    std::string mLightmapName;
};

// Fills each empty (0) texel off the border with the integer mean of the filled texels of the
// 3 x 3 block around it, reading only the values from before the pass; `scratch` holds as many
// bytes as the image.
void filterTexture(unsigned char* image, unsigned char* scratch, unsigned width, unsigned height);

// Writes nothing on this platform and answers false.
bool saveTGA(const std::string& name, unsigned width, unsigned height, const void* data);

}  // namespace vosk::zarn::geom
