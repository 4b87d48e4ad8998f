/*
 * Drives UnixFileSystem against real files in a temporary folder and checks both what the calls
 * return and what is then on the disk. TempDir also serves as the working folder, so the relative
 * names passed to the file system and the paths built with dir / name meet at the same files.
 * Tests declare TempDir before Fs, which makes the file system go first and the folder last.
 * Streams come from open() as counted objects, and the tests release them before looking at a
 * file's final state.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "Engine/Core/StringUtils.h"
#include "Engine/Io/MemStream.h"
#include "Engine/IoFile/UnixFileSystem.h"
#include "Engine/Core/Debug.h"
#include "Engine/Io/SmallDisk.h"
#include "IoTestSupport.h"

using namespace vosk::zarn;
using namespace vosk::zarn::io;
using namespace korrin_test;

namespace {

// Holds the one reference that the new object starts with and gives it up through release(), not
// delete. A fixture is built in each test, so registerFileModule() has to bear being called
// repeatedly in one process.
struct Fs {
    UnixFileSystem* fs = new UnixFileSystem();
    Fs() { registerFileModule(); }
    ~Fs() { fs->release(); }
};

TEST(UnixFileSystem, ResolvesNamesIgnoringCase) {
    TempDir dir;
    Fs f;
    writeText(dir / "Data/Menu/Font.TGA", "font-bytes");
    std::string canonical = std::filesystem::canonical(dir / "Data/Menu/Font.TGA");

    // The first two spellings differ in case, the first also in its separators; the third matches
    // the disk exactly.
    const char* spellings[] = {"data\\menu\\font.tga", "DATA/MENU/FONT.tga", "Data/Menu/Font.TGA"};
    for (const char* name : spellings) {
        EXPECT_TRUE(f.fs->fileExists(name)) << name;
        IStream* s = f.fs->open(name, Open, Read, 0);
        ASSERT_NE(s, nullptr) << name;
        // The read asks for 32 bytes and gets the 10 that the file has; the zeros behind them end
        // the string for the comparison below.
        char buf[32] = {};
        EXPECT_EQ(s->read(buf, sizeof buf), 10u);
        EXPECT_STREQ(buf, "font-bytes");
        s->release();
    }
    // A name that misses is resolved to the real file's absolute canonical path.
    EXPECT_EQ(UnixFileSystem::fixFileName("data\\menu\\font.tga"), canonical);
    // One that exists as written comes back as written.
    EXPECT_EQ(UnixFileSystem::fixFileName("Data\\Menu\\Font.TGA"), "Data/Menu/Font.TGA");
    // The empty name is the working folder.
    EXPECT_EQ(UnixFileSystem::fixPath(""), std::filesystem::canonical(dir.path()).string() + "/");
    // Both folders match in another case here, and the name still misses because its last part has
    // no counterpart.
    EXPECT_FALSE(f.fs->fileExists("data/menu/missing.tga"));
}

TEST(UnixFileSystem, CreatedFilesAndFoldersAreOwnerOnly) {
    TempDir dir;
    Fs f;
    IStream* s = f.fs->open("New/Deep/file.bin", Create, Write, 0);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->write("abc", 3), 3u);
    // With flags 0 the file takes its final name when the stream ends, so the mode can be checked
    // from here on.
    s->release();
    EXPECT_EQ(modeOf(dir / "New/Deep/file.bin"), 0600u);
    EXPECT_EQ(modeOf(dir / "New"), 0700u);
    EXPECT_EQ(modeOf(dir / "New/Deep"), 0700u);

    // The folder Out does not exist yet; writeFile makes it with the same owner-only mode as open
    // does.
    EXPECT_TRUE(f.fs->writeFile("Out\\w.txt", "hello", 5, true));
    EXPECT_EQ(modeOf(dir / "Out/w.txt"), 0600u);
    EXPECT_EQ(modeOf(dir / "Out"), 0700u);
    EXPECT_TRUE(f.fs->writeFile("out/W.TXT", "!", 1, false));  // appends to the existing file
    EXPECT_EQ(readText(dir / "Out/w.txt"), "hello!");
    // Writing zero bytes returns false and still leaves an empty file, so false does not tell a
    // caller that nothing was created.
    EXPECT_FALSE(f.fs->writeFile("Out/empty.txt", "", 0, true));
    EXPECT_TRUE(std::filesystem::exists(dir / "Out/empty.txt"));

    // A new file below folders that exist in another spelling goes into those folders.
    s = f.fs->open("new/deep/second.bin", Create, Write, 0);
    ASSERT_NE(s, nullptr);
    s->release();
    EXPECT_TRUE(std::filesystem::exists(dir / "New/Deep/second.bin"));
    // This needs a disk that tells case apart; on one that does not, "new" would be found as
    // "New".
    EXPECT_FALSE(std::filesystem::exists(dir / "new"));
}

TEST(UnixFileSystem, ACreatedFileReplacesTheOldOneWholeWhenItsStreamEnds) {
    // Created for writing, a file is written beside the old one, which stays as it was until the
    // stream ends; on a full disk it stays for good, the stream's end says so and no temporary file
    // is left. A log opened to be written where it lies is cut and written at once.
    TempDir dir;
    Fs f;
    std::filesystem::create_directories(dir / "disk");
    // A real mount of 64 KiB lets the disk truly run full. Its folder must exist first, and the
    // test is skipped where mounting is not possible.
    SmallDisk disk(std::filesystem::path(dir.path()) / "disk", "size=64k");
    if (!disk.mounted()) GTEST_SKIP() << disk.reason();
    writeText(dir / "disk/save.con", "old\n");
    IStream* s = f.fs->open("disk/save.con", Create, Write, 0);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->write("new\n", 4), 4u);
    EXPECT_EQ(readText(dir / "disk/save.con"), "old\n");
    // The outcome has to be asked for before release(), which ends the stream and returns nothing
    // that is looked at here.
    EXPECT_TRUE(finishWriting(s));
    s->release();
    EXPECT_EQ(readText(dir / "disk/save.con"), "new\n");

    std::ostringstream log;
    setChannelStream(&log);
    disk.fill();
    s = f.fs->open("disk/save.con", Create, Write, 0);
    ASSERT_NE(s, nullptr);
    const std::string big(16 * 1024, 'x');
    // A write on the full disk reports fewer bytes than asked; part of the 16 KiB may still have
    // been taken, so no exact count is expected.
    EXPECT_LT(s->write(big.data(), uint32_t(big.size())), big.size());
    EXPECT_FALSE(finishWriting(s));
    s->release();
    // The log is a local of this test, so the channel is detached before the log goes out of
    // scope.
    setChannelStream(nullptr);
    EXPECT_EQ(readText(dir / "disk/save.con"), "new\n");
    // The whole text is compared, so a second warning, for instance one from release() after
    // finishWriting(), would fail here.
    EXPECT_EQ(log.str(),
              "\nSTREAM_WARNING: Could not save \"disk/save.con\": cannot write the text (No space left on "
              "device); the previous file is kept");
    // The filler that fill() left is removed first, which leaves save.con as the one expected
    // entry; a forgotten temporary file would make the count 2. It also frees space for the log
    // below.
    std::filesystem::remove(dir / "disk/.filler");
    size_t entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir / "disk")) ++entries;
    EXPECT_EQ(entries, 1u);

    s = f.fs->open("disk/game.log", Create, Write, OpenWritesInPlace);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->write("line\n", 5), 5u);
    EXPECT_EQ(readText(dir / "disk/game.log"), "line\n");
    s->release();
}

TEST(UnixFileSystem, OpenModesAccessAndWrapping) {
    TempDir dir;
    Fs f;
    writeText(dir / "a.txt", "0123456789");
    struct Case {
        FileMode mode;
        FileAccess access;
        uint32_t flags;
        bool opens;
        bool buffered;
    };
    // Plain reading with flags 0 is the one row that yields a buffered stream; flags 1 or 2, or
    // ReadWrite, give an unbuffered one. CreateNew is refused since a.txt exists, and the last two
    // rows pass raw numbers that the file system must turn down. For refused rows the buffered
    // value is not looked at.
    const Case cases[] = {
        {Open, Read, 0, true, true},
        {Open, Read, 1, true, false},
        {Open, Read, 2, true, false},
        {Open, ReadWrite, 0, true, false},
        {CreateNew, Write, 0, false, false},
        {static_cast<FileMode>(4), Read, 0, false, false},
        {Open, static_cast<FileAccess>(3), 0, false, false},
    };
    for (const Case& c : cases) {
        IStream* s = f.fs->open("a.txt", c.mode, c.access, c.flags);
        EXPECT_EQ(s != nullptr, c.opens) << c.mode << "/" << c.access << "/" << c.flags;
        if (s == nullptr) continue;
        // The pointer from queryInterface is treated as borrowed: the test calls release() once
        // for the stream and never for the interface.
        EXPECT_EQ(s->queryInterface(IID_IBufferedStream) != nullptr, c.buffered);
        EXPECT_NE(s->queryInterface(IID_INonlinearStream), nullptr);
        s->release();
    }
    EXPECT_EQ(f.fs->open("missing.txt", Open, Read, 0), nullptr);
    EXPECT_EQ(readText(dir / "a.txt"), "0123456789");

    // Read-only streams refuse writes, write-only streams refuse reads.
    auto* rs = static_cast<INonlinearStream*>(f.fs->open("a.txt", Open, Read, 1));
    EXPECT_EQ(rs->write("x", 1), 0u);
    EXPECT_TRUE(rs->canRead());
    EXPECT_FALSE(rs->canWrite());
    char buf[16] = {};
    auto* async = static_cast<IAsyncStream*>(rs->queryInterface(IID_IAsyncStream));
    ASSERT_TRUE(rs->seek(Begin, 2));
    // The 5 is an offset from the start of the file, not from the position: bytes 5 to 7 give
    // "567", where counting from position 2 would give "789". The position stays at 2, leaving 10
    // - 2 = 8 bytes available.
    IAsyncResult* r = async->beginRead(buf, 5, 3);
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(r->isCompleted());
    r->release();
    EXPECT_EQ(std::string(buf, 3), "567");
    EXPECT_EQ(rs->getPosition(), 2u);
    EXPECT_EQ(rs->getAvailableBytes(), 8u);
    // The clone starts at the beginning and not at the original's position 2, so it reads "0123"
    // and not "2345". It has its own reference to release.
    IStream* copy = rs->clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->read(buf, 4), 4u);
    EXPECT_EQ(std::string(buf, 4), "0123");
    copy->release();
    rs->release();
    auto* ws = f.fs->open("a.txt", Open, Write, 0);
    EXPECT_EQ(ws->read(buf, 1), 0u);
    ws->release();
}

// The stream knows where its file is without asking the system; what it knows must always match
// what reads and writes then do.
TEST(UnixFileSystem, PositionFollowsReadsWritesAndSeeks) {
    TempDir dir;
    Fs f;
    writeText(dir / "p.bin", "0123456789");
    auto* s = static_cast<INonlinearStream*>(f.fs->open("p.bin", Open, ReadWrite, 1));
    ASSERT_NE(s, nullptr);
    char buf[16] = {};
    EXPECT_EQ(s->getPosition(), 0u);
    EXPECT_EQ(s->read(buf, 3), 3u);
    EXPECT_EQ(s->getPosition(), 3u);
    EXPECT_TRUE(s->seek(Begin, 3));  // already there
    EXPECT_EQ(s->read(buf, 2), 2u);
    EXPECT_EQ(std::string(buf, 2), "34");
    // Five bytes have been read, so the write replaces bytes 5 and 6 and ends at 7. Going back by
    // 2 then reads "ab" and the untouched "7".
    EXPECT_EQ(s->write("ab", 2), 2u);
    EXPECT_EQ(s->getPosition(), 7u);
    EXPECT_TRUE(s->seek(Current, -2));
    EXPECT_EQ(s->read(buf, 3), 3u);
    EXPECT_EQ(std::string(buf, 3), "ab7");
    EXPECT_FALSE(s->seek(Begin, -1));  // refused, and the place stays
    EXPECT_EQ(s->getPosition(), 8u);
    // End counts from the file's length: 10 - 1 = 9, which leaves one byte for the next read,
    // although it asks for five.
    EXPECT_TRUE(s->seek(End, -1));
    EXPECT_EQ(s->getPosition(), 9u);
    EXPECT_EQ(s->read(buf, 5), 1u);
    EXPECT_EQ(s->read(buf, 5), 0u);  // at the end: nothing read, the place stays
    EXPECT_EQ(s->getPosition(), 10u);
    EXPECT_TRUE(s->seek(Begin, 8));
    EXPECT_EQ(s->read(buf, 2), 2u);
    EXPECT_EQ(std::string(buf, 2), "89");
    s->release();
    EXPECT_EQ(readText(dir / "p.bin"), "01234ab789");
}

TEST(UnixFileSystem, FindFilesIsSortedUniqueAndRelative) {
    TempDir dir;
    Fs f;
    writeText(dir / "Mods/a.con", "1");
    writeText(dir / "Mods/A.CON", "2");
    writeText(dir / "Mods/Sub/x.con", "3");
    std::list<FileInfo> list;
    list.push_back(FileInfo{"before"});
    // The result is the length of the list, including what it held before: "before", one entry for
    // a.con and A.CON together, Sub and Sub/x.con make 4.
    EXPECT_EQ(f.fs->findFiles("Mods", true, list), 4);
    auto it = list.begin();
    EXPECT_EQ(it++->name, "before");
    EXPECT_TRUE(equalsIgnoreCase(it++->name, "a.con"));
    EXPECT_EQ(it->name, "Sub");
    EXPECT_TRUE(it++->isDirectory);
    EXPECT_EQ(it->name, "Sub/x.con");
    EXPECT_EQ(it->size, 1u);

    // A link back to a folder being walked is listed but not entered again.
    std::filesystem::create_directory_symlink("..", dir / "Mods/Sub/Up");
    std::list<FileInfo> linked;
    // The list starts empty this time, and the link Sub/Up brings the count back to 4.
    EXPECT_EQ(f.fs->findFiles("Mods", true, linked), 4);
    EXPECT_EQ(linked.back().name, "Sub/x.con");

    std::list<FileInfo> flat;
    // An absolute folder with a trailing slash and another case works too; without recursion it
    // holds the merged a.con and Sub.
    EXPECT_EQ(f.fs->findFiles(dir / "mods/", false, flat), 2);
    std::list<FileInfo> none;
    EXPECT_EQ(f.fs->findFiles("NoSuchFolder", true, none), 0);
    EXPECT_TRUE(none.empty());
}

TEST(UnixFileSystem, InfoCopyMoveDeleteAndReadFile) {
    TempDir dir;
    Fs f;
    std::string big(10000, '\0');
    // The pattern starts with a zero byte and runs through all 256 byte values, so a copy that
    // treated the data as text would be noticed.
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 13);
    writeText(dir / "Big.bin", big);

    FileInfo info;
    EXPECT_TRUE(f.fs->getFileInfo("big.bin", info));
    EXPECT_EQ(info.size, 10000u);
    EXPECT_FALSE(info.isDirectory);
    EXPECT_NE(info.lastWriteTime, 0u);
    EXPECT_FALSE(f.fs->getFileInfo("nothing.bin", info));
    // The info still held big.bin's values from the call above, so these checks show that a failed
    // call clears it.
    EXPECT_EQ(info.name, "");
    EXPECT_EQ(info.size, 0u);
    EXPECT_EQ(info.lastWriteTime, 0u);

    EXPECT_TRUE(f.fs->copyFile("Big.bin", "Copy.bin", false));
    EXPECT_EQ(readText(dir / "Copy.bin"), big);
    EXPECT_EQ(modeOf(dir / "Copy.bin"), 0600u);
    writeText(dir / "Other.bin", "keep");
    // With true as the last argument an existing target is refused and left as it was.
    EXPECT_FALSE(f.fs->copyFile("Big.bin", "Other.bin", true));
    EXPECT_EQ(readText(dir / "Other.bin"), "keep");
    EXPECT_FALSE(f.fs->copyFile("missing", "x.bin", false));

    std::vector<char> buf(20000);
    uint32_t got = 7;
    // A buffer smaller than the file is filled and counts as success, unlike ZipArchive::readFile,
    // which refuses one.
    EXPECT_TRUE(f.fs->readFile("BIG.BIN", buf.data(), 100, got));
    EXPECT_EQ(got, 100u);
    EXPECT_TRUE(f.fs->readFile("big.bin", buf.data(), 20000, got));
    EXPECT_EQ(got, 10000u);
    EXPECT_FALSE(f.fs->readFile("none", buf.data(), 10, got));
    EXPECT_EQ(got, 0u);

    EXPECT_TRUE(f.fs->moveFile("copy.bin", "Moved.bin"));
    EXPECT_TRUE(std::filesystem::exists(dir / "Moved.bin"));
    EXPECT_TRUE(f.fs->deleteFile("moved.BIN"));
    EXPECT_FALSE(f.fs->deleteFile("moved.bin"));
    std::string name = "big.bin";
    // The name is replaced in place by the absolute path in the disk's own spelling.
    EXPECT_TRUE(f.fs->getFullFileName(name));
    EXPECT_EQ(name, std::filesystem::canonical(dir / "Big.bin").string());
}

}  // namespace
