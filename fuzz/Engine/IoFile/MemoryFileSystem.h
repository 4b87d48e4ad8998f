/*
 * Serves one buffer under every file name: whoever creates the object sets data and size, and each
 * open in mode Open copies those bytes into a fresh stream, so two readers share no position.
 * Other modes yield null, and the calls that would change, list or look up files report failure or
 * nothing found.
 */
#pragma once
// A file system holding one file in memory: the bytes under test, opened as a memory stream.
#include <string>

#include "Engine/Io/FileSystem.h"
#include "Engine/Io/MemStream.h"

namespace korrin_fuzz {

using namespace vosk::zarn;
using namespace vosk::zarn::io;

class MemoryFileSystem : public IFileSystem, public RefCounted {
public:
    // Borrowed, not owned: the buffer must outlive the last open, which reads it anew.
    const uint8_t* data = nullptr;
    size_t size = 0;
    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t iid) const override {
        if (iid == IID_IBase || iid == IID_IFileSystem) return const_cast<MemoryFileSystem*>(this);
        return nullptr;
    }
    IStream* open(const std::string&, FileMode mode, FileAccess, uint32_t) override {
        if (mode != Open) return nullptr;
        auto* m = new MemStream();
        // With size 0 the default null data is not passed on, and the caller gets an empty stream,
        // not null.
        if (size != 0) m->write(data, static_cast<uint32_t>(size));
        m->seek(Begin, 0);
        return static_cast<IMemStream*>(m);
    }
    bool fileExists(const std::string&) override { return true; }
    bool deleteFile(const std::string&) override { return false; }
    bool moveFile(const std::string&, const std::string&) override { return false; }
    bool copyFile(const std::string&, const std::string&, bool) override { return false; }
    bool readFile(const std::string&, void*, uint32_t, uint32_t&) override { return false; }
    bool writeFile(const std::string&, const void*, uint32_t, bool) override { return false; }
    int findFiles(const std::string&, bool, std::list<FileInfo>&) override { return 0; }
    bool getFileInfo(const std::string&, FileInfo&) override { return false; }
    bool getFullFileName(std::string&) override { return false; }
    void update() override {}
};

}  // namespace korrin_fuzz
