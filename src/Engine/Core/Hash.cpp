#include "Engine/Core/Hash.h"

#include <strings.h>

namespace vosk::zarn {

uint32_t calcStringHashValueNoCase(const std::string& s) {
    uint32_t h = 0;
    uint32_t a = 0x38462u;
    uint32_t b = 0x9BA2u;
    uint32_t i = 0;
    for (char ch : s) {
        // The character as a signed byte widened with its sign; only ASCII a to z are folded.
        uint32_t c = static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(ch)));
        if (c >= 0x61u && c <= 0x7Au) c -= 32u;
        uint32_t charShift = (a & 7u) - (b & 7u) + 16u;  // 9 .. 23
        uint32_t hashShift = (b & 3u) + 15u - (a & 3u);  // 12 .. 18
        h += (((c << charShift) + (h << hashShift)) >> 14) | i;
        a += 0x89234534u;
        b += 0x57542289u;
        ++i;
    }
    return h + (h >> 16);
}

bool StringHashNoCaseFunc::equalFunction(const std::string& a, const std::string& b) const {
    return strcasecmp(a.c_str(), b.c_str()) == 0;
}

}  // namespace vosk::zarn
