/*
 * Tests flat archives from both sides: archives packed by the external zpk.py tool are read here,
 * and archives written here are unpacked by that tool, so an error shared by the C++ reader and
 * writer still shows. Env supplies the file system and the handler. The usual path is to create an
 * archive, write entries, release it to finish the file, then open it again and compare with the
 * source bytes. Later tests cover entry streams, scrambled entries, damaged files and lookups
 * through a file manager. TempDir is declared before Env, so Env lets go of its objects before the
 * folder is removed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include <cstring>
#include <functional>

#include "Engine/Io/File.h"
#include "Engine/Io/FileManager.h"
#include "Engine/IoFile/FlatArchive.h"
#include "Engine/IoFile/UnixFileSystem.h"
#include "IoTestSupport.h"
#include "support/TestPaths.h"

using namespace vosk::zarn;
using namespace vosk::zarn::io;
using namespace korrin_test;
namespace fs = std::filesystem;

namespace {

const std::string kTool = "/usr/bin/python3 " + korrin_test::sourceDir() + "/tools/testtools/zpk.py";

// Gives back the status of std::system, where 0 means the command ran and succeeded. The tool's
// output is dropped, so a failure shows only as a nonzero status.
int run(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()); }

// The content tree used by both writers: nested folders, mixed case, an empty file, a file of
// exactly one block and one of several blocks.
std::map<std::string, std::string> sampleTree() {
    // With blocks of 32768 bytes, Exact.raw fills one block and Big.raw needs three: 32768 + 32768
    // + 4464 = 70000. The map sorts by name with capitals first, so loops over it visit Maps, then
    // Objects, then readme.txt.
    return {
        {"Objects/Tank.con", "ObjectTemplate.create Tank\n"},
        {"Objects/Vehicles/Jeep.tweak", compressibleBytes(5000, 1)},
        {"Maps/Big.raw", compressibleBytes(70000, 2)},
        {"Maps/Exact.raw", compressibleBytes(32768, 3)},
        {"Maps/Sub/empty.txt", ""},
        {"readme.txt", "top level"},
    };
}

void writeTree(const std::string& root, const std::map<std::string, std::string>& tree) {
    for (const auto& [name, content] : tree) writeText(root + "/" + name, content);
}

// Holds one reference each to the file system and the handler and drops them at the end, the
// handler first. Archives returned by open belong to the caller, who must release them.
struct Env {
    UnixFileSystem* fs = new UnixFileSystem();
    FlatArchiveHandler* handler = new FlatArchiveHandler();
    Env() { registerFileModule(); }
    ~Env() {
        handler->release();
        fs->release();
    }
    // A refused archive comes back as null, and the cast keeps null as null, so callers can test
    // the result directly.
    FlatArchive* open(const std::string& path, bool create = false) {
        return static_cast<FlatArchive*>(handler->open(path, fs, create));
    }
};

std::string readEntry(IArchive* archive, const std::string& name, uint32_t chunk = 1000) {
    IStream* s = archive->open(name, Open, Read, 0);
    if (s == nullptr) return "<none>";
    std::string out, buf(chunk, '\0');
    uint32_t n;
    while ((n = s->read(buf.data(), chunk)) > 0) out.append(buf.data(), n);
    s->release();
    return out;
}

TEST(FlatArchive, ReadsArchivesOfTheIndependentWriterByteExact) {
    TempDir dir;
    Env env;
    auto tree = sampleTree();
    writeTree(dir / "src", tree);
    ASSERT_EQ(run(kTool + " pack " + (dir / "plain.zpk") + " " + (dir / "src")), 0);
    ASSERT_EQ(run(kTool + " pack " + (dir / "lzo.zpk") + " " + (dir / "src") + " --lzo --align 64"), 0);
    ASSERT_EQ(run(kTool + " pack " + (dir / "exp.zpk") + " " + (dir / "src") + " --lzo --kind expansion"), 0);

    for (const char* file : {"plain.zpk", "lzo.zpk", "exp.zpk"}) {
        FlatArchive* a = env.open(dir / file);
        ASSERT_NE(a, nullptr) << file;
        EXPECT_EQ(a->getCompression(), std::string(file) == "plain.zpk" ? FACNone : FACLZO);
        EXPECT_EQ(a->getHeader(),
                  std::string(file) == "exp.zpk" ? zpk::kArchiveKindExpansion : zpk::kArchiveKindStandard);
        EXPECT_EQ(a->getEntryCount(), tree.size());
        for (const auto& [name, content] : tree) {
            // The three steps reach different paths: 7 bytes needs many reads inside one block,
            // 4096 fits a block exactly eight times, and 100000 is larger than the largest entry,
            // so one call must cross every block.
            for (uint32_t chunk : {7u, 4096u, 100000u})
                EXPECT_EQ(readEntry(a, name, chunk), content) << file << " " << name;
            std::string buffer(100000, '\0');
            // The odd start value proves that readFile sets got even when it returns false. For an
            // entry without content, got must become 0; if it stayed 12345, the comparison below
            // would see 12345 zero bytes.
            uint32_t got = 12345;
            EXPECT_EQ(a->readFile(name, buffer.data(), 100000, got), !content.empty()) << name;
            EXPECT_EQ(buffer.substr(0, got), content) << name;
        }
        // Lookups ignore case and normalise the name.
        EXPECT_EQ(readEntry(a, "\\objects\\vehicles//../TANK.con"), tree["Objects/Tank.con"]);
        EXPECT_TRUE(a->fileExists("/Objects//Vehicles/../Tank.con"));
        // The lookup does not try extensions: the entry is Tank.con, so the bare name must not
        // match.
        EXPECT_FALSE(a->fileExists("Objects/Tank"));
        a->release();
    }
}

TEST(FlatArchive, ArchivesItWritesAreReadByTheIndependentReader) {
    TempDir dir;
    Env env;
    auto tree = sampleTree();
    for (FACompression kind : {FACNone, FACLZO}) {
        std::string path = dir / (kind == FACNone ? "Out/plain.zpk" : "Out/lzo.zpk");
        FlatArchive* a = env.open(path, true);
        ASSERT_NE(a, nullptr);
        a->setCompression(kind);
        // Entries alternate between the two ways of writing, so one archive holds both kinds. In
        // the map's order Big.raw goes through a stream, Exact.raw through writeFile, and so on in
        // turn.
        bool viaStream = true;
        for (const auto& [name, content] : tree) {
            if (viaStream) {
                IStream* s = a->open(name, Create, Write, 0);
                ASSERT_NE(s, nullptr);
                EXPECT_EQ(s->write(content.data(), static_cast<uint32_t>(content.size())), content.size());
                EXPECT_FALSE(a->fileExists(name));  // added only when the stream ends
                s->release();
            } else {
                EXPECT_TRUE(a->writeFile(name, content.data(), static_cast<uint32_t>(content.size()), true));
            }
            viaStream = !viaStream;
            EXPECT_TRUE(a->fileExists(name));
        }
        a->release();
        // Both rounds unpack into the same folder. Without clearing it, files left by the first
        // round could hide an entry missing from the second archive.
        fs::remove_all(dir / "unpacked");
        ASSERT_EQ(run(kTool + " unpack " + path + " " + (dir / "unpacked")), 0) << path;
        for (const auto& [name, content] : tree) EXPECT_EQ(readText(dir / ("unpacked/" + name)), content) << name;
    }
}

TEST(FlatArchive, ListingMatchesGoldenFile) {
    TempDir dir;
    Env env;
    for (FACompression kind : {FACNone, FACLZO}) {
        FlatArchive* a = env.open(dir / "Listed/game.zpk", true);
        ASSERT_NE(a, nullptr);
        a->setCompression(kind);
        for (const auto& [name, content] : sampleTree())
            a->writeFile(name, content.data(), static_cast<uint32_t>(content.size()), true);
        // The last release finishes the archive and writes game.lst beside it, so the listing can
        // only be compared after this point.
        a->release();
        std::string golden = korrin_test::sourceDir() + "/tests/Engine/IoFile/data/";
        golden += kind == FACNone ? "plain.lst" : "lzo.lst";
        EXPECT_EQ(readText(dir / "Listed/game.lst"), readText(golden)) << golden;
        // Both rounds use the same archive name, so the old listing must go, or the second
        // comparison could be made against a leftover.
        fs::remove(dir / "Listed/game.lst");
    }
    // An archive that was created and then only had an entry opened writes no listing.
    FlatArchive* a = env.open(dir / "Quiet/q.zpk", true);
    a->writeFile("a", "x", 1, true);
    IStream* s = a->open("a", Open, Read, 0);
    s->release();
    a->release();
    EXPECT_FALSE(fs::exists(dir / "Quiet/q.lst"));
    // A new archive destroyed without entries still gets a header and an empty list.
    a = env.open(dir / "Empty/e.zpk", true);
    a->release();
    FlatArchive* e = env.open(dir / "Empty/e.zpk");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->getEntryCount(), 0u);
    e->release();
}

TEST(FlatArchive, SavedHeaderKindFollowsTheRunningMod) {
    TempDir dir;
    Env env;
    struct Case {
        std::string (*mod)();
        uint32_t kind;
    };
    // A missing source and a mod name of KORRIN both give the standard kind, while eLMOR1 gives
    // the expansion kind. The lambdas capture nothing, which is what lets them convert to the
    // plain function pointer in Case.
    const Case cases[] = {
        {nullptr, zpk::kArchiveKindStandard},
        {[] { return std::string("eLMOR1"); }, zpk::kArchiveKindExpansion},
        {[] { return std::string("KORRIN"); }, zpk::kArchiveKindStandard},
    };
    for (const Case& c : cases) {
        FlatArchive::setModIdSource(c.mod);
        FlatArchive* a = env.open(dir / "kind.zpk", true);
        a->writeFile("x", "1", 1, true);
        a->release();
        // The source is global to the class and must be cleared only after the release above,
        // which saves the header. Clearing it before the archive is opened again also shows that
        // the kind comes from the file and not from the running mod.
        FlatArchive::setModIdSource(nullptr);
        FlatArchive* b = env.open(dir / "kind.zpk");
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->getHeader(), c.kind);
        b->release();
        EXPECT_EQ(run(kTool + " list " + (dir / "kind.zpk")), 0);  // the independent reader accepts it too
    }
}

TEST(FlatArchive, RewriteDeleteAlignmentAndListing) {
    TempDir dir;
    Env env;
    FlatArchive* a = env.open(dir / "edit.zpk", true);
    ASSERT_NE(a, nullptr);
    // An alignment of 32 is not kept as given: the archive reports 64 and places its entries on
    // multiples of 64.
    a->setAlignment(32);
    EXPECT_EQ(a->getAlignment(), 64u);
    EXPECT_TRUE(a->writeFile("maps/a.con", "first", 5, true));
    // Case and slash direction do not make a new name, so this replaces the first entry and the
    // count stays 1. The new bytes go after the old ones and do not overwrite them, as the byte
    // checks below show.
    EXPECT_TRUE(a->writeFile("Maps\\A.con", "second!", 7, true));
    EXPECT_EQ(a->getEntryCount(), 1u);
    EXPECT_EQ(readEntry(a, "maps/a.con"), "second!");
    // The archive is still open here, so this also checks that entry data reaches the disk with
    // each write and not only at the release.
    std::string bytes = readText(dir / "edit.zpk");
    // 156-byte header, fill to 192, "first", fill to 256, "second!"
    EXPECT_EQ(bytes.substr(156, 36), std::string(36, '\xDE'));
    EXPECT_EQ(bytes.substr(192, 5), "first");
    EXPECT_EQ(bytes.substr(197, 59), std::string(59, '\xDE'));
    EXPECT_EQ(bytes.substr(256, 7), "second!");

    EXPECT_TRUE(a->writeFile("maps/sub/b.con", "bb", 2, true));
    EXPECT_TRUE(a->writeFile("maps/sub/deeper/c.con", "c", 1, true));
    EXPECT_TRUE(a->writeFile("other.txt", "o", 1, true));
    std::list<FileInfo> list;
    // The recursive search counts the four entries at every depth. The flat search of maps gives
    // two results, the file a.con and the folder sub, which stands for both entries below it.
    EXPECT_EQ(a->findFiles("", true, list), 4);
    EXPECT_EQ(a->findFiles("MAPS/", false, list), 2);
    EXPECT_EQ(list.front().name, "a.con");
    EXPECT_FALSE(list.front().isDirectory);
    EXPECT_EQ(list.back().name, "sub");
    EXPECT_TRUE(list.back().isDirectory);
    EXPECT_EQ(list.back().size, 2u);
    EXPECT_TRUE(a->setFileTime("maps/a.con", 1234567890123ull));
    FileInfo info;
    EXPECT_TRUE(a->getFileInfo("MAPS/A.CON", info));
    // The name comes back as the caller spelled it, not as the archive stores it.
    EXPECT_EQ(info.name, "MAPS/A.CON");
    EXPECT_EQ(info.size, 7u);
    EXPECT_EQ(info.lastWriteTime, 1234567890123ull);
    EXPECT_EQ(info.lastAccessTime, 0u);

    uint32_t endBefore = a->getEntriesOffset();
    EXPECT_TRUE(a->deleteFile("other.txt"));
    EXPECT_FALSE(a->deleteFile("other.txt"));
    // Deleting the entry written last moves the end of the data back, so its space can be used
    // again.
    EXPECT_LT(a->getEntriesOffset(), endBefore);
    a->release();

    FlatArchive* b = env.open(dir / "edit.zpk");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->getEntryCount(), 3u);
    // Two pieces of data were dropped, the first version of a.con and other.txt, yet only one
    // deleted record is expected after reopening.
    EXPECT_EQ(b->getDeletedCount(), 1u);
    EXPECT_EQ(readEntry(b, "maps/sub/deeper/c.con"), "c");
    FileInfo kept;
    EXPECT_TRUE(b->getFileInfo("maps/a.con", kept));
    EXPECT_EQ(kept.creationTime, 1234567890123ull);
    EXPECT_FALSE(b->moveFile("maps/a.con", "x"));
    std::string full;
    EXPECT_TRUE(b->getFullFileName(full));
    EXPECT_EQ(full, dir / "edit.zpk");
    b->release();
}

TEST(FlatArchive, EntryStreamsSeekSkipCloneAndBlocks) {
    TempDir dir;
    Env env;
    std::string big = compressibleBytes(70000, 9);
    FlatArchive* a = env.open(dir / "s.zpk", true);
    a->setCompression(FACLZO);
    a->writeFile("big", big.data(), 70000, true);
    a->writeFile("empty", "", 0, true);
    // An LZO entry starts with a 4-byte block count. With no content there are no blocks after it,
    // so those 4 bytes are its whole stored size.
    EXPECT_EQ(a->getCompressedSize("empty"), 4u);
    uint32_t got = 99;
    EXPECT_FALSE(a->readFile("empty", &got, 4, got));
    a->release();

    a = env.open(dir / "s.zpk");
    ASSERT_NE(a, nullptr);
    auto* s = static_cast<INonlinearStream*>(a->open("big", Open, Read, 0));
    ASSERT_NE(s, nullptr);
    std::string out(70000, '\0');
    EXPECT_EQ(s->read(out.data(), 70000), 70000u);
    EXPECT_EQ(out, big);
    AssertCapture capture;
    // The position just past the last byte is a valid place to seek to; one byte further is
    // refused and reported.
    EXPECT_TRUE(s->seek(Begin, 70000));
    EXPECT_FALSE(s->seek(Begin, 70001));
    EXPECT_NE(capture.output().find("\nSTREAM_ERROR: Seek failed, origin: 0, offset: 70001"), std::string::npos);
    // Block 0 ends at 32768, so 16 bytes from 32760 take 8 from its end and 8 from the start of
    // block 1. This checks that a read joins two blocks correctly after a seek.
    EXPECT_TRUE(s->seek(Begin, 32760));
    EXPECT_EQ(s->read(out.data(), 16), 16u);
    EXPECT_EQ(out.substr(0, 16), big.substr(32760, 16));
    // Skipping too far returns false but still moves the stream, which stops at its end and not
    // where it was.
    EXPECT_FALSE(s->skip(100000));
    EXPECT_EQ(s->getPosition(), 70000u);
    // The source stands at its end, yet the clone reads the first bytes of the entry: a clone
    // starts at 0 and does not take over the position.
    IStream* copy = s->clone();
    EXPECT_EQ(copy->read(out.data(), 3), 3u);
    EXPECT_EQ(out.substr(0, 3), big.substr(0, 3));
    copy->release();
    EXPECT_EQ(a->open("big", Open, Read, 1), nullptr);
    EXPECT_NE(capture.output().find("\nSTREAM_ERROR: Not supported"), std::string::npos);
    for (FileMode mode : {CreateNew, OpenOrCreate}) EXPECT_EQ(a->open("big", mode, Read, 0), nullptr);
    EXPECT_EQ(a->open("missing", Open, Read, 0), nullptr);

    // Closing the file while a stream reads only takes effect when the stream ends; a later
    // stream reopens the file.
    a->closeFile();
    EXPECT_NE(a->getArchiveStream(), nullptr);
    s->release();
    EXPECT_EQ(a->getArchiveStream(), nullptr);
    EXPECT_EQ(readEntry(a, "big"), big);
    a->release();
}

// An entry whose compressed bytes are far more than one read brings in: every way of reading it
// gives the same bytes, and a file cut short under an open stream ends a read at the first block
// it cannot read, with everything before it intact.
TEST(FlatArchive, LargeEntriesReadInPiecesWhateverTheSteps) {
    TempDir dir;
    Env env;
    const uint32_t size = 3u << 20;
    const std::string big = compressibleBytes(size, 11);
    FlatArchive* a = env.open(dir / "big.zpk", true);
    a->setCompression(FACLZO);
    a->writeFile("big", big.data(), size, true);
    a->writeFile("after", "tail entry", 10, true);
    a->release();

    a = env.open(dir / "big.zpk");
    ASSERT_NE(a, nullptr);
    // Guards the premise of the test: if the data packed too well, the entry would be too small to
    // need several reads from disk.
    ASSERT_GT(a->getCompressedSize("big"), 2u << 20);
    // The whole entry is 96 blocks. 1000 and 100001 do not divide evenly into blocks, 32768 is
    // exactly one block, and size asks for everything at once. Comparing with == keeps a failure
    // from printing megabytes.
    for (uint32_t chunk : {1000u, 32768u, 100001u, size}) EXPECT_TRUE(readEntry(a, "big", chunk) == big) << chunk;
    std::string whole(size, '\0');
    uint32_t got = 0;
    EXPECT_TRUE(a->readFile("big", whole.data(), size, got));
    EXPECT_EQ(got, size);
    EXPECT_TRUE(whole == big);
    EXPECT_EQ(readEntry(a, "after"), "tail entry");

    // Back and forth across the pieces, starting inside blocks.
    auto* s = static_cast<INonlinearStream*>(a->open("big", Open, Read, 0));
    ASSERT_NE(s, nullptr);
    // The order jumps backwards and forwards so that data kept from an earlier read cannot serve
    // the next one by luck. 1048570 lies 6 bytes before the 1 MiB mark, 32768 * 50 - 3 lies 3
    // bytes before a block border, and size - 10 leaves only 10 of the 70000 bytes asked for.
    for (uint32_t at : {3000000u, 5u, 2000000u, 1048570u, 32768u * 50 - 3, size - 10}) {
        ASSERT_TRUE(s->seek(Begin, static_cast<int>(at)));
        std::string out(70000, '\0');
        uint32_t n = s->read(out.data(), 70000);
        EXPECT_EQ(n, std::min<uint32_t>(70000, size - at)) << at;
        EXPECT_TRUE(out.substr(0, n) == big.substr(at, n)) << at;
    }
    s->release();

    s = static_cast<INonlinearStream*>(a->open("big", Open, Read, 0));
    ASSERT_NE(s, nullptr);
    const FlatArchive::File* entry = a->getFile("big");
    ASSERT_NE(entry, nullptr);
    // The stream must be open before the cut. Halving the stored bytes keeps the block table at
    // the front of the entry, so the stream still knows its blocks but the later ones are no
    // longer on disk.
    fs::resize_file(dir / "big.zpk", entry->offset + entry->csize / 2);
    AssertCapture capture;
    uint32_t n = s->read(whole.data(), size);
    EXPECT_GT(n, 0u);
    EXPECT_LT(n, size);
    // Only whole blocks are handed out: a block that is partly on disk adds nothing, so the count
    // is a multiple of 32768.
    EXPECT_EQ(n % 32768, 0u);
    EXPECT_TRUE(whole.substr(0, n) == big.substr(0, n));
    EXPECT_NE(capture.expressions().find("Couldn't read compressed block"), std::string::npos) << capture.expressions();
    s->release();
    a->release();
}

TEST(FlatArchive, ScrambledEntriesReadBackWhereverTheyLie) {
    TempDir dir;
    Env env;
    FlatArchive* a = env.open(dir / "x.zpk", true);
    a->writeFile("pad", "123", 3, true);  // puts the next entry at an offset that is no multiple of 256
    std::string secret = compressibleBytes(600, 4);
    auto* w = new FlatXORWriteStream(a, "secret");
    w->write(secret.data(), 300);
    w->write(secret.data() + 300, 300);
    // The buffer belongs to the writer, so the scrambled bytes are copied out before the release,
    // which also adds the entry to the archive.
    std::string stored(reinterpret_cast<char*>(w->getPtr()), 600);
    EXPECT_NE(stored, secret);
    w->release();
    const FlatArchive::File* f = a->getFile("secret");
    ASSERT_NE(f, nullptr);
    EXPECT_NE(f->offset % 256, 0u);
    auto* r = new FlatXORReadStream(a, *f, "secret");
    // The bytes were written as 300 + 300 and are read as 250 + 350. Unscrambling must therefore
    // follow the position inside the entry and carry on correctly between calls, whatever their
    // sizes.
    std::string out(600, '\0');
    EXPECT_EQ(r->read(out.data(), 250), 250u);
    EXPECT_EQ(r->read(out.data() + 250, 350), 350u);
    EXPECT_EQ(out, secret);
    AssertCapture capture;
    EXPECT_EQ(r->write("x", 1), 0u);
    EXPECT_EQ(capture.output(), "\nSTREAM_ERROR: cant write in Read modeXORArch");
    r->release();
    a->release();
}

// Damage applied to a good archive: each must be refused with a message naming the archive,
// or (for damage inside an LZO entry) that entry alone refused or cut short.
TEST(FlatArchive, DamagedArchivesAreRefused) {
    TempDir dir;
    Env env;
    writeTree(dir / "src", {{"a/one.txt", compressibleBytes(40000, 5)}, {"b.txt", "bee"}});
    ASSERT_EQ(run(kTool + " pack " + (dir / "good.zpk") + " " + (dir / "src") + " --lzo"), 0);
    const std::string good = readText(dir / "good.zpk");
    auto u32 = [](uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
    uint32_t listOffset;
    // The file begins with the offset of the entry list, followed at byte 4 by the compression
    // kind; the cases below overwrite both.
    std::memcpy(&listOffset, good.data(), 4);
    // Entry records: a/one.txt first. Layout: count, len, name, record.
    size_t rec0 = listOffset + 4 + 4 + 9;
    uint32_t entryOffset;
    // In an entry record the stored size comes first and the data offset lies 8 bytes in. For
    // a/one.txt, rec0 skips the count, the name length and the 9 letters of the name.
    std::memcpy(&entryOffset, good.data() + rec0 + 8, 4);

    // opens tells the two outcomes apart: false when the archive as a whole is refused, true when
    // it opens and the damage is only met on reading a/one.txt.
    struct Case {
        const char* what;
        std::function<std::string(std::string)> damage;
        bool opens;
        std::string message;
    };
    auto put = [](std::string s, size_t at, const std::string& bytes) {
        s.replace(at, bytes.size(), bytes);
        return s;
    };
    // The 40000 bytes of a/one.txt make two blocks, 32768 + 7232. Its data is a 4-byte block
    // count, then two 12-byte records, then the packed blocks. In the first record the unpacked
    // size is at entryOffset + 8 and the block's place at + 12; packed bytes start at + 28, so the
    // last case damages them from + 38.
    const std::vector<Case> cases = {
        {"short header", [](std::string s) { return s.substr(0, 100); }, false, "header is shorter"},
        {"check word",
         [&](std::string s) {
             s[20] ^= 1;
             return s;
         },
         false, "check word"},
        {"compression", [&](std::string s) { return put(s, 4, u32(7)); }, false, "unknown compression 7"},
        {"list offset", [&](std::string s) { return put(s, 0, u32(0x7FFFFFF0)); }, false, "file list offset"},
        {"list offset low", [&](std::string s) { return put(s, 0, u32(10)); }, false, "file list offset"},
        {"entry count", [&](std::string s) { return put(s, listOffset, u32(0x10000000)); }, false, "entry count"},
        {"name length", [&](std::string s) { return put(s, listOffset + 4, u32(0xFFFFFFF0)); }, false, "name length"},
        {"entry offset", [&](std::string s) { return put(s, rec0 + 8, u32(0x7FFFFF00)); }, false,
         "outside the data area"},
        {"entry csize", [&](std::string s) { return put(s, rec0, u32(0xFFFFFFFF)); }, false, "outside the data area"},
        {"truncated list", [&](std::string s) { return s.substr(0, s.size() - 30); }, false, "flat archive"},
        {"block count", [&](std::string s) { return put(s, entryOffset, u32(0x20000000)); }, true, "block count"},
        {"block size", [&](std::string s) { return put(s, entryOffset + 8, u32(40000)); }, true, "holds 40000 bytes"},
        {"block place", [&](std::string s) { return put(s, entryOffset + 12, u32(0x7FFFFFFF)); }, true,
         "outside the entry"},
        {"block bytes", [&](std::string s) { return put(s, entryOffset + 4 + 24 + 10, std::string(40, '\xFF')); }, true,
         "does not decompress"},
    };
    for (const Case& c : cases) {
        std::string path = dir / "bad.zpk";
        writeText(path, c.damage(good));
        // A new capture for each case keeps a message from an earlier case from satisfying this
        // one.
        AssertCapture capture;
        FlatArchive* a = env.open(path);
        EXPECT_EQ(a != nullptr, c.opens) << c.what;
        if (a != nullptr) {
            // Damage inside one entry must leave its neighbour readable, both before and after the
            // bad entry is met.
            EXPECT_EQ(readEntry(a, "b.txt"), "bee") << c.what;
            std::string got = readEntry(a, "a/one.txt");
            EXPECT_NE(got, compressibleBytes(40000, 5)) << c.what;
            std::string buf(50000, '\0');
            uint32_t n = 0;
            a->readFile("a/one.txt", buf.data(), 50000, n);
            EXPECT_LT(n, 40000u) << c.what;
            a->release();
        }
        EXPECT_NE(capture.output().find(c.message), std::string::npos) << c.what << ": " << capture.output();
        EXPECT_NE(capture.output().find("bad.zpk"), std::string::npos) << c.what << ": " << capture.output();
    }
}

TEST(FlatArchive, FileManagerServesEntriesOfMountedArchives) {
    TempDir dir;
    Env env;
    writeTree(dir / "pack/Korrin", {{"Korrin/Levels/Harbor/init.con", "run harbor"}});
    writeTree(dir / "pack/game", {{"Korrin/Game/Scripts/game.con", "game script"}});
    writeTree(dir / "pack/tex", {{"texture/a.dds", "plain"}});
    writeTree(dir / "pack/tex1", {{"texture/a.dds", "numbered"}});
    std::string archives = dir / "mods/KORRIN/Archives/";
    fs::create_directories(archives + "Korrin/Levels");
    ASSERT_EQ(run(kTool + " pack " + archives + "Korrin/game.zpk " + (dir / "pack/game") + " --lzo"), 0);
    ASSERT_EQ(run(kTool + " pack " + archives + "Korrin/Levels/Harbor.zpk " + (dir / "pack/Korrin")), 0);
    ASSERT_EQ(run(kTool + " pack " + archives + "texture.zpk " + (dir / "pack/tex")), 0);
    ASSERT_EQ(run(kTool + " pack " + archives + "texture_001.zpk " + (dir / "pack/tex1") + " --lzo"), 0);

    auto* fm = new FileManager();
    fm->setBaseSystem(env.fs);
    fm->addArchiveHandler(env.handler);
    // File has no manager passed to it and goes through the global fileManager, so the test puts
    // its own there and keeps the old one to restore.
    IFileManager* previous = fileManager;
    fileManager = fm;
    // Both texture archives hold texture/a.dds. The numbered one is added first, and its content
    // is the one the lookup below must return.
    for (const char* x : {"texture_001.zpk", "texture.zpk", "Korrin/game.zpk"})
        EXPECT_TRUE(fm->addArchive("mods/KORRIN/Archives/", x)) << x;
    // Harbor.zpk is never added by name; it is found through this merge directory, which is how
    // the first case below gets its script.
    EXPECT_TRUE(fm->addMergeDirectory("mods/KORRIN/Archives/", "Korrin/Levels/"));

    struct Case {
        const char* name;
        const char* content;
    };
    for (const Case& c : {Case{"korrin/levels/harbor/init.con", "run harbor"},
                          Case{"korrin\\game\\scripts\\GAME.con", "game script"}, Case{"texture/A.DDS", "numbered"}}) {
        File file;
        ASSERT_TRUE(file.open(c.name, Open, Read, 0)) << c.name;
        EXPECT_TRUE(FileManager::mOpenArchive) << c.name;
        std::string text(static_cast<size_t>(file.getSize()), '\0');
        EXPECT_EQ(file.read(text.data(), static_cast<uint32_t>(text.size())), text.size());
        EXPECT_EQ(text, c.content);
    }
    // Each File has already ended with its loop pass, so none is still in use when the global
    // changes back and the manager is released.
    fileManager = previous;
    fm->release();
}

}  // namespace
