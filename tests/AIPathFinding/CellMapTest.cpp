// Cell maps: pixels of every width, blobs, packing, and the raw files and 8-bit images, checked
// against tools/testtools/pathmaps.py, an independent writer and reader of both formats.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "AIPathFinding/Main/BitBuffer.h"
#include "AIPathFinding/Main/Brush.h"
#include "AIPathFinding/Main/CellMap.h"
#include "support/CommandOutput.h"
#include "Engine/Io/FileManager.h"
#include "Engine/Io/MemStream.h"
#include "Engine/IoFile/IoTestSupport.h"
#include "Engine/IoFile/UnixFileSystem.h"
#include "PathGrid.h"
#include "PathMapFolder.h"
#include "support/TestPaths.h"

namespace {

using vosk::qv::ai::BitBuffer;
using vosk::qv::ai::Brush;
using vosk::qv::ai::CellMap;
using vosk::qv::ai::MapPos;
namespace io = vosk::zarn::io;

// Passed as both corners of pack and unPack. Corners that fall in the same cell column or row
// stand for the full extent of that axis, so two equal positions cover the whole map.
const MapPos kWhole(0, 0, 0);

// Every pixel of the map (one value per pixel, rows in z), and which cells share a special.
struct Snapshot {
    std::vector<unsigned> pixels;
    std::vector<bool> shared;
    size_t specials = 0;
    // Equality takes in the pixels, the sharing of the cells and the number of specials, so two
    // maps that look alike but are packed differently compare unequal. Tests that want the picture
    // alone compare the pixels member.
    bool operator==(const Snapshot&) const = default;
};

// Image coordinates count pixels while getPixel takes map steps, hence the shift: with a pixel log
// of 1, image column 5 is read at step 10. Each pixel is read once, at its first step.
Snapshot snapshot(const CellMap& map) {
    Snapshot s;
    for (int j = 0; j < map.getImageHeight(); ++j)
        for (int i = 0; i < map.getImageWidth(); ++i)
            s.pixels.push_back(map.getPixel(i << map.getPixelLog(), j << map.getPixelLog()));
    for (int c = 0; c < map.getCellCount(); ++c) s.shared.push_back(map.isCellShared(c));
    s.specials = map.getSpecialCount();
    return s;
}

// Reads little-endian words byte by byte, so the host's own byte order plays no part: the bytes 06
// 00 00 00 give 6. One to three bytes left at the end are dropped, so a test that cares about the
// exact length has to check the size of the text itself.
std::vector<uint32_t> words(const std::string& bytes) {
    std::vector<uint32_t> out;
    for (size_t at = 0; at + 4 <= bytes.size(); at += 4)
        out.push_back(uint32_t(uint8_t(bytes[at])) | uint32_t(uint8_t(bytes[at + 1])) << 8 |
                      uint32_t(uint8_t(bytes[at + 2])) << 16 | uint32_t(uint8_t(bytes[at + 3])) << 24);
    return out;
}

// The maps' files live in "Pathfinding/" of a temporary game folder, served by the file layer; the
// grid is 128 x 128 while a case runs.
class CellMapFiles : public ::testing::Test {
protected:
    // What the channels received since the last call.
    std::string channels() {
        // The capture keeps everything since the fixture was made, and mRead marks how much has
        // been handed out. A bare call to channels() is therefore the way to discard earlier lines
        // before an exact comparison.
        const std::string all = mCapture.output();
        std::string fresh = all.substr(mRead);
        mRead = all.size();
        return fresh;
    }
    std::string pathmaps(const std::string& arguments, int* status = nullptr) {
        return korrin_test::commandOutput(
            "/usr/bin/python3 " + korrin_test::sourceDir() + "/tools/testtools/pathmaps.py " + arguments, status);
    }
    void writeRaw(const std::string& name, const std::string& json) {
        int status = -1;
        // The JSON travels in single quotes to stay one argument, so it must not contain a single
        // quote itself. The script prints nothing when it succeeds; any output here is a failure.
        EXPECT_EQ(pathmaps("write-raw " + kFolder + name + " '" + json + "'", &status), "");
        EXPECT_EQ(status, 0) << json;
    }

