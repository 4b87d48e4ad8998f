// The in-game map node on a real menu controller: its zoom table, the per-frame blend, rotation,
// blinks and easing, the flash list, and the spawn choice by a click on the map over a real spawn
// point manager with stand-in players.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Engine/WorldObject/ISpawnPoint.h"
#include "Engine/WorldObject/ObjectManager.h"
#include "Engine/WorldObject/PlayerManager.h"
#include "Engine/WorldObject/WorldPref.h"
#include "QVSpawnSystem/Module/QVSpawnPointManager.h"
#include "QvMenu/HudManager.h"
#include "QvMenu/HudPages.h"
#include "QvMenu/MapGame.h"
#include "QvMenu/MenuMapNode.h"
#include "QvMenu/QvMenu.h"
#include "StandInMapGame.h"
#include "StandInTeamPlayer.h"
#include "StandInMenuHost.h"
#include "menuframework/Mode.h"
#include "menuframework/System.h"

namespace map_node {

using vosk::qv::MenuMapNode;

// A spawn point that only makes its group count.
class GroupPoint final : public vosk::zarn::world::ISpawnPoint {
public:
    int32_t addRef() override { return 1; }
    int32_t release() override { return 1; }
    vosk::zarn::IBase* queryInterface(uint32_t) const override { return nullptr; }
    uint32_t getSpawnId() const override { return 0; }
    bool spawn(vosk::zarn::world::IObject*, float) override { return false; }
    bool isOccupied(float) override { return false; }
};

class MapNodeFrame : public ::testing::Test {
public:
    void SetUp() override {
        objects = new vosk::zarn::world::ObjectManager();
        vosk::zarn::world::objectManager = objects;
        menu = std::make_unique<vosk::qv::QvMenu>();
        host.menu = menu.get();
        vosk::qv::gameServerHost = &host;
        players = new vosk::zarn::world::PlayerManager();
        vosk::zarn::world::playerManager = players;
        spawns = dynamic_cast<vosk::qv::QVSpawnPointManager*>(static_cast<vosk::zarn::world::ISpawnPointManager*>(
            vosk::qv::QVSpawnPointManager::create(vosk::zarn::world::IID_ISpawnPointManager, nullptr)));
        vosk::zarn::world::spawnPointManager = spawns;
        vosk::qv::menu::mapGame = &records;
        savedWorldSize = vosk::zarn::WorldPref::mWorldMapSizeX;
        vosk::zarn::WorldPref::mWorldMapSizeX = 1000.0f;
        node = menu->getMapNode();
        spawnMenu = vosk::qv::menu::hudManager->getSpawnInterface();
        local = player(4, 1, true);
        node->setLocalPlayerId(4);
    }
    void TearDown() override {
        vosk::zarn::WorldPref::mWorldMapSizeX = savedWorldSize;
        vosk::qv::menu::mapGame = nullptr;
        vosk::zarn::world::spawnPointManager = nullptr;
        spawns->release();
        vosk::zarn::world::playerManager = nullptr;
        for (korrin_test::TeamPlayer* p : made) {
            players->removePlayer(p);
            p->release();
        }
        players->release();
        menu.reset();
        vosk::qv::gameServerHost = nullptr;
        vosk::zarn::world::objectManager = nullptr;
        objects->release();
    }
    korrin_test::TeamPlayer* player(int id, int team, bool alive) {
        auto* p = new korrin_test::TeamPlayer();
        p->setId(id);
        p->setName("P" + std::to_string(id));
        p->team = team;
        p->alive = alive;
        players->addPlayer(p);
        made.push_back(p);
        return p;
    }
    // A spawn group of the team at the world position (x, z), with one point.
    void group(int id, int team, float x, float z, bool active = true) {
        spawns->setGroup(static_cast<uint32_t>(id));
        vosk::qv::QVSpawnGroup* g = spawns->getGroupPtr();
        g->setTeam(team);
        g->setPos({x, 0.0f, z});
        g->setActive(active);
        g->addSpawnPoint(&point);
    }
    // The large map settled: 512 x 512 at (280, 30), centred on (0.5, 0.5), scale 1, no rotation.
    void largeMap() {
        node->setFullscreen(true);
        node->setFullscreenCrossFactor(1.0f);
        node->update(0.0f);
        node->setSpawnInterface(true);
    }
    // A press of the button with the pointer at the map offset (du, dv) from the large map's centre.
    bool click(float du, float dv, int button = 1) {
        vosk::mosk::System& system = *menu->getMenuSystem();
        system.pointerPosition() = vosk::mosk::Coordinate2(136.0f + du * 512.0f, -14.0f + dv * 512.0f);
        vosk::mosk::Rectangle rectangle;
        vosk::mosk::Mode mode;
        return node->onButtonPress(system, rectangle, mode, button, 0, 0);
    }

