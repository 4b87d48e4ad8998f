// The game base puts objects into the world: placement with a rotation from three angles,
// effects turned toward a direction, scout cameras, and pickups and drops handed to the item.
#include <gtest/gtest.h>

#include <cmath>

#include "Engine/WorldObjTemplBase/SimpleWorld.h"
#include "WorldObjTemplQV/IItemObject.h"

using namespace simple_world;

namespace game_objects_test {

void expectRows(const Mat4& m, std::initializer_list<Vec3> rows, const std::string& what) {
    int r = 0;
    for (const Vec3& expected : rows) {
        EXPECT_NEAR(m(r, 0), expected.x, 1e-4f) << what << " row " << r;
        EXPECT_NEAR(m(r, 1), expected.y, 1e-4f) << what << " row " << r;
        EXPECT_NEAR(m(r, 2), expected.z, 1e-4f) << what << " row " << r;
        ++r;
    }
}

// An item that notes who picked it up or dropped it.
class Item : public SimpleObject, public IItemObject {
public:
    explicit Item(const SimpleObjectTemplate* t) : SimpleObject(t) {}
    int32_t addRef() override { return SimpleObject::addRef(); }
    int32_t release() override { return SimpleObject::release(); }
    IBase* queryInterface(uint32_t iid) const override {
        if (iid == IID_IItemObject) return static_cast<IItemObject*>(const_cast<Item*>(this));
        return SimpleObject::queryInterface(iid);
    }
    void handlePickup(IPlayer*, IPlayerObject* picker) override { events.push_back({"pickup", picker}); }
    void handleDrop(IPlayer*, IPlayerObject* dropper) override { events.push_back({"drop", dropper}); }
    void setOwnerId(int) override {}
    int getOwnerId() override { return -1; }
    void setItemType(int) override {}
    int getItemType() const override { return 0; }
    bool enable() override { return false; }
    void disable() override {}
    int getItemIndex() override { return -1; }
    bool isReadyToUse() override { return true; }
    std::vector<std::pair<std::string, IPlayerObject*>> events;
};

}  // namespace game_objects_test

using namespace game_objects_test;

TEST(GameObjects, RotationFromYawPitchAndRoll) {
    struct Case {
        Vec3 angles;
        Vec3 x, y, z;
    };
    const Case cases[] = {
        {Vec3(0, 0, 0), Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1)},
        {Vec3(90, 0, 0), Vec3(0, 0, -1), Vec3(0, 1, 0), Vec3(1, 0, 0)},
        {Vec3(0, 90, 0), Vec3(1, 0, 0), Vec3(0, 0, 1), Vec3(0, -1, 0)},
        {Vec3(0, 0, 90), Vec3(0, 1, 0), Vec3(-1, 0, 0), Vec3(0, 0, 1)},
        {Vec3(30, 45, 60), Vec3(0.7392f, 0.61237f, 0.28033f), Vec3(-0.57322f, 0.35355f, 0.7392f),
         Vec3(0.35355f, -0.70711f, 0.61237f)},
    };
    for (const Case& c : cases) {
        const Mat4 m = vosk::qv::Game::rotationFromAngles(c.angles);
        expectRows(m, {c.x, c.y, c.z}, "angles");
    }
    // 100000 degrees is more than 1000 radians: 1000 radians are used.
    const Mat4 far = vosk::qv::Game::rotationFromAngles(Vec3(100000, 0, 0));
    EXPECT_NEAR(far(0, 0), std::cos(1000.0f), 1e-4f);
    EXPECT_NEAR(far(0, 2), -std::sin(1000.0f), 1e-4f);
}

