#include "Engine/IoSecureNetworkLayer/Rsa.h"

#include <string.h>

#include <cstring>
#include <vector>

#include "Engine/IoSecureNetworkLayer/Base64.h"
#include "Engine/IoSecureNetworkLayer/QorChecksumMD5.h"

namespace vosk::network::crypto {

using N = RsaNumber;
using Digit = RsaNumber::Digit;

namespace {

constexpr unsigned kMax = RsaNumber::MaxDigits;

void wipeBytes(void* p, size_t n) { explicit_bzero(p, n); }

unsigned modulusBytes(std::uint32_t bits) { return (bits + 7) / 8; }

std::vector<std::string> splitFields(const std::string& text) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        const size_t at = text.find('@', start);
        fields.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) break;
        start = at + 1;
    }
    return fields;
}

std::string bitsField(std::uint32_t bits) {
    const unsigned char be[4] = {static_cast<unsigned char>(bits >> 24), static_cast<unsigned char>(bits >> 16),
                                 static_cast<unsigned char>(bits >> 8), static_cast<unsigned char>(bits)};
    return Base64::encode(be, 4);
}

std::uint32_t decodeBits(const std::string& field) {
    unsigned char be[4] = {};
    Base64::decode(field, be, 4);
    return static_cast<std::uint32_t>(be[0]) << 24 | static_cast<std::uint32_t>(be[1]) << 16 |
           static_cast<std::uint32_t>(be[2]) << 8 | be[3];
}

// Takes the message out of a decrypted block of `k` bytes (`length` as decrypted) padded as
// block type `type`: 1 pads with 0xFF bytes, 2 with random non-zero bytes, and a zero byte ends
// the padding. False when the block is not such a block.
bool takeMessage(const unsigned char* block, unsigned length, unsigned k, unsigned char type, unsigned char* out,
                 unsigned int* outLength) {
    if (length != k || block[0] != 0 || block[1] != type) return false;
    unsigned i = 2;
    while (i < k - 1 && (type == 1 ? block[i] == 0xFF : block[i] != 0)) ++i;
    if (block[i] != 0) return false;
    ++i;  // past the separator
    if (!(i < k && (k - i) + 11 <= k)) return false;
    *outLength = k - i;
    std::memcpy(out, block + i, k - i);
    return true;
}

}  // namespace

// ---- Key text ---------------------------------------------------------------------------------

std::string Rsa::PublicKey::toString() const {
    return bitsField(bits) + "@" + Base64::encode(modulus, NumberBytes) + "@" + Base64::encode(exponent, NumberBytes);
}

bool Rsa::PublicKey::fromString(const std::string& text) {
    *this = PublicKey();
    const std::vector<std::string> fields = splitFields(text);
    bits = decodeBits(fields[0]);
    if (fields.size() > 1) Base64::decode(fields[1], modulus, NumberBytes);
    if (fields.size() > 2) Base64::decode(fields[2], exponent, NumberBytes);
    return fields.size() >= 3;
}

Rsa::PublicKey Rsa::PrivateKey::publicHalf() const {
    PublicKey key;
    key.bits = bits;
    std::memcpy(key.modulus, modulus, NumberBytes);
    std::memcpy(key.exponent, publicExponent, NumberBytes);
    return key;
}

std::string Rsa::PrivateKey::toString() const {
    std::string text = publicHalf().toString();
    text += "@" + Base64::encode(exponent, NumberBytes);
    for (const auto& p : prime) text += "@" + Base64::encode(p, PrimeBytes);
    for (const auto& p : primeExponent) text += "@" + Base64::encode(p, PrimeBytes);
    text += "@" + Base64::encode(coefficient, PrimeBytes);
    return text;
}

bool Rsa::PrivateKey::fromString(const std::string& text) {
    wipe();
    PublicKey pub;
    bool complete = pub.fromString(text);
    bits = pub.bits;
    std::memcpy(modulus, pub.modulus, NumberBytes);
    std::memcpy(publicExponent, pub.exponent, NumberBytes);
    wipeBytes(&pub, sizeof pub);

    const std::vector<std::string> fields = splitFields(text);
    unsigned char* places[] = {exponent, prime[0], prime[1], primeExponent[0], primeExponent[1], coefficient};
    const int widths[] = {NumberBytes, PrimeBytes, PrimeBytes, PrimeBytes, PrimeBytes, PrimeBytes};
    for (size_t i = 0; i < 6; ++i)
        if (fields.size() > 3 + i) Base64::decode(fields[3 + i], places[i], widths[i]);
    return complete && fields.size() >= 9;
}