    korrin_test::PathMapFolder mFolder;
    // Bound to a member of mFolder, so mFolder has to stay declared above it: members are built in
    // the order of their declaration.
    const std::string& kFolder = mFolder.kFolder;
    // The grid log: 2^7 = 128 steps a side, matching the two 7s that most of the maps below are
    // made with.
    korrin_test::ScopedPathGrid mGrid{7};
    korrin_test::AssertCapture mCapture;
    size_t mRead = 0;
};

TEST_F(CellMapFiles, NewMapSavesItsSpecialsAndOneIndexPerCell) {
    CellMap map("Tiny", 0, 0, 6, 7, 7);
    // The last three arguments are the cell log and the two map logs. A cell of 64 x 64 one-bit
    // pixels is 4096 bits, or 128 words of 32, and 128 steps a side make 2 x 2 cells.
    EXPECT_EQ(map.getWordsPerCell(), 128);
    EXPECT_EQ(map.getCellCount(), 4);
    ASSERT_TRUE(map.saveRawFile(kFolder));
    EXPECT_EQ(channels(), "\nFORMAT_DEBUG: saveAIMaps Tiny.raw");
    const std::string bytes = korrin_test::readText(kFolder + "Tiny.raw");
    ASSERT_EQ(bytes.size(), 48u);
    // Five header words come first: the log of the cell count along either axis (7 - 6 = 1,
    // twice), the cell log 6, and the pixel and bit logs. Then come the number of specials, one
    // filling word for each special, and one index per cell. That is 5 + 1 + 2 + 4 = 12 words, the
    // 48 bytes above.
    EXPECT_EQ(words(bytes), (std::vector<uint32_t>{1, 1, 6, 0, 0, 2, 0, 0xFFFFFFFF, 0, 0, 0, 0}));

    int status = -1;
    std::string expected = "logs 1 1 6 0 0\nspecials 0 4294967295\ncells 0 0 0 0\nsize 128 128\n";
    for (int row = 0; row < 128; ++row) expected += std::string(128, '0') + "\n";
    EXPECT_EQ(pathmaps("read-raw " + kFolder + "Tiny.raw", &status), expected);
    EXPECT_EQ(status, 0);
    // Saved beside the old file and renamed over it: nothing else is left in the folder.
    ASSERT_TRUE(map.saveRawFile(kFolder));
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(kFolder)) names.push_back(entry.path().filename());
    EXPECT_EQ(names, std::vector<std::string>{"Tiny.raw"});
}

TEST_F(CellMapFiles, PackedCellsSaveAsTheirSpecialOrTheirWords) {
    CellMap map("Tiny", 0, 0, 6, 7, 7);
    // A new map's cells all share the all-clear special, so they need words of their own before a
    // pixel can be written. The tests below unpack first for the same reason.
    map.unPack(kWhole, kWhole);
    for (int z = 0; z < 64; ++z)
        for (int x = 0; x < 64; ++x) map.setPixel(MapPos(x, 0, z), 1);
    map.setPixel(MapPos(70, 9, 3), 1);  // cell 1, pixel 6 + 3 * 64: word 6, bit 6
    ASSERT_TRUE(map.saveRawFile(kFolder));
    EXPECT_TRUE(map.isCellShared(0));  // saving packs
    const std::vector<uint32_t> saved = words(korrin_test::readText(kFolder + "Tiny.raw"));
    // Eight words of header and specials, one index for cell 0, the mark and 128 words of cell 1,
    // and one index each for cells 2 and 3: 140 words in all.
    ASSERT_EQ(saved.size(), 8u + 1 + 1 + 128 + 2);
    // Cell 0 was filled pixel by pixel, yet packing finds it equal to the all-set special and
    // stores index 1 in place of its words.
    EXPECT_EQ(saved[8], 1u);
    EXPECT_EQ(saved[9], 0xFFFFFFFFu);  // -1: the cell's own words follow
    for (int w = 0; w < 128; ++w) EXPECT_EQ(saved[10 + w], w == 6 ? 1u << 6 : 0u) << w;
    EXPECT_EQ(saved[138], 0u);
    EXPECT_EQ(saved[139], 0u);

    const std::string read = pathmaps("read-raw " + kFolder + "Tiny.raw");
    EXPECT_NE(read.find("cells 1 p 0 0\n"), std::string::npos) << read;
    const std::string row3 = std::string(64, '1') + std::string(6, '0') + "1" + std::string(57, '0') + "\n";
    // The row before is part of the search, so the pixel has to turn up directly below a row that
    // lacks it. Step 70 is column 6 of cell 1, which gives 64 ones, 6 zeros, the 1 and 57 zeros.
    EXPECT_NE(read.find("\n" + std::string(64, '1') + std::string(64, '0') + "\n" + row3), std::string::npos);

    CellMap loaded("Tiny", 0, 0, 6, 7, 7);
    ASSERT_TRUE(loaded.loadRawFile(kFolder));
    EXPECT_EQ(channels(), "\nFORMAT_DEBUG: saveAIMaps Tiny.raw\nFORMAT_DEBUG: loadAIMaps Tiny.raw\n");
    EXPECT_EQ(snapshot(loaded), snapshot(map));
    EXPECT_EQ(loaded.getPixel(70, 3), 1u);
    EXPECT_FALSE(loaded.isCellShared(1));
}

