#pragma once
// Count-prefixed array blocks, the array form of the geometry files: a u32 count, then the
// elements one after another, little-endian, each in its stored width (u8 1 byte, u16 2, u32 4,
// Vec3 three floats). Elements are encoded one by one, never copied as memory. A type is stored
// this way once BlockElement<T> names its width and how it is encoded; encoding an element takes
// the same steps whatever its value.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

#include "Engine/Core/SamePathEveryInput.h"
#include "Engine/Io/StreamUtil.h"
#include "Engine/Math/Vector.h"

namespace vosk::zarn::io {

template <class T>
struct BlockElement;

template <class U>
struct LittleEndianBlockElement {
    static constexpr uint32_t size = sizeof(U);
    KORRIN_SAME_PATH_EVERY_INPUT static void encode(U value, uint8_t* out) {
        for (uint32_t i = 0; i < size; ++i) out[i] = static_cast<uint8_t>(value >> (8 * i));
    }
    KORRIN_SAME_PATH_EVERY_INPUT static void decode(const uint8_t* in, U& value) {
        U v = 0;
        for (uint32_t i = 0; i < size; ++i) v = static_cast<U>(v | static_cast<U>(in[i]) << (8 * i));
        value = v;
    }
};

template <>
struct BlockElement<uint8_t> : LittleEndianBlockElement<uint8_t> {};
template <>
struct BlockElement<uint16_t> : LittleEndianBlockElement<uint16_t> {};
template <>
struct BlockElement<uint32_t> : LittleEndianBlockElement<uint32_t> {};

template <>
struct BlockElement<float> {
    static constexpr uint32_t size = 4;
    KORRIN_SAME_PATH_EVERY_INPUT static void encode(float value, uint8_t* out) {
        BlockElement<uint32_t>::encode(std::bit_cast<uint32_t>(value), out);
    }
    KORRIN_SAME_PATH_EVERY_INPUT static void decode(const uint8_t* in, float& value) {
        uint32_t bits = 0;
        BlockElement<uint32_t>::decode(in, bits);
        value = std::bit_cast<float>(bits);
    }
};

template <>
struct BlockElement<Vec3> {
    static constexpr uint32_t size = 12;
    KORRIN_SAME_PATH_EVERY_INPUT static void encode(const Vec3& value, uint8_t* out) {
        BlockElement<float>::encode(value.x, out);
        BlockElement<float>::encode(value.y, out + 4);
        BlockElement<float>::encode(value.z, out + 8);
    }
    KORRIN_SAME_PATH_EVERY_INPUT static void decode(const uint8_t* in, Vec3& value) {
        float x = 0, y = 0, z = 0;
        BlockElement<float>::decode(in, x);
        BlockElement<float>::decode(in + 4, y);
        BlockElement<float>::decode(in + 8, z);
        value = Vec3(x, y, z);
    }
};

// Elements move through a small buffer, a chunk at a time.
inline constexpr uint32_t kBlockChunkBytes = 4096;

// Writes the count and the elements; false (reported on the assert channel) when the stream
// takes fewer bytes than the block holds.
template <class T>
bool writeBytes(IStream* stream, const std::vector<T>& values) {
    using Element = BlockElement<T>;
    static_assert(Element::size <= kBlockChunkBytes);
    const uint32_t count = static_cast<uint32_t>(values.size());
    bool whole = safeWrite(stream, count);
    uint8_t chunk[kBlockChunkBytes];
    const uint32_t perChunk = kBlockChunkBytes / Element::size;
    for (uint32_t first = 0; first < count; first += perChunk) {
        const uint32_t n = std::min(perChunk, count - first);
        for (uint32_t i = 0; i < n; ++i) Element::encode(values[first + i], chunk + i * Element::size);
        if (stream->write(chunk, n * Element::size) != n * Element::size) whole = false;
    }
    if (!whole) reportShortTransfer(__LINE__, "bytesWritten == size*sizeof(T)");
    return whole;
}

// Reads `count` elements into values (replacing what it held), for a reader that has read the
// count itself. Memory grows only with the bytes that actually arrive, so a hostile count cannot
// force a large allocation. False (reported on the assert channel) when an element is missing:
// values then holds the whole elements that did arrive.
template <class T>
bool readElements(IStream* stream, uint32_t count, std::vector<T>& values) {
    using Element = BlockElement<T>;
    static_assert(Element::size <= kBlockChunkBytes);
    values.clear();
    uint8_t chunk[kBlockChunkBytes];
    const uint32_t perChunk = kBlockChunkBytes / Element::size;
    for (uint32_t first = 0; first < count; first += perChunk) {
        const uint32_t want = std::min(perChunk, count - first) * Element::size;
        const uint32_t got = stream->read(chunk, want);
        const uint32_t n = got / Element::size;
        const size_t at = values.size();
        values.resize(at + n);
        for (uint32_t i = 0; i < n; ++i) Element::decode(chunk + i * Element::size, values[at + i]);
        if (got != want) {
            reportShortTransfer(__LINE__, "bytesRead == size*sizeof(T)");
            return false;
        }
    }
    return true;
}

// Reads one block (its count, then the elements) into values, as readElements. False (reported
// on the assert channel) when the count or any element is missing: the caller must then treat
// the data as damaged.
template <class T>
bool readBytes(IStream* stream, std::vector<T>& values) {
    values.clear();
    uint32_t count = 0;
    if (!safeRead(stream, count)) {
        reportShortTransfer(__LINE__, "bytesRead == sizeof(size)");
        return false;
    }
    return readElements(stream, count, values);
}

}  // namespace vosk::zarn::io
