#pragma once
// A fixed number of bits in 32-bit words: bit i is bit i mod 32, counted from the least
// significant, of word i / 32. Setting or testing a bit at or beyond the size is reported and
// touches nothing (a test then answers false).
#include <cstdint>
#include <vector>

namespace vosk::qv::ai {

class BitBuffer {
public:
    BitBuffer() = default;
    explicit BitBuffer(unsigned size) { create(size); }

    // Makes room for `size` bits, all clear.
    void create(unsigned size);
    void clear();
    void setBit(unsigned bit) {
        if (bit < m_size) [[likely]]
            m_words[bit >> 5] |= 1u << (bit & 31u);
        else
            reportOutside(bit);
    }
    bool getBit(unsigned bit) const {
        if (bit < m_size) [[likely]]
            return (m_words[bit >> 5] >> (bit & 31u)) & 1u;
        reportOutside(bit);
        return false;
    }
    unsigned getSize() const { return m_size; }
    const std::vector<uint32_t>& getWords() const { return m_words; }

private:
    void reportOutside(unsigned bit) const;

    uint32_t m_size = 0;
    std::vector<uint32_t> m_words;
};

}  // namespace vosk::qv::ai
