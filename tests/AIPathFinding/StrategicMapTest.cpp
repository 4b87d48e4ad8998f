// Strategic maps: the areas of a cell, their numbers and representative positions, the area map,
// the links, the radius query and the map's files.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "AIPathFinding/Main/CellMap.h"
#include "AIPathFinding/Main/StrategicMap.h"
#include "support/CommandOutput.h"
#include "PathMapFolder.h"
#include "StrategicFixture.h"
#include "support/TestPaths.h"

namespace {

using vosk::qv::ai::MapPos;
using vosk::qv::ai::StrategicMap;

bool inRect(int x, int z, int x0, int z0, int x1, int z1) { return x >= x0 && x <= x1 && z >= z0 && z <= z1; }

// Four cells of a 512 grid are painted, the rest is blocked:
//  cell (0, 0): five areas of 960, 900, 512, 480 and 140 positions (the last not kept);
//  cell (64, 0): two areas of equal size, a wall at x 95..96, a 2 x 2 hole in each;
//  cell (0, 64): blocked everywhere;
//  cell (64, 64): a strip free at levels 0 to 2 (x 100..103, z 64..99), a row free at level 0
//  only (z 104, x 64..126) and one position (127, 105) that shares an area-map pixel with the
//  row's last one.
bool layout(int x, int z) {
    if (x < 64 && z < 64)
        return inRect(x, z, 32, 0, 63, 29) || inRect(x, z, 0, 0, 29, 29) || inRect(x, z, 32, 32, 63, 47) ||
               inRect(x, z, 0, 32, 29, 47) || inRect(x, z, 0, 50, 9, 63);
    if (x >= 64 && x < 128 && z < 64)
        return x != 95 && x != 96 && !inRect(x, z, 80, 10, 81, 11) && !inRect(x, z, 110, 10, 111, 11);
    if (x >= 64 && x < 128 && z >= 64 && z < 128)
        return inRect(x, z, 100, 64, 103, 99) || (z == 104 && x < 127) || (x == 127 && z == 105);
    return false;
}

class StrategicMapCells : public ::testing::Test {
protected:
    korrin_test::StrategicFixture mFixture{9, layout};
    StrategicMap& map() { return mFixture.map(); }
    int areaOf(int x, int z) { return map().getStrategicCellInfoNo(MapPos(x, 0, z)); }
    MapPos positionOf(int x, int z, int area) {
        const MapPos at(x, 0, z);
        return MapPos(map().getPositionX(at, area), area, map().getPositionZ(at, area));
    }
};

TEST_F(StrategicMapCells, AreasNumbersAndTheAreaMap) {
    mFixture.update();
    const std::string out = mFixture.capture().output();
    EXPECT_NE(out.find("\nSTREAM_WARNING: MORE THAN 4 AREAS IN A STRATEGIC CELL: 0 0"), std::string::npos);
    // The single position's area (2) is written over the row's (1) in their shared pixel.
    const size_t redundant = out.find("Redundant information");
    ASSERT_NE(redundant, std::string::npos);
    EXPECT_EQ(out.substr(redundant - 17, 50), "\nSTREAM_WARNING: Redundant information at: 127 105");
    EXPECT_EQ(out.find("Redundant information", redundant + 1), std::string::npos);
    EXPECT_EQ(out.find("Invalid strategic coordinate"), std::string::npos);
    EXPECT_EQ(mFixture.capture().expressions(), "");

    // Cell (0, 0): the four largest in decreasing size; the fifth is no area.
    const StrategicMap::StrategicCell& five = map().constCellInMap(MapPos(0, 0, 0));
    EXPECT_TRUE(five.hasMoreThanFourAreas());
    EXPECT_EQ(five.getFlags() & 0xF0, 0xF0);
    struct Case {
        int x, z, area, pixel;
    };
    const Case cases[] = {
        {40, 5, 0, 0},   {5, 5, 1, 1},     {40, 40, 2, 2},   {5, 40, 3, 3},    {5, 55, -1, 3},  // five areas
        {30, 5, -1, 3},                                                                         // a wall
        {70, 3, 1, 1},   {120, 60, 0, 0},  {95, 20, -1, 1},                                     // equal areas
        {10, 70, -1, 3}, {63, 127, -1, 3},                                                      // blocked cell
        {101, 70, 0, 0}, {64, 104, 1, 1},  {126, 104, 2, 2}, {127, 105, 2, 2},                  // strip, row
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "/" + std::to_string(c.z));
        EXPECT_EQ(areaOf(c.x, c.z), c.area);
        EXPECT_EQ(map().getInfoMap()->getPixel(c.x, c.z), unsigned(c.pixel));
    }

