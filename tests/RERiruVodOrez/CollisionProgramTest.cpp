// The real program with the sample game: the tiny level's crate settles on the level ground of the
// base (its terrain at 7.03125 there) and comes to rest, at the same place in two runs; the jeep
// comes to rest on its four springs, its body above the ground.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>

#include "ServerProcess.h"

using korrin::test::BackgroundServer;
using korrin::test::ServerProcess;

namespace {

std::string fileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct Rest {
    std::string crate, jeep;
};

// The answer of the console to `lines`, read between two markers.
std::string ask(BackgroundServer& server, const std::string& lines, int& marker) {
    const std::string before = "<" + std::to_string(++marker) + "<", after = ">" + std::to_string(marker) + ">";
    server.send("echo " + before + "\n" + lines + "echo " + after + "\n");
    if (!server.waitForOutput(after, 1, 20)) return "";
    const std::string out = server.out();
    const size_t from = out.rfind(before), to = out.rfind(after);
    return out.substr(from + before.size(), to - from - before.size());
}

// Asks each server for the positions of the crate and the jeep until neither has changed for a
// second there; a server's rest stays empty when they do not come to rest within the time.
template <size_t N>
std::array<Rest, N> restingPositions(const std::array<BackgroundServer*, N>& servers) {
    std::array<Rest, N> rests;
    std::array<int, N> markers{}, still{};
    std::array<std::string, N> last;
    std::array<bool, N> done{};
    for (int attempt = 0; attempt < 120 && std::find(done.begin(), done.end(), false) != done.end(); ++attempt) {
        for (size_t i = 0; i < N; ++i) {
            if (done[i]) continue;
            const std::string both = ask(*servers[i],
                                         "Object.active crate1\nObject.absolutePosition\necho |\n"
                                         "Object.active jeep1\nObject.absolutePosition\n",
                                         markers[i]);
            still[i] = both == last[i] ? still[i] + 1 : 0;
            last[i] = both;
            if (both.empty()) {
                done[i] = true;
            } else if (still[i] >= 4) {
                const size_t bar = both.find('|');
                rests[i] = {both.substr(0, bar), both.substr(bar + 1)};
                done[i] = true;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    return rests;
}

// The copy: a jeep placed where the spawner stands, in its stead, with a name so that it can be
// asked for.
void placeNamedJeep(const ServerProcess& game) {
    const std::filesystem::path objects = game.dir() / "korrin/levels/Tiny/StaticObjects.con";
    std::string text = fileText(objects);
    const std::string spawner = "Object.create JeepSpawner\n";
    const size_t at = text.find(spawner);
    EXPECT_NE(at, std::string::npos);
    if (at != std::string::npos) text.replace(at, spawner.size(), "Object.create Jeep\nObject.name jeep1\n");
    for (const char* line : {"Object.setOSId 3\n", "Object.setTeam 1\n"})
        if (const size_t own = text.find(line); own != std::string::npos) text.erase(own, std::string(line).size());
    std::ofstream(objects, std::ios::binary) << text;
}

// Where the crate and the jeep come to rest in each of two runs of the program, each on a copy of
// its own; the two run at the same time.
std::pair<Rest, Rest> runTwice() {
    ServerProcess games[2];
    for (const ServerProcess& game : games) placeNamedJeep(game);
    BackgroundServer first(games[0].dir()), second(games[1].dir());
    const std::array<BackgroundServer*, 2> servers = {&first, &second};
    for (BackgroundServer* server : servers)
        EXPECT_TRUE(server->waitForOutput("\nSTREAM_LOG: Level:")) << server->out() << server->err();
    const std::array<Rest, 2> rests = restingPositions(servers);
    for (BackgroundServer* server : servers) {
        server->send("quit\n");
        server->waitForExit();
        EXPECT_EQ(server->out().find("ERROR"), std::string::npos) << server->out();
    }
    return {rests[0], rests[1]};
}

// The height of the base's level ground: the height map's samples there are 3000, times 0.6 / 256.
constexpr float kGround = 7.03125f;
// The ground under the jeep's spawner at 280/256: the height map's sample there is 3147.
constexpr float kJeepGround = 3147.0f * 0.6f / 256.0f;

float coordinate(const std::string& slashed, int index) {
    std::istringstream in(slashed);
    std::string part;
    for (int i = 0; i <= index; ++i) std::getline(in, part, '/');
    return std::strtof(part.c_str(), nullptr);
}

TEST(CollisionProgram, TheCrateRestsOnTheGroundAndTheJeepOnItsSprings) {
    const auto [first, second] = runTwice();
    ASSERT_FALSE(first.crate.empty());
    ASSERT_FALSE(first.jeep.empty());
    // Both runs leave the crate at the very same place.
    EXPECT_EQ(first.crate, second.crate);
    // Placed at 240/7.6/250, the crate of 1 m height lies with its lowest face on the ground.
    EXPECT_NEAR(coordinate(first.crate, 0), 240.0f, 0.1f) << first.crate;
    EXPECT_NEAR(coordinate(first.crate, 1), kGround + 0.5f, 0.02f) << first.crate;
    EXPECT_NEAR(coordinate(first.crate, 2), 250.0f, 0.1f) << first.crate;
    // The jeep's wheels reach 0.9 below its centre at rest; each of its four springs of strength 12
    // gives 9.82 / 48 under the load, and its body (0.6 below the centre) stays above the ground.
    const float jeepY = coordinate(first.jeep, 1);
    EXPECT_NEAR(jeepY, kJeepGround + 0.9f - 9.82f / 48.0f, 0.03f) << first.jeep;
    EXPECT_GT(jeepY - 0.6f, kJeepGround) << first.jeep;
}

}  // namespace
