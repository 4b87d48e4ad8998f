// A medic bot treating itself on the real program: the sample's co-operative game with one bot,
// which spawns with its team's medic kit, hurt by a test client's shot.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ClientReport.h"
#include "ServerProcess.h"

namespace fs = std::filesystem;
using korrin::test::BackgroundServer;
using korrin::test::contains;
using korrin_test::replaceInFile;

namespace {

// The co-operative copy with one bot and no jeep by the base; the bots' kit, the first kit type,
// is each team's medic kit (its rifle and the medic's pack).
void oneMedicBot(const fs::path& dir) {
    replaceInFile(dir / "mods/KORRIN/Settings/ServerSettings.con", "game.serverGamePlayMode GPM_CQ",
                  "game.serverGamePlayMode GPM_COOP");
    replaceInFile(dir / "korrin/Game/AIDefault.con", "aiSettings.setMaxNBots 8", "aiSettings.setMaxNBots 1");
    replaceInFile(dir / "korrin/levels/Tiny/coop.con", "Game.setKit 1 Scout NorthAssaultKit\n",
                  "Game.setKit 1 Scout NorthMedicKit\n");
    replaceInFile(dir / "korrin/levels/Tiny/coop.con", "Game.setKit 2 Scout SouthAssaultKit\n",
                  "Game.setKit 2 Scout SouthMedicKit\n");
    const fs::path objects = dir / "korrin/levels/Tiny/StaticObjects.con";
    std::string placed = korrin::test::readFile(objects);
    const size_t spawner = placed.find("Object.create JeepSpawner");
    const size_t team = placed.find("Object.setTeam 1\n", spawner);
    ASSERT_TRUE(spawner != std::string::npos && team != std::string::npos) << placed;
    placed.erase(spawner, team + std::string("Object.setTeam 1\n").size() - spawner);
    std::ofstream(objects, std::ios::trunc) << placed;
}

struct Spot {
    float x = 0, y = 0, z = 0;
    bool found = false;
};

Spot spotIn(const std::string& answer) {
    Spot place;
    std::istringstream at(answer);
    char slash = 0;
    place.found = bool(at >> place.x >> slash >> place.y >> slash >> place.z);
    return place;
}

// The two numbers of "AI.getBehaviourInfo": the bot's urgency of the behaviour and its weight.
struct UrgencyInfo {
    float urgency = -1.0f, weight = -1.0f;
};

}  // namespace

