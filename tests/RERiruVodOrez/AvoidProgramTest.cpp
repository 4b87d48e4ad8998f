// A soldier bot getting out of the way of a jeep a client drives at it, on the real program: a
// co-operative copy of the sample whose first side spawns at the jeep's door.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "ClientReport.h"
#include "ServerProcess.h"

namespace fs = std::filesystem;
using korrin::test::BackgroundServer;
using korrin::test::contains;

namespace {

// The jeep stands at 260/256 turned to +x; the copy's first side spawns a metre from its door. Its
// soldiers weigh neither a change of place nor cover, so that the bot stands where it is sent. The
// round starts a second after the level is loaded, and a player who asks to spawn enters within a
// second.
void cooperativeAtTheJeepsDoor(const fs::path& dir) {
    korrin::test::quickRounds(dir);
    korrin_test::replaceInFile(dir / "mods" / "KORRIN" / "Settings" / "ServerSettings.con",
                               "game.serverGamePlayMode GPM_CQ", "game.serverGamePlayMode GPM_COOP");
    const fs::path objects = dir / "korrin/levels/Tiny/StaticObjects.con";
    korrin_test::replaceInFile(objects, "244/7.03125/236", "260.4/7.03125/258.2");
    korrin_test::replaceInFile(objects, "248/7.03125/232", "260.4/7.03125/258.2");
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

// A bot of the first side is sent 25 ahead of the jeep onto its line, and waits there; then a
// client joins, gets into the jeep and drives it straight at the bot, and the bot is sent back along
// the line, running head-on at the jeep. Before they meet it takes up its avoid behaviour and runs
// off the jeep's line; once the jeep has passed it goes on with its move again.
TEST(AvoidProgram, ASoldierBotRunsOffTheLineOfAJeepDrivenAtIt) {
    korrin_test::ServedGame game(cooperativeAtTheJeepsDoor);
    ASSERT_GT(game.port, 0);
    BackgroundServer& server = *game.server;
    // The bots carry rifles: weighed 0, the other side's do not shoot the bot dead while it waits.
    // Roaming weighed 0: the bot does not wander off the point it was sent to once it got there.
    server.send("aiSettings.activeBehaviourModifiers Personality\naiSettings.setBehaviourModifier Fire 0\n"
                "aiSettings.setBehaviourModifier Roam 0\n");
    // The game's eight bots spawn together as the round starts. Then waves of a second: the driver,
    // who joins later, spawns two seconds after he asks (a player who joins waits for the wave
    // after the coming one).
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_DEBUG: Bot 7 alive '")) << server.out();
    korrin::test::quickWaves(server);
    korrin::test::Typist type(server);
    int walker = -1;
    for (int bot = 0; bot < 8 && walker < 0; ++bot)
        if (type("AI.getBotSide " + std::to_string(bot)) == "1") walker = bot;
    ASSERT_GE(walker, 0) << server.out();
    const std::string id = std::to_string(walker);
    type("AI.botMoveTo 2 285/0/256 " + id);
    // Within 45 s it stands on the line at least 12 ahead of the jeep (which is 2 wide), near
    // the point it was sent to. It has stood for two seconds (it moved less than 0.2 in each of the
    // last two): a bot on its way may stop a moment as it plans its next leg. Read four times a
    // second, so that the test sees it standing soon after it stops.
    struct Reading {
        std::chrono::steady_clock::time_point at;
        float x, z;
    };
    std::vector<Reading> readings;
    // The latest reading at least `seconds` before the last one, or null.
    const auto before = [&readings](double seconds) -> const Reading* {
        for (size_t i = readings.size() - 1; i-- > 0;)
            if (readings.back().at - readings[i].at >= std::chrono::duration<double>(seconds)) return &readings[i];
        return nullptr;
    };
    float x = 0.0f, z = 0.0f;
    bool placed = false;
    const auto placedBy = std::chrono::steady_clock::now() + std::chrono::seconds(45);
    while (std::chrono::steady_clock::now() < placedBy && !placed) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        if (!groundPlace(type("AI.getBotPosition " + id), x, z)) continue;
        readings.push_back({std::chrono::steady_clock::now(), x, z});
        const Reading* second = before(1.0);
        const Reading* first = second != nullptr ? before(2.0) : nullptr;
        placed = first != nullptr && std::hypot(x - second->x, z - second->z) < 0.2f &&
                 std::hypot(second->x - first->x, second->z - first->z) < 0.2f && std::fabs(z - 256.0f) < 1.2f &&
                 x > 274.0f;
    }
    ASSERT_TRUE(placed) << x << "/" << z << " behaviour " << type("AI.getActiveBehaviour " + id) << " goal "
                        << type("AI.getBotGoalPosition " + id) << "\n"
                        << server.out();
    // The driver spawns at the jeep's door, gets in and drives for nine seconds.
    korrin_test::ClientsUntilStopped driver(
        game.port,
        std::string("--team 1 --spawn-group 1 --kit 1 --name Driver --levelcheck ") + korrin_test::kTinyLevelCheck +
            " --send 0:wait-alive:own --send 0:input:c_PIUse=1:0.2 --send 0:wait:1"
            " --send 0:input:c_PIThrottle=1:9 --send 0:wait:5",
        game.files.dir() / "driver.pid");
    ASSERT_TRUE(driver.started());
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_DEBUG: entervehicle Jeep")) << server.out();
    // Once the jeep (its driver's soldier sits in it) moves, the bot is sent back along the line
    // towards it. Until the jeep has come up to the bot: whether the bot took up avoiding (7), and
    // its farthest distance from the jeep's line (the jeep, steered by nobody, drifts off z 256).
    constexpr int kMoveTo = 1, kAvoid = 7;
    float farthest = 0.0f, jeepX = 0.0f, jeepZ = 0.0f;
    bool sent = false, avoided = false;
    std::string trace;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // The jeep's and the bot's places and the bot's behaviour are read together, in one frame, so
    // that a loaded machine still sees them often and as they stood at the same moment.
    const std::vector<std::string> questions = {"Object.active Driver0NorthUniform", "Object.absolutePosition",
                                                "AI.getBotPosition " + id, "AI.getActiveBehaviour " + id};
    while (std::chrono::steady_clock::now() < until && (!sent || jeepX < x)) {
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
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        movesAgain = type("AI.getActiveBehaviour " + id) == std::to_string(kMoveTo);
    }
    driver.stop();
    server.send("quit\n");
    EXPECT_EQ(server.waitForExit(), 1) << server.err();
    const std::string out = server.out();
    EXPECT_GE(jeepX, x) << "the jeep was driven no farther than " << jeepX << "\n" << trace << out;
    EXPECT_TRUE(avoided) << trace;
    EXPECT_GT(farthest, 2.0f) << trace;
    EXPECT_TRUE(movesAgain) << trace;
    EXPECT_FALSE(contains(out + server.err(), "cannot interpret")) << server.err();
}

}  // namespace
