// Object maps: sizing to a mesh's vertices, the footprint outlines of its horizontal cuts, the
// line rasteriser at and beyond the image's edges, the three file forms (also written and read by
// the independent tool), the loaders' refusals, and the cell map files of createObjectMap.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "AIPathFinding/Main/CellMap.h"
#include "AIPathFinding/Main/ObjectMap.h"
#include "support/CommandOutput.h"
#include "Engine/Geom/IGeometry.h"
#include "Engine/Geom/IVectorCollider.h"
#include "Engine/Io/AssertCapture.h"
#include "PathGrid.h"
#include "PathMapFolder.h"
#include "support/TestPaths.h"
#include "engine/console/ConsoleObjects.h"

namespace {

using korrin_test::AssertCapture;
using korrin_test::readText;
using vosk::qv::ai::MapPos;
using vosk::qv::ai::ObjectMap;
using vosk::zarn::Vec3;
using vosk::zarn::geom::CollisionFace;
using vosk::zarn::geom::CollisionVertex;

// A geometry that is its own collision mesh: the given vertices and faces.
class MeshGeometry final : public vosk::zarn::geom::IGeometry, public vosk::zarn::geom::ICollisionMesh {
public:
    MeshGeometry(const std::vector<Vec3>& corners, const std::vector<CollisionFace>& triangles) : faces(triangles) {
        for (const Vec3& c : corners) {
            CollisionVertex v;
            v.setPosition(c);
            vertices.push_back(v);
        }
    }
    int32_t addRef() override { return 1; }
    int32_t release() override { return 1; }
    IBase* queryInterface(uint32_t iid) const override {
        auto* self = const_cast<MeshGeometry*>(this);
        if (iid == vosk::zarn::geom::IID_ICollisionMesh) return static_cast<vosk::zarn::geom::ICollisionMesh*>(self);
        return iid == vosk::zarn::geom::IID_IGeometry ? static_cast<vosk::zarn::geom::IGeometry*>(self) : nullptr;
    }
    void draw(vosk::zarn::rend::IRenderView*, vosk::zarn::geom::IRenderContext*) override {}
    int32_t getSortMode() override { return 0; }
    bool isSupported(vosk::zarn::geom::IRenderContext*) override { return false; }
    vosk::zarn::geom::IGeometryTemplate* getTemplate() override { return nullptr; }
    vosk::zarn::LocalBoundingBox& getBoundingBox() override { return box; }
    float getRadius() override { return 0.0f; }
    void setTransformation(const vosk::zarn::Mat4&) override {}
    void setIntensity(float, float) override {}
    void setCollisionLod(unsigned) override {}
    unsigned getCollisionLod() override { return 0; }
    unsigned getNumCollisionLods() override { return 1; }
    uint32_t getVertexCount() const override { return uint32_t(vertices.size()); }
    const CollisionVertex* getVertices() const override { return vertices.data(); }
    uint32_t getFaceCount() const override { return uint32_t(faces.size()); }
    const CollisionFace* getFaces() const override { return faces.data(); }

