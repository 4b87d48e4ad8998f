/*
 * Hands out the texels of lightmap blocks as sample points and stores the lit results as bytes. A
 * caller alternates getSamples and updateSamples: the first selects the block if needed and
 * advances the sample cursor, the second writes the same run of texels from the caller's array.
 * That array is remembered by pointer between the two calls, so it must stay alive and in place.
 * When the cursor has passed the last row, updateSamples marks the block done and leaves it.
 */
#include "Engine/GeomPatchTerrain/LightmapBlockSampler.h"

#include "Engine/Core/Debug.h"

namespace vosk::zarn::geom {

uint32_t texelCount(float t) {
    // Written as a negated test so that NaN, which fails every comparison, also gives 0. The upper
    // limit is 2 to the 32nd and is tested before the cast, because converting a float that does
    // not fit is undefined; 12.9 gives 12.
    if (!(t > 0.0f)) return 0;
    return t >= 4294967296.0f ? 0xFFFFFFFFu : uint32_t(t);
}

LightmapBlockSampler::LightmapBlockSampler(const char* name, const char* source, int samplesLine)
    : mName(name), mSource(source), mSamplesLine(samplesLine) {}

LightmapBlockSampler::~LightmapBlockSampler() = default;

IBase* LightmapBlockSampler::queryInterface(uint32_t iid) const {
    if (iid == IID_IBase || iid == IID_ILightSampling2)
        return static_cast<ILightSampling2*>(const_cast<LightmapBlockSampler*>(this));
    return nullptr;
}

void LightmapBlockSampler::clearBlocks() {
    // Done first, because the current block and image pointers lead into the two lists emptied
    // next.
    leaveBlock();
    mLightmaps.clear();
    mImages.clear();
}

LightSampleBlock LightmapBlockSampler::getBlock(uint32_t index) {
    LightSampleBlock description;
    description.min = Vec3(0.0f, 0.0f, 0.0f);
    description.max = Vec3(0.0f, 0.0f, 0.0f);
    if (index >= mLightmaps.size()) return description;
    const Block& block = mLightmaps[index];
    // Multiplied in 64 bits: a listed block of 65536 x 65536 has 4294967296 texels, which would
    // wrap to 0 in 32 bits and is reported as 4294967295 instead.
    const uint64_t samples = uint64_t(block.width) * block.height;
    description.numSamples = samples > 0xFFFFFFFFu ? 0xFFFFFFFFu : uint32_t(samples);
    description.min = block.min;
    description.max = block.max;
    description.value1 = block.value1;
    description.value2 = block.value2;
    description.flag = block.flag;
    return description;
}

const LightmapImage* LightmapBlockSampler::getLightmap(uint32_t index) const {
    return index < mImages.size() ? mImages[index].get() : nullptr;
}

bool LightmapBlockSampler::selectBlock(int index) {
    if (index < 0 || size_t(index) >= mLightmaps.size()) return false;
    Block& block = mLightmaps[size_t(index)];
    if (block.width > kMaxLightmapSide || block.height > kMaxLightmapSide) {
        streamWarning() << mName << " lightmap " << index << " of " << block.width << " x " << block.height
                        << " texels is larger than " << kMaxLightmapSide << " a side; it is not sampled";
        return false;
    }
    // listed() must have run since the blocks were added, or there is no slot at this index. An
    // image from an earlier selection is used again with its old pixels, which stay until they are
    // overwritten.
    std::unique_ptr<LightmapImage>& image = mImages[size_t(index)];
    if (image == nullptr) {
        image = std::make_unique<LightmapImage>();
        image->width = block.width;
        image->height = block.height;
        image->pixels.assign(size_t(block.width) * block.height, 0);
    }
    mImage = image.get();
    // This points into mLightmaps, so blocks must not be added while one is current: growing the
    // vector could move them.
    mCurrent = &block;
    mCurrentIndex = index;
    mSampleColumn = mSampleRow = 0;
    mWriteColumn = mWriteRow = 0;
    return true;
}

void LightmapBlockSampler::saveLightmap() {
    if (mCurrent != nullptr) mCurrent->done = true;
    leaveBlock();
}

void LightmapBlockSampler::leaveBlock() {
    mCurrent = nullptr;
    mCurrentIndex = -1;
    mImage = nullptr;
}

uint32_t LightmapBlockSampler::getSamples(uint32_t block, uint32_t count, LightSample* samples) {
    if (samples == nullptr) {
        Debug::constdebug(DTAssert, mSource, mSamplesLine, "samples != __null");
        return 0;
    }
    // Compared in 64 bits so that the -1 for no current block cannot equal a block number of
    // 4294967295. Switching away marks the block being left as done, even if only part of it was
    // sampled.
    if (int64_t(block) != int64_t(mCurrentIndex)) {
        saveLightmap();
        if (block <= uint32_t(INT32_MAX)) initLightmap(int(block));
    }
    mLastCount = 0;
    mSamples = samples;
    if (mCurrent == nullptr || mImage == nullptr) return 0;
    // The write position is set to where this pass begins. In an image 4 texels wide, a first pass
    // of 6 samples stops at row 1, column 2, and the next pass samples and writes from there.
    mWriteColumn = mSampleColumn;
    mWriteRow = mSampleRow;
    const Vec3 extent = mCurrent->max - mCurrent->min;
    const float iw = 1.0f / float(mImage->width);
    const float ih = 1.0f / float(mImage->height);

    beginPass();
    for (uint32_t n = 0; n < count && mSampleRow < mImage->height; ++n) {
        LightSample& sample = samples[n];
        sample.position.x = float(mSampleColumn) * iw * extent.x + mCurrent->min.x + 0.5f * iw;
        sample.position.y = 100000.0f;
        sample.position.z = float(mSampleRow) * ih * extent.z + mCurrent->min.z + 0.5f * ih;
        placeSample(sample);
        if (++mSampleColumn == mImage->width) {
            mSampleColumn = 0;
            ++mSampleRow;
        }
        ++mLastCount;
    }
    endPass();
    // Less than the requested count when the image ends first.
    return mLastCount;
}

bool LightmapBlockSampler::updateSamples() {
    if (mImage == nullptr || mSamples == nullptr) return mIdleUpdateResult;
    // The write position moves on with each call, so this belongs exactly once after each
    // getSamples; a second call would put the same values into the texels that follow.
    for (uint32_t n = 0; n < mLastCount && mWriteRow < mImage->height; ++n) {
        // The lit intensity runs from 0 to 1; anything outside is held at its end.
        const float value = mSamples[n].result[0] * 255.0f;
        // The fraction is cut off, not rounded: 0.5 gives 127.5 and is stored as 127. NaN fails
        // both tests and becomes 0.
        mImage->pixels[size_t(mWriteRow) * mImage->width + mWriteColumn] = value >= 255.0f ? 255
                                                                           : value > 0.0f  ? uint8_t(value)
                                                                                           : 0;
        if (++mWriteColumn == mImage->width) {
            mWriteColumn = 0;
            ++mWriteRow;
        }
    }
    // Leaving the block also means that a later getSamples for the same index starts it again from
    // its first texel.
    if (mSampleRow >= mImage->height) saveLightmap();
    return true;
}

}  // namespace vosk::zarn::geom