    // Two areas of equal size: the one seeded later (on the right) is area 0; two areas only.
    const StrategicMap::StrategicCell& equal = map().constCellInMap(MapPos(64, 0, 0));
    EXPECT_FALSE(equal.hasMoreThanFourAreas());
    EXPECT_EQ(equal.getFlags() & 0xF0, 0x30);

    // The blocked cell: no area, no link, into it or out of it.
    const StrategicMap::StrategicCell& blocked = map().constCellInMap(MapPos(0, 0, 64));
    EXPECT_EQ(blocked.getFlags(), 0);
    EXPECT_EQ(blocked.getLinks(), 0u);
    EXPECT_EQ(five.getLinks() & 0xFFFFu, 0u);  // nothing below cell (0, 0) links

    // Representative positions: the level-2 strip's is the centre of the level-2 pixel of its
    // position nearest the cell's centre (100, 96) -> (102, 98); the level-0 row's is that
    // position itself (96, 104); the open areas stand at level-3 pixel centres.
    EXPECT_TRUE(positionOf(64, 64, 0).isEqualTo(MapPos(102, 0, 98)));
    EXPECT_TRUE(positionOf(64, 64, 1).isEqualTo(MapPos(96, 1, 104)));
    for (int area = 0; area < 4; ++area) {
        const MapPos p = positionOf(0, 0, area);
        EXPECT_EQ(p.getX() % 8, 4);
        EXPECT_EQ(p.getZ() % 8, 4);
        EXPECT_EQ(areaOf(p.getX(), p.getZ()), area);
    }

    // A free position whose pixel still holds 3 (opened after the build) answers 3 although the
    // cell has two areas only; in the cell of five areas it is no area.
    mFixture.flat().block(0, 80, 10, 0);
    mFixture.flat().block(0, 30, 5, 0);
    EXPECT_EQ(areaOf(80, 10), 3);
    EXPECT_EQ(areaOf(30, 5), -1);
    EXPECT_EQ(mFixture.capture().expressions(), "");
}

TEST_F(StrategicMapCells, OffTheGridAndUnusedAreasAreReported) {
    mFixture.update();
    EXPECT_EQ(areaOf(-1, 5), -1);
    EXPECT_EQ(areaOf(5, 512), -1);
    EXPECT_EQ(mFixture.capture().expressions(), "pos.isValid()|-1 0 5;pos.isValid()|5 0 512;");
    positionOf(64, 0, 2);
    EXPECT_EQ(mFixture.capture().get().back().expression,
              "infoNo >= 0 && infoNo < 4 && constCellInMap(pos).isUsed(infoNo)");
    EXPECT_EQ(mFixture.capture().get().back().message, "64 0 0 2");
    EXPECT_EQ(mFixture.capture().get().back().path, "AIPathFinding/StrategicMap");
}

