// Small helpers of the line interpreters: keyword comparison and the error result.
#pragma once

#include <strings.h>

#include <string>

#include "engine/console/Console.h"

namespace vosk::zarn::io::words {

// True when the word is the keyword, ignoring case. Most words differ from a keyword in their
// first letter, which is looked at before the whole comparison.
inline bool is(const std::string& word, const char* keyword) {
    return (word[0] | 0x20) == (keyword[0] | 0x20) && strcasecmp(word.c_str(), keyword) == 0;
}

// Puts the message into the result text and answers the error status.
inline int fail(std::string& result, const std::string& message) {
    result = message;
    return LSError;
}

}  // namespace vosk::zarn::io::words
