#pragma once
// A rectangle of pixels stamped into cell maps: width x height bits, bit column + row x width set
// where the brush covers. The blob operations of the cell map centre it on a position.
#include <iosfwd>

#include "AIPathFinding/Main/BitBuffer.h"

namespace vosk::qv::ai {

class Brush {
public:
    Brush() = default;
    // A brush whose bits would not fit a 32-bit count is reported and made empty (0 x 0).
    Brush(unsigned width, unsigned height);

    unsigned getWidth() const { return m_width; }
    unsigned getHeight() const { return m_height; }
    void set(unsigned column, unsigned row) { m_bits.setBit(column + row * m_width); }
    bool covers(unsigned column, unsigned row) const { return m_bits.getBit(column + row * m_width); }
    const BitBuffer& getBits() const { return m_bits; }
    BitBuffer& getBits() { return m_bits; }

private:
    unsigned m_width = 0;
    unsigned m_height = 0;
    BitBuffer m_bits;
};

// The text form: rows of "*" (set) and "-" (clear) joined by "/", e.g. "**-/-**" for width 3,
// height 2. The reader takes one token; rows of different lengths or an empty first row give the
// 1 x 1 set brush, with a warning. Any other character warns and ends the reading, the cells before
// it kept. The writer puts "/" between rows, never after the last; a brush without rows writes
// nothing.
std::istream& operator>>(std::istream& in, Brush& brush);
std::ostream& operator<<(std::ostream& out, const Brush& brush);

}  // namespace vosk::qv::ai