// The bot's medic support weighs nothing while it is whole. A client's shot takes 40 of its soldier's
// 100 hit points: the bot is its own patient, its medic support's urgency is 4 times the weight,
// it turns to it and uses its pack on itself, the client sees its soldier's hit points rise until
// it is whole enough (95) to be no patient any more, and the urgency is 0 again.
TEST(MedicProgram, AMedicBotHurtByAClientsShotTreatsItselfUntilItIsNoPatient) {
    korrin_test::ServedGame game(oneMedicBot);
    ASSERT_GT(game.port, 0);
    BackgroundServer& server = *game.server;
    korrin::test::Typist type(server);
    // The bot stays where it stands: it neither fires back, takes cover, goes after the shooter nor
    // changes its place.
    server.send("game.debugDamage 1\naiSettings.activeBehaviourModifiers Personality\n"
                "aiSettings.setBehaviourModifier Fire 0\naiSettings.setBehaviourModifier TakeCover 0\n"
                "aiSettings.setBehaviourModifier Roam 0\naiSettings.setBehaviourModifier Change 0\n"
                "aiSettings.setBehaviourModifier Avoid 0\n");
    ASSERT_TRUE(server.waitForOutput(" named SouthUniform\n")) << server.out();
    int side = 0;
    Spot medic;
    for (int second = 0; second < 60 && !(side > 0 && medic.found); ++second) {
        std::istringstream sides(type("AI.getBotSide 0"));
        medic = spotIn(type("AI.getBotPosition 0"));
        if (!(sides >> side)) side = 0;
        if (!(side > 0 && medic.found)) std::this_thread::sleep_for(std::chrono::seconds(1));
    }
    ASSERT_TRUE((side == 1 || side == 2) && medic.found) << server.out();
    const auto info = [&] {
        UrgencyInfo i;
        std::istringstream in(type("AI.getBehaviourInfo 10 0"));
        in >> i.urgency >> i.weight;
        return i;
    };
    const auto active = [&] {
        int behaviour = -2;
        std::istringstream(type("AI.getActiveBehaviour 0")) >> behaviour;
        return behaviour;
    };
    // The medic's pack makes the support one of its behaviours; unhurt, it has no patient.
    EXPECT_TRUE(contains(type("AI.getBotBehaviourList 0"), "10 MedicSupport")) << server.out();
    EXPECT_EQ(info().urgency, 0.0f) << server.out();

    // The shooter, of the other side, reads the bot's soldier as the sample's soldier template. Some
    // seconds after its soldier lives (by when the test has placed it) it fires one short burst.
    const int enemySide = 3 - side;
    const std::string out = server.out();
    const std::string uniform = enemySide == 1 ? "NorthUniform" : "SouthUniform";
    korrin_test::ClientsUntilStopped shooter(
        game.port,
        "--team " + std::to_string(enemySide) + " --spawn-group " + std::to_string(enemySide) +
            " --kit 1 --levelcheck " + korrin_test::kTinyLevelCheck + " --name Shooter --content '" +
            game.files.dir().string() + "' --soldier " + uniform + " --soldiers " +
            korrin_test::templateIdOf(out, "NorthUniform") + ":NorthUniform," +
            korrin_test::templateIdOf(out, "SouthUniform") + ":SouthUniform" +
            " --send 0:wait-alive:own --send 0:wait:8 --send 0:input:c_PIFire=1:0.1",
        game.files.dir() / "shooter.pid");
    ASSERT_TRUE(shooter.started());
    const std::string soldier = "Shooter0" + uniform;
    bool lives = false;
    for (int tick = 0; tick < 240 && !lives; ++tick) {
        lives = spotIn(type("Object.active " + soldier + "\nObject.absolutePosition")).found;
        if (!lives) std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    const auto lived = std::chrono::steady_clock::now();
    ASSERT_TRUE(lives) << server.out();
    // 10 east of the bot, facing it.
    medic = spotIn(type("AI.getBotPosition 0"));
    ASSERT_TRUE(medic.found) << server.out();
    std::ostringstream place;
    place << "Object.active " << soldier << "\nObject.absolutePosition " << medic.x + 10.0f << "/" << medic.y + 0.2f
          << "/" << medic.z << "\nObject.rotation -90/0/0";
    server.send(place.str() + "\n");
    ASSERT_LT(std::chrono::steady_clock::now() - lived, std::chrono::seconds(6)) << server.out();
    ASSERT_TRUE(server.waitForOutput("Damage (projectileVsObject)", 1, 30)) << server.out();

    // Hurt, the bot is its own patient at once: 4 times the weight, and the support takes over.
    UrgencyInfo hurt;
    int behaviour = -2;
    for (int tick = 0; tick < 40 && !(hurt.urgency > 0.0f && behaviour == 10); ++tick) {
        hurt = info();
        behaviour = active();
        if (!(hurt.urgency > 0.0f && behaviour == 10)) std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    EXPECT_EQ(behaviour, 10) << server.out();
    EXPECT_GT(hurt.weight, 0.0f) << server.out();
    EXPECT_NEAR(hurt.urgency, 4.0f * hurt.weight, 1e-4f) << server.out();
    // Treated, it is no patient any more: the urgency drops to 0 and stays there. (While it treats
    // itself, each use of the pack takes 5 charges and they come back by one a step: an evaluation
    // that finds fewer than 2 left sees no weapon to treat with, and the urgency is 0 till the next.)
    int zeros = 0;
    for (int second = 0; second < 240 && zeros < 5; ++second) {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        zeros = info().urgency == 0.0f ? zeros + 1 : 0;
    }
    EXPECT_EQ(zeros, 5) << server.out();

    // The shooter's client saw the bot's soldier, its only other soldier, lose 40 and rise back.
    const std::vector<korrin_test::ClientLine> lines = shooter.stop();
    ASSERT_EQ(lines.size(), 1u);
    std::istringstream health(lines[0].field("soldierhealth"));
    unsigned id = 0;
    std::string list;
    ASSERT_TRUE(health >> id >> list) << lines[0].text;
    std::vector<long> hitPoints;
    std::istringstream items(list);
    for (std::string item; std::getline(items, item, ',');) hitPoints.push_back(std::stol(item));
    ASSERT_GE(hitPoints.size(), 3u) << lines[0].text;
    EXPECT_EQ(hitPoints[0], 100) << lines[0].text;
    EXPECT_EQ(hitPoints[1], 60) << lines[0].text;
    EXPECT_TRUE(std::is_sorted(hitPoints.begin() + 1, hitPoints.end())) << lines[0].text;
    EXPECT_GE(hitPoints.back(), 95) << lines[0].text;
    EXPECT_LE(hitPoints.back(), 96) << lines[0].text;
    server.send("quit\n");
    EXPECT_EQ(server.waitForExit(), 1) << server.err();
    const std::string reports = server.out() + server.err();
    for (const char* report : {"cannot interpret", "No adequate weapon!", "Stupid weapon is NULL.", "not player inputs",
                               "ASSERT", "STREAM_ERROR"})
        EXPECT_FALSE(contains(reports, report)) << report << "\n" << reports;
}
