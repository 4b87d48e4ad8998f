// The patch service's answer: backslash-separated keys and values.
#include <cstring>

#include "Matchmaking/GameSpyPatch.h"

namespace vosk::gamespy {

namespace {

// The value after the first place of the key, up to the next backslash or the end, cut to the
// limit; false when the key does not occur.
bool valueOf(const std::string& body, const char* key, std::string& value, size_t limit = 255) {
    const size_t at = body.find(key);
    if (at == std::string::npos) return false;
    const size_t start = at + std::strlen(key);
    const size_t end = body.find('\\', start);
    value = body.substr(start, (end == std::string::npos ? body.size() : end) - start);
    if (value.size() > limit) value.resize(limit);
    return true;
}

// A decimal number as the service writes it: an optional sign and digits, read up to the first
// other character; 0 without digits. Beyond the range of an int it is taken as its nearest end.
int number(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        if (value < 10000000000LL) value = value * 10 + (text[i] - '0');
    if (negative) value = -value;
    if (value > 2147483647LL) return 2147483647;
    if (value < -2147483647LL - 1) return -2147483647 - 1;
    return static_cast<int>(value);
}

}  // namespace

PatchAnswer readPatchAnswer(const std::string& body) {
    PatchAnswer answer;
    std::string value;
    if (!valueOf(body, "\\newver\\", value) || number(value) == 0) return answer;
    answer.available = 1;
    if (valueOf(body, "\\lockout\\", value) && number(value) != 0) answer.mandatory = 1;
    if (valueOf(body, "\\fpfileid\\", value)) answer.fileId = number(value);
    valueOf(body, "\\newvername\\", answer.versionName);
    valueOf(body, "\\dlurl\\", answer.downloadUrl, 100);
    return answer;
}

}  // namespace vosk::gamespy