// A file of pathmaps.py's own layout: a third special, a private two-bit cell given by its pixels.
TEST_F(CellMapFiles, IndependentFilesLoadPixelForPixelAndSaveBackTheSame) {
    // The cells are, in order, special 2, a private cell, special 1 and special 0. Each triple
    // under "pixels" is column, row and value, counted in pixels inside the cell and not in map
    // steps.
    writeRaw("Area.raw", R"({"logs": [1, 1, 6, 1, 1], "specials": [0, 4294967295, 1431655765], )"
                         R"("cells": [2, {"pixels": [[0, 0, 3], [31, 31, 2], [5, 1, 1]]}, 1, 0]})");
    CellMap map("Area", 1, 1, 6, 7, 7);
    // Two-step pixels leave 32 x 32 of them in a cell of 64 steps; at two bits each that is 2048
    // bits, or 64 words.
    EXPECT_EQ(map.getWordsPerCell(), 64);
    ASSERT_TRUE(map.loadRawFile(kFolder));
    EXPECT_EQ(map.getSpecialCount(), 3u);
    EXPECT_EQ(map.getPixel(10, 20), 1u);   // 0x55555555: every pixel 01
    EXPECT_EQ(map.getPixel(64, 0), 3u);    // cell 1, pixel (0, 0)
    EXPECT_EQ(map.getPixel(65, 1), 3u);    // the same two-step pixel
    EXPECT_EQ(map.getPixel(126, 62), 2u);  // pixel (31, 31)
    // Pixel (5, 1) begins at step 64 + 5 * 2 = 74 along x and 1 * 2 = 2 along z; step 72 below is
    // its left neighbour, pixel 4.
    EXPECT_EQ(map.getPixel(74, 2), 1u);    // pixel (5, 1)
    EXPECT_EQ(map.getPixel(72, 2), 0u);
    EXPECT_EQ(map.getPixel(0, 64), 3u);
    EXPECT_EQ(map.getPixel(127, 127), 0u);
    const std::string original = korrin_test::readText(kFolder + "Area.raw");
    ASSERT_TRUE(map.saveRawFile(kFolder));
    // Byte equality needs the third special and the numbering of the specials to survive the
    // packing done on save, and the private cell to stay private.
    EXPECT_EQ(korrin_test::readText(kFolder + "Area.raw"), original);
}

TEST_F(CellMapFiles, DamagedFilesAreRefusedAndTheMapKeepsItsPixels) {
    CellMap map("Level", 0, 0, 6, 7, 7);
    map.unPack(kWhole, kWhole);
    map.setPixel(MapPos(1, 0, 1), 1);
    map.setPixel(MapPos(100, 0, 100), 1);
    map.pack(kWhole, kWhole);  // the cells left clear share again
    const Snapshot before = snapshot(map);
    // Step (1, 1) is in cell 0 and (100, 100) in cell 3. The starting state thus mixes private and
    // shared cells, and a refused load has to preserve both kinds.
    ASSERT_EQ(before.shared, (std::vector<bool>{false, true, true, false}));
    channels();
    struct Case {
        const char* json;
        const char* fault;
    };
    // The cases are built to reach successive checks. A count of 7 exceeds the ceiling of 4 + 2 =
    // 6, while 5 passes it and fails against the bytes left. "cut" drops bytes from the end: 4
    // takes the last word of cell 3, and 36 leaves 12 of the 48 bytes, inside the header.
    for (const Case c : {
             Case{R"({"logs": [1, 1, 6, 0, 0], "count": 7})",
                  "it names 7 special cells, more than the map's 4 cells and two"},
             Case{R"({"logs": [1, 1, 6, 0, 0], "count": 5, "cells": []})",
                  "its 5 special cells are more than the bytes left"},
             Case{R"({"logs": [1, 1, 6, 0, 0], "cells": [0, 2, 0, 0]})", "cell 1 names special cell 2 of 2"},
             Case{R"({"logs": [1, 1, 6, 0, 0], "cells": [0, 0, 0, {"pixels": [[1, 1, 1]]}], "cut": 4})",
                  "cell 3 ends inside its 128 words"},
             Case{R"({"logs": [1, 1, 6, 0, 0], "append": [0]})", "it goes on after the record of its last cell"},
             Case{R"({"logs": [1, 1, 6, 0, 0], "cells": [0, 0]})", "it ends before the record of cell 2 of 4"},
             Case{R"({"logs": [1, 1, 6, 0, 0], "cut": 36})", "it ends inside its header"},
         }) {
        SCOPED_TRACE(c.json);
        writeRaw("Level.raw", c.json);
        EXPECT_FALSE(map.loadRawFile(kFolder));
        EXPECT_EQ(channels(),
                  std::string("\nFORMAT_DEBUG: loadAIMaps Level.raw\n\nSTREAM_WARNING: Refused the map file "
                              "\"Pathfinding/Level.raw\": ") +
                      c.fault + "; the map Level keeps its pixels");
        // Some faults come late, such as cell 3 ending early after three good records. Those
        // records would have cleared the pixel in cell 0, so a load that wrote into the map while
        // still reading would show here.
        EXPECT_TRUE(snapshot(map) == before);
    }

    // Another cell log (or pixel log, bit log, cell count): the map's own line.
    writeRaw("Level.raw", R"({"logs": [2, 2, 5, 0, 0]})");
    // These logs describe 4 x 4 cells of 32 steps, again 128 steps a side, so an equal overall
    // size is not enough. The mismatch is raised as an assertion, and the count of one below also
    // shows that the refusals above raised none.
    EXPECT_FALSE(map.loadRawFile(kFolder));
    ASSERT_EQ(mCapture.get().size(), 1u);
    EXPECT_EQ(mCapture.get()[0].expression, "false");
    EXPECT_EQ(mCapture.get()[0].message, "Wrong CellMap format: Level. Must generate new map. Press ignore!!!");
    EXPECT_EQ(mCapture.get()[0].path, "AIPathFinding/CellMap");
    EXPECT_TRUE(snapshot(map) == before);

    std::filesystem::remove(kFolder + "Level.raw");
    channels();
    EXPECT_FALSE(map.loadRawFile(kFolder));
    EXPECT_EQ(channels(), "\nFORMAT_DEBUG: loadAIMaps Level.raw\n\nSTREAM_DEBUG: Failed to open file: Level.raw");
    EXPECT_TRUE(snapshot(map) == before);

    // The map still takes a sound file whole.
    writeRaw("Level.raw", R"({"logs": [1, 1, 6, 0, 0], "cells": [1, 0, 0, 1]})");
    EXPECT_TRUE(map.loadRawFile(kFolder));
    EXPECT_EQ(map.getPixel(5, 5), 1u);
    EXPECT_EQ(map.getPixel(1, 1 + 64), 0u);
    EXPECT_EQ(map.getPixel(127, 127), 1u);
}

