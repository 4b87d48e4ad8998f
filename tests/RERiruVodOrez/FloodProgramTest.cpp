// What a flood from one address leaves everyone else on the real program: korrin_flood
// (tests/tools/flood) floods the game port from 127.0.0.2, bounded in rate and time, while players
// from 127.0.0.1 join and ping beside it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ClientReport.h"
#include "ServerProcess.h"

using korrin::test::BackgroundServer;
using korrin_test::ClientLine;
using korrin_test::kTinyLevelCheck;
using korrin_test::runClients;
using korrin_test::ServedGame;

namespace {

std::string floodCommand(int port, const std::string& options) {
    return "'" + korrin_test::binaryPath(KORRIN_FLOOD_FILE) + "' --port " + std::to_string(port) + " " + options +
           " 2>&1";
}

// The field's number in a line of korrin_flood ("... | name 12 | ..."); -1 when it is missing.
double floodField(const std::string& out, const std::string& name) {
    const size_t at = out.find("| " + name + " ");
    return at == std::string::npos ? -1.0 : std::atof(out.c_str() + at + name.size() + 3);
}

// The least rate the flood must reach to show anything (see the case below).
constexpr double kLeastFloodRate = 50000;

}  // namespace

// Connect requests from 16 ports of 127.0.0.2 sent at 110,000 a second for six seconds: a player
// that joined from 127.0.0.1 as the flood began pings the transport 200 times a second through it
// and has at least 85% of its pings answered, and a game client from 127.0.0.1 joins in each of
// five tries. (A server that read its socket once a frame lost about nine in ten of everyone's
// datagrams here, and four in five at half the rate.) On a machine that other programs load, the
// flood's sender can fall short of its rate: the flood counts from 50,000 a second, where that
// server already lost most of them; flood_bench.sh measures the full rate.
TEST(FloodProgram, AConnectFloodFromOneAddressCostsOnlyThatAddressItsDatagrams) {
    ServedGame game;
    ASSERT_GT(game.port, 0);
    BackgroundServer& server = *game.server;
    ASSERT_TRUE(server.waitForOutput("Server is up and running")) << server.out();
    FILE* probe = popen(korrin_test::clientCommand(game.port, std::string("--levelcheck ") + kTinyLevelCheck +
                                                                  " --name Probe --pings 200 --seconds 4")
                            .c_str(),
                        "r");
    ASSERT_NE(probe, nullptr);
    FILE* flood = popen(floodCommand(game.port, "--kind connect --rate 110000 --seconds 6").c_str(), "r");
    ASSERT_NE(flood, nullptr);
    int joined = 0;
    for (int attempt = 0; attempt < 5; ++attempt) {
        const std::vector<ClientLine> c =
            runClients(game.port, std::string("--levelcheck ") + kTinyLevelCheck + " --name Joiner" +
                                      std::to_string(attempt) + " --seconds 0 --connect-seconds 4");
        ASSERT_EQ(c.size(), 1u) << c[0].text;
        joined += c[0].field("ready") == "yes";
    }
    const std::vector<ClientLine> probed = korrin_test::clientLines(korrin_test::readAndClose(probe));
    const std::string flooded = korrin_test::readAndClose(flood);
    EXPECT_EQ(joined, 5);
    EXPECT_GE(floodField(flooded, "rate"), kLeastFloodRate) << flooded;
    ASSERT_EQ(probed.size(), 1u);
    EXPECT_EQ(probed[0].field("ready"), "yes") << probed[0].text;
    const double pings = std::atof(probed[0].field("pings").c_str());
    EXPECT_GE(pings, 600) << probed[0].text;
    EXPECT_GE(std::atof(probed[0].field("answered").c_str()), 0.85 * pings) << probed[0].text;
    EXPECT_FALSE(server.exited());
}
