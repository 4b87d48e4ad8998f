#include <gtest/gtest.h>

#include <map>

#include "Engine/Io/Crc32.h"
#include "Engine/Io/File.h"
#include "Engine/Io/FileManager.h"
#include "Engine/Io/MemStream.h"
#include "Engine/IoFile/UnixFileSystem.h"
#include "IoTestSupport.h"

using namespace vosk::zarn;
using namespace vosk::zarn::io;
using namespace korrin_test;

namespace {

// An archive over a table of names (full names, matched ignoring case) and contents.
class TableArchive : public IArchive, public RefCounted {
public:
    std::string label;
    std::map<std::string, std::string, LessIgnoreCase> entries;
    IArchiveHandler* handler = nullptr;
    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t iid) const override {
        if (iid == IID_IBase || iid == IID_IFileSystem || iid == IID_IArchive) return const_cast<TableArchive*>(this);
        return nullptr;
    }
    static std::string key(const std::string& name) {
        return FileManager::normalisePath(getFixPathDelimiters(name, '/'));
    }
    IStream* open(const std::string& name, FileMode, FileAccess, uint32_t) override {
        auto it = entries.find(key(name));
        if (it == entries.end()) return nullptr;
        auto* m = new MemStream();
        m->write(it->second.data(), static_cast<uint32_t>(it->second.size()));
        m->seek(Begin, 0);
        return static_cast<IMemStream*>(m);
    }
    bool fileExists(const std::string& name) override { return entries.count(key(name)) != 0; }
    bool deleteFile(const std::string&) override { return false; }
    bool moveFile(const std::string&, const std::string&) override { return false; }
    bool copyFile(const std::string&, const std::string&, bool) override { return false; }
    bool readFile(const std::string&, void*, uint32_t, uint32_t&) override { return false; }
    bool writeFile(const std::string&, const void*, uint32_t, bool) override { return false; }
    int findFiles(const std::string& folder, bool, std::list<FileInfo>& out) override {
        for (auto& [name, text] : entries)
            if (equalsIgnoreCase(name, folder, static_cast<int>(folder.size())))
                out.push_back(FileInfo{name.substr(folder.size()), false, static_cast<uint32_t>(text.size())});
        return static_cast<int>(out.size());
    }
    bool getFileInfo(const std::string& name, FileInfo& info) override {
        if (!fileExists(name)) return false;
        info.name = "inside";
        info.size = static_cast<uint32_t>(entries[key(name)].size());
        return true;
    }
    bool getFullFileName(std::string&) override { return false; }
    void update() override {}
    IArchiveHandler* getHandler() override { return handler; }
};

// Opens "archives" that are text files on disk: each line "name=content".
class TableHandler : public IArchiveHandler, public RefCounted {
public:
    std::string exts = "tbl";
    std::vector<std::string> offered;
    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t iid) const override {
        if (iid == IID_IBase || iid == IID_IArchiveHandler) return const_cast<TableHandler*>(this);
        return nullptr;
    }
    IArchive* open(const std::string& fileName, IFileSystem* fs, bool) override {
        offered.push_back(fileName);
        IStream* s = fs->open(fileName, Open, Read, 0);
        if (s == nullptr) return nullptr;
        auto* a = new TableArchive();
        a->label = fileName;
        a->handler = this;
        std::string text(8192, '\0');
        text.resize(s->read(text.data(), 8192));
        s->release();
        size_t pos = 0;
        while (pos < text.size()) {
            size_t nl = text.find('\n', pos);
            if (nl == std::string::npos) nl = text.size();
            std::string line = text.substr(pos, nl - pos);
            size_t eq = line.find('=');
            if (eq != std::string::npos) a->entries[line.substr(0, eq)] = line.substr(eq + 1);
            pos = nl + 1;
        }
        return a;
    }
    std::string getExtensions() override { return exts; }
    bool canWrite() override { return false; }
};