TEST_F(CellMapFiles, PixelsOfEveryWidthLeaveTheirNeighboursAlone) {
    for (int bitsLog = 0; bitsLog <= 4; ++bitsLog) {
        SCOPED_TRACE(bitsLog);
        CellMap map("Bits", 0, bitsLog, 6, 7, 7);
        // The largest value a pixel holds: a bit log of 2 means 4 bits and a top of 15, and a bit
        // log of 4 means 16 bits and a top of 65535.
        const unsigned top = (1u << (1 << bitsLog)) - 1;
        map.unPack(kWhole, kWhole);
        map.setPixel(MapPos(3, 0, 5), top);
        map.setPixel(MapPos(127, 0, 127), 1);
        EXPECT_EQ(map.getPixel(3, 5), top);
        for (const MapPos& near : {MapPos(2, 0, 5), MapPos(4, 0, 5), MapPos(3, 0, 4), MapPos(3, 0, 6)})
            EXPECT_EQ(map.getPixel(near), 0u) << near;
        EXPECT_EQ(map.getPixel(127, 127), 1u);
        // A pixel only rises: a lower value is answered with what is held and leaves it.
        EXPECT_EQ(map.orPixel(MapPos(3, 0, 5), 1), top);
        EXPECT_EQ(map.getPixel(3, 5), top);
        // The answer is the value held before the write, 0 here, although the pixel holds top
        // afterwards.
        EXPECT_EQ(map.orPixel(MapPos(2, 0, 5), top), 0u);
        EXPECT_EQ(map.getPixel(2, 5), top);
        // Unlike orPixel, setPixel can lower a value. The check on pixel 2 shows that clearing one
        // field leaves the adjoining bits of the word as they were.
        map.setPixel(MapPos(3, 0, 5), 0);
        EXPECT_EQ(map.getPixel(3, 5), 0u);
        EXPECT_EQ(map.getPixel(2, 5), top);
    }
}

