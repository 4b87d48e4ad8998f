#pragma once
// Text helpers the console fuzzers share.
#include <strings.h>

#include <cctype>
#include <string>

namespace korrin_fuzz {

// Whether the word stands anywhere in the text, in any case. The whole comparison is made only
// where the first letter matches: called at every place of a long input it cost more than the
// lines it guards.
inline bool containsNoCase(const std::string& text, const char* word) {
    size_t n = std::char_traits<char>::length(word);
    if (n == 0) return true;
    const int first = std::tolower(static_cast<unsigned char>(word[0]));
    for (size_t i = 0; i + n <= text.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) == first && strncasecmp(text.c_str() + i, word, n) == 0)
            return true;
    return false;
}

}  // namespace korrin_fuzz
