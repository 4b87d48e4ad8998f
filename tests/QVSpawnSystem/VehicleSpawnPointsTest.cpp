// Spawn points carried by a vehicle: a position whose template says so switches the spawn points of
// its tree off while it is entered and on again when it is left, also when nobody was in it; other
// positions leave them as they are.
#include <gtest/gtest.h>

#include "Engine/WorldObject/Player.h"
#include "SpawnWorld.h"
#include "WorldObjTemplQV/ObjTemplQVModule.h"
#include "WorldObjTemplQV/PlayerControlObject.h"
#include "WorldObjTemplQV/PlayerControlObjectTemplate.h"

using namespace spawn_world;

namespace {

// A player who takes whatever vehicle he is given.
class Crew final : public Player {
public:
    bool setVehicle(IObject* object, int) override {
        vehicle = object;
        return true;
    }
    IObject* getVehicle() override { return vehicle; }
    IObject* vehicle = nullptr;
};

struct VehicleSpawnPoints : ::testing::Test {
    VehicleSpawnPoints() {
        classManager->registerServer(module);
        module->init();
    }
    ~VehicleSpawnPoints() override {
        w.world.manager->deleteAllRegisteredObjects();
        classManager->unregisterServer(module);
        module->release();
    }
    // A vehicle whose body carries a spawn point and whose root carries another, made and
    // initialised as a level places it.
    PlayerControlObject* carrier(const std::string& name, bool disableOnEnter) {
        w.spawnTemplate(name + "_point", 3);
        auto* body = w.world.createTemplate<BundleTemplate>("Bundle", name + "_body");
        body->addTemplate(name + "_point");
        auto* t = w.world.createTemplate<PlayerControlObjectTemplate>("PlayerControlObject", name);
        t->setDisableSpawnPointsOnEnter(disableOnEnter ? 1.0f : 0.0f);
        t->addTemplate(name + "_body");
        t->addTemplate(name + "_point");
        auto* root = dynamic_cast<PlayerControlObject*>(t->createObject());
        if (root != nullptr) root->init();
        return root;
    }
    // Whether each spawn point of the vehicle's tree is switched on, in the order of the tree.
    static std::vector<bool> activity(IObject* root) {
        std::vector<bool> on;
        const auto visit = [&on](IObject* object, auto& self) -> void {
            if (auto* point = dynamic_cast<QVSpawnPoint*>(object)) on.push_back(point->getActiveFlag());
            for (ICompositeObject* child = object->getChild(); child != nullptr; child = child->getNextSibling())
                self(static_cast<IObject*>(child->queryInterface(IID_IObject)), self);
        };
        visit(root, visit);
        return on;
    }

    SpawnWorld w;
    vosk::zarn::world::ObjTemplQVModule* module = new vosk::zarn::world::ObjTemplQVModule();
};

TEST_F(VehicleSpawnPoints, EnteringSwitchesTheTreesPointsOffAndLeavingOnWhenTheTemplateSaysSo) {
    const struct {
        const char* name;
        bool disableOnEnter;
    } cases[] = {{"apc", true}, {"truck", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerControlObject* vehicle = carrier(c.name, c.disableOnEnter);
        ASSERT_NE(vehicle, nullptr);
        ASSERT_EQ(activity(vehicle), (std::vector<bool>{true, true}));
        Crew crew;
        vehicle->enter(&crew);
        ASSERT_TRUE(vehicle->isOccupied());
        EXPECT_EQ(activity(vehicle), (std::vector<bool>(2, !c.disableOnEnter)));
        vehicle->exit();
        EXPECT_FALSE(vehicle->isOccupied());
        EXPECT_EQ(activity(vehicle), (std::vector<bool>{true, true}));
    }
}

TEST_F(VehicleSpawnPoints, LeavingAFreePositionSwitchesThePointsOnAgain) {
    PlayerControlObject* vehicle = carrier("apc", true);
    ASSERT_NE(vehicle, nullptr);
    for (ICompositeObject* child = vehicle->getChild(); child != nullptr; child = child->getNextSibling())
        if (auto* point = dynamic_cast<QVSpawnPoint*>(static_cast<IObject*>(child->queryInterface(IID_IObject))))
            point->setActive(false);
    ASSERT_EQ(activity(vehicle), (std::vector<bool>{true, false}));
    vehicle->exit();
    EXPECT_FALSE(vehicle->isOccupied());
    EXPECT_EQ(activity(vehicle), (std::vector<bool>{true, true}));
}

}  // namespace
