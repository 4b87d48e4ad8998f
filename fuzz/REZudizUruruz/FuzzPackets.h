#pragma once
// What the stream fuzz targets share: an input cut into received packets, quiet channel output,
// and a game folder of their own for the targets that reach files.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>

#include "Engine/Core/Debug.h"
#include "Engine/Io/FileManager.h"
#include "Engine/IoFile/UnixFileSystem.h"
#include "Engine/IoNetwork/BitStream.h"

namespace korrinfuzz {

// Cuts the input into packets (a length byte, then that many bytes; the last may be short) and
// hands each, loaded into a stream, to `take`, until it returns false.
template <class Take>
void forEachPacket(const uint8_t* data, size_t size, Take take) {
    size_t pos = 0;
    while (pos < size) {
        size_t length = data[pos++];
        if (length > size - pos) length = size - pos;
        vosk::zarn::io::BitStream in(256);
        in.loadReceived(data + pos, static_cast<uint32_t>(length));
        pos += length;
        const bool goOn = take(in);
        if (in.getReadPos() > in.getBitSize()) __builtin_trap();
        if (!goOn) break;
    }
}

// Sends channel output nowhere for one input.
struct QuietChannels {
    QuietChannels() {
        sink().str("");
        vosk::zarn::setChannelStream(&sink());
    }
    ~QuietChannels() { vosk::zarn::setChannelStream(nullptr); }
    static std::ostringstream& sink() {
        static std::ostringstream s;
        return s;
    }
};

// A temporary folder, removed when the process ends, with a file manager on the local disk.
inline std::filesystem::path makeScratchFolder() {
    static std::filesystem::path root;
    char folder[] = "/tmp/korrin-fuzz-XXXXXX";
    if (mkdtemp(folder) == nullptr) __builtin_trap();
    root = folder;
    atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    });
    namespace io = vosk::zarn::io;
    auto* base = static_cast<io::IFileSystem*>(io::UnixFileSystem::create(io::IID_IFileSystem, nullptr));
    auto* files = new io::FileManager();
    files->setBaseSystem(base);
    io::fileManager = files;
    return root;
}

}  // namespace korrinfuzz
