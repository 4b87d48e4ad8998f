// The sample's levels in the modes they are played in, on the play harness with the shipped
// settings: in each level and mode a client that joins spawns as its side's soldier with its kit in
// hand, whichever of the five kits it asks for (the mode's script gives both), a soldier aiming as
// far up or down as it can is sent as it aims, and on Outpost a client on the hill is told of an
// enemy soldier 150 m away, as far as the bots see.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "Engine/IoNetwork/NetworkManager.h"
#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldObject/IObjectManager.h"
#include "Engine/WorldObject/IObjectTemplate.h"
#include "Engine/WorldObject/IPlayer.h"
#include "Engine/WorldObject/IPlayerManager.h"
#include "Engine/WorldObject/SoldierFace.h"
#include "REZudizUruruz/ClientConnection.h"
#include "REZudizUruruz/GameServer.h"
#include "REZudizUruruz/GhostManager.h"
#include "RERiruVodOrez/ClientReport.h"
#include "RERiruVodOrez/ServerProcess.h"
#include "support/TextCount.h"
#include "tools/playharness/PlayServer.h"

namespace fs = std::filesystem;
using korrin::test::contains;
using korrin::test::Typist;
using korrin_test::PlayServer;
using korrin_test::replaceInFile;
namespace world = vosk::zarn::world;