// Maps of other shapes (more cells along x than steps along a cell, wider than high, pixels wider
// than their bits, cells of one pixel or of fewer bits than their two words) place every pixel
// where the independent reader finds it, and read back what was written at any step of a pixel.
TEST_F(CellMapFiles, EveryShapeKeepsTheFileLayout) {
    struct Shape {
        int pixelLog, bitsLog, cellLog, xLog, zLog;
    };
    // The fourth shape has cells of 4 steps and pixels of 4 steps, so one 8-bit pixel fills a
    // cell. In the fifth a cell is 2 x 2 pixels of 4 bits, 16 bits in all, less than a single
    // word.
    for (const Shape s : {Shape{0, 0, 2, 7, 5}, Shape{3, 1, 5, 7, 6}, Shape{1, 4, 3, 6, 7}, Shape{2, 3, 2, 7, 7},
                          Shape{0, 2, 1, 4, 6}, Shape{1, 0, 7, 7, 7}}) {
        SCOPED_TRACE(testing::Message() << s.pixelLog << " " << s.bitsLog << " " << s.cellLog << " " << s.xLog << " "
                                        << s.zLog);
        CellMap map("Shape", s.pixelLog, s.bitsLog, s.cellLog, s.xLog, s.zLog);
        const int width = map.getImageWidth(), height = map.getImageHeight();
        // The offset of a pixel's last step, 7 when the pixel log is 3. Writes below add it along
        // z and reads add it along x, so the two reach the same pixel through different steps.
        const unsigned mask = (1u << map.getBitsPerPixel()) - 1u, last = (1u << s.pixelLog) - 1u;
        // For wider pixels the axes weigh differently: with four bits, (1, 0) gives 7 and (0, 1)
        // gives 13, so swapped axes are noticed. With one bit the value is 0 just where both
        // coordinates are even.
        const auto value = [&](int i, int j) { return unsigned(i * 7 + j * 13 + i * j) & mask; };
        map.unPack(kWhole, kWhole);
        for (int j = 0; j < height; ++j)
            for (int i = 0; i < width; ++i)
                map.setPixel(MapPos(i << s.pixelLog, 0, (j << s.pixelLog) + int(last)), value(i, j));
        std::string expected = "size " + std::to_string(width) + " " + std::to_string(height) + "\n";
        // The reader prints one hex digit for pixels of up to four bits, two for eight and four
        // for sixteen, and the expected rows have to be padded in the same way.
        const int digits = map.getBitsPerPixel() <= 4 ? 1 : (map.getBitsPerPixel() == 8 ? 2 : 4);
        int misread = 0;
        for (int j = 0; j < height; ++j) {
            for (int i = 0; i < width; ++i) {
                char hex[8];
                std::snprintf(hex, sizeof hex, "%0*x", digits, value(i, j));
                expected += hex;
                misread += map.getPixel((i << s.pixelLog) + int(last), j << s.pixelLog) != value(i, j) ? 1 : 0;
            }
            expected += "\n";
        }
        EXPECT_EQ(misread, 0);
        ASSERT_TRUE(map.saveRawFile(kFolder));
        const std::string read = pathmaps("read-raw " + kFolder + "Shape.raw");
        // The lines on logs, specials and cells are skipped, because they depend on how the map
        // was packed; the comparison runs from the size to the end of the output.
        const size_t rows = read.find("size ");
        ASSERT_NE(rows, std::string::npos) << read;
        EXPECT_EQ(read.substr(rows), expected);
    }
}

TEST_F(CellMapFiles, BlobsAreCentredWithHalvesRoundedDownAndSkipTheEdge) {
    CellMap map("Blob", 0, 1, 6, 7, 7);
    map.unPack(kWhole, kWhole);
    Brush square(3, 3);
    for (unsigned u = 0; u < 3; ++u)
        for (unsigned v = 0; v < 3; ++v) square.set(u, v);
    // The brush starts at the centre minus half its size, rounded down. A width of 3 at column 0
    // begins at -1, and a height of 3 at row 10 covers rows 9 to 11. The width of 4 below, at
    // column 20, begins at 18.
    map.setBlob(0, 10, 2, square);  // column -1 lies off the map
    Brush bar(4, 1);
    for (unsigned u = 0; u < 4; u += 2) bar.set(u, 0);  // covers columns 0 and 2 of the brush
    map.orBlob(20, 127, 1, bar);                        // at 18 and 20
    // Joining the bits of 2 and 1 would give 3. The 2s expected below show that the greater value
    // wins instead.
    map.orBlob(0, 10, 1, square);                       // lower than what is held: nothing changes
    std::vector<std::string> set;
    for (int z = 0; z < 128; ++z)
        for (int x = 0; x < 128; ++x)
            if (unsigned v = map.getPixel(x, z))
                set.push_back(std::to_string(x) + "/" + std::to_string(z) + "=" + std::to_string(v));
    EXPECT_EQ(set, (std::vector<std::string>{"0/9=2", "1/9=2", "0/10=2", "1/10=2", "0/11=2", "1/11=2", "18/127=1",
                                             "20/127=1"}));
}

TEST_F(CellMapFiles, UnpackAndPackWalkTheirRegionAndReuseTheBlocks) {
    CellMap map("Walk", 0, 0, 6, 8, 8);  // 4 x 4 cells
    // Both corners in cell column 1: the full width, rows 0 to 2.
    map.unPack(MapPos(70, 0, 10), MapPos(100, 0, 130));
    std::vector<bool> shared;
    for (int c = 0; c < 16; ++c) shared.push_back(map.isCellShared(c));
    std::vector<bool> rowsZeroToTwo(16, false);
    // Row 130 lies in cell row 130 / 64 = 2, so cells 0 to 11 are unpacked and the last row, cells
    // 12 to 15, goes on sharing.
    std::fill(rowsZeroToTwo.begin() + 12, rowsZeroToTwo.end(), true);
    EXPECT_EQ(shared, rowsZeroToTwo);
    map.unPack(kWhole, kWhole);
    for (int c = 0; c < 16; ++c) EXPECT_FALSE(map.isCellShared(c)) << c;
    // Taken with every cell unpacked, when the pool has had to serve the most blocks. Unpacking
    // everything again at the end must not need more.
    const size_t chunks = map.getPool().chunkCount();
    map.setPixel(MapPos(200, 0, 200), 1);
    map.pack(kWhole, kWhole);
    // Step 200 falls in cell column 3 and row 3, which is cell 3 + 3 * 4 = 15, the one cell that
    // matches no special.
    for (int c = 0; c < 16; ++c) EXPECT_EQ(map.isCellShared(c), c != 15) << c;
    map.setPixel(MapPos(200, 0, 200), 0);  // cell 15 is still its own
    map.pack(MapPos(200, 0, 0), MapPos(255, 0, 255));
    EXPECT_TRUE(map.isCellShared(15));
    map.unPack(kWhole, kWhole);
    EXPECT_EQ(map.getPool().chunkCount(), chunks);  // the blocks given back are taken again
}

