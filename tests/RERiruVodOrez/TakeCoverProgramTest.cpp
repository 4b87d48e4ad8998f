// Bots under fire on the real program: a client's soldier fires near a soldier bot of the other
// side by the sample's hut, and the bot's take-cover behaviour rates the danger and wins its
// decision.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "ClientReport.h"
#include "ServerProcess.h"

namespace take_cover_program {

namespace fs = std::filesystem;
using korrin::test::BackgroundServer;
using korrin::test::contains;
using korrin::test::readFile;

// The copy's server settings switched to the co-operative mode.
void cooperative(const fs::path& dir) {
    const fs::path settings = dir / "mods" / "KORRIN" / "Settings" / "ServerSettings.con";
    std::string text = readFile(settings);
    const std::string from = "game.serverGamePlayMode GPM_CQ";
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << text;
    text.replace(at, from.size(), "game.serverGamePlayMode GPM_COOP");
    std::ofstream(settings, std::ios::trunc) << text;
}

// What the server answers to the command, between two markers of its own.
std::string ask(BackgroundServer& server, const std::string& command, int& asked) {
    const std::string open = "<q" + std::to_string(asked) + ">", close = "</q" + std::to_string(asked++) + ">";
    server.send("echo " + open + "\n" + command + "\necho " + close + "\n");
    if (!server.waitForOutput(close)) return "";
    const std::string out = server.out();
    const size_t from = out.rfind(open);
    const size_t to = out.find(close, from);
    return from == std::string::npos || to == std::string::npos ? "" : out.substr(from + open.size(), to - from - open.size());
}

struct Place {
    float x = 0, y = 0, z = 0;
    bool found = false;
};

Place botPlace(BackgroundServer& server, int bot, int& asked) {
    Place place;
    std::istringstream at(ask(server, "AI.getBotPosition " + std::to_string(bot), asked));
    char slash = 0;
    place.found = bool(at >> place.x >> slash >> place.y >> slash >> place.z);
    return place;
}

TEST(TakeCoverProgram, ASoldierBotUnderFireByTheHutRatesTakingCoverAndTakesItUp) {
    korrin_test::ServedGame game(cooperative);
    BackgroundServer& server = *game.server;
    // The shooter is of the second side; it fires for a minute once its soldier lives.
    korrin_test::ClientsUntilStopped shooter(game.port,
                                             std::string("--team 2 --kit 1 --levelcheck ") + korrin_test::kTinyLevelCheck +
                                                 " --name Shooter --send 0:wait-alive:own --send 0:input:c_PIFire=1:60",
                                             game.files.dir() / "shooter.pid");
    ASSERT_TRUE(game.port > 0 && shooter.started());
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_DEBUG: entervehicle SouthUniform")) << server.out();
    // A bot of the first side that lives, by its base with the hut at (256, 244).
    int asked = 0;
    int bot = -1;
    Place at;
    for (int second = 0; second < 30 && bot < 0; ++second) {
        for (int id = 0; id < 8 && bot < 0; ++id) {
            std::istringstream side(ask(server, "AI.getBotSide " + std::to_string(id), asked));
            int s = 0;
            if (!(side >> s) || s != 1) continue;
            const Place p = botPlace(server, id, asked);
            if (p.found && std::hypot(p.x - 256.0f, p.z - 244.0f) < 30.0f) {
                bot = id;
                at = p;
            }
        }
        if (bot < 0) std::this_thread::sleep_for(std::chrono::seconds(1));
    }
    ASSERT_GE(bot, 0) << server.out();
    std::istringstream before(ask(server, "AI.getBehaviourInfo 8 " + std::to_string(bot), asked));
    float quiet = -1.0f;
    ASSERT_TRUE(before >> quiet) << server.out();
    EXPECT_EQ(quiet, 0.0f);
    // The shooter stands 30 away from the bot, on the far side from the hut.
    const float dx = at.x - 256.0f, dz = at.z - 244.0f;
    const float length = std::max(std::hypot(dx, dz), 0.001f);
    std::ostringstream place;
    place << "Object.active Shooter0SouthUniform\nObject.absolutePosition " << at.x + 30.0f * dx / length << "/"
          << at.y + 1.0f << "/" << at.z + 30.0f * dz / length;
    server.send(place.str() + "\n");
    float urgency = 0.0f;
    int active = -1;
    for (int second = 0; second < 30 && !(urgency > 0.0f && active == 8); ++second) {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        std::istringstream info(ask(server, "AI.getBehaviourInfo 8 " + std::to_string(bot), asked));
        info >> urgency;
        std::istringstream chosen(ask(server, "AI.getActiveBehaviour " + std::to_string(bot), asked));
        chosen >> active;
    }
    EXPECT_GT(urgency, 0.0f) << server.out();
    EXPECT_EQ(active, 8) << server.out();
    shooter.stop();
    server.send("quit\n");
    EXPECT_EQ(server.waitForExit(), 1) << server.err();
    EXPECT_FALSE(contains(server.out(), "STREAM_ERROR")) << server.out();
    EXPECT_FALSE(contains(server.out(), "AIBotBehaviour/BBTakeCoverInfantry")) << server.out();
}

}  // namespace take_cover_program
