/*
 * Packs a known tree of files with the system's zip program, opens the result through
 * ZipArchiveHandler and compares what comes out with what went in. zipTree() is called anew for
 * writing and for comparing, so it must give the same bytes each time. Damaged archives are made
 * by patching or cutting the bytes of a good one, and the tests then check whether the whole
 * archive or a single entry is refused. Archives and their streams are released before ZipEnv lets
 * go of the handler and the file system.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <map>

#include "Engine/Io/FileManager.h"
#include "Engine/IoFile/UnixFileSystem.h"
#include "Engine/IoFile/ZipArchive.h"
#include "IoTestSupport.h"

using namespace vosk::zarn;
using namespace vosk::zarn::io;
using namespace korrin_test;
namespace fs = std::filesystem;

namespace {

// Returns the status of the shell, 0 on success. In a chain joined by && the redirection added at
// the end applies to the last command.
int runQuietly(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()); }

// Alternates five 'z' with five pseudo-random bytes, so deflate finds repeats but cannot shrink
// the data to almost nothing. Unsigned arithmetic wraps in a defined way, which makes the bytes
// depend on n and seed alone.
std::string zipPattern(size_t n, int seed) {
    std::string s(n, '\0');
    uint32_t x = static_cast<uint32_t>(seed) * 2654435761u + 7;
    for (size_t i = 0; i < n; ++i) {
        x = x * 1103515245u + 12345u;
        s[i] = static_cast<char>((i / 5) % 2 == 0 ? 'z' : (x >> 16));
    }
    return s;
}

// Names and sizes here are used by the tests below: the damage cases look up Scripts/Init.con,
// top.txt and Textures/Sky.DDS by name, and 100000 is expected as a number.
std::map<std::string, std::string> zipTree() {
    return {
        {"Textures/Sky.DDS", zipPattern(100000, 1)},
        {"Textures/sub/a.dds", zipPattern(3000, 2)},
        {"Scripts/Init.con", "echo hello\n"},
        {"top.txt", std::string(20000, 'x')},
        {"Empty/zero.bin", ""},
    };
}

// Releases the handler before the file system it was given. open() passes a refusal on as null,
// since a cast of a null pointer stays null; any archive it returns is the caller's to release.
struct ZipEnv {
    UnixFileSystem* fs = new UnixFileSystem();
    ZipArchiveHandler* handler = new ZipArchiveHandler();
    ZipEnv() { registerFileModule(); }
    ~ZipEnv() {
        handler->release();
        fs->release();
    }
    ZipArchive* open(const std::string& path) { return static_cast<ZipArchive*>(handler->open(path, fs, false)); }
};

// Makes an archive with Debian's zip from a tree written under dir/src.
std::string makeZip(const TempDir& dir, const std::string& name, const std::string& options) {
    // One test packs several times in the same folder, so leftovers are cleared first. The archive
    // names must differ as well, because zip adds to an archive that already exists.
    fs::remove_all(dir / "src");
    for (const auto& [file, content] : zipTree()) writeText(dir / ("src/" + file), content);
    std::string archive = dir / name;
    fs::create_directories(fs::path(archive).parent_path());
    // Changing into src first makes the stored names relative to it, such as "Textures/Sky.DDS".
    EXPECT_EQ(runQuietly("cd " + (dir / "src") + " && zip -q -r " + options + " " + archive + " ."), 0);
    return archive;
}

// Reads until a read returns 0, appending just the n bytes delivered each time. The chunk must be
// above zero, or the result is empty at once.
std::string readAll(IStream* s, uint32_t chunk) {
    std::string out, buf(chunk, '\0');
    uint32_t n;
    while ((n = s->read(buf.data(), chunk)) > 0) out.append(buf.data(), n);
    return out;
}

TEST(ZipArchive, ReadsStoredAndDeflatedArchivesOfZipByteExact) {
    TempDir dir;
    ZipEnv env;
    for (const char* options : {"-0", "-9", "-1"}) {
        std::string path = makeZip(dir, std::string("t") + options + ".zip", options);
        ZipArchive* z = env.open(path);
        ASSERT_NE(z, nullptr) << options;
        // With -r, zip stores entries for folders too; the count equals the number of files, so
        // those are not kept.
        EXPECT_EQ(z->getEntries().size(), zipTree().size());
        for (const auto& [name, content] : zipTree()) {
            IStream* s = z->open(name, Open, Read, 0);
            // Leaving here also keeps content.size() - 1 below from wrapping around.
            if (content.empty()) {
                EXPECT_EQ(s, nullptr) << name;  // an empty entry reads as nothing
                continue;
            }
            ASSERT_NE(s, nullptr) << options << " " << name;
            // Comparing inside EXPECT_TRUE keeps a failure from printing 100000 binary bytes.
            EXPECT_TRUE(readAll(s, 4096) == content) << options << " " << name;
            s->release();
            // Reads the same entry by inflating or copying as it goes. The odd chunk of 777 puts
            // the reads across block borders: 100000 bytes are 128 full chunks and a rest of 544.
            // The entry is known to exist, since open() has just found it.
            auto* streamed = new ZipReadStream(z, *z->findEntry(name));
            EXPECT_TRUE(readAll(streamed, 777) == content) << options << " " << name;
            EXPECT_EQ(streamed->getSize(), content.size());
            streamed->release();
            std::string buf(content.size(), '\0');
            uint32_t got = 99;
            // A buffer one byte too small is refused as a whole, and the count is set from 99 to
            // 0.
            EXPECT_FALSE(z->readFile(name, buf.data(), static_cast<uint32_t>(content.size() - 1), got));
            EXPECT_EQ(got, 0u);
        }
        // Names are found ignoring case and with backslashes, but without further normalisation.
        EXPECT_TRUE(z->fileExists("textures\\SKY.dds"));
        EXPECT_FALSE(z->fileExists("Textures//Sky.DDS"));
        EXPECT_FALSE(z->fileExists("Scripts/../top.txt"));
        EXPECT_FALSE(z->fileExists("Textures/"));
        EXPECT_EQ(z->open("top.txt", Open, ReadWrite, 0), nullptr);
        EXPECT_EQ(z->open("top.txt", Create, Read, 0), nullptr);
        FileInfo info;
        EXPECT_TRUE(z->getFileInfo("TEXTURES/sky.dds", info));
        EXPECT_EQ(info.name, "Textures/Sky.DDS");
        EXPECT_EQ(info.size, 100000u);

        std::list<FileInfo> list;
        // The folder Textures/sub is not reported, though UnixFileSystem lists subfolders.
        EXPECT_EQ(z->findFiles("textures", false, list), 1);
        EXPECT_EQ(list.front().name, "Sky.DDS");
        // The list still holds Sky.DDS from the call before; it is not added twice, so the result
        // is 2. The names are sorted below, so no order is promised.
        EXPECT_EQ(z->findFiles("Textures\\", true, list), 2);
        std::vector<std::string> names;
        for (auto& i : list) names.push_back(i.name);
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"Sky.DDS", "sub/a.dds"}));
        z->release();
    }
}

TEST(ZipArchive, CommentsAndFileManagerMounting) {
    TempDir dir;
    ZipEnv env;
    std::string path = makeZip(dir, "Archives/pak0.pk3", "-9");
    // A comment of some thousands of bytes behind the end record.
    writeText(dir / "comment.txt", std::string(5000, 'c'));
    // With -z, zip takes the comment from its standard input. The comment moves the end record
    // away from the end of the file, so opening has to search backwards for it.
    ASSERT_EQ(runQuietly("zip -q -z " + path + " < " + (dir / "comment.txt")), 0);
    ZipArchive* z = env.open(path);
    ASSERT_NE(z, nullptr);
    EXPECT_EQ(z->getEntries().size(), zipTree().size());
    z->release();

    // The end record more than 65557 bytes before the end: an archive without entries.
    std::string far = readText(path) + std::string(70000, '\0');
    // The end record has 22 bytes and its comment at most 65535, together 65557; the 70000 zeros
    // push the record out of that range.
    writeText(dir / "far.zip", far);
    z = env.open(dir / "far.zip");
    ASSERT_NE(z, nullptr);
    EXPECT_TRUE(z->getEntries().empty());
    z->release();

    auto* fm = new FileManager();
    fm->setBaseSystem(env.fs);
    fm->addArchiveHandler(env.handler);
    EXPECT_TRUE(fm->addArchive("Archives", "pak0.pk3"));
    EXPECT_FALSE(fm->addArchive("Archives", "missing.pk3"));
    // ZipEnv still releases the file system and the handler afterwards, so the manager must not
    // use up their references.
    fm->release();
}

// A deflated entry of megabytes and a central directory several times the size of the file
// stream's buffer; then the file cut short under the open archive: the entry it cut is refused.
TEST(ZipArchive, LargeEntriesAndDirectories) {
    TempDir dir;
    ZipEnv env;
    const std::string big = compressibleBytes(6u << 20, 3);
    writeText(dir / "src/big.bin", big);
    const int files = 1500;
    for (int i = 0; i < files; ++i)
        writeText(dir / ("src/many/f" + std::to_string(i) + ".txt"), "file " + std::to_string(i));
    ASSERT_EQ(runQuietly("cd " + (dir / "src") + " && zip -q -r -6 " + (dir / "big.zip") + " ."), 0);

    ZipArchive* z = env.open(dir / "big.zip");
    ASSERT_NE(z, nullptr);
    EXPECT_EQ(z->getEntries().size(), static_cast<size_t>(files + 1));
    // First, middle and last file show that names are found across the whole directory.
    for (int i : {0, 777, files - 1}) {
        IStream* s = z->open("many/f" + std::to_string(i) + ".txt", Open, Read, 0);
        ASSERT_NE(s, nullptr) << i;
        EXPECT_EQ(readAll(s, 100), "file " + std::to_string(i));
        s->release();
    }
    const ZipArchive::Entry* entry = z->findEntry("big.bin");
    ASSERT_NE(entry, nullptr);
    // Guards the test itself: if the data packed too well, the entry would no longer be a large
    // one.
    ASSERT_GT(entry->compressedSize(), 2u << 20);
    IStream* s = z->open("big.bin", Open, Read, 0);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(readAll(s, 1u << 20) == big);
    s->release();

    // The cut falls within big.bin's data and takes the central directory away too. The open
    // archive read its directory earlier, so the entry is still found and the failure comes from
    // its data. The entry pointer must be used before the archive is released.
    fs::resize_file(dir / "big.zip", entry->localHeaderOffset() + entry->compressedSize() / 2);
    AssertCapture capture;
    EXPECT_EQ(z->open("big.bin", Open, Read, 0), nullptr);
    EXPECT_NE(capture.output().find("does not inflate"), std::string::npos) << capture.output();
    z->release();
}

TEST(ZipArchive, DamagedArchivesAreRefused) {
    TempDir dir;
    ZipEnv env;
    std::string stored = readText(makeZip(dir, "stored.zip", "-0"));
    std::string deflated = readText(makeZip(dir, "deflated.zip", "-9"));
    // Gives the bytes in the machine's own order, which matches the zip format on little-endian
    // machines.
    auto u32 = [](uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
    // The central directory record of an entry: its name's last occurrence follows it.
    auto centralOf = [](const std::string& z, const char* name = "Scripts/Init.con") { return z.rfind(name) - 46; };
    // Replaces as many bytes as it is given, so the length and all other offsets stay right; s is
    // a copy, which leaves the good archive whole for the next case.
    auto put = [](std::string s, size_t at, const std::string& bytes) { return s.replace(at, bytes.size(), bytes); };

    struct Case {
        const char* what;
        std::function<std::string()> make;
        bool opens;
        std::string message;
    };
    // Each case spoils one thing. In the first, the entry's size becomes 12345 while its
    // compressed size stays 11, which cannot be for stored data. The bytes ff 7f make a name
    // length of 32767. The truncated one keeps 30 bytes of a 46-byte record and then the 22 bytes
    // of the end record. The lambdas refer to the strings above, which must outlive them.
    const std::vector<Case> cases = {
        {"stored sizes disagree", [&] { return put(stored, centralOf(stored) + 24, u32(12345)); }, false,
         "compressed size"},
        {"name length", [&] { return put(stored, centralOf(stored) + 28, std::string("\xff\x7f", 2)); }, false,
         "a name of"},
        {"local header offset", [&] { return put(stored, centralOf(stored) + 42, u32(0x7FFFFFF0)); }, false,
         "lies outside the file"},
        {"directory offset",
         [&] {
             size_t end = stored.rfind(std::string("PK\x05\x06", 4));
             return put(stored, end + 16, u32(0x7FFFFFF0));
         },
         false, "central directory offset"},
        {"truncated directory",
         [&] { return stored.substr(0, centralOf(stored) + 30) + stored.substr(stored.size() - 22); }, false,
         "damaged zip file"},
        {"impossible inflated size",
         [&] { return put(deflated, centralOf(deflated, "top.txt") + 24, u32(0x7FFFFFFF)); }, false, "impossible size"},
        {"no directory at all", [&] { return std::string(stored.begin(), stored.begin() + 30); }, true, ""},
    };
    for (const Case& c : cases) {
        writeText(dir / "bad.zip", c.make());
        AssertCapture capture;
        ZipArchive* z = env.open(dir / "bad.zip");
        EXPECT_EQ(z != nullptr, c.opens) << c.what;
        if (z) z->release();
        // Both sides are lowered, so the case of the wording does not matter.
        std::string out = getLowerCase(capture.output());
        EXPECT_NE(out.find(getLowerCase(c.message)), std::string::npos) << c.what << ": " << capture.output();
        if (!c.opens) {
            EXPECT_NE(out.find("bad.zip"), std::string::npos) << c.what;
        }
    }

    // An unknown method with a huge size opens, but the entry is refused without allocating it.
    std::string method =
        put(put(stored, centralOf(stored) + 10, std::string("\x01\x00", 2)), centralOf(stored) + 24, u32(0xFFFFFF00));
    // Unlike the stored case above, a size that disagrees does not refuse the archive here,
    // because the method is no longer 0.
    writeText(dir / "method.zip", method);
    ZipArchive* m = env.open(dir / "method.zip");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->open("Scripts/Init.con", Open, Read, 0), nullptr);
    m->release();

    // Damaged deflate data: the archive opens, that entry alone is refused.
    size_t sky =
        deflated.find("Textures/Sky.DDS") + 16 + 4;  // local header name, then data (zip adds 28 bytes of extra)
    std::string broken = deflated;
    // The first byte hit lies 60 after the start of the name: 16 of name, 28 of extra, then 16
    // bytes into the deflate data. The directory is untouched.
    for (size_t i = 0; i < 64; ++i) broken[sky + 40 + i] = static_cast<char>(0xFF);
    writeText(dir / "inflate.zip", broken);
    AssertCapture capture;
    ZipArchive* z = env.open(dir / "inflate.zip");
    ASSERT_NE(z, nullptr);
    EXPECT_EQ(z->open("Textures/Sky.DDS", Open, Read, 0), nullptr);
    EXPECT_NE(capture.output().find("does not inflate"), std::string::npos) << capture.output();
    IStream* ok = z->open("Scripts/Init.con", Open, Read, 0);
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(readAll(ok, 100), "echo hello\n");
    ok->release();
    auto* streamed = new ZipReadStream(z, *z->findEntry("Textures/Sky.DDS"));
    // The stream hands out what inflates before the damage and then ends early, so a short total
    // is the sign of failure, where open() returns null.
    EXPECT_LT(readAll(streamed, 1000).size(), 100000u);
    streamed->release();
    z->release();
}

}  // namespace
