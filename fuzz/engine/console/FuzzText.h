#pragma once
// Text helpers the console fuzzers share.
#include <strings.h>

#include <string>

namespace korrin_fuzz {

// Whether the word stands anywhere in the text, in any case.
inline bool containsNoCase(const std::string& text, const char* word) {
    size_t n = std::char_traits<char>::length(word);
    for (size_t i = 0; i + n <= text.size(); ++i)
        if (strncasecmp(text.c_str() + i, word, n) == 0) return true;
    return false;
}

}  // namespace korrin_fuzz