TEST_F(StrategicMapCells, LinksAndTheirLines) {
    mFixture.update();
    const std::string out = mFixture.capture().output();
    // Cell (0, 0)'s area 0 (x 32..63, z 0..29) meets the left area (1) of the cell to its right,
    // its area 2 (z 32..47) too; the right area (0) of cell (64, 0) meets the strip below.
    const StrategicMap::StrategicCell& five = map().constCellInMap(MapPos(0, 0, 0));
    EXPECT_EQ(five.getLinks(), (1u << (16 + 0 * 4 + 1)) | (1u << (16 + 2 * 4 + 1)));
    const StrategicMap::StrategicCell& equal = map().constCellInMap(MapPos(64, 0, 0));
    EXPECT_EQ(equal.getLinks(), 1u << (0 * 4 + 0));
    EXPECT_NE(out.find("\nFORMAT_DEBUG: StrategicSearch horizontal (0, 0) startInfo=0, endInfo=1 result: Success!"),
              std::string::npos);
    EXPECT_NE(out.find("\nFORMAT_DEBUG: StrategicSearch horizontal (0, 0) startInfo=1, endInfo=1 result: Failure"),
              std::string::npos);
    EXPECT_NE(out.find("\nFORMAT_DEBUG: StrategicSearch vertical (64, 0) startInfo=0, endInfo=0 result: Success!"),
              std::string::npos);
    // The strip's cell has nothing below or to the right that is in use.
    EXPECT_EQ(out.find("StrategicSearch vertical (64, 64)"), std::string::npos);
    EXPECT_EQ(out.find("StrategicSearch horizontal (64, 64)"), std::string::npos);

    // The first area a local search reaches from a position inside the cell.
    EXPECT_EQ(map().getStrategicCellInfoNoSearch(MapPos(70, 0, 3)), 1);
    EXPECT_EQ(map().getStrategicCellInfoNoSearch(MapPos(120, 0, 3)), 0);
    EXPECT_EQ(map().getStrategicCellInfoNoSearch(MapPos(5, 0, 55)), -1);
}

TEST_F(StrategicMapCells, RadiusQuery) {
    mFixture.update();
    const MapPos start(70, 0, 3);
    const MapPos home = positionOf(70, 3, 1);
    std::vector<MapPos> out;
    map().getStrategicPositionWithInRadius(start, out, 0.0f);
    map().getStrategicPositionWithInRadius(MapPos(95, 0, 3), out, 500.0f);  // a wall: no area
    EXPECT_TRUE(out.empty());

    // Below the distance to its own area's position: that one position, not expanded.
    const float near = float(start.distanceX(home) + start.distanceZ(home)) * 0.5f;
    map().getStrategicPositionWithInRadius(start, out, near);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_TRUE(out[0].isEqualTo(home));

    // Far enough for everything: the left neighbour's areas 0 and 2, and from area 0 the start
    // area once more through its link back (area 2's link back finds it marked).
    out.clear();
    map().getStrategicPositionWithInRadius(start, out, 1000.0f);
    const std::vector<MapPos> expected = {home, positionOf(0, 0, 0), home, positionOf(0, 0, 2)};
    ASSERT_EQ(out.size(), expected.size());
    for (size_t i = 0; i < out.size(); ++i) EXPECT_TRUE(out[i].isEqualTo(expected[i])) << i << ": " << out[i];
    for (int i = 0; i < map().getCellCount(); ++i) EXPECT_EQ(map().getCell(i).getFlags() & 0x0F, 0) << i;
    EXPECT_EQ(mFixture.capture().expressions(), "");
}

// ---- Files -----------------------------------------------------------------------------------