void Rsa::PrivateKey::wipe() { wipeBytes(this, sizeof *this); }

// ---- Random source ----------------------------------------------------------------------------

void RsaRandom::init() {
    mBytesNeeded = SeedBytesNeeded;
    std::memset(mState, 0, sizeof mState);
    mOutputAvailable = 0;
    std::memset(mOutput, 0, sizeof mOutput);
}

void RsaRandom::setRandom(const unsigned char* seed, unsigned int length) {
    unsigned char digest[16];
    QorChecksumMD5 md5;
    md5.Update(seed, length);
    md5.Final(digest);
    // The state, read as a 128-bit big-endian number, gets the digest added; the last carry is dropped.
    unsigned carry = 0;
    for (int i = 15; i >= 0; --i) {
        const unsigned sum = mState[i] + digest[i] + carry;
        mState[i] = static_cast<unsigned char>(sum);
        carry = sum >> 8;
    }
    mBytesNeeded = length < mBytesNeeded ? mBytesNeeded - length : 0;
    wipeBytes(digest, sizeof digest);
}

bool RsaRandom::generateBytes(unsigned char* out, unsigned int length) {
    if (mBytesNeeded > 0) return false;
    while (length > mOutputAvailable) {
        std::memcpy(out, mOutput + (16 - mOutputAvailable), mOutputAvailable);
        out += mOutputAvailable;
        length -= mOutputAvailable;

        QorChecksumMD5 md5;
        md5.Update(mState, 16);
        md5.Final(mOutput);
        mOutputAvailable = 16;
        for (int i = 15; i >= 0; --i)
            if (++mState[i]) break;
    }
    std::memcpy(out, mOutput + (16 - mOutputAvailable), length);
    mOutputAvailable -= length;
    return true;
}

void RsaRandom::close() {
    mBytesNeeded = 0;
    wipeBytes(mState, sizeof mState);
    mOutputAvailable = 0;
    wipeBytes(mOutput, sizeof mOutput);
}

// ---- Prime search -----------------------------------------------------------------------------

bool RsaPrime::generatePrime(Digit* a, const Digit* low, const Digit* high, const Digit* step, unsigned digits,
                             RsaRandom& random) {
    if (digits == 0 || digits > kMax || N::Zero(step, digits) || N::Cmp(low, high, digits) > 0) return false;
    unsigned char block[kMax * 4];
    if (!random.generateBytes(block, digits * 4)) return false;
    Digit t[kMax], u[kMax];
    N::Decode(a, digits, block, digits * 4);
    wipeBytes(block, sizeof block);

    // A random start between low and high.
    N::Sub(t, high, low, digits);
    N::AssignDigit(u, 1, digits);
    N::Add(t, t, u, digits);
    if (N::Zero(t, digits)) {
        // The range covers every value of the digit count: any start will do.
    } else {
        N::Mod(a, a, digits, t, digits);
    }
    N::Add(a, a, low, digits);

    // Move it so that a - 1 is a multiple of step.
    N::Mod(t, a, digits, step, digits);
    N::Sub(a, a, t, digits);
    N::Add(a, a, u, digits);
    if (N::Cmp(a, low, digits) < 0) N::Add(a, a, step, digits);
    if (N::Cmp(a, high, digits) > 0) N::Sub(a, a, step, digits);

    // Search upwards in steps.
    N::Sub(t, high, step, digits);
    bool found = true;
    while (!probablePrime(a, digits)) {
        if (N::Cmp(a, t, digits) > 0) {
            found = false;
            break;
        }
        N::Add(a, a, step, digits);
    }
    N::Wipe(t, digits);
    N::Wipe(u, digits);
    return found;
}

bool RsaPrime::probablePrime(const Digit* a, unsigned digits) {
    return !smallFactor(a, digits) && fermatTest(a, digits);
}

