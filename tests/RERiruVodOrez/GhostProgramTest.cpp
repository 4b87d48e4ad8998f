// Headless game clients (korrin_testclient) on the real program hosting a copy of the sample game:
// what a ready client is sent at its connection type and after the server lowers the types, the
// server's bandwidth limit, and many clients at once on a link that loses packets both ways.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ClientReport.h"

using korrin_test::ClientLine;

namespace ghost_program {

const std::string kLevelCheck = std::string(" --levelcheck ") + korrin_test::kTinyLevelCheck + " ";

// The sample game with the settings lines added.
korrin_test::ServedGame withSettings(const std::string& settings) {
    return korrin_test::ServedGame([&](const std::filesystem::path& dir) {
        std::ofstream(dir / "mods" / "KORRIN" / "Settings" / "ServerSettings.con", std::ios::app) << "\n"
                                                                                                  << settings << "\n";
    });
}

// The whole seconds after the one the client became ready in, up to `last` (exclusive).
std::vector<ClientLine::Second> secondsAfterReady(const ClientLine& c, size_t from, size_t last) {
    const std::vector<ClientLine::Second> all = c.seconds();
    const size_t ready = static_cast<size_t>(std::stod(c.field("readyat")));
    std::vector<ClientLine::Second> out;
    for (size_t s = ready + 1 + from; s < ready + 1 + last && s < all.size(); ++s) out.push_back(all[s]);
    return out;
}

// The network id of the object the database placed at the position ("x/y/z", one decimal each),
// or -1.
int idPlacedAt(const ClientLine& c, const std::string& position) {
    std::istringstream in(c.field("placed"));
    for (std::string item; in >> item;) {
        const size_t at = item.find('@');
        if (at != std::string::npos && item.substr(at + 1) == position) return std::stoi(item.substr(0, at));
    }
    return -1;
}

}  // namespace ghost_program

using ghost_program::idPlacedAt;
using ghost_program::kLevelCheck;
using ghost_program::secondsAfterReady;
using ghost_program::withSettings;

