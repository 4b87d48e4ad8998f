// The real program hosting the sample game receives game events from a client that writes them
// bit by bit from the wire format: what a client may not ask for changes nothing, remote-admin
// guesses are limited per client address, and no password reaches the output.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Engine/IoNetwork/BitStream.h"
#include "Engine/IoNetwork/ISocket.h"
#include "Engine/IoNetworkProtocolNew/NetClient.h"
#include "Engine/IoNetworkProtocolNew/TransportPackets.h"
#include "REZudizUruruz/GameServer.h"
#include "ServerProcess.h"

namespace fs = std::filesystem;
using namespace vosk::zarn::io;
using korrin::test::BackgroundServer;
using korrin::test::readFile;
using korrin::test::ServerProcess;

namespace {

using SteadyClock = std::chrono::steady_clock;
using Event = std::function<void(BitStream&)>;

// One event: its 7-bit type, then its fields.
Event setTeam(uint32_t team, uint32_t player) {
    return [=](BitStream& s) {
        s.writeUInt(57, 7);
        s.writeUInt(team, 8);
        s.writeUInt(player, 8);
    };
}

Event vote(uint32_t item, uint32_t type) {
    return [=](BitStream& s) {
        s.writeUInt(18, 7);
        s.writeUInt(item, 8);
        s.writeUInt(type, 3);
    };
}

// A text field of `size` bytes: the text, then zeros.
void field(BitStream& s, const std::string& text, size_t size) {
    for (size_t i = 0; i < size; ++i) s.writeUInt(i < text.size() ? static_cast<unsigned char>(text[i]) : 0, 8);
}

// The way in: the player's request (team 1), then the challenge response (three checksums and
// the edition, all 0). Only a client that has both counts its other events.
Event createPlayer(const std::string& name) {
    return [=](BitStream& s) {
        s.writeUInt(8, 7);
        s.writeUInt(1, 3);   // team
        s.writeUInt(0, 4);   // spawn group
        s.writeBool(false);  // remote
        for (int bits : {8, 16, 16, 16, 16}) s.writeUInt(0, bits);
        s.writeBool(false);  // not a bot
        field(s, name, 32);
    };
}

Event challengeResponse() {
    return [](BitStream& s) {
        s.writeUInt(21, 7);
        for (int i = 0; i < 4; ++i) s.writeUInt(0, 32);
    };
}

Event remoteCommand(const std::string& password, const std::string& command) {
    return [=](BitStream& s) {
        s.writeUInt(61, 7);
        field(s, password, 9);
        field(s, command, 64);
    };
}

// A game client on the loopback address: each packet carries the game-event section only.
class GameClient {
public:
    explicit GameClient(int port) {
        if (socketManager == nullptr) setSocketManager();
        mNet->setVersion(vosk::qv::GameServer::kProtocolVersion);
        mNet->init(false);
        PResult r = PRConnecting;
        auto end = SteadyClock::now() + std::chrono::seconds(60);
        while (r == PRConnecting && SteadyClock::now() < end) {
            r = mNet->connect("127.0.0.1", static_cast<uint32_t>(port), false, "", 3000, "");
            if (r != PRConnecting && r != PROk) {  // not serving yet: try again
                mNet->release();
                mNet = new NetClient();
                mNet->setVersion(vosk::qv::GameServer::kProtocolVersion);
                mNet->init(false);
                r = PRConnecting;
                std::vector<vosk::network::ISocket*> none;
                socketManager->sleep(none, 0.2f);
            }
        }
        // The server takes the connection in once its transport has echoed the server's probes: its
        // first game data (the challenge) says so.
        for (end = SteadyClock::now() + std::chrono::seconds(10);
             r == PROk && mReceived == 0 && SteadyClock::now() < end;) {
            pump();
            std::vector<vosk::network::ISocket*> none;
            socketManager->sleep(none, 0.005f);
        }
        mConnected = r == PROk && mReceived > 0;
    }
    ~GameClient() {
        mNet->closeConnection(PRDisconnect);
        mNet->release();
    }
    GameClient(const GameClient&) = delete;
    GameClient& operator=(const GameClient&) = delete;
    bool connected() const { return mConnected; }
    // Lets the transport take in what the server sent (acknowledgements among it).
    void pump() {
        while (mNet->update() != PRNoPacket) {
        }
        unsigned char buffer[kMaxPacketSize];
        uint32_t length = sizeof buffer;
        for (PResult r; (r = mNet->receive(buffer, length)) != PRNoPacket; length = sizeof buffer)
            mReceived += r == PROk && length > 0;
    }