namespace {

struct LevelMode {
    const char* level;
    const char* mode;
    const char* levelCheck;
};

// The copy of the sample plays the level in the mode, otherwise as shipped.
void playLevelInMode(const fs::path& dir, const LevelMode& played) {
    replaceInFile(dir / "mods/KORRIN/Settings/ServerSettings.con", "game.serverGamePlayMode GPM_CQ",
                  std::string("game.serverGamePlayMode ") + played.mode);
    replaceInFile(dir / "mods/KORRIN/Settings/maplist.con", "game.setCurrentLevel Tiny",
                  std::string("game.setCurrentLevel ") + played.level);
}

void PrintTo(const LevelMode& played, std::ostream* out) { *out << played.level << " in " << played.mode; }

class SampleLevelModes : public testing::TestWithParam<LevelMode> {};

// The soldier the named player controls, or null.
world::SoldierFace* soldierNamed(const std::string& name) {
    world::IPlayer* player = world::playerManager != nullptr ? world::playerManager->getPlayerFromName(name) : nullptr;
    world::IObject* vehicle = player != nullptr ? player->getVehicle() : nullptr;
    return vehicle != nullptr ? dynamic_cast<world::SoldierFace*>(vehicle) : nullptr;
}

// One client of the first side for each of the five kits a player's menu offers (0 scout, 1
// assault, 2 anti-tank, 3 medic, 4 engineer): each spawns as a northern soldier with an item of
// its kit in hand, the kit is made for its client, and no spawn or kit fails.
TEST_P(SampleLevelModes, AClientSpawnsWithItsKitInHandForEveryKitItMayAskFor) {
    const LevelMode played = GetParam();
    PlayServer server([&](const fs::path& dir) { playLevelInMode(dir, played); });
    ASSERT_TRUE(server.started()) << server.out() << server.err();
    constexpr int kKits = 5;
    std::vector<korrin_test::PlayClients*> clients;
    for (int kit = 0; kit < kKits; ++kit) {
        clients.push_back(&server.join("--team 1 --spawn-group 1 --kit " + std::to_string(kit) + " --name Kit" +
                                       std::to_string(kit) + " --levelcheck " + played.levelCheck));
        ASSERT_TRUE(clients.back()->started()) << clients.back()->error();
    }
    const auto armed = [](int kit) {
        const world::SoldierFace* soldier = soldierNamed("Kit" + std::to_string(kit) + "0");
        return soldier != nullptr && soldier->getItem(soldier->getActiveItem()) != nullptr;
    };
    EXPECT_TRUE(server.runUntil(
        [&] {
            for (int kit = 0; kit < kKits; ++kit)
                if (!armed(kit)) return false;
            return true;
        },
        120))
        << server.out();
    std::vector<std::string> kitTemplates;
    for (int kit = 0; kit < kKits; ++kit) {
        SCOPED_TRACE(testing::Message() << "kit " << kit);
        EXPECT_TRUE(armed(kit));
        const world::SoldierFace* soldier = soldierNamed("Kit" + std::to_string(kit) + "0");
        ASSERT_NE(soldier, nullptr) << server.out();
        const auto& objects = world::objectManager->getAllRegisteredObjects();
        const auto kitObject = objects.find(unsigned(soldier->getKitId()));
        ASSERT_NE(kitObject, objects.end()) << server.out();
        kitTemplates.push_back(kitObject->second->getTemplate()->getName());
    }
    server.run(2.0);
    for (int kit = 0; kit < kKits; ++kit) {
        // The client was made the kit that its soldier took up.
        const korrin_test::ClientLine seen = korrin_test::clientLines(clients[size_t(kit)]->stop()).at(0);
        const std::string id = korrin_test::templateIdOf(server.out(), kitTemplates[size_t(kit)]);
        EXPECT_TRUE(contains(seen.field("created") + " ", ":" + id + " ")) << kit << " " << id << "\n" << seen.text;
    }
    EXPECT_FALSE(contains(server.out(), "failed to spawn player")) << server.out();
    EXPECT_FALSE(contains(server.out(), "Unable to create the requested kit")) << server.out();
    server.send("quit\n");
    EXPECT_EQ(server.waitForExit(), 0) << server.err();
}

// The rotation's two levels in conquest, each in the other modes it is played in.
INSTANTIATE_TEST_SUITE_P(Sample, SampleLevelModes,
                         testing::Values(LevelMode{"Tiny", "GPM_CQ", korrin_test::kTinyLevelCheck},
                                         LevelMode{"Outpost", "GPM_CQ", "2271560481"},
                                         LevelMode{"Tiny", "GPM_COOP", korrin_test::kTinyLevelCheck},
                                         LevelMode{"Outpost", "GPM_CTF", "2271560481"},
                                         LevelMode{"Outpost", "GPM_COOP", "2271560481"}),
                         [](const testing::TestParamInfo<LevelMode>& info) {
                             return std::string(info.param.level) + "_" + (info.param.mode + 4);
                         });

// The shipped map list (Tiny, then Outpost, Tiny current) in capture the flag: Tiny offers no
// capture the flag, so the start skips it with one warning naming maplist.con, the level and the
// mode, and plays Outpost, where two clients of the first side and one of the second all spawn.
TEST(SampleLevels, CaptureTheFlagOnTheShippedMapListPlaysALevelWhereEveryClientSpawns) {
    PlayServer server([](const fs::path& dir) {
        replaceInFile(dir / "mods/KORRIN/Settings/ServerSettings.con", "game.serverGamePlayMode GPM_CQ",
                      "game.serverGamePlayMode GPM_CTF");
    });
    ASSERT_TRUE(server.started()) << server.out() << server.err();
    const std::string skipped =
        "\nSTREAM_WARNING: maplist.con: the level Tiny is skipped: its game types "
        "(korrin/levels/Tiny/GameTypes/) do not offer ctf\n";
    EXPECT_EQ(korrin_test::occurrences(server.out(), skipped), 1) << server.out();
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_LOG: Level:korrin/levels/Outpost/ctf.con")) << server.out();
    const std::string joined = " --kit 1 --levelcheck 2271560481 --name ";
    korrin_test::PlayClients& north = server.join("--clients 2 --team 1 --spawn-group 1" + joined + "North");
    korrin_test::PlayClients& south = server.join("--team 2 --spawn-group 2" + joined + "South");
    ASSERT_TRUE(north.started() && south.started()) << north.error() << south.error();
    EXPECT_TRUE(server.waitForOutput("\nSTREAM_DEBUG: entervehicle NorthUniform", 2, 120)) << server.out();
    EXPECT_TRUE(server.waitForOutput("\nSTREAM_DEBUG: entervehicle SouthUniform", 1, 120)) << server.out();
    for (const char* name : {"North0", "North1", "South0"})
        EXPECT_TRUE(contains(server.out(), std::string("\nSTREAM_DEBUG: player ") + name + " will spawn on team "))
            << name << "\n"
            << server.out();
    EXPECT_FALSE(contains(server.out(), "failed to spawn player")) << server.out();
    EXPECT_FALSE(contains(server.out(), "Couldn't open console script")) << server.out();
    north.stop();
    south.stop();
    server.send("quit\n");
    EXPECT_EQ(server.waitForExit(), 0) << server.err();
}

// Co-operative on Tiny as shipped: Outpost is played co-operatively too, so a change to it is
// taken and the server restarts onto it, as the rotation goes on to it.
TEST(SampleLevels, ACooperativeGameChangesToOutpost) {
    PlayServer server([](const fs::path& dir) {
        replaceInFile(dir / "mods/KORRIN/Settings/ServerSettings.con", "game.serverGamePlayMode GPM_CQ",
                      "game.serverGamePlayMode GPM_COOP");
        korrin::test::quickRounds(dir);
    });
    ASSERT_TRUE(server.started()) << server.out() << server.err();
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_LOG: Level:korrin/levels/Tiny/coop.con")) << server.out();
    Typist typed(server);
    EXPECT_EQ(typed("game.timeBeforeRestartMap 1"), "");
    EXPECT_EQ(typed("admin.changeMap Outpost"), "");
    EXPECT_EQ(server.waitForExit(), 0) << server.out();
    EXPECT_TRUE(server.restarted()) << server.out();
    EXPECT_EQ(server.restartLevel(), "Outpost") << server.out();
    EXPECT_FALSE(contains(server.out(), "is skipped")) << server.out();
}

// A map change typed on Tiny before the second player is in: the first frame with the minimum of
// players (two) finds the round ended by the change and leaves it so, and the restart serves the
// level typed. Before, that frame restarted Tiny's round and the change was forgotten.
TEST(SampleLevels, AMapChangeTypedWhilePlayersJoinIsServed) {
    PlayServer server([](const fs::path& dir) { korrin::test::quickRounds(dir); });
    ASSERT_TRUE(server.started()) << server.out() << server.err();
    korrin_test::PlayClients& first =
        server.join(std::string("--team 1 --spawn-group 1 --name First --levelcheck ") + korrin_test::kTinyLevelCheck);
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_LOG: conn:0 player is connected")) << server.out();
    Typist typed(server);
    EXPECT_EQ(typed("admin.changeMap Outpost"), "");
    korrin_test::PlayClients& second =
        server.join(std::string("--team 2 --spawn-group 2 --name Second --levelcheck ") + korrin_test::kTinyLevelCheck);
    EXPECT_TRUE(server.waitForOutput("\nSTREAM_LOG: conn:1 player is connected")) << server.out();
    EXPECT_EQ(server.waitForExit(), 0) << server.out();
    EXPECT_TRUE(server.restarted()) << server.out();
    EXPECT_EQ(server.restartLevel(), "Outpost") << server.out();
    std::string arguments;
    for (const std::string& argument : server.restartArguments()) arguments += argument + " ";
    EXPECT_TRUE(contains(arguments, "+reconnectSlots 2 ")) << arguments;  // the second player's slot too
    first.stop();
    second.stop();
}

// Outpost in conquest with the first side's spawn points on the hill's top and the second side's
// 150 m west of it on the slope: the watcher on the hill is sent the other client's soldier there.
TEST(SampleLevels, OnOutpostsHillAClientIsToldOfAnEnemySoldier150mAway) {
    PlayServer server([](const fs::path& dir) {
        playLevelInMode(dir, {"Outpost", "GPM_CQ", ""});
        korrin::test::quickRounds(dir);
        const fs::path objects = dir / "korrin/levels/Outpost/StaticObjects.con";
        replaceInFile(objects, "120/7.11796875/512", "512/46.46953125/528");
        replaceInFile(objects, "120/7.11796875/528", "512/46.46953125/528");
        replaceInFile(objects, "904/7.11796875/512", "362/22.734375/528");
    });
    ASSERT_TRUE(server.started()) << server.out() << server.err();
    korrin_test::PlayClients& watcher = server.join("--team 1 --spawn-group 1 --name Watcher --levelcheck 2271560481");
    korrin_test::PlayClients& enemy = server.join("--team 2 --spawn-group 2 --name Enemy --levelcheck 2271560481");
    // Both soldiers stand where they spawned (the game starts, and its players spawn, once both
    // have joined): a player's vehicle above 20 m is its soldier on the hill or its slope, not the
    // free camera that waits 10 m above the flat ground.
    const auto soldierOf = [](const char* name) -> world::IObject* {
        world::IPlayer* player = world::playerManager->getPlayerFromName(name);
        world::IObject* vehicle = player != nullptr ? player->getVehicle() : nullptr;
        return vehicle != nullptr && vehicle->getNetworkable() != nullptr && vehicle->getAbsolutePosition().y > 20.0f
                   ? vehicle
                   : nullptr;
    };
    ASSERT_TRUE(
        server.runUntil([&] { return soldierOf("Watcher0") != nullptr && soldierOf("Enemy0") != nullptr; }, 120))
        << server.out();
    server.run(3.0);
    world::IObject* soldier = soldierOf("Enemy0");
    ASSERT_NE(soldier, nullptr) << server.out();
    ASSERT_NE(soldierOf("Watcher0"), nullptr) << server.out();
    const vosk::zarn::io::NetworkableDescriptor* descriptor =
        vosk::zarn::io::networkManager->getDescriptor(soldier->getNetworkable()->getNetworkId());
    const vosk::qv::ClientConnection* connection = server.gameServer()->getClient(0);
    ASSERT_NE(connection, nullptr);
    EXPECT_NEAR(soldier->getAbsolutePosition().x, 362.0f, 2.0f);
    EXPECT_NEAR(soldierOf("Watcher0")->getAbsolutePosition().x, 512.0f, 2.0f);
    EXPECT_TRUE(connection->getGhostManager()->isGhosted(descriptor)) << server.out();
    enemy.stop();
    watcher.stop();
    server.send("quit\n");
    EXPECT_EQ(server.waitForExit(), 0) << server.err();
}

// Co-operative on Tiny as shipped, a client at the airfield looks straight up (as at the plane
// above it) and then straight down, each for as long as its aim takes to reach its limit: every
// state of its soldier goes out as it is, and no field is packed out of its range.
TEST(SampleLevels, ASoldierAimingAsFarUpOrDownAsItCanIsSentAsItAims) {
    PlayServer server([](const fs::path& dir) {
        replaceInFile(dir / "mods/KORRIN/Settings/ServerSettings.con", "game.serverGamePlayMode GPM_CQ",
                      "game.serverGamePlayMode GPM_COOP");
    });
    ASSERT_TRUE(server.started()) << server.out() << server.err();
    korrin_test::PlayClients& client = server.join(
        std::string("--team 1 --spawn-group 4 --kit 1 --name Watcher --levelcheck ") + korrin_test::kTinyLevelCheck +
        " --send 0:wait-alive:own --send 0:input:c_PIMouseLookY=-1:3 --send 0:input:c_PIMouseLookY=1:6");
    ASSERT_TRUE(client.started()) << client.error();
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_DEBUG: entervehicle NorthUniform", 1, 120)) << server.out();
    // The aim's highest and lowest: the soldier's limits, reached.
    float highest = 0.0f, lowest = 0.0f;
    const double end = server.seconds() + 11.0;
    while (server.seconds() < end && server.step())
        if (const world::SoldierFace* soldier = soldierNamed("Watcher0")) {
            highest = std::max(highest, soldier->getPointUpDownAngle());
            lowest = std::min(lowest, soldier->getPointUpDownAngle());
        }
    const korrin_test::ClientLine seen = korrin_test::clientLines(client.stop()).at(0);
    EXPECT_TRUE(contains(seen.field("sent"), "input:c_PIMouseLookY=1:6")) << seen.text;
    EXPECT_FLOAT_EQ(highest, 60.0f);
    EXPECT_FLOAT_EQ(lowest, -60.0f);
    EXPECT_FALSE(contains(server.out(), "out of range")) << server.out();
    server.send("quit\n");
    EXPECT_EQ(server.waitForExit(), 0) << server.err();
}

}  // namespace
