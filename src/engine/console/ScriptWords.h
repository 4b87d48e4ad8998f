// Small helpers of the line interpreters: keyword comparison and the error result.
#pragma once

#include <strings.h>

#include <string>

#include "engine/console/Console.h"

namespace vosk::zarn::io::words {

// True when the word is the keyword, ignoring case.
inline bool is(const std::string& word, const char* keyword) { return strcasecmp(word.c_str(), keyword) == 0; }

// Puts the message into the result text and answers the error status.
inline int fail(std::string& result, const std::string& message) {
    result = message;
    return LSError;
}

}  // namespace vosk::zarn::io::words