TEST_F(CellMapFiles, EightBitImagesScaleThePixelsAndImportBack) {
    CellMap bits("Road", 0, 0, 6, 7, 7);
    bits.unPack(kWhole, kWhole);
    bits.setPixel(MapPos(0, 0, 0), 1);
    bits.setPixel(MapPos(127, 0, 1), 1);
    bits.pack(kWhole, kWhole);
    ASSERT_TRUE(bits.save8BitRawFile(kFolder));
    EXPECT_EQ(channels(), "\nFORMAT_DEBUG: saveAIMap Road8Bit.raw");
    const std::string image = korrin_test::readText(kFolder + "Road8Bit.raw");
    ASSERT_EQ(image.size(), 128u * 128u);
    EXPECT_EQ(uint8_t(image[0]), 255);
    EXPECT_EQ(uint8_t(image[128 + 127]), 255);
    EXPECT_EQ(std::count(image.begin(), image.end(), '\0'), 128 * 128 - 2);
    CellMap back("Road", 0, 0, 6, 7, 7);
    ASSERT_TRUE(back.load8BitRawFile(kFolder));
    // Just the pixels are compared: one map was packed before saving and the other is left
    // unpacked by the import, so their sharing differs.
    EXPECT_EQ(snapshot(back).pixels, snapshot(bits).pixels);
    EXPECT_FALSE(back.isCellShared(3));  // left unpacked

    CellMap area("Area", 1, 1, 6, 7, 7);  // 64 x 64 pixels of two bits
    area.unPack(kWhole, kWhole);
    // With two-step pixels this writes 0, 1, 2 and 3 into the first four pixels of image row 1,
    // whose bytes start at 64. Two-bit values are stretched by 255 / 3 = 85, giving 0, 85, 170 and
    // 255.
    for (unsigned v = 0; v < 4; ++v) area.setPixel(MapPos(2 * int(v), 0, 2), v);
    ASSERT_TRUE(area.save8BitRawFile(kFolder));
    int status = -1;
    const std::string rows = pathmaps("read-8bit " + kFolder + "Area8Bit.raw 64 64 2", &status);
    EXPECT_EQ(status, 0);
    EXPECT_NE(rows.find("\n" + std::string(64, '0') + "\n0123" + std::string(60, '0') + "\n"), std::string::npos);
    const std::string areaImage = korrin_test::readText(kFolder + "Area8Bit.raw");
    EXPECT_EQ(std::vector<int>(
                  {uint8_t(areaImage[64]), uint8_t(areaImage[65]), uint8_t(areaImage[66]), uint8_t(areaImage[67])}),
              (std::vector<int>{0, 85, 170, 255}));

    // pathmaps.py's image; then images of the wrong size, which leave the map as it was.
    ASSERT_EQ(pathmaps("write-8bit " + kFolder + "Area8Bit.raw 64 64 '{\"pixels\": [[63, 63, 255], [1, 0, 170]]}'"),
              "");
    ASSERT_TRUE(area.load8BitRawFile(kFolder));
    EXPECT_EQ(area.getPixel(126, 126), 3u);
    EXPECT_EQ(area.getPixel(2, 0), 2u);
    // This pixel held 1 before the import. Reading 0 shows that an image replaces the old content
    // instead of being merged into it.
    EXPECT_EQ(area.getPixel(2, 2), 0u);
    const Snapshot loaded = snapshot(area);
    channels();
    // Every byte is 255, so importing even part of either image would raise pixels that are now
    // clear.
    for (const char* json : {R"({"fill": 255, "cut": 1})", R"({"fill": 255, "append": [0]})"}) {
        ASSERT_EQ(pathmaps("write-8bit " + kFolder + "Area8Bit.raw 64 64 '" + json + "'"), "");
        EXPECT_FALSE(area.load8BitRawFile(kFolder));
        EXPECT_TRUE(snapshot(area) == loaded);
    }
    EXPECT_EQ(channels(),
              "\nFORMAT_DEBUG: load8BitRawFile Area8Bit.raw\nSTREAM_WARNING: Refused the 8-bit image "
              "\"Pathfinding/Area8Bit.raw\": it holds 4095 bytes, not the 64 x 64 = 4096 of the map's pixels; the map "
              "Area keeps its pixels"
              "\nFORMAT_DEBUG: load8BitRawFile Area8Bit.raw\nSTREAM_WARNING: Refused the 8-bit image "
              "\"Pathfinding/Area8Bit.raw\": it holds more than the 64 x 64 = 4096 bytes of the map's pixels; the map "
              "Area keeps its pixels");
    std::filesystem::remove(kFolder + "Area8Bit.raw");
    EXPECT_FALSE(area.load8BitRawFile(kFolder));
}