TEST(GameObjects, SpawnPlacesTheTemplatesObject) {
    SimpleWorld world;
    SimpleObjectTemplate* crate = world.createTemplate("SimpleObject", "crate");
    ASSERT_NE(crate, nullptr);
    IPlayerObject* placed = world.game.spawnObject(crate, Pos3(10, 20, 30), Vec3(90, 0, 0));
    ASSERT_NE(placed, nullptr);
    const Mat4& m = placed->getAbsoluteTransformation();
    expectRows(m, {Vec3(0, 0, -1), Vec3(0, 1, 0), Vec3(1, 0, 0), Vec3(10, 20, 30)}, "placed");
    EXPECT_NE(placed->getFlags() & 0x40000u, 0u);
    EXPECT_EQ(objectTemplateManager->getActiveObjectTemplate(), crate);  // stays the active template

    EXPECT_TRUE(world.game.spawnObject("crate", Pos3(1, 2, 3), Vec3(0, 0, 0)));
    EXPECT_FALSE(world.game.spawnObject("no such", Pos3(1, 2, 3), Vec3(0, 0, 0)));
    EXPECT_EQ(world.game.spawnObject(static_cast<const IObjectTemplate*>(nullptr), Pos3(), Vec3()), nullptr);
    EXPECT_TRUE(world.game.spawnMultipleObjects(crate, 3).empty());
}

TEST(GameObjects, EffectsTurnTheirUpAxisTowardTheDirection) {
    SimpleWorld world;
    SimpleObjectTemplate* spark = world.createTemplate("SimpleObject", "spark");
    struct Case {
        Vec3 direction;
        Vec3 x, y, z;
    };
    const float h = std::sqrt(0.5f);
    const Case cases[] = {
        {Vec3(1, 1, 0), Vec3(h, -h, 0), Vec3(h, h, 0), Vec3(0, 0, 1)},
        {Vec3(0, 0, 0), Vec3(1, 0, 0), Vec3(0, 0, 0), Vec3(0, 0, 1)},   // no direction: no turn
        {Vec3(0, 0, 5), Vec3(0, 0, 0), Vec3(0, 0, 1), Vec3(0, 0, 1)},   // along z: no x axis
    };
    for (const Case& c : cases) {
        IPlayerObject* effect = world.game.playEffect(Pos3(1, 2, 3), spark, c.direction);
        ASSERT_NE(effect, nullptr);
        expectRows(effect->getAbsoluteTransformation(), {c.x, c.y, c.z, Vec3(1, 2, 3)}, "effect");
    }
    EXPECT_EQ(world.game.playEffect(Pos3(), nullptr, Vec3(0, 1, 0)), nullptr);
}

TEST(GameObjects, ScoutCamerasAreListedOnceInPlacingOrder) {
    SimpleWorld world;
    SimpleObjectTemplate* t = world.createTemplate("SimpleObject", "camera");
    IObject* a = world.createObject(t);
    IObject* b = world.createObject(t);
    world.game.placeScoutCamera(a);
    world.game.placeScoutCamera(b);
    world.game.placeScoutCamera(a);
    EXPECT_EQ(world.game.getScoutCameraList(), (std::list<IObject*>{b, a}));
    world.game.removeScoutCamera(b);
    world.game.removeScoutCamera(b);
    EXPECT_EQ(world.game.getScoutCameraList(), (std::list<IObject*>{a}));
}

TEST(GameObjects, PickupsAndDropsGoToTheItem) {
    SimpleWorld world;
    SimpleObjectTemplate* t = world.createTemplate("SimpleObject", "flag");
    auto* item = new Item(t);  // the world's objects are deleted with the world
    SimpleObject* carrier = world.createObject(t);
    world.game.handlePickup(item, nullptr, carrier, true);
    world.game.handleDrop(item, nullptr, carrier, false);
    world.game.handlePickup(carrier, nullptr, carrier, true);  // no item: nothing happens
    ASSERT_EQ(item->events.size(), 2u);
    EXPECT_EQ(item->events[0], (std::pair<std::string, IPlayerObject*>{"pickup", carrier}));
    EXPECT_EQ(item->events[1], (std::pair<std::string, IPlayerObject*>{"drop", carrier}));
}
