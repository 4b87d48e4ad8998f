// The ground-plane geometry helpers, the landing zones and their registry.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "AIStrategicEntity/AILandingZone.h"
#include "AIUtils/PlaneTools.h"
#include "Engine/Io/AssertCapture.h"

namespace {

namespace ai = vosk::qv::ai;
namespace z = vosk::zarn;
using z::Pos2;
using z::Pos3;
using z::Vec2;
using z::Vec3;

TEST(PlaneTools, ConversionsAndRotationsDropTheComponentNotKept) {
    // Fractions are cut towards zero, not rounded down: -1.7 becomes -1 rather than -2, and 2.9
    // becomes 2.
    const ai::MapPos m = z::pos2ToMapPosXZ(Pos2(-1.7f, 2.9f));
    EXPECT_EQ(m.getX(), -1);
    EXPECT_EQ(m.getY(), 0);
    EXPECT_EQ(m.getZ(), 2);
    const Pos3 p = z::pos2ToPos3XZ(Pos2(3, 4));
    EXPECT_EQ(p.x, 3.0f);
    EXPECT_EQ(p.y, 0.0f);
    EXPECT_EQ(p.z, 4.0f);
    // In the YZ form the first component lands in y, so 3 goes to y and x is left at zero.
    const Pos3 q = z::pos2ToPos3YZ(Pos2(3, 4));
    EXPECT_EQ(q.x, 0.0f);
    EXPECT_EQ(q.y, 3.0f);

    // The 9s make a component that the rotation fails to write stand out; y has to end as 0, not
    // as the 9 here or the 5 of the input.
    Vec3 out(9, 9, 9);
    z::rotateXZ(Vec3(1, 5, 0), out, float(M_PI / 2));
    EXPECT_NEAR(out.x, 0.0f, 1e-6f);
    EXPECT_EQ(out.y, 0.0f);
    EXPECT_NEAR(out.z, 1.0f, 1e-6f);
    // The angle is held to 1000 radians.
    Vec3 far, held;
    // 5000 and 1000 radians are about 636.6 turns apart, not a whole number, so equal results can
    // only come from the limit on the angle.
    z::rotateXY(Vec3(1, 0, 7), far, 5000.0f);
    z::rotateXY(Vec3(1, 0, 7), held, 1000.0f);
    EXPECT_EQ(far.x, held.x);
    EXPECT_EQ(far.y, held.y);
    EXPECT_EQ(far.z, 0.0f);

    Vec2 n;
    // The normal of (x, z) is (z, -x): (1, 3) gives (3, -1), whose dot product with the input is 3
    // - 3 = 0. It keeps the input's length and is not scaled to one.
    z::getVec2NormalFromVec3XZ(Vec3(1, 2, 3), n);
    EXPECT_EQ(n.x, 3.0f);
    EXPECT_EQ(n.y, -1.0f);
    // The heights 5 and -5 play no part: 3 * 3 + 4 * 4 = 25.
    EXPECT_EQ(z::distXZSqr(Vec3(0, 5, 0), Vec3(3, -5, 4)), 25.0f);
    EXPECT_EQ(z::distXZ(Vec3(0, 5, 0), Vec3(3, -5, 4)), 5.0f);
    Vec3 f(1, 2, 3);
    // Flipping swaps x with z; it does not change signs.
    z::flipVec3XZ(f);
    EXPECT_EQ(f.x, 3.0f);
    EXPECT_EQ(f.z, 1.0f);
}

TEST(PlaneTools, BoxesCountTheirBordersInside) {
    // A third argument of 2 gives a box that reaches 4 from its centre in x, so 4 is still inside
    // and 4.1 is not.
    EXPECT_TRUE(z::insideCentreBox(Vec2(4, 4), Vec2(0, 0), Vec2(2, 2)));
    EXPECT_FALSE(z::insideCentreBox(Vec2(4.1f, 4), Vec2(0, 0), Vec2(2, 2)));
    EXPECT_TRUE(z::insideCornerBox(Vec2(0, 10), Vec2(0, 0), Vec2(10, 10)));
    EXPECT_FALSE(z::insideCornerBox(Vec2(-0.01f, 5), Vec2(0, 0), Vec2(10, 10)));
}

TEST(PlaneTools, ARayLeavesTheBoxWhereItCrossesAnEdge) {
    struct Case {
        Vec2 dir;
        Vec2 expected;
    };
    // The rays start at the centre (5, 5). The axis directions meet the middle of an edge, while
    // the diagonal meets two edges at once in their shared corner. (1, 1) also shows that the
    // direction need not have length one.
    const Case cases[] = {{Vec2(1, 0), Vec2(10, 5)},
                          {Vec2(0, -1), Vec2(5, 0)},
                          {Vec2(-1, 0), Vec2(0, 5)},
                          {Vec2(0, 1), Vec2(5, 10)},
                          {Vec2(1, 1), Vec2(10, 10)}};
    for (const Case& c : cases) {
        Vec2 out(-1, -1);
        z::getIntersection(Vec2(0, 0), Vec2(10, 10), c.dir, Vec2(5, 5), out);
        EXPECT_NEAR(out.x, c.expected.x, 1e-5f) << c.dir.x << "," << c.dir.y;
        EXPECT_NEAR(out.y, c.expected.y, 1e-5f) << c.dir.x << "," << c.dir.y;
    }
    // A box without width: the start already lies on the edge being crossed, so the ray leaves at
    // its own starting point.
    Vec2 out(-1, -1);
    z::getIntersection(Vec2(0, 0), Vec2(0, 10), Vec2(1, 0), Vec2(0, 5), out);
    EXPECT_EQ(out.x, 0.0f);
    EXPECT_EQ(out.y, 5.0f);

    // The capture has to exist before the call, because a zero direction raises an assertion. The
    // output then keeps the -1 it was given, so a caller cannot tell the failure from the result
    // unless it sets a known value first.
    korrin_test::AssertCapture capture;
    out = Vec2(-1, -1);
    z::getIntersection(Vec2(0, 0), Vec2(10, 10), Vec2(0, 0), Vec2(5, 5), out);
    EXPECT_EQ(out.x, -1.0f);
    ASSERT_EQ(capture.get().size(), 1u);
    EXPECT_EQ(capture.get()[0].expression, "false");
    EXPECT_EQ(capture.get()[0].message, "Length of lineDir is ZERO");
    EXPECT_NE(capture.get()[0].path.find("AIUtils/boxTools"), std::string::npos);
}

TEST(PlaneTools, OverlapsOfBoxesAndSegments) {
    Vec2 a, b;
    EXPECT_FALSE(z::getBoxIntersections(Vec2(0, 0), Vec2(1, 1), Vec2(2, 0), Vec2(3, 1), a, b));
    // Corner overlap: the rectangle between them.
    ASSERT_TRUE(z::getBoxIntersections(Vec2(0, 0), Vec2(10, 10), Vec2(5, 5), Vec2(15, 15), a, b));
    EXPECT_EQ(a.x, 5.0f);
    EXPECT_EQ(a.y, 5.0f);
    EXPECT_EQ(b.x, 10.0f);
    EXPECT_EQ(b.y, 10.0f);
    // Box 2 lies within box 1's span in y: the result is the line of that span at box 1's edge.
    ASSERT_TRUE(z::getBoxIntersections(Vec2(0, 0), Vec2(10, 10), Vec2(5, 2), Vec2(15, 8), a, b));
    EXPECT_EQ(a.x, 10.0f);
    EXPECT_EQ(b.x, 10.0f);
    EXPECT_EQ(a.y, 2.0f);
    EXPECT_EQ(b.y, 8.0f);

    // Starting from true proves that a plain crossing clears the flag. The crossing point (4, 5)
    // comes back in a.
    bool overlap = true;
    ASSERT_TRUE(z::getLineIntersections(Vec2(0, 5), Vec2(10, 5), Vec2(4, 0), Vec2(4, 10), a, b, overlap, 0, 1));
    EXPECT_FALSE(overlap);
    EXPECT_EQ(a.x, 4.0f);
    EXPECT_EQ(a.y, 5.0f);
    // Both segments lie on y = 5, with x from 0 to 10 and from 4 to 20. They share 4 to 10, so the
    // flag is set and a and b hold the ends of that stretch.
    ASSERT_TRUE(z::getLineIntersections(Vec2(0, 5), Vec2(10, 5), Vec2(4, 5), Vec2(20, 5), a, b, overlap, 0, 0));
    EXPECT_TRUE(overlap);
    EXPECT_EQ(a.x, 4.0f);
    EXPECT_EQ(b.x, 10.0f);
}

z::BoundingBox boxOf(const Vec3& lo, const Vec3& hi) {
    z::BoundingBox box;
    box.initWithLocalBoundingBox(z::LocalBoundingBox(lo, hi));
    return box;
}

TEST(PlaneTools, TheOutlineOfABoxIsItsFootprint) {
    // The height, 0 to 4, falls away and the y of a vertex holds the box's z. The comparison below
    // depends on order: the outline starts at the low corner and goes along x first.
    const z::BoundingBox box = boxOf(Vec3(1, 0, 2), Vec3(3, 4, 6));
    const z::PlanePolygon outline(&box, z::Mat4::getIdentity());
    const std::list<Vec2> expected = {Vec2(1, 2), Vec2(3, 2), Vec2(3, 6), Vec2(1, 6)};
    ASSERT_EQ(outline.getVertices().size(), 4u);
    auto it = outline.getVertices().begin();
    for (const Vec2& e : expected) {
        EXPECT_EQ(it->x, e.x);
        EXPECT_EQ(it->y, e.y);
        ++it;
    }
    // The vertex put in beforehand must be gone afterwards: four entries rather than five show
    // that the list is replaced, not added to.
    std::list<Vec2> scaled;
    scaled.emplace_back(7, 7);
    outline.getScaledVertices(scaled, Vec2(2, -1));
    ASSERT_EQ(scaled.size(), 4u);
    EXPECT_EQ(scaled.front().x, 2.0f);
    EXPECT_EQ(scaled.front().y, -2.0f);

    z::Mat4 moved = z::Mat4::getIdentity();
    // Row 3 of the matrix holds the translation, so the first vertex (1, 2) moves by 10 and -1 to
    // (11, 1). The caller owns the polygon that fromTransform returns.
    moved(3, 0) = 10.0f;
    moved(3, 2) = -1.0f;
    std::unique_ptr<z::PlanePolygon> shifted(outline.fromTransform(moved));
    EXPECT_EQ(shifted->getVertices().front().x, 11.0f);
    EXPECT_EQ(shifted->getVertices().front().y, 1.0f);

    // A line through the square crosses it; one beside it does not.
    EXPECT_TRUE(outline.intersects(Vec2(1, 0), Pos2(0, 4)));
    // The footprint runs from 2 to 6 in its second coordinate, so a line along x at 4 cuts it and
    // one at 10 passes by.
    EXPECT_FALSE(outline.intersects(Vec2(1, 0), Pos2(0, 10)));
    // A default-made polygon answers true here, although the openings below treat such a polygon
    // as hiding nothing.
    EXPECT_TRUE(z::PlanePolygon().isInside(Vec2(1, 0), Vec2(0, 0)));
}

TEST(PlaneTools, CoverCountsTheHiddenSilhouetteCorners) {
    // The viewer at the origin looks along +x at a 2 × 2 target around (10, 0, 0).
    const z::BoundingBox target = boxOf(Vec3(9, 0, -1), Vec3(11, 2, 1));
    const Pos3 viewer(0, 0, 0);
    // A wall between them covering z from 0.2 to 3: only the corner at z = +1 is behind it.
    const z::PlanePolygon oneSide({Vec2(5, 0.2f), Vec2(5.5f, 0.2f), Vec2(5.5f, 3), Vec2(5, 3)});
    // The sight line to the near corner (9, 1) is at z = 0.56 where x = 5, inside the wall's 0.2
    // to 3. Its mirror image at -0.56 passes clear. One hidden corner counts 0.25, not half.
    EXPECT_EQ(z::hasCoverObjects(Pos3(10, 0, 0), target, viewer, oneSide), 0.25f);
    const z::PlanePolygon wide({Vec2(5, -3), Vec2(5.5f, -3), Vec2(5.5f, 3), Vec2(5, 3)});
    EXPECT_EQ(z::hasCoverObjects(Pos3(10, 0, 0), target, viewer, wide), 1.0f);
    const z::PlanePolygon beside({Vec2(5, 5), Vec2(5.5f, 5), Vec2(5.5f, 8), Vec2(5, 8)});
    EXPECT_EQ(z::hasCoverObjects(Pos3(10, 0, 0), target, viewer, beside), 0.0f);
}

TEST(PlaneTools, AnOpeningHoldsTheLinesBetweenItsBounds) {
    // The bounds run 45 degrees to either side of +x. A line to (5, 0) lies between them, while
    // one to (1, 5) is too steep, and the output then receives a bound instead of the line.
    const ai::Opening opening(Vec2(1, 1), Vec2(1, -1), Pos3(0, 0, 0));
    Vec2 out;
    EXPECT_TRUE(opening.isInside(Vec2(0, 0), Vec2(5, 0), out));
    EXPECT_EQ(out.x, 5.0f);
    EXPECT_FALSE(opening.isInside(Vec2(0, 0), Vec2(1, 5), out));
    EXPECT_EQ(out.y, -1.0f);  // B, the bound further from the line's side
    EXPECT_FALSE(opening.isInside(Vec2(0, 0), Vec2(-1, -5), out));
    EXPECT_EQ(out.y, 1.0f);
}

// Openings chained o3 -> o1 <-> o2: o1 and o2 face +x, o3 faces -x. A block across o1's line to
// the target sends the search on to o2; a block behind the viewer hides nothing.
TEST(PlaneTools, OpeningsSearchOnThroughTheirNeighboursForALineToTheTarget) {
    ai::Opening o1(Vec2(1, 1), Vec2(1, -1), Pos3(0, 0, 0));
    ai::Opening o2(Vec2(1, 1), Vec2(1, -1), Pos3(0, 0, 5));
    ai::Opening o3(Vec2(-1, 1), Vec2(-1, -1), Pos3(0, 0, -5));
    // Links are made from both ends, so the graph has cycles, and a search must not keep returning
    // to openings it has already passed.
    o3.addNeighbour(&o1);
    o1.addNeighbour(&o3);
    o1.addNeighbour(&o2);
    o2.addNeighbour(&o1);
    const Pos2 target(10, 0);
    const z::PlanePolygon none;
    // From o1 the line to (10, 0) runs along z = 0, straight through this block. From o2 it falls
    // from 5 to 3 at x = 4 and to 2 at x = 6, passing above the block's edge at 1.
    const z::PlanePolygon across({Vec2(4, -1), Vec2(6, -1), Vec2(6, 1), Vec2(4, 1)});
    const z::PlanePolygon behind({Vec2(-6, -1), Vec2(-4, -1), Vec2(-4, 1), Vec2(-6, 1)});
    EXPECT_TRUE(o1.sees(target, none));
    EXPECT_TRUE(o1.sees(target, behind));
    EXPECT_FALSE(o1.sees(target, across));
    // Nothing blocks this line; o3 fails because the target lies behind the side it faces.
    EXPECT_FALSE(o3.sees(target, none));

    std::vector<const ai::Opening*> path;
    EXPECT_EQ(o3.spot(target, none, path), &o1);
    EXPECT_EQ(path, (std::vector<const ai::Opening*>{&o3, &o1}));
    path.clear();
    EXPECT_EQ(o3.spot(target, across, path), &o2);
    EXPECT_EQ(path, (std::vector<const ai::Opening*>{&o3, &o1, &o2}));
    path.clear();
    // The starting opening is tested too: from (0, -5) the target is at (-10, 5), within the 45
    // degree bounds around -x.
    EXPECT_EQ(o3.spot(Pos2(-10, 0), across, path), &o3);
    path.clear();
    EXPECT_EQ(o1.spot(Pos2(0, 50), none, path), nullptr) << "straight across every opening's bounds";
    // A failed search leaves none of the openings it tried in the path.
    EXPECT_TRUE(path.empty());

    std::vector<const ai::Opening*> found;
    // Unlike spot, which stopped at o1, this goes on past the first opening that sees the target.
    // The path through o3 is not reported, as o3 itself sees nothing.
    o3.spotAll(target, none, found);
    EXPECT_EQ(found, (std::vector<const ai::Opening*>{&o1, &o2}));
    found.clear();
    // A blocked opening is left out of the result but still leads on to its neighbours.
    o3.spotAll(target, across, found);
    EXPECT_EQ(found, std::vector<const ai::Opening*>{&o2});
}

TEST(LandingZone, CornersAreSortedAndDistancesRunTowardsTheCentre) {
    const ai::AILandingZone zone("a", 0, Pos2(10, 50), Pos2(0, 20), ai::LZXMax);
    EXPECT_EQ(zone.getMinCorner().x, 0.0f);
    EXPECT_EQ(zone.getMinCorner().y, 20.0f);
    EXPECT_EQ(zone.getMaxCorner().x, 10.0f);
    EXPECT_EQ(zone.getMaxCorner().y, 50.0f);
    EXPECT_TRUE(zone.isInZone(Pos2(0, 30)));
    EXPECT_FALSE(zone.isInZone(Pos2(-0.01f, 30)));

    const ai::AILandingZone square("s", 1, Pos2(0, 0), Pos2(10, 10), ai::LZXMin);
    EXPECT_EQ(square.getDistanceSqr(Pos2(5, 5)), 0.0f);
    EXPECT_NEAR(square.getDistanceSqr(Pos2(20, 5)), 100.0f, 1e-3f);
    // The height 99 is ignored. The edge is met at the corner (10, 10), which gives 10 * 10 + 10 *
    // 10 = 200.
    EXPECT_NEAR(square.getDistanceSqr(Pos3(20, 99, 20)), 200.0f, 1e-3f);
    for (int i = 0; i < 5; ++i) {
        Pos2 beach, approach;
        ASSERT_TRUE(square.getBeachPosition(0, beach));
        EXPECT_EQ(beach.x, 0.0f);
        ASSERT_TRUE(square.getApproachPosition(0, approach, 2.0f));
        // With the beach on the low x edge, the approach lies at the opposite edge, drawn in by
        // the given 2: 10 - 2 = 8. Along the edge only the range is checked.
        EXPECT_EQ(approach.x, 8.0f);
        EXPECT_GE(approach.y, 0.0f);
        EXPECT_LE(approach.y, 10.0f);
    }
    const ai::AILandingZone undefined("u", 2, Pos2(0, 0), Pos2(10, 10), ai::LZUndefined);
    // An undefined side still writes both results: the beach falls to the low corner, overwriting
    // the 5s, and the approach takes the high x edge.
    Pos2 beach(5, 5), approach;
    undefined.getBeachPosition(0, beach);
    EXPECT_EQ(beach.x, 0.0f);
    EXPECT_EQ(beach.y, 0.0f);
    undefined.getApproachPosition(0, approach, 0.0f);
    EXPECT_EQ(approach.x, 10.0f);
}

TEST(LandingZone, TheRegistryKeepsZonesByCreationOrder) {
    ai::AILandingZoneManager zones;
    EXPECT_EQ(zones.listZones(), "");
    EXPECT_EQ(zones.activeZone(), "No valid zone is active");
    zones.createLandingZone("north", Pos2(10, 50), Pos2(0, 20), ai::LZXMax);
    EXPECT_EQ(zones.listZones(), "north 0/20 10/50 2\n");
    ai::AILandingZone* south = zones.createLandingZone("south", Pos2(5, 0), Pos2(20, 30), ai::LZZMin);
    // Ids count from 0 in creation order, and the newest zone becomes the active one.
    EXPECT_EQ(south->getId(), 1);
    EXPECT_EQ(zones.activeZone(), "south");
    EXPECT_EQ(zones.activeZone(0), "north");
    EXPECT_EQ(zones.activeZone(-1), "No valid zone is active");
    // A failed choice does not keep the previous zone: it leaves none active. That is why zone 0
    // is chosen again before the next failing calls.
    EXPECT_EQ(zones.getActiveZone(), nullptr);
    zones.activeZone(0);
    EXPECT_EQ(zones.activeZone(2), "No valid zone is active");
    zones.activeZone(0);
    EXPECT_EQ(zones.activeZone("nowhere"), "No valid zone is active");
    EXPECT_EQ(zones.activeZone("south"), "south");

    // Overlapping zones: the first made holds the position.
    ai::AILandingZone* holder = nullptr;
    // (7, 25) lies in both zones: north covers x 0 to 10 and z 20 to 50, south x 5 to 20 and z 0
    // to 30.
    ASSERT_TRUE(zones.isInsideLandingZone(Pos3(7, 0, 25), holder));
    EXPECT_EQ(holder->getName(), "north");
    EXPECT_FALSE(zones.isInsideLandingZone(Pos3(-50, 0, 0), holder));
    // A miss clears the holder left by the earlier hit.
    EXPECT_EQ(holder, nullptr);

    {
        korrin_test::AssertCapture capture;
        // A name already taken raises an assertion, yet the zone is still made, gets id 2 and
        // becomes active. It can be reached by id only, since the name keeps leading to the first
        // zone.
        ai::AILandingZone* twin = zones.createLandingZone("north", Pos2(100, 100), Pos2(110, 110), ai::LZZMax);
        ASSERT_EQ(capture.get().size(), 1u);
        EXPECT_EQ(capture.get()[0].expression, "res");
        EXPECT_EQ(capture.get()[0].message, "Could not add new landing zone north");
        EXPECT_NE(capture.get()[0].path.find("AI/AILandingZoneManager"), std::string::npos);
        EXPECT_EQ(zones.getActiveZone(), twin);
        EXPECT_EQ(zones.getAILandingZone(2), twin);
        EXPECT_NE(zones.getAILandingZone("north"), twin);
    }

    zones.reset();
    EXPECT_EQ(zones.getAILandingZone(0), nullptr);
    EXPECT_EQ(zones.getAILandingZone("south"), nullptr);
    EXPECT_EQ(zones.activeZone(), "No valid zone is active");
    korrin_test::AssertCapture capture;
    // After a reset the ids start at 0 again and the old names are free, so "north" raises no
    // assertion this time.
    EXPECT_EQ(zones.createLandingZone("north", Pos2(0, 0), Pos2(1, 1), ai::LZXMin)->getId(), 0);
    EXPECT_TRUE(capture.get().empty());
}

}  // namespace
