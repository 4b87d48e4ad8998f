// A soldier bot getting out of the way of a jeep a client drives at it, on the play harness: a
// co-operative copy of the sample whose first side spawns at the jeep's door.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "RERiruVodOrez/ClientReport.h"
#include "RERiruVodOrez/ServerProcess.h"
#include "tools/playharness/PlayServer.h"

namespace fs = std::filesystem;
using korrin::test::contains;

namespace {

// The copy's jeep stands on the base's level ground at 260/256 turned to +x; the copy's first side spawns a metre from its door (none
// by the plane). Its
// soldiers weigh neither a change of place nor cover, so that the bot stands where it is sent.
void cooperativeAtTheJeepsDoor(const fs::path& dir) {
    korrin_test::replaceInFile(dir / "mods" / "KORRIN" / "Settings" / "ServerSettings.con",
                               "game.serverGamePlayMode GPM_CQ", "game.serverGamePlayMode GPM_COOP");
    korrin_test::jeepOnTheBasesGround(dir);
    const fs::path objects = dir / "korrin/levels/Tiny/StaticObjects.con";
    korrin_test::replaceInFile(objects, "244/7.03125/236", "260.4/7.03125/258.2");
    korrin_test::replaceInFile(objects, "248/7.03125/232", "260.4/7.03125/258.2");
    korrin_test::withoutTinysPathMaps(dir);
    korrin_test::withoutCommandersStrategies(dir);
    korrin_test::withoutTheAirfieldSpawn(dir);
    const fs::path behaviours = dir / "korrin" / "Game" / "AIBehaviours.con";
    for (const char* row : {"aiSettings.setVehicleBehaviour Soldier Change BBChange BBPChange 1 0 MoveToUrgency "
                            "Inhibitors\n",
                            "aiSettings.setVehicleBehaviour Soldier TakeCover BBTakeCoverInfantry "
                            "BBPTakeCoverInfantry 1 0 MoveToUrgency Inhibitors\n"})
        korrin_test::replaceInFile(behaviours, row, "");
}

bool groundPlace(const std::string& text, float& x, float& z) {
    float y = 0.0f;
    return std::sscanf(text.c_str(), "%f/%f/%f", &x, &y, &z) == 3;
}

// A bot of the first side is sent 25 ahead of the jeep onto its line, and waits there; then the
// client that got into the jeep drives it straight at the bot, and the bot is sent back along the
// line, running head-on at the jeep. Before they meet it takes up its avoid behaviour and runs off
// the jeep's line; once the jeep has passed it goes on with its move again.
TEST(AvoidProgram, ASoldierBotRunsOffTheLineOfAJeepDrivenAtIt) {
    korrin_test::PlayServer server(cooperativeAtTheJeepsDoor);
    ASSERT_TRUE(server.started()) << server.out() << server.err();
    // The bots carry rifles: weighed 0, the other side's do not shoot the bot dead while it waits.
    // Roaming weighed 0, the bot does not leave its move to seek out the other side's soldiers it
    // knows of but has not spotted.
    server.send(
        "aiSettings.activeBehaviourModifiers Personality\naiSettings.setBehaviourModifier Fire 0\n"
        "aiSettings.setBehaviourModifier Roam 0\n");
    // The driver gets in, waits while the bot walks to its place, then drives for nine seconds.
    korrin_test::PlayClients& driver = server.join(
        std::string("--team 1 --spawn-group 1 --kit 1 --name Driver --levelcheck ") + korrin_test::kTinyLevelCheck +
        " --send 0:wait-alive:own --send 0:input:c_PIUse=1:0.2 --send 0:wait:45"
        " --send 0:input:c_PIThrottle=1:9 --send 0:wait:5");
    ASSERT_TRUE(driver.started()) << driver.error();
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_DEBUG: entervehicle Jeep")) << server.out();
    korrin::test::Typist type(server);
    int walker = -1;
    for (int bot = 0; bot < 8 && walker < 0; ++bot)
        if (type("AI.getBotSide " + std::to_string(bot)) == "1") walker = bot;
    ASSERT_GE(walker, 0) << server.out();
    const std::string id = std::to_string(walker);
    type("AI.botMoveTo 2 285/0/256 " + id);
    // Within 45 s it stands on the line at least 12 ahead of the jeep (which is 2 wide), near
    // the point it was sent to. It has stood for two seconds: a bot on its way may stop a moment
    // as it plans its next leg.
    float x = 0.0f, z = 0.0f, lastX = 0.0f, lastZ = 0.0f;
    bool placed = false;
    int still = 0;
    for (int second = 0; second < 45 && !placed; ++second) {
        server.run(1.0);
        if (!groundPlace(type("AI.getBotPosition " + id), x, z)) continue;
        still = std::hypot(x - lastX, z - lastZ) < 0.2f ? still + 1 : 0;
        placed = still >= 2 && std::fabs(z - 256.0f) < 1.2f && x > 274.0f;
        lastX = x;
        lastZ = z;
    }
    ASSERT_TRUE(placed) << x << "/" << z << " behaviour " << type("AI.getActiveBehaviour " + id) << " goal "
                        << type("AI.getBotGoalPosition " + id) << "\n"
                        << server.out();
    // Once the jeep (its driver's soldier sits in it) moves, the bot is sent back along the line
    // towards it. Until the jeep has come up to the bot: whether the bot took up avoiding (7), and
    // its farthest distance from the jeep's line (the jeep, steered by nobody, drifts off z 256).
    constexpr int kMoveTo = 1, kAvoid = 7;
    float farthest = 0.0f, jeepX = 0.0f, jeepZ = 0.0f;
    bool sent = false, avoided = false;
    std::string trace;
    const double until = server.seconds() + 60.0;
    // The jeep's and the bot's places and the bot's behaviour are read together, in one frame, as
    // they stood at the same moment.
    const std::vector<std::string> questions = {"Object.active Driver0NorthUniform", "Object.absolutePosition",
                                                "AI.getBotPosition " + id, "AI.getActiveBehaviour " + id};
    while (server.seconds() < until && (!sent || jeepX < x)) {
        const std::vector<std::string> answers = type.answers(questions);
        if (answers.size() != questions.size() || !groundPlace(answers[1], jeepX, jeepZ)) continue;
        if (!sent && jeepX > 262.0f) {
            type("AI.botMoveTo 2 240/0/256 " + id);
            sent = true;
        }
        if (!sent || !groundPlace(answers[2], x, z)) continue;
        const std::string& behaviour = answers[3];
        avoided = avoided || behaviour == std::to_string(kAvoid);
        farthest = std::max(farthest, std::fabs(z - jeepZ));
        trace += " jeep " + std::to_string(jeepX) + "/" + std::to_string(jeepZ) + " bot " + std::to_string(x) + "/" +
                 std::to_string(z) + " " + behaviour + "\n";
    }
    // Afterwards it takes up its move again.
    bool movesAgain = false;
    for (int second = 0; second < 20 && !movesAgain; ++second) {
        server.run(0.5);
        movesAgain = type("AI.getActiveBehaviour " + id) == std::to_string(kMoveTo);
    }
    driver.stop();
    server.send("quit\n");
    EXPECT_EQ(server.waitForExit(), 0) << server.err();
    const std::string out = server.out();
    EXPECT_GE(jeepX, x) << "the jeep was driven no farther than " << jeepX << "\n" << trace << out;
    EXPECT_TRUE(avoided) << trace;
    EXPECT_GT(farthest, 2.0f) << trace;
    EXPECT_TRUE(movesAgain) << trace;
    EXPECT_FALSE(contains(out + server.err(), "cannot interpret")) << server.err();
}

}  // namespace
