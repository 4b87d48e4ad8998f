// The rasterising helpers of local map generation: triangles against planes and each other, the
// x-z hull, the line walker and its plotter, the filled triangle, the half-size brush, the object
// image, the planar rectangle and the walk over an object tree.
#include <gtest/gtest.h>

#include <cmath>
#include <list>
#include <string>
#include <utility>
#include <vector>

#include "AIPathFinding/Main/Bresenham.h"
#include "AIPathFinding/Main/Brush.h"
#include "AIPathFinding/Main/CellMap.h"
#include "AIPathFinding/Main/LocalMap.h"
#include "AIPathFinding/Main/LocalMapRaster.h"
#include "AIPathFinding/Main/MapPlane.h"
#include "Engine/Io/AssertCapture.h"
#include "Engine/WorldObject/ILodObject.h"
#include "Engine/WorldObject/ObjectStandIn.h"

namespace {

using namespace vosk::qv::ai;
using vosk::zarn::Vec2;
using vosk::zarn::Vec3;
using Pixels = std::vector<std::pair<int, int>>;

// Collects what the line walker plots.
struct PixelList {
    // Keeps call order and repeats, so a test that compares the list also checks the direction of
    // the walk.
    void plot(int x, int y) { pixels.emplace_back(x, y); }
    Pixels pixels;
};

// The walker plots through a pointer to the local list, so the list has to outlive the walk; its
// pixels come back in the order they were plotted.
Pixels walk(int x0, int y0, int x1, int y1) {
    PixelList list;
    Bresenham<PixelList>(&list).originalLine(x0, y0, x1, y1);
    return list.pixels;
}

// The set bits of a raster, as (x, z).
Pixels setPixels(const Brush& raster) {
    // The scan goes row by row with x fastest. Vectors compare by order as well, so each expected
    // list has to be built in that same order.
    Pixels out;
    for (unsigned z = 0; z < raster.getHeight(); ++z)
        for (unsigned x = 0; x < raster.getWidth(); ++x)
            if (raster.covers(x, z)) out.emplace_back(int(x), int(z));
    return out;
}

// Both ends are included: row(5, 0, 4) holds five pixels. A from greater than to gives an empty
// list.
Pixels row(int z, int from, int to) {
    Pixels out;
    for (int x = from; x <= to; ++x) out.emplace_back(x, z);
    return out;
}

// A '/' closes each row, the last one too, so a single set pixel reads "1/" and strings of
// different shapes can't be equal.
std::string rows(const Brush& brush) {
    std::string out;
    for (unsigned v = 0; v < brush.getHeight(); ++v) {
        for (unsigned u = 0; u < brush.getWidth(); ++u) out += brush.covers(u, v) ? '1' : '0';
        out += '/';
    }
    return out;
}

// Distance rather than equality, since the clipped points come out of float divisions. A NaN
// coordinate fails the comparison.
bool near(const Vec3& a, const Vec3& b) { return (a - b).getMagnitude() < 1e-4f; }

TEST(LocalMapRaster, TrianglesMeetHorizontalPlanesInTwoPoints) {
    korrin_test::AssertCapture capture;
    const Triangle t(Vec3(0, 0, 0), Vec3(1, 0, 0), Vec3(0, 0, 1));
    EXPECT_EQ(t.n.y, 1.0f);  // (R - P) x (Q - P): the corners run clockwise seen from above
    EXPECT_EQ(t.d, 0.0f);

    struct Case {
        const char* what;
        Vec3 p, q, r;
        bool meets;
        Vec3 a, b;
    };
    // The plane is at y = 1. In the crossing case the edges from p rise from 0 to 2 and are cut
    // halfway, at (1, 1, 0) and (0, 1, 1); the edge q-r stays at height 2 and adds nothing. A
    // single touching corner is returned as both points.
    for (const Case& c : {
             Case{"above", Vec3(0, 2, 0), Vec3(1, 3, 0), Vec3(0, 4, 1), false, {}, {}},
             Case{"below", Vec3(0, -2, 0), Vec3(1, 0.5f, 0), Vec3(0, -1, 1), false, {}, {}},
             Case{"touching at a corner", Vec3(0, 1, 0), Vec3(1, 2, 0), Vec3(0, 3, 1), true, Vec3(0, 1, 0),
                  Vec3(0, 1, 0)},
             Case{"crossing", Vec3(0, 0, 0), Vec3(2, 2, 0), Vec3(0, 2, 2), true, Vec3(1, 1, 0), Vec3(0, 1, 1)},
         }) {
        SCOPED_TRACE(c.what);
        // Neither 9 nor anything near it is an expected coordinate, so an output left unwritten on
        // a hit can't pass for a result.
        Vec3 a(9, 9, 9), b(9, 9, 9);
        EXPECT_EQ(clipFaceToPlane(c.p, c.q, c.r, 1.0f, a, b), c.meets);
        if (c.meets) {
            EXPECT_TRUE(near(a, c.a)) << a.x << " " << a.y << " " << a.z;
            EXPECT_TRUE(near(b, c.b)) << b.x << " " << b.y << " " << b.z;
        }
    }
    // The capture accumulates over the whole test. Checking it here shows that none of the four
    // cases warns, not even the corner touch.
    EXPECT_EQ(capture.output(), "");

    // An edge in the plane: its two corners, and the warning for the edge itself.
    Vec3 a, b;
    // p and q both lie at y = 1, and they come back with q first.
    EXPECT_TRUE(clipFaceToPlane(Vec3(0, 1, 0), Vec3(1, 1, 0), Vec3(0, 3, 1), 1.0f, a, b));
    EXPECT_TRUE(near(a, Vec3(1, 1, 0)));
    EXPECT_TRUE(near(b, Vec3(0, 1, 0)));
    EXPECT_EQ(capture.output(), "\nSTREAM_WARNING:  Total intersection occurred");
    // The warning carries this global's text after its prefix, which is why the earlier message,
    // with an empty name, has two spaces there. It is cleared again so that the name doesn't leak
    // into later tests.
    gCurrentObject = "Crate";
    // A segment lying wholly in the plane has no single crossing point, so it warns and returns
    // false.
    EXPECT_FALSE(clipLineToPlane(Vec3(0, 1, 0), Vec3(5, 1, 5), 1.0f, a));
    gCurrentObject.clear();
    EXPECT_EQ(capture.output(),
              "\nSTREAM_WARNING:  Total intersection occurred\nSTREAM_WARNING: Crate Total intersection occurred");
}

TEST(LocalMapRaster, TrianglesShareTheOverlapOfTheirChords) {
    korrin_test::AssertCapture capture;
    const Triangle ground(Vec3(-10, 0, -10), Vec3(10, 0, -10), Vec3(0, 0, 10));
    const Triangle wall(Vec3(0, -1, -5), Vec3(0, 1, -5), Vec3(0, 0, 5));
    Vec3 a, b;
    ASSERT_TRUE(clipFaceToFace(ground, wall, a, b));
    // Along x = 0 the ground's chord runs from z = -10 to 10, the wall's at y = 0 from -5 to 5.
    const Vec3 low(0, 0, -5), high(0, 0, 5);
    // The two ends may come back in either order; the test fixes the segment, not its direction.
    EXPECT_TRUE((near(a, low) && near(b, high)) || (near(a, high) && near(b, low)))
        << a.x << " " << a.y << " " << a.z << " / " << b.x << " " << b.y << " " << b.z;

    // This triangle overlaps the ground in the plane y = 0, yet the answer is false: coplanar
    // faces have no single line to share.
    const Triangle raised(Vec3(-1, 0, -1), Vec3(1, 0, -1), Vec3(0, 0, 1));
    EXPECT_FALSE(clipFaceToFace(ground, raised, a, b));  // coplanar
    const Triangle farWall(Vec3(30, -1, -5), Vec3(30, 1, -5), Vec3(30, 0, 5));
    EXPECT_FALSE(clipFaceToFace(ground, farWall, a, b));  // the line misses the ground
    EXPECT_EQ(capture.expressions(), "");
}

TEST(LocalMapRaster, HullRunsFromTheLastPointToThePivot) {
    korrin_test::AssertCapture capture;
    // The last point is the middle of the square and must vanish. The vector is rewritten in
    // place, and the order of the corners is part of what is compared.
    std::vector<Vec3> square{Vec3(0, 0, 0), Vec3(1, 0, 0), Vec3(1, 0, 1), Vec3(0, 0, 1), Vec3(0.5f, 0, 0.5f)};
    calculateConvexHullXZ(square);
    EXPECT_EQ(square, (std::vector<Vec3>{Vec3(0, 0, 0), Vec3(0, 0, 1), Vec3(1, 0, 1), Vec3(1, 0, 0)}));

    // A concave corner is dropped; heights are carried along.
    std::vector<Vec3> notch{Vec3(0, 1, 0), Vec3(4, 2, 0), Vec3(4, 3, 4), Vec3(2, 0, 1), Vec3(0, 4, 4)};
    // In x-z the point (2, 1) lies inside the square of side 4, so it goes, while the others keep
    // their heights 1, 4, 3 and 2.
    calculateConvexHullXZ(notch);
    EXPECT_EQ(notch, (std::vector<Vec3>{Vec3(0, 1, 0), Vec3(0, 4, 4), Vec3(4, 3, 4), Vec3(4, 2, 0)}));
    EXPECT_EQ(capture.expressions(), "");

    // The points are 5 apart in y but only 0.0001 in x-z, and only the latter counts. Both this
    // input and the empty one end as an empty vector, with one size report each.
    std::vector<Vec3> one{Vec3(1, 0, 1), Vec3(1, 5, 1.0001f)};
    calculateConvexHullXZ(one);  // no point far enough from the pivot
    EXPECT_TRUE(one.empty());
    std::vector<Vec3> none;
    calculateConvexHullXZ(none);
    EXPECT_EQ(capture.expressions(), "vertices.size() > 2|;vertices.size() > 2|;");
}

TEST(LocalMapRaster, LinesWalkEveryOctantTheSameWay) {
    korrin_test::AssertCapture capture;
    struct Case {
        int x0, y0, x1, y1;
        Pixels expected;
    };
    // Ends are swapped when x would decrease, so (3, 1) to (0, 0) lists the same pixels as its
    // reverse. On the shallow line y is 2/3 at x = 2 and rounds to 1. With equal x the given order
    // stays, here from y = 5 down to 2.
    for (const Case& c : {
             Case{0, 0, 3, 1, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}}, Case{3, 1, 0, 0, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
             Case{5, 7, 5, 7, {{5, 7}}}, Case{0, 0, 1, 3, {{0, 0}, {0, 1}, {1, 2}, {1, 3}}},
             Case{0, 3, 1, 0, {{0, 3}, {0, 2}, {1, 1}, {1, 0}}}, Case{0, 3, 3, 0, {{0, 3}, {1, 2}, {2, 1}, {3, 0}}},
             Case{2, 5, 2, 2, {{2, 5}, {2, 4}, {2, 3}, {2, 2}}},  // equal x: no swap
         }) {
        SCOPED_TRACE(std::to_string(c.x0) + "," + std::to_string(c.y0) + " " + std::to_string(c.x1) + "," +
                     std::to_string(c.y1));
        EXPECT_EQ(walk(c.x0, c.y0, c.x1, c.y1), c.expected);
    }
    EXPECT_EQ(capture.expressions(), "");
}

TEST(LocalMapRaster, RenderedLinesRoundTheirEndsAndStayInsideTheBuffer) {
    korrin_test::AssertCapture capture;
    Brush buffer(16, 16);
    // Ends are rounded as by adding a half and truncating toward zero: -0.3 becomes 0 and 4.2
    // becomes 4. The height 7 plays no part.
    LocalMap::renderLineInto(buffer, Vec3(-0.3f, 7, 5), Vec3(4.2f, 7, 5), nullptr, true);
    EXPECT_EQ(setPixels(buffer), row(5, 0, 4));
    EXPECT_EQ(capture.expressions(), "");
    // Clearing; a one-pixel brush counts as none.
    Brush dot(1, 1);
    dot.set(0, 0);
    LocalMap::renderLineInto(buffer, Vec3(2, 0, 5), Vec3(3, 0, 5), &dot, false);
    EXPECT_EQ(setPixels(buffer), (Pixels{{0, 5}, {1, 5}, {4, 5}}));
    // On the last column the end is not rounded: 15.7 stays pixel 15.
    Brush edge(16, 16);
    LocalMap::renderLineInto(edge, Vec3(14.4f, 0, 0), Vec3(15.7f, 0, 0), nullptr, true);
    EXPECT_EQ(setPixels(edge), row(0, 14, 15));

    // A 3 x 3 brush along row 0: rows 0 and 1; row -1 is off the buffer.
    Brush square(3, 3);
    for (unsigned v = 0; v < 3; ++v)
        for (unsigned u = 0; u < 3; ++u) square.set(u, v);
    // The brush is centred on each pixel, so columns 2 to 5 widen to 1 to 6. The part falling on
    // row -1 is dropped without a report, as the check below confirms.
    Brush brushed(16, 16);
    LocalMap::renderLineInto(brushed, Vec3(2, 0, 0), Vec3(5, 0, 0), &square, true);
    Pixels expected = row(0, 1, 6);
    for (const auto& p : row(1, 1, 6)) expected.push_back(p);
    EXPECT_EQ(setPixels(brushed), expected);
    EXPECT_EQ(capture.expressions(), "");

    // Ends off the buffer are reported and drawn all the same, never outside it.
    Brush off(16, 16);
    // -3.8 + 0.5 = -3.3 truncates to -3. The ends raise one report, then the centre pixels -3, -2
    // and -1 raise one each.
    LocalMap::renderLineInto(off, Vec3(-3.8f, 0, 2), Vec3(1, 0, 2), &square, true);
    EXPECT_EQ(capture.expressions(),
              "x0 >= 0 && y0 >= 0 && x1 >= 0 && y1 >= 0|Out of range: x0 = -3 y0 = 2 x1 = 1 y1 = 2;"
              "x < m_sizeX && z < m_sizeZ|x -3 m_sizeX 16 z 2 m_sizeZ 16;"
              "x < m_sizeX && z < m_sizeZ|x -2 m_sizeX 16 z 2 m_sizeZ 16;"
              "x < m_sizeX && z < m_sizeZ|x -1 m_sizeX 16 z 2 m_sizeZ 16;");
    // The stamp centred on -1 still reaches column 0, and the one centred on 1 reaches column 2;
    // rows 1 to 3 surround z = 2.
    Pixels block;
    for (int z = 1; z <= 3; ++z)
        for (const auto& p : row(z, 0, 2)) block.push_back(p);
    EXPECT_EQ(setPixels(off), block);
    Brush corner(4, 4);
    // All pixels of this line have x + z = 32, while a 4 x 4 buffer reaches a sum of 6 at most.
    LocalMap::renderLineInto(corner, Vec3(2, 0, 30), Vec3(30, 0, 2), nullptr, true);
    EXPECT_EQ(setPixels(corner), Pixels{});
}

TEST(LocalMapRaster, TrianglesFillTheirRowsAndScanLinesStayOnTheMap) {
    korrin_test::AssertCapture capture;
    // The grid size is static and shared, 2^6 = 64 steps a side here. It is set before the map is
    // built and put back to 0 at the end; the checks between are EXPECTs, so a failing one doesn't
    // skip the reset.
    MapPos::setSizeInBits(6, 32, 6);
    CellMap map("Fill", 0, 0, 6, 6, 6);
    map.unPack(MapPos(), MapPos());
    auto ones = [&] {
        Pixels out;
        for (int z = 0; z < 64; ++z)
            for (int x = 0; x < 64; ++x)
                if (map.getPixel(x, z) != 0) out.emplace_back(x, z);
        return out;
    };
    // The end column is exclusive, so 4 to 4 draws nothing.
    scanLine(4, 4, 3, &map, 1);
    EXPECT_EQ(ones(), Pixels{});
    // Columns are clipped to the map: -3 to 2 leaves 0 and 1, 62 to 70 leaves 62 and 63. Rows -1
    // and 64 are skipped whole.
    scanLine(-3, 2, 3, &map, 1);
    scanLine(62, 70, 3, &map, 1);
    scanLine(0, 9, -1, &map, 1);
    scanLine(0, 9, 64, &map, 1);
    EXPECT_EQ(ones(), (Pixels{{0, 3}, {1, 3}, {62, 3}, {63, 3}}));
    // Value 0 erases; this wipes row 3 so the triangle below starts from an empty map.
    scanLine(-10, 80, 3, &map, 0);

    drawFilledTriangle(Vec2(2, 2), Vec2(10, 2), Vec2(2, 10), &map, 1);
    Pixels expected;
    // Row z spans x = 2 to 11 - z: eight pixels in row 2, one in row 9. Row 10, where the triangle
    // ends in a point, gets none.
    for (int z = 2; z <= 9; ++z)
        for (int x = 2; x + z <= 11; ++x) expected.emplace_back(x, z);
    EXPECT_EQ(ones(), expected);
    drawFilledTriangle(Vec2(2, 2), Vec2(10, 2), Vec2(2, 10), &map, 0);
    drawFilledTriangle(Vec2(2, 2), Vec2(NAN, 2), Vec2(2, 10), &map, 1);
    drawFilledTriangle(Vec2(-50, -50), Vec2(300, -40), Vec2(20, 400), &map, 1);  // larger than the map
    EXPECT_EQ(ones().size(), 64u * 64u);
    EXPECT_EQ(capture.expressions(), "");
    MapPos::setSizeInBits(0, 0, 0);
}

TEST(LocalMapRaster, ScaledBrushesAndObjectImages) {
    korrin_test::AssertCapture capture;
    Brush dot(1, 1);
    dot.set(0, 0);
    EXPECT_EQ(rows(*getScaledBrush(&dot)), "1/");
    const Brush empty(1, 1);
    EXPECT_EQ(rows(*getScaledBrush(&empty)), "0/");
    Brush disc(5, 5);
    for (unsigned v = 0; v < 5; ++v)
        for (unsigned u = 0; u < 5; ++u)
            if ((int(u) - 2) * (int(u) - 2) + (int(v) - 2) * (int(v) - 2) <= 4) disc.set(u, v);
    // A side of 5 halves to 3, rounded up. Each result pixel is set if one of its 2 x 2 source
    // pixels is: the top left one comes from (1, 1) alone, the top right one has only column 4 of
    // rows 0 and 1, both clear.
    EXPECT_EQ(rows(*getScaledBrush(&disc)), "110/111/010/");
    EXPECT_EQ(getScaledBrush(nullptr), nullptr);

    ObjectImage image;
    // The side is a power of two above the larger of x and z; the height 100 is ignored. 9 gives
    // 16, and 16 x 16 is 256 pixels.
    image.init(Vec3(3, 100, 9));
    EXPECT_EQ(image.getPitch(), 16);
    EXPECT_EQ(image.getBufferSize(), 256u);
    image.init(Vec3(0.5f, 0, 0));
    EXPECT_EQ(image.getPitch(), 2);
    image.init(Vec3(8, 0, 3));
    EXPECT_EQ(image.getPitch(), 16);  // 8 needs a side above it
    // With a pitch of 16 the line sets indices 0, 1, 18 and 19, since (2, 1) is 16 + 2. Turning
    // solid off makes the next setPixel clear index 1.
    Bresenham<ObjectImage>(&image).originalLine(0, 0, 3, 1);
    image.setSolid(false);
    image.setPixel(1, 0);
    // The range test is on the index: 15 * 16 + 16 = 256 is one past the end. The call reports it
    // and still returns true.
    EXPECT_TRUE(image.setPixel(16, 15));  // index 256: outside
    EXPECT_TRUE(image.setPixel(-1, 0));
    // An index is recorded as negative if its pixel holds a non-zero value other than 127, so the
    // comparison checks the value written too.
    std::vector<int> drawn;
    for (uint32_t i = 0; i < image.getBufferSize(); ++i)
        if (image.getPixels()[i] != 0) drawn.push_back(int(i) * (image.getPixels()[i] == 127 ? 1 : -1));
    EXPECT_EQ(drawn, (std::vector<int>{0, 18, 19}));
    EXPECT_EQ(capture.expressions(),
              "z*mBufferPitch + x >= 0 && z*mBufferPitch + x < mBufferSize|16 15;"
              "z*mBufferPitch + x >= 0 && z*mBufferPitch + x < mBufferSize|-1 0;");
}

TEST(LocalMapRaster, MapPlanesProjectClipAndMeet) {
    const MapPlane floor(Vec3(10, 0, 10), Vec3(4, 0, 0), Vec3(0, 0, 2));
    EXPECT_EQ(floor.getULength(), 4.0f);
    EXPECT_TRUE(near(floor.getNormal(), Vec3(0, -1, 0)));  // u x v
    Vec2 p, d;
    // The offset from the origin is (2, 5, 1). Its parts along u and v are in world units, not
    // fractions of the sides: 2, not 2 / 4. The part along the normal is dropped.
    floor.projectLine(Vec3(12, 5, 11), Vec3(1, 1, 1), p, d);
    EXPECT_EQ(p, Vec2(2, 1));
    EXPECT_EQ(d, Vec2(1, 1));
    Vec2 a, b;
    // The side vectors act as half extents: u runs from -4 to 4 and v from -2 to 2. On the
    // diagonal the v limit is met first.
    floor.getEndpoints(Vec2(0, 0), Vec2(1, 1), a, b);  // v limits: -2 to 2
    EXPECT_EQ(a, Vec2(-2, -2));
    EXPECT_EQ(b, Vec2(2, 2));
    floor.getEndpoints(Vec2(1, 0), Vec2(0, 1), a, b);  // no limit along u
    EXPECT_EQ(a, Vec2(1, -2));
    EXPECT_EQ(b, Vec2(1, 2));

    const MapPlane wall(Vec3(11, 0, 10), Vec3(0, 3, 0), Vec3(0, 0, 1));
    EXPECT_TRUE(floor.intersects(wall));
    EXPECT_TRUE(wall.intersects(floor));
    Vec3 point, dir;
    // The planes x = 11 and y = 0 meet in a line along z. Its sign is left open, hence the
    // absolute value.
    floor.getIntersectionEdge(wall, point, dir);
    EXPECT_NEAR(point.x, 11, 1e-5);
    EXPECT_NEAR(point.y, 0, 1e-5);
    EXPECT_NEAR(std::fabs(dir.z), 1, 1e-5);
    // The floor reaches x = 10 + 4 = 14, short of 20.
    const MapPlane away(Vec3(20, 0, 10), Vec3(0, 3, 0), Vec3(0, 0, 1));
    EXPECT_FALSE(floor.intersects(away));
    const MapPlane above(Vec3(10, 1, 10), Vec3(4, 0, 0), Vec3(0, 0, 2));
    EXPECT_FALSE(floor.intersects(above));
    // Parallel planes have no common line, so a fixed direction along x comes with the midpoint,
    // (0 + 1) / 2 = 0.5 in height.
    floor.getIntersectionEdge(above, point, dir);  // parallel: the middle of the origins
    EXPECT_EQ(point, Vec3(10, 0.5f, 10));
    EXPECT_EQ(dir, Vec3(1, 0, 0));
    MapPlane copy = away;
    copy = floor;
    EXPECT_TRUE(copy.intersects(wall));
}

// Tree objects, a level-of-detail one among them: its highest level answers while the switch is up.
class TreeObject : public standin::ObjectStandIn {
public:
    explicit TreeObject(std::string name, bool lod = false) : mLod(lod) { setName(name); }
    // The counts are constants because the objects live on the test's stack and must not be
    // deleted by a release.
    int32_t addRef() override { return 1; }
    int32_t release() override { return 1; }
    int32_t internalRelease() override { return 1; }
    IBase* queryInterface(uint32_t iid) const override {
        return mLod && iid == vosk::zarn::world::IID_ILodObject ? const_cast<TreeObject*>(this) : nullptr;
    }
    // While the switch is down a level-of-detail object looks childless, so its subtree is listed
    // only if the walk raises the switch first.
    ICompositeObject* getChild() const override {
        return mLod && !vosk::zarn::world::LodObjectSwitches::m_forceHighestLod ? nullptr : ObjectStandIn::getChild();
    }

private:
    bool mLod;
};

TEST(LocalMapRaster, ObjectTreesAreListedDepthFirstThroughTheirHighestLevel) {
    TreeObject root("root"), a("a"), a1("a1"), b("b"), lodHolder("lodHolder"), lod("lod", true), sibling("sibling"),
        high("high"), highChild("highChild"), other("other"), otherChild("otherChild");
    // root holds a and b, a holds a1, and b leads through lodHolder to lod and sibling. Below lod
    // are high and other, each with one child.
    root.addChild(&a);
    a.addChild(&a1);
    root.addChild(&b);
    b.addChild(&lodHolder);
    lodHolder.addChild(&lod);
    lodHolder.addChild(&sibling);
    lod.addChild(&high);
    high.addChild(&highChild);
    lod.addChild(&other);
    other.addChild(&otherChild);

    std::list<vosk::zarn::world::IObject*> out;
    getAllChilds(&root, out, true);
    std::vector<std::string> names;
    for (auto* o : out) names.push_back(o->getName());
    // For lod the list holds the children of high and other, but not lod, high or other
    // themselves; sibling, which follows lod, is absent too.
    EXPECT_EQ(names, (std::vector<std::string>{"root", "a", "a1", "b", "lodHolder", "highChild", "otherChild"}));
    // The walk has to lower the shared switch again, or later walks would see the hidden children.
    EXPECT_FALSE(vosk::zarn::world::LodObjectSwitches::m_forceHighestLod);
    out.clear();
    EXPECT_FALSE(getAllChilds(nullptr, out, true));
    // a1 has no children, and with the flag false it isn't listed itself, so the list stays empty
    // and the result is false.
    EXPECT_FALSE(getAllChilds(&a1, out, false));
    EXPECT_TRUE(out.empty());
}

}  // namespace
