// The game base puts objects into the world: placement with a rotation from three angles,
// effects turned toward a direction, scout cameras, and pickups and drops handed to the item.
#include <gtest/gtest.h>

#include <cmath>

#include "AI/Module/AISettings.h"
#include "AI/BotServices.h"
#include "support/ConsoleLine.h"
#include "Engine/BoneAnimation/AnimationStateMachine.h"
#include "Engine/WorldObjTemplBase/SimpleWorld.h"
#include "Engine/WorldObject/PlayerManagerStandIn.h"
#include "QvMenu/VideoOptions.h"
#include "RERiruVodOrez/Program/GameBindings.h"
#include "RERiruVodOrez/Program/Setup.h"
#include "support/TestPlayerRecord.h"
#include "Engine/WorldObjTemplBase/IItemObject.h"
#include "Engine/WorldObject/SoldierFace.h"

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

// A template of another kind's class id, so that objects made here pass for that kind.
template <uint32_t Cid>
class KindTemplate : public SimpleObjectTemplate {
public:
    uint32_t getClassID() const override { return Cid; }
};

// A soldier that notes what the developers' aids ask of it.
class AidedSoldier : public SimpleObject, public SoldierFace {
public:
    SoldierFace* getSoldierFace() override { return this; }
    explicit AidedSoldier(const SimpleObjectTemplate* t) : SimpleObject(t) {}
    int getKitId() const override { return -1; }
    void setFirstPerson(bool on) override { calls += on ? "firstPerson(1)" : "firstPerson(0)"; }
    void debugAddWeapon(const std::string& name) override { calls += "addWeapon(" + name + ")"; }
    void speak(int handSign, const std::string& text, const std::string& second) override {
        calls += "speak(" + std::to_string(handSign) + "," + text + "," + second + ")";
    }
    std::string calls;
};

// A player who controls the object he is given.
class Controller : public korrin_test::PlayerRecord {
public:
    Controller(int id, IObject* controlled) : PlayerRecord(id), mControlled(controlled) {}
    IObject* getVehicle() override { return mControlled; }

private:
    IObject* mControlled;
};

// The AI's settings, which the game reaches through their interface.
using BotSettings = vosk::qv::ai::AISettings;