    vosk::zarn::world::ObjectManager* objects = nullptr;
    korrin_test::MenuHost host;
    std::unique_ptr<vosk::qv::QvMenu> menu;
    vosk::zarn::world::PlayerManager* players = nullptr;
    vosk::qv::QVSpawnPointManager* spawns = nullptr;
    korrin_test::StandInMapGame records;
    GroupPoint point;
    float savedWorldSize = 0.0f;
    MenuMapNode* node = nullptr;
    vosk::qv::menu::SpawnInterface* spawnMenu = nullptr;
    korrin_test::TeamPlayer* local = nullptr;
    std::vector<korrin_test::TeamPlayer*> made;
};

TEST_F(MapNodeFrame, ZoomLevelsSetTheirLimitsAndAnyLevelItsTarget) {
    using Limits = std::vector<float>;
    const auto limits = [](const float* four) { return Limits(four, four + 4); };
    // Level 1's row is the start; a level that is not exactly 0, 1 or 2 keeps the last row.
    const Limits level1Centre{-0.85f, -0.14f, 0.14f, 0.86f}, level1Window{-0.14f, 0.14f, -0.14f, 0.14f};
    EXPECT_EQ(limits(node->getCentreLimits()), level1Centre);
    EXPECT_EQ(node->getTargetZoom(), 0.0f);
    struct Case {
        float level;
        float target;
        Limits centre;
        Limits window;
    };
    const Case cases[] = {
        {1.0f, 1.5f, level1Centre, level1Window},
        {0.0f, 0.5f, {-0.65f, -0.33f, 0.35f, 0.66f}, {-0.31f, 0.31f, -0.31f, 0.31f}},
        {3.0f, 3.5f, {-0.65f, -0.33f, 0.35f, 0.66f}, {-0.31f, 0.31f, -0.31f, 0.31f}},
        {2.0f, 2.5f, {-0.91f, -0.07f, 0.07f, 0.93f}, {-0.06f, 0.06f, -0.06f, 0.06f}},
        {1.5f, 2.0f, {-0.91f, -0.07f, 0.07f, 0.93f}, {-0.06f, 0.06f, -0.06f, 0.06f}},
    };
    for (const Case& c : cases) {
        node->setZoom(c.level);
        EXPECT_EQ(node->getTargetZoom(), c.target) << c.level;
        EXPECT_EQ(limits(node->getCentreLimits()), c.centre) << c.level;
        EXPECT_EQ(limits(node->getZoomWindow()), c.window) << c.level;
    }
}

// The blend, zoom and alpha ease towards their targets and snap within 0.01; the node moves from
// the minimap's place to the large map's.
TEST_F(MapNodeFrame, AFrameEasesTheBlendZoomAndAlphaAndPlacesTheNode) {
    node->update(0.0f);
    EXPECT_EQ(node->position().x, 620.0f);
    EXPECT_EQ(node->position().y, 30.0f);
    EXPECT_EQ(node->size().x, 175.0f);
    EXPECT_EQ(node->size().y, 175.0f);
    EXPECT_TRUE(node->isVisible());

    node->setFullscreen(true);
    node->setZoom(2.0f);
    node->setAlpha(0.0f);
    node->update(0.1f);
    const float step = 1.0f - std::exp(-0.9f);
    EXPECT_FLOAT_EQ(node->getFullscreenCrossFactor(), step);
    EXPECT_FLOAT_EQ(node->getZoom(), 2.5f * (1.0f - std::exp(-0.6f)));
    EXPECT_FLOAT_EQ(node->getAlpha(), 1.0f - step);
    EXPECT_FLOAT_EQ(node->size().x, 175.0f + 337.0f * step);
    EXPECT_FLOAT_EQ(node->position().x, 620.0f - 340.0f * step);

    for (int i = 0; i < 40; ++i) node->update(0.1f);
    EXPECT_EQ(node->getZoom(), 2.5f);
    EXPECT_EQ(node->getAlpha(), 0.0f);
    EXPECT_FALSE(node->isVisible());
    EXPECT_NEAR(node->size().x, 512.0f, 0.01f);
    EXPECT_NEAR(node->position().x, 280.0f, 0.01f);

    // Within 0.01 of the target the value jumps there, also in a frame of no time.
    node->setAlpha(0.005f);
    node->update(0.0f);
    EXPECT_EQ(node->getAlpha(), 0.005f);
    node->setAlpha(0.5f);
    node->update(0.0f);
    EXPECT_EQ(node->getAlpha(), 0.005f);
}

// The rotation follows (1 - F) x heading by the nearer of its two forms; a dead local player holds
// it while the large map is less than 0.8 shown; a static map stays at 0.
TEST_F(MapNodeFrame, TheRotationFollowsTheHeadingTheNearerWayAndHoldsWhileDead) {
    node->setAngle(1.0f);
    node->update(0.0f);
    EXPECT_FLOAT_EQ(node->getMapRotation(), 1.0f);
    // Past pi the rotation goes on to 3.2 instead of jumping to -3.08.
    node->setAngle(3.1f);
    node->update(0.0f);
    node->setAngle(3.2f);
    node->update(0.0f);
    EXPECT_NEAR(node->getMapRotation(), 3.2f, 1e-5f);

    struct Case {
        float blend;
        float heading;
        float expected;
    };
    local->alive = false;
    const Case dead[] = {
        {0.5f, 2.0f, 3.2f},                                       // held
        {0.79f, -1.0f, 3.2f},                                     // held
        {0.9f, 3.0f, 0.3f},                                       // from 0: 0.1 x 3.0 is nearer than 0.1 x (3.0 - 2 pi)
        {0.9f, -3.0f, 0.1f * (-3.0f + 2.0f * MenuMapNode::kPi)},  // from 0.3 the other form is nearer
    };
    for (const Case& c : dead) {
        if (c.blend == 0.9f && c.heading == 3.0f) {
            node->setStaticMap(true);
            node->setStaticMap(false);
        }
        node->setFullscreenCrossFactor(c.blend);
        node->setAngle(c.heading);
        node->update(0.0f);
        EXPECT_NEAR(node->getMapRotation(), c.expected, 1e-5f) << c.blend << " " << c.heading;
    }

    local->alive = true;
    node->setFullscreenCrossFactor(0.0f);
    node->setStaticMap(true);
    EXPECT_EQ(node->getMapRotation(), 0.0f);
    node->setAngle(2.0f);
    node->update(0.5f);
    EXPECT_EQ(node->getMapRotation(), 0.0f);
    node->setStaticMap(false);
    node->update(0.0f);
    EXPECT_FLOAT_EQ(node->getMapRotation(), 2.0f);
}

// Counts lose 1 per blink period; a spent first entry is dropped with every equal entry when asked.
TEST_F(MapNodeFrame, FlashesLastTheirCountInBlinkPeriods) {
    node->addPlayerToFlashList(7, 2.5f);
    const float expected[] = {1.5f, 0.5f};
    for (float count : expected) {
        node->decreaseFlashTimeFlash();
        ASSERT_EQ(node->getFlashList().size(), 1u);
        EXPECT_EQ(node->getFlashList().front().second, count);
        EXPECT_TRUE(node->shouldFlash(7));
    }
    node->decreaseFlashTimeFlash();
    EXPECT_TRUE(node->getFlashList().empty());
    EXPECT_FALSE(node->shouldFlash(7));

    // A count of 0 is never shown: both equal entries go, the later one of another count stays.
    node->addPlayerToFlashList(3, 0.0f);
    node->addPlayerToFlashList(5, 1.0f);
    node->addPlayerToFlashList(3, 0.0f);
    node->addPlayerToFlashList(3, 2.0f);
    EXPECT_FALSE(node->shouldFlash(3));
    EXPECT_EQ(node->getFlashList().size(), 2u);
    EXPECT_TRUE(node->shouldFlash(3));
    EXPECT_TRUE(node->shouldFlash(5));

    // The player blink: lit up to its first time, a period ends past its second.
    node->setPlayerBlink(0.2f, 0.5f);
    struct Step {
        float dt;
        bool lit;
        size_t flashes;
    };
    const Step steps[] = {{0.1f, true, 2}, {0.2f, false, 2}, {0.3f, false, 1}, {0.1f, true, 1}};
    for (const Step& s : steps) {
        node->update(s.dt);
        EXPECT_EQ(node->getBlinkOn(), s.lit) << node->getBlinkPhase();
        EXPECT_EQ(node->getFlashList().size(), s.flashes) << node->getBlinkPhase();
    }
}

TEST_F(MapNodeFrame, RespawnTakesTheSelectedGroupAndADeadPlayersSelectedKit) {
    // Without a spawn point manager nothing happens.
    vosk::zarn::world::spawnPointManager = nullptr;
    node->respawn();
    vosk::zarn::world::spawnPointManager = spawns;
    EXPECT_TRUE(records.groups.empty());

    group(3, 1, 500.0f, 500.0f);
    largeMap();
    ASSERT_TRUE(click(0.0f, 0.0f));
    EXPECT_EQ(node->getSelectedSpawnGroup(), 3);
    node->clearChosenSpawnPoint();
    int out = -1;
    EXPECT_FALSE(node->getSpawnGroup(out));
    EXPECT_EQ(out, -1);

    local->alive = false;
    spawnMenu->setSelectedKit(3);
    node->respawn();
    EXPECT_EQ(spawnMenu->getGameKit(), 3);
    EXPECT_EQ(records.kits.at(4), 3);
    EXPECT_EQ(records.groups.at(4), 3);
    EXPECT_EQ(spawnMenu->getChosenSpawnPoint(), 3);
    EXPECT_EQ(node->getChosenSpawnPoint(), 3);
    EXPECT_TRUE(node->getSpawnGroup(out));
    EXPECT_EQ(out, 3);
    EXPECT_FALSE(node->getSpawnGroup(out));
}

// Clicks on the large map over the groups of team 1 (world 1000 units: x 500 is u 0.5, z 500 is
// v -0.5, reduced to 0.5; the pointer offsets are exact in pixels).
TEST_F(MapNodeFrame, AClickPicksTheNearestActiveGroupOfTheTeamWithin015) {
    group(1, 1, 350.0f, 500.0f);         // u 0.35 as a float lies exactly 0.15 from the centre 0.5
    group(6, 2, 500.0f, 500.0f);         // the other team's
    group(7, 1, 520.0f, 500.0f, false);  // inactive
    spawns->setGroup(9);
    largeMap();
    ASSERT_TRUE(click(0.0f, 0.0f));
    EXPECT_EQ(node->getChosenSpawnPoint(), 0);
    EXPECT_EQ(spawns->getGroup(), 9u);

    group(8, 1, 351.0f, 500.0f);  // 0.149 away
    group(2, 1, 625.0f, 500.0f);  // 0.125 away
    group(5, 1, 437.5f, 500.0f);  // 0.0625 away
    spawns->setGroup(9);
    ASSERT_TRUE(click(0.0f, 0.0f));
    EXPECT_EQ(node->getChosenSpawnPoint(), 5);
    EXPECT_EQ(node->getSelectedSpawnGroup(), 5);
    EXPECT_EQ(spawnMenu->getRequestedSpawnPoint(), 5);
    EXPECT_EQ(spawns->getGroup(), 9u);

    struct Case {
        const char* what;
        float du, dv;
        int button;
        bool used;
        int chosen;
    };
    const Case cases[] = {
        {"a miss keeps the choice", 0.375f, 0.375f, 1, true, 5},
        {"on group 2", 0.125f, 0.0f, 1, true, 2},
        {"group 8 nearer than group 1 and 5", -0.125f, 0.0f, 1, true, 8},
        {"another button", 0.0f, 0.0f, 2, false, 8},
        {"outside the map", 0.625f, 0.0f, 1, false, 8},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(click(c.du, c.dv, c.button), c.used) << c.what;
        EXPECT_EQ(node->getChosenSpawnPoint(), c.chosen) << c.what;
        EXPECT_EQ(node->getSelectedSpawnGroup(), c.chosen) << c.what;
    }

    // An open chat box, or the map outside spawn-menu mode, takes no click.
    for (bool sayAll : {true, false}) {
        sayAll ? menu->enableSayAllChatBox() : menu->enableSayTeamChatBox();
        EXPECT_FALSE(click(0.0f, 0.0f));
        EXPECT_EQ(node->getChosenSpawnPoint(), 8);
        menu->disableChatBox();
    }
    node->setSpawnInterface(false);
    EXPECT_FALSE(click(0.0f, 0.0f));
    node->setSpawnInterface(true);
    EXPECT_TRUE(click(0.0f, 0.0f));
    EXPECT_EQ(node->getChosenSpawnPoint(), 5);
}

// A dead player's kit: a click on the map gives him the selected kit, one beside it the kit in
// effect, after which the selected kit is in effect.
TEST_F(MapNodeFrame, ADeadPlayersClickSetsHisKit) {
    largeMap();
    local->alive = false;
    spawnMenu->setSelectedKit(4);
    spawnMenu->setGameKit(2);
    EXPECT_FALSE(click(0.7f, 0.0f));
    EXPECT_EQ(records.kits.at(4), 2);
    EXPECT_EQ(spawnMenu->getGameKit(), 4);

    spawnMenu->setSelectedKit(0);
    EXPECT_TRUE(click(0.0f, 0.0f));
    EXPECT_EQ(records.kits.at(4), 0);
    EXPECT_EQ(spawnMenu->getGameKit(), 0);

    // Without a spawn point manager the click is used and changes nothing.
    vosk::zarn::world::spawnPointManager = nullptr;
    spawnMenu->setSelectedKit(1);
    EXPECT_TRUE(click(0.0f, 0.0f));
    vosk::zarn::world::spawnPointManager = spawns;
    EXPECT_EQ(records.kits.at(4), 0);
}

}  // namespace map_node
