// A soldier bot fights on the play harness: on the sample's co-operative game, a bot of the second
// side shoots a client's soldier that stands in front of it, and the client is told of every hit,
// its fall in hit points, its death and who killed it; with a rifle the bots count as an indirect
// weapon, the bot never fires; two bots shoot two soldiers standing side by side.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Engine/WorldObject/IPlayer.h"
#include "RERiruVodOrez/ClientReport.h"
#include "RERiruVodOrez/Players/QVPlayer.h"
#include "REZudizUruruz/RuleHelpers.h"
#include "RERiruVodOrez/ServerProcess.h"
#include "tools/playharness/PlayServer.h"

namespace fire_program {

namespace fs = std::filesystem;
using korrin::test::contains;
using korrin::test::readFile;
using korrin_test::ClientLine;
using korrin_test::kTinyLevelCheck;
using korrin_test::PlayServer;
using korrin_test::replaceInFile;

// The second side's spawn point, facing along +z, and the first side's two, 40 m in front of it on
// open ground.
constexpr const char* kBotPoint = "224/6.99140625/264";
constexpr const char* kClientPoint = "224/7.2/304";

// The co-operative copy with a single bot, which the team ratio puts on the second side; the first
// side spawns 40 m in front of the bot's point. `indirect` marks the rifle as a weapon fired over
// cover.
void prepareRange(const fs::path& dir, bool indirect) {
    korrin_test::playWithBots(dir, "game.serverAlliedTeamRatio 3", 1);
    const fs::path objects = dir / "korrin/levels/Tiny/StaticObjects.con";
    const std::string facing = std::string(kClientPoint) + "\nObject.rotation 180/0/0";
    replaceInFile(objects, "244/7.03125/236", facing);
    replaceInFile(objects, "248/7.03125/232", facing);
    ASSERT_TRUE(contains(readFile(objects), kBotPoint));
    if (indirect)
        replaceInFile(dir / "objects/Soldiers/ai/Kits.con", "weaponTemplate.weaponFire PIFire\n",
                      "weaponTemplate.weaponFire PIFire\nweaponTemplate.indirect 1\n");
}

// The hit points the server took off by each bullet that hit ("Damage (projectileVsObject)= <d> ").
std::vector<float> bulletDamages(const std::string& out) {
    std::vector<float> damages;
    const std::string key = "Damage (projectileVsObject)= ";
    for (size_t at = out.find(key); at != std::string::npos; at = out.find(key, at + 1))
        damages.push_back(std::stof(out.substr(at + key.size())));
    return damages;
}

struct BotRange {
    explicit BotRange(bool indirect) : server([indirect](const fs::path& dir) { prepareRange(dir, indirect); }) {}

    // The client joined the first side and its soldier stands; false (with the output) otherwise.
    bool start() {
        if (!server.started()) return false;
        server.send("game.setMinNrOfPlayers 0\ngame.debugDamage 1\necho [minimum]\n");
        if (!server.waitForOutput("[minimum]") || !server.waitForOutput(" named RifleBullet\n") ||
            !server.waitForOutput("\nSTREAM_DEBUG: Successfully initialized AI"))
            return false;
        bullet = korrin_test::templateIdOf(server.out(), "RifleBullet");
        target =
            &server.join("--team 1 --spawn-group 1 --kit 1 --name Target --projectiles " + bullet + " --levelcheck " +
                         kTinyLevelCheck + " --content '" + server.dir().string() + "' --soldier NorthUniform");
        return target->started() && server.waitForOutput("\nSTREAM_DEBUG: entervehicle NorthUniform");
    }

    // Reads the bot's side and active behaviour four times a second until the target's soldier dies or
    // `seconds` have passed; the time is lengthened while the bot still lands hits.
    void watch(double seconds) {
        double until = server.seconds() + seconds;
        const double limit = server.seconds() + 240.0;
        size_t hits = 0;
        while (server.seconds() < until && server.seconds() < limit &&
               !contains(server.out(), "\nSTREAM_DEBUG: dead exit")) {
            std::istringstream sideText(korrin_test::askServer(server, "AI.getBotSide 0", asked));
            if (int s = 0; sideText >> s) side = s;
            std::istringstream activeText(korrin_test::askServer(server, "AI.getActiveBehaviour 0", asked));
            if (int a = -1; activeText >> a) {
                behaviours.insert(a);
                lastBehaviour = a;
            }
            const size_t now = bulletDamages(server.out()).size();
            if (now > hits) until = std::max(until, server.seconds() + 20.0);
            hits = now;
            server.run(0.25);
        }
    }

    // The clients' reports, in client order.
    std::vector<ClientLine> stopTarget() { return korrin_test::clientLines(target->stop()); }

