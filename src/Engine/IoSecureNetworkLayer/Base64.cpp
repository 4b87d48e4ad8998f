#include "Engine/IoSecureNetworkLayer/Base64.h"

#include <cstring>

namespace vosk::network::crypto {

namespace {
const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
}

char Base64::encode(unsigned char value) { return kAlphabet[value & 63]; }

unsigned char Base64::decode(char c) {
    if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c - 'A');
    if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 'a' + 26);
    if (c >= '0' && c <= '9') return static_cast<unsigned char>(c - '0' + 52);
    if (c == '+') return 62;
    return 63;
}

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

bool Base64::decode(const std::string& text, unsigned char* out, int capacity) {
    std::string kept;
    kept.reserve(text.size());
    for (char c : text)
        if (c >= '+' && c <= 'z') kept += c;
    if (kept.empty()) return false;
    while (kept.size() % 4) kept += 'A';

    int written = 0;
    auto put = [&](unsigned value) {
        if (written < capacity) out[written++] = static_cast<unsigned char>(value & 0xFF);
    };
    for (size_t i = 0; i < kept.size() && written < capacity; i += 4) {
        const unsigned a = decode(kept[i]), b = decode(kept[i + 1]);
        const unsigned c = decode(kept[i + 2]), d = decode(kept[i + 3]);
        put((a << 2) | (b >> 4));
        if (kept[i + 2] != '=') put((b << 4) | (c >> 2));
        if (kept[i + 3] != '=') put((c << 6) | d);
    }
    return true;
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
