// Cache files on a real folder and on a recording file system.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Engine/Core/Clock.h"
#include "Engine/Core/Debug.h"
#include "Engine/Io/AssertCapture.h"
#include "Engine/Io/FileManager.h"
#include "Engine/Io/MemStream.h"
#include "Engine/IoFile/FileChangeManager.h"
#include "Engine/IoFile/UnixFileSystem.h"
#include "Engine/IoResource/CacheManager.h"
#include "Engine/IoFile/IoTestSupport.h"

using namespace vosk::zarn;
using namespace vosk::zarn::io;

namespace {

// The length is narrowed to the 32 bits the stream interface takes, and the stream's own count
// comes back, so a short write would show as a smaller number.
uint32_t writeAll(IStream* stream, const std::string& text) {
    return stream->write(text.data(), uint32_t(text.size()));
}

std::string readAll(IStream* stream) {
    // The buffer is sized from what the stream reports as available and then cut to what read
    // returned, so a short read leaves no trailing zero bytes in the text.
    std::string text(stream->getAvailableBytes(), '\0');
    text.resize(stream->read(text.data(), uint32_t(text.size())));
    return text;
}

// A stream that has no asynchronous interface and counts its references.
class PlainStream : public IStream, public RefCounted {
public:
    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t iid) const override {
        // An asynchronous stream id gets null here, and that is what makes CacheManager::open turn
        // this stream down in the first test. The const_cast is needed because the query is const
        // while its result is not.
        return iid == IID_IBase || iid == IID_IStream ? const_cast<PlainStream*>(this) : nullptr;
    }
    uint32_t read(void*, uint32_t) override { return 0; }
    uint32_t write(const void*, uint32_t) override { return 0; }
    bool skip(uint32_t) override { return false; }
    uint32_t getAvailableBytes() override { return 0; }
    IStream* clone() override { return nullptr; }
    bool canRead() override { return true; }
    bool canWrite() override { return false; }
};

// Records every call; opens give a plain stream.
class RecordingFileSystem : public IFileSystem, public RefCounted {
public:
    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t iid) const override {
        return iid == IID_IBase || iid == IID_IFileSystem ? const_cast<RecordingFileSystem*>(this) : nullptr;
    }
    IStream* open(const std::string& name, FileMode mode, FileAccess access, uint32_t flags) override {
        // The entry is the name followed by mode, access and flags as plain numbers, for example
        // "open Cache/maps/level.cache 0 2 0", so one string comparison checks all the arguments.
        calls.push_back("open " + name + " " + std::to_string(mode) + " " + std::to_string(access) + " " +
                        std::to_string(flags));
        // The caller gets a reference of its own. Without this the caller's release would take
        // away the one that belongs to the member stream.
        stream.addRef();
        return &stream;
    }
    // The comma expression records the call and then answers true, so each name asked for counts
    // as existing.
    bool fileExists(const std::string& name) override { return calls.push_back("exists " + name), true; }
    bool deleteFile(const std::string& name) override { return calls.push_back("delete " + name), true; }
    bool moveFile(const std::string&, const std::string&) override { return false; }
    bool copyFile(const std::string&, const std::string&, bool) override { return false; }
    bool readFile(const std::string&, void*, uint32_t, uint32_t&) override { return false; }
    bool writeFile(const std::string&, const void*, uint32_t, bool) override { return false; }
    int findFiles(const std::string&, bool, std::list<FileInfo>&) override { return 0; }
    bool getFileInfo(const std::string&, FileInfo&) override { return false; }
    bool getFullFileName(std::string&) override { return false; }
    void update() override {}

    std::vector<std::string> calls;
    // One stream serves every open, so a test can compare the returned pointer with it and read
    // from its count whether references were given back.
    PlainStream stream;
};

// The caller owns the reference that comes with creation and ends each test with release.
ICacheManager* newCacheManager() {
    return static_cast<ICacheManager*>(CacheManager::create(IID_ICacheManager, nullptr));
}

}  // namespace