    PlayServer server;
    std::string bullet;
    korrin_test::PlayClients* target = nullptr;
    int asked = 0, side = 0;
    std::set<int> behaviours;  // every active behaviour read of the bot
    int lastBehaviour = -1;
};

constexpr int kFireBehaviour = 4;  // the soldiers' Fire behaviour

// The co-operative copy with two bots, both on the second side (the first side's share of the
// team ratio is 0), a second point of that side 3 m beside its own and the first side's two points
// 3 m apart 40 m in front of them. Both bot points are turned by 4.29 degrees towards +x, so that
// each bot stands facing the soldier 3 m to the right of the one straight ahead of it: the soldier
// nearest to both bots is the one the bot at 224 does not face.
void prepareTwoOnTwo(const fs::path& dir) {
    korrin_test::playWithBots(dir, "game.serverAxisTeamRatio 0", 2);
    const fs::path objects = dir / "korrin/levels/Tiny/StaticObjects.con";
    replaceInFile(objects, "244/7.03125/236", std::string(kClientPoint) + "\nObject.rotation 180/0/0");
    replaceInFile(objects, "248/7.03125/232", "227/7.2/304\nObject.rotation 180/0/0");
    const std::string botPoint = std::string("Object.absolutePosition ") + kBotPoint;
    const std::string turned = "\nObject.rotation 4.29/0/0";
    replaceInFile(
        objects, botPoint,
        botPoint + turned + "\nObject.create SpawnPointBase2\nObject.absolutePosition 221/6.99140625/264" + turned);
}

// The bot spots the standing soldier 40 m in front of it, fires its rifle at him and kills him: the
// client counts the bullets, is told of each hit with the bullet's share of 100 hit points as its
// intensity (at most three quarters), reads its hit points falling to 0 and is told of its death,
// killed by the bot's player; at least half of the bot's bullets hit.
TEST(FireProgram, ASoldierBotShootsAStandingEnemyDead) {
    BotRange range(false);
    ASSERT_TRUE(range.start()) << range.server.out() << range.server.err();
    PlayServer& server = range.server;
    range.watch(60.0);
    EXPECT_EQ(range.side, 2) << server.out();
    EXPECT_TRUE(range.behaviours.count(kFireBehaviour)) << server.out();
    server.run(0.5);
    const ClientLine line = range.stopTarget().at(0);
    const std::string out = server.out();
    ASSERT_TRUE(contains(out, "\nSTREAM_DEBUG: dead exit")) << out << line.text;
    // The client counts the rifle's bullets as projectiles. A bullet that hits 40 m away flies a
    // tenth of a second, and most go untold (one of three told is usual, none now and then).
    const std::map<int, int> shots = line.counts("shots");
    EXPECT_NE(shots.find(std::stoi(range.bullet)), shots.end()) << line.text;
    // Each hit the server dealt reached the client as one hit of its intensity.
    const std::vector<float> damages = bulletDamages(out.substr(0, out.find("\nSTREAM_DEBUG: dead exit")));
    ASSERT_FALSE(damages.empty()) << out;
    // The bot's aim at a soldier standing in the open 40 m away: at least half of the bullets its
    // player fired (the game's count) hit him.
    int fired = 0;
    vosk::qv::rules::forEachPlayer([&](vosk::zarn::world::IPlayer& player, vosk::qv::QVPlayer& record) {
        if (player.getIsAIPlayer())
            for (const auto& [templateId, count] : record.getTotBulletsFired()) fired += count;
    });
    std::printf("the bot fired %d bullets, %zu hit\n", fired, damages.size());
    EXPECT_GE(2 * int(damages.size()), fired) << out;
    std::vector<int> expected, told;
    for (float damage : damages) expected.push_back(int(255.0f * std::min(damage / 100.0f, 0.75f)));
    std::istringstream items(line.field("hits"));
    for (std::string item; items >> item;) told.push_back(std::atoi(item.c_str() + item.find(':') + 1));
    EXPECT_EQ(told, expected) << line.text;
    // The hit points fell to death.
    const std::string soldier = line.field("soldier");
    EXPECT_TRUE(contains(soldier, " dead ")) << line.text;
    std::vector<int> health;
    {
        std::istringstream points(soldier.substr(soldier.find(" health ") + 8));
        for (std::string item; std::getline(points, item, ',');) health.push_back(std::stoi(item));
    }
    ASSERT_GE(health.size(), 2u) << line.text;
    EXPECT_EQ(health.front(), 100) << line.text;
    EXPECT_EQ(health.back(), 0) << line.text;
    EXPECT_TRUE(std::is_sorted(health.rbegin(), health.rend())) << line.text;
    // Told of the kill with the rifle by the bot's player (the bots' players count down from 255),
    // then of its own death by an enemy.
    int own = -1;
    {
        std::istringstream players(line.field("players"));
        for (std::string item; players >> item;)
            if (item.size() > 4 && item.compare(item.size() - 4, 4, ":own") == 0)
                own = std::atoi(item.c_str() + item.find(':') + 1);
    }
    ASSERT_GE(own, 0) << line.text;
    const std::string scores = " " + line.field("scores") + " ";
    const std::string kill = " 3:255:" + std::to_string(own) + ":" + korrin_test::templateIdOf(out, "Rifle") + " ";
    const std::string death = " 5:" + std::to_string(own) + " ";
    ASSERT_TRUE(contains(scores, kill)) << line.text;
    ASSERT_TRUE(contains(scores, death)) << line.text;
    EXPECT_LT(scores.find(kill), scores.find(death)) << line.text;
    for (const char* report : {"Bot equipment missing", "ASSERT", "unknown activation Id", "pPCObject"})
        EXPECT_FALSE(contains(out + server.err(), report)) << report << out;
}

// The bots' weapon choice leaves out weapons fired over cover: with the rifle marked so, the bot
// has nothing to fire at the soldier with, fires no bullet in a minute, the client lives and the
// fire behaviour gives the soldier up.
TEST(FireProgram, ABotWithOnlyAnIndirectWeaponDoesNotFire) {
    BotRange range(true);
    ASSERT_TRUE(range.start()) << range.server.out() << range.server.err();
    PlayServer& server = range.server;
    range.watch(60.0);
    EXPECT_EQ(range.side, 2) << server.out();
    const std::string out = server.out();
    EXPECT_FALSE(contains(out, "\nSTREAM_DEBUG: dead exit")) << out;
    EXPECT_TRUE(bulletDamages(out).empty()) << out;
    const ClientLine line = range.stopTarget().at(0);
    const std::map<int, int> shots = line.counts("shots");
    const auto fired = shots.find(std::stoi(range.bullet));
    EXPECT_TRUE(fired == shots.end() || fired->second == 0) << line.text;
    EXPECT_EQ(line.field("hits"), "") << line.text;
    EXPECT_TRUE(contains(line.field("soldier"), " alive ")) << line.text;
    // The fire behaviour may take over until its plan generator finds no weapon; then it passes the
    // soldier over.
    EXPECT_NE(range.lastBehaviour, kFireBehaviour) << out;
}

// Two bots against two soldiers standing 3 m apart 40 m in front of them, each bot's body facing a
// soldier: each bot takes one of them and turns its view to him while its body, turned only to
// within a few degrees, may still face the other; the bots' shots leave along their views, so they
// aim by their views and shoot both soldiers dead, each killed by a bot's player.
TEST(FireProgram, TwoBotsShootTwoStandingEnemiesDead) {
    PlayServer server(prepareTwoOnTwo);
    ASSERT_TRUE(server.started()) << server.out() << server.err();
    server.send("game.setMinNrOfPlayers 0\necho [minimum]\n");
    ASSERT_TRUE(server.waitForOutput("[minimum]")) << server.out();
    ASSERT_TRUE(server.waitForOutput(" named RifleBullet\n")) << server.out();
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_DEBUG: Successfully initialized AI")) << server.out();
    korrin_test::PlayClients& targets =
        server.join("--clients 2 --team 1 --spawn-group 1 --kit 1 --name Target --levelcheck " +
                    std::string(kTinyLevelCheck) + " --content '" + server.dir().string() + "' --soldier NorthUniform");
    ASSERT_TRUE(targets.started()) << server.out();
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_DEBUG: entervehicle NorthUniform", 2)) << server.out();
    EXPECT_TRUE(server.waitForOutput("\nSTREAM_DEBUG: dead exit", 2, 60)) << server.out();
    // A second for the last deaths' records to reach the clients.
    server.run(1.0);
    int asked = 0;
    for (const char* bot : {"0", "1"}) {
        std::istringstream answer(korrin_test::askServer(server, std::string("AI.getBotSide ") + bot, asked));
        int side = 0;
        answer >> side;
        EXPECT_EQ(side, 2) << bot;
    }
    const std::vector<ClientLine> lines = korrin_test::clientLines(targets.stop());
    ASSERT_EQ(lines.size(), 2u) << lines.at(0).text;
    for (const ClientLine& line : lines) {
        EXPECT_TRUE(contains(line.field("soldier"), " dead ")) << line.text;
        // Killed by a bot's player (the bots' players count down from 255).
        const std::string kills = " " + line.field("kills") + " ";
        EXPECT_TRUE(contains(kills, " 255>") || contains(kills, " 254>")) << line.text;
    }
    const std::string out = server.out();
    for (const char* report : {"Bot equipment missing", "ASSERT", "unknown activation Id", "pPCObject"})
        EXPECT_FALSE(contains(out + server.err(), report)) << report << out;
}

}  // namespace fire_program
