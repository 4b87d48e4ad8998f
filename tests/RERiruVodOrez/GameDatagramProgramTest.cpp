// The real program hosting the sample game takes the game datagrams of clients that the probe of
// the test tools writes from the transport's and the payload's formats alone: what a payload of
// each kind does to its connection, clients that time out, clients that leave 10 s apart, and the
// rate and size of what the server sends a connecting client.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "support/CommandOutput.h"
#include "REZudizUruruz/GameServer.h"
#include "ServerProcess.h"
#include "support/TextCount.h"
#include "support/TestPaths.h"
#include "support/TextPattern.h"

using korrin::test::BackgroundServer;
using korrin::test::ServerProcess;
using korrin_test::occurrences;

namespace game_datagram_test {

// The frame of the server's line "Client <id> disconnected at frame <n>, ...", or -1.
long frameOfDeparture(const std::string& out, int id) {
    const std::vector<std::string> m =
        korrin_test::firstMatch(out, "Client " + std::to_string(id) + " disconnected at frame (-?[0-9]+), time");
    return m.empty() ? -1 : std::stol(m[1]);
}

}  // namespace game_datagram_test

using namespace game_datagram_test;

TEST(GameDatagrams, PayloadsTimeOutsAndDeparturesOfProbeClients) {
    ServerProcess game;
    const int port = game.serveOnLoopback();
    ASSERT_GT(port, 0);
    BackgroundServer server(game.dir());
    ASSERT_TRUE(server.waitForOutput("Server is up and running")) << server.out();

    int status = -1;
    const std::string probe = korrin_test::commandOutput(
        "/usr/bin/python3 '" + korrin_test::sourceDir() + "/tools/testtools/game_datagram_probe.py' --port " +
            std::to_string(port) + " --version " + std::to_string(vosk::qv::GameServer::kProtocolVersion),
        &status);
    EXPECT_EQ(status, 0) << probe;
    EXPECT_NE(probe.find("\n0 failure(s)"), std::string::npos) << probe;

    std::map<std::string, int> ids;
    const std::vector<std::string> m = korrin_test::firstMatch(probe, "ids (.*)\n");
    ASSERT_FALSE(m.empty()) << probe;
    std::istringstream words(m[1]);
    for (std::string word; words >> word;) {
        const size_t eq = word.find('=');
        ids[word.substr(0, eq)] = std::atoi(word.c_str() + eq + 1);
    }
    ASSERT_EQ(ids.size(), 7u) << probe;
    // Every client has left or been closed by the end.
    ASSERT_TRUE(server.waitForOutput("Client " + std::to_string(ids["quiet"]) + " disconnected at frame", 1, 30))
        << server.out();
    const std::string out = server.out();

    for (const char* closed : {"ghost", "download"}) {
        const int id = ids[closed];
        EXPECT_NE(out.find("Conn " + std::to_string(id) + ": a payload with a ghost or download section"),
                  std::string::npos)
            << closed << out;
        EXPECT_GE(frameOfDeparture(out, id), 0) << closed << out;
    }
    EXPECT_NE(out.find("\nFORMAT_DEBUG: Failed to write to stream"), std::string::npos) << out;
    // The transport reports a time-out at each of its passes until the connection is gone.
    for (const char* silent : {"silent1", "silent2"}) {
        EXPECT_GE(occurrences(out, "conn:" + std::to_string(ids[silent]) + " Timed out!"), 1) << silent << out;
        EXPECT_GE(frameOfDeparture(out, ids[silent]), 0) << silent << out;
    }
    // The quiet client stayed through its payloads until it left after the time-outs.
    EXPECT_GT(frameOfDeparture(out, ids["quiet"]), frameOfDeparture(out, ids["silent2"])) << out;
    EXPECT_GT(frameOfDeparture(out, ids["silent2"]), frameOfDeparture(out, ids["leave2"])) << out;

    // The server steps 30 times a second: 10 s between the departures are 300 steps.
    const long first = frameOfDeparture(out, ids["leave1"]);
    const long second = frameOfDeparture(out, ids["leave2"]);
    ASSERT_GE(first, 0) << out;
    ASSERT_GE(second, 0) << out;
    EXPECT_NEAR(second - first, 300, 2) << out;
    // New connections are set to the connecting type (4 packets a second, 260 bytes), which the
    // probe checks on the payloads.
    EXPECT_NE(out.find("SetConnectionType for client 0 type CTConnecting"), std::string::npos) << out;
    EXPECT_FALSE(server.exited());
}
