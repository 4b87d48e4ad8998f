// Reads an arbitrary key-map file and checks what it holds: every part at most 127 characters, no
// line end in a key or a replacement, and a lookup of each key giving the first entry's replacement.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Matchmaking/KeyMap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = "/tmp/gamespy_keymap_fuzz-" + std::to_string(getpid()) + ".ini";
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    vosk::matchmaking::KeyMap map(path);
    for (const vosk::matchmaking::Map* entry : map.entries()) {
        if (entry->prefix.size() > 127 || entry->key.size() > 127 || entry->replacement.size() > 127 ||
            entry->replacement.find('\n') != std::string::npos || entry->key.empty() || entry->replacement.empty())
            std::abort();
        for (const vosk::matchmaking::Map* first : map.entries()) {
            if (first->key == entry->key) {
                if (&map.convertKey(entry->key) != &first->replacement) std::abort();
                break;
            }
        }
    }
    return 0;
}
