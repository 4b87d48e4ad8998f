// A game server on the loopback address and a transport client that sends it game events written
// from the wire format: what the server takes from each event, and the end of a client whose
// block cannot be read.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "Engine/Core/ClassManager.h"
#include "Engine/IoNetwork/BitStream.h"
#include "Engine/IoNetwork/ISocket.h"
#include "Engine/IoNetworkProtocolNew/NetClient.h"
#include "Engine/IoNetworkProtocolNew/ProtocolModule.h"
#include "Engine/IoNetworkProtocolNew/TransportPackets.h"
#include "REZudizUruruz/ClientConnection.h"
#include "REZudizUruruz/GameServer.h"
#include "REZudizUruruz/IGameServerHost.h"
#include "TestEvents.h"

using namespace vosk::zarn;
using namespace vosk::zarn::io;
using namespace vosk::qv;
using korrintest::Capture;

namespace {

using Clock = std::chrono::steady_clock;
using Event = std::function<void(BitStream&)>;

int freeLoopbackPort() {
    int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof a;
    int port = -1;
    if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n) == 0)
        port = ntohs(a.sin_port);
    close(fd);
    return port;
}

// The host's map list and remote admin, as far as the server asks for them.
class Host final : public IGameServerHost {
public:
    size_t maps = 3;
    std::vector<std::string> commands;
    void loadAdminSettings() override {}
    std::string getServerName() const override { return "test"; }
    std::string getValidLoadSettingsDir(const std::string& name) const override { return name; }
    bool runScript(const std::string&) override { return false; }
    void storeBanList() override {}
    size_t getMapListSize() const override { return maps; }
    RemoteCommandResult executeRemoteCommand(const std::string& password, const std::string& command) override {
        if (password != "right") return RemoteCommandResult::WrongPassword;
        commands.push_back(command);
        return RemoteCommandResult::Ran;
    }
    void saveSettingsAndRestart(const std::string&) override { std::abort(); }
};

// A game server serving on the loopback address with the transport classes registered, and one
// client connected to it.
class Served : public ::testing::Test {
protected:
    void SetUp() override {
        mSavedClasses = classManager;
        classManager = new ClassManager();
        auto* module = new ProtocolModule();
        classManager->registerServer(module);
        module->release();
        if (socketManager == nullptr) setSocketManager();
        gameServerHost = &host;
        mPort = freeLoopbackPort();
        ASSERT_TRUE(server.startServer("127.0.0.1", mPort, "", 0));
        ASSERT_TRUE(client.init(false) == PROk);
        PResult r = PRConnecting;
        for (auto end = Clock::now() + std::chrono::seconds(10); r == PRConnecting && Clock::now() < end;) {
            r = client.connect("127.0.0.1", static_cast<uint32_t>(mPort), false, "", 3000, "");
            server.serverSingleThreadedTick(0.005f);
        }
        ASSERT_EQ(r, PROk);
        tick();
        ASSERT_NE(server.getClient(0), nullptr);
    }
    void TearDown() override {
        client.closeConnection(PRDisconnect);
        server.close();
        gameServerHost = nullptr;
        classManager->release();
        classManager = mSavedClasses;
    }
    // One block of the events behind the game-event mask bit; the server takes it in.
    void send(const std::vector<Event>& events) {
        BitStream s(1400);
        s.writeUInt(0x02, 6);
        s.writeUInt(static_cast<uint32_t>(events.size()), 8);
        s.writeUInt(mNextBlock++ % 32, 5);
        s.writeBool(false);
        for (const Event& e : events) e(s);
        ASSERT_EQ(client.bufferPacket(&s, 0), PROk);
        client.send();
        tick();
    }
    void tick() {
        for (int i = 0; i < 10; ++i) {
            server.serverSingleThreadedTick(0.01f);
            server.update(0, 0.0f);
            while (client.update() != PRNoPacket) {
            }
            unsigned char buffer[kMaxPacketSize];
            uint32_t length = sizeof buffer;
            for (PResult r; (r = client.receive(buffer, length)) != PRNoPacket; length = sizeof buffer)
                if (r == PRDisconnect) disconnected = true;
        }
    }

