#pragma once
// What the file fuzzers share: a file system that has no files and changes nothing, one that holds
// the bytes under test as its only file, and the file module registered with quiet channels.
#include <sstream>
#include <string>

#include "Engine/Core/ClassManager.h"
#include "Engine/Core/Debug.h"
#include "Engine/Io/FileSystem.h"
#include "Engine/Io/MemStream.h"
#include "Engine/IoFile/FileModule.h"

namespace korrin_fuzz {

using namespace vosk::zarn;
using namespace vosk::zarn::io;

// Finds nothing, opens nothing, changes nothing.
class NullFileSystem : public IFileSystem, public RefCounted {
public:
    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t iid) const override {
        return iid == IID_IBase || iid == IID_IFileSystem ? const_cast<NullFileSystem*>(this) : nullptr;
    }
    IStream* open(const std::string&, FileMode, FileAccess, uint32_t) override { return nullptr; }
    bool fileExists(const std::string&) override { return false; }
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

// Every name is the one file: the bytes under test, opened as a memory stream.
class MemoryFileSystem : public NullFileSystem {
public:
    MemoryFileSystem(const uint8_t* bytes, size_t length) : data(bytes), size(length) {}
    const uint8_t* data = nullptr;
    size_t size = 0;
    IStream* open(const std::string&, FileMode mode, FileAccess, uint32_t) override {
        if (mode != Open) return nullptr;
        auto* m = new MemStream();
        if (size != 0) m->write(data, static_cast<uint32_t>(size));
        m->seek(Begin, 0);
        return static_cast<IMemStream*>(m);
    }
    bool fileExists(const std::string&) override { return true; }
};

// Registers the file module and sends the channels to a sink, once per process.
inline void setUpFileModule() {
    static bool once = [] {
        auto* module = new FileModule();
        classManager->registerServer(module);
        module->release();
        static std::ostringstream sink;
        setChannelStream(&sink);
        return true;
    }();
    (void)once;
}

}  // namespace korrin_fuzz
