#pragma once
// Texts that players choose (names, chat lines) as the server passes them on: control characters
// replaced, and cuts to a length that keep UTF-8 characters whole. Header-only, so that the
// reporting plug-ins use it without binding anything from the program.
#include <cstddef>
#include <string>

namespace vosk::zarn {

// The length of the longest start of the `length` bytes at `text` that holds at most `limit` bytes
// and does not end inside a UTF-8 character. Bytes that are no UTF-8 (a continuation byte without
// its lead) are cut where the limit falls.
inline std::size_t utf8CutLength(const char* text, std::size_t length, std::size_t limit) {
    if (length <= limit) return length;
    auto continuation = [text](std::size_t at) { return (static_cast<unsigned char>(text[at]) & 0xC0u) == 0x80u; };
    std::size_t cut = limit;
    // A character has at most three continuation bytes after its lead.
    for (int back = 0; back < 3 && cut > 0 && continuation(cut); ++back) --cut;
    if (cut == limit || static_cast<unsigned char>(text[cut]) < 0xC0u) return limit;
    return cut;
}

// The text cut to at most `limit` bytes, never inside a UTF-8 character.
inline std::string utf8Prefix(const std::string& text, std::size_t limit) {
    return text.substr(0, utf8CutLength(text.data(), text.size(), limit));
}

// Control characters (below 0x20, and 0x7F) become `with`: a player's name or chat line never
// starts a new line or moves the cursor on whoever shows it. Bytes of UTF-8 characters stay.
inline void replaceControlCharacters(std::string& text, char with = '_') {
    for (char& c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20u || u == 0x7Fu) c = with;
    }
}

}  // namespace vosk::zarn
