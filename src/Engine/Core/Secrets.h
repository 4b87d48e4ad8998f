#pragma once
// What protects something (keys, challenges, nonces, passwords) is drawn and compared here only: the
// random bytes come from the kernel's secure source (getrandom), never from rand(), and secrets are
// compared in a time that does not show where they differ.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vosk::zarn {

// Fills the whole buffer from getrandom; false, with the buffer all zeros, when the kernel cannot give
// random bytes.
bool fillSecureRandom(void* buffer, std::size_t length);

// Where unpredictable bytes came from when the kernel's secure source may be refused (a seccomp filter
// of a container): getrandom, else the kernel's random device, else the random bytes the kernel gave
// the process when it started (AT_RANDOM) stirred with the clocks and a counter through the keyed hash.
// The last is never all zeros nor the same in two processes, but weaker: say which one served.
enum class RandomSource { Kernel, RandomDevice, StartBytes };
RandomSource fillUnpredictable(void* buffer, std::size_t length);
const char* randomSourceName(RandomSource source);

// SipHash-2-4 of the bytes under a 128-bit key: a keyed hash that a party without the key cannot
// predict or steer, for values the server hands out and checks later without keeping them.
uint64_t keyedHash(const uint64_t (&key)[2], const void* bytes, std::size_t length);

// True when both hold the same bytes. The time depends only on the lengths, not on the bytes.
bool sameSecret(std::string_view given, std::string_view own);

}  // namespace vosk::zarn
