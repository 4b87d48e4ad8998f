/*
 * Samples read from a file are lit in batches, and the light comes back as one byte per texel of a
 * lightmap. load fills the sample list and sizes the lightmap to match, so one index addresses
 * both. getSamples then moves a cursor through that list and remembers where the batch began and
 * which buffer it filled; updateSamples relies on those to put the results back, so it has to run
 * before the next getSamples call. The destructor runs the smoothing passes.
 */
#include "Engine/GeomBase/StandardMeshLightSampling.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Engine/Core/Debug.h"
#include "Engine/Io/FileManager.h"
#include "Engine/Io/StreamUtil.h"
#include "Engine/Math/MathUtils.h"

namespace vosk::zarn::geom {

namespace {

constexpr const char* kLightSamplingSource = "Engine/GeomBase/StandardMeshLightSampling";
// Six 4-byte floats: position x, y, z, then normal x, y, z.
constexpr uint32_t kSampleBytes = 24;
constexpr size_t kSamplesPerRead = 4096;

// A float stored little-endian in the file, whatever the machine's byte order.
float littleEndianFloatAt(const uint8_t* p) {
    const uint32_t bits = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    float value;
    std::memcpy(&value, &bits, 4);
    return value;
}

// value x 255 truncated toward zero; the byte takes the integer's low 8 bits. Values past the
// range of a 32-bit integer (and NaN) are held at its ends first.
uint8_t lightByte(float value) {
    // 0.5 gives 127.5 and is stored as 127; 2.0 gives 510, whose low byte is 254. NaN fails both
    // range comparisons and stays 0.
    const double scaled = double(value) * 255.0;
    int64_t whole = 0;
    if (scaled >= 2147483647.0)
        whole = 2147483647;
    else if (scaled <= -2147483648.0)
        whole = -2147483647 - 1;
    else if (!std::isnan(scaled))
        whole = int64_t(scaled);
    return uint8_t(uint64_t(whole) & 0xFF);
}

}  // namespace

StandardMeshLightSampling::~StandardMeshLightSampling() {
    if (mLightmap.empty()) return;
    std::vector<uint8_t> copy = mLightmap;
    // Each pass can grow the filled area by one texel, so three passes reach up to three texels
    // into a gap. mLightmap serves as the scratch buffer, and its contents are overwritten.
    for (int pass = 0; pass < 3; ++pass) filterTexture(copy.data(), mLightmap.data(), mWidth, mHeight);
    saveTGA(mLightmapName, mWidth, mHeight, copy.data());
}

bool StandardMeshLightSampling::init(const std::string& name, const std::string& lightmapName) {
    streamDebug() << "Lightmap name: " << lightmapName;
    mLightmapName = lightmapName;
    const std::string fileName = name + ".samples";
    io::IStream* stream = io::fileManager != nullptr ? io::fileManager->open(fileName, io::Open, io::Read, 0) : nullptr;
    if (stream == nullptr) {
        streamWarning() << "Error loading standardmesh lightsampling file: " << fileName;
        return false;
    }
    // load never releases the stream, so it is released here whether loading succeeded or not.
    const bool loaded = load(stream, fileName);
    stream->release();
    return loaded;
}

bool StandardMeshLightSampling::load(io::IStream* stream, const std::string& fileName) {
    uint32_t width = 0;
    uint32_t height = 0;
    // UINT64_MAX marks a header that could not be read. No real size collides with it, as the
    // product of two 32-bit values is always smaller.
    const uint64_t count = [&] {
        if (!io::safeRead(stream, width) || !io::safeRead(stream, height)) return UINT64_MAX;
        return uint64_t(width) * height;
    }();
    // The samples must all be in the file: a header cannot make the sampler allocate more.
    if (count == UINT64_MAX || count > stream->getAvailableBytes() / kSampleBytes) {
        streamWarning() << "Error loading standardmesh lightsampling file: " << fileName;
        return false;
    }
    // Filled locally, so a failure part way through leaves the members as they were.
    std::vector<Sample> samples(static_cast<size_t>(count));
    std::vector<uint8_t> bytes(std::min<size_t>(samples.size(), kSamplesPerRead) * kSampleBytes);
    // 10000 samples are read as 4096, 4096 and 1808.
    for (size_t first = 0; first < samples.size(); first += kSamplesPerRead) {
        const size_t n = std::min(kSamplesPerRead, samples.size() - first);
        if (!io::safeRead(stream, bytes.data(), uint32_t(n * kSampleBytes))) {
            streamWarning() << "Error loading standardmesh lightsampling file: " << fileName;
            return false;
        }
        for (size_t i = 0; i < n; ++i) {
            const uint8_t* p = bytes.data() + i * kSampleBytes;
            float values[6];
            for (int k = 0; k < 6; ++k) values[k] = littleEndianFloatAt(p + 4 * k);
            if (!allFinite(values, 6)) {
                streamWarning() << "Error loading standardmesh lightsampling file: " << fileName << ": sample "
                                << first + i << " holds a value that is not a finite number";
                return false;
            }
            Sample& s = samples[first + i];
            s.position = Vec3(values[0], values[1], values[2]);
            s.normal = Vec3(values[3], values[4], values[5]);
        }
    }
    mWidth = width;
    mHeight = height;
    mSamples = std::move(samples);
    streamDebug() << "loaded light samples file, samples: " << mSamples.size();
    mRealSampleCount = 0;
    for (const Sample& s : mSamples)
        if (!s.empty()) ++mRealSampleCount;
    streamDebug() << "m_realSampleCount: " << mRealSampleCount;
    // Texels of empty samples are never written later and keep this 0, which filterTexture treats
    // as a gap to fill.
    mLightmap.assign(mSamples.size(), 0);
    mCursor = 0;
    mBatchStart = 0;
    return true;
}

LightSampleBlock StandardMeshLightSampling::getBlock(uint32_t) {
    LightSampleBlock block;
    block.numSamples = mRealSampleCount;
    block.min = Vec3(0.0f, 0.0f, 0.0f);
    block.max = Vec3(0.0f, 0.0f, 0.0f);
    block.flag = true;
    return block;
}

// Empty samples are skipped and do not count towards max. The out pointer is kept, so the buffer
// must stay valid until updateSamples has read the results. Returns 0 once the cursor has reached
// the end; only load rewinds it.
uint32_t StandardMeshLightSampling::getSamples(uint32_t block, uint32_t max, LightSample* out) {
    if (block != 0) Debug::constdebug(DTAssert, kLightSamplingSource, __LINE__, "block == 0");
    mBatchOutput = out;
    mBatchStart = mCursor;
    mBatchCount = 0;
    while (mCursor < mSamples.size() && mBatchCount < max) {
        const Sample& s = mSamples[mCursor];
        if (!s.empty()) {
            LightSample& record = out[mBatchCount];
            record.position = s.position;
            record.normal = s.normal;
            for (float& r : record.result) r = 0.0f;
            ++mBatchCount;
        }
        ++mCursor;
    }
    return mBatchCount;
}

// Repeats the walk of getSamples from the batch start, skipping the same empty samples, so record
// k meets its own texel. With samples empty, filled, empty, filled, records 0 and 1 go to texels 1
// and 3.
bool StandardMeshLightSampling::updateSamples() {
    uint32_t k = 0;
    for (size_t i = mBatchStart; i < mSamples.size() && k < mBatchCount; ++i) {
        if (mSamples[i].empty()) continue;
        mLightmap[i] = lightByte(mBatchOutput[k].result[0]);
        ++k;
    }
    return true;
}

void filterTexture(unsigned char* image, unsigned char* scratch, unsigned width, unsigned height) {
    const size_t bytes = size_t(width) * height;
    if (bytes == 0) return;
    std::memcpy(scratch, image, bytes);
    // Written as y + 1 < height because height - 1 would wrap around for an unsigned 0. An image
    // under three texels in either direction has no interior and stays unchanged.
    for (size_t y = 1; y + 1 < height; ++y) {
        for (size_t x = 1; x + 1 < width; ++x) {
            if (image[y * width + x] != 0) continue;
            unsigned sum = 0;
            unsigned count = 0;
            for (size_t yy = y - 1; yy <= y + 1; ++yy)
                for (size_t xx = x - 1; xx <= x + 1; ++xx) {
                    const unsigned char v = image[yy * width + xx];
                    if (v != 0) {
                        sum += v;
                        ++count;
                    }
                }
            // Neighbours 100 and 101 give 201 / 2 = 100. The mean of non-zero bytes is at least 1,
            // so a filled gap cannot look empty to the next pass.
            if (count != 0) scratch[y * width + x] = static_cast<unsigned char>(sum / count);
        }
    }
    std::memcpy(image, scratch, bytes);
}

bool saveTGA(const std::string&, unsigned, unsigned, const void*) { return false; }

}  // namespace vosk::zarn::geom
