#include "Matchmaking/KeyMap.h"

#include <cstdio>
#include <cstring>

namespace vosk::matchmaking {

namespace {

// Each part of an entry holds at most this many characters; longer text is cut.
constexpr size_t kPartLength = 127;

std::string part(const char* text) { return std::string(text, strnlen(text, kPartLength)); }

}  // namespace

Map::Map(std::string prefix, std::string key, std::string replacement)
    : prefix(std::move(prefix)), key(std::move(key)), replacement(std::move(replacement)) {}

KeyMap::KeyMap(std::string path) : mPath(path) {
    for (char& c : mPath)
        if (c == '\\') c = '/';
    FILE* file = std::fopen(mPath.c_str(), "r");
    if (file == nullptr) {
        char message[4200];
        std::snprintf(message, sizeof message, "Error: Couldn't find Key Map file: %s", path.c_str());
        std::fprintf(stderr, "Error locating file:\n  %s\n", message);
        return;
    }
    char piece[256];
    while (std::fgets(piece, sizeof piece, file) != nullptr) readPiece(piece);
    std::fclose(file);
}

KeyMap::~KeyMap() {
    for (Map* entry : mEntries) delete entry;
}

bool KeyMap::readPiece(const char* text) {
    char piece[256];
    std::snprintf(piece, sizeof piece, "%s", text);
    // The line end never belongs to a replacement: a line without ";" would otherwise send a key
    // with a line feed to every browser.
    piece[std::strcspn(piece, "\r\n")] = '\0';
    char* rest = nullptr;
    const char* prefix = strtok_r(piece, ".", &rest);
    const char* key = prefix != nullptr ? strtok_r(nullptr, "=", &rest) : nullptr;
    const char* replacement = key != nullptr ? strtok_r(nullptr, "#;", &rest) : nullptr;
    if (replacement == nullptr) return false;
    mEntries.push_back(new Map(part(prefix), part(key), part(replacement)));
    return true;
}

const std::string& KeyMap::convertKey(const std::string& key) const {
    for (const Map* entry : mEntries)
        if (entry->key == key) return entry->replacement;
    return key;
}

}  // namespace vosk::matchmaking
