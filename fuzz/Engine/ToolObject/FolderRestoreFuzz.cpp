// Restores arbitrary bytes, opened as a ZPK archive, into loose files inside a scratch folder made
// the working folder for the input. Every file opened for writing must lie inside the scratch
// folder, and afterwards nothing may have appeared beside it. Each input has a fresh folder,
// removed after it.
#include <unistd.h>

#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "../IoFile/FileFuzzSupport.h"
#include "Engine/Io/FileManager.h"
#include "Engine/IoFile/FlatArchive.h"
#include "Engine/IoFile/UnixFileSystem.h"
#include "Engine/ToolObject/ObjectTemplateAdm.h"

using namespace korrin_fuzz;
namespace fs = std::filesystem;

namespace {

const char* const ArchiveName = "input.zpk";

// The bytes under test as the archive; every other name goes to the real files, after the check
// that a file opened for writing stays inside the scratch folder.
class ScratchFileSystem : public NullFileSystem {
public:
    ~ScratchFileSystem() override { mDisk->release(); }
    void setInput(const fs::path& scratch, const uint8_t* data, size_t size) {
        mScratch = scratch;
        mData = data;
        mSize = size;
    }
    IStream* open(const std::string& name, FileMode mode, FileAccess access, uint32_t flags) override {
        if (name == ArchiveName && mode == Open) {
            auto* m = new MemStream();
            if (mSize != 0) m->write(mData, static_cast<uint32_t>(mSize));
            m->seek(Begin, 0);
            return static_cast<IMemStream*>(m);
        }
        if (mode != Open || access != Read) {
            std::error_code ec;
            const fs::path target = fs::weakly_canonical(fs::absolute(UnixFileSystem::fixFileName(name)), ec);
            const auto [end, rest] = std::mismatch(mScratch.begin(), mScratch.end(), target.begin(), target.end());
            if (ec || end != mScratch.end()) std::abort();  // a write outside the scratch folder
        }
        return mDisk->open(name, mode, access, flags);
    }
    bool fileExists(const std::string& name) override { return name == ArchiveName || mDisk->fileExists(name); }

private:
    fs::path mScratch;
    IFileSystem* mDisk = new UnixFileSystem();
    const uint8_t* mData = nullptr;
    size_t mSize = 0;
};

struct Setup {
    ScratchFileSystem* files = nullptr;
    Setup() {
        setUpFileModule();
        files = new ScratchFileSystem();
        auto* manager = static_cast<IFileManager*>(FileManager::create(IID_IFileManager, nullptr));
        manager->setBaseSystem(files);
        auto* handler = new FlatArchiveHandler();
        manager->addArchiveHandler(handler);
        handler->release();
        fileManager = manager;
    }
    static Setup& setup();
};

Setup& Setup::setup() {
    static Setup s;
    return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Setup& s = Setup::setup();
    // Memory-backed /dev/shm where the system has one: every input makes and removes a folder.
    static const bool inMemory = access("/dev/shm", W_OK) == 0;
    std::string pattern = inMemory ? "/dev/shm/korrin-restore-fuzz-XXXXXX" : "/tmp/korrin-restore-fuzz-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    const fs::path root = fs::canonical(pattern);
    const fs::path scratch = root / "work";
    fs::create_directory(scratch);
    s.files->setInput(scratch, data, size);
    const fs::path back = fs::current_path();
    fs::current_path(scratch);
    vosk::zarn::tool::objectTemplateAdm.restoreFolderFromArchive(ArchiveName);
    fs::current_path(back);
    for (const fs::directory_entry& entry : fs::directory_iterator(root))
        if (entry.path() != scratch) std::abort();  // something appeared beside the scratch folder
    fs::remove_all(root);
    Debug::flushPending();
    return 0;
}
