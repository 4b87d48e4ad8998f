#pragma once
// The part of a fuzz input that script targets run: its first lines. A few dozen lines reach every
// command with its checks; more lines only repeat that work.
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace korrin_fuzz {

// The length of the input's first `maxLines` lines, line feeds included; a last line without a
// line feed counts as a line.
inline size_t lengthOfLines(const uint8_t* data, size_t size, int maxLines) {
    size_t end = 0;
    for (int lines = 0; lines < maxLines && end < size; ++lines) {
        const void* feed = std::memchr(data + end, '\n', size - end);
        end = feed == nullptr ? size : static_cast<size_t>(static_cast<const uint8_t*>(feed) - data) + 1;
    }
    return end;
}

}  // namespace korrin_fuzz
