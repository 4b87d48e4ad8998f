#pragma once
// What the terrains' light samplers share: a list of lightmap blocks, each an 8-bit image of a
// power-of-two size kept in memory, a cursor that walks the current block's texels row by row
// handing out sample points, and the write-back of the lit values into the image.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Core/IBase.h"
#include "Engine/Geom/LightSampling.h"
#include "Engine/Math/Vector.h"

namespace vosk::zarn::geom {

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

// trunc(t) for texel counts: not a number and negatives give 0, values past 32 bits the largest
// count.
uint32_t texelCount(float t);

// An 8-bit lightmap, row after row.
struct LightmapImage {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> pixels;
};

class LightmapBlockSampler : public ILightSampling2, public RefCounted {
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
        int32_t tx = 0;       // the patch terrain's tile column and row
        int32_t tz = 0;
        bool done = false;
    };

    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t iid) const override;

    // ILightSampling2. A block index past the list answers an empty block; getSamples without an
    // array, or for a block that has no image, answers 0.
    uint32_t getNumBlocks() override { return uint32_t(mLightmaps.size()); }
    LightSampleBlock getBlock(uint32_t index) override;
    uint32_t getSamples(uint32_t block, uint32_t count, LightSample* samples) override;
    bool updateSamples() override;

    // Makes the block current and restarts its sampling at its first texel.
    virtual void initLightmap(int index) = 0;
    // Keeps the current block's image and leaves no block current.
    void saveLightmap();

    const std::vector<Block>& getLightmaps() const { return mLightmaps; }
    int32_t getCurrentBlockIndex() const { return mCurrentIndex; }
    // The image kept for a block, or null before it was made current.
    const LightmapImage* getLightmap(uint32_t index) const;

protected:
    // name starts the sampler's warnings; source and samplesLine mark its null-array assertion.
    LightmapBlockSampler(const char* name, const char* source, int samplesLine);
    ~LightmapBlockSampler() override;

    // Empties the list, leaving no block current; then add blocks and call listed().
    void clearBlocks();
    void listed() { mImages.resize(mLightmaps.size()); }
    // Makes a listed block current with its image (made on first use) and puts both the cursor and
    // the write position at its first texel. False, with nothing changed, for an index outside the
    // list or a block too large to hold (warned).
    bool selectBlock(int index);
    // No block current (the block is not marked done).
    void leaveBlock();

    // Around a getSamples pass, and the ground at one sample: position.x and .z are set, the
    // sampler sets position.y and the normal.
    virtual void beginPass() {}
    virtual void endPass() {}
    virtual void placeSample(LightSample& sample) = 0;

    const char* mName;
    const char* mSource;
    // What updateSamples answers when no block is being sampled.
    bool mIdleUpdateResult = false;
    std::vector<Block> mLightmaps;

private:
    int mSamplesLine;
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
