// What the server sends is a function of its inputs and its clock: a fixed game on the play
// harness (eight clients spawned as soldiers of both teams, walking, turning and firing, the jeep
// moved among them, thirty simulated seconds) gives the very datagrams of the recording in
// tests/Server/golden/wire-recording.txt, each to the same client at the same time. A change of
// how the server finds what to send must leave that unchanged.
//
// The recording holds, for each client in the order the server first sent it something, how many
// datagrams and bytes it was sent, a digest of all of them, and a digest of each datagram with its
// send time. KORRIN_WRITE_WIRE_RECORDING=1 writes it anew from the code as it is. A second recording
// of the same game takes the production clock's path (see the second case).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

#include "Engine/Core/Clock.h"
#include "REZudizUruruz/GameServer.h"
#include "RERiruVodOrez/ClientReport.h"
#include "RERiruVodOrez/ServerProcess.h"
#include "support/TestPaths.h"
#include "support/TextCount.h"
#include "tools/playharness/PlayServer.h"

namespace fs = std::filesystem;
using korrin_test::PlayServer;

namespace {

constexpr double kRecordedSeconds = 30.0;

uint64_t wireHash(uint64_t hash, const unsigned char* bytes, size_t length) {
    for (size_t i = 0; i < length; ++i) hash = (hash ^ bytes[i]) * 0x100000001b3ull;
    return hash;
}

uint64_t wireHashOf(uint64_t hash, uint64_t value) {
    unsigned char bytes[8];
    for (int i = 0; i < 8; ++i) bytes[i] = static_cast<unsigned char>(value >> (8 * i));
    return wireHash(hash, bytes, 8);
}

struct ClientWire {
    vosk::network::ISocket::Address address;
    uint64_t bytes = 0;
    uint64_t digest = 0xcbf29ce484222325ull;
    std::vector<uint32_t> datagrams;  // each one's digest, with its send time
    std::vector<int64_t> sentAt;      // milliseconds of the clock
};

struct Wire {
    std::vector<ClientWire> clients;

    void sent(const vosk::network::ISocket::Address& to, const unsigned char* data, int length, int64_t ms) {
        size_t k = 0;
        while (k < clients.size() && !(clients[k].address == to)) ++k;
        if (k == clients.size()) {
            clients.emplace_back();
            clients.back().address = to;
        }
        ClientWire& c = clients[k];
        // A ping request of the server's carries in bytes 8-11 a value masked with a key drawn at
        // random for its connection: the rest of it is recorded.
        unsigned char ping[13];
        if (length == 13 && (data[2] >> 4) == 7) {
            std::memcpy(ping, data, 13);
            std::memset(ping + 8, 0, 4);
            data = ping;
        }
        const uint64_t one =
            wireHash(wireHashOf(0xcbf29ce484222325ull, static_cast<uint64_t>(ms)), data, static_cast<size_t>(length));
        c.datagrams.push_back(static_cast<uint32_t>(one ^ (one >> 32)));
        c.sentAt.push_back(ms);
        c.bytes += static_cast<uint64_t>(length);
        c.digest = wireHashOf(c.digest, one);
    }

