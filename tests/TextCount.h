#pragma once
// How often a piece of text occurs in a test's captured output.
#include <string>

namespace korrin_test {

// The number of places at which `part` begins in `text` (overlapping ones count).
inline int occurrences(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

}  // namespace korrin_test