TEST(CacheManager, NamesMapToCacheFilesOfTheFileSystem) {
    RecordingFileSystem fs;
    ICacheManager* cache = newCacheManager();
    cache->setFileSystem(&fs);
    // One reference from construction and one taken by the manager.
    EXPECT_EQ(fs.refCount(), 2);

    // Both entry points must stop an empty name themselves, since the recording file system would
    // gladly open anything.
    EXPECT_EQ(cache->create(""), nullptr);
    EXPECT_EQ(cache->open(""), nullptr);
    EXPECT_TRUE(fs.calls.empty());  // empty names never reach the file system

    IStream* written = cache->create("maps/level");
    // The file system's stream is passed on as it is, with a reference that the caller has to
    // release.
    EXPECT_EQ(written, &fs.stream);
    written->release();
    // The stream lacks the asynchronous interface: refused and released.
    EXPECT_EQ(cache->open("maps/level"), nullptr);
    // Back at one, the member's own reference: the refused open gave back what the file system had
    // added.
    EXPECT_EQ(fs.stream.refCount(), 1);
    // Unlike create and open, isCached lets an empty name through. It becomes "Cache/" + "" +
    // ".cache", and the recorder answers yes to any name.
    EXPECT_TRUE(cache->isCached(""));
    cache->invalidate("maps/level");
    cache->invalidateAll();
    // The order of the calls is checked as well as their text. A name becomes "Cache/" + name +
    // ".cache"; create and open differ in mode, access and flags; invalidateAll is a single delete
    // of the folder name, not one per file.
    EXPECT_EQ(fs.calls, (std::vector<std::string>{
                            "open Cache/maps/level.cache 0 2 0",
                            "open Cache/maps/level.cache 2 0 1",
                            "exists Cache/.cache",
                            "delete Cache/maps/level.cache",
                            "delete Cache",
                        }));
    // The release has to come before the count is read, because the manager holds its reference
    // until then.
    cache->release();
    EXPECT_EQ(fs.refCount(), 1);  // the manager gave its reference back
}

TEST(CacheManager, WithoutAnyFileSystemNothingHappens) {
    // A manager without a file system of its own falls back to this global, so it must be null for
    // the test to mean anything. It is put back at the end for the tests that run later in the
    // same process.
    IFileManager* saved = fileManager;
    fileManager = nullptr;
    ICacheManager* cache = newCacheManager();
    EXPECT_EQ(cache->create("a"), nullptr);
    EXPECT_EQ(cache->open("a"), nullptr);
    EXPECT_FALSE(cache->isCached("a"));
    cache->invalidate("a");
    cache->invalidateAll();
    // Installed just ahead of the one call that is expected to assert, after the calls that must
    // simply do nothing.
    korrin_test::AssertCapture asserts;
    cache->setFileSystem(nullptr);  // reported, not fatal
    ASSERT_EQ(asserts.get().size(), 1u);
    // The text is the condition after macro expansion: __null is what NULL becomes with GCC and
    // Clang, so the expected string depends on the compiler.
    EXPECT_EQ(asserts.get()[0].expression, "fileSystem != __null");
    EXPECT_EQ(asserts.get()[0].path, "Engine/IoResource/CacheManager");
    cache->release();
    fileManager = saved;
}

TEST(CacheManager, NullVariantCachesNothing) {
    RecordingFileSystem fs;
    auto* cache = static_cast<ICacheManager*>(NullCacheManager::create(IID_ICacheManager, nullptr));
    // The null variant accepts the file system but takes no reference, which is why the count
    // further down is still one.
    cache->setFileSystem(&fs);
    EXPECT_EQ(cache->create("a"), nullptr);
    EXPECT_EQ(cache->open("a"), nullptr);
    EXPECT_FALSE(cache->isCached("a"));
    cache->invalidate("a");
    cache->invalidateAll();
    EXPECT_TRUE(fs.calls.empty());
    EXPECT_EQ(fs.refCount(), 1);
    EXPECT_EQ(cache->queryInterface(IID_IFileSystem), nullptr);
    cache->release();
}

// A user of the cache: derived data is rebuilt from its source when the cached copy is missing
// or was made from an older source. The cache file starts with the source's write time.
namespace {
// Both pointers are borrowed: no reference is taken, so the cache and the file system must outlive
// this object. The source's path doubles as its cache name.
struct DerivedData {
    ICacheManager* cache;
    IFileSystem* fs;
    int rebuilds = 0;

