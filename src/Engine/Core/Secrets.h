#pragma once
// What protects something (keys, challenges, nonces, passwords) is drawn and compared here only: the
// random bytes come from the kernel's secure source (getrandom), never from rand(), and secrets are
// compared in a time that does not show where they differ.
#include <cstddef>
#include <string_view>

namespace vosk::zarn {

// Fills the whole buffer from getrandom; false, with the buffer all zeros, when the kernel cannot give
// random bytes.
bool fillSecureRandom(void* buffer, std::size_t length);

// True when both hold the same bytes. The time depends only on the lengths, not on the bytes.
bool sameSecret(std::string_view given, std::string_view own);

}  // namespace vosk::zarn