// The objects of the world and Setup with its commands, and a player manager whose players the
// test lists.
struct AidsWorld {
    KindTemplate<CID_QVSoldierTemplate> soldierKind;  // outlives the world's soldiers
    SimpleWorld objects;
    vosk::qv::Setup setup;
    standin::PlayerManagerStandIn players;
    AidsWorld() {
        playerManager = &players;
        vosk::qv::registerGameLayerCommands();
    }
    ~AidsWorld() { playerManager = nullptr; }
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
        {Vec3(0, 0, 0), Vec3(1, 0, 0), Vec3(0, 0, 0), Vec3(0, 0, 1)},  // no direction: no turn
        {Vec3(0, 0, 5), Vec3(0, 0, 0), Vec3(0, 0, 1), Vec3(0, 0, 1)},  // along z: no x axis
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

// The soldier aids find each local player's soldier: the controlled object itself, its child, or
// the first soldier at any depth below; players without a soldier are passed over.
TEST(GameObjects, SoldierAidsActOnTheLocalPlayersSoldiers) {
    AidsWorld world;
    const KindTemplate<CID_QVSoldierTemplate>& soldierKind = world.soldierKind;
    SimpleObjectTemplate* jeepKind = world.objects.createTemplate("SimpleObject", "jeep");
    SimpleObjectTemplate* seatKind = world.objects.createTemplate("SimpleObject", "seat");
    auto* onFoot = new AidedSoldier(&soldierKind);
    auto* jeep = world.objects.createObject(jeepKind);
    auto* seat = world.objects.createObject(seatKind);
    auto* seated = new AidedSoldier(&soldierKind);
    jeep->addChild(seat);
    seat->addChild(seated);
    auto* bike = world.objects.createObject(jeepKind);
    auto* rider = new AidedSoldier(&soldierKind);
    bike->addChild(rider);
    auto* crate = world.objects.createObject(jeepKind);
    Controller walker(1, onFoot), driver(2, jeep), biker(3, bike), mover(4, crate), idle(5, nullptr);
    world.players.players = {&walker, &driver, &biker, &mover, &idle};

    // Without local players nothing is touched.
    korrin_test::runLine("game.debugShowFullSoldier 1");
    EXPECT_EQ(onFoot->calls + seated->calls + rider->calls, "");

    world.setup.mLocalPlayerIds = {1, 2, 3, 4, 5, 9};
    EXPECT_EQ(korrin_test::runLine("game.debugShowFullSoldier 1"), "");
    EXPECT_EQ(korrin_test::runLine("game.debugShowFullSoldier 0"), "");
    EXPECT_EQ(korrin_test::runLine("game.debugAddWeaponToSoldier Mp40"), "");
    for (AidedSoldier* soldier : {onFoot, seated, rider})
        EXPECT_EQ(soldier->calls, "firstPerson(0)firstPerson(1)addWeapon(Mp40)");

    // Setup's name-tag object, once the engine made it, shows every vehicle's tag.
    EXPECT_EQ(korrin_test::runLine("game.debugShowAllVehicleNameTags 1"), "");
    world.setup.mNametags = std::make_unique<vosk::qv::Nametags>(75.0f, 300.0f);
    korrin_test::runLine("game.debugShowAllVehicleNameTags 1");
    EXPECT_TRUE(world.setup.mNametags->getShowAllVehicleTags());
}

// Debug.speak: player 255's soldier speaks the number and the two texts (what it does with them is
// the soldier's).
TEST(GameObjects, SpeakReachesPlayer255sSoldier) {
    AidsWorld world;
    const KindTemplate<CID_QVSoldierTemplate>& soldierKind = world.soldierKind;
    auto* soldier = new AidedSoldier(&soldierKind);
    Controller speaker(255, soldier);
    world.players.players = {&speaker};
    world.setup.mLocalPlayerIds = {0};

    for (const char* line : {"debug.speak 2 hi there", "debug.speak 9 Go x", "debug.speak -2 a x"})
        EXPECT_EQ(korrin_test::runLine(line), "") << line;
    EXPECT_EQ(soldier->calls, "speak(2,hi,there)speak(9,Go,x)speak(-2,a,x)");
    // Only player 255 speaks.
    speaker.setId(7);
    korrin_test::runLine("debug.speak 4 no");
    EXPECT_EQ(soldier->calls, "speak(2,hi,there)speak(9,Go,x)speak(-2,a,x)");
}

// Game.viewDistance: the video options page keeps the first value; on an AI level the bots see the
// value less a third of the fogged stretch, and never less than half the value.
TEST(GameObjects, ViewDistanceReachesTheBotsOnAiLevels) {
    AidsWorld world;
    BotSettings bots;
    vosk::qv::menu::VideoOptions::setViewDistance(-1.0f);
    korrin_test::runLine("game.viewDistance 1000");
    EXPECT_EQ(bots.getViewDistance(), 600.0f);  // not an AI level
    EXPECT_EQ(vosk::qv::menu::VideoOptions::getViewDistance(), 1000.0f);

    world.objects.game.aiLevel = true;
    const struct {
        float fogStart, fogEnd, distance, bots;
    } cases[] = {{0, 1, 1000, 670}, {400, 1200, 1000, 736}, {0, 1000, 300, 150}, {400, 500, 300, 234}};
    for (const auto& c : cases) {
        world.setup.setFogStart(c.fogStart);
        world.setup.setFogEnd(c.fogEnd);
        korrin_test::runLine("game.viewDistance " + std::to_string(c.distance));
        EXPECT_NEAR(bots.getViewDistance(), c.bots, 0.01f) << c.distance << " " << c.fogStart << " " << c.fogEnd;
    }
    EXPECT_EQ(korrin_test::runLine("game.viewDistance"), "300");
    EXPECT_EQ(vosk::qv::menu::VideoOptions::getViewDistance(), 1000.0f);
}
