#include "Engine/Core/Secrets.h"

#include <fcntl.h>
#include <sys/auxv.h>
#include <sys/random.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>

namespace vosk::zarn {

namespace {

// Whole reads of `length` bytes from the kernel's random device; false when it cannot be opened or
// gives fewer.
bool readRandomDevice(unsigned char* out, std::size_t length) {
    const int fd = ::open("/dev/urandom", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    std::size_t have = 0;
    while (have < length) {
        const ssize_t n = ::read(fd, out + have, length - have);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        have += static_cast<std::size_t>(n);
    }
    ::close(fd);
    return have == length;
}

uint64_t nanoseconds(clockid_t clock) {
    timespec t{};
    ::clock_gettime(clock, &t);
    return static_cast<uint64_t>(t.tv_sec) * 1000000000u + static_cast<uint64_t>(t.tv_nsec);
}

// The start bytes (16 the kernel drew for the process) as the key, the clocks, the process and a
// counter as the hashed input: a stream no one outside the process can reproduce.
void fillFromStartBytes(unsigned char* out, std::size_t length) {
    static std::atomic<uint64_t> counter{0};
    uint64_t key[2] = {0x736f6d6570736575ull, 0x646f72616e646f6dull};
    // The auxiliary vector gives the bytes' address as a number.
    const unsigned long where = ::getauxval(AT_RANDOM);
    if (where != 0) std::memcpy(key, reinterpret_cast<const void*>(where), 16);  // NOLINT(performance-no-int-to-ptr)
    for (std::size_t at = 0; at < length; at += 8) {
        const uint64_t input[4] = {nanoseconds(CLOCK_MONOTONIC), nanoseconds(CLOCK_REALTIME),
                                   static_cast<uint64_t>(::getpid()), counter.fetch_add(1)};
        const uint64_t word = keyedHash(key, input, sizeof input);
        std::memcpy(out + at, &word, std::min<std::size_t>(8, length - at));
    }
}

inline uint64_t rotl(uint64_t x, int b) { return (x << b) | (x >> (64 - b)); }

inline void sipRound(uint64_t& v0, uint64_t& v1, uint64_t& v2, uint64_t& v3) {
    v0 += v1;
    v1 = rotl(v1, 13);
    v1 ^= v0;
    v0 = rotl(v0, 32);
    v2 += v3;
    v3 = rotl(v3, 16);
    v3 ^= v2;
    v0 += v3;
    v3 = rotl(v3, 21);
    v3 ^= v0;
    v2 += v1;
    v1 = rotl(v1, 17);
    v1 ^= v2;
    v2 = rotl(v2, 32);
}

}  // namespace

bool fillSecureRandom(void* buffer, std::size_t length) {
    unsigned char* out = static_cast<unsigned char*>(buffer);
    std::size_t have = 0;
    while (have < length) {
        const ssize_t n = getrandom(out + have, length - have, 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            std::memset(buffer, 0, length);
            return false;
        }
        have += static_cast<std::size_t>(n);
    }
    return true;
}

RandomSource fillUnpredictable(void* buffer, std::size_t length) {
    auto* out = static_cast<unsigned char*>(buffer);
    if (fillSecureRandom(out, length)) return RandomSource::Kernel;
    if (readRandomDevice(out, length)) return RandomSource::RandomDevice;
    fillFromStartBytes(out, length);
    return RandomSource::StartBytes;
}

const char* randomSourceName(RandomSource source) {
    switch (source) {
        case RandomSource::Kernel: return "getrandom";
        case RandomSource::RandomDevice: return "/dev/urandom";
        case RandomSource::StartBytes: return "the process's start bytes (AT_RANDOM) stirred with its clocks";
    }
    return "?";
}

uint64_t keyedHash(const uint64_t (&key)[2], const void* bytes, std::size_t length) {
    uint64_t v0 = 0x736f6d6570736575ull ^ key[0], v1 = 0x646f72616e646f6dull ^ key[1];
    uint64_t v2 = 0x6c7967656e657261ull ^ key[0], v3 = 0x7465646279746573ull ^ key[1];
    const auto* in = static_cast<const unsigned char*>(bytes);
    const std::size_t whole = length & ~std::size_t{7};
    for (std::size_t i = 0; i < whole; i += 8) {
        uint64_t m = 0;
        for (int b = 7; b >= 0; --b) m = m << 8 | in[i + static_cast<std::size_t>(b)];
        v3 ^= m;
        sipRound(v0, v1, v2, v3);
        sipRound(v0, v1, v2, v3);
        v0 ^= m;
    }
    uint64_t last = static_cast<uint64_t>(length & 0xFF) << 56;
    for (std::size_t i = whole; i < length; ++i) last |= static_cast<uint64_t>(in[i]) << (8 * (i - whole));
    v3 ^= last;
    sipRound(v0, v1, v2, v3);
    sipRound(v0, v1, v2, v3);
    v0 ^= last;
    v2 ^= 0xFF;
    for (int i = 0; i < 4; ++i) sipRound(v0, v1, v2, v3);
    return v0 ^ v1 ^ v2 ^ v3;
}

bool sameSecret(std::string_view given, std::string_view own) {
    const std::size_t n = std::max(given.size(), own.size());
    unsigned difference = given.size() == own.size() ? 0u : 1u;
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char a = i < given.size() ? static_cast<unsigned char>(given[i]) : 0;
        const unsigned char b = i < own.size() ? static_cast<unsigned char>(own[i]) : 0;
        difference |= static_cast<unsigned>(a ^ b);
    }
    return difference == 0;
}

}  // namespace vosk::zarn