bool RsaPrime::smallFactor(const Digit* a, unsigned digits) {
    static const Digit kPrimes[] = {3, 5, 7, 11};
    const unsigned aDigits = N::Digits(a, digits);
    if (aDigits == 0) return true;
    for (Digit p : kPrimes) {
        if (aDigits == 1 && a[0] == p) return false;
        Digit r[1];
        N::Mod(r, a, aDigits, &p, 1);
        if (r[0] == 0) return true;
    }
    return false;
}

bool RsaPrime::fermatTest(const Digit* a, unsigned digits) {
    const unsigned aDigits = N::Digits(a, digits);
    if (aDigits == 0) return false;
    Digit t[kMax], u[kMax];
    N::AssignDigit(t, 2, aDigits);
    N::ModExp(u, t, a, aDigits, a, aDigits);
    const bool pass = u[0] == 2 && N::Zero(u + 1, aDigits - 1);
    N::Wipe(t, aDigits);
    N::Wipe(u, aDigits);
    return pass;
}

// ---- RSA ------------------------------------------------------------------------------------------

bool Rsa::isRelativelyPrime(const Digit* a, unsigned aDigits, const Digit* b, unsigned bDigits) {
    const unsigned digits = aDigits > bDigits ? aDigits : bDigits;
    if (digits == 0 || digits > kMax) return false;
    Digit x[kMax] = {}, y[kMax] = {}, g[kMax];
    N::Assign(x, a, aDigits);
    N::Assign(y, b, bDigits);
    N::Gcd(g, x, y, digits);
    const bool one = g[0] == 1 && N::Zero(g + 1, digits - 1);
    N::Wipe(x, digits);
    N::Wipe(y, digits);
    N::Wipe(g, digits);
    return one;
}

bool Rsa::passesFilter(const Digit* a, unsigned aDigits, const Digit* b, unsigned bDigits) {
    if (aDigits == 0 || aDigits > kMax) return false;
    Digit t[kMax], one[kMax];
    N::AssignDigit(one, 1, aDigits);
    N::Sub(t, a, one, aDigits);
    const bool pass = isRelativelyPrime(t, aDigits, b, bDigits);
    N::Wipe(t, aDigits);
    return pass;
}

bool Rsa::generateKeys(PublicKey* pub, PrivateKey* priv, const PrototypeKey& proto, RsaRandom& random) {
    if (!pub || !priv || proto.bits < MinBits || proto.bits > MaxBits) return false;
    const unsigned bits = proto.bits;
    const unsigned nDigits = (bits + 31) / 32;
    const unsigned pDigits = (nDigits + 1) / 2;
    const unsigned pBits = (bits + 1) / 2;
    const unsigned qBits = bits - pBits;

    Digit e[kMax], p[kMax], q[kMax], low[kMax], high[kMax], step[kMax], t[kMax], u[kMax], v[kMax];
    Digit n[N::MaxProductDigits], phi[N::MaxProductDigits], d[kMax], dP[kMax], dQ[kMax], qInv[kMax];
    N::AssignDigit(e, proto.useF4 ? 65537 : 3, nDigits);
    N::AssignDigit(step, 2, pDigits);

    auto findPrime = [&](Digit* out, unsigned primeBits) {
        // Between 3 x 2^(bits - 2) and 2^bits - 1, with p - 1 prime to e.
        N::Assign2Exp(t, primeBits - 2, pDigits);
        N::Add(low, t, t, pDigits);
        N::Add(low, low, t, pDigits);
        N::Assign2Exp(t, primeBits, pDigits);  // zero when it does not fit: 2^bits - 1 then wraps to all ones
        N::AssignDigit(u, 1, pDigits);
        N::Sub(high, t, u, pDigits);
        do {
            if (!mPrime.generatePrime(out, low, high, step, pDigits, random)) return false;
        } while (!passesFilter(out, pDigits, e, 1));
        return true;
    };

    bool ok = findPrime(p, pBits);
    do {
        ok = ok && findPrime(q, qBits);
    } while (ok && N::Cmp(p, q, pDigits) == 0);

    if (ok) {
        if (N::Cmp(p, q, pDigits) < 0) {
            N::Assign(t, p, pDigits);
            N::Assign(p, q, pDigits);
            N::Assign(q, t, pDigits);
        }
        N::AssignZero(n, N::MaxProductDigits);
        N::Mult(n, p, q, pDigits);
        N::ModInv(qInv, q, p, pDigits);

        N::AssignDigit(v, 1, pDigits);
        N::Sub(t, p, v, pDigits);
        N::Sub(u, q, v, pDigits);
        N::AssignZero(phi, N::MaxProductDigits);
        N::Mult(phi, t, u, pDigits);
        N::ModInv(d, e, phi, nDigits);
        N::Mod(dP, d, nDigits, t, pDigits);
        N::Mod(dQ, d, nDigits, u, pDigits);

        *pub = PublicKey();
        priv->wipe();
        pub->bits = priv->bits = bits;
        N::Encode(pub->modulus, NumberBytes, n, nDigits);
        N::Encode(pub->exponent, NumberBytes, e, 1);
        std::memcpy(priv->modulus, pub->modulus, NumberBytes);
        std::memcpy(priv->publicExponent, pub->exponent, NumberBytes);
        N::Encode(priv->exponent, NumberBytes, d, nDigits);
        N::Encode(priv->prime[0], PrimeBytes, p, pDigits);
        N::Encode(priv->prime[1], PrimeBytes, q, pDigits);
        N::Encode(priv->primeExponent[0], PrimeBytes, dP, pDigits);
        N::Encode(priv->primeExponent[1], PrimeBytes, dQ, pDigits);
        N::Encode(priv->coefficient, PrimeBytes, qInv, pDigits);
    }
    for (Digit* x : {e, p, q, low, high, step, t, u, v, d, dP, dQ, qInv}) N::Wipe(x, kMax);
    N::Wipe(n, N::MaxProductDigits);
    N::Wipe(phi, N::MaxProductDigits);
    return ok;
}

