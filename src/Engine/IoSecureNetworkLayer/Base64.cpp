#include "Engine/IoSecureNetworkLayer/Base64.h"

#include <cstring>

namespace vosk::network::crypto {

namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The value of every character: its place in the alphabet, 63 for any character outside it. A key
// text's characters are looked up, not compared against the alphabet's ranges one by one.
struct Values {
    unsigned char of[256];
    constexpr Values() : of() {
        for (int c = 0; c < 256; ++c) of[c] = 63;
        for (int i = 0; i < 64; ++i) of[static_cast<unsigned char>(kAlphabet[i])] = static_cast<unsigned char>(i);
    }
};
constexpr Values kValues;

// Whether a character is read at all: "+" to "z" (one unsigned comparison: below "+" wraps high).
bool usable(char c) { return unsigned{static_cast<unsigned char>(c)} - unsigned{'+'} <= unsigned{'z' - '+'}; }
}  // namespace

char Base64::encode(unsigned char value) { return kAlphabet[value & 63]; }

unsigned char Base64::decode(char c) { return kValues.of[static_cast<unsigned char>(c)]; }

std::string Base64::encode(const unsigned char* data, int length) {
    std::string out;
    if (!data || length <= 0) return out;
    out.reserve(static_cast<size_t>((length + 2) / 3) * 4);
    for (int i = 0; i < length; i += 3) {
        const int left = length - i;
        const unsigned b0 = data[i];
        const unsigned b1 = left > 1 ? data[i + 1] : 0;
        const unsigned b2 = left > 2 ? data[i + 2] : 0;
        out += encode(static_cast<unsigned char>(b0 >> 2));
        out += encode(static_cast<unsigned char>(((b0 & 3) << 4) | (b1 >> 4)));
        out += left > 1 ? encode(static_cast<unsigned char>(((b1 & 15) << 2) | (b2 >> 6))) : '=';
        out += left > 2 ? encode(static_cast<unsigned char>(b2 & 63)) : '=';
    }
    return out;
}

// Characters outside '+'..'z' are skipped; the last group is filled up with 'A'. The text is read
// only as far as the groups that fill the output: a long text costs no more than a short one.
bool Base64::decode(const std::string& text, unsigned char* out, int capacity) {
    int written = 0;
    auto put = [&](unsigned value) {
        if (written < capacity) out[written++] = static_cast<unsigned char>(value & 0xFF);
    };
    char group[4];
    unsigned filled = 0;
    auto take = [&] {
        const unsigned a = decode(group[0]), b = decode(group[1]);
        const unsigned c = decode(group[2]), d = decode(group[3]);
        put((a << 2) | (b >> 4));
        if (group[2] != '=') put((b << 4) | (c >> 2));
        if (group[3] != '=') put((c << 6) | d);
    };
    bool any = false;
    for (char ch : text) {
        if (!usable(ch)) continue;
        if (written >= capacity) {
            any = true;
            break;
        }
        any = true;
        group[filled++] = ch;
        if (filled == 4) {
            take();
            filled = 0;
        }
    }
    if (filled != 0 && written < capacity) {
        while (filled < 4) group[filled++] = 'A';
        take();
    }
    return any;
}

bool Base64::test() {
    const unsigned char text[] = "t2";
    const std::string encoded = encode(text, sizeof text);
    unsigned char buffer[256];
    std::memset(buffer, 0, sizeof buffer);
    if (!decode(encoded, buffer, sizeof buffer - 1)) return false;
    return std::strcmp(reinterpret_cast<const char*>(buffer), "t2") == 0;
}

}  // namespace vosk::network::crypto