TEST_F(CellMapFiles, StreamFormsCarryTheSameContentAndStopAtTheLastCell) {
    CellMap map("Stream", 1, 1, 6, 7, 7);
    map.unPack(kWhole, kWhole);
    map.setPixel(MapPos(9, 0, 9), 2);
    auto* stream = new io::MemStream();
    ASSERT_TRUE(map.saveRawFile(static_cast<io::IMemStream*>(stream)));
    const uint32_t end = stream->getPosition();
    const char more[] = "next";
    // These bytes follow the last cell. The file form refuses a file that goes on, but the stream
    // form has to stop at end and leave them for the next reader.
    stream->write(more, 4);
    ASSERT_TRUE(map.saveRawFile(kFolder));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(stream->getPtr()), end),
              korrin_test::readText(kFolder + "Stream.raw"));
    // The position is behind the extra bytes after the writes, and the load reads from wherever
    // the stream stands.
    stream->seek(io::Begin, 0);
    CellMap back("Stream", 1, 1, 6, 7, 7);
    channels();
    ASSERT_TRUE(back.loadRawFile(static_cast<io::IMemStream*>(stream)));
    EXPECT_EQ(channels(), "");  // no progress lines
    EXPECT_EQ(stream->getPosition(), end);
    EXPECT_EQ(back.getPixel(9, 9), 2u);
    EXPECT_EQ(snapshot(back), snapshot(map));
    stream->release();
}

TEST(CellMapBits, BitBuffersAndBrushesStayInsideTheirBits) {
    korrin_test::AssertCapture capture;
    BitBuffer bits(40);
    ASSERT_EQ(bits.getWords().size(), 2u);
    for (unsigned bit : {0u, 31u, 39u}) bits.setBit(bit);
    // Bits 0 and 31 are the two ends of the first word; bit 39 is bit 7 of the second, 0x80.
    EXPECT_EQ(bits.getWords(), (std::vector<uint32_t>{0x80000001u, 0x80u}));
    EXPECT_TRUE(bits.getBit(39));
    EXPECT_FALSE(bits.getBit(38));
    EXPECT_TRUE(capture.get().empty());
    // Bit 40 would still fit in the two words, which have room for 64. The limit is the size asked
    // for and not the storage, so the write is reported and dropped.
    bits.setBit(40);
    EXPECT_FALSE(bits.getBit(64));
    EXPECT_EQ(bits.getWords(), (std::vector<uint32_t>{0x80000001u, 0x80u}));
    ASSERT_EQ(capture.get().size(), 2u);
    EXPECT_EQ(capture.get()[0].expression, "bit < m_size");
    EXPECT_EQ(capture.get()[0].message, "bit = 40 m_size = 40");
    EXPECT_EQ(capture.get()[0].path, "AIPathFinding/BitBuffer");
    EXPECT_EQ(capture.get()[1].message, "bit = 64 m_size = 40");
    bits.clear();
    EXPECT_EQ(bits.getWords(), (std::vector<uint32_t>{0, 0}));
    BitBuffer none(0);
    EXPECT_TRUE(none.getWords().empty());
    none.setBit(0);
    EXPECT_EQ(capture.get().size(), 3u);

    Brush brush(3, 2);
    brush.set(2, 1);
    // Brush bits run row by row: column 2 of row 1 in a brush 3 wide is bit 1 * 3 + 2 = 5.
    EXPECT_TRUE(brush.getBits().getBit(5));
    EXPECT_TRUE(brush.covers(2, 1));
    EXPECT_FALSE(brush.covers(1, 1));
    // 70000 * 70000 is 4,900,000,000, which would wrap to 605,032,704 in 32 bits. The brush
    // reports it and ends up empty, so its size and its bits still agree.
    Brush huge(70000, 70000);  // more bits than a 32-bit count holds
    EXPECT_EQ(huge.getWidth(), 0u);
    EXPECT_EQ(huge.getBits().getSize(), 0u);
    EXPECT_EQ(capture.get().back().path, "AIPathFinding/Brush");
}

