#include <gtest/gtest.h>
#include <utime.h>

#include "Engine/Core/Clock.h"
#include "Engine/Io/FileManager.h"
#include "Engine/IoFile/FileChangeManager.h"
#include "Engine/IoFile/UnixFileSystem.h"
#include "IoTestSupport.h"

using namespace vosk::zarn;
using namespace vosk::zarn::io;
using namespace korrin_test;

namespace {

class Recorder : public IFileChangeListener, public RefCounted {
public:
    std::vector<std::string> calls;
    FileChangeManager* unregisterFrom = nullptr;  // removes its own registration when called
    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t iid) const override {
        if (iid == IID_IBase || iid == IID_IFileChangeListener) return const_cast<Recorder*>(this);
        return nullptr;
    }
    void onFileChange(const std::string& fileName, uint32_t flags) override {
        calls.push_back(fileName + "#" + std::to_string(flags));
        if (unregisterFrom) unregisterFrom->removeListener(this, fileName);
    }
};

void touch(const std::string& path, time_t when) {
    struct utimbuf t {
        when, when
    };
    utime(path.c_str(), &t);
}

struct ChangeEnv {
    TempDir dir;
    ManualClock clock{100 * 1000000000LL};
    UnixFileSystem* fs = new UnixFileSystem();
    FileManager* fm = new FileManager();
    FileChangeManager* changes = new FileChangeManager();
    IFileManager* previous = fileManager;
    ChangeEnv() {
        fm->setBaseSystem(fs);
        fileManager = fm;
        changes->setClock(clock);
        for (const char* f : {"Objects/a.con", "Objects/b.con", "Levels/c.con", "Other/d.con", "root.con"}) {
            writeText(dir / f, "x");
            touch(dir / f, 1000);
        }
    }
    ~ChangeEnv() {
        changes->release();
        fileManager = previous;
        fm->release();
        fs->release();
    }
};

TEST(FileChangeManager, ReportsChangedFilesAfterTheFolderWasQuiet) {
    ChangeEnv env;
    auto* r = new Recorder();
    EXPECT_FALSE(env.changes->addListener(r, "objects/a.con", 1));  // switched off
    env.changes->setEnable(true);
    EXPECT_TRUE(env.changes->addListener(r, "objects/a.con", 1));
    EXPECT_TRUE(env.changes->addListener(r, "objects/B.con", 2));
    EXPECT_TRUE(env.changes->addListener(r, "objects/b.con", 3));  // twice: told twice
    EXPECT_TRUE(env.changes->addListener(r, "levels/c.con", 4));
    EXPECT_EQ(r->refCount(), 5);

    touch(env.dir / "Objects/b.con", 2000);
    env.changes->onDirectoryChange("objects", false, 0);
    env.clock.advanceSeconds(0.05);
    env.changes->onDirectoryChange("OBJECTS", false, 0);  // renews the pending report
    EXPECT_EQ(env.changes->pendingChanges(), 1u);
    env.clock.advanceSeconds(0.1);
    env.changes->update();
    EXPECT_TRUE(r->calls.empty());  // not yet quiet for the delay
    env.clock.advanceSeconds(0.01);
    env.changes->update();
    EXPECT_EQ(r->calls, (std::vector<std::string>{"objects/B.con#2", "objects/b.con#3"}));
    EXPECT_EQ(env.changes->pendingChanges(), 0u);

    // Three folders at once: one per update, in report order. An unchanged file is not told.
    r->calls.clear();
    touch(env.dir / "Objects/a.con", 3000);
    touch(env.dir / "Levels/c.con", 3000);
    for (const char* f : {"levels", "other", "objects"}) env.changes->onDirectoryChange(f, false, 0);
    env.clock.advanceSeconds(1);
    env.changes->update();
    EXPECT_EQ(r->calls, (std::vector<std::string>{"levels/c.con#4"}));
    env.changes->update();
    EXPECT_EQ(r->calls.size(), 1u);
    env.changes->update();
    EXPECT_EQ(r->calls, (std::vector<std::string>{"levels/c.con#4", "objects/a.con#1"}));

    // A file that disappears is told once.
    std::filesystem::remove(env.dir / "Levels/c.con");
    env.changes->onDirectoryChange("levels", false, 0);
    env.clock.advanceSeconds(1);
    env.changes->update();
    EXPECT_EQ(r->calls.back(), "levels/c.con#4");

    EXPECT_TRUE(env.changes->removeListener(r, "objects/b.con"));
    EXPECT_EQ(r->refCount(), 3);
    EXPECT_FALSE(env.changes->removeListener(r, "objects/b.con"));
    EXPECT_FALSE(env.changes->removeListener(r, "nowhere/x.con"));
    r->release();
}

TEST(FileChangeManager, PendingLimitOffStateAndSelfRemovingListeners) {
    ChangeEnv env;
    for (int i = 0; i < 12; ++i) env.changes->onDirectoryChange("folder" + std::to_string(i), false, 0);
    EXPECT_EQ(env.changes->pendingChanges(), 11u);
    env.clock.advanceSeconds(1);
    env.changes->update();  // switched off: nothing processed
    EXPECT_EQ(env.changes->pendingChanges(), 11u);

    ChangeEnv other;
    other.changes->setEnable(true);
    other.changes->setDelayTime(0);
    auto* r = new Recorder();
    r->unregisterFrom = other.changes;
    EXPECT_TRUE(other.changes->addListener(r, "objects/a.con", 1));
    EXPECT_TRUE(other.changes->addListener(r, "objects/b.con", 2));
    touch(other.dir / "Objects/a.con", 5000);
    touch(other.dir / "Objects/b.con", 5000);
    other.changes->onDirectoryChange("objects", false, 0);
    other.changes->update();  // the report is not later than now yet
    EXPECT_TRUE(r->calls.empty());
    other.clock.advanceSeconds(0.001);
    other.changes->update();
    EXPECT_EQ(r->calls, (std::vector<std::string>{"objects/a.con#1", "objects/b.con#2"}));
    EXPECT_EQ(r->refCount(), 1);

    AssertCapture capture;
    EXPECT_FALSE(other.changes->addListener(nullptr, "a", 0));
    EXPECT_FALSE(other.changes->removeListener(nullptr));
    EXPECT_EQ(capture.expressions(), "listener != __null|;listener != __null|;");
    r->release();
}

}  // namespace
