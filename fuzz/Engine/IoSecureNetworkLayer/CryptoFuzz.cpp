// Key texts from settings, Base64 texts and big-number arithmetic on arbitrary input. The first byte picks
// the mode; the arithmetic mode checks its results against each other.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "Engine/IoSecureNetworkLayer/Base64.h"
#include "Engine/IoSecureNetworkLayer/Rsa.h"
#include "Engine/IoSecureNetworkLayer/RsaNumber.h"

using namespace vosk::network::crypto;
using D = RsaNumber::Digit;

namespace {

// Keeps the last eight bytes of a big-endian number.
template <size_t N>
void cutExponent(unsigned char (&number)[N]) {
    static_assert(N > 8);
    std::memset(number, 0, N - 8);
}

void keyText(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Rsa::PrivateKey key;
    key.fromString(text);
    Rsa::PrivateKey again;
    again.fromString(key.toString());
    if (!(again == key)) __builtin_trap();  // every record survives its own text
    Rsa::PublicKey pub;
    pub.fromString(text);

    // The operations on whatever the text gave: they may fail, but must stay in bounds. Their
    // exponents are cut to the low 64 bits first: a text's exponent may have a thousand bits, each
    // a modular multiplication, and the cut one runs the same code.
    cutExponent(key.publicExponent);
    cutExponent(key.exponent);
    cutExponent(key.primeExponent[0]);
    cutExponent(key.primeExponent[1]);
    cutExponent(pub.exponent);
    Rsa rsa;
    unsigned char block[64], out[128];
    for (size_t i = 0; i < sizeof block; ++i) block[i] = static_cast<unsigned char>((size ? data[i % size] : 0) ^ i);
    unsigned length = 0;
    if (key.bits <= 1024) {
        if (rsa.privateDecrypt(out, &length, block, sizeof block, &key) && length > 117) __builtin_trap();
        rsa.publicDecrypt(out, &length, block, sizeof block, &pub);
        RsaRandom random;
        unsigned char seed[256] = {1};
        random.setRandom(seed, sizeof seed);
        if (rsa.publicEncrypt(out, &length, block, 20, &pub, random) && length != (pub.bits + 7) / 8) __builtin_trap();
    }
}

void base64(const uint8_t* data, size_t size) {
    if (size < 1) return;
    const int capacity = data[0];
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    unsigned char out[256];
    std::memset(out, 0, sizeof out);
    Base64::decode(text, out, capacity);
    const std::string encoded = Base64::encode(data + 1, static_cast<int>(size - 1));
    if (encoded.size() != (size + 1) / 3 * 4) __builtin_trap();
    std::string back(size - 1, '\0');
    if (size > 1) {
        Base64::decode(encoded, reinterpret_cast<unsigned char*>(back.data()), static_cast<int>(size - 1));
        if (back != text) __builtin_trap();
    }
}

// c = q d + r with r < d, and the modular operations agree with it.
void arithmetic(const uint8_t* data, size_t size) {
    constexpr unsigned kDigits = 8;
    if (size < 2 * kDigits * 4) return;
    D c[kDigits], d[kDigits], q[2 * kDigits], r[kDigits], t[2 * kDigits], u[2 * kDigits];
    RsaNumber::Decode(c, kDigits, data, kDigits * 4);
    RsaNumber::Decode(d, kDigits, data + kDigits * 4, kDigits * 4);
    if (RsaNumber::Zero(d, kDigits)) return;
    RsaNumber::Div(q, r, c, kDigits, d, kDigits);
    if (RsaNumber::Cmp(r, d, kDigits) >= 0) __builtin_trap();
    RsaNumber::Mult(t, q, d, kDigits);
    RsaNumber::AssignZero(u, 2 * kDigits);
    RsaNumber::Assign(u, r, kDigits);
    RsaNumber::Add(t, t, u, 2 * kDigits);
    RsaNumber::AssignZero(u, 2 * kDigits);
    RsaNumber::Assign(u, c, kDigits);
    if (RsaNumber::Cmp(t, u, 2 * kDigits) != 0) __builtin_trap();

    // b^3 by ModExp equals b x b x b by ModMult.
    D b[kDigits], e[1] = {3}, x[kDigits], y[kDigits];
    RsaNumber::Mod(b, c, kDigits, d, kDigits);
    RsaNumber::ModExp(x, b, e, 1, d, kDigits);
    RsaNumber::ModMult(y, b, b, d, kDigits);
    RsaNumber::ModMult(y, y, b, d, kDigits);
    if (RsaNumber::Cmp(x, y, kDigits) != 0) __builtin_trap();

    // An inverse, when there is one, multiplies back to 1.
    if (Rsa::isRelativelyPrime(b, kDigits, d, kDigits) && RsaNumber::Bits(d, kDigits) > 1) {
        RsaNumber::ModInv(x, b, d, kDigits);
        RsaNumber::ModMult(y, x, b, d, kDigits);
        if (y[0] != 1 || !RsaNumber::Zero(y + 1, kDigits - 1)) __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    switch (data[0] % 3) {
        case 0: keyText(data + 1, size - 1); break;
        case 1: base64(data + 1, size - 1); break;
        default: arithmetic(data + 1, size - 1); break;
    }
    return 0;
}
