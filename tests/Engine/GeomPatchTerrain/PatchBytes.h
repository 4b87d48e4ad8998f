#pragma once
// Little-endian byte lists for patch records and cell-geometry streams, and memory streams over
// them.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "Engine/Io/MemStream.h"

namespace korrin_test {

using Bytes = std::vector<uint8_t>;

inline void putU32(Bytes& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
inline void putU16(Bytes& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

// A shadow-bits record: width, then (when non-zero) the row count, the extra counts and the runs.
inline Bytes record(uint32_t width, std::initializer_list<uint32_t> extra = {},
                    std::initializer_list<uint16_t> runs = {}) {
    Bytes out;
    putU32(out, width);
    if (width == 0) return out;
    putU32(out, uint32_t(extra.size()));
    for (uint32_t e : extra) putU32(out, e);
    for (uint16_t r : runs) putU16(out, r);
    return out;
}

inline Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A memory stream holding the bytes, positioned at the start; the caller releases it.
inline vosk::zarn::io::IMemStream* streamOf(const Bytes& bytes) {
    vosk::zarn::io::IMemStream* stream = new vosk::zarn::io::MemStream();
    if (!bytes.empty()) stream->write(bytes.data(), uint32_t(bytes.size()));
    stream->seek(vosk::zarn::io::Begin, 0);
    return stream;
}

inline Bytes contentsOf(vosk::zarn::io::IMemStream* stream) {
    const uint8_t* p = stream->getPtr();
    return Bytes(p, p + stream->getSize());
}

}  // namespace korrin_test
