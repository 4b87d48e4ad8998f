/*
 * Finds options in a command line by looking up the registered keys behind each prefix character.
 * parseString and maskValues both walk the prefix characters and leave the matching to getKey,
 * whose offsets count from the character behind the prefix. Parsing first logs the line with the
 * hidden values cut out. joinCommandLine builds a line from program arguments and uses no parser
 * state.
 */
#include "RERiruVodOrez/Program/SimpleParser.h"

#include <algorithm>
#include <cctype>

#include "Engine/Core/Debug.h"

namespace vosk::qv {

void SimpleParser::add(int id, const std::string& key) { mKeys.emplace(id, key); }

void SimpleParser::remove(int id) { mKeys.erase(id); }

bool SimpleParser::getKey(std::string_view text, int* id, std::string* value, size_t* valueStart,
                          size_t* valueEnd) const {
    *id = -1;
    size_t start = 0;
    for (const auto& [keyId, key] : mKeys) {
        size_t n = key.size() + 1;
        // The text must reach past the key, so that reading text[key.size()] stays in range. The
        // blank required there keeps the key "game" from matching "games x".
        if (text.size() < n) continue;
        if (text.compare(0, key.size(), key) == 0 && text[key.size()] == ' ') {
            *id = keyId;
            start = n;
            break;
        }
    }
    if (*id == -1) return false;

    size_t begin = start, end = start, after = start;
    if (start < text.size() && text[start] == '"') {
        // For the key game and the text game "My Mod", start is 5, the value spans 6 to 12 and
        // after is 13. A quote that is never closed fails the option, although id is already set
        // by then.
        size_t close = text.find('"', start + 1);
        if (close == std::string_view::npos) return false;
        begin = start + 1;
        end = close;
        after = close + 1;
    } else {
        while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end]))) ++end;
        after = end;
    }
    // The value buffer holds 255 characters: a longer value is cut.
    size_t length = std::min(end - begin, MaxValueLength);
    if (value) value->assign(text.substr(begin, length));
    // Both offsets cover the quotes and the full length, even when the value itself was cut, so
    // maskValues can drop all of it.
    if (valueStart) *valueStart = start;
    if (valueEnd) *valueEnd = after;
    return true;
}

std::string SimpleParser::maskValues(const std::string& text, const std::list<int>& hiddenIds) const {
    if (hiddenIds.empty()) return text;
    std::string out;
    size_t copied = 0;
    for (size_t pos = text.find(mPrefix); pos != std::string::npos; pos = text.find(mPrefix, pos + 1)) {
        if (pos < copied) continue;
        int id = -1;
        size_t vStart = 0, vEnd = 0;
        if (!getKey(std::string_view(text).substr(pos + 1), &id, nullptr, &vStart, &vEnd)) continue;
        if (std::find(hiddenIds.begin(), hiddenIds.end(), id) == hiddenIds.end()) continue;
        size_t cutFrom = pos + 1 + vStart, cutTo = pos + 1 + vEnd;
        out.append(text, copied, cutFrom - copied);
        copied = cutTo;
        // The loop's pos + 1 then lands on cutTo, so a prefix character inside a cut value is not
        // looked at.
        pos = cutTo == 0 ? 0 : cutTo - 1;
    }
    out.append(text, copied, std::string::npos);
    return out;
}

bool SimpleParser::parseString(const std::string& text, std::list<std::pair<int, std::string>>& out) const {
    out.clear();
    zarn::streamDebug() << "parseString " << maskValues(text, mHiddenIds);
    int found = 0;
    for (size_t pos = text.find(mPrefix); pos != std::string::npos; pos = text.find(mPrefix, pos + 1)) {
        // Counted before the lookup: a line with only unknown keys returns true and leaves the
        // list empty.
        ++found;
        int id = -1;
        std::string value;
        if (getKey(std::string_view(text).substr(pos + 1), &id, &value)) out.emplace_back(id, value);
    }
    return found > 0;
}

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string trimmed(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && isBlank(s[b])) ++b;
    if (b == e) return s;  // empty, or nothing but blanks and tabs: kept whole
    while (e > b && isBlank(s[e - 1])) --e;
    return s.substr(b, e - b);
}

}  // namespace

std::string joinCommandLine(int count, const char* const* args) {
    std::string line;
    if (count < 1 || args == nullptr) return line;
    line = args[0] ? args[0] : "";
    for (int i = 1; i < count; ++i) {
        line += ' ';
        // A null argument still adds its blank, and nothing else.
        line += trimmed(args[i] ? args[i] : "");
    }
    return line;
}

}  // namespace vosk::qv