// A ready client reporting CTLanT1: about 20 datagrams a second of at most 640 bytes; its ghost
// sections carry its camera's state (id 2 for player 0) as the control object, never as a ghost
// record, and records of the props by the before-spawn camera place, never of the far one; a clock
// synchronisation every 10 seconds. Lowering the server's maximum type brings it to 4 datagrams a
// second of at most 260 bytes.
TEST(Ghosting, AReadyLanClientIsSentItsScopeAtItsRate) {
    korrin_test::ServedGame game;
    ASSERT_GT(game.port, 0);
    FILE* pipe =
        popen(korrin_test::clientCommand(game.port, std::string("--type 5 --seconds 27") + kLevelCheck).c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    const int id = korrin::test::waitForConnection(*game.server, " connection ready");
    const bool ready = id >= 0;
    if (ready) {
        std::this_thread::sleep_for(std::chrono::seconds(22));
        game.server->send("admin.maxAllowedConnectionType CTModem28Kbps\n");
    }
    const std::string out = korrin_test::readAndClose(pipe);
    ASSERT_TRUE(ready) << game.server->out();
    const ClientLine c = korrin_test::clientLines(out)[0];
    ASSERT_EQ(c.field("ready"), "yes") << c.text;
    EXPECT_EQ(c.field("disconnect"), "none") << c.text;
    EXPECT_NE(game.server->out().find("SetConnectionType for client " + std::to_string(id) + " type CTModem28Kbps"),
              std::string::npos);

    // Arrivals near a second's edges may give it a datagram or two more than the rate; a busy
    // machine may fall a little short of the rate on average.
    auto expectRate = [&c](const std::vector<ClientLine::Second>& seconds, int rate, int largest) {
        int total = 0;
        for (const ClientLine::Second& s : seconds) {
            EXPECT_LE(s.datagrams, rate + 2) << c.text;
            EXPECT_LE(s.largest, largest) << c.text;
            total += s.datagrams;
        }
        EXPECT_GE(total, static_cast<int>(seconds.size()) * rate * 17 / 20) << c.text;
    };
    const std::vector<ClientLine::Second> lan = secondsAfterReady(c, 0, 20);
    ASSERT_EQ(lan.size(), 20u) << c.text;
    expectRate(lan, 20, 640);
    // The last whole seconds before the client left, after the change.
    const std::vector<ClientLine::Second> all = c.seconds();
    ASSERT_GE(all.size(), 5u) << c.text;
    expectRate({all.end() - 4, all.end() - 1}, 4, 260);

    // The camera takes the network id after its player's.
    const std::vector<std::string> player = korrin_test::firstMatch(
        game.server->out(), "Adding player " + std::to_string(id) + " to networkmanager ([0-9]+)");
    ASSERT_EQ(player.size(), 2u) << game.server->out();
    const int camera = std::stoi(player[1]) + 1;
    EXPECT_EQ(c.field("control"), std::to_string(camera)) << c.text;
    const std::map<int, int> records = c.counts("records");
    EXPECT_EQ(records.count(camera), 0u) << c.text;
    // The sample's camp crate and barrel, and its far crate.
    const int campCrate = idPlacedAt(c, "156.0/6.1/156.0"), campBarrel = idPlacedAt(c, "152.0/6.1/160.0");
    const int farCrate = idPlacedAt(c, "232.0/6.7/392.0");
    ASSERT_TRUE(campCrate > 0 && campBarrel > 0 && farCrate > 0) << c.text;
    EXPECT_EQ(records.count(campCrate), 1u) << c.text;
    EXPECT_EQ(records.count(campBarrel), 1u) << c.text;
    EXPECT_EQ(records.count(farCrate), 0u) << c.text;
    EXPECT_EQ(c.field("ghostfailures"), "0") << c.text;

    const std::vector<double> syncs = c.numbers("timesync");
    ASSERT_GE(syncs.size(), 2u) << c.text;
    for (size_t i = 1; i < syncs.size(); ++i) EXPECT_NEAR(syncs[i] - syncs[i - 1], 10.0, 0.5) << c.text;
}

// Under a bandwidth limit of 20000 bytes a second, two LAN clients (2 x 20 x 640 = 25600) are each
// lowered to packets of 500 bytes, and no datagram above 500 bytes reaches them afterwards.
TEST(Ghosting, TheBandwidthLimitCutsTwoLanClientsTo500Bytes) {
    korrin_test::ServedGame game = withSettings("game.serverBandwidthChokeLimit 20000");
    const std::vector<ClientLine> lines =
        korrin_test::runClients(game.port, std::string("--clients 2 --type 5 --seconds 4") + kLevelCheck);
    ASSERT_EQ(lines.size(), 2u) << lines[0].text;
    const std::string out = game.server->out();
    for (int id : {0, 1})
        EXPECT_EQ(korrin_test::occurrences(out, "DownGrading packetSize for conn:" + std::to_string(id) + " to 500"), 1)
            << out;
    for (const ClientLine& c : lines) {
        ASSERT_EQ(c.field("ready"), "yes") << c.text;
        const std::vector<ClientLine::Second> after = secondsAfterReady(c, 0, 100);
        ASSERT_GE(after.size(), 3u) << c.text;
        for (const ClientLine::Second& s : after) EXPECT_LE(s.largest, 500) << c.text;
    }
}

// 32 and then 64 clients at once, each link losing a tenth of the datagrams both ways (the clients'
// transports and the server's): all become ready with the whole database (the objects of a
// loss-free client's, and every player with its camera) and ghost records; none is closed for
// bookkeeping (28) or an unreadable packet (29), and the server reads and sends without a failure.
TEST(Ghosting, ManyClientsOnALossyLinkAllJoinAndAreReplicated) {
    korrin_test::ServedGame game = withSettings("game.serverMaxPlayers 64");
    const ClientLine clean = korrin_test::runClients(game.port, std::string("--seconds 1") + kLevelCheck)[0];
    ASSERT_EQ(clean.field("ready"), "yes") << clean.text;
    // The ratio is held to 0 to 1.
    game.server->send("game.packetDropRatio 2\ngame.packetDropRatio\n");
    ASSERT_TRUE(game.server->waitForOutput("\n1\n")) << game.server->out();
    game.server->send("game.packetDropRatio 0.1\n");
    for (int clients : {32, 64}) {
        const std::vector<ClientLine> lines = korrin_test::runClients(
            game.port, "--clients " + std::to_string(clients) + " --drop 0.1 --seconds 3" + kLevelCheck);
        ASSERT_EQ(lines.size(), static_cast<size_t>(clients)) << lines[0].text;
        for (const ClientLine& c : lines) {
            EXPECT_EQ(c.field("ready"), "yes") << c.text;
            // The level's objects and the cameras of the other players.
            EXPECT_EQ(std::stoi(c.field("objects")), std::stoi(clean.field("objects")) + clients - 1) << c.text;
            EXPECT_EQ(korrin_test::occurrences(c.field("players"), ":"), 2 * clients) << c.text;
            EXPECT_EQ(c.field("disconnect"), "none") << c.text;
            EXPECT_FALSE(c.counts("records").empty()) << c.text;
            EXPECT_EQ(c.field("ghostfailures"), "0") << c.text;
        }
    }
    const std::string out = game.server->out();
    for (const char* failure : {"Failed to read", "Failed to Transmit", "Error buffering packet"})
        EXPECT_EQ(out.find(failure), std::string::npos) << failure << "\n" << out;
}
