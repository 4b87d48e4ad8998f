#pragma once
// How often a piece of text occurs in a test's captured output, and the text between two marks.
#include <string>

namespace korrin_test {

// The number of places at which `part` begins in `text` (overlapping ones count).
inline int occurrences(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// The text between the first `from` and the `to` after it; "<no " and the missing mark and ">"
// when one is not there.
inline std::string textBetween(const std::string& text, const std::string& from, const std::string& to) {
    const size_t start = text.find(from);
    if (start == std::string::npos) return "<no " + from + ">";
    const size_t end = text.find(to, start + from.size());
    if (end == std::string::npos) return "<no " + to + ">";
    return text.substr(start + from.size(), end - start - from.size());
}

}  // namespace korrin_test
