#pragma once
// The LZO compressor/decompressor pairs an archive can be set to, and the library's one-time
// initialisation.
#include <cstddef>
#include <cstdint>

namespace vosk::zarn::io {

using LzoFunc = int (*)(const unsigned char* src, unsigned long srcLen, unsigned char* dst, unsigned long* dstLen,
                        void* work);

struct LzoAlgorithmInfo {
    const char* name;
    LzoFunc compress;
    LzoFunc decompress;
    uint32_t workMemory;  // bytes of work memory the compressor needs
};

inline constexpr int kLzoAlgorithmCount = 37;
inline constexpr int kLzoAlgorithmInUse = 32;  // LZO1X-999, checked LZO1X decompressor
const LzoAlgorithmInfo& lzoAlgorithm(int row);

// Runs lzo_init once per process and tells whether the library is usable. The IO module's init
// calls it; archives call it too before their first compression or decompression, so that tools
// and tests that never run the IO module work as well.
bool initLzo();

}  // namespace vosk::zarn::io
