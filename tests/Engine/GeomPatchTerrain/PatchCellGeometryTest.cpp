// The cell triangle lists of every level and stitching, their vertex numbering, the memory they
// account for and their stream form.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <set>

#include "../Io/AssertCapture.h"
#include "Engine/Core/MemoryInfoCenter.h"
#include "Engine/GeomPatchTerrain/PatchCellGeometry.h"
#include "PatchBytes.h"

using namespace korrin_test;
using namespace vosk::zarn;
using namespace vosk::zarn::geom;

namespace {

// A corner on the cell's grid, with x and z from 0 to 16. The defaulted ordering compares x and
// then z, which is what lets points go into a `std::set`.
struct Point {
    int x, z;
    bool operator==(const Point&) const = default;
    auto operator<=>(const Point&) const = default;
};
using Triangle = std::array<Point, 3>;

// Decodes the raw index list of a code, before `PatchCellGeometry` renumbers the vertices. Raw
// indexes count along x in rows of 17, so 18 is 18 % 17 = 1 and 18 / 17 = 1, the point (1, 1).
std::vector<Triangle> trianglesOf(int code) {
    std::vector<uint16_t> indexes;
    createPatchIndices(code, indexes);
    std::vector<Triangle> out;
    for (size_t i = 0; i + 2 < indexes.size(); i += 3) {
        Triangle t;
        for (int k = 0; k < 3; ++k) t[k] = {indexes[i + k] % 17, indexes[i + k] / 17};
        out.push_back(t);
    }
    return out;
}

// Its parentheses keep the commas between the points together. Bare braces inside an `EXPECT`
// macro would be split into separate arguments.
Triangle tri(Point a, Point b, Point c) { return {a, b, c}; }

// Corners are compared in order, so the same triangle starting at another corner does not match.
bool contains(const std::vector<Triangle>& list, const Triangle& t) {
    return std::find(list.begin(), list.end(), t) != list.end();
}

// The grid points a geometry uses, from its vertex list.
std::set<Point> pointsOf(const PatchCellGeometry& geometry) {
    // A packed vertex has x in the high byte and z in the low one: 0x0100 is (1, 0). The set drops
    // duplicates, which the count check further down relies on.
    const uint16_t* vertices = nullptr;
    const uint32_t count = geometry.getVertexPositions(vertices);
    std::set<Point> points;
    for (uint32_t i = 0; i < count; ++i) points.insert({vertices[i] >> 8, vertices[i] & 0xFF});
    return points;
}

// The tests pin exact positions in the lists, so a change in the order of emission fails here even
// when the covered area stays the same.
TEST(PatchCellIndices, FirstTrianglesAndStripsOfTheExampleCodes) {
    const auto full = trianglesOf(0x100);
    // 16 x 16 quads of two triangles each.
    ASSERT_EQ(full.size(), 512u);
    EXPECT_EQ(full[0], tri({0, 0}, {0, 1}, {1, 1}));
    EXPECT_EQ(full[1], tri({1, 1}, {1, 0}, {0, 0}));
    // The diagonal alternates from quad to quad: the first is split from (0, 0) to (1, 1), the
    // second from (1, 1) to (2, 0).
    EXPECT_EQ(full[2], tri({1, 0}, {1, 1}, {2, 0}));
    EXPECT_EQ(full[3], tri({1, 1}, {2, 1}, {2, 0}));

    // Right strips follow the 15 x 16 regular quads.
    const auto right = trianglesOf(0x101);
    // 15 x 16 quads of two triangles come first, so the strip starts at triangle 480.
    EXPECT_EQ(right[480], tri({15, 0}, {15, 1}, {16, 0}));
    EXPECT_EQ(right[481], tri({16, 0}, {15, 1}, {16, 2}));
    EXPECT_EQ(right[482], tri({15, 1}, {15, 2}, {16, 2}));
    // The coarser neighbour has no vertex at (16, 1). A triangle using it would leave a T-junction
    // on the shared edge, where cracks can show.
    for (const Triangle& t : right) EXPECT_FALSE(std::count(t.begin(), t.end(), Point{16, 1}));

    const auto finer = trianglesOf(0x204);
    // At step 2 the regular part is 7 x 8 quads, or 112 triangles. The six that follow cover two
    // rows of the strip: a fan around (14, 2) takes in each edge point from z = 0 to z = 4,
    // including the odd ones.
    const std::vector<Triangle> strip(finer.begin() + 112, finer.begin() + 118);
    EXPECT_EQ(strip, (std::vector<Triangle>{tri({14, 0}, {14, 2}, {16, 0}), tri({16, 0}, {14, 2}, {16, 1}),
                                            tri({16, 1}, {14, 2}, {16, 2}), tri({16, 2}, {14, 2}, {16, 3}),
                                            tri({16, 3}, {14, 2}, {16, 4}), tri({14, 2}, {14, 4}, {16, 4})}));

    // Stitching both edges drops each strip's last triangle at the corner.
    EXPECT_TRUE(contains(trianglesOf(0x201), tri({14, 14}, {14, 16}, {16, 16})));
    EXPECT_TRUE(contains(trianglesOf(0x202), tri({14, 14}, {16, 16}, {16, 14})));
    const auto corner = trianglesOf(0x203);
    // Each of the two strips alone would fill the corner quad with its own last triangle. With
    // both present these are left out, and the corner is closed by triangles that meet on the
    // diagonal from (14, 14) to (16, 16).
    EXPECT_FALSE(contains(corner, tri({14, 14}, {14, 16}, {16, 16})));
    EXPECT_FALSE(contains(corner, tri({14, 14}, {16, 16}, {16, 14})));
    EXPECT_EQ(corner.back(), tri({16, 16}, {14, 14}, {12, 16}));
}

TEST(PatchCellIndices, VerticesAreNumberedInOrderOfFirstUse) {
    PatchCellGeometry geometry;
    geometry.init(0x100);
    const uint16_t* vertices = nullptr;
    const uint16_t* indexes = nullptr;
    ASSERT_EQ(geometry.getVertexPositions(vertices), 289u);
    ASSERT_EQ(geometry.getIndices(indexes), 1536u);
    // The first quad uses (0, 0), (0, 1), (1, 1) and (1, 0) in that order, so these become
    // vertices 0 to 3 and the quad reads 0 1 2, 2 3 0.
    EXPECT_EQ(std::vector<uint16_t>(vertices, vertices + 4), (std::vector<uint16_t>{0x0000, 0x0001, 0x0101, 0x0100}));
    EXPECT_EQ(std::vector<uint16_t>(indexes, indexes + 6), (std::vector<uint16_t>{0, 1, 2, 2, 3, 0}));
}

// Per code: the counts the drawing side reserves for, and a cover of the cell's square: every
// triangle turns the same way and their areas add up to the square's.
TEST(PatchCellIndices, EveryCodeHasItsCountsAndCoversTheCellOnce) {
    // Index count, then vertex count. 0x200 has 8 x 8 quads, hence 384 indexes and 9 x 9 = 81
    // vertices. A finer neighbour adds the 8 points between those on the edge (89 for 0x204); a
    // coarser one removes 4 (77 for 0x201).
    const std::map<int, std::pair<uint32_t, uint32_t>> counts = {
        {0x100, {1536, 289}}, {0x101, {1512, 281}}, {0x102, {1512, 281}}, {0x103, {1488, 273}}, {0x200, {384, 81}},
        {0x201, {372, 77}},   {0x202, {372, 77}},   {0x203, {360, 73}},   {0x204, {408, 89}},   {0x208, {408, 89}},
        {0x20C, {432, 97}},   {0x206, {396, 85}},   {0x209, {396, 85}},   {0x400, {96, 25}},    {0x401, {90, 23}},
        {0x402, {90, 23}},    {0x403, {84, 21}},    {0x404, {108, 29}},   {0x408, {108, 29}},   {0x40C, {120, 33}},
        {0x406, {102, 27}},   {0x409, {102, 27}},   {0x800, {24, 9}},     {0x804, {30, 11}},    {0x808, {30, 11}},
        {0x80C, {36, 13}}};
    // `at` below throws for a code that the table lacks; comparing the sizes also catches a table
    // entry that no code uses.
    ASSERT_EQ(counts.size(), std::size(kPatchCellCodes));
    for (int code : kPatchCellCodes) {
        SCOPED_TRACE(code);
        PatchCellGeometry geometry;
        geometry.init(code);
        const uint16_t* vertices = nullptr;
        const uint16_t* indexes = nullptr;
        EXPECT_EQ(geometry.getIndices(indexes), counts.at(code).first);
        EXPECT_EQ(geometry.getVertexPositions(vertices), counts.at(code).second);
        EXPECT_EQ(pointsOf(geometry).size(), counts.at(code).second);  // no vertex listed twice
        int twiceArea = 0;
        for (const Triangle& t : trianglesOf(code)) {
            // Twice the signed area. The first triangle of 0x100 gives 0 * 1 - 1 * 1 = -1, and the
            // sign has to be negative throughout so that back-face culling treats a whole cell
            // alike.
            const int cross = (t[1].x - t[0].x) * (t[2].z - t[0].z) - (t[1].z - t[0].z) * (t[2].x - t[0].x);
            EXPECT_LT(cross, 0);
            twiceArea -= cross;
        }
        // Because no triangle turns the other way, the areas cannot cancel out, and the sum must
        // be exactly twice the 16 x 16 square.
        EXPECT_EQ(twiceArea, 2 * 16 * 16);
    }
}

// Neighbours one level apart meet on the same edge points: a cell's right edge (x = 16) against
// the left edge (x = 0) of the next cell, and its bottom edge against the next row's top edge.
TEST(PatchCellIndices, NeighboursOneLevelApartShareTheirEdgeVertices) {
    // Collects the positions along one edge: the z values where x equals `at` for a left or right
    // edge, the x values where z equals `at` for a top or bottom one.
    auto edge = [](int code, bool rightEdge, int at) {
        PatchCellGeometry geometry;
        geometry.init(code);
        std::set<int> out;
        for (const Point& p : pointsOf(geometry))
            if ((rightEdge ? p.x : p.z) == at) out.insert(rightEdge ? p.z : p.x);
        return out;
    };
    struct Pair {
        int stitched, neighbour;
    };
    // Coarser neighbours (bits 0 and 1) and finer neighbours (bits 2 and 3).
    const Pair rightPairs[] = {{0x101, 0x200}, {0x201, 0x400}, {0x401, 0x800}, {0x204, 0x100},
                               {0x404, 0x200}, {0x804, 0x400}, {0x206, 0x100}, {0x409, 0x800}};
    for (const Pair& p : rightPairs) {
        SCOPED_TRACE(p.stitched);
        EXPECT_EQ(edge(p.stitched, true, 16), edge(p.neighbour, true, 0));
    }
    // The same pairs turned to the bottom edge. 0x209 and 0x406 are the mixed codes whose bottom
    // bit matches the neighbour named here.
    const Pair bottomPairs[] = {{0x102, 0x200}, {0x202, 0x400}, {0x402, 0x800}, {0x208, 0x100},
                                {0x408, 0x200}, {0x808, 0x400}, {0x209, 0x100}, {0x406, 0x800}};
    for (const Pair& p : bottomPairs) {
        SCOPED_TRACE(p.stitched);
        EXPECT_EQ(edge(p.stitched, false, 16), edge(p.neighbour, false, 0));
    }
    // Unstitched, the edges of cells one level apart differ: that is what stitching mends.
    EXPECT_NE(edge(0x100, true, 16), edge(0x200, true, 0));
}

TEST(PatchCellIndices, UnknownCodeIsReportedAndGivesNothing) {
    AssertCapture capture;
    PatchCellGeometry geometry;
    // 0x105 sets the bits for a coarser and a finer right neighbour at once, which no listed code
    // does. The message shows it in decimal, 261.
    geometry.init(0x105);
    const uint16_t* data = nullptr;
    EXPECT_EQ(geometry.getIndices(data), 0u);
    EXPECT_EQ(geometry.getVertexPositions(data), 0u);
    ASSERT_EQ(capture.get().size(), 1u);
    EXPECT_EQ(capture.get()[0].expression, "0");
    EXPECT_EQ(capture.get()[0].message, "Unknown code in PatchCellGeometry:261");
    EXPECT_EQ(capture.get()[0].path, "Engine/GeomPatchTerrain/PatchCellGeometry");
}

TEST(PatchCellGeometryMemory, EachGeometryAccountsForItsArraysUntilDestroyed) {
    // Entries are found by their text, which has the code in decimal: 256 is 0x100 and 2060 is
    // 0x80C. The references follow the live counters, so the starting values are copied below.
    const SystemMemory& entry =
        getSystemMemory("PatchTerrain", "PatchCellGeometry", "Code: 256  Vertices: 289  Indices: 1536");
    const SystemMemory& coarse =
        getSystemMemory("PatchTerrain", "PatchCellGeometry", "Code: 2060  Vertices: 13  Indices: 36");
    // Differences from these copies are tested rather than totals, so geometries alive elsewhere
    // in the process do not matter.
    const SystemMemory before = entry, coarseBefore = coarse;
    {
        PatchCellGeometry a, b;
        a.init(0x100);
        b.init(0x100);
        EXPECT_EQ(entry.count - before.count, 2);
        // Vertices and indexes are 16 bits each, so one geometry of this code accounts for (289 +
        // 1536) * 2 = 3650 bytes.
        EXPECT_EQ(entry.bytes - before.bytes, 2u * (289 + 1536) * 2);
        b.init(0x80C);  // rebuilding moves its share to the new code
        EXPECT_EQ(entry.count - before.count, 1);
        EXPECT_EQ(coarse.count - coarseBefore.count, 1);
        EXPECT_EQ(coarse.bytes - coarseBefore.bytes, (13u + 36u) * 2);
    }
    // Both geometries were destroyed at the end of the scope, which must give back their shares,
    // including the one that moved to another code.
    EXPECT_EQ(entry.count, before.count);
    EXPECT_EQ(entry.bytes, before.bytes);
    EXPECT_EQ(coarse.count, coarseBefore.count);
}

TEST(PatchCellGeometryStream, WrittenGeometryReadsBackTheSame) {
    for (int code : {0x100, 0x203, 0x80C}) {
        PatchCellGeometry original, copy;
        original.init(code);
        io::IMemStream* stream = new io::MemStream();
        ASSERT_TRUE(original.write(stream));
        const Bytes bytes = contentsOf(stream);
        const uint16_t* v = nullptr;
        const uint16_t* i = nullptr;
        const uint32_t vertexCount = original.getVertexPositions(v), indexCount = original.getIndices(i);
        // Three 32-bit header fields, then 2 bytes for each vertex and index. For 0x80C that is 12
        // + 2 * (13 + 36) = 110 bytes.
        EXPECT_EQ(bytes.size(), 12 + 2 * (vertexCount + indexCount));
        // Writing leaves the position at the end of the data, so the stream is rewound before it
        // is read.
        stream->seek(io::Begin, 0);
        ASSERT_TRUE(copy.read(stream));
        const uint16_t* cv = nullptr;
        const uint16_t* ci = nullptr;
        EXPECT_EQ(copy.getCode(), code);
        ASSERT_EQ(copy.getVertexPositions(cv), vertexCount);
        ASSERT_EQ(copy.getIndices(ci), indexCount);
        EXPECT_TRUE(std::equal(v, v + vertexCount, cv));
        EXPECT_TRUE(std::equal(i, i + indexCount, ci));
        stream->release();
    }
}

TEST(PatchCellGeometryStream, HostileStreamsAreRefusedBeforeAllocating) {
    // The counts are passed apart from the lists, so a header can promise more than the stream
    // holds.
    auto stream = [](uint32_t code, uint32_t vertexCount, uint32_t indexCount, std::vector<uint16_t> vertices,
                     std::vector<uint16_t> indexes) {
        Bytes b;
        putU32(b, code);
        putU32(b, vertexCount);
        putU32(b, indexCount);
        for (uint16_t v : vertices) putU16(b, v);
        for (uint16_t i : indexes) putU16(b, i);
        return b;
    };
    const std::vector<uint16_t> three = {0x0000, 0x0001, 0x0101};
    struct Case {
        const char* name;
        Bytes bytes;
        const char* reason;
    };
    // Several cases sit just past a limit: 290 is one more than the 17 x 17 vertices, 1539 is the
    // next whole triangle after 1536 indexes, index 3 equals the vertex count, and 0x1100 has x =
    // 17 where 16 is the last.
    const Case cases[] = {
        {"header cut off", Bytes{0, 1, 0, 0, 3, 0}, "header is cut off"},
        {"290 vertices", stream(0x100, 290, 0, {}, {}), "290 vertices"},
        {"huge vertex count", stream(0x100, 0xFFFFFFFFu, 3, {}, {}), "4294967295 vertices"},
        {"1539 indexes", stream(0x100, 3, 1539, three, {}), "1539 indexes"},
        {"not whole triangles", stream(0x100, 3, 4, three, {0, 1, 2, 0}), "4 indexes"},
        {"index past the vertices", stream(0x100, 3, 3, three, {0, 1, 3}), "index 3 is not below the vertex count 3"},
        {"vertex off the grid", stream(0x100, 3, 3, {0x0000, 0x1100, 0x0101}, {0, 1, 2}), "vertex 0x1100"},
        {"vertices cut off", stream(0x100, 3, 3, {0x0000}, {}), "vertices are cut off"},
        {"indexes cut off", stream(0x100, 3, 3, three, {0, 1}), "indexes are cut off"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AssertCapture capture;
        PatchCellGeometry geometry;
        // It starts out filled, so the zero counts after the refused read show that a failure
        // empties the geometry instead of keeping the old arrays.
        geometry.init(0x800);  // what it held goes
        io::IMemStream* in = streamOf(c.bytes);
        EXPECT_FALSE(geometry.read(in));
        const uint16_t* data = nullptr;
        EXPECT_EQ(geometry.getVertexPositions(data), 0u);
        EXPECT_EQ(geometry.getIndices(data), 0u);
        EXPECT_NE(capture.output().find("STREAM_WARNING: PatchCellGeometry: stream refused: "), std::string::npos);
        EXPECT_NE(capture.output().find(c.reason), std::string::npos) << capture.output();
        in->release();
    }
    AssertCapture capture;
    PatchCellGeometry accepted;
    // One triangle under the code 0x100 is accepted: the counts have to stay within the limits but
    // need not equal those that `init` would build for the code.
    io::IMemStream* in = streamOf(stream(0x100, 3, 3, three, {2, 1, 0}));
    EXPECT_TRUE(accepted.read(in));
    in->release();
}

}  // namespace
