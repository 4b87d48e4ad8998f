#pragma once
// What both lexicon readers share of the lexicon file: the bucket of a key, the comparison of keys,
// and the reading of a cell's 16-bit little-endian units.
//
// File layout (integers 32-bit little-endian, cells UTF-16LE ended by a 0 unit):
//   R rows (header row included), K columns (key column included),
//   R x K cells row by row, then at file size - 4K the K column sizes: the bytes each column
//   takes in memory (keys at one byte per unit, texts at two, each with its end unit).
// Row 0 names the columns; in the other rows column 0 is the key and the rest its texts.
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace vosk::zarn::lexicon {

inline constexpr uint32_t kBucketCount = 1024;

inline char asciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Letters A to Z compared regardless of case, every other byte exactly.
bool equalsAsciiIgnoreCase(const char* a, const char* b);

// Eight bytes with the ASCII letters A to Z folded to a to z; every other byte unchanged.
inline uint64_t foldAsciiUpper(uint64_t word) {
    constexpr uint64_t ones = 0x0101010101010101ull, high = 0x8080808080808080ull;
    const uint64_t seven = word & ~high;  // no sum below carries into the next byte
    const uint64_t aboveZ = seven + ones * (0x7f - 'Z');
    const uint64_t fromA = seven + ones * (0x80 - 'A');
    const uint64_t upper = fromA & ~aboveZ & ~word & high;
    return word | (upper >> 2);
}

// The two hashes of a key of `length` bytes, eight bytes at a time: its bucket (the sum of its
// folded bytes, bytes from 0x80 counted as negative, AND 1023) and a second hash of the folded key
// that tells the keys of one bucket apart.
struct KeyHashes {
    uint32_t bucket;
    uint32_t folded;
};

// With `padded`, eight bytes may be read at the end of the key, past its length.
template <bool padded = false>
KeyHashes hashKey(const char* key, size_t length) {
    constexpr uint64_t pairs = 0x00ff00ff00ff00ffull, high = 0x8080808080808080ull;
    uint32_t sum = 0;
    uint64_t mixed = 0x9e3779b97f4a7c15ull ^ length;
    auto take = [&](uint64_t word) {
        word = foldAsciiUpper(word);
        // The byte sum, bytes from 0x80 counted as their value minus 256.
        const uint64_t lanes = (word & pairs) + ((word >> 8) & pairs);
        const uint64_t highBytes = (((word & high) >> 7) * 0x0101010101010101ull) >> 56;
        sum += static_cast<uint32_t>((lanes * 0x0001000100010001ull) >> 48) - 256u * static_cast<uint32_t>(highBytes);
        mixed = (mixed ^ word) * 0xff51afd7ed558ccdull;
        mixed ^= mixed >> 32;
    };
    size_t i = 0;
    for (; i + 8 <= length; i += 8) {
        uint64_t word;
        std::memcpy(&word, key + i, sizeof word);
        take(word);
    }
    if (i < length) {
        // The last bytes as the low bytes of a word, the rest 0.
        uint64_t word = 0;
        if constexpr (padded && std::endian::native == std::endian::little) {
            std::memcpy(&word, key + i, sizeof word);
            word &= ~uint64_t(0) >> (8 * (8 - (length - i)));
        } else {
            for (size_t k = 0; i + k < length; ++k) word |= uint64_t(static_cast<uint8_t>(key[i + k])) << (8 * k);
        }
        take(word);
    }
    return {sum & (kBucketCount - 1), static_cast<uint32_t>(mixed)};
}

inline KeyHashes hashKey(const char* key) { return hashKey(key, std::strlen(key)); }

inline uint32_t readLe32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

inline uint16_t readLe16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// The index of the first 0 unit among the `units` 16-bit little-endian units at p, or `units`
// when there is none.
size_t findEndUnit(const uint8_t* p, size_t units);

// The low byte of each of the `units` 16-bit little-endian units at p, into out; the index of the
// first 0 byte written, or `units` when there is none.
size_t copyLowBytes(const uint8_t* p, size_t units, uint8_t* out);

// The 8-bit form of a text: its first 1023 units narrowed to their low bytes; false, text
// untouched, when one of them, read as signed, is above 128.
bool narrowText(const std::u16string& wide, std::string& text);

// The distinct units of texts, written out ascending and followed by one 0 unit.
class UnitSet {
public:
    void add(uint16_t unit) { m_used[unit >> 6] |= uint64_t(1) << (unit & 63); }
    void write(std::u16string& units) const;

private:
    std::array<uint64_t, 65536 / 64> m_used{};
};

}  // namespace vosk::zarn::lexicon
