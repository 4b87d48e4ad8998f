// Spawn points with their delay and rotation, and entry points with the link to the vehicle
// above them.
#include <gtest/gtest.h>

#include "Engine/WorldObjTemplBase/EntryPoint.h"
#include "Engine/WorldObjTemplBase/SpawnPoint.h"
#include "SimpleWorld.h"
#include "Engine/WorldObject/IPlayerControlObject.h"

using namespace simple_world;

namespace {

// A row starts at element 4 * row and its fourth element is not checked. Row 3 is the translation,
// elements 12 to 14.
void expectRow(const Mat4& m, int row, float x, float y, float z) {
    EXPECT_NEAR(m[4 * row], x, 1e-5f) << "row " << row;
    EXPECT_NEAR(m[4 * row + 1], y, 1e-5f) << "row " << row;
    EXPECT_NEAR(m[4 * row + 2], z, 1e-5f) << "row " << row;
}

// Every test gets its own fixture and so a fresh world, which keeps template names and update
// lists from carrying over.
class SpawnAndEntryPoints : public ::testing::Test {
protected:
    SimpleWorld world;
};

TEST_F(SpawnAndEntryPoints, SpawnPointDelayAndRotation) {
    auto* t = world.createTemplate<SpawnPointTemplate>("SpawnPoint", "base_spawn");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->queryImplementation(CID_SimpleObjectTemplate), static_cast<SimpleObjectTemplate*>(t));
    t->setSpawnPreventionDelay(5);
    t->setSpawnRotation(Vec3(90, 0, 0));
    t->setSpawnId(7);
    auto* point = world.createObject<SpawnPoint>(t);
    ASSERT_NE(point, nullptr);
    // The visible flag is absent after creation and appears with init().
    EXPECT_EQ(point->getFlags() & OFIsVisible, 0u);
    point->init();
    EXPECT_NE(point->getFlags() & OFIsVisible, 0u);
    auto* face = static_cast<ISpawnPoint*>(point->queryInterface(IID_ISpawnPoint));
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->getSpawnId(), 7u);
    point->setAbsolutePosition(Pos3(10, 2, -4));

    SimpleObject* soldier = world.createObject(world.createTemplate("SimpleObject", "soldier"));
    // A null object is refused without starting the delay, which is why the soldier can still
    // spawn at the same time 0.
    EXPECT_FALSE(face->spawn(nullptr, 0));
    EXPECT_FALSE(face->isOccupied(0));
    EXPECT_TRUE(face->spawn(soldier, 0));
    const Mat4& m = soldier->getAbsoluteTransformation();
    // The 90 degree turn leaves the y axis alone, sends x to -z and z to x, and row 3 carries the
    // point's position.
    expectRow(m, 0, 0, 0, -1);
    expectRow(m, 1, 0, 1, 0);
    expectRow(m, 2, 1, 0, 0);
    expectRow(m, 3, 10, 2, -4);
    EXPECT_TRUE(face->isOccupied(4.9f));
    // A refused spawn must not restart the delay. The spawn at 0 with delay 5 blocks up to but not
    // including 5; a restart at 4.9 would block until 9.9 and fail the next check.
    EXPECT_FALSE(face->spawn(soldier, 4.9f));
    EXPECT_FALSE(face->isOccupied(5));
    EXPECT_TRUE(face->spawn(soldier, 5));

    // No rotation leaves the identity; a child gets its relative transformation.
    t->setSpawnRotation(Vec3(0, 0, 0));
    t->setSpawnPreventionDelay(0);
    auto* plain = world.createObject<SpawnPoint>(t);
    plain->setAbsolutePosition(Pos3(3, 0, 0));
    SimpleObject* vehicle = world.createObject(world.createTemplate("SimpleObject", "vehicle"));
    SimpleObject* seat = world.createObject(world.createTemplate("SimpleObject", "seat"));
    vehicle->addChild(seat);
    // The parent stands at x 1 and the point at x 3, so the seat ends at absolute 3 and relative 3
    // - 1 = 2.
    vehicle->setAbsolutePosition(Pos3(1, 0, 0));
    EXPECT_TRUE(plain->spawn(seat, 1));
    EXPECT_TRUE(plain->spawn(seat, 1));  // with delay 0 twice at the same time
    EXPECT_EQ(seat->getAbsolutePosition().x, 3.0f);
    EXPECT_EQ(seat->getRelativeTransformation()[12], 2.0f);
    expectRow(seat->getRelativeTransformation(), 0, 1, 0, 0);
    expectRow(seat->getRelativeTransformation(), 2, 0, 0, 1);
}

TEST_F(SpawnAndEntryPoints, EntryPointLinksAtItsFirstUpdate) {
    auto* t = world.createTemplate<EntryPointTemplate>("EntryPoint", "driver_door");
    ASSERT_NE(t, nullptr);
    // Built directly, because creating an object from a "SimpleObject" template would not give the
    // Vehicle class with its player-control interface.
    auto* vehicle = new Vehicle(world.createTemplate("SimpleObject", "jeep"));
    auto* hull = world.createObject(world.createTemplate("SimpleObject", "hull"));
    auto* door = world.createObject<EntryPoint>(t);
    vehicle->addChild(hull);
    // The hull sits between door and vehicle, so the link has to be found beyond the direct
    // parent.
    hull->addChild(door);
    EXPECT_TRUE(world.inUpdateList(door));
    EXPECT_EQ(door->getLinkedPlayerControlObject(), nullptr);
    auto* face = static_cast<IEntryPointObject*>(door->queryInterface(IID_IEntryPointObject));
    ASSERT_NE(face, nullptr);

    // The link is made in this update and not by addChild. The door then leaves the update list,
    // so the search is not repeated.
    world.manager->updateObjects(0.1f, 0, 0);
    EXPECT_EQ(door->getLinkedPlayerControlObject(), static_cast<IPlayerControlObject*>(vehicle));
    EXPECT_FALSE(world.inUpdateList(door));
    // An arbitrary value that shows enter() leaves the seat argument alone, both when it accepts
    // and when it refuses.
    int seat = 9;
    EXPECT_TRUE(face->enter(nullptr, seat));
    vehicle->occupied = true;
    EXPECT_FALSE(face->enter(nullptr, seat));
    EXPECT_EQ(seat, 9);
    EXPECT_TRUE(face->exit(nullptr));
    EXPECT_EQ(face->getPlayer(), nullptr);

    // Without a vehicle above it: no link, off the list, and everybody may enter; moving it
    // under a vehicle afterwards changes nothing.
    auto* lone = world.createObject<EntryPoint>(t);
    world.manager->updateObjects(0.1f, 0, 0);
    EXPECT_EQ(lone->getLinkedPlayerControlObject(), nullptr);
    EXPECT_FALSE(world.inUpdateList(lone));
    vehicle->addChild(lone);
    world.manager->updateObjects(0.1f, 0, 0);
    EXPECT_EQ(lone->getLinkedPlayerControlObject(), nullptr);
    // The vehicle is still marked occupied from above, so a late link would make this call fail;
    // success shows that the missing link also decides who may enter.
    EXPECT_TRUE(static_cast<IEntryPointObject*>(lone)->enter(nullptr, seat));
}

}  // namespace
