// Bots choosing where to sit on the play harness: a co-operative game of the sample whose first
// side spawns some 15 m from the empty jeep.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "RERiruVodOrez/ClientReport.h"
#include "AI/IBotManager.h"
#include "AIBot/Main/BotMain.h"
#include "AIBotBehaviour/BotBehaviour.h"
#include "AIKnowledge/Knowledge/AIPlayer.h"
#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldObject/IPlayer.h"
#include "RERiruVodOrez/ServerProcess.h"
#include "tools/playharness/PlayServer.h"

namespace fs = std::filesystem;
using korrin::test::contains;
using korrin::test::readFile;

namespace {

constexpr unsigned char kChangeBehaviour = 5;

// The copy plays co-operatively with quick rounds and spawns, the first side's two spawn points
// stand 15 m behind the jeep (on the base's level ground at 260/256 turned to +x, its door on its left), none by
// the plane, and its jeep is armed well enough to be worth more than walking; no bot spawns into
// the boat.
void cooperativeBesideTheJeep(const fs::path& dir) {
    const fs::path settings = dir / "mods" / "KORRIN" / "Settings" / "ServerSettings.con";
    std::string text = readFile(settings);
    const std::string mode = "game.serverGamePlayMode GPM_CQ";
    ASSERT_NE(text.find(mode), std::string::npos) << text;
    text.replace(text.find(mode), mode.size(), "game.serverGamePlayMode GPM_COOP");
    std::ofstream(settings, std::ios::trunc) << text;
    korrin::test::quickRounds(dir);
    korrin_test::jeepOnTheBasesGround(dir);
    const fs::path objects = dir / "korrin/levels/Tiny/StaticObjects.con";
    std::string placed = readFile(objects);
    for (const char* point : {"244/7.03125/236", "248/7.03125/232"}) {
        ASSERT_NE(placed.find(point), std::string::npos) << placed;
        placed.replace(placed.find(point), std::string(point).size(), "246/7.4/250");
    }
    std::ofstream(objects, std::ios::trunc) << placed;
    korrin_test::withoutTheAirfieldSpawn(dir);
    korrin_test::removeBoatCrew(dir);
    // A bot gets into the jeep only by its choice, not as it spawns by the hill.
    korrin_test::withoutTheHillsSpawnSide(dir);
    // The copy's jeep is worth more than a rifleman on foot: its driver has a gun of its own (a unit
    // is as strong as the weapons it carries) worth 8 against infantry.
    const fs::path jeep = dir / "objects/Vehicles/Jeep.con";
    std::string parts = readFile(jeep);
    const std::string seat = "ObjectTemplate.addTemplate JeepDriverSeat\nObjectTemplate.setPosition -0.4/0.4/0.2\n";
    ASSERT_NE(parts.find(seat), std::string::npos) << parts;
    parts.replace(parts.find(seat), seat.size(), seat + "ObjectTemplate.addTemplate JeepDriverGun\n");
    parts +=
        "\nObjectTemplate.create FireArms JeepDriverGun\nObjectTemplate.aiTemplate JeepDriverGun\n"
        "ObjectTemplate.projectileTemplate RifleBullet\nObjectTemplate.magSize 30\nObjectTemplate.numOfMag -1\n";
    std::ofstream(jeep, std::ios::trunc) << parts;
    const fs::path ai = dir / "objects/Vehicles/ai/Jeep.con";
    std::string values = readFile(ai);
    const std::string unit = "AITemplate.create Jeep\n";
    ASSERT_NE(values.find(unit), std::string::npos) << values;
    values.replace(values.find(unit), unit.size(),
                   "weaponTemplate.create JeepDriverGun\nweaponTemplate.weaponActivate PIMenuSelect1\n"
                   "weaponTemplate.weaponFire PIFire\nweaponTemplate.maxRange 300\n"
                   "weaponTemplate.setStrength CSTInfantry 8\nAITemplatePlugIn.create Armament JeepArmament\n" +
                       unit + "AITemplate.addPlugIn JeepArmament\n");
    std::ofstream(ai, std::ios::trunc) << values;
}

// The game of the copy, a client of the second side watching, once the first bot is alive.
struct GameBesideTheJeep {
    GameBesideTheJeep()
        : server(cooperativeBesideTheJeep), clients(server.join(std::string("--team 2 --levelcheck ") +
                                                                korrin_test::kTinyLevelCheck + " --name Watcher")),
          type(server) {}
    bool started() {
        return server.started() && clients.started() && server.waitForOutput("\nSTREAM_DEBUG: Bot 0 alive '");
    }
    // The server's output after it quit.
    std::string quit() {
        clients.stop();
        server.send("quit\n");
        EXPECT_EQ(server.waitForExit(), 0) << server.err();
        EXPECT_FALSE(contains(server.out() + server.err(), "cannot interpret")) << server.err();
        return server.out();
    }
    korrin_test::PlayServer server;
    korrin_test::PlayClients& clients;
    korrin::test::Typist type;
};

// A soldier bot away from the empty jeep wants it (the change behaviour, id 5, is the one it acts
// on), gets to it and sits in it.
TEST(ChangeVehicleProgram, ASoldierBotWalksToTheEmptyJeepAndGetsIn) {
    GameBesideTheJeep g;
    ASSERT_TRUE(g.started()) << g.server.out();
    // Bots act on the change, and a bot ends in the jeep; nothing but the change's plan presses
    // use. Where each bot was when it was first seen changing tells the walk: every bot's
    // behaviour, place and vehicle are read after every frame, so that a change that leads to the
    // seat within a frame (a bot gets in within 15 m of a vehicle it asked for) is not missed.
    float startedAt[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
    bool anyChanging = false;
    int seated = -1;
    const double until = g.server.seconds() + 90.0;
    while (g.server.seconds() < until && seated < 0 && g.server.step()) {
        for (int id = 0; id < 8; ++id) {
            auto* bot =
                dynamic_cast<vosk::qv::ai::BotMain*>(vosk::qv::ai::IBotManager::instance->getBotFromId(unsigned(id)));
            vosk::qv::ai::AIPlayer* player = bot != nullptr ? bot->getPlayer() : nullptr;
            vosk::zarn::world::IPlayer* game = player != nullptr ? player->getPlayer() : nullptr;
            const vosk::zarn::world::IObject* vehicle = game != nullptr ? game->getVehicle() : nullptr;
            if (vehicle == nullptr) continue;
            const vosk::qv::ai::BotBehaviour* active = bot->getActiveBehaviour();
            if (startedAt[id] < 0.0f && active != nullptr && active->getId() == kChangeBehaviour) {
                const vosk::zarn::Pos3& at = vehicle->getAbsolutePosition();
                startedAt[id] = std::hypot(at.x - 260.0f, at.z - 256.0f);
            }
            anyChanging = anyChanging || startedAt[id] >= 0.0f;
            if (seated < 0 && vehicle->getTemplate() != nullptr && vehicle->getTemplate()->getName() == "Jeep")
                seated = id;
        }
    }
    std::string bots;  // for the report
    for (int bot = 0; bot < 8; ++bot)
        bots += std::to_string(bot) + " from " + std::to_string(startedAt[bot]) + " " +
                g.type("AI.getBotVehicle " + std::to_string(bot)) + "; ";
    const std::string out = g.quit();
    EXPECT_TRUE(anyChanging) << bots << out;
    ASSERT_GE(seated, 0) << bots << out;
    // The bot in the jeep chose it from well beyond the door's reach (2.5).
    EXPECT_GT(startedAt[seated], 8.0f) << bots << out;
    EXPECT_TRUE(contains(out, "\nSTREAM_DEBUG: entervehicle Jeep")) << out;
    // The vehicle HUD follows the first bot's vehicle on the server: every name of it registered.
    EXPECT_FALSE(contains(out + g.server.err(), "Failed to register")) << g.server.err();
    EXPECT_FALSE(contains(out + g.server.err(), "VehicleUrgencyCalculator")) << out;
    EXPECT_FALSE(contains(out + g.server.err(), "AIBotBehaviourPattern/BBPChange")) << out;
}

// The same game, with the change weighed 0 once the bots play: the bots weigh it so from their
// next decision on, and none gets into the jeep.
TEST(ChangeVehicleProgram, AChangeWeighedNothingOnceTheBotsPlayKeepsThemOutOfTheJeep) {
    GameBesideTheJeep g;
    ASSERT_TRUE(g.started()) << g.server.out();
    g.server.send("aiSettings.activeBehaviourModifiers Personality\naiSettings.setBehaviourModifier Change 0\n");
    // A bot that chose the change at once gives it up at its next decision, before it reaches
    // the door some seconds away: within five seconds no bot is changing, and from then on none
    // takes the change up again.
    std::vector<std::string> behaviours;
    for (int bot = 0; bot < 8; ++bot) behaviours.push_back("AI.getActiveBehaviour " + std::to_string(bot));
    for (const double givenUp = g.server.seconds() + 5.0; g.server.seconds() < givenUp;) {
        const std::vector<std::string> answers = g.type.answers(behaviours);
        if (answers.size() == behaviours.size() && std::find(answers.begin(), answers.end(), "5") == answers.end())
            break;
        g.server.run(0.1);
    }
    std::string changing;
    const double until = g.server.seconds() + 30.0;
    while (g.server.seconds() < until)
        for (int bot = 0; bot < 8; ++bot) {
            const std::string id = std::to_string(bot);
            if (g.type("AI.getActiveBehaviour " + id) == "5") changing += id + " ";
        }
    const std::string out = g.quit();
    EXPECT_EQ(changing, "");
    EXPECT_FALSE(contains(out, "\nSTREAM_DEBUG: entervehicle Jeep")) << out;
}

}  // namespace
