/*
 * Compares keys, scans and narrows 16-bit cells, and lists the units that texts use. With SSE2 the
 * two scanning functions work on blocks of units and finish in a scalar loop; without it that loop
 * does everything, with the same result. The loads are unaligned, so a cell may start at any
 * address.
 */
#include "Engine/Core/LexiconFormat.h"

#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vosk::zarn::lexicon {

bool equalsAsciiIgnoreCase(const char* a, const char* b) {
    for (; *a != 0 && *b != 0; ++a, ++b)
        if (asciiLower(*a) != asciiLower(*b)) return false;
    // At least one string has ended here, so they match when both have: "ab" against "abc"
    // compares 0 with 'c' and fails.
    return *a == *b;
}

size_t findEndUnit(const uint8_t* p, size_t units) {
    size_t i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    for (; i + 16 <= units; i += 16) {
        const __m128i first = _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 2 * i)), zero);
        const __m128i second = _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 2 * i + 16)), zero);
        // A 0 unit sets two neighbouring mask bits, the second block's in the upper half, so the
        // lowest set bit halved is the unit: unit 9 sets bits 18 and 19, and 18 >> 1 is 9.
        if (const unsigned mask = unsigned(_mm_movemask_epi8(first)) | unsigned(_mm_movemask_epi8(second)) << 16)
            return i + size_t(std::countr_zero(mask) >> 1);
    }
    if (i + 8 <= units) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 2 * i));
        if (const int mask = _mm_movemask_epi8(_mm_cmpeq_epi16(block, zero)))
            return i + size_t(std::countr_zero(unsigned(mask)) >> 1);
        i += 8;
    }
#endif
    // Both bytes must be 0, since a unit such as 0x0100 has a 0 low byte and still belongs to the
    // text.
    for (; i < units; ++i)
        if (p[2 * i] == 0 && p[2 * i + 1] == 0) return i;
    return units;
}

size_t copyLowBytes(const uint8_t* p, size_t units, uint8_t* out) {
    size_t i = 0, firstZero = units;
#if defined(__SSE2__)
    const __m128i low = _mm_set1_epi16(0xff), zero = _mm_setzero_si128();
    for (; i + 8 <= units; i += 8) {
        // Without the mask the saturating pack would clamp large units: 0x0141 would become 0xff
        // in place of 0x41.
        const __m128i block = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 2 * i)), low);
        const __m128i bytes = _mm_packus_epi16(block, block);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), bytes);
        // The pack holds the same eight bytes twice, so the lower eight mask bits suffice.
        const unsigned zeros = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, zero))) & 0xffu;
        if (zeros != 0 && firstZero == units) firstZero = i + size_t(std::countr_zero(zeros));
    }
#endif
    for (; i < units; ++i) {
        out[i] = p[2 * i];
        firstZero = out[i] == 0 && firstZero == units ? i : firstZero;
    }
    return firstZero;
}

bool narrowText(const std::u16string& wide, std::string& text) {
    const size_t n = wide.size() < 1023 ? wide.size() : 1023;
    // Filled aside, because a unit that is refused may come after others already converted.
    std::string converted;
    converted.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        if (static_cast<int16_t>(wide[i]) > 128) return false;
        converted.push_back(static_cast<char>(wide[i] & 0xff));
    }
    text = std::move(converted);
    return true;
}

void UnitSet::write(std::u16string& units) const {
    units.clear();
    // Words go up and each step clears the lowest set bit, which gives ascending order: word 1,
    // bit 1 is unit 65.
    for (size_t word = 0; word < m_used.size(); ++word)
        for (uint64_t bits = m_used[word]; bits != 0; bits &= bits - 1)
            units.push_back(static_cast<char16_t>(word * 64 + static_cast<size_t>(std::countr_zero(bits))));
    units.push_back(u'\0');
}

}  // namespace vosk::zarn::lexicon
