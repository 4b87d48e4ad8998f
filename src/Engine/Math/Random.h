#pragma once
// The engine's seeded pseudo-random generator: a multiplicative congruential generator modulo
// 2^31 - 1 with multiplier 630360016, applied as two steps (24112, then 26143).
#include <cstdint>

namespace vosk::zarn {

class Random {
public:
    static constexpr unsigned StartSeed = 1973272912u;
    static constexpr std::uint32_t Modulus = 0x7fffffffu;  // 2^31 - 1

    constexpr Random() : mState(static_cast<std::int32_t>(StartSeed)) {}
    constexpr explicit Random(unsigned seed) : mState(0) { setSeed(seed); }

    // The state becomes the seed with its top bit cleared. The two seeds that leave the
    // generator stuck at zero (0 and 2^31 - 1) are replaced by the start seed: from a zero state
    // every draw would repeat and the normal draw would never finish.
    constexpr void setSeed(unsigned seed) {
        std::uint32_t s = seed & Modulus;
        if (s == 0 || s == Modulus) s = StartSeed;
        mState = static_cast<std::int32_t>(s);
    }
    constexpr std::int32_t getState() const { return mState; }
    // Stores the value's low 31 bits as the state, as they are: a stored 0 stays 0 (each draw
    // then answers 2^-23), where setSeed would replace it.
    constexpr void setState(std::uint32_t state) { mState = static_cast<std::int32_t>(state & Modulus); }

    // One uniform draw: advances the state and returns a float in (0, 1] with 24-bit resolution.
    float getUniform() {
        step();
        const std::uint32_t s = static_cast<std::uint32_t>(mState);
        return static_cast<float>(((s >> 7) | 1u) + 1u) * (1.0f / 16777216.0f);
    }

    // A normally distributed value with mean 0 and standard deviation 1 (polar method). Each
    // computation yields a pair; the second value is kept and returned by the next call, on
    // whichever generator that call is made: the kept value is one for the whole program.
    float getNormal();

private:
    static constexpr std::uint32_t mulMod(std::uint32_t a, std::uint32_t s) {
        // The product has at most 46 bits; folding the part above bit 31 back in is exact
        // because 2^31 is 1 modulo 2^31 - 1.
        const std::uint64_t p = static_cast<std::uint64_t>(a) * s;
        std::uint64_t r = (p & Modulus) + (p >> 31);
        if (r >= Modulus) r -= Modulus;
        return static_cast<std::uint32_t>(r);
    }
    void step() {
        std::uint32_t s = static_cast<std::uint32_t>(mState);
        s = mulMod(24112u, s);
        s = mulMod(26143u, s);
        mState = static_cast<std::int32_t>(s);
    }

    std::int32_t mState;
};

// The engine's one shared generator, seeded with the start seed before any other code runs.
extern Random Rand;

}  // namespace vosk::zarn