struct Manager {
    FileManager* fm = new FileManager();
    UnixFileSystem* fs = new UnixFileSystem();
    TableHandler* handler = new TableHandler();
    IFileManager* previous = fileManager;
    Manager() {
        registerFileModule();
        fm->setBaseSystem(fs);
        fm->addArchiveHandler(handler);
        fileManager = fm;
    }
    ~Manager() {
        fileManager = previous;
        fm->release();
        fs->release();
        handler->release();
    }
    std::string read(const std::string& name) {
        IStream* s = fm->open(name, Open, Read, 0);
        if (s == nullptr) return "<none>";
        std::string text(4096, '\0');
        text.resize(s->read(text.data(), 4096));
        s->release();
        return text;
    }
};

TEST(FileManager, LooseFilesWinThenNearestMountedArchives) {
    TempDir dir;
    Manager m;
    writeText(dir / "Archives/texture_001.tbl", "texture/a.dds=numbered\n");
    writeText(dir / "Archives/texture.tbl", "texture/a.dds=plain\ntexture/b.dds=plain-b\n");
    writeText(dir / "Archives/objects.tbl", "objects/tank.con=tank\nobjects/vehicles/jeep.con=jeep\n");
    writeText(dir / "Archives/Korrin/Levels/Harbor.tbl", "korrin/levels/harbor/textures/t.dds=harbor\n");
    writeText(dir / "Archives/korrin.tbl", "korrin/levels/harbor/textures/t.dds=korrin\nkorrin/x.con=kx\n");
    writeText(dir / "init.con", "loose-init");
    writeText(dir / "Objects/Tank.con", "loose-tank");

    EXPECT_EQ(m.fm->getArchiveExtensions(), "TBL ");
    for (const char* a : {"texture_001.tbl", "texture.tbl", "objects.tbl", "Korrin/Levels/Harbor.tbl", "korrin.tbl"})
        EXPECT_TRUE(m.fm->addArchive("Archives", a)) << a;
    for (const char* a : {"readme.txt", "a.zp", "missing.tbl"}) EXPECT_FALSE(m.fm->addArchive("Archives/", a)) << a;

    struct Case {
        const char* name;
        const char* content;
        bool fromArchive;
    };
    const Case cases[] = {
        {"objects/tank.con", "loose-tank", false},
        {"Objects/Vehicles/Jeep.con", "jeep", true},
        {"texture/a.dds", "numbered", true},
        {"texture\\b.dds", "plain-b", true},
        {"objects/../texture/a.dds", "numbered", true},
        {"//objects//vehicles/jeep.con", "jeep", true},
        {"korrin/levels/harbor/textures/t.dds", "harbor", true},
        {"korrin/x.con", "kx", true},
        {"init.con", "loose-init", false},
        {"tank.con", "<none>", false},
        {"other/tank.con", "<none>", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(m.read(c.name), c.content) << c.name;
        EXPECT_EQ(FileManager::mOpenArchive, c.fromArchive) << c.name;
        EXPECT_EQ(m.fm->fileExists(c.name), std::string(c.content) != "<none>") << c.name;
    }

    // Only the plain open looks into archives.
    for (FileMode mode : {CreateNew, Create, OpenOrCreate}) {
        IStream* s = m.fm->open("objects/vehicles/jeep.con", mode, ReadWrite, 0);
        ASSERT_NE(s, nullptr);
        EXPECT_FALSE(FileManager::mOpenArchive);
        s->release();
    }
    EXPECT_EQ(m.read("objects/vehicles/jeep.con"), "");  // the new loose file now wins

    FileInfo info;
    EXPECT_TRUE(m.fm->getFileInfo("TEXTURE/b.dds", info));
    EXPECT_EQ(info.name, "TEXTURE/b.dds");
    EXPECT_EQ(m.fm->open("", Open, Read, 0), nullptr);
    EXPECT_FALSE(m.fm->fileExists(""));
    m.fm->clearArchives();
    EXPECT_EQ(m.read("texture/a.dds"), "<none>");
}

TEST(FileManager, MergeDirectoriesAndListing) {
    TempDir dir;
    Manager m;
    writeText(dir / "Archives/Korrin/Levels/Harbor.tbl",
              "korrin/levels/harbor/info.con=plain\nkorrin/levels/harbor/Same.con=p\n");
    writeText(dir / "Archives/Korrin/Levels/Harbor_001.tbl",
              "korrin/levels/harbor/info.con=numbered\nkorrin/levels/harbor/same.con=n\n");
    writeText(dir / "Archives/Korrin/Levels/notes.txt", "ignored");
    writeText(dir / "korrin/levels/harbor/info.con", "");
    std::filesystem::remove(dir / "korrin/levels/harbor/info.con");
    writeText(dir / "korrin/levels/harbor/loose.con", "loose");

    EXPECT_TRUE(m.fm->addMergeDirectory("Archives", "Korrin/Levels/"));
    EXPECT_EQ(m.read("korrin/levels/harbor/info.con"), "numbered");
    EXPECT_FALSE(m.fm->removeMergeDirectory("Archives"));
    EXPECT_EQ(m.read("korrin/levels/harbor/info.con"), "numbered");

    std::list<FileInfo> list;
    EXPECT_EQ(m.fm->findFiles("korrin/levels/harbor", false, list), 4);
    std::vector<std::string> names;
    for (auto& i : list) names.push_back(i.name);
    // Loose first, then the archives; a name differing only in case is listed again.
    EXPECT_EQ(names, (std::vector<std::string>{"loose.con", "info.con", "same.con", "Same.con"}));
    EXPECT_EQ(m.fm->findFiles("", true, list), 0);
}

TEST(FileManager, HandlersOverloadsAndMissingBase) {
    AssertCapture capture;
    auto* fm = new FileManager();
    EXPECT_EQ(fm->open("a.txt", Open, Read, 0), nullptr);
    EXPECT_FALSE(fm->fileExists("a.txt"));
    fm->addArchiveHandler(nullptr);
    EXPECT_EQ(capture.expressions(), "m_baseSystem != __null|;m_baseSystem != __null|;handler != __null|;");

    auto* a = new TableHandler();
    auto* b = new TableHandler();
    b->exts = "Zip pk3";
    fm->addArchiveHandler(a);
    fm->addArchiveHandler(b);
    EXPECT_EQ(fm->getArchiveExtensions(), "TBL ZIP PK3 ");
    fm->removeArchiveHandler(a);
    EXPECT_EQ(fm->getArchiveExtensions(), "ZIP PK3 ");
    EXPECT_EQ(fm->openArchive("x.PK3", false), nullptr);  // no base file system to read it through
    EXPECT_TRUE(b->offered.empty());
    auto* fs = new UnixFileSystem();
    fm->setBaseSystem(fs);
    fs->release();
    EXPECT_EQ(fm->openArchive("x.PK3", false), nullptr);
    EXPECT_EQ(b->offered, std::vector<std::string>{"x.PK3"});
    EXPECT_EQ(fm->openArchive("x.pk", false), nullptr);
    EXPECT_EQ(fm->openArchive("pk3", false), nullptr);
    EXPECT_EQ(b->offered.size(), 1u);

    EXPECT_TRUE(fm->addPathOverload("a\\b", "c"));
    EXPECT_TRUE(fm->addPathOverload("a/b/", "c/"));
    EXPECT_TRUE(fm->removePathOverload("A/B", "C"));
    EXPECT_TRUE(fm->removePathOverload("a/b", "c"));
    EXPECT_FALSE(fm->removePathOverload("a/b", "c"));
    fm->release();
    a->release();
    b->release();
}

TEST(File, HandleReadsValuesLinesAndReportsClosedUse) {
    TempDir dir;
    Manager m;
    {
        File out;
        ASSERT_TRUE(out.open("Lines/t.txt", Create, Write, 0));
        EXPECT_TRUE(out.write(std::string("ab\n\ncd\n")));
        EXPECT_TRUE(out.write(std::string("x\0y\nlast", 8)));
    }
    File in("lines/T.TXT", Open, Read, 0);
    ASSERT_TRUE(in.isOpen());
    EXPECT_EQ(in.getSize(), 15);
    std::string line = "unchanged";
    EXPECT_TRUE(in.read(line, '\n'));
    EXPECT_EQ(line, "ab");
    EXPECT_FALSE(in.read(line, '\n'));
    EXPECT_EQ(line, "ab");
    EXPECT_TRUE(in.read(line, '\n'));
    EXPECT_EQ(line, "cd");
    EXPECT_TRUE(in.read(line, '\n'));
    EXPECT_EQ(line, "x");  // cut at the zero byte, the rest of the line consumed
    EXPECT_TRUE(in.read(line, '\n'));
    EXPECT_EQ(line, "last");
    EXPECT_FALSE(in.read(line, '\n'));

    {
        File out("v.bin", Create, Write, 0);
        EXPECT_TRUE(out.write(uint32_t{0xA1B2C3D4}));
        EXPECT_TRUE(out.write(int16_t{-2}));
        EXPECT_TRUE(out.write(true));
        EXPECT_TRUE(out.write(2.5));
    }
    EXPECT_EQ(readText(dir / "v.bin"), std::string("\xD4\xC3\xB2\xA1\xFE\xFF\x01\x00\x00\x00\x00\x00\x00\x04\x40", 15));
    File v("v.bin", Open, Read, 0);
    uint32_t u = 0;
    int16_t s = 0;
    bool b = false;
    double d = 0;
    EXPECT_TRUE(v.read(u) && v.read(s) && v.read(b) && v.read(d));
    EXPECT_EQ(u, 0xA1B2C3D4u);
    EXPECT_EQ(s, -2);
    EXPECT_TRUE(b);
    EXPECT_EQ(d, 2.5);
    EXPECT_FALSE(v.read(u));

    AssertCapture capture;
    File closed;
    EXPECT_FALSE(closed.open("nothing-here.txt", Open, Read, 0));
    char c;
    EXPECT_EQ(closed.read(&c, 1), 0u);
    ASSERT_EQ(capture.get().size(), 1u);
    EXPECT_EQ(capture.get()[0].expression, "mStream != __null");
    EXPECT_EQ(capture.get()[0].path, "Engine/Io/FileUtil");
}

TEST(Crc32, FileStretches) {
    TempDir dir;
    Manager m;
    std::string data(100, '\0');
    for (int i = 0; i < 100; ++i) data[i] = static_cast<char>(i * 3 + 1);
    writeText(dir / "Crc/Data.bin", data);
    auto crcOf = [](const std::string& s) {
        return Crc32::crc32(nullptr, reinterpret_cast<const uint8_t*>(s.data()), static_cast<int>(s.size()));
    };
    struct Case {
        uint16_t offset, length;
        std::string covered;
    };
    const Case cases[] = {
        {0, 0, data}, {10, 0, data.substr(10)}, {10, 20, data.substr(10, 20)}, {90, 50, data.substr(90)}};
    for (const Case& c : cases) {
        uint32_t out = 0;
        EXPECT_TRUE(Crc32::calcFileCheckSum("crc/data.bin", &out, c.offset, c.length));
        EXPECT_EQ(out, crcOf(c.covered)) << c.offset << "+" << c.length;
    }
    AssertCapture capture;
    uint32_t out = 42;
    EXPECT_FALSE(Crc32::calcFileCheckSum("crc/none.bin", &out, 0, 0));
    EXPECT_EQ(out, 42u);
    EXPECT_EQ(capture.output(), "\nSTREAM_WARNING: Failed to open file:crc/none.bin");
}

}  // namespace
