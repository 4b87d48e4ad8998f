#include "Engine/IoSecureNetworkLayer/QorChecksumMD5.h"

#include <cstring>

namespace {

const unsigned int kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};

const unsigned kShift[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

inline unsigned int rotl(unsigned int x, unsigned n) { return (x << n) | (x >> (32 - n)); }

}  // namespace

QorChecksumMD5::QorChecksumMD5() { Init(); }

QorChecksumMD5::~QorChecksumMD5() {
    // Wipe the context; volatile keeps the stores.
    volatile unsigned char* p = reinterpret_cast<volatile unsigned char*>(mState);
    for (size_t i = 0; i < sizeof mState; ++i) p[i] = 0;
    p = reinterpret_cast<volatile unsigned char*>(mCount);
    for (size_t i = 0; i < sizeof mCount; ++i) p[i] = 0;
    p = mBuffer;
    for (size_t i = 0; i < sizeof mBuffer; ++i) p[i] = 0;
}

void QorChecksumMD5::Init() {
    mState[0] = 0x67452301;
    mState[1] = 0xefcdab89;
    mState[2] = 0x98badcfe;
    mState[3] = 0x10325476;
    mCount[0] = mCount[1] = 0;
    std::memset(mBuffer, 0, sizeof mBuffer);
}

void QorChecksumMD5::Update(const unsigned char* data, unsigned int length) {
    if (length == 0) return;
    unsigned int index = (mCount[0] >> 3) & 63;
    const unsigned int bitsLow = length << 3;
    mCount[0] += bitsLow;
    if (mCount[0] < bitsLow) ++mCount[1];
    mCount[1] += length >> 29;

    const unsigned int room = 64 - index;
    unsigned int i = 0;
    if (length >= room) {
        std::memcpy(mBuffer + index, data, room);
        Transform(mBuffer);
        for (i = room; i + 63 < length; i += 64) Transform(data + i);
        index = 0;
    }
    std::memcpy(mBuffer + index, data + i, length - i);
}

void QorChecksumMD5::Final(unsigned char* digest) {
    unsigned char bits[8];
    Encode(bits, mCount, 8);
    const unsigned int index = (mCount[0] >> 3) & 63;
    const unsigned int padLength = index < 56 ? 56 - index : 120 - index;
    static const unsigned char kPadding[64] = {0x80};
    Update(kPadding, padLength);
    Update(bits, 8);
    Encode(digest, mState, 16);
    std::memset(mBuffer, 0, sizeof mBuffer);
}

void QorChecksumMD5::Transform(const unsigned char* block) {
    unsigned int x[16];
    Decode(x, block, 64);
    unsigned int a = mState[0], b = mState[1], c = mState[2], d = mState[3];
    for (unsigned i = 0; i < 64; ++i) {
        unsigned int f;
        unsigned g;
        const unsigned round = i / 16;
        switch (round) {
            case 0:
                f = (b & c) | (~b & d);
                g = i;
                break;
            case 1:
                f = (b & d) | (c & ~d);
                g = (1 + 5 * i) & 15;
                break;
            case 2:
                f = b ^ c ^ d;
                g = (5 + 3 * i) & 15;
                break;
            default:
                f = c ^ (b | ~d);
                g = (7 * i) & 15;
                break;
        }
        const unsigned int next = b + rotl(a + f + kSine[i] + x[g], kShift[round][i & 3]);
        a = d;
        d = c;
        c = b;
        b = next;
    }
    mState[0] += a;
    mState[1] += b;
    mState[2] += c;
    mState[3] += d;
    std::memset(x, 0, sizeof x);
}

void QorChecksumMD5::Encode(unsigned char* out, const unsigned int* in, unsigned int length) {
    for (unsigned int i = 0, j = 0; j < length; ++i, j += 4) {
        out[j] = static_cast<unsigned char>(in[i]);
        out[j + 1] = static_cast<unsigned char>(in[i] >> 8);
        out[j + 2] = static_cast<unsigned char>(in[i] >> 16);
        out[j + 3] = static_cast<unsigned char>(in[i] >> 24);
    }
}

void QorChecksumMD5::Decode(unsigned int* out, const unsigned char* in, unsigned int length) {
    for (unsigned int i = 0, j = 0; j < length; ++i, j += 4)
        out[i] = static_cast<unsigned int>(in[j]) | static_cast<unsigned int>(in[j + 1]) << 8 |
                 static_cast<unsigned int>(in[j + 2]) << 16 | static_cast<unsigned int>(in[j + 3]) << 24;
}
