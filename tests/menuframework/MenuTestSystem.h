#pragma once
// A menu system for the tests whose files are byte vectors in memory and whose info stream keeps
// every byte printed.
#include <map>
#include <string>
#include <vector>

#include "menuframework/Data.h"
#include "menuframework/System.h"
#include "tests/menuframework/MenuTestStreams.h"

namespace menutest {

// A data object's text, read a character at a time up to its 0.
inline std::string dataText(vosk::mosk::System& system, vosk::mosk::Data& data) {
    std::string out;
    for (int c; (c = data.character(system, static_cast<int>(out.size()))) != 0;) out.push_back(static_cast<char>(c));
    return out;
}

// Writes into a file of the table when it is deleted, as a closed file would hold its bytes.
class FileOStream : public ByteOStream {
public:
    explicit FileOStream(std::vector<unsigned char>& file) : m_file(file) {}
    ~FileOStream() override { m_file = bytes; }

private:
    std::vector<unsigned char>& m_file;
};

class FileSystem : public PictureSystem {
public:
    vosk::mosk::OStream* infoOStream() override { return &info; }
    vosk::mosk::IStream* createIStream(const char* name) override {
        opened.emplace_back(name);
        auto found = files.find(name);
        return found != files.end() ? new ByteIStream(found->second) : nullptr;
    }
    vosk::mosk::OStream* createOStream(const char* name) override {
        if (!writable) return nullptr;
        return new FileOStream(files[name]);
    }
    bool onPreUpdate(float seconds) override {
        updates.push_back(seconds);
        return true;
    }

    // What printf wrote.
    std::string printed() const { return std::string(info.bytes.begin(), info.bytes.end()); }

    ByteOStream info;
    std::map<std::string, std::vector<unsigned char>> files;
    std::vector<std::string> opened;
    std::vector<float> updates;
    bool writable = true;
};

}  // namespace menutest