    // A source without file information gets the stamp "none" instead of an error, so the
    // comparison in get works for it too.
    std::string stamp(const std::string& source) {
        FileInfo info;
        return fs->getFileInfo(source, info) ? std::to_string(info.lastWriteTime) : std::string("none");
    }
    // Returns the derived text, from the cache if its first line matches the source's present
    // stamp, otherwise by rebuilding. With "hello" written at time 1000000 the cache file holds
    // "1000000", a newline and "HELLO".
    std::string get(const std::string& source) {
        // The newline belongs to the stamp: without it a stamp of 100 would also match a file that
        // starts with 1000.
        const std::string want = stamp(source) + "\n";
        if (cache->isCached(source)) {
            IAsyncStream* in = cache->open(source);
            // A file that isCached reported may still fail to open. The text then stays empty,
            // matches no stamp and the code goes on to rebuild.
            std::string text = in ? readAll(in) : std::string();
            if (in) in->release();
            // compare clips to the text's length, so a file shorter than the stamp is simply
            // unequal and the substr after it stays in range.
            if (text.compare(0, want.size(), want) == 0) return text.substr(want.size());
            cache->invalidate(source);  // made from an older source
        }
        ++rebuilds;
        uint32_t bytes = 0;
        // The buffer bounds the read at 4096 bytes, far above the few bytes the test sources have.
        // The count reported by readFile then trims the unused zeros.
        std::string content(4096, '\0');
        fs->readFile(source, content.data(), uint32_t(content.size()), bytes);
        content.resize(bytes);
        std::string derived;
        // Lower and upper case letters are 32 apart in ASCII: 'h' is 104 and becomes 72, 'H'.
        // Other characters pass unchanged.
        for (char c : content) derived += char(c >= 'a' && c <= 'z' ? c - 32 : c);
        // If the cache gives no stream the derived text is still returned; it is just not kept,
        // and the next call rebuilds it.
        if (IStream* out = cache->create(source)) {
            writeAll(out, want + derived);
            out->release();
        }
        return derived;
    }
};

// Write times are set by hand because two writes close together could otherwise carry the same
// time, and the stamp would not tell them apart. Both the access and the modification time get
// whole seconds.
void setWriteTime(const std::string& path, long seconds) {
    struct timeval times[2] = {{seconds, 0}, {seconds, 0}};
    // A fatal assertion needs a function that returns void, and it leaves this helper only, not
    // the test that called it.
    ASSERT_EQ(utimes(path.c_str(), times), 0);
}
}  // namespace

TEST(CacheManager, CacheFilesOnDiskAreRebuiltWhenTheirSourceChanges) {
    korrin_test::TempDir folder;
    auto* unix = static_cast<IFileSystem*>(UnixFileSystem::create(IID_IFileSystem, nullptr));
    ASSERT_NE(unix, nullptr);
    ICacheManager* cache = newCacheManager();
    cache->setFileSystem(unix);
    // From here the raw pointer is good only as long as the cache holds its reference, so the
    // cache must be released after the last use of the file system through data.
    unix->release();  // the manager holds it now

    std::filesystem::create_directories("maps");
    std::ofstream("maps/level.txt") << "hello";
    setWriteTime("maps/level.txt", 1000000);

    DerivedData data{cache, unix};
    // Nothing is cached yet, so this call rebuilds and writes the cache file.
    EXPECT_EQ(data.get("maps/level.txt"), "HELLO");
    EXPECT_TRUE(cache->isCached("maps/level.txt"));
    EXPECT_TRUE(std::filesystem::exists("Cache/maps/level.txt.cache"));  // folders made on the way
    // This time the stamp in the file matches and the answer comes from disk; the rebuild count
    // stays at one.
    EXPECT_EQ(data.get("maps/level.txt"), "HELLO");
    EXPECT_EQ(data.rebuilds, 1);

    std::ofstream("maps/level.txt") << "changed";
    // The new time is what makes the cached copy stale: the wanted stamp is now 2000000 while the
    // file still starts with 1000000.
    setWriteTime("maps/level.txt", 2000000);
    EXPECT_EQ(data.get("maps/level.txt"), "CHANGED");
    EXPECT_EQ(data.rebuilds, 2);
    // The rebuild must also replace the file, not merely return the new text.
    EXPECT_NE(korrin_test::readText("Cache/maps/level.txt.cache").find("CHANGED"), std::string::npos);

    // Invalidation removes the file; creating again truncates.
    cache->invalidate("maps/level.txt");
    EXPECT_FALSE(cache->isCached("maps/level.txt"));
    EXPECT_FALSE(std::filesystem::exists("Cache/maps/level.txt.cache"));
    IStream* out = cache->create("x");
    writeAll(out, "long content");
    out->release();
    // Without truncation the second, shorter write would leave "abng content" in the file.
    out = cache->create("x");
    writeAll(out, "ab");
    out->release();
    EXPECT_EQ(korrin_test::readText("Cache/x.cache"), "ab");
    EXPECT_EQ(cache->open("missing"), nullptr);
    cache->release();
}

