// The profiler keeps its structure, measures nothing and writes numbered report files.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Engine/Core/Profiler.h"
#include "Engine/Io/FileManager.h"

namespace fs = std::filesystem;
using namespace vosk::zarn;

namespace {

// A base file system over a real folder that knows only what the profiler uses.
class FolderFileSystem : public io::IFileSystem, public RefCounted {
public:
    explicit FolderFileSystem(fs::path root) : mRoot(std::move(root)) {}
    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t iid) const override { return nullptr; }
    io::IStream* open(const std::string&, io::FileMode, io::FileAccess, uint32_t) override { return nullptr; }
    // Lets a test mark a number as taken: a file that touch() has put in the folder exists for the
    // profiler as well.
    bool fileExists(const std::string& name) override { return fs::exists(mRoot / name); }
    bool deleteFile(const std::string&) override { return false; }
    bool moveFile(const std::string&, const std::string&) override { return false; }
    bool copyFile(const std::string&, const std::string&, bool) override { return false; }
    bool readFile(const std::string&, void*, uint32_t, uint32_t&) override { return false; }
    // Binary mode keeps the bytes as they come, so read() can compare the text exactly. A file
    // that cannot be opened gives false.
    bool writeFile(const std::string& name, const void* data, uint32_t size, bool) override {
        std::ofstream out(mRoot / name, std::ios::binary);
        out.write(static_cast<const char*>(data), size);
        return bool(out);
    }
    int findFiles(const std::string&, bool, std::list<io::FileInfo>&) override { return 0; }
    bool getFileInfo(const std::string&, io::FileInfo&) override { return false; }
    bool getFullFileName(std::string&) override { return false; }
    void update() override {}

private:
    fs::path mRoot;
};

// Gives each test a fresh temporary folder and puts a file manager over it in the global
// io::fileManager, so the numbered files of one test cannot take numbers from another.
class ProfilerReport : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/profiler-test-XXXXXX";
        // mkdtemp overwrites the X's in place, so the pattern has to be a writable array and not a
        // pointer to a literal.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        mRoot = pattern;
        mFileSystem = new FolderFileSystem(mRoot);
        mManager = new io::FileManager();
        mManager->setBaseSystem(mFileSystem);
        mSaved = io::fileManager;
        io::fileManager = mManager;
    }
    void TearDown() override {
        // The global goes back first, so it does not point at a released manager. The folder is
        // removed last, after the objects that work on it are let go.
        io::fileManager = mSaved;
        mManager->release();
        mFileSystem->release();
        fs::remove_all(mRoot);
    }
    void touch(const std::string& name) { std::ofstream(mRoot / name) << "x"; }
    std::string read(const std::string& name) {
        std::ifstream in(mRoot / name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    fs::path mRoot;
    FolderFileSystem* mFileSystem = nullptr;
    io::FileManager* mManager = nullptr;
    io::IFileManager* mSaved = nullptr;
};

TEST_F(ProfilerReport, WritesTheFirstFreeNumberedFile) {
    Profiler p(false);
    touch("Profile01.txt");
    touch("Profile02.txt");
    // 01 and 02 are taken, so this report goes to 03; the second call below finds 03 written and
    // goes on to 04.
    EXPECT_TRUE(p.reportFile(0.0f, 16, true));
    // The file holds the one line that report() gives and two more newlines.
    EXPECT_EQ(read("Profile03.txt"), "No profiling data available\n\n\n");
    EXPECT_EQ(read("Profile01.txt"), "x");
    EXPECT_TRUE(p.reportFile(0.0f, 16, true));
    EXPECT_TRUE(fs::exists(mRoot / "Profile04.txt"));
}

TEST_F(ProfilerReport, NumbersGrowPastTwoDigits) {
    Profiler p(false);
    // Numbers are padded to two digits: 9 gives Profile09.txt and 10 gives Profile10.txt. With 1
    // to 99 taken the next is 100, which needs a third digit.
    for (int n = 1; n <= 99; ++n) touch((n < 10 ? "Profile0" : "Profile") + std::to_string(n) + ".txt");
    EXPECT_TRUE(p.reportFile(0.0f, 16, true));
    EXPECT_TRUE(fs::exists(mRoot / "Profile100.txt"));
}

TEST(Profiler, KeepsItsStructureAndMeasuresNothing) {
    Profiler p(true);
    EXPECT_TRUE(p.isEnabled());
    // The constructor's argument decides: a profiler made with true stays enabled after
    // setEnable(false).
    p.setEnable(false);
    EXPECT_TRUE(p.isEnabled());
    EXPECT_EQ(p.getTimerCount(), 1);
    EXPECT_EQ(p.getTimerInfo(0).mName, "GlobalTimer");
    EXPECT_FALSE(p.getEnableVTune());
    // Unlike setEnable, this switch is kept and can be read back.
    p.setEnableVTune(true);
    EXPECT_TRUE(p.getEnableVTune());
    unsigned int id = Profiler::NoTimer;
    // startTimer writes 512 over the caller's NoTimer although the name is "game_init";
    // GlobalTimer answers with the same id below.
    p.startTimer(id, "game_init");
    p.stopTimer(id);
    EXPECT_EQ(id, 512u);
    EXPECT_EQ(p.getIdFromName("GlobalTimer"), 512u);
    EXPECT_EQ(p.report(1.0f, 3, false), "No profiling data available\n");
    EXPECT_EQ(p.listTimers(), "");
    EXPECT_EQ(p.findTimer(nullptr, 0), nullptr);
    EXPECT_FALSE(consoleProfiler.isEnabled());

    io::IFileManager* saved = io::fileManager;
    io::fileManager = nullptr;
    // An EXPECT and not an ASSERT, so that a failure still reaches the line that restores the
    // global for later tests.
    EXPECT_FALSE(p.reportFile(0.0f, 1, true));  // no file manager: no report, no crash
    io::fileManager = saved;
}

TEST(ProfilerTimer, ClearKeepsTheFirstValueAndResetsChildren) {
    Profiler::Timer t(7);
    t.mStart = 5;
    t.mTotal = 9;
    t.mMinimum = 1;
    auto child = std::make_unique<Profiler::Timer>(8);
    child->mTotal = 3;
    // Taken before the move, because the unique_ptr is empty once addChild has the child.
    Profiler::Timer* c = child.get();
    ASSERT_TRUE(t.addChild(std::move(child)));
    t.clear();
    EXPECT_EQ(t.mStart, 5);
    EXPECT_EQ(t.mTotal, 0);
    // The minimum goes back to a large number: from 0, no later time could lower it.
    EXPECT_EQ(t.mMinimum, 100000000000LL);
    EXPECT_EQ(c->mTotal, 0);
    EXPECT_EQ(t.getId(), 7u);
    // One child is in already, so MaxChildren - 1 more fill the timer and the next one is refused.
    for (int i = 1; i < Profiler::MaxChildren; ++i) ASSERT_TRUE(t.addChild(std::make_unique<Profiler::Timer>(i)));
    EXPECT_FALSE(t.addChild(std::make_unique<Profiler::Timer>(999)));
}

}  // namespace