bool Rsa::publicBlock(unsigned char* out, unsigned int* outLength, const unsigned char* in, unsigned int inLength,
                      const PublicKey* key) {
    if (!key || !out || !outLength) return false;
    const unsigned k = modulusBytes(key->bits);
    if (k == 0 || k > NumberBytes || inLength > NumberBytes) return false;
    Digit c[kMax], n[kMax], e[kMax], m[kMax];
    N::Decode(n, kMax, key->modulus, NumberBytes);
    N::Decode(e, kMax, key->exponent, NumberBytes);
    N::Decode(c, kMax, in, inLength);
    const unsigned nDigits = N::Digits(n, kMax);
    const unsigned eDigits = N::Digits(e, kMax);
    bool ok = nDigits > 0 && (N::Bits(n, nDigits) + 7) / 8 <= k && N::Cmp(c, n, kMax) < 0;
    if (ok) {
        N::ModExp(m, c, e, eDigits, n, nDigits);
        N::Encode(out, k, m, nDigits);
        *outLength = k;
    }
    for (Digit* x : {c, n, e, m}) N::Wipe(x, kMax);
    return ok;
}

bool Rsa::privateBlock(unsigned char* out, unsigned int* outLength, const unsigned char* in, unsigned int inLength,
                       const PrivateKey* key) {
    if (!key || !out || !outLength) return false;
    const unsigned k = modulusBytes(key->bits);
    if (k == 0 || k > NumberBytes || inLength > NumberBytes) return false;
    Digit c[kMax], n[kMax], p[kMax], q[kMax], dP[kMax], dQ[kMax], qInv[kMax];
    Digit cP[kMax], cQ[kMax], mP[kMax], mQ[kMax], t[kMax], prod[N::MaxProductDigits];
    N::Decode(n, kMax, key->modulus, NumberBytes);
    N::Decode(c, kMax, in, inLength);
    N::Decode(p, kMax, key->prime[0], PrimeBytes);
    N::Decode(q, kMax, key->prime[1], PrimeBytes);
    N::Decode(dP, kMax, key->primeExponent[0], PrimeBytes);
    N::Decode(dQ, kMax, key->primeExponent[1], PrimeBytes);
    N::Decode(qInv, kMax, key->coefficient, PrimeBytes);
    const unsigned nDigits = N::Digits(n, kMax);
    bool ok = nDigits > 0 && (N::Bits(n, nDigits) + 7) / 8 <= k && N::Cmp(c, n, kMax) < 0 && !N::Zero(p, kMax) &&
              !N::Zero(q, kMax);
    if (ok) {
        // Every value fits in the modulus' digit count; working with one count keeps the calls uniform.
        const unsigned D = nDigits;
        N::Mod(cP, c, D, p, D);
        N::ModExp(mP, cP, dP, D, p, D);
        N::Mod(cQ, c, D, q, D);
        N::ModExp(mQ, cQ, dQ, D, q, D);
        // t = (mP - mQ) mod p; mQ is reduced mod p first so that the prime order does not matter.
        N::Mod(t, mQ, D, p, D);
        if (N::Cmp(mP, t, D) >= 0) {
            N::Sub(t, mP, t, D);
        } else {
            N::Sub(t, p, t, D);
            N::Add(t, t, mP, D);
        }
        N::ModMult(t, t, qInv, p, D);
        N::Mult(prod, t, q, D);
        N::Add(t, prod, mQ, D);
        N::Encode(out, k, t, D);
        *outLength = k;
    }
    for (Digit* x : {c, n, p, q, dP, dQ, qInv, cP, cQ, mP, mQ, t}) N::Wipe(x, kMax);
    N::Wipe(prod, N::MaxProductDigits);
    return ok;
}

