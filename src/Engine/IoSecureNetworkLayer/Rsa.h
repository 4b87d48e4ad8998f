#pragma once
// RSA with PKCS #1 version 1.5 block padding, its key records and their text form, prime search and
// the digest-based random source that feeds the padding.
#include <cstdint>
#include <string>

#include "Engine/IoSecureNetworkLayer/RsaNumber.h"

namespace vosk::network::crypto {

// Random bytes for padding and prime search: an MD5 counter seeded with at least 256 bytes.
class RsaRandom {
public:
    static constexpr unsigned SeedBytesNeeded = 256;

    RsaRandom() { init(); }
    virtual ~RsaRandom() { close(); }

    void init();
    // Adds the digest of the seed to the state.
    void setRandom(const unsigned char* seed, unsigned int length);
    unsigned int getRandomBytesNeeded() const { return mBytesNeeded; }
    // Fails while the source still needs seed bytes.
    bool generateBytes(unsigned char* out, unsigned int length);
    void close();

private:
    unsigned int mBytesNeeded;
    unsigned char mState[16];
    unsigned int mOutputAvailable;
    unsigned char mOutput[16];
};

class RsaPrime {
public:
    using Digit = RsaNumber::Digit;
    virtual ~RsaPrime() = default;

    // A probable prime a with low <= a <= high and a - 1 a multiple of step, searched upwards from a
    // random start. False when the random source fails or no prime lies in the range.
    bool generatePrime(Digit* a, const Digit* low, const Digit* high, const Digit* step, unsigned digits,
                       RsaRandom& random);
    bool probablePrime(const Digit* a, unsigned digits);
    // a is divisible by 3, 5, 7 or 11 (and is not that prime itself).
    bool smallFactor(const Digit* a, unsigned digits);
    // 2^a mod a = 2.
    bool fermatTest(const Digit* a, unsigned digits);
};

class Rsa {
public:
    using Digit = RsaNumber::Digit;
    static constexpr unsigned MinBits = 508;
    static constexpr unsigned MaxBits = 1024;
    static constexpr unsigned NumberBytes = 128;  // modulus and exponents
    static constexpr unsigned PrimeBytes = 64;    // primes, prime exponents and coefficient

    struct PublicKey {
        std::uint32_t bits = 0;
        unsigned char modulus[NumberBytes] = {};
        unsigned char exponent[NumberBytes] = {};

        std::string toString() const;
        // Clears the record and fills it from a key text; false when the text has fewer than three fields.
        bool fromString(const std::string& text);
        bool operator==(const PublicKey&) const = default;
    };

    struct PrivateKey {
        std::uint32_t bits = 0;
        unsigned char modulus[NumberBytes] = {};
        unsigned char publicExponent[NumberBytes] = {};
        unsigned char exponent[NumberBytes] = {};
        unsigned char prime[2][PrimeBytes] = {};
        unsigned char primeExponent[2][PrimeBytes] = {};
        unsigned char coefficient[PrimeBytes] = {};

        // The bit count, modulus and public exponent as a public record.
        PublicKey publicHalf() const;
        std::string toString() const;
        // Clears the record and fills it from a key text; false when the text has fewer than nine fields.
        bool fromString(const std::string& text);
        // Overwrites every field with zeros.
        void wipe();
        bool operator==(const PrivateKey&) const = default;
    };

    struct PrototypeKey {
        std::uint32_t bits = 512;
        int useF4 = 1;  // public exponent 65537 when set, 3 when clear
    };

    virtual ~Rsa() = default;

    bool generateKeys(PublicKey* pub, PrivateKey* priv, const PrototypeKey& proto, RsaRandom& random);

    bool publicEncrypt(unsigned char* out, unsigned int* outLength, const unsigned char* in, unsigned int inLength,
                       const PublicKey* key, RsaRandom& random);
    bool publicDecrypt(unsigned char* out, unsigned int* outLength, const unsigned char* in, unsigned int inLength,
                       const PublicKey* key);
    bool privateEncrypt(unsigned char* out, unsigned int* outLength, const unsigned char* in, unsigned int inLength,
                        const PrivateKey* key);
    bool privateDecrypt(unsigned char* out, unsigned int* outLength, const unsigned char* in, unsigned int inLength,
                        const PrivateKey* key);

    // The raw operations: c^e mod n, and the private operation through the Chinese remainder theorem.
    // The output is always the modulus length in bytes; the input must be smaller than the modulus.
    bool publicBlock(unsigned char* out, unsigned int* outLength, const unsigned char* in, unsigned int inLength,
                     const PublicKey* key);
    bool privateBlock(unsigned char* out, unsigned int* outLength, const unsigned char* in, unsigned int inLength,
                      const PrivateKey* key);

    static bool isRelativelyPrime(const Digit* a, unsigned aDigits, const Digit* b, unsigned bDigits);
    // gcd(a - 1, b) = 1.
    static bool passesFilter(const Digit* a, unsigned aDigits, const Digit* b, unsigned bDigits);

private:
    RsaPrime mPrime;
};

}  // namespace vosk::network::crypto