TEST(CacheManager, FallsBackToTheFileManagerSingleton) {
    RecordingFileSystem fs;
    IFileManager* saved = fileManager;
    auto* manager = static_cast<IFileManager*>(FileManager::create(IID_IFileManager, nullptr));
    // The recorder sits below a real file manager, so calls that the cache makes on the singleton
    // end up in its list.
    manager->setBaseSystem(&fs);
    fileManager = manager;
    ICacheManager* cache = newCacheManager();
    // The first use is what makes the cache take the singleton, since setFileSystem was not
    // called. It has to happen before the global is put back.
    cache->isCached("a");
    fileManager = saved;
    cache->isCached("b");  // keeps the file system it took
    cache->release();
    manager->release();
    // A lower bound and the last entry are enough here; further calls the file manager might make
    // on its own would not fail the test.
    ASSERT_GE(fs.calls.size(), 2u);
    EXPECT_EQ(fs.calls.back(), "exists Cache/b.cache");
}

// The file change manager tells a listener that a source was rewritten; the listener drops the
// source's cache file, and only that one.
namespace {

// Ties the two managers together: a reported source name is used unchanged as the cache name,
// which works because the test creates its cache files under the source paths. The cache pointer
// is borrowed.
class CacheInvalidator : public IFileChangeListener, public RefCounted {
public:
    explicit CacheInvalidator(ICacheManager* cache) : cache(cache) {}
    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t iid) const override {
        return iid == IID_IBase || iid == IID_IFileChangeListener ? const_cast<CacheInvalidator*>(this) : nullptr;
    }
    void onFileChange(const std::string& fileName, uint32_t) override {
        // Names are kept in order and with repeats, so a source reported twice would be noticed.
        changed.push_back(fileName);
        cache->invalidate(fileName);
    }
    ICacheManager* cache;
    std::vector<std::string> changed;
};
}  // namespace

TEST(CacheManager, ReportedSourceChangesInvalidateTheirCacheFiles) {
    korrin_test::TempDir folder;
    auto* unix = new UnixFileSystem();
    auto* files = new FileManager();
    files->setBaseSystem(unix);
    IFileManager* savedFiles = fileManager;
    fileManager = files;
    auto* changes = new FileChangeManager();
    // The LL suffix makes the product 64 bits wide; 50,000,000,000 does not fit in 32. Time moves
    // only when the test advances this clock.
    ManualClock clock{50 * 1000000000LL};
    changes->setClock(clock);
    changes->setEnable(true);
    // The quiet time a folder needs before its changes are reported: the first update comes with
    // no time gone by, the second after 1.0 second, past the 0.5.
    changes->setDelayTime(0.5f);
    ICacheManager* cache = newCacheManager();  // on the file manager singleton

    std::filesystem::create_directories("maps");
    for (const char* source : {"maps/a.con", "maps/b.con"}) {
        std::ofstream(source) << "source";
        setWriteTime(source, 1000000);
        IStream* out = cache->create(source);
        ASSERT_NE(out, nullptr);
        writeAll(out, "derived");
        out->release();
    }
    // The listener lives on the stack, so it has to be taken out of the change manager before this
    // scope ends.
    CacheInvalidator invalidator(cache);
    ASSERT_TRUE(changes->addListener(&invalidator, "maps/a.con", 0));
    ASSERT_TRUE(changes->addListener(&invalidator, "maps/b.con", 0));

    std::ofstream("maps/a.con") << "rewritten";
    setWriteTime("maps/a.con", 2000000);
    // The report names the folder, not the file. Both sources lie in it, and the manager has to
    // find that just the one with a new write time changed.
    changes->onDirectoryChange("maps", false, 0);
    changes->update();  // the folder has not been quiet long enough yet
    EXPECT_TRUE(cache->isCached("maps/a.con"));
    clock.advanceSeconds(1.0);
    changes->update();
    EXPECT_EQ(invalidator.changed, (std::vector<std::string>{"maps/a.con"}));
    EXPECT_FALSE(cache->isCached("maps/a.con"));
    EXPECT_TRUE(cache->isCached("maps/b.con"));

    // Both overloads are called, for the whole listener and then for a folder; the second must
    // cope with a listener that is already gone.
    changes->removeListener(&invalidator);
    changes->removeListener(&invalidator, "maps");
    // The change manager and the cache go first, while the file manager singleton they worked with
    // is still in place. The global is restored before that file manager is released.
    changes->release();
    cache->release();
    fileManager = savedFiles;
    files->release();
    unix->release();
}