    // One block of the events, with the next block index.
    void send(const std::vector<Event>& events) {
        BitStream s(1400);
        s.writeUInt(0x02, 6);  // stream mask: the game-event section
        s.writeUInt(static_cast<uint32_t>(events.size()), 8);
        s.writeUInt(mNextBlock++ % 32, 5);
        s.writeBool(false);
        for (const Event& e : events) e(s);
        ASSERT_FALSE(s.hasError());
        ASSERT_EQ(mNet->bufferPacket(&s, 0), PROk);
        mNet->send();
        pump();
    }

private:
    NetClient* mNet = new NetClient();
    bool mConnected = false;
    int mReceived = 0;  // payloads received
    uint32_t mNextBlock = 0;
};

// The number of times `part` occurs in `text`.
int count(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// Waits until the server's output holds the text `times` times, keeping the clients' transport going.
bool waitFor(BackgroundServer& server, const std::string& text, std::vector<GameClient*> clients, int times = 1) {
    for (auto end = SteadyClock::now() + std::chrono::seconds(60); SteadyClock::now() < end;) {
        if (count(server.out(), text) >= times) return true;
        if (server.exited()) return false;
        for (GameClient* c : clients) c->pump();
        std::vector<vosk::network::ISocket*> none;
        socketManager->sleep(none, 0.05f);
    }
    return false;
}

// The password is in none of the server's output, nor in any log file it wrote.
void expectSecretKept(BackgroundServer& server, const ServerProcess& game, const std::string& password) {
    EXPECT_EQ(server.out().find(password), std::string::npos) << server.out();
    EXPECT_EQ(server.err().find(password), std::string::npos);
    int logs = 0;
    for (const auto& entry : fs::recursive_directory_iterator(game.dir() / "mods/KORRIN/Logs")) {
        if (!entry.is_regular_file()) continue;
        ++logs;
        EXPECT_EQ(readFile(entry.path()).find(password), std::string::npos) << entry.path();
    }
    EXPECT_GT(logs, 0);
}

}  // namespace

// Each case waits on lines about the clients of one address, which share its line budget (40 a
// second, events sent to them taking at most half): each keeps to fewer lines than a second's
// budget over its whole run, so that however its lines fall into seconds none is left out (a
// remote command whose line would be is not even run), and says that none was.
TEST(ClientEvents, RefusedRequestsChangeNothing) {
    ServerProcess game;
    const int port = game.serveOnLoopback();
    ASSERT_GT(port, 0);
    BackgroundServer server(game.dir());

    GameClient client(port);
    ASSERT_TRUE(client.connected()) << server.out();
    // Before it joins, its events are ignored, with one line. (Its id is not known: a server slow to
    // answer leaves the first attempt to connect a connection of its own.)
    client.send({setTeam(7, 0), vote(200, 0)});
    ASSERT_TRUE(waitFor(server, "ignored: the client has not joined", {&client})) << server.out();
    client.send({createPlayer("Guesser"), challengeResponse()});
    // Its player is made once its transport has answered the server's ping.
    ASSERT_TRUE(waitFor(server, "Adding player ", {&client})) << server.out();

    // A team no one has and a map beyond the list.
    client.send({setTeam(7, 0), vote(200, 0), vote(1, 3), vote(1, 7)});
    ASSERT_TRUE(waitFor(server, "refused: no team 7", {&client})) << server.out();
    ASSERT_TRUE(waitFor(server, "refused: no map 200 in a map list of", {&client})) << server.out();

    // Remote admin is off: even the right password runs nothing.
    const std::string password = "s3cret12";
    client.send({remoteCommand(password, "admin.addAddressToBanList_10.1.1.1")});
    ASSERT_TRUE(waitFor(server, "remoteconsole is not active", {&client})) << server.out();

    const std::string out = server.out();
    EXPECT_EQ(count(out, "GESetTeam from client "), 1) << out;
    EXPECT_EQ(count(out, "ignored: the client has not joined"), 1) << out;
    EXPECT_EQ(count(out, "refused: no map 200"), 1) << out;
    EXPECT_EQ(count(out, "10.1.1.1 added"), 0) << out;
    EXPECT_EQ(count(out, "not logged"), 0) << out;
    expectSecretKept(server, game, password);
    EXPECT_FALSE(server.exited());
}

// Five wrong passwords from an address are compared and refused; then its commands are not even
// compared, whichever of its connections sends them, the right password's too.
TEST(ClientEvents, PasswordGuessesAreLimitedPerAddress) {
    ServerProcess game;
    const int port = game.serveOnLoopback();
    ASSERT_GT(port, 0);
    BackgroundServer server(game.dir());
    const std::string password = "s3cret12";
    server.send("admin.enableRemoteAdmin " + password + "\nadmin.addAddressToBanList 10.0.0.1\n");
    ASSERT_TRUE(server.waitForOutput("Address 10.0.0.1 added to banList")) << server.out();

    // The right password with the words joined by '_': they run as one line.
    GameClient admin(port);
    ASSERT_TRUE(admin.connected()) << server.out();
    admin.send({createPlayer("Admin"), challengeResponse()});
    // Its player is made once its transport has answered the server's ping.
    ASSERT_TRUE(waitFor(server, "Adding player ", {&admin})) << server.out();
    admin.send({remoteCommand(password, "admin.addAddressToBanList_10.2.2.2")});
    ASSERT_TRUE(waitFor(server, "Address 10.2.2.2 added to banList", {&admin})) << server.out();

    GameClient guesser(port);
    ASSERT_TRUE(guesser.connected()) << server.out();
    guesser.send({createPlayer("Guesser"), challengeResponse()});
    ASSERT_TRUE(waitFor(server, "Adding player ", {&guesser, &admin}, 2)) << server.out();
    guesser.send({remoteCommand("wrong1", "admin.addAddressToBanList_10.1.1.1"),
                  remoteCommand("s3cret1", "admin.addAddressToBanList_10.1.1.1"),
                  remoteCommand("s3cret13", "admin.addAddressToBanList_10.1.1.1"),
                  remoteCommand("", "admin.addAddressToBanList_10.1.1.1"),
                  remoteCommand("S3CRET12", "admin.addAddressToBanList_10.1.1.1")});
    ASSERT_TRUE(waitFor(server, "the password did not match", {&guesser, &admin}, 5)) << server.out();
    guesser.send({remoteCommand(password, "admin.addAddressToBanList_10.1.1.1")});
    ASSERT_TRUE(waitFor(server, "refused: too many wrong passwords", {&guesser, &admin})) << server.out();
    admin.send({remoteCommand(password, "admin.addAddressToBanList_10.3.3.3")});
    ASSERT_TRUE(waitFor(server, "refused: too many wrong passwords", {&guesser, &admin}, 2)) << server.out();

    const std::string out = server.out();
    EXPECT_EQ(count(out, "the password did not match"), 5) << out;
    EXPECT_EQ(count(out, "Executing remote command: admin.addAddressToBanList 10.2.2.2"), 1) << out;
    EXPECT_EQ(count(out, "10.1.1.1 added"), 0) << out;
    EXPECT_EQ(count(out, "10.3.3.3 added"), 0) << out;
    EXPECT_NE(out.find("R_GE:"), std::string::npos) << out;
    EXPECT_EQ(count(out, "not logged"), 0) << out;
    expectSecretKept(server, game, password);
    EXPECT_FALSE(server.exited());
}