    std::vector<CollisionVertex> vertices;
    std::vector<CollisionFace> faces;
    vosk::zarn::LocalBoundingBox box;
};

CollisionFace face(uint16_t a, uint16_t b, uint16_t c) { return CollisionFace{{a, b, c}, 0}; }

// The cube from (0, 0, 0) to (2, 2, 2), two triangles a side.
MeshGeometry cube() {
    std::vector<Vec3> corners;
    for (int i = 0; i < 8; ++i)
        corners.emplace_back(float(i & 1) * 2, float((i >> 1) & 1) * 2, float((i >> 2) & 1) * 2);
    return MeshGeometry(corners,
                        {face(0, 1, 3), face(0, 3, 2), face(4, 6, 7), face(4, 7, 5), face(0, 4, 5), face(0, 5, 1),
                         face(2, 3, 7), face(2, 7, 6), face(0, 2, 6), face(0, 6, 4), face(1, 5, 7), face(1, 7, 3)});
}

// The image as rows of '#' (footprint, 128 and above), '.' (0) and '?' (anything else).
std::string picture(const ObjectMap& map) {
    std::string out;
    for (int z = 0; z < map.getSizeZ(); ++z) {
        for (int x = 0; x < map.getSizeX(); ++x) {
            const uint8_t v = map.getPixel(x, z);
            out += v >= ObjectMap::kFootprint ? '#' : v == 0 ? '.' : '?';
        }
        out += '/';
    }
    return out;
}

std::string objectMapTool(const std::string& arguments, int* status = nullptr) {
    return korrin_test::commandOutput(
        "/usr/bin/python3 " + korrin_test::sourceDir() + "/tools/testtools/pathmaps.py " + arguments, status);
}

TEST(ObjectMaps, SizesFromTheMeshesVertices) {
    korrin_test::ScopedPathGrid grid(9);
    AssertCapture capture;
    const struct Case {
        const char* name;
        std::vector<Vec3> corners;
        float scale;
        bool made;
        int sizes[3];
        Vec3 origin;
    } cases[] = {
        {"3.4 x 1 x 2.2", {{1, 2, 3}, {4.4f, 3, 5.2f}, {2, 2.5f, 4}}, 1.0f, true, {4, 2, 3}, {1, 2, 3}},
        {"half-unit cells", {{-1, 0, 2}, {1, 1, 3}}, 0.5f, true, {5, 3, 3}, {-2, 0, 4}},
        {"one point", {{7, 7, 7}}, 1.0f, true, {1, 1, 1}, {7, 7, 7}},
        {"no vertices", {}, 1.0f, false, {0, 0, 0}, {0, 0, 0}},
        {"too wide", {{0, 0, 0}, {1e9f, 0, 1}}, 1.0f, false, {0, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MapPos::setScale(c.scale, c.scale, c.scale);
        MeshGeometry mesh(c.corners, {});
        ObjectMap map("Box");
        EXPECT_EQ(map.initMap(&mesh), c.made);
        EXPECT_EQ(map.getSizeX(), c.sizes[0]);
        EXPECT_EQ(map.getSizeY(), c.sizes[1]);
        EXPECT_EQ(map.getSizeZ(), c.sizes[2]);
        if (!c.made) continue;
        EXPECT_EQ(map.getOrigin().x, c.origin.x);
        EXPECT_EQ(map.getOrigin().y, c.origin.y);
        EXPECT_EQ(map.getOrigin().z, c.origin.z);
        EXPECT_EQ(map.getMinimum().x, c.corners[0].x);
        const std::string cleared = picture(map);
        EXPECT_EQ(std::count(cleared.begin(), cleared.end(), '.'), c.sizes[0] * c.sizes[2]) << cleared;
    }
    EXPECT_NE(capture.output().find("The object map Box is not made"), std::string::npos);
}

TEST(ObjectMaps, FootprintOutlinesOfHorizontalCuts) {
    korrin_test::ScopedPathGrid grid(9);
    AssertCapture capture;
    // The cube's four sides cut at 0.5 and 1.5 draw its border on the same pixels; the top and
    // the bottom lie above and below both heights.
    MeshGeometry box = cube();
    ObjectMap map("Cube");
    const float heights[2] = {0.5f, 1.5f};
    map.createAndRender(&box, heights, 2, 25.0f, nullptr);
    EXPECT_EQ(picture(map), "###/#.#/###/");

    // One triangle from (0, 0, 0) to (3, 1, 0) and (0, 1, 3): cut at each height alone.
    const struct Cut {
        float height;
        const char* picture;
    } cuts[] = {
        {-1.0f, "..../..../..../..../"},  // below every corner
        {2.0f, "..../..../..../..../"},   // above every corner
        {0.0f, "#.../..../..../..../"},   // touching with one corner: one point
        {1.0f, "...#/..#./.#../#.../"},   // the upper edge, which lies in the plane, by its two ends
    };
    MeshGeometry triangle({{0, 0, 0}, {3, 1, 0}, {0, 1, 3}}, {face(0, 1, 2)});
    for (const Cut& c : cuts) {
        SCOPED_TRACE(c.height);
        ObjectMap one("Triangle");
        one.createAndRender(&triangle, &c.height, 1, 25.0f, nullptr);
        EXPECT_EQ(picture(one), c.picture);
    }
    // A segment in the cutting plane gives no point, and no warning either.
    Vec3 out(-9, -9, -9);
    EXPECT_FALSE(map.clipLineToPlane(Vec3(0, 1, 0), Vec3(3, 1, 0), 1.0f, out));
    EXPECT_EQ(out.x, -9.0f);
    EXPECT_TRUE(map.clipLineToPlane(Vec3(0, 0, 0), Vec3(2, 2, 0), 0.5f, out));
    EXPECT_FLOAT_EQ(out.x, 0.5f);
    EXPECT_EQ(capture.output().find("Total intersection"), std::string::npos);

    // Clipped by another mesh instead: the cube's faces against a vertical wall at x = 1 draw the
    // wall's line across the cube; a clip mesh of one face is read only that far.
    MeshGeometry wall({{1, -1, -1}, {1, 5, -1}, {1, -1, 5}}, {face(0, 1, 2)});
    ObjectMap clipped("Clipped");
    clipped.createAndRender(&box, nullptr, 0, 25.0f, &wall);
    EXPECT_EQ(picture(clipped), ".#./.#./.#./");
    // A cut through a corner of the face meets three edge planes: "3 intersections", and the two
    // smallest parameters, both the corner's, leave one point.
    MeshGeometry floor({{0, 0, 0}, {2, 0, 0}, {0, 0, 2}}, {face(0, 1, 2)});
    MeshGeometry diagonal({{-1, -1, -1}, {3, -1, 3}, {-1, 3, -1}}, {face(0, 2, 1)});
    ObjectMap corner("Corner");
    corner.createAndRender(&floor, nullptr, 0, 25.0f, &diagonal);
    EXPECT_EQ(picture(corner), "#../.../.../");
    EXPECT_NE(capture.output().find("\nSTREAM_DEBUG: 3 intersections"), std::string::npos);
    EXPECT_TRUE(capture.expressions().empty()) << capture.expressions();
}

TEST(ObjectMaps, LinesStayInsideTheImage) {
    korrin_test::ScopedPathGrid grid(9);
    AssertCapture capture;
    MeshGeometry area({{0, 0, 0}, {4, 0, 2}}, {});
    ObjectMap map("Lines");
    ASSERT_TRUE(map.initMap(&area));  // 5 x 3
    map.renderLine(0, 0, 4, 2);
    map.renderLine(2, 2, 2, 2);
    EXPECT_EQ(picture(map), "##.../..##./..#.#/");
    map.renderLine(-3, 1, 9, 1);  // off both sides: the row inside, one report
    EXPECT_EQ(picture(map), "##.../#####/..#.#/");
    EXPECT_EQ(capture.expressions(),
              "pos.getX() >= 0 && pos.getX() < mSize.getX() && pos.getZ() >= 0 && pos.getZ() < mSize.getZ()|;");
    EXPECT_EQ(capture.get()[0].path, "AIPathFinding/ObjectMap");
    // Positions round to the nearest pixel below an axis's last one, else truncate.
    ObjectMap rounded("Rounded");
    ASSERT_TRUE(rounded.initMap(&area));
    rounded.renderLine(Vec3(0.4f, 0, 1.6f), Vec3(4.9f, 0, 1.6f));
    EXPECT_EQ(picture(rounded), "...../...../#####/");
}

TEST(ObjectMaps, TheThreeFileFormsAndTheLoadersRefusals) {
    korrin_test::ScopedPathGrid grid(9);
    korrin_test::PathMapFolder folder;
    const std::string dir = folder.kFolder;
    AssertCapture capture;
    MeshGeometry wide({{-3, 0, 1}, {96, 0, 60}}, {});
    ObjectMap map("Wide");
    ASSERT_TRUE(map.initMap(&wide));  // 100 x 1 x 60
    map.renderLine(0, 0, 99, 0);
    map.renderLine(0, 59, 99, 59);
    EXPECT_EQ(map.getPow2Side(), 128);

    // The square file: each row padded to 128 bytes, then rows of zeros to 128 rows.
    ASSERT_TRUE(map.save8BitPow2RawFile(dir, nullptr));
    const std::string square = readText(dir + "Wide8BitPow2.raw");
    ASSERT_EQ(square.size(), 16384u);
    EXPECT_EQ(square.substr(0, 100), std::string(100, char(192)));
    EXPECT_EQ(square.substr(100, 28), std::string(28, '\0'));
    EXPECT_EQ(square.substr(59 * 128, 100), std::string(100, char(192)));
    EXPECT_EQ(square.substr(60 * 128), std::string(68 * 128, '\0'));
    const std::string other = "Other";
    ASSERT_TRUE(map.save8BitPow2RawFile(dir, &other));
    EXPECT_EQ(readText(dir + "Other8BitPow2.raw"), square);

    // The raw file round-trips, and the independent reader sees its sizes, origin and rows.
    ASSERT_TRUE(map.saveRawFile(dir));
    EXPECT_EQ(readText(dir + "Wide.raw").size(), 24u + 6000u);
    ObjectMap back("Wide");
    ASSERT_TRUE(back.loadRawFile(dir));
    EXPECT_EQ(back.getSizeX(), 100);
    EXPECT_EQ(back.getSizeY(), 1);
    EXPECT_EQ(back.getSizeZ(), 60);
    EXPECT_EQ(back.getOrigin().x, -3.0f);
    EXPECT_EQ(back.getOrigin().z, 1.0f);
    EXPECT_EQ(picture(back), picture(map));
    int status = -1;
    const std::string listed = objectMapTool("read-object " + dir + "Wide.raw", &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(listed.substr(0, 28), "size 100 1 60\norigin -3 0 1\n");
    std::string fullRow;
    for (int i = 0; i < 100; ++i) fullRow += "c0";
    EXPECT_EQ(listed.substr(28, 201), fullRow + "\n");

    // The bare image, written and read into a map of its sizes.
    ASSERT_TRUE(map.save8BitRawFile(dir));
    EXPECT_EQ(readText(dir + "Wide8Bit.raw").size(), 6000u);
    ObjectMap image("Wide");
    EXPECT_FALSE(image.load8BitRawFile(dir));  // no image to read into
    ASSERT_TRUE(image.initMap(&wide));
    ASSERT_TRUE(image.load8BitRawFile(dir));
    EXPECT_EQ(picture(image), picture(map));

    // Damaged files from the independent writer: each refused with a warning, the map unchanged.
    const struct Fault {
        const char* name;
        const char* json;
        const char* warning;
    } faults[] = {
        {"size 0", R"({"size": [0, 1, 4]})", "a size of 0 is below 1"},
        {"negative size", R"({"size": [5, -2, 4]})", "a size of -2 is below 1"},
        {"short image", R"({"size": [5, 2, 4], "image": 19})", "it holds 19 image bytes, not the 5 x 4 = 20"},
        {"long image", R"({"size": [5, 2, 4], "image": 21})", "it holds 21 image bytes, not the 5 x 4 = 20"},
        {"huge sizes", R"({"size": [2147483647, 1, 2147483647], "image": 4})", "not the 2147483647 x 2147483647"},
        {"cut header", R"({"size": [5, 2, 4], "image": 0, "cut": 5})", "it ends inside its 24-byte header"},
    };
    for (const Fault& f : faults) {
        SCOPED_TRACE(f.name);
        objectMapTool("write-object " + dir + "Wide.raw '" + f.json + "'");
        const size_t before = capture.output().size();
        EXPECT_FALSE(back.loadRawFile(dir));
        const std::string warning = capture.output().substr(before);
        EXPECT_NE(warning.find("\nSTREAM_WARNING: Refused the object map file \"" + dir + "Wide.raw\": "),
                  std::string::npos)
            << warning;
        EXPECT_NE(warning.find(f.warning), std::string::npos) << warning;
        EXPECT_EQ(back.getSizeX(), 100);
        EXPECT_EQ(back.getOrigin().x, -3.0f);
        EXPECT_EQ(picture(back), picture(map));
    }
    objectMapTool("write-8bit " + dir + "Wide8Bit.raw 100 60 '{\"cut\": 1}'");
    const size_t before = capture.output().size();
    EXPECT_FALSE(image.load8BitRawFile(dir));
    EXPECT_NE(capture.output().find("it holds 5999 bytes, not the 100 x 60 = 6000 bytes of the map's image", before),
              std::string::npos);
    EXPECT_EQ(picture(image), picture(map));
    std::filesystem::remove(dir + "Missing.raw");
    ObjectMap missing("Missing");
    EXPECT_FALSE(missing.loadRawFile(dir));
}

TEST(ObjectMaps, CreateObjectMapWritesTheCellMapAsMade) {
    korrin_test::ScopedPathGrid grid(9);
    korrin_test::PathMapFolder folder;
    AssertCapture capture;
    // No world objects: the files of an empty map, level 2 (128 x 128 pixels of one bit).
    EXPECT_TRUE(vosk::qv::ai::createObjectMap(folder.kFolder, "Footprints", 2));
    EXPECT_EQ(readText(folder.kFolder + "Footprints8Bit.raw"), std::string(128 * 128, '\0'));
    // Saving packs the map: every cell shares the special cell of zeros.
    std::string cells = "cells";
    for (int c = 0; c < 64; ++c) cells += " 0";
    EXPECT_EQ(objectMapTool("read-raw " + folder.kFolder + "Footprints.raw").substr(0, 38 + cells.size()),
              "logs 3 3 6 2 0\nspecials 0 4294967295\n" + cells + "\n");
    vosk::qv::ai::CellMap read("Footprints", 2, 0, 6, 9, 9);
    ASSERT_TRUE(read.loadRawFile(folder.kFolder));
    EXPECT_EQ(read.getPixel(100, 100), 0u);

    // The module hooks: nothing to register, both true.
    const size_t bindings = vosk::zarn::mainConsoleObjects.getConsoleObjects().size();
    EXPECT_TRUE(vosk::qv::ai::initModule());
    EXPECT_TRUE(vosk::qv::ai::closeModule());
    EXPECT_EQ(vosk::zarn::mainConsoleObjects.getConsoleObjects().size(), bindings);
}

TEST(ObjectMaps, FootprintPixelsBecomeGridPositions) {
    korrin_test::ScopedPathGrid grid(9);
    MeshGeometry area({{0, 0, 0}, {2, 0, 1}}, {});
    ObjectMap map("Turned");
    ASSERT_TRUE(map.initMap(&area));  // 3 x 2
    map.renderLine(2, 0, 2, 0);
    // Unturned: the pixel's centre (2.5, 0.5) moved by the position; turned a quarter (forward
    // +x): (0.5, -2.5).
    vosk::zarn::Mat4 turn = vosk::zarn::Mat4::getIdentity();
    const std::vector<MapPos> straight = map.footprintPositions(turn, vosk::zarn::Pos3(10, 0, 20));
    ASSERT_EQ(straight.size(), 1u);
    EXPECT_EQ(straight[0].getX(), 13);
    EXPECT_EQ(straight[0].getZ(), 21);
    turn.m[8] = 1.0f;
    turn.m[10] = 0.0f;
    const std::vector<MapPos> turned = map.footprintPositions(turn, vosk::zarn::Pos3(10, 0, 20));
    ASSERT_EQ(turned.size(), 1u);
    EXPECT_EQ(turned[0].getX(), 11);
    EXPECT_EQ(turned[0].getZ(), 18);
}

}  // namespace
