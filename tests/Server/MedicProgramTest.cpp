// A medic bot treating itself on the play harness: the sample's co-operative game with one bot,
// which spawns with its team's medic kit, hurt by a test client's shot.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "RERiruVodOrez/ClientReport.h"
#include "RERiruVodOrez/ServerProcess.h"
#include "tools/playharness/PlayServer.h"

namespace medic_program {

namespace fs = std::filesystem;
using korrin::test::contains;
using korrin_test::PlayClients;
using korrin_test::PlayServer;
using korrin_test::replaceInFile;

// The co-operative copy with one bot, no jeep by the base and no boat crew by the lake; the bots'
// kit, the first kit type, is each team's medic kit (its rifle and the medic's pack). The game
// starts a second after the level is loaded, and a player who asks to spawn enters within a second.
void oneMedicBot(const fs::path& dir) {
    korrin::test::quickRounds(dir);
    replaceInFile(dir / "mods/KORRIN/Settings/ServerSettings.con", "game.serverGamePlayMode GPM_CQ",
                  "game.serverGamePlayMode GPM_COOP");
    replaceInFile(dir / "korrin/Game/AIDefault.con", "aiSettings.setMaxNBots 8", "aiSettings.setMaxNBots 1");
    replaceInFile(dir / "korrin/levels/Tiny/coop.con", "Game.setKit 1 Scout NorthAssaultKit\n",
                  "Game.setKit 1 Scout NorthMedicKit\n");
    replaceInFile(dir / "korrin/levels/Tiny/coop.con", "Game.setKit 2 Scout SouthAssaultKit\n",
                  "Game.setKit 2 Scout SouthMedicKit\n");
    korrin_test::removeJeepSpawner(dir);
    korrin_test::removeBoatCrew(dir);
}

// What the sample's soldiers heal at each use of the pack: a friend by 0.2 hit points, themselves by 0.1.
constexpr const char* kSampleHealing = "ObjectTemplate.healFactor 0.2\nObjectTemplate.selfHealFactor 0.1\n";

using Spot = korrin_test::ConsolePlace;
using korrin_test::placeIn;

// The two numbers of "AI.getBehaviourInfo": the bot's urgency of the behaviour and its weight.
struct UrgencyInfo {
    float urgency = -1.0f, weight = -1.0f;
};

// Whole hit points in turn, from a client's "<hp>,<hp>,..." list.
std::vector<long> hitPointsIn(const std::string& list) {
    std::vector<long> out;
    std::istringstream items(list);
    for (std::string item; std::getline(items, item, ',');) out.push_back(std::atol(item.c_str()));
    return out;
}

// The copy served with its one bot (bot 0) living, which stays where it stands: it neither fires,
// takes cover, goes after an enemy its side knows of nor changes its place.
struct MedicGame {
    // What a soldier's use of the pack heals a friend and himself by.
    MedicGame(const std::string& healFactor, const std::string& selfHealFactor)
        : server([&](const fs::path& dir) {
              oneMedicBot(dir);
              replaceInFile(dir / "objects/Soldiers/Soldiers.con", kSampleHealing,
                            "ObjectTemplate.healFactor " + healFactor + "\nObjectTemplate.selfHealFactor " +
                                selfHealFactor + "\n",
                            2);
          }),
          type(server) {}
    // The level is loaded and the bot made: its side is known.
    bool loaded() {
        if (!server.started()) return false;
        server.send(
            "game.debugDamage 1\naiSettings.activeBehaviourModifiers Personality\n"
            "aiSettings.setBehaviourModifier Fire 0\naiSettings.setBehaviourModifier TakeCover 0\n"
            "aiSettings.setBehaviourModifier Roam 0\naiSettings.setBehaviourModifier Change 0\n"
            "aiSettings.setBehaviourModifier Avoid 0\n");
        if (!server.waitForOutput(" named SouthUniform\n")) return false;
        for (int tick = 0; tick < 240; ++tick) {
            std::istringstream sides(type("AI.getBotSide 0"));
            if (sides >> side && (side == 1 || side == 2)) {
                // A player who joins waits for a wave to close and the next to come: the game keeps a
                // wave open 5 s, here 1 s.
                korrin::test::quickWaves(server);
                return true;
            }
            server.run(0.25);
        }
        return false;
    }
    // The bot's soldier lives and has settled on the ground after its spawn: it stands where it
    // stood a quarter of a second before (within 2 minutes; at most 2 seconds of settling).
    bool botLives() {
        for (int tick = 0; tick < 480; ++tick) {
            Spot at = bot();
            if (at.found && (at.x != 0.0f || at.z != 0.0f)) {
                for (int settling = 0; settling < 8; ++settling) {
                    server.run(0.25);
                    const Spot now = bot();
                    if (now.found && std::fabs(now.x - at.x) < 0.01f && std::fabs(now.y - at.y) < 0.01f &&
                        std::fabs(now.z - at.z) < 0.01f)
                        break;
                    at = now;
                }
                return true;
            }
            server.run(0.25);
        }
        return false;
    }
    UrgencyInfo info() {
        UrgencyInfo i;
        std::istringstream in(type("AI.getBehaviourInfo 10 0"));
        in >> i.urgency >> i.weight;
        return i;
    }
    int active() {
        int behaviour = -2;
        std::istringstream(type("AI.getActiveBehaviour 0")) >> behaviour;
        return behaviour;
    }
    Spot bot() { return placeIn(type("AI.getBotPosition 0")); }
    std::string uniform(int team) const { return team == 1 ? "NorthUniform" : "SouthUniform"; }
    // A client's options: of the team, spawned in its base with its first kit, reading its own
    // soldier and the others' as the sample's soldier templates, sending `requests`.
    std::string client(int team, const std::string& name, const std::string& requests) {
        const std::string out = server.out();
        return "--team " + std::to_string(team) + " --spawn-group " + std::to_string(team) + " --kit 1 --levelcheck " +
               korrin_test::kTinyLevelCheck + " --name " + name + " --content '" + server.dir().string() +
               "' --soldier " + uniform(team) + " --soldiers " + korrin_test::templateIdOf(out, "NorthUniform") +
               ":NorthUniform," + korrin_test::templateIdOf(out, "SouthUniform") + ":SouthUniform" + requests;
    }
    // Waits until the soldier lives (within a minute).
    bool lives(const std::string& soldier) {
        for (int tick = 0; tick < 240; ++tick) {
            if (placeIn(type("Object.active " + soldier + "\nObject.absolutePosition")).found) return true;
            server.run(0.25);
        }
        return false;
    }
    // Waits until the client's soldier lives; puts it at the place, turned to the yaw (degrees), and
    // returns once the server has done so.
    bool place(const std::string& soldier, const Spot& at, float yaw) {
        const bool living = lives(soldier);
        std::ostringstream line;
        line << "Object.active " << soldier << "\nObject.absolutePosition " << at.x << "/" << at.y << "/" << at.z
             << "\nObject.rotation " << yaw << "/0/0";
        type(line.str());
        return living;
    }
    // The file a shooter's client waits for before it fires (see shooterRequests).
    fs::path placedFile() const { return server.dir() / "placed"; }
    // Tells the shooter's client that the scene is set.
    void scenePlaced() const { std::ofstream(placedFile()) << "placed\n"; }
    // The shooter's requests: once its soldier lives and the test has set the scene, one short burst.
    std::string shooterRequests() const {
        return " --send 0:wait-alive:own --send '0:wait-file:" + placedFile().string() +
               "' --send 0:input:c_PIFire=1:0.1";
    }
    // The medic support's urgency stays 0 for 5 seconds in a row (within 4 minutes). While the bot
    // treats, each use of the pack takes 5 charges and they come back by one a step: an evaluation
    // that finds fewer than 2 left sees no weapon to treat with, and the urgency is 0 till the next.
    bool noPatientAnyMore() {
        const double limit = server.seconds() + 240.0;
        std::optional<double> firstZero;
        while (server.seconds() < limit) {
            server.run(0.25);
            const double at = server.seconds();
            if (info().urgency != 0.0f) {
                firstZero.reset();
                continue;
            }
            if (!firstZero) firstZero = at;
            if (at - *firstZero >= 5.0) return true;
        }
        return false;
    }
    void quit() {
        server.send("quit\n");
        EXPECT_EQ(server.waitForExit(), 0) << server.err();
        const std::string reports = server.out() + server.err();
        for (const char* report : {"cannot interpret", "No adequate weapon!", "Stupid weapon is NULL.",
                                   "not player inputs", "ASSERT", "STREAM_ERROR"})
            EXPECT_FALSE(contains(reports, report)) << report << "\n" << reports;
    }

