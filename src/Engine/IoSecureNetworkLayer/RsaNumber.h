#pragma once
// Natural numbers of up to 1056 bits as arrays of 32-bit digits, least significant digit first.
// Every routine takes the digit counts explicitly and works on caller-owned fixed arrays.
#include <cstdint>

namespace vosk::network::crypto {

class RsaNumber {
public:
    using Digit = std::uint32_t;
    static constexpr unsigned DigitBitCount = 32;
    static constexpr unsigned MaxDigits = 33;  // working numbers (1056 bits)
    static constexpr unsigned MaxProductDigits = 2 * MaxDigits;
    static constexpr unsigned MaxModulusBits = 1024;
    static constexpr unsigned MaxModulusBytes = MaxModulusBits / 8;

    // Big-endian bytes to digits (zero-extended to the digit count) and back (zero-filled on the left).
    static void Decode(Digit* a, unsigned digits, const unsigned char* b, unsigned length);
    static void Encode(unsigned char* a, unsigned length, const Digit* b, unsigned digits);

    static void Assign(Digit* a, const Digit* b, unsigned digits);
    static void AssignZero(Digit* a, unsigned digits);
    static void AssignDigit(Digit* a, Digit value, unsigned digits);
    // a = 2^bit; zero when the bit does not fit in the digit count.
    static void Assign2Exp(Digit* a, unsigned bit, unsigned digits);

    // a = b + c and a = b - c; return the carry and the borrow.
    static Digit Add(Digit* a, const Digit* b, const Digit* c, unsigned digits);
    static Digit Sub(Digit* a, const Digit* b, const Digit* c, unsigned digits);
    // a (2 x digits) = b x c.
    static void Mult(Digit* a, const Digit* b, const Digit* c, unsigned digits);
    // Shift by fewer than 32 bits; return the bits shifted out.
    static Digit LShift(Digit* a, const Digit* b, unsigned bits, unsigned digits);
    static Digit RShift(Digit* a, const Digit* b, unsigned bits, unsigned digits);

    // a = c / d (cDigits), b = c mod d (dDigits). d must not be zero; cDigits < 2 x MaxDigits,
    // dDigits <= MaxDigits. Either output may be null.
    static void Div(Digit* a, Digit* b, const Digit* c, unsigned cDigits, const Digit* d, unsigned dDigits);
    // a = b mod c (cDigits).
    static void Mod(Digit* a, const Digit* b, unsigned bDigits, const Digit* c, unsigned cDigits);
    // a = b x c mod d.
    static void ModMult(Digit* a, const Digit* b, const Digit* c, const Digit* d, unsigned digits);
    // a = b^c mod d (dDigits).
    static void ModExp(Digit* a, const Digit* b, const Digit* c, unsigned cDigits, const Digit* d, unsigned dDigits);
    // a = b^-1 mod c, for gcd(b, c) = 1.
    static void ModInv(Digit* a, const Digit* b, const Digit* c, unsigned digits);
    // a = gcd(b, c).
    static void Gcd(Digit* a, const Digit* b, const Digit* c, unsigned digits);

    static int Cmp(const Digit* a, const Digit* b, unsigned digits);
    static bool Zero(const Digit* a, unsigned digits);
    static unsigned Bits(const Digit* a, unsigned digits);
    static unsigned Digits(const Digit* a, unsigned digits);

    // a = b + c x d and a = b - c x d over digits; return the carry and the borrow digit.
    static Digit AddDigitMult(Digit* a, const Digit* b, Digit c, const Digit* d, unsigned digits);
    static Digit SubDigitMult(Digit* a, const Digit* b, Digit c, const Digit* d, unsigned digits);

    static unsigned DigitBits(Digit a);
    // a[1]:a[0] = b x c.
    static void DigitMult(Digit a[2], Digit b, Digit c);
    // a = c[1]:c[0] / d, for c[1] < d.
    static void DigitDiv(Digit* a, const Digit c[2], Digit d);

    // Overwrites a number so that no intermediate value stays in memory.
    static void Wipe(Digit* a, unsigned digits);
};

}  // namespace vosk::network::crypto
