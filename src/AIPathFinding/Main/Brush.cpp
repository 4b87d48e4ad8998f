/*
 * Builds brushes and carries them to and from text. The reader measures the first row, holds the
 * whole token against that measure, and only then replaces the brush and sets its bits. The writer
 * walks the cells in the same order, so its output for a brush with cells reads back equal. A
 * malformed token shows in a warning, not in the stream's state.
 */
#include "AIPathFinding/Main/Brush.h"

#include <cstdint>
#include <istream>
#include <ostream>
#include <string>

#include "AIUtils/AIAssert.h"
#include "Engine/Core/Debug.h"

namespace vosk::qv::ai {

Brush::Brush(unsigned width, unsigned height) {
    // The product is taken in 64 bits, since 65536 x 65536 would wrap to 0 in 32; returning here
    // leaves both sides 0.
    if (uint64_t(width) * height > UINT32_MAX) {
        const std::string text = "width = " + std::to_string(width) + " height = " + std::to_string(height);
        reportAIAssertion("AIPathFinding/Brush", __LINE__, "width * height < 2^32", text.c_str());
        return;
    }
    m_width = width;
    m_height = height;
    m_bits.create(width * height);
}

std::istream& operator>>(std::istream& in, Brush& brush) {
    std::string token;
    in >> token;
    const size_t width = token.find('/') == std::string::npos ? token.size() : token.find('/');
    // Every row, the last included, is width characters followed by a "/" (none after the last).
    const size_t height = (token.size() + 1) / (width + 1);
    // "**-/-**" has 7 characters and a first row of 3: (7 + 1) / 4 gives 2 rows without remainder.
    // An empty token has width 0 and fails here.
    bool even =
        width > 0 && (token.size() + 1) % (width + 1) == 0 && height <= UINT32_MAX && width * height <= UINT32_MAX;
    for (size_t row = 1; even && row < height; ++row) even = token[row * (width + 1) - 1] == '/';
    for (size_t i = 0; even && i < token.size(); ++i)
        if (token[i] == '/' && (i + 1) % (width + 1) != 0) even = false;
    if (!even) {
        zarn::streamWarning() << "Error in brushdefinition, rows must be of one length above 0";
        brush = Brush(1, 1);
        brush.set(0, 0);
        return in;
    }
    brush = Brush(unsigned(width), unsigned(height));
    for (size_t row = 0; row < height; ++row)
        for (size_t column = 0; column < width; ++column) {
            const char c = token[row * (width + 1) + column];
            if (c == '*') {
                brush.set(unsigned(column), unsigned(row));
            } else if (c != '-') {
                zarn::streamWarning() << "Error in brushdefinition, expected *,- or / characters";
                return in;
            }
        }
    return in;
}

std::ostream& operator<<(std::ostream& out, const Brush& brush) {
    for (unsigned row = 0; row < brush.getHeight(); ++row) {
        if (row > 0) out << '/';
        for (unsigned column = 0; column < brush.getWidth(); ++column) out << (brush.covers(column, row) ? '*' : '-');
    }
    return out;
}

}  // namespace vosk::qv::ai