bool Rsa::publicEncrypt(unsigned char* out, unsigned int* outLength, const unsigned char* in, unsigned int inLength,
                        const PublicKey* key, RsaRandom& random) {
    if (!key) return false;
    const unsigned k = modulusBytes(key->bits);
    if (k > NumberBytes || inLength + 11 > k) return false;
    unsigned char block[NumberBytes];
    block[0] = 0;
    block[1] = 2;
    const unsigned padEnd = k - inLength - 1;
    bool ok = true;
    for (unsigned i = 2; ok && i < padEnd; ++i) {
        do {
            ok = random.generateBytes(&block[i], 1);
        } while (ok && block[i] == 0);
    }
    if (ok) {
        block[padEnd] = 0;
        if (inLength) std::memcpy(block + padEnd + 1, in, inLength);
        ok = publicBlock(out, outLength, block, k, key);
    }
    wipeBytes(block, sizeof block);
    return ok;
}

bool Rsa::privateEncrypt(unsigned char* out, unsigned int* outLength, const unsigned char* in, unsigned int inLength,
                         const PrivateKey* key) {
    if (!key) return false;
    const unsigned k = modulusBytes(key->bits);
    if (k > NumberBytes || inLength + 11 > k) return false;
    unsigned char block[NumberBytes];
    block[0] = 0;
    block[1] = 1;
    const unsigned padEnd = k - inLength - 1;
    std::memset(block + 2, 0xFF, padEnd - 2);
    block[padEnd] = 0;
    if (inLength) std::memcpy(block + padEnd + 1, in, inLength);
    const bool ok = privateBlock(out, outLength, block, k, key);
    wipeBytes(block, sizeof block);
    return ok;
}

bool Rsa::privateDecrypt(unsigned char* out, unsigned int* outLength, const unsigned char* in, unsigned int inLength,
                         const PrivateKey* key) {
    if (!key || !outLength) return false;
    const unsigned k = modulusBytes(key->bits);
    if (k > NumberBytes || inLength > k) return false;
    unsigned char block[NumberBytes];
    unsigned int blockLength = 0;
    const bool ok =
        privateBlock(block, &blockLength, in, inLength, key) && takeMessage(block, blockLength, k, 2, out, outLength);
    wipeBytes(block, sizeof block);
    return ok;
}

bool Rsa::publicDecrypt(unsigned char* out, unsigned int* outLength, const unsigned char* in, unsigned int inLength,
                        const PublicKey* key) {
    if (!key || !outLength) return false;
    const unsigned k = modulusBytes(key->bits);
    if (k > NumberBytes || inLength > k) return false;
    unsigned char block[NumberBytes];
    unsigned int blockLength = 0;
    const bool ok =
        publicBlock(block, &blockLength, in, inLength, key) && takeMessage(block, blockLength, k, 1, out, outLength);
    wipeBytes(block, sizeof block);
    return ok;
}

}  // namespace vosk::network::crypto
