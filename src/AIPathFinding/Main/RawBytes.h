#pragma once
// Little-endian 32-bit words in byte strings, and reading a stream's bytes up to a limit: what the
// raw map files of path finding are written and read with.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Engine/Io/Stream.h"

namespace vosk::qv::ai::rawbytes {

inline void appendWord(std::string& out, uint32_t value) {
    const char bytes[4] = {char(value & 0xFF), char((value >> 8) & 0xFF), char((value >> 16) & 0xFF),
                           char(value >> 24)};
    out.append(bytes, 4);
}

inline uint32_t wordAt(const uint8_t* bytes) {
    return uint32_t(bytes[0]) | (uint32_t(bytes[1]) << 8) | (uint32_t(bytes[2]) << 16) | (uint32_t(bytes[3]) << 24);
}

// As many bytes as the stream gives, up to `limit`.
inline size_t readUpTo(zarn::io::IStream& in, std::vector<uint8_t>& out, size_t limit) {
    out.assign(limit, 0);
    size_t done = 0;
    while (done < limit) {
        const uint32_t step = uint32_t(std::min<size_t>(limit - done, size_t(1) << 20));
        const uint32_t got = in.read(out.data() + done, step);
        done += got;
        if (got < step) break;
    }
    out.resize(done);
    return done;
}

}  // namespace vosk::qv::ai::rawbytes
