#include "Engine/Core/Hash.h"

namespace vosk::zarn {

uint32_t calcStringHashValueNoCase(const std::string& s) {
    uint32_t h = 0;
    for (unsigned char c : s) {
        if (c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - ('a' - 'A'));
        h = h * 31u + c;
    }
    return h;
}

}  // namespace vosk::zarn
