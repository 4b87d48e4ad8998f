#pragma once
// The Blowfish block cipher (16 rounds, 64-bit blocks). The buffer operations take each 8-byte block as two
// little-endian 32-bit words, left half first, and encrypt every block alone.
#include <cstdint>

namespace vosk::network::crypto {

class Blowfish {
public:
    static constexpr int BlockSize = 8;

    Blowfish();
    virtual ~Blowfish();

    // Expands a key of 1 to 72 bytes (longer keys use their first 72). A missing or empty key leaves the
    // cipher unkeyed.
    void init(const unsigned char* key, int length);
    bool isKeyed() const { return mKeyed; }
    // Keeps the schedules of the last few keys and copies a kept one instead of expanding its key
    // again (off by default). Only for a process that meets the same keys again and again, as a fuzz
    // run with fixed random bytes does: fresh random keys never repeat, and a kept schedule keeps
    // its key in memory until it is replaced or this is switched off, which wipes every kept one.
    static void keepSchedules(bool on);

    void encrypt(std::uint32_t* left, std::uint32_t* right) const;
    void decrypt(std::uint32_t* left, std::uint32_t* right) const;
    // Pairs of words (left, right), one pair per block.
    void encryptBlock(std::uint32_t* words, int blocks) const;
    void decryptBlock(std::uint32_t* words, int blocks) const;
    // In place. An unkeyed cipher or a length that is not a multiple of 8 zero-fills the buffer and fails.
    bool encrypt(unsigned char* data, int length) const;
    bool decrypt(unsigned char* data, int length) const;

    // The round function.
    std::uint32_t calc(std::uint32_t x) const;

    // A known answer and random round trips; true when all pass.
    bool test();

private:
    std::uint32_t mP[18];
    std::uint32_t mS[4][256];
    bool mKeyed = false;
};

}  // namespace vosk::network::crypto
