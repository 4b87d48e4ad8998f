// Bots under fire on the play harness: a client's soldier fires just past a soldier bot of the other
// side by the sample's hut (the second side's base is some 35 away, within the reach at which bots
// hear a shooter), the bot's take-cover behaviour rates the danger and wins its decision, and the
// bot walks to the hut's doorway that faces the danger.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "RERiruVodOrez/ClientReport.h"
#include "RERiruVodOrez/ServerProcess.h"
#include "tools/playharness/PlayServer.h"

namespace take_cover_program {

namespace fs = std::filesystem;
using korrin::test::contains;
using korrin_test::PlayServer;

// The copy's server settings switched to the co-operative mode with quick rounds and spawns, the
// jeep spawner taken out (a bot by the hut would rather get into the jeep than take cover), no
// strategy for the commanders (an order to the hill, some 68 m off, outweighs taking cover), and one
// bot a side: the side's other bots stand where they spawned, between the bot on its way to cover
// and the shooter behind it, and hide it from him before it gets there.
void cooperative(const fs::path& dir) {
    korrin_test::replaceInFile(dir / "mods" / "KORRIN" / "Settings" / "ServerSettings.con",
                               "game.serverGamePlayMode GPM_CQ", "game.serverGamePlayMode GPM_COOP");
    korrin::test::quickRounds(dir);
    korrin_test::removeJeepSpawner(dir);
    korrin_test::withoutCommandersStrategies(dir);
    korrin_test::replaceInFile(dir / "korrin/Game/AIDefault.con", "aiSettings.setMaxNBots 8",
                               "aiSettings.setMaxNBots 2");
}

using Place = korrin_test::ConsolePlace;
using korrin_test::placeIn;

float distance(const Place& a, const Place& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// The answers to the three questions of a bot: its place, its urgency of taking cover and its
// active behaviour, read together; false without an answer.
bool lookAtBot(korrin::test::Typist& type, const std::vector<std::string>& questions, Place& p, float& urgency,
               int& active) {
    const std::vector<std::string> answers = type.answers(questions);
    if (answers.size() != questions.size()) return false;
    p = placeIn(answers[0]);
    std::istringstream info(answers[1]), chosen(answers[2]);
    active = -1;
    info >> urgency;
    chosen >> active;
    return p.found;
}

TEST(TakeCoverProgram, ASoldierBotUnderFireByTheHutRatesTakingCoverAndTakesItUp) {
    PlayServer server(cooperative);
    ASSERT_TRUE(server.started()) << server.out() << server.err();
    // The sample's bots carry rifles, and go after the enemy soldiers their side knows of; weighed 0,
    // neither firing back nor roaming wins over taking cover.
    server.send(
        "aiSettings.activeBehaviourModifiers Personality\naiSettings.setBehaviourModifier Fire 0\n"
        "aiSettings.setBehaviourModifier Roam 0\n");
    // The shooter is of the second side. Its rifle's 90 rounds last some 10 s, so it starts firing
    // only once the test has placed it and seen that the bot rates no danger yet (the file below):
    // the bot rates the danger once he fires.
    const fs::path fire = server.dir() / "fire";
    korrin_test::PlayClients& shooter =
        server.join(std::string("--team 2 --spawn-group 2 --kit 1 --levelcheck ") + korrin_test::kTinyLevelCheck +
                    " --name Shooter --send 0:wait-alive:own --send '0:wait-file:" + fire.string() +
                    "' --send 0:input:c_PIFire=1:20");
    ASSERT_TRUE(shooter.started()) << shooter.error();
    // A bot of the first side that lives, by its base with the hut at (256, 244).
    int asked = 0;
    const Place hut{256.0f, 0.0f, 244.0f, true};
    int bot = -1;
    Place at;
    // Of the first side's bots by the base, the one farthest from the hut, so that it has a way to
    // go: the soldiers run, and a bot may have come near the hut meanwhile.
    // Every bot's side and place are read together, in a frame or two.
    korrin::test::Typist type(server);
    std::vector<std::string> sidesAndPlaces;
    for (int id = 0; id < 8; ++id) {
        sidesAndPlaces.push_back("AI.getBotSide " + std::to_string(id));
        sidesAndPlaces.push_back("AI.getBotPosition " + std::to_string(id));
    }
    const auto pickTheFarthest = [&] {
        bot = -1;
        at = Place();
        const std::vector<std::string> answers = type.answers(sidesAndPlaces);
        for (int id = 0; id < 8 && answers.size() == sidesAndPlaces.size(); ++id) {
            if (answers[2 * size_t(id)] != "1") continue;
            const Place p = placeIn(answers[2 * size_t(id) + 1]);
            if (p.found && distance(p, hut) < 30.0f && (bot < 0 || distance(p, hut) > distance(at, hut))) {
                bot = id;
                at = p;
            }
        }
    };
    for (int second = 0; second < 60 && bot < 0; ++second) {
        pickTheFarthest();
        if (bot < 0) server.run(1.0);
    }
    ASSERT_GE(bot, 0) << server.out();
    // The shooter's own soldier lives (the second side's bots enter soldiers of its kind too).
    bool shooterLives = false;
    for (int tick = 0; tick < 240 && !shooterLives; ++tick) {
        std::istringstream at(
            korrin_test::askServer(server, "Object.active Shooter0SouthUniform\nObject.absolutePosition", asked));
        float x = 0, y = 0, z = 0;
        char slash = 0;
        shooterLives = bool(at >> x >> slash >> y >> slash >> z);
        if (!shooterLives) server.run(0.25);
    }
    ASSERT_TRUE(shooterLives) << server.out();
    // The shooter stands 30 away from the bot, on the far side from the hut, turned to fire just past
    // it (3 beside it at its distance): the shots come near without killing it.
    pickTheFarthest();
    ASSERT_TRUE(at.found) << server.out();
    const float dx = at.x - hut.x, dz = at.z - hut.z;
    const float length = std::max(std::hypot(dx, dz), 0.001f);
    const Place from{at.x + 30.0f * dx / length, at.y + 1.0f, at.z + 30.0f * dz / length, true};
    std::ostringstream place;
    place << "Object.active Shooter0SouthUniform\nObject.absolutePosition " << from.x << "/" << from.y << "/" << from.z
          << "\nObject.rotation " << (std::atan2(-dx, -dz) + std::atan2(3.0f, 30.0f)) * 57.29578f << "/0/0";
    server.send(place.str() + "\n");
    // Under fire the bot rates taking cover and takes it up. Its soldier runs, and may be half way
    // to its cover when the behaviour is read: it sets off from where it stood before that. Its
    // place, urgency and behaviour are read together, a few times a second: a bot that takes cover
    // a few metres away is there within a second or two, and may stand idle there from then on.
    const std::string id = std::to_string(bot);
    const std::vector<std::string> questions = {"AI.getBotPosition " + id, "AI.getBehaviourInfo 8 " + id,
                                                "AI.getActiveBehaviour " + id};
    float urgency = 0.0f;
    int active = -1;
    // The bot's place, and its urgency and behaviour read with it; false without an answer.
    const auto look = [&](Place& p) { return lookAtBot(type, questions, p, urgency, active); };
    Place start;
    ASSERT_TRUE(look(start)) << server.out();
    // Placed, seen, not yet fired at: the bot rates no danger. The shooter fires from its next pass on.
    EXPECT_EQ(urgency, 0.0f) << server.out();
    EXPECT_NE(active, 8) << server.out();
    std::ofstream(fire) << "fire\n";
    std::string trace = "bot " + std::to_string(bot) + " picked " + std::to_string(distance(at, hut)) +
                        " from the hut\n";  // then its places, urgencies of taking cover and behaviours
    Place lastTraced;
    int lastActive = -2;
    const auto traced = [&](const Place& p) {  // when it has moved or changed its behaviour
        if (active == lastActive && distance(p, lastTraced) < 0.3f) return;
        lastTraced = p;
        lastActive = active;
        std::ostringstream line;
        line << " " << p.x << "/" << p.z << " " << distance(p, hut) << " from the hut, urgency " << urgency
             << " behaviour " << active << "\n";
        trace += line.str();
    };
    Place seen;  // where it was when first seen taking cover
    for (const double until = server.seconds() + 45.0; server.seconds() < until;) {
        server.run(0.25);
        Place now;
        if (!look(now)) continue;
        traced(now);
        if (urgency > 0.0f && active == 8) {
            seen = now;
            break;
        }
        if (active != 8) start = now;
    }
    trace += "taking cover:\n";
    EXPECT_GT(urgency, 0.0f) << trace << server.out();
    ASSERT_EQ(active, 8) << trace << server.out();
    // It walks to the hut, away from the shooter, while it takes cover, and reaches the doorway: the
    // place it comes nearest the hut at while it takes cover lies within 4 of the hut's middle. (Once
    // there, the hut lies towards the danger, which rules it out as cover, and under fire the bot
    // makes for the lowest ground away from the danger.)
    ASSERT_TRUE(start.found && seen.found) << server.out();
    Place nearest = seen;
    for (const double until = server.seconds() + 40.0; server.seconds() < until && distance(nearest, hut) >= 4.0f;) {
        server.run(0.25);
        Place now;
        ASSERT_TRUE(look(now)) << server.out();
        if (active == 8 && distance(now, hut) < distance(nearest, hut)) nearest = now;
        traced(now);
    }
    EXPECT_GT(distance(nearest, start), 3.0f) << trace << server.out();
    EXPECT_LT(distance(nearest, hut), 4.0f)
        << nearest.x << "/" << nearest.z << " from " << start.x << "/" << start.z << "\n"
        << trace;
    EXPECT_GT(distance(nearest, from), distance(start, from) + 3.0f) << nearest.x << "/" << nearest.z << "\n" << trace;
    shooter.stop();
    server.send("quit\n");
    EXPECT_EQ(server.waitForExit(), 0) << server.err();
    EXPECT_FALSE(contains(server.out(), "STREAM_ERROR")) << server.out();
    EXPECT_FALSE(contains(server.out(), "AIBotBehaviour/BBTakeCoverInfantry")) << server.out();
    // The soldier's plan of taking cover is built: his record has what it needs.
    for (const char* missing : {"No info", "No control info", "No mobile", "No physical plugin", "No cover plugin"})
        EXPECT_FALSE(contains(server.out(), std::string("STREAM_DEBUG: ") + missing + "\n")) << missing;
}

}  // namespace take_cover_program
