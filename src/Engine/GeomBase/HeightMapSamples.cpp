// The height map's conversions between its samples and the bytes of its files. They run for
// every sample and compare only loop counts, so in the fuzz builds they are compiled without
// comparison tracing (see CMakeLists.txt).
#include <cstddef>
#include <memory>
#include <new>

#include "Engine/GeomBase/HeightMap.h"

namespace vosk::zarn::geom {

uint16_t* HeightMap::expandDataTo16Bit(unsigned char* high, unsigned char* low, int side) {
    const size_t count = static_cast<size_t>(side) * static_cast<size_t>(side);
    auto* samples = new (std::nothrow) uint16_t[count];
    if (samples == nullptr) return nullptr;
    if (low != nullptr)
        for (size_t i = 0; i < count; ++i) samples[i] = static_cast<uint16_t>((high[i] << 8) | low[i]);
    else
        for (size_t i = 0; i < count; ++i) samples[i] = static_cast<uint16_t>(high[i] << 8);
    delete[] high;
    delete[] low;
    return samples;
}

bool HeightMap::splitDataTo8Bit(unsigned char** high, unsigned char** low) const {
    const size_t count = static_cast<size_t>(mSizeX) * static_cast<size_t>(mSizeZ);
    std::unique_ptr<unsigned char[]> hi(new (std::nothrow) unsigned char[count]);
    std::unique_ptr<unsigned char[]> lo(new (std::nothrow) unsigned char[count]);
    if (!hi || !lo) return false;
    const uint16_t* samples = mSamples.get();
    for (size_t i = 0; i < count; ++i) {
        hi[i] = static_cast<unsigned char>(samples[i] >> 8);
        lo[i] = static_cast<unsigned char>(samples[i] & 0xFF);
    }
    *high = hi.release();
    *low = lo.release();
    return true;
}

void HeightMap::decode16Bit(const unsigned char* bytes, uint16_t* samples, size_t count) {
    for (size_t i = 0; i < count; ++i) samples[i] = static_cast<uint16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
}

}  // namespace vosk::zarn::geom
