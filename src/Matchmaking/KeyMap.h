#pragma once
// The browser's names for the keys of the query data, read from a key-map file. A line reads
// "<prefix>.<key>=<replacement>" up to a "#" or ";"; the first line with a key wins. The source is
// compiled into the program and into the GameSpy plug-in.
#include <string>
#include <vector>

namespace vosk::matchmaking {

class Map {
public:
    Map(std::string prefix, std::string key, std::string replacement);

    std::string prefix;
    std::string key;
    std::string replacement;
};

class KeyMap {
public:
    // Reads the file; backslashes in `path` are turned into slashes. A file that cannot be opened is
    // reported on standard error and leaves the map empty.
    explicit KeyMap(std::string path);
    ~KeyMap();
    KeyMap(const KeyMap&) = delete;
    KeyMap& operator=(const KeyMap&) = delete;

    // The replacement of the first entry whose key equals `key`; `key` itself when there is none.
    const std::string& convertKey(const std::string& key) const;
    // Reads one piece of a line (at most 255 characters) as the file reader does: true and an entry
    // appended when it has all three parts.
    bool readPiece(const char* piece);

    const std::vector<Map*>& entries() const { return mEntries; }
    const std::string& path() const { return mPath; }

private:
    std::vector<Map*> mEntries;
    std::string mPath;
};

}  // namespace vosk::matchmaking
