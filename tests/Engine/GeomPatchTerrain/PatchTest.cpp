// Patches with their shadow-bits records, cells over a height map and water cells.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "../Io/AssertCapture.h"
#include "Engine/Geom/IHeightMap.h"
#include "Engine/GeomPatchTerrain/Patch.h"
#include "PatchBytes.h"

using namespace korrin_test;
using namespace vosk::zarn;
using namespace vosk::zarn::geom;

namespace {

// Exercises three kinds of terrain data in turn. Patches load shadow-bits records from one shared
// stream, whose position is all that tells a patch where its record starts, and saving has to give
// the same bytes back. Terrain cells work out their box, centre and radius from the map the global
// heightMap points at, so the fixture swaps that pointer and puts it back. Water cells are checked
// for their grid position and matrix alone.
const std::string kFile = "Levels/Test/LightmapShadowBits.lsb";

// The runs of a row, first entry first.
std::vector<uint16_t> rowOf(const Patch& patch, uint32_t row) {
    std::vector<uint16_t> runs;
    // A patch without bits returns a null first entry, so the loop does not run and the result is
    // empty.
    for (const Patch::RunEntry* e = patch.getRow(row); e != nullptr; e = e->next) runs.push_back(e->value);
    return runs;
}

Bytes saved(const Patch& patch) {
    io::IMemStream* out = new io::MemStream();
    EXPECT_TRUE(patch.save(out, "tile"));
    // The contents are copied out before the release, since the stream may be gone after it.
    Bytes bytes = contentsOf(out);
    out->release();
    return bytes;
}

TEST(PatchRecord, RecordsFollowEachOtherAndSaveBackToTheSameBytes) {
    const Bytes empty = record(0);
    // A record is 4 bytes of width, 4 of row count, 4 per row for its extra count and 2 per run
    // entry. Here two rows hold three entries: 4 + 4 + 8 + 6 = 22. A width of 0 ends the record
    // after its first 4 bytes.
    const Bytes twoRows = record(64, {1, 0}, {0x2005, 0x4005, 0x203B});
    const Bytes oneRow = record(8, {1}, {0x2005, 0x0003});
    ASSERT_EQ(empty.size(), 4u);
    ASSERT_EQ(twoRows.size(), 22u);
    io::IMemStream* stream = streamOf(empty + twoRows + oneRow);
    AssertCapture capture;

    Patch patches[4];
    patches[0].init(0, 0, "tile00x00");
    ASSERT_TRUE(patches[0].load(stream, kFile));
    EXPECT_EQ(stream->getPosition(), 4u);
    EXPECT_EQ(patches[0].getWidth(), 0u);
    EXPECT_EQ(patches[0].getRow(0), nullptr);

    ASSERT_TRUE(patches[1].load(stream, kFile));
    // 4 + 22: a load stops exactly at the end of its own record, because the next patch starts
    // reading there.
    EXPECT_EQ(stream->getPosition(), 26u);
    EXPECT_EQ(patches[1].getWidth(), 64u);
    EXPECT_EQ(patches[1].getRowCount(), 2u);
    // The stored count leaves out a row's first entry, so row 0 with count 1 has two entries and
    // row 1 with count 0 has one. The runs need not fill the width: row 0 covers 10 of 64 texels
    // and still loads.
    EXPECT_EQ(patches[1].getExtraCount(0), 1u);
    EXPECT_EQ(patches[1].getExtraCount(1), 0u);
    EXPECT_EQ(rowOf(patches[1], 0), (std::vector<uint16_t>{0x2005, 0x4005}));
    EXPECT_EQ(rowOf(patches[1], 1), (std::vector<uint16_t>{0x203B}));
    // 0x2005: five texels of bit 1; 0x4005: five of bit 0 (bit 14 is not part of the run).
    const Patch::RunEntry* first = patches[1].getRow(0);
    EXPECT_EQ(first->value & kRunLengthMask, 5);
    EXPECT_NE(first->value & kRunBit, 0);
    EXPECT_EQ(first->next->value & kRunLengthMask, 5);
    EXPECT_EQ(first->next->value & kRunBit, 0);

    ASSERT_TRUE(patches[2].load(stream, kFile));
    EXPECT_EQ(rowOf(patches[2], 0), (std::vector<uint16_t>{0x2005, 0x0003}));
    // A file with fewer records than patches: the rest get no bits, silently.
    ASSERT_TRUE(patches[3].load(stream, kFile));
    EXPECT_EQ(patches[3].getWidth(), 0u);
    EXPECT_EQ(capture.output(), "");

    // The fourth patch is left out, as it would add 4 bytes for a record the stream never held.
    EXPECT_EQ(saved(patches[0]) + saved(patches[1]) + saved(patches[2]), empty + twoRows + oneRow);
    stream->release();
}

TEST(PatchRecord, LoadingReplacesBitsAndNoStreamChangesNothing) {
    Patch patch;
    patch.initLightmapBits(16, 3);
    EXPECT_EQ(patch.getRowCount(), 3u);
    // Fresh bits are one entry of value 0 in each row, so the saved record has three extra counts
    // of 0 followed by three entries.
    EXPECT_EQ(rowOf(patch, 2), (std::vector<uint16_t>{0}));
    EXPECT_EQ(saved(patch), record(16, {0, 0, 0}, {0, 0, 0}));

    // A null stream counts as success and keeps the three rows, unlike the width-0 record below,
    // which clears them.
    EXPECT_TRUE(patch.load(nullptr, kFile));
    EXPECT_EQ(patch.getRowCount(), 3u);

    io::IMemStream* stream = streamOf(record(0));
    EXPECT_TRUE(patch.load(stream, kFile));
    EXPECT_EQ(patch.getWidth(), 0u);
    EXPECT_EQ(patch.getRowCount(), 0u);
    EXPECT_EQ(patch.getRow(0), nullptr);
    EXPECT_EQ(saved(patch), record(0));
    stream->release();
}

TEST(PatchRecord, HostileRecordsAreRefusedAndTheRestOfTheFileIsNotRead) {
    const Bytes good = record(8, {1}, {0x2005, 0x0003});
    Bytes rowsBeyond;
    putU32(rowsBeyond, 64);
    // 2^31 rows at 4 bytes per extra count come to 2^33, which is 0 in 32 bits, so a wrapped size
    // would pass as fitting.
    putU32(rowsBeyond, 0x80000000u);
    // Each row asks for 0xFFFFFFFF extra entries and its first one, 2^32 in all; two rows make
    // 2^33, again 0 in 32 bits.
    Bytes countsOverflow = record(64, {0xFFFFFFFFu, 0xFFFFFFFFu}, {1, 2});
    struct Case {
        const char* name;
        Bytes bytes;
        const char* reason;
    };
    // The reason tells which check has to stop the load. In the last case both extra counts are
    // present but no entries follow, and the row check is expected to refuse it: a row needs at
    // least its count and its first entry, 6 bytes.
    const Case cases[] = {
        {"row count 2^31", rowsBeyond + good, "more rows"},
        {"extra count past the end", record(64, {0xFFFFFFF0u}, {0x2005}) + good, "more run entries"},
        {"extra counts summing past 2^32", countsOverflow + good, "more run entries"},
        {"entry cut off", record(64, {1}, {0x2005}) + Bytes{0x05}, "more run entries"},
        {"width cut off", Bytes{0x40, 0x00}, "cut off"},
        {"row count cut off", Bytes{0x40, 0, 0, 0, 0x01}, "cut off"},
        {"extra counts cut off", record(64, {1, 1}, {}) + Bytes{}, "more rows"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AssertCapture capture;
        // The good record is 16 bytes long, so the refused one starts at byte 16, the offset the
        // warning must name.
        io::IMemStream* stream = streamOf(good + c.bytes);
        Patch before, hostile, after;
        ASSERT_TRUE(before.load(stream, kFile));
        hostile.initLightmapBits(4, 1);  // whatever it held goes
        EXPECT_FALSE(hostile.load(stream, kFile));
        EXPECT_EQ(hostile.getWidth(), 0u);
        EXPECT_EQ(hostile.getRowCount(), 0u);
        // A refused load moves the stream to its end, so the next patch meets a used-up file and
        // not bytes from the middle of a record.
        EXPECT_EQ(stream->getPosition(), stream->getSize());
        // The following patch's record cannot be found any more: no bits and no second warning.
        EXPECT_TRUE(after.load(stream, kFile));
        EXPECT_EQ(after.getWidth(), 0u);
        const std::string out = capture.output();
        EXPECT_NE(out.find("STREAM_WARNING: Lightmap shadow bits \"" + kFile + "\": the patch record at byte 16"),
                  std::string::npos)
            << out;
        EXPECT_NE(out.find(c.reason), std::string::npos) << out;
        // First and last occurrence coincide, so there is one warning for the whole stream.
        EXPECT_EQ(out.find("STREAM_WARNING"), out.rfind("STREAM_WARNING")) << out;
        stream->release();
    }
}

// A height map over a function of the sample; it records the coordinates it is asked.
class FunctionMap final : public IHeightMap, public RefCounted {
public:
    FunctionMap(int side, int (*height)(int, int)) : mSide(side), mHeight(height) {}
    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t iid) const override {
        // Returns the object without adding a reference, so the caller has none to release.
        return iid == IID_IBase || iid == IID_IHeightMap ? const_cast<FunctionMap*>(this) : nullptr;
    }
    void clear() override {}
    bool intersectRay(const Vec3&, const Vec3&, const Vec3&, Vec3&) const override { return false; }
    int32_t getSizeX() const override { return mSide; }
    int32_t getSizeZ() const override { return mSide; }
    int getHeight(int x, int z) const override {
        // A set keeps each coordinate once, so its size is the number of distinct samples asked
        // for, however often each is read.
        asked.insert({x, z});
        return mHeight(x, z);
    }
    // Null until fillRows has run, which leaves a cell no way to the heights but getHeight;
    // afterwards it can read the rows directly and nothing lands in asked.
    const uint16_t* getDataPtr() const override { return rows.empty() ? nullptr : rows.data(); }
    // Lays the samples out row by row, as a loaded map holds them.
    void fillRows() {
        rows.resize(size_t(mSide) * size_t(mSide));
        for (int z = 0; z < mSide; ++z)
            for (int x = 0; x < mSide; ++x) rows[size_t(z) * size_t(mSide) + size_t(x)] = uint16_t(mHeight(x, z));
    }

    mutable std::set<std::pair<int, int>> asked;
    std::vector<uint16_t> rows;

private:
    int mSide;
    int (*mHeight)(int, int);
};

class PatchCellTest : public ::testing::Test {
protected:
    // The global is put back before the map is released, so it never points at a map that may be
    // gone.
    ~PatchCellTest() override {
        heightMap = mSaved;
        if (mMap) mMap->release();
    }
    // Call it once per test: mMap remembers a single map, and that is the one the destructor
    // releases.
    FunctionMap* use(int side, int (*height)(int, int)) {
        mMap = new FunctionMap(side, height);
        heightMap = mMap;
        return mMap;
    }
    // Taken while the fixture is constructed, before a test body can replace the global.
    IHeightMap* mSaved = heightMap;
    FunctionMap* mMap = nullptr;
};

TEST_F(PatchCellTest, FlatMapGivesAFlatBoxAndTheHalfDiagonalAsRadius) {
    use(256, [](int, int) { return 300; });
    PatchCell cell;
    EXPECT_TRUE(cell.boundsSet);
    EXPECT_EQ(cell.blocks[3], nullptr);
    // A cell spans 16 samples, here 64 metres: x runs from 2 * 64 = 128 to 192 and z from 5 * 64 =
    // 320 to 384. The height is 300 * 0.25 = 75 throughout.
    cell.init(2, 5, 4.0f, 0.25f, 256);
    EXPECT_FLOAT_EQ(cell.minY, 75.0f);
    EXPECT_FLOAT_EQ(cell.maxY, 75.0f);
    EXPECT_NEAR(cell.radius, 8 * 4.0f * std::sqrt(2.0f), 1e-4);
    EXPECT_EQ(cell.bounds.min, Vec3(128, 75, 320));
    EXPECT_EQ(cell.bounds.max, Vec3(192, 75, 384));
    EXPECT_EQ(cell.centre, Vec3(160, 75, 352));
    // The box has a radius field of its own, which init leaves at 0; the computed radius is in the
    // cell.
    EXPECT_EQ(cell.bounds.radius, 0.0f);
    // 17 x 17 samples, since a cell includes the points on its far edges. None coincide, as this
    // cell does not reach the map's edge.
    EXPECT_EQ(mMap->asked.size(), 289u);
}

TEST_F(PatchCellTest, LastColumnAndRowTakeTheFirstColumnsAndRowsHeights) {
    // Height is the column plus 2000 on row 0, so the wrapped samples stand out.
    FunctionMap* map = use(1024, [](int x, int z) { return x + (z == 0 ? 2000 : 0); });
    PatchCell cell;
    cell.init(63, 63, 2.0f, 1.0f, 1024);
    for (const auto& [x, z] : map->asked) {
        EXPECT_LT(x, 1024);
        EXPECT_LT(z, 1024);
    }
    EXPECT_TRUE(map->asked.count({0, 0}));     // point (1024, 1024) of the cell
    EXPECT_TRUE(map->asked.count({1023, 0}));  // point (1023, 1024)
    EXPECT_EQ(cell.bounds.max.x, 2048.0f);     // x and z stay unwrapped
    EXPECT_EQ(cell.bounds.max.z, 2048.0f);
    EXPECT_EQ(cell.bounds.min.x, 2016.0f);
    EXPECT_EQ(cell.minY, 0.0f);     // column 0 below row 0
    EXPECT_EQ(cell.maxY, 3023.0f);  // column 1023 of row 0
    EXPECT_EQ(cell.centre.y, 1511.5f);
    // The farthest point from the centre decides the radius.
    float farthest = 0;
    for (int j = 0; j <= 16; ++j)
        for (int i = 0; i <= 16; ++i) {
            const int hx = (1008 + i) % 1024, hz = (1008 + j) % 1024;
            // Positions use the unwrapped sample number and heights the wrapped one. The farthest
            // point is (2048, 0, 2016), whose column wraps to 0: it lies 16, 1511.5 and 16 from
            // the centre, about 1511.67 away.
            const Vec3 d = Vec3(2.0f * (1008 + i), float(hx + (hz == 0 ? 2000 : 0)), 2.0f * (1008 + j)) - cell.centre;
            farthest = std::fmax(farthest, std::sqrt(d.dot(d)));
        }
    EXPECT_FLOAT_EQ(cell.radius, farthest);
}

TEST_F(PatchCellTest, CellsReadFromTheMapsRowsMatchTheOnesAskedSampleBySample) {
    // Heights differ along x and z (a swapped row and column would show) and row 0 stands out.
    auto height = [](int x, int z) { return (x * 7 + z * 13) % 4000 + (z == 0 ? 2000 : 0); };
    // Its rows stay empty, so each sample goes through getHeight and gives the reference result.
    FunctionMap asking(64, height);
    FunctionMap* laid = use(64, height);
    laid->fillRows();
    struct Case {
        uint32_t x, z, size;
    };
    // The last cell wraps onto row and column 0; a side larger than the rows leaves samples
    // outside them, which the map is asked for.
    for (const Case& c : {Case{1, 2, 64}, Case{3, 3, 64}, Case{3, 0, 128}}) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.z << " of " << c.size);
        PatchCell expected, cell;
        heightMap = &asking;
        expected.init(c.x, c.z, 2.0f, 0.5f, c.size);
        // Both inits read the same global, so it has to be switched between them. The loop also
        // ends with it on laid, not on the local map.
        heightMap = laid;
        laid->asked.clear();
        cell.init(c.x, c.z, 2.0f, 0.5f, c.size);
        EXPECT_EQ(cell.bounds.min, expected.bounds.min);
        EXPECT_EQ(cell.bounds.max, expected.bounds.max);
        EXPECT_EQ(cell.centre, expected.centre);
        EXPECT_EQ(cell.minY, expected.minY);
        EXPECT_EQ(cell.maxY, expected.maxY);
        EXPECT_EQ(cell.radius, expected.radius);
        // With size 64 the last cell's sample 64 wraps to 0 and the rows cover everything. With
        // size 128 it does not wrap, and column 64 lies outside the 64 columns, so the map has to
        // be asked.
        EXPECT_EQ(laid->asked.empty(), c.size == 64);
    }
}

TEST(PatchWaterCell, PositionIsTheTranslationOfAnIdentity) {
    PatchWaterCell cell;
    EXPECT_EQ(cell.x, 0);
    EXPECT_EQ(cell.reserved, 0);
    EXPECT_EQ(cell.colourBlock, nullptr);
    cell.setPosition(3, 7, Vec3(768, 70, 1792), 1.0f, 2.0f);
    EXPECT_EQ(cell.x, 3);
    EXPECT_EQ(cell.z, 7);
    // Indices 0, 5 and 10 are the diagonal. It stays 1 although the last argument is 2.0, so the
    // matrix carries no scale.
    for (int i = 0; i < 12; ++i) EXPECT_EQ(cell.transformation[i], (i % 5 == 0) ? 1.0f : 0.0f) << i;
    EXPECT_EQ(cell.transformation[12], 768.0f);
    EXPECT_EQ(cell.transformation[13], 70.0f);
    EXPECT_EQ(cell.transformation[14], 1792.0f);
    EXPECT_EQ(cell.transformation[15], 1.0f);
}

}  // namespace
