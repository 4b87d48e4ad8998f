// The patch service's answer: "name=value" lines.
#include <cstdlib>

#include "RERiruVodOrez/PatchCheck.h"

namespace vosk::qv {

namespace {

// Takes an optional minus and decimal digits only, so "+5", " 5" and a lone "-" are refused. The
// limit of nine characters keeps the value within 999999999, which a 32-bit int holds, so atoi
// cannot overflow. On failure out is left as it was.
bool toInt(const std::string& text, int& out) {
    if (text.empty() || text.size() > 9) return false;
    size_t i = text[0] == '-' ? 1 : 0;
    if (i == text.size()) return false;
    for (; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    out = std::atoi(text.c_str());
    return true;
}

}  // namespace

// Works on a local answer and moves it to out at the very end, so a refused body leaves out
// untouched. Unknown names are skipped, and a repeated name keeps its last value.
bool parsePatchAnswer(const std::string& body, PatchAnswer& out) {
    PatchAnswer answer;
    bool haveAvailable = false;
    size_t pos = 0;
    while (pos < body.size()) {
        size_t eol = body.find('\n', pos);
        std::string line = body.substr(pos, eol == std::string::npos ? std::string::npos : eol - pos);
        pos = eol == std::string::npos ? body.size() : eol + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        size_t eq = line.find('=');
        if (eq == std::string::npos) return false;
        std::string name = line.substr(0, eq), value = line.substr(eq + 1);
        for (unsigned char c : value)
            if (c < 0x20 || c == 0x7f) return false;
        if (name == "available") {
            if (!toInt(value, answer.available) || (answer.available != 0 && answer.available != 1)) return false;
            haveAvailable = true;
        } else if (name == "mandatory") {
            if (!toInt(value, answer.mandatory) || (answer.mandatory != 0 && answer.mandatory != 1)) return false;
        } else if (name == "file") {
            if (!toInt(value, answer.fileId)) return false;
        } else if (name == "version") {
            answer.versionName = value;
        } else if (name == "url") {
            answer.downloadUrl = value;
        }
    }
    // Only "available" is required; an empty body therefore fails here.
    if (!haveAvailable) return false;
    out = std::move(answer);
    return true;
}

}  // namespace vosk::qv
