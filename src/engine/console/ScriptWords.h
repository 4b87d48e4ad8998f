// Small helpers of the line interpreters: keyword comparison and the error result.
#pragma once

#include <strings.h>

#include <string>

#include "engine/console/Console.h"

namespace vosk::zarn::io::words {

// True when the word is the keyword (a literal), ignoring case; the word is read as a C string, up
// to its first zero byte. Most words differ from a keyword in their length or their first letter,
// which are looked at before the letters are compared.
template <size_t N>
inline bool is(const std::string& word, const char (&keyword)[N]) {
    constexpr size_t length = N - 1;
    if (word.size() < length || (word.size() > length && word[length] != '\0')) return false;
    return (word[0] | 0x20) == (keyword[0] | 0x20) && strncasecmp(word.data(), keyword, length) == 0;
}

// Puts the message into the result text and answers the error status.
inline int fail(std::string& result, const std::string& message) {
    result = message;
    return LSError;
}

}  // namespace vosk::zarn::io::words
