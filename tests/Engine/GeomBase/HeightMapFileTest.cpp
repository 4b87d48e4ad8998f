// The height map's file pair, read and written against an independent tool, its size check and
// its refusals, and the queries of a loaded and an empty map.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/CommandOutput.h"
#include "HeightMapSupport.h"
#include "support/TestPaths.h"

using namespace korrin_test;
using vosk::zarn::Vec3;
using namespace vosk::zarn::geom;

namespace {

// Checks the height map's files against a Python script that writes and reads the same formats on
// its own. A stem stands for stem.raw, which holds 8 or 16 bits per sample, and for an optional
// stem_d.raw with the low bytes of an 8-bit map. The tests let the script write and the map load,
// or the map save and the script read, and compare the samples. Others write raw bytes or put a
// stream that delivers too little under the file system, and check the refusals. Messages pile up
// in the channels, so a test clears them before the step whose exact text it compares.
const std::string kTool = "/usr/bin/python3 " + korrin_test::sourceDir() + "/tools/testtools/heightmap.py ";

// Reads numbers up to the end or the first word that is no number. A command that prints nothing
// gives an empty vector, so a caller that indexes the result has to check its size first.
std::vector<uint16_t> parseHeights(const std::string& text) {
    std::istringstream in(text);
    std::vector<uint16_t> out;
    unsigned v;
    while (in >> v) out.push_back(static_cast<uint16_t>(v));
    return out;
}

// The heights the tool wrote, as it says a reader must see them.
std::vector<uint16_t> toolWrite(const std::string& stem, int side, const std::string& form, int seed) {
    // One run of the command does both: it writes the files under the stem and prints the heights
    // that end up here.
    return parseHeights(
        commandOutput(kTool + "write " + stem + " " + std::to_string(side) + " " + form + " " + std::to_string(seed)));
}

// The script has to be told the form, while the map works it out from the size of the file.
std::vector<uint16_t> toolRead(const std::string& stem, const std::string& form) {
    return parseHeights(commandOutput(kTool + "read " + stem + " " + form));
}

std::string fileBytes(const std::string& path) { return readText(path); }

using HeightMapFileTest = HeightMapFixture;

TEST_F(HeightMapFileTest, LoadsEveryFormTheToolWritesWithTheGridRepeatingAtItsEdges) {
    struct Case {
        std::string form;
        int side;
    };
    for (const Case& c : {Case{"16", 8}, Case{"8d", 8}, Case{"8", 4}, Case{"16", 1}, Case{"8d", 2}}) {
        SCOPED_TRACE(c.form + " side " + std::to_string(c.side));
        const std::string stem = "tool" + c.form + "_" + std::to_string(c.side);
        std::vector<uint16_t> expected = toolWrite(mDir / stem, c.side, c.form, c.side * 7 + 1);
        // An assertion that stops the test, since the loops below index expected and a failed
        // command would leave it empty.
        ASSERT_EQ(expected.size(), size_t(c.side * c.side));

        HeightMap* map = fresh();
        ASSERT_TRUE(map->load(stem));
        ASSERT_EQ(map->getSizeX(), c.side);
        ASSERT_EQ(map->getSizeZ(), c.side);
        const int s = c.side;
        // Goes one step past the map on all four sides, where the first and last rows and columns
        // must repeat.
        for (int z = -1; z <= s; ++z)
            for (int x = -1; x <= s; ++x) {
                // Adding s before the remainder keeps it from going negative: with s = 8, x = -1
                // gives 7 and x = 8 gives 0.
                const int cx = (x + s) % s, cz = (z + s) % s;
                ASSERT_EQ(map->getHeight(x, z), expected[cz * s + cx]) << "x " << x << " z " << z;
            }
        // The samples lie row by row without gaps, so the last one is at s * s - 1.
        EXPECT_EQ(map->getDataPtr()[s * s - 1], expected.back());
        if (c.form == "8") {
            // Without a detail file the byte read becomes the high byte and the low byte stays 0.
            for (uint16_t h : expected) EXPECT_EQ(h % 256, 0);
        }
    }
}

TEST_F(HeightMapFileTest, SavesThatTheToolReadsAndThatLoadAgainToTheSameBytes) {
    std::vector<uint16_t> heights = toolWrite(mDir / "source", 16, "16", 3);
    HeightMap* map = fresh();
    ASSERT_TRUE(map->load("source"));

    // 16-bit: the tool reads the samples back; save, load, save gives the same bytes.
    ASSERT_TRUE(map->save("out16", false, false));
    EXPECT_EQ(toolRead(mDir / "out16", "16"), heights);
    // The 16-bit form holds whole samples in one file, so no detail file may appear.
    EXPECT_FALSE(std::filesystem::exists(mDir / "out16_d.raw"));
    HeightMap* again = fresh();
    ASSERT_TRUE(again->load("out16"));
    ASSERT_TRUE(again->save("out16b", false, false));
    EXPECT_EQ(fileBytes(mDir / "out16b.raw"), fileBytes(mDir / "out16.raw"));

    // 8-bit with detail: nothing is lost.
    ASSERT_TRUE(map->save("out8d", true, true));
    // The main file takes the high byte and the detail file the low one: 0x1234 is split into 0x12
    // and 0x34 and put together again on loading.
    EXPECT_EQ(toolRead(mDir / "out8d", "8d"), heights);
    HeightMap* eight = fresh();
    ASSERT_TRUE(eight->load("out8d"));
    EXPECT_EQ(samplesOf(*eight), heights);
    ASSERT_TRUE(eight->save("out8db", true, true));
    EXPECT_EQ(fileBytes(mDir / "out8db.raw"), fileBytes(mDir / "out8d.raw"));
    EXPECT_EQ(fileBytes(mDir / "out8db_d.raw"), fileBytes(mDir / "out8d_d.raw"));

    // 8-bit without detail: only the main file, loading as multiples of 256.
    clearChannels();
    ASSERT_TRUE(map->save("out8", true, false));
    EXPECT_EQ(channels(), "\nFORMAT_DEBUG: Saving out8.raw ");
    EXPECT_FALSE(std::filesystem::exists(mDir / "out8_d.raw"));
    HeightMap* coarse = fresh();
    ASSERT_TRUE(coarse->load("out8"));
    std::vector<uint16_t> expected;
    // The low byte is cut off, not rounded: 0x12FF comes back as 0x1200.
    for (uint16_t h : heights) expected.push_back(h & 0xFF00);
    EXPECT_EQ(samplesOf(*coarse), expected);
    EXPECT_EQ(toolRead(mDir / "out8", "8"), expected);
}

TEST_F(HeightMapFileTest, SizeCheckDecidesTheFormFromTheByteCountAlone) {
    struct Case {
        size_t bytes;
        bool accepted;
        int side;
        int bits;
    };
    // With a side of 2^n, the 8-bit form takes 2^(2n) bytes and the 16-bit form 2^(2n+1), so no
    // byte count fits both. 4 is 2 × 2 samples of one byte, 8 is 2 × 2 samples of two. A side of
    // 2048 is still accepted, 4096 is refused in either form.
    const Case cases[] = {
        {1, true, 1, 8},
        {2, true, 1, 16},
        {4, true, 2, 8},
        {8, true, 2, 16},
        {0, false, 0, 0},
        {3, false, 0, 0},
        {6, false, 0, 0},
        {2048 * 2048, true, 2048, 8},
        {2 * 2048 * 2048, true, 2048, 16},
        {4096 * 4096, false, 0, 0},
        {2 * 4096 * 4096, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        HeightMap* map = fresh();
        int side = 0, bits = 0;
        EXPECT_EQ(map->checkFileSize(static_cast<int>(c.bytes), &side, &bits), c.accepted);
        EXPECT_EQ(side, c.side);
        EXPECT_EQ(bits, c.bits);
        // The check also sets the mask and shift of the map itself, not just the two results. A
        // refused size leaves a fresh map's zeros in place.
        EXPECT_EQ(map->getMask(), c.accepted ? c.side - 1 : 0);
        // For a power of two the count of trailing zero bits is its logarithm: 2048 gives 11.
        EXPECT_EQ(map->getShift(), c.accepted ? std::countr_zero(unsigned(c.side)) : 0);
    }
}

TEST_F(HeightMapFileTest, LoadsTheSizesOfTheTableWithTheirMessages) {
    struct Case {
        size_t bytes;
        std::string message;
    };
    const Case cases[] = {
        {2, "\nFORMAT_DEBUG: heightmap size 1 m_mask 0x0, m_shift 0"},
        {1, "\nFORMAT_DEBUG: heightmap size 1 m_mask 0x0, m_shift 0"},
        {8, "\nFORMAT_DEBUG: heightmap size 2 m_mask 0x1, m_shift 1"},
        {2 * 2048 * 2048, "\nFORMAT_DEBUG: heightmap size 2048 m_mask 0x7FF, m_shift 11"},
        {0, "\nFORMAT_ERROR: HeightMap::load, is not a valid heightmap 0 0\n"},
        {5, "\nFORMAT_ERROR: HeightMap::load, is not a valid heightmap 0 0\n"},
        {4096 * 4096, "\nFORMAT_ERROR: HeightMap::load, is not a valid heightmap 0 0\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        // Both bytes of a 16-bit sample are the same, so the value is 0x5A5A whatever the byte
        // order.
        std::vector<uint8_t> bytes(c.bytes, 0x5A);
        writeBytes(mDir / "size.raw", bytes);
        clearChannels();
        HeightMap* map = fresh();
        // The expected message also says whether the load succeeds: in this table the accepted
        // sizes give a debug line and the refused ones an error.
        const bool valid = c.message.find("FORMAT_DEBUG") != std::string::npos;
        EXPECT_EQ(map->load("size"), valid);
        EXPECT_EQ(channels(), c.message);
        EXPECT_EQ(map->getSizeX(), valid ? map->getMask() + 1 : 0);
        EXPECT_EQ(map->getDataPtr() != nullptr, valid);
        if (valid) {
            EXPECT_EQ(map->getHeight(0, 0), c.bytes == 1 ? 0x5A00 : 0x5A5A);
        }
    }
}

TEST_F(HeightMapFileTest, DetailFileCountsOnlyWhenItHasTheSameSideInEightBits) {
    // 1024 × 1024 bytes can only be the 8-bit form with side 1024, the form a detail file can
    // complete.
    std::vector<uint8_t> main(1024 * 1024, 0x12);
    writeBytes(mDir / "big.raw", main);
    struct Case {
        size_t detailBytes;
        int low;
    };
    // After the matching file come a smaller side, the same side in 16 bits, an empty file and one
    // that is a byte short. The last four are ignored, low byte 0, and do not make the load fail.
    for (const Case& c : {Case{1024 * 1024, 0x34}, Case{512 * 512, 0}, Case{2 * 1024 * 1024, 0}, Case{0, 0},
                          Case{1024 * 1024 - 1, 0}}) {
        SCOPED_TRACE(c.detailBytes);
        writeBytes(mDir / "big_d.raw", std::vector<uint8_t>(c.detailBytes, 0x34));
        clearChannels();
        HeightMap* map = fresh();
        ASSERT_TRUE(map->load("big"));
        // The message speaks of the main file alone; an unsuitable detail file is passed over in
        // silence.
        EXPECT_EQ(channels(), "\nFORMAT_DEBUG: heightmap size 1024 m_mask 0x3FF, m_shift 10");
        // The size check sets mask and shift as it runs. If checking the 512 × 512 detail file
        // left its values behind, they would be 511 and 9 here and lookups would reach a quarter
        // of the map.
        EXPECT_EQ(map->getMask(), 1023);
        EXPECT_EQ(map->getShift(), 10);
        EXPECT_EQ(map->getHeight(5, 7), 0x1200 | c.low);
        map->clear();
    }
}

TEST_F(HeightMapFileTest, MissingFileAndFailedLoadsLeaveAMapThatAnswersZero) {
    HeightMap* map = fresh();
    EXPECT_FALSE(map->load("nothing"));
    EXPECT_EQ(channels(), "\nFORMAT_ERROR: HeightMap::load, nothing.raw does not exist\n");
    EXPECT_EQ(map->getSizeX(), 0);

    // A loaded map that fails its next load is empty afterwards and answers 0 everywhere.
    map = make(std::vector<uint16_t>(16, 900));
    EXPECT_EQ(map->getHeight(1, 1), 900);
    // 7 is neither a square nor twice a square, so the size check refuses it.
    writeBytes(mDir / "bad.raw", std::vector<uint8_t>(7, 1));
    EXPECT_FALSE(map->load("bad"));
    EXPECT_EQ(map->getSizeX(), 0);
    EXPECT_EQ(map->getSizeZ(), 0);
    EXPECT_EQ(map->getDataPtr(), nullptr);
    // Covers the old 4 × 4 map, its edges and both ends of the int range. The lowest value is
    // written as a difference because 2147483648 does not fit an int.
    for (int c : {0, 1, -1, 3, 4, 2047, -2147483647 - 1, 2147483647}) {
        EXPECT_EQ(map->getHeight(c, c), 0);
        EXPECT_EQ(map->getHeight(c, 1), 0);
    }
    // clear keeps the last shift and mask; the answers stay 0.
    EXPECT_EQ(map->getMask(), 3);
    Vec3 hit(0, 0, 0);
    // The ray passes straight down through the ground plane, and still an empty map reports no
    // hit.
    EXPECT_FALSE(map->intersectRay(Vec3(1, 10, 1), Vec3(1, -10, 1), Vec3(0, -20, 0), hit));
}

// A stream whose size claims more bytes than it delivers.
class ShortStream : public vosk::zarn::io::INonlinearStream, public vosk::zarn::RefCounted {
public:
    explicit ShortStream(uint32_t claimed) : mClaimed(claimed) {}
    VOSK_IMPLEMENT_REFCOUNT
    vosk::zarn::IBase* queryInterface(uint32_t iid) const override {
        using namespace vosk::zarn::io;
        // Answers to the stream interfaces and their base, all through the same pointer.
        if (iid == vosk::zarn::IID_IBase || iid == IID_IStream || iid == IID_INonlinearStream)
            return static_cast<INonlinearStream*>(const_cast<ShortStream*>(this));
        return nullptr;
    }
    uint32_t read(void* buffer, uint32_t size) override {
        // Hands out at most half the claimed size per call: with 32 claimed, a read of 32 returns
        // 16. The count returned is the one sign a caller gets that bytes are lacking.
        const uint32_t n = std::min(size, mClaimed / 2);
        std::fill_n(static_cast<uint8_t*>(buffer), n, uint8_t(1));
        return n;
    }
    uint32_t write(const void*, uint32_t) override { return 0; }
    bool skip(uint32_t) override { return false; }
    // Agrees with getSize, so the claim looks the same whichever of the two a reader asks.
    uint32_t getAvailableBytes() override { return mClaimed; }
    IStream* clone() override { return nullptr; }
    bool canRead() override { return true; }
    bool canWrite() override { return false; }
    bool seek(vosk::zarn::io::SeekOrigin, int) override { return true; }
    uint32_t getPosition() override { return 0; }
    uint32_t getSize() override { return mClaimed; }

private:
    uint32_t mClaimed;
};

// Serves every name it is asked for as a short stream claiming `claimed` bytes.
class ShortFileSystem : public vosk::zarn::io::UnixFileSystem {
public:
    // 32 bytes are a valid size, 4 × 4 samples of 16 bits. The load therefore passes the size
    // check and fails at the read, which is the step under test.
    uint32_t claimed = 32;
    vosk::zarn::io::IStream* open(const std::string& name, vosk::zarn::io::FileMode mode,
                                  vosk::zarn::io::FileAccess access, uint32_t flags) override {
        // Opening for any other mode goes to the real file system, so only reads of existing files
        // are faked.
        if (mode != vosk::zarn::io::Open) return UnixFileSystem::open(name, mode, access, flags);
        // The caller receives the new stream's first reference and has to release it.
        return new ShortStream(claimed);
    }
};

TEST_F(HeightMapFileTest, FileShorterThanItsSizeIsRefusedWithTheDebugMessage) {
    auto* shortFiles = new ShortFileSystem();
    mFiles->setBaseSystem(shortFiles);
    // Gives up the test's own reference; from here the file system in mFiles keeps the fake alive.
    shortFiles->release();
    HeightMap* map = fresh();
    EXPECT_FALSE(map->load("short"));
    // This is the whole output: the line with size, mask and shift does not appear when the read
    // falls short.
    EXPECT_EQ(channels(), "\nFORMAT_DEBUG: HeightMap::load, failed to load file\n");
    EXPECT_EQ(map->getSizeX(), 0);
    EXPECT_EQ(map->getDataPtr(), nullptr);
    EXPECT_EQ(map->getHeight(3, 3), 0);
}

TEST_F(HeightMapFileTest, SampleLevelHasGentleGroundWellAboveZeroButForItsLake) {
    const std::string stem = korrin_test::sourceDir() + "/sample/korrin/levels/Tiny/Heightmap";
    HeightMap* map = fresh();
    ASSERT_TRUE(map->load(stem));
    EXPECT_EQ(channels(), "\nFORMAT_DEBUG: heightmap size 128 m_mask 0x7F, m_shift 7");
    // The lake bed: within 10 samples of sample 112/112, sunk to 800 at its centre.
    auto inLake = [](int x, int z) { return (x - 112) * (x - 112) + (z - 112) * (z - 112) < 100; };
    EXPECT_EQ(map->getHeight(112, 112), 800);
    for (int z = 0; z < 128; ++z)
        for (int x = 0; x < 128; ++x) {
            // The slope check below uses x and x + 1, so a pair is left out when either sample
            // lies in the lake, whose banks are steep.
            if (inLake(x, z) || inLake(x + 1, z)) continue;
            ASSERT_GE(map->getHeight(x, z), 2000) << x << " " << z;
            // Gentle: neighbouring samples differ little.
            ASSERT_LE(std::abs(map->getHeight(x, z) - map->getHeight(x + 1, z)), 100) << x << " " << z;
        }
}

TEST_F(HeightMapFileTest, BothFacesShareOneObjectAndOneCount) {
    vosk::zarn::IBase* created = HeightMap::create(IID_IHeightMapDeformable, nullptr);
    ASSERT_NE(created, nullptr);
    auto* deformable = static_cast<IHeightMapDeformable*>(created);
    auto* map = static_cast<IHeightMap*>(deformable->queryInterface(IID_IHeightMap));
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->queryInterface(IID_IHeightMapDeformable), deformable);
    // The answer for IBase is the IHeightMap face, although the object was created through the
    // deformable one.
    EXPECT_EQ(map->queryInterface(vosk::zarn::IID_IBase), map);
    EXPECT_EQ(map->queryInterface(vosk::zarn::IID_IPersist), nullptr);
    // The count goes from 1 to 2, so the queries above added no reference. The release through the
    // other face brings it back to 1, and the last line ends the object.
    EXPECT_EQ(map->addRef(), 2);
    EXPECT_EQ(deformable->release(), 1);
    // As a second argument other than null is refused, nothing is created here that would need a
    // release.
    EXPECT_EQ(HeightMap::create(IID_IHeightMap, map), nullptr);
    map->release();
}

// A reader over the rows, and the map's own direct read, answer what the map answers at every
// coordinate, on and off the map (the grid repeats), for a loaded map of each small side, an empty
// map, a map emptied after a load, a map without rows and no map; the reader hands out a row only
// where the samples lie inside it.
TEST_F(HeightMapFileTest, TheRowsReaderAnswersWhatTheMapAnswers) {
    // Claims a 4 × 4 size but has no sample pointer, which forces the reader to ask getHeight. The
    // heights around 70000 do not fit 16 bits, so an answer narrowed on the way would show.
    class RowlessMap final : public IHeightMap, public vosk::zarn::RefCounted {
    public:
        VOSK_IMPLEMENT_REFCOUNT
        IBase* queryInterface(uint32_t) const override { return nullptr; }
        void clear() override {}
        bool intersectRay(const Vec3&, const Vec3&, const Vec3&, Vec3&) const override { return false; }
        int32_t getSizeX() const override { return 4; }
        int32_t getSizeZ() const override { return 4; }
        int getHeight(int x, int z) const override { return 70000 + x - 3 * z; }  // beyond 16 bits, unwrapped
        const uint16_t* getDataPtr() const override { return nullptr; }
    };
    RowlessMap rowless;
    std::vector<const IHeightMap*> maps = {fresh(), &rowless};
    for (const int side : {1, 2, 4, 64}) {
        std::vector<uint16_t> samples(size_t(side) * size_t(side));
        // The multiplier is odd, so the first 65536 values all differ modulo 65536, and the
        // largest map here has 4096 samples. A read from the wrong cell can therefore never match
        // by chance. The first values are 17, 40520 and 15487.
        for (size_t k = 0; k < samples.size(); ++k) samples[k] = uint16_t(k * 40503u + 17u);
        maps.push_back(make(samples, "rows" + std::to_string(side)));
    }
    HeightMap* emptied = make(std::vector<uint16_t>(16, 9), "emptied");
    // Unlike the fresh map, this one still has the mask of its 4 × 4 samples but no data.
    emptied->clear();
    maps.push_back(emptied);
    // Chosen around the edges of the sides above, 63, 64 and 65 for the largest, with negative
    // places and both ends of the int range.
    const int coordinates[] = {0, 1, 2, 3, 5, 63, 64, 65, 130, -1, -2, -64, -65, INT32_MAX, INT32_MIN};
    for (const IHeightMap* map : maps) {
        SCOPED_TRACE(map->getSizeX());
        const HeightMapRows rows(map);
        EXPECT_EQ(rows.direct(), map->getDataPtr() != nullptr);
        for (const int z : coordinates)
            for (const int x : coordinates) {
                ASSERT_EQ(rows.at(x, z), map->getHeight(x, z)) << x << "," << z;
                ASSERT_EQ(map->sampleAt(x, z), map->getHeight(x, z)) << x << "," << z;
            }
        const int side = map->getSizeX();
        // Asks for the whole last row, the largest stretch that still fits: for side 64 it starts
        // at sample 64 * 63 = 4032. An empty map asks with side 0 and expects null.
        const uint16_t* inside = rows.row(0, side - 1, side);
        EXPECT_EQ(inside, rows.direct() ? map->getDataPtr() + size_t(side) * size_t(side - 1) : nullptr);
        // Where at wraps around, row refuses: its pointer is good for samples that lie side by
        // side in memory, and the repeated grid does not.
        EXPECT_EQ(rows.row(1, 0, side), nullptr);  // one sample past the row
        EXPECT_EQ(rows.row(0, side, 1), nullptr);
        EXPECT_EQ(rows.row(-1, 0, 1), nullptr);
        // A negative count is refused even though its starting place may lie on the map.
        EXPECT_EQ(rows.row(0, 0, -1), nullptr);
    }
    // A reader without a map behaves like one over an empty map, so its user needs no null check
    // before asking for heights.
    const HeightMapRows none(nullptr);
    EXPECT_FALSE(none.direct());
    EXPECT_EQ(none.at(3, -9), 0);
    EXPECT_EQ(none.row(0, 0, 0), nullptr);
}

}  // namespace