    PlayServer server;
    korrin::test::Typist type;
    int side = 0;
};

// Hit points in turn that fell from 100 to 60 by the one hit and then only rose.
void expectHitAndRising(const std::vector<long>& hitPoints, const std::string& text) {
    ASSERT_GE(hitPoints.size(), 3u) << text;
    EXPECT_EQ(hitPoints[0], 100) << text;
    EXPECT_EQ(hitPoints[1], 60) << text;
    EXPECT_TRUE(std::is_sorted(hitPoints.begin() + 1, hitPoints.end())) << text;
}

// The bot's medic support weighs nothing while it is whole. A client's shot takes 40 of its soldier's
// 100 hit points: the bot is its own patient, its medic support's urgency is 4 times the weight,
// it turns to it and uses its pack on itself, the client sees its soldier's hit points rise until
// it is whole enough (95) to be no patient any more, and the urgency is 0 again. Each use of the
// pack heals the medic by 0.5 (the sample's 0.1 would make the treatment last five times as long),
// so stopping at most one use late shows as 96 at most.
TEST(MedicProgram, AMedicBotHurtByAClientsShotTreatsItselfUntilItIsNoPatient) {
    MedicGame medic("0.2", "0.5");
    ASSERT_TRUE(medic.loaded()) << medic.server.out() << medic.server.err();
    PlayServer& server = medic.server;
    // The shooter, of the other side, joins as the bot spawns; it fires once the test has placed it.
    const int enemy = 3 - medic.side;
    PlayClients& shooter = medic.server.join(medic.client(enemy, "Shooter", medic.shooterRequests()));
    ASSERT_TRUE(shooter.started()) << shooter.error();
    ASSERT_TRUE(medic.botLives()) << server.out();
    // The medic's pack makes the support one of its behaviours; unhurt, it has no patient.
    EXPECT_TRUE(contains(medic.type("AI.getBotBehaviourList 0"), "10 MedicSupport")) << server.out();
    EXPECT_EQ(medic.info().urgency, 0.0f) << server.out();

    // The shooter 10 east of the bot, facing it.
    Spot at = medic.bot();
    at.x += 10.0f;
    at.y += 0.2f;
    ASSERT_TRUE(medic.place("Shooter0" + medic.uniform(enemy), at, -90.0f)) << server.out();
    medic.scenePlaced();
    ASSERT_TRUE(server.waitForOutput("Damage (projectileVsObject)", 1, 30)) << server.out();

    // Hurt, the bot is its own patient at once: 4 times the weight, and the support takes over.
    UrgencyInfo hurt;
    int behaviour = -2;
    for (int tick = 0; tick < 40 && !(hurt.urgency > 0.0f && behaviour == 10); ++tick) {
        hurt = medic.info();
        behaviour = medic.active();
        if (!(hurt.urgency > 0.0f && behaviour == 10)) server.run(0.25);
    }
    EXPECT_EQ(behaviour, 10) << server.out();
    EXPECT_GT(hurt.weight, 0.0f) << server.out();
    EXPECT_NEAR(hurt.urgency, 4.0f * hurt.weight, 1e-4f) << server.out();
    EXPECT_TRUE(medic.noPatientAnyMore()) << server.out();

    // The shooter's client saw the bot's soldier, its only other soldier, lose 40 and rise back.
    const std::vector<korrin_test::ClientLine> lines = korrin_test::clientLines(shooter.stop());
    ASSERT_EQ(lines.size(), 1u);
    std::istringstream health(lines[0].field("soldierhealth"));
    unsigned id = 0;
    std::string list;
    ASSERT_TRUE(health >> id >> list) << lines[0].text;
    const std::vector<long> hitPoints = hitPointsIn(list);
    expectHitAndRising(hitPoints, lines[0].text);
    // Treating himself, he stops as soon as he is no patient.
    EXPECT_GE(hitPoints.back(), 95) << lines[0].text;
    EXPECT_LE(hitPoints.back(), 96) << lines[0].text;
    medic.quit();
}

// A friend 8 from the medic bot, a client of its side, is hurt by the shot of a client of the other
// side: the bot takes up its medic support, walks up to him, keeps looking at him and using its pack
// on him, and his client sees his hit points rise until he is no patient any more. Each use of the
// pack heals 0.5 (the sample's 0.2 would make the treatment last two and a half times as long).
TEST(MedicProgram, AMedicBotWalksUpToAFriendHurtByAShotAndTreatsHim) {
    MedicGame medic("0.5", "0.1");
    ASSERT_TRUE(medic.loaded()) << medic.server.out() << medic.server.err();
    PlayServer& server = medic.server;
    // The round would start anew once the second player, the minimum, has joined, and every
    // soldier would spawn again: with no minimum it plays on as the friend and the shooter join.
    // The shooter fires once the test has placed both.
    medic.type("game.setMinNrOfPlayers 0");
    // Once the bot lives, the commanders stop: a commander's map gives each record the heat it
    // adds there, and the friend, a client's soldier whose unit strengths the AI has not
    // refreshed, would add none, so the medic would not weigh him.
    ASSERT_TRUE(medic.botLives()) << server.out();
    medic.type("AI.saiEnable 0");
    const int enemy = 3 - medic.side;
    const std::string friendSoldier = "Patient0" + medic.uniform(medic.side);
    const std::string shooterSoldier = "Shooter0" + medic.uniform(enemy);
    PlayClients& patient = medic.server.join(medic.client(medic.side, "Patient", ""));
    ASSERT_TRUE(patient.started()) << patient.error();
    PlayClients& shooter = medic.server.join(medic.client(enemy, "Shooter", medic.shooterRequests()));
    ASSERT_TRUE(shooter.started()) << shooter.error();
    ASSERT_TRUE(medic.lives(shooterSoldier)) << server.out();
    ASSERT_TRUE(medic.lives(friendSoldier)) << server.out();
    ASSERT_TRUE(medic.botLives()) << server.out();
    const Spot start = medic.bot();
    // The friend 8 north of the bot, the shooter 10 east of him, facing him: the line of fire passes
    // the bot 8 off.
    Spot friendAt = start;
    friendAt.z += 8.0f;
    friendAt.y += 0.2f;
    ASSERT_TRUE(medic.place(friendSoldier, friendAt, 0.0f)) << server.out();
    Spot at = friendAt;
    at.x += 10.0f;
    ASSERT_TRUE(medic.place(shooterSoldier, at, -90.0f)) << server.out();
    medic.scenePlaced();
    ASSERT_TRUE(server.waitForOutput("Damage (projectileVsObject)", 1, 30)) << server.out();

    int behaviour = -2;
    for (int tick = 0; tick < 40 && behaviour != 10; ++tick) {
        behaviour = medic.active();
        if (behaviour != 10) server.run(0.25);
    }
    EXPECT_EQ(behaviour, 10) << server.out();
    // It comes within the pack's reach of him (0.9 of its range beyond his size).
    float nearest = 8.0f;
    for (int second = 0; second < 60 && nearest > 4.0f; ++second) {
        server.run(1);
        const Spot now = medic.bot();
        if (now.found) nearest = std::min(nearest, std::hypot(now.x - friendAt.x, now.z - friendAt.z));
    }
    EXPECT_LT(nearest, 4.0f) << server.out();
    EXPECT_TRUE(medic.noPatientAnyMore()) << server.out();

    // The friend's client read his soldier's hit points fall by the one hit and rise back.
    const std::vector<korrin_test::ClientLine> lines = korrin_test::clientLines(patient.stop());
    ASSERT_EQ(lines.size(), 1u);
    const std::string soldier = lines[0].field("soldier");
    const size_t health = soldier.find(" health ");
    ASSERT_NE(health, std::string::npos) << lines[0].text;
    expectHitAndRising(hitPointsIn(soldier.substr(health + 8)), lines[0].text);
    // His hit points now (the list holds the first changes only).
    unsigned id = 0;
    float x = 0, y = 0, z = 0;
    int now = -1;
    ASSERT_EQ(std::sscanf(soldier.c_str(), "%u %f/%f/%f hp%d", &id, &x, &y, &z, &now), 5) << lines[0].text;
    EXPECT_GE(now, 95) << lines[0].text;
    shooter.stop();
    medic.quit();
}

}  // namespace medic_program
