// Restores arbitrary bytes, opened as a ZPK archive, into loose files inside a scratch folder made
// the working folder for the input. Every file opened for writing must lie inside the scratch
// folder, and afterwards nothing may have appeared beside it. Each input starts on an empty
// folder: the one folder of the run is emptied after every input and removed at exit.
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

// The scratch folder inside a folder of its own (memory-backed /dev/shm where the system has
// one), made once a run: making, resolving and removing a folder for every input was a third of
// an input's time.
std::string gRoot;

void removeRoot() {
    std::error_code ignored;
    fs::remove_all(gRoot, ignored);
}

struct Setup {
    ScratchFileSystem* files = nullptr;
    fs::path root;
    fs::path scratch;
    fs::path back;
    Setup() {
        setUpFileModule();
        files = new ScratchFileSystem();
        auto* manager = static_cast<IFileManager*>(FileManager::create(IID_IFileManager, nullptr));
        manager->setBaseSystem(files);
        auto* handler = new FlatArchiveHandler();
        manager->addArchiveHandler(handler);
        handler->release();
        fileManager = manager;
        std::string pattern =
            access("/dev/shm", W_OK) == 0 ? "/dev/shm/korrin-restore-fuzz-XXXXXX" : "/tmp/korrin-restore-fuzz-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        gRoot = pattern;
        std::atexit(removeRoot);
        root = fs::canonical(pattern);
        scratch = root / "work";
        fs::create_directory(scratch);
        back = fs::current_path();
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
    s.files->setInput(s.scratch, data, size);
    fs::current_path(s.scratch);
    vosk::zarn::tool::objectTemplateAdm.restoreFolderFromArchive(ArchiveName);
    fs::current_path(s.back);
    for (const fs::directory_entry& entry : fs::directory_iterator(s.root))
        if (entry.path() != s.scratch) std::abort();  // something appeared beside the scratch folder
    for (const fs::directory_entry& entry : fs::directory_iterator(s.scratch)) fs::remove_all(entry.path());
    Debug::flushPending();
    return 0;
}