    Host host;
    GameServer server;
    NetClient client;
    Capture capture;
    bool disconnected = false;  // the server said goodbye

private:
    ClassManager* mSavedClasses = nullptr;
    int mPort = 0;
    uint32_t mNextBlock = 0;
};

Event connectionType(uint32_t type) {
    return [=](BitStream& s) {
        s.writeUInt(15, 7);
        s.writeUInt(type, 3);
    };
}

Event vote(uint32_t item, uint32_t type) {
    return [=](BitStream& s) {
        s.writeUInt(18, 7);
        s.writeUInt(item, 8);
        s.writeUInt(type, 3);
    };
}

Event remoteCommand(const std::string& password, const std::string& command) {
    return [=](BitStream& s) {
        s.writeUInt(61, 7);
        for (size_t i = 0; i < 9 + 64; ++i) {
            const std::string& text = i < 9 ? password : command;
            size_t at = i < 9 ? i : i - 9;
            s.writeUInt(at < text.size() ? static_cast<unsigned char>(text[at]) : 0, 8);
        }
    };
}

}  // namespace

TEST_F(Served, ConnectionTypesAreLoweredToTheFastestAllowedAndSixChangesNothing) {
    server.setMaxAllowedConnectionType(4);
    struct Step {
        uint32_t sent;
        int held;
    };
    for (Step step : {Step{3, 3}, Step{6, 3}, Step{7, 4}, Step{5, 4}, Step{1, 1}, Step{0, 0}}) {
        send({connectionType(step.sent)});
        EXPECT_EQ(server.getClient(0)->getConnectionType(), step.held) << step.sent;
    }
    EXPECT_NE(capture.text().find("\nSTREAM_WARNING: SetConnectionType for client 0 type CTNumTypes"),
              std::string::npos);
}

TEST_F(Served, VotesAreCheckedAgainstTheMapListAndUnknownTypesIgnored) {
    send({vote(2, 0), vote(3, 0), vote(5, 3), vote(5, 7), vote(9, 1)});
    const std::string text = capture.text();
    EXPECT_EQ(text.find("no map 2 "), std::string::npos) << text;
    EXPECT_NE(text.find("\nSTREAM_WARNING: VoteEvent from client 0 refused: no map 3 in a map list of 3"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\nSTREAM_WARNING: VoteEvent from client 0 refused: no player 9"), std::string::npos) << text;
    EXPECT_EQ(text.find("no player 5"), std::string::npos) << text;
}

TEST_F(Served, FiveWrongPasswordsAMinuteThenCommandsAreRefusedUnread) {
    send({remoteCommand("right", "first"), remoteCommand("wrong", "x"), remoteCommand("wrong", "x"),
          remoteCommand("wrong", "x"), remoteCommand("wrong", "x"), remoteCommand("wrong", "x"),
          remoteCommand("right", "second")});
    EXPECT_EQ(host.commands, std::vector<std::string>{"first"});
    EXPECT_NE(capture.text().find("\nSTREAM_WARNING: remote command from client 0 refused: too many wrong passwords"),
              std::string::npos);
}

// A counted text longer than its field fails the block: nothing of it is handled and the server
// ends the connection (reason 29).
TEST_F(Served, AnUnreadableBlockEndsTheConnection) {
    send({vote(9, 1), [](BitStream& s) {
              s.writeUInt(13, 7);  // a player name of 255 bytes
              s.writeUInt(255, 8);
              for (int i = 0; i < 255; ++i) s.writeUInt('n', 8);
              s.writeUInt(0, 8);
          }});
    EXPECT_EQ(server.getClient(0), nullptr);
    EXPECT_EQ(capture.text().find("no player 9"), std::string::npos);
    EXPECT_NE(capture.text().find("Failed to deSerialize event13"), std::string::npos);
    for (int i = 0; i < 50 && !disconnected; ++i) tick();
    EXPECT_TRUE(disconnected);
}