    std::string text() const {
        std::ostringstream out;
        out << std::hex << std::setfill('0');
        for (size_t k = 0; k < clients.size(); ++k) {
            const ClientWire& c = clients[k];
            out << std::dec << "client " << k << " datagrams " << c.datagrams.size() << " bytes " << c.bytes
                << " digest " << std::hex << std::setw(16) << c.digest << "\n";
            for (size_t i = 0; i < c.datagrams.size(); ++i)
                out << std::setw(8) << c.datagrams[i] << ((i % 8 == 7 || i + 1 == c.datagrams.size()) ? "\n" : " ");
        }
        return out.str();
    }
};

// Where two recordings part: the first client whose stream differs and its first datagram that
// differs (with its send time in this run); empty when they agree.
std::string firstDifference(const Wire& now, const std::string& recorded) {
    std::istringstream in(recorded);
    std::string line;
    for (size_t k = 0;; ++k) {
        while (std::getline(in, line) && line.rfind("client ", 0) != 0) {
        }
        if (!in) {
            if (k < now.clients.size()) return "client " + std::to_string(k) + " was sent datagrams, none recorded";
            return std::string();
        }
        if (k >= now.clients.size()) return "client " + std::to_string(k) + " was sent nothing: " + line;
        const ClientWire& c = now.clients[k];
        std::istringstream head(line);
        std::string word, hex;
        size_t count = 0;
        uint64_t bytes = 0;
        head >> word >> word >> word >> count >> word >> bytes >> word >> hex;
        const uint64_t digest = std::stoull(hex, nullptr, 16);
        std::vector<uint32_t> digests;
        while (digests.size() < count && in >> hex)
            digests.push_back(static_cast<uint32_t>(std::stoul(hex, nullptr, 16)));
        for (size_t i = 0; i < c.datagrams.size() || i < digests.size(); ++i) {
            if (i < c.datagrams.size() && i < digests.size() && c.datagrams[i] == digests[i]) continue;
            std::ostringstream why;
            why << "client " << k << " (in the order first sent to), datagram " << i << " of " << c.datagrams.size()
                << " (" << digests.size() << " recorded)";
            if (i < c.sentAt.size()) why << ", sent at " << c.sentAt[i] << " ms";
            why << ", differs first";
            return why.str();
        }
        if (bytes != c.bytes || digest != c.digest)
            return "client " + std::to_string(k) + ": the byte counts or the digests of the whole stream differ";
    }
}

// Quick rounds for the eight clients, the jeep standing named where its spawner would make it on
// the base's level ground.
void eightSoldiersAndAJeep(const fs::path& dir) {
    korrin::test::quickRounds(dir);
    korrin_test::jeepOnTheBasesGround(dir);
    korrin_test::replaceInFile(dir / "korrin/levels/Tiny/StaticObjects.con", "Object.create JeepSpawner\n",
                               "Object.create Jeep\nObject.name BotJeep\n");
}

Wire recordGame(bool socketWaits) {
    Wire wire;
    korrin_test::PlayOptions options;
    options.socketWaits = socketWaits;
    options.prepare = eightSoldiersAndAJeep;
    options.keepOutput = true;
    PlayServer* running = nullptr;
    options.sent = [&](const vosk::network::ISocket::Address& to, const unsigned char* data, int length) {
        wire.sent(to, data, length, running->clock().nanoseconds() / 1000000);
    };
    PlayServer server(options);
    running = &server;
    EXPECT_TRUE(server.started()) << server.out() << server.err();
    if (!server.started()) return wire;
    // The session's name, which the clients are sent, holds the host's name and the time of day.
    server.gameServer()->setUniqueSessionString("korrin_20260101_0000");
    server.send("game.setMinNrOfPlayers 0\n");
    // Four soldiers a side, each walking forward turning slowly with its fire held, once alive.
    std::vector<korrin_test::PlayClients*> sides;
    for (int team = 1; team <= 2; ++team) {
        std::string line = "--clients 4 --levelcheck " + std::string(korrin_test::kTinyLevelCheck) + " --team " +
                           std::to_string(team) + " --name Team" + std::to_string(team) + "_ --spawn-group " +
                           std::to_string(team) + " --kit 1";
        for (int k = 0; k < 4; ++k)
            line += " --send " + std::to_string(k) + ":wait-alive:own --send " + std::to_string(k) +
                    ":input:c_PIThrottle=1,c_PIFire=1,c_PIMouseLookX=0.05:" + std::to_string(kRecordedSeconds + 60);
        sides.push_back(&server.join(line));
        EXPECT_TRUE(sides.back()->started()) << sides.back()->error();
        // One side at a time: the clients of one address that do not play yet hold only a share of
        // the slots, so each side joins before the next one asks.
        EXPECT_TRUE(server.waitForOutput(" player is connected", 4 * team, 30)) << server.out();
    }
    // The jeep is moved along x, a metre every step of a tenth of a second, among the soldiers.
    EXPECT_TRUE(server.waitForOutput("\nSTREAM_DEBUG: entervehicle ", 8, 30)) << server.out();
    int asked = 0;
    float x0 = 0.0f, z0 = 0.0f, x1 = 0.0f, z1 = 0.0f;
    const std::string where = "Object.active BotJeep\nObject.absolutePosition\n";
    EXPECT_TRUE(korrin_test::groundPosition(korrin_test::answerTo(server, where, asked), x0, z0)) << server.out();
    for (int tenth = 0; tenth < kRecordedSeconds * 10; ++tenth) {
        server.send("Object.active BotJeep\nObject.absolutePosition " + std::to_string(x0 + 0.1f * tenth) + "/8/" +
                    std::to_string(z0) + "\n");
        server.run(0.1);
    }
    EXPECT_TRUE(korrin_test::groundPosition(korrin_test::answerTo(server, where, asked), x1, z1));
    EXPECT_GT(std::hypot(x1 - x0, z1 - z0), 20.0f) << "the jeep stood";
    // Every client's soldier was spawned and none left.
    for (korrin_test::PlayClients* side : sides)
        for (const korrin_test::ClientLine& line : korrin_test::clientLines(side->stop())) {
            EXPECT_EQ(line.field("disconnect"), "none") << line.text;
            EXPECT_EQ(line.field("spawn request"), "sent") << line.text;
        }
    return wire;
}

// The recording against its golden file, or written anew into it when KORRIN_WRITE_WIRE_RECORDING=1.
void checkRecording(const Wire& wire, const std::string& name) {
    const fs::path golden = fs::path(korrin_test::sourceDir()) / "tests/Server/golden" / name;
    ASSERT_EQ(wire.clients.size(), 8u);
    for (const ClientWire& c : wire.clients) EXPECT_GT(c.datagrams.size(), 600u);
    const char* write = std::getenv("KORRIN_WRITE_WIRE_RECORDING");
    if (write != nullptr && std::string(write) == "1") {
        std::ofstream(golden, std::ios::binary) << wire.text();
        GTEST_SKIP() << "wrote " << golden;
    }
    std::ifstream in(golden, std::ios::binary);
    ASSERT_TRUE(in) << golden;
    std::stringstream recorded;
    recorded << in.rdbuf();
    EXPECT_EQ(firstDifference(wire, recorded.str()), "");
}

TEST(WireRecording, TheServerSendsTheRecordedDatagramsOfAFixedGame) {
    checkRecording(recordGame(false), "wire-recording.txt");
}

// The same game on the production clock's path (the frames wait in their socket waits, each
// ending when a datagram comes, and reads never gather): a datagram is read when it comes instead
// of at the end of the wait it came in, so the times differ from the manual clock's recording and
// the path has a recording of its own.
TEST(WireRecording, OnTheRealClocksPathTheServerSendsItsOwnRecording) {
    checkRecording(recordGame(true), "wire-recording-real-clock.txt");
}

}  // namespace