std::string runPathMaps(const std::string& arguments) {
    return korrin_test::commandOutput("/usr/bin/python3 " + korrin_test::sourceDir() + "/tools/testtools/pathmaps.py " +
                                      arguments);
}

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_F(StrategicMapCells, SavedFilesReadBackAndDamagedOnesAreRefused) {
    korrin_test::PathMapFolder folder;
    mFixture.update();
    ASSERT_TRUE(map().save(folder.kFolder));
    const std::string mapFile = folder.kFolder + "Search.raw";
    EXPECT_EQ(fileBytes(mapFile).size(), 8u + 16u * 64u);

    // The independent reader sees the cells and the area map as the map has them.
    std::istringstream cells(runPathMaps("read-strategic " + mapFile));
    std::string word;
    int cellsX = 0, cellsZ = 0;
    cells >> word >> cellsX >> cellsZ;
    EXPECT_EQ(word, "cells");
    EXPECT_EQ(cellsX * cellsZ, 64);
    for (int i = 0; i < 64; ++i) {
        unsigned links = 0, flags = 0, padding = 0;
        int index = -1;
        cells >> word >> index >> std::hex >> links >> flags >> padding >> std::dec;
        ASSERT_EQ(index, i);
        EXPECT_EQ(links, map().getCell(i).getLinks()) << i;
        EXPECT_EQ(flags, map().getCell(i).getFlags()) << i;
        EXPECT_EQ(padding, 0u);
        for (int area = 0; area < 4; ++area) {
            int x = -1, z = -1;
            cells >> x >> z;
            EXPECT_EQ(x, map().getCell(i).getOffsetX(area));
            EXPECT_EQ(z, map().getCell(i).getOffsetZ(area));
        }
    }
    std::istringstream info(runPathMaps("read-raw " + folder.kFolder + "SearchInfo.raw"));
    std::string line;
    while (std::getline(info, line) && line.rfind("size", 0) != 0) {
    }
    EXPECT_EQ(line, "size 256 256");
    std::getline(info, line);  // pixel row z = 0..1: the five areas' cell, the equal areas' cell
    ASSERT_GE(line.size(), 64u);
    EXPECT_EQ(line.substr(0, 16), "1111111111111113");
    EXPECT_EQ(line.substr(16, 16), "0000000000000000");
    EXPECT_EQ(line.substr(32, 32),
              "1111111111111111"
              "0000000000000000");

    // A fresh map loads the same cells and area map.
    korrin_test::StrategicFixture other(9, [](int, int) { return true; });
    ASSERT_TRUE(other.map().load(folder.kFolder));
    for (int i = 0; i < 64; ++i) {
        EXPECT_EQ(other.map().getCell(i).getLinks(), map().getCell(i).getLinks());
        EXPECT_EQ(other.map().getCell(i).getFlags(), map().getCell(i).getFlags());
    }
    EXPECT_EQ(other.map().getInfoMap()->getPixel(120, 60), 0u);
    EXPECT_EQ(other.map().getInfoMap()->getPixel(70, 3), 1u);

    // Damaged files: the map keeps its cells.
    struct Damage {
        const char* name;
        const char* json;
        bool loads;
        const char* expression;
        const char* line;
    };
    const Damage damages[] = {
        {"other cell counts", R"({"cells_x": 4, "cells_z": 16})", false, "false",
         "Wrong StrategicMap format: Search. Must generate new maps. Press ignore!!!"},
        {"truncated", R"({"cells_x": 8, "cells_z": 8, "cut": 5})", false, "",
         "it holds 1027 bytes, not the 1032 of its cells"},
        {"bytes after", R"({"cells_x": 8, "cells_z": 8, "append": [0]})", false, "",
         "it goes on after the record of its last cell"},
        {"marks set", R"({"cells_x": 8, "cells_z": 8, "cells": {"9": {"links": 5, "flags": 255, "padding": 7}}})", true,
         "", ""},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.name);
        korrin_test::AssertCapture capture;
        const std::string written = runPathMaps("write-strategic " + mapFile + " '" + d.json + "'");
        ASSERT_EQ(written, "");
        const uint32_t linksBefore = other.map().getCell(1).getLinks();
        EXPECT_EQ(other.map().load(folder.kFolder), d.loads);
        const std::string reports = capture.expressions();
        if (*d.expression != 0) {
            EXPECT_EQ(reports, std::string(d.expression) + "|" + d.line + ";");
        }
        if (*d.expression == 0 && *d.line != 0) {
            EXPECT_NE(capture.output().find(d.line), std::string::npos);
        }
        if (!d.loads) {
            EXPECT_EQ(other.map().getCell(1).getLinks(), linksBefore);
        }
    }
    // The cell with marks set in the file is in use everywhere but carries no mark.
    EXPECT_EQ(other.map().getCell(9).getFlags(), 0xF0);
    EXPECT_EQ(other.map().getCell(9).getLinks(), 5u);
    EXPECT_EQ(other.map().getCell(1).getLinks(), 0u);
}

}  // namespace
