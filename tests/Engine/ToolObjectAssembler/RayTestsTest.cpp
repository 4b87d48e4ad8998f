// The ray tests: the analytic cube and sphere, the object picks on objects in view, and the
// terrain test across a change of terrain.
#include <gtest/gtest.h>

#include "AssemblerWorld.h"
#include "Engine/Geom/Module/NullTerrain.h"
#include "Engine/ToolObjectAssembler/RayTests/RayTests.h"

using namespace assembler_test;
using tool::rayCubeIntersection;
using tool::rayObjectIntersection;
using tool::rayObjectIntersection2;
using tool::raySphereIntersection;

namespace {

TEST(RayShapes, SphereAndCube) {
    const struct {
        Vec3 start, direction;
        float size;
        bool hit;
        float t;  // 123 stands for "left as it was"
    } spheres[] = {
        {Vec3(0, 0, -10), Vec3(0, 0, 1), 1, true, 9},    {Vec3(0, 5, -10), Vec3(0, 0, 1), 1, false, 123},
        {Vec3(0, 0, 0), Vec3(0, 0, 1), 1, true, -1},      // inside: the root behind the start
        {Vec3(0, 0, -10), Vec3(0, 0, 2), 1, true, 4.5f},  // t in units of the direction
        {Vec3(0, 0, 10), Vec3(0, 0, 1), 1, true, -11},    // a sphere behind the start counts
    };
    for (const auto& c : spheres) {
        float t = 123;
        EXPECT_EQ(raySphereIntersection(c.start, c.direction, c.size, t), c.hit) << c.start.y << " " << c.start.z;
        EXPECT_FLOAT_EQ(t, c.t);
    }
    const struct {
        Vec3 start, direction;
        bool hit;
        float t;
    } cubes[] = {
        {Vec3(-10, 0, 0), Vec3(1, 0, 0), true, 11},                // +x comes first in the order: the far face
        {Vec3(10, 0.1f, 0.1f), Vec3(-1, 0.01f, 0.01f), true, 9},   // +x is the near face here
        {Vec3(-1, -10, -1), Vec3(0.1f, 1, 0.1f), true, 11},        // +y, the far face again
        {Vec3(0.2f, 0.1f, 0), Vec3(0.1f, 0.1f, -1), true, -1},     // +z behind the start
        {Vec3(-10, 5, 0.5f), Vec3(1, 0.01f, 0.01f), false, -150},  // a miss leaves the -z face's t
    };
    for (const auto& c : cubes) {
        SCOPED_TRACE(c.start.x + 100 * c.start.y + 10000 * c.start.z);
        float t = 123;
        EXPECT_EQ(rayCubeIntersection(c.start, c.direction, 1.0f, t), c.hit) << c.start.x << " " << c.start.y;
        EXPECT_NEAR(t, c.t, 1e-3f);
    }
    // Faces the ray runs along have no crossing (no number to compare): a ray along x beside the
    // cube misses it, and one through it still hits the +x face.
    float t = 0;
    EXPECT_FALSE(rayCubeIntersection(Vec3(-10, 5, 0.5f), Vec3(1, 0, 0), 1.0f, t));
    EXPECT_TRUE(rayCubeIntersection(Vec3(-10, 0.5f, 0.5f), Vec3(1, 0, 0), 1.0f, t));
    EXPECT_FLOAT_EQ(t, 11);
}

class RayPicks : public AssemblerWorld {
protected:
    // An object of its own template at `at` with the bounding radius and a geometry without
    // collider: the picks test it by the 3.0 sphere.
    IObject* target(const std::string& name, const Vec3& at, float radius) {
        IObject* o = thing(name, at);
        static_cast<TestObject*>(static_cast<SimpleObject*>(o))->radius = radius;
        return o;
    }
    // An object whose geometry (bounding radius 1) is a ground plane at y = planeY in its space.
    IObject* plane(const Vec3& at, float planeY) {
        IObject* o = collide(place("plane", at));
        auto* g = new StandIn();
        g->ground = true;
        g->planeY = planeY;
        o->setComponent(geom::IID_IGeometry, static_cast<geom::IGeometry*>(g));
        g->release();
        return o;
    }
};

TEST_F(RayPicks, NearestObjectAlongTheRay) {
    target("far", Vec3(0, 0, 60), 2);
    IObject* near = target("near", Vec3(0.5f, 0, 30), 2);
    target("aside", Vec3(10, 0, 40), 2);
    // Nearest of all along the ray, but its bounding sphere holds the start: skipped.
    target("around", Vec3(0, 0, 1), 3);
    ready();
    // The segment is lengthened: a short one reaches them all.
    EXPECT_EQ(rayObjectIntersection(Vec3(0, 0, 0), Vec3(0, 0, 0.01f), view), near);
    EXPECT_EQ(rayObjectIntersection2(Vec3(0, 0, 0), Vec3(0, 0, 0.01f), view), near);
    EXPECT_EQ(rayObjectIntersection(Vec3(0, 0, 0), Vec3(0, 0.0001f, 0.01f), view), near);
    // 3.2 to the side the ray passes outside every sphere.
    EXPECT_EQ(rayObjectIntersection(Vec3(-3.2f, 0, 0), Vec3(-3.2f, 0, 0.01f), view), nullptr);
}

// A ground plane 0.5 below its object's origin at (0, 0, 20): a level ray misses the plane, one
// falling by 1 in 40 meets it at z 20.
TEST_F(RayPicks, ColliderMissAndTheFallbackOfTheSecondPick) {
    IObject* ground = plane(Vec3(0, 0, 20), -0.5f);
    ready();
    ASSERT_NEAR(ground->getBoundingRadius(), 1.0f, 1e-6f);
    const Vec3 eye(0, 0, 0);
    EXPECT_EQ(rayObjectIntersection(eye, Vec3(0, 0, 0.01f), view), nullptr);
    EXPECT_EQ(rayObjectIntersection2(eye, Vec3(0, 0, 0.01f), view), ground);  // within 3.0 of its position
    EXPECT_EQ(rayObjectIntersection(eye, Vec3(0, -0.01f / 40.0f, 0.01f), view), ground);
}

TEST_F(RayPicks, TheColliderHitGivesTheDistance) {
    IObject* ground = plane(Vec3(0, 0, 20), -0.5f);
    // On the falling ray straight ahead before the plane's hit, and on one a little to the right
    // past it.
    IObject* nearer = target("nearer", Vec3(0, -0.25f, 10), 0.1f);
    target("farther", Vec3(0.9f, -0.75f, 30), 0.1f);
    ready();
    const Vec3 eye(0, 0, 0);
    EXPECT_EQ(rayObjectIntersection(eye, Vec3(0, -0.01f / 40.0f, 0.01f), view), nearer);
    EXPECT_EQ(rayObjectIntersection(eye, Vec3(0.0003f, -0.01f / 40.0f, 0.01f), view), ground);
    EXPECT_EQ(rayObjectIntersection(eye, Vec3(0.0003f, 0, 0.01f), view), nullptr);  // level: the plane missed
}

TEST_F(RayPicks, EqualDistanceKeepsTheFirstInView) {
    target("one", Vec3(0, 0, 25), 2);
    target("two", Vec3(0, 0, 25), 2);
    ready();
    std::vector<IObject*> inView;
    objectManager->getObjectsFromGrid(view->getFrustum(), inView, nullptr, false, 0.0f);
    ASSERT_EQ(inView.size(), 2u);
    EXPECT_EQ(rayObjectIntersection(Vec3(0, 0, 0), Vec3(0, 0, 1), view), inView.front());
    EXPECT_EQ(rayObjectIntersection2(Vec3(0, 0, 0), Vec3(0, 0, 1), view), inView.front());
}

// The terrain test keeps the terrain's collider, and a terrain that is replaced and freed between
// two calls is never asked again (the sanitizer build would stop on it).
TEST_F(RayPicks, TerrainColliderFollowsTheInstalledTerrain) {
    geom::ITerrain* saved = geom::terrainBase;
    if (saved != nullptr) saved->addRef();
    auto* first = static_cast<geom::ITerrain*>(geom::NullTerrain::create(geom::IID_ITerrain, nullptr));
    geom::setTerrainBase(first);
    first->release();
    Vec3 hit(7, 7, 7);
    // The null terrain answers a start at or below its ground moving down.
    ASSERT_TRUE(tool::getTerrainCollision(Vec3(3, 5, 4), Vec3(0, -2000, 0), hit));
    EXPECT_EQ(hit, Vec3(3, geom::NullTerrain::groundHeight, 4));
    EXPECT_EQ(out(), "\nSTREAM_DEBUG: Found terrainCollider, testing origin: 3/5/4   direction: 0/-2000/0");

    auto* second = static_cast<geom::ITerrain*>(geom::NullTerrain::create(geom::IID_ITerrain, nullptr));
    geom::setTerrainBase(second);  // frees the first
    second->release();
    ASSERT_TRUE(tool::getTerrainCollision(Vec3(-5, 1, 1), Vec3(0, -100, 0), hit));
    EXPECT_EQ(hit, Vec3(-5, geom::NullTerrain::groundHeight, 1));
    EXPECT_FALSE(tool::getTerrainCollision(Vec3(-5, 50, 1), Vec3(0, -1, 0), hit));  // the terrain's own miss

    geom::releaseTerrainBase();
    out();
    EXPECT_FALSE(tool::getTerrainCollision(Vec3(0, 100, 0), Vec3(0, -200, 0), hit));
    EXPECT_EQ(out(), "");  // no terrain: no message
    if (saved != nullptr) {
        geom::setTerrainBase(saved);
        saved->release();
    }
}

}  // namespace