#ifndef NDEBUG
TEST_F(CellMapFiles, DebugBuildsRefusePositionsOffTheMapAndWritesIntoSharedCells) {
    CellMap map("Checked", 0, 0, 6, 7, 7);
    EXPECT_EQ(map.getPixel(-1, 0), 0u);
    EXPECT_EQ(map.getPixel(MapPos(0, 0, 128)), 0u);
    // A write here would change the block behind every cell that shares it. The loop over the
    // special's words and the read of cell 3 at the end check that nothing got through.
    map.setPixel(MapPos(5, 0, 5), 1);  // the cell shares the all-clear block
    EXPECT_EQ(map.orPixel(MapPos(200, 0, 5), 1), 0u);
    ASSERT_EQ(mCapture.get().size(), 4u);
    EXPECT_EQ(mCapture.get()[0].expression, "isOnMap(pos)");
    EXPECT_EQ(mCapture.get()[0].message, "Checked: -1/0 is off the map");
    EXPECT_EQ(mCapture.get()[2].expression, "!isCellShared(cell)");
    EXPECT_EQ(mCapture.get()[3].expression, "isOnMap(pos)");
    for (int w = 0; w < map.getWordsPerCell(); ++w) ASSERT_EQ(map.getSpecialCell(0u)[w], 0u);
    EXPECT_EQ(map.getPixel(64, 64), 0u);
}
#endif

}  // namespace

namespace {

// The flat raster's bit for every pixel, as getFlatBits documents it, against getPixel.
void expectFlatAsPixels(const CellMap& map) {
    const uint64_t* flat = map.getFlatBits();
    ASSERT_NE(flat, nullptr);
    const int rowWordsLog = map.getFlatRowWordsLog();
    int differing = 0;
    for (int j = 0; j < map.getImageHeight(); ++j)
        for (int i = 0; i < map.getImageWidth(); ++i) {
            // A row takes 2^rowWordsLog words of 64 bits, with pixel i in bit i & 63 of word i >>
            // 6. With a log of 1, pixel 70 of row 3 is bit 6 of word 3 * 2 + 1 = 7.
            const unsigned bit = unsigned(flat[(size_t(j) << rowWordsLog) + size_t(i >> 6)] >> (i & 63)) & 1u;
            differing += bit != map.getPixel(i << map.getPixelLog(), j << map.getPixelLog()) ? 1 : 0;
        }
    EXPECT_EQ(differing, 0);
}

}  // namespace

// The flat raster of a one-bit map follows every kind of write made after it was first asked for
// (pixels, blobs, word bits, a raw file and an 8-bit image read in), on shapes whose cell rows are
// narrower than, as wide as and wider than a 64-bit word, and stays where it was; a map of wider
// pixels keeps none.
TEST_F(CellMapFiles, FlatRasterFollowsEveryWrite) {
    struct Shape {
        int pixelLog, cellLog, xLog, zLog;
    };
    for (const Shape& s : {Shape{0, 6, 7, 7}, Shape{1, 6, 7, 7}, Shape{0, 4, 7, 6}, Shape{0, 7, 7, 7}}) {
        SCOPED_TRACE(s.pixelLog * 1000 + s.cellLog * 100 + s.xLog * 10 + s.zLog);
        CellMap map("Flat", s.pixelLog, 0, s.cellLog, s.xLog, s.zLog);
        // Asking for the raster before the first write matters: from here on it has to be kept in
        // step by the writes themselves and not merely built from finished pixels.
        expectFlatAsPixels(map);
        const uint64_t* first = map.getFlatBits();
        map.unPack(kWhole, kWhole);
        map.setPixel(MapPos(3, 0, 5), 1);
        // Row 63 is the last one that exists on all four shapes, since the third is just 64 steps
        // high.
        map.setPixel(MapPos(127, 0, 63), 1);
        map.orPixel(MapPos(64, 0, 17), 1);
        expectFlatAsPixels(map);
        Brush brush(7, 5);
        brush.set(0, 0);
        brush.set(3, 2);
        brush.set(6, 4);
        map.setBlob(40, 30, 1, brush);
        map.setPixel(MapPos(3, 0, 5), 0);
        if (s.pixelLog == 0) map.orWordBits(32, 9, 0xF0F0F00Fu);
        expectFlatAsPixels(map);
        // Packing moves cells onto shared blocks without changing a pixel, so neither the raster's
        // bits nor its address may change.
        map.pack(kWhole, kWhole);
        expectFlatAsPixels(map);
        EXPECT_EQ(map.getFlatBits(), first);

        ASSERT_TRUE(map.save8BitRawFile(kFolder));
        ASSERT_TRUE(map.saveRawFile(kFolder));
        CellMap loaded("Flat", s.pixelLog, 0, s.cellLog, s.xLog, s.zLog);
        // The raster is requested while the map is still empty, so the load that follows has to
        // refresh an existing raster. The imported map below is prepared in the same way.
        expectFlatAsPixels(loaded);
        ASSERT_TRUE(loaded.loadRawFile(kFolder));
        expectFlatAsPixels(loaded);
        EXPECT_EQ(snapshot(loaded), snapshot(map));
        CellMap imported("Flat", s.pixelLog, 0, s.cellLog, s.xLog, s.zLog);
        expectFlatAsPixels(imported);
        ASSERT_TRUE(imported.load8BitRawFile(kFolder));
        expectFlatAsPixels(imported);
        EXPECT_EQ(snapshot(imported).pixels, snapshot(map).pixels);
    }
    CellMap wide("Wide", 0, 1, 6, 7, 7);
    EXPECT_EQ(wide.getFlatBits(), nullptr);
}
