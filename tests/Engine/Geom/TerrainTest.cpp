// The null terrain and null height map, and installing terrains in the global.
#include <gtest/gtest.h>

#include <memory>

#include "Engine/Geom/Module/NullTerrain.h"
#include "GeomTestSupport.h"

using namespace korrin_test;

namespace {

// Deleter for std::unique_ptr that gives one reference back instead of deleting, so an object that
// is still referenced elsewhere outlives its holder. The two overloads let one type serve both
// kinds of holder used below.
struct Released {
    void operator()(IBase* object) const { object->release(); }
    void operator()(NullTerrain* terrain) const { terrain->release(); }
};

NullTerrain* makeNullTerrain() {
    // The result is taken as the interface that was asked for, ITerrain, before the cast down to
    // NullTerrain; with several bases another route could give a wrong address. The caller owns
    // the single reference.
    return static_cast<NullTerrain*>(static_cast<ITerrain*>(NullTerrain::create(IID_ITerrain, nullptr)));
}

class TerrainTest : public ::testing::Test {
protected:
    TerrainTest() { startGeometry(); }
    // Drops the global's reference after each test, so a terrain installed by one test is not
    // carried into the next.
    ~TerrainTest() override { releaseTerrainBase(); }
};

TEST_F(TerrainTest, NullTerrainIsFlatGroundAtTenWithoutWaterSurfaceOrMaterial) {
    // Passing null does not clear the global: a null terrain is installed there and returned.
    ITerrain* ground = setTerrainBase(nullptr);
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ(ground, terrainBase);
    EXPECT_NE(ground->queryInterface(IID_IVectorCollider), nullptr);
    EXPECT_EQ(ground->queryInterface(IID_IGeometry), nullptr);
    for (float x : {-5000.0f, 0.0f, 12.5f})
        for (float z : {-1.0f, 0.0f, 777.0f}) {
            EXPECT_EQ(ground->getHeight(x, z), 10.0f);
            EXPECT_EQ(ground->getMaterial(x, z), 0);
            EXPECT_EQ(ground->getSlope(x, z), 0.0f);
            Vec3 normal(9, 9, 9);
            EXPECT_EQ(ground->getHeightAndNormal(x, z, normal), 10.0f);
            EXPECT_EQ(normal, Vec3(0, 1, 0));
        }
    // Altitude is measured from the ground at 10 and keeps its sign: 12 - 10 = 2, and 7.5 - 10 =
    // -2.5 below it.
    EXPECT_EQ(ground->getAltitude(Pos3(3, 12, 4)), 2.0f);
    EXPECT_EQ(ground->getAltitude(Pos3(3, 7.5f, 4)), -2.5f);
    EXPECT_EQ(ground->getWaterLevel(1, 2), 70.0f);
    EXPECT_FALSE(ground->getWaterVisible());
    EXPECT_EQ(ground->getWaterPatches(), nullptr);
    EXPECT_EQ(ground->getSizeX(), -1.0f);
    EXPECT_EQ(ground->getSizeZ(), -1.0f);
    EXPECT_EQ(ground->getXZScale(), 0.0f);
    EXPECT_EQ(ground->getTextureLodFactor(), 0.0f);

    ground->setWaterLevel(-3.0f);
    EXPECT_EQ(ground->getWaterLevel(0, 0), -3.0f);
    // A new null terrain starts with its own water level; the shadow vectors are shared.
    std::unique_ptr<NullTerrain, Released> other(makeNullTerrain());
    EXPECT_EQ(other->getWaterLevel(0, 0), 70.0f);
    // Addresses are compared, not values, because equal vectors in separate objects would not show
    // sharing.
    EXPECT_EQ(&other->getShadowAmbient(), &ground->getShadowAmbient());
    EXPECT_EQ(&other->getShadowStaticObjectsCullBox(), &ground->getShadowStaticObjectsCullBox());
    EXPECT_EQ(other->getShadowAmbient(), Vec3(0, 0, 0));
}

TEST_F(TerrainTest, NullTerrainColliderMeetsThePlaneOnlyFromBelowGoingDown) {
    std::unique_ptr<NullTerrain, Released> ground(makeNullTerrain());
    const auto* collider = static_cast<const IVectorCollider*>(ground->queryInterface(IID_IVectorCollider));
    ASSERT_NE(collider, nullptr);
    struct Case {
        Vec3 position, movement;
        bool hit;
        float planeDistance;
    } cases[] = {
        {{5, 10, 5}, {0, -1, 0}, true, 0},
        {{5, 9, 5}, {1, 0, 0}, false, -1},
        {{5, 11, 5}, {0, -5, 0}, false, 1},
        {{5, 9, 5}, {0, -0.000001f, 0}, false, -1},  // too slow to count as moving down
        {{-2, 3, 8}, {0, -0.5f, 2}, true, -7},
    };
    // A marker value: the collider gets this pointer in every call and must leave it alone, hit or
    // not.
    int material = 123;
    for (const Case& c : cases) {
        // The outputs start at 7, which no case expects, so one left unwritten shows. The two
        // distances are written on a miss too, and the rest is checked for hits only.
        Vec3 normal(7, 7, 7), point(7, 7, 7);
        float normalMovement = 7, planeDistance = 7, travel = 7;
        // A hit needs a start at or below the plane and a real downward movement. Starting at 11
        // and moving by -5 crosses the plane at 10 and still misses, while starting at 3 hits with
        // distance 3 - 10 = -7.
        bool hit = collider->getDistanceToGeometry(false, Mat4::getIdentity(), c.position, c.movement, normal, point,
                                                   normalMovement, planeDistance, travel, &material);
        EXPECT_EQ(hit, c.hit) << c.position.y;
        EXPECT_EQ(planeDistance, c.planeDistance);
        EXPECT_EQ(travel, c.planeDistance);
        if (c.hit) {
            EXPECT_EQ(normal, Vec3(0, 1, 0));
            // The point lies straight above or on the start, not further along the movement: from
            // (-2, 3, 8) moving (0, -0.5, 2) it is (-2, 10, 8).
            EXPECT_EQ(point, Vec3(c.position.x, 10, c.position.z));
            EXPECT_EQ(normalMovement, c.movement.y);
        }
    }
    EXPECT_EQ(material, 123);
}

TEST_F(TerrainTest, GlobalKeepsItsOwnReferenceToTheInstalledTerrain) {
    NullTerrain* level = makeNullTerrain();
    EXPECT_EQ(level->refCount(), 1);
    EXPECT_EQ(setTerrainBase(level), level);
    // One reference belongs to the test and one to the global.
    EXPECT_EQ(level->refCount(), 2);
    EXPECT_EQ(setTerrainBase(level), level);  // installing it again changes nothing
    EXPECT_EQ(level->refCount(), 2);

    ITerrain* standIn = setTerrainBase(nullptr);
    EXPECT_NE(standIn, level);
    EXPECT_EQ(level->refCount(), 1);
    standIn->addRef();
    EXPECT_EQ(setTerrainBase(level), level);
    EXPECT_EQ(standIn->release(), 0);  // the global gave its reference back

    // Closing the module leaves no terrain and makes no new one.
    geom::Module module;
    module.close();
    EXPECT_EQ(terrainBase, nullptr);
    EXPECT_EQ(level->refCount(), 1);
    module.init();
    // A result of 0 means the test held the last reference, so init() has not taken the level up
    // again.
    EXPECT_EQ(level->release(), 0);
}

TEST_F(TerrainTest, NullHeightMapHasNoSamples) {
    IBase* made = classManager->createInstance(CID_NullHeightMap, IID_IHeightMap, nullptr);
    ASSERT_NE(made, nullptr);
    std::unique_ptr<IBase, Released> holder(made);
    auto* map = static_cast<IHeightMap*>(made);
    EXPECT_EQ(map->queryInterface(IID_IHeightMapDeformable), nullptr);
    EXPECT_EQ(map->getSizeX(), -1);
    EXPECT_EQ(map->getSizeZ(), -1);
    EXPECT_EQ(map->getHeight(3, 4), -1);
    EXPECT_EQ(map->getDataPtr(), nullptr);
    Vec3 hit(1, 2, 3);
    EXPECT_FALSE(map->intersectRay(Vec3(0, 100, 0), Vec3(0, -100, 0), Vec3(0, -200, 0), hit));
    map->clear();
    EXPECT_EQ(map->getSizeX(), -1);
    // Asking for an interface the class lacks gives null, not an object of the wrong type.
    EXPECT_EQ(classManager->createInstance(CID_NullHeightMap, IID_ITerrain, nullptr), nullptr);
}

}  // namespace
