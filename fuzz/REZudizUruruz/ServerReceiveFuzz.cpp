// Feeds arbitrary payloads to the game server's receive path: a scripted transport reports a new
// client, then the input's first payloads (a length byte, a second length byte when the first is
// 255, then the bytes; at most kMaxPayloads of them) as received from it. The connection is
// accepted and ready and has a player; every payload goes through the frame's receive loop, and
// the client leaves at the end.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Engine/Core/ClassManager.h"
#include "Engine/Core/IBase.h"
#include "Engine/IoNetworkProtocolNew/INetServer.h"
#include "Engine/IoNetworkProtocolNew/TransportPackets.h"
#include "RERiruVodOrez/Players/QVPlayer.h"
#include "RERiruVodOrez/Players/ActionBuffer.h"
#include "REZudizUruruz/ClientConnection.h"
#include "REZudizUruruz/GameServer.h"
#include "FuzzPackets.h"

using namespace vosk::zarn::io;
using vosk::qv::ClientConnection;
using vosk::qv::GameServer;

namespace {

// A transport whose events are the fuzzer's: everything else answers neutrally.
class ScriptedTransport final : public INetServer, public vosk::zarn::RefCounted {
public:
    VOSK_IMPLEMENT_REFCOUNT
    struct Event {
        PResult result;
        std::vector<unsigned char> bytes;
    };
    static ScriptedTransport* current;
    static vosk::zarn::IBase* create(uint32_t iid, vosk::zarn::IBase*) {
        if (iid != IID_INetServer && iid != vosk::zarn::IID_IBase) return nullptr;
        current = new ScriptedTransport();
        return static_cast<INetServer*>(current);
    }
    vosk::zarn::IBase* queryInterface(uint32_t iid) const override {
        return iid == IID_INetServer || iid == vosk::zarn::IID_IBase
                   ? static_cast<INetServer*>(const_cast<ScriptedTransport*>(this))
                   : nullptr;
    }

    // Handed out in order; a deque would keep one of its blocks from input to input.
    std::vector<Event> events;
    std::vector<std::pair<int, uint32_t>> closed;

    PResult init(const std::string&, uint32_t, bool) override { return PROk; }
    void shutDown() override {}
    PResult bufferPacket(int, const unsigned char*, uint32_t, uint32_t) override { return PROk; }
    PResult bufferPacket(int, BitStream*, uint32_t) override { return PROk; }
    PResult send() override { return PROk; }
    PResult send(int) override { return PROk; }
    PResult receive(int& id, unsigned char* buffer, uint32_t& length) override {
        if (mNext == events.size()) {
            events.clear();  // keeps its room: an input that allocates more than it frees is run twice
            mNext = 0;
            return PRNoPacket;
        }
        Event e = std::move(events[mNext++]);
        id = 0;
        if (e.result == PROk) {
            if (e.bytes.size() > length) __builtin_trap();  // the server's buffer holds any block
            std::copy(e.bytes.begin(), e.bytes.end(), buffer);
            length = static_cast<uint32_t>(e.bytes.size());
        }
        return e.result;
    }
    PResult update(int&) override { return PRNoPacket; }
    void setConnectionTimeOut(uint32_t) override {}
    uint32_t getConnectionTimeOut() const override { return 0; }
    void setVersion(uint32_t) override {}
    uint32_t getVersion() const override { return 0; }
    bool setPassword(const std::string&) override { return true; }
    bool setReconnectPassword(const std::string&, uint32_t) override { return true; }
    bool setReservedPassword(const std::string&, uint32_t) override { return true; }
    const std::string& getPassword() const override { return mPassword; }
    void setMaxNumberOfConnections(uint32_t) override {}
    uint32_t getMaxNumberOfConnections() const override { return 64; }
    bool addAddressToBanList(const std::string&) override { return false; }
    bool removeAddressFromBanList(const std::string&) override { return false; }
    void clearBanList() override {}
    bool getBanList(std::list<std::string>&) override { return true; }
    void setBanTime(float) override {}
    float getBanTime() const override { return 0; }
    bool getPacketDeliveryStatus(int, bool&) override { return false; }
    PResult closeConnection(int id, uint32_t reason) override {
        closed.emplace_back(id, reason);
        return PROk;
    }
    uint32_t getNumberOfConnections() const override { return 1; }
    uint32_t getTime() const override { return 0; }
    uint32_t getMaxPacketSize() const override { return kMaxPacketSize; }
    float getPacketDropRatio() const override { return 0; }
    void setPacketDropRatio(float) override {}
    void setStatsGatheringEnabled(int, bool) override {}
    bool getStatsGatheringEnabled(int) const override { return false; }
    bool getConnectionStatus(int, ConnectionStatus&) override { return false; }
    bool getPing(int, int&) override { return false; }
    bool getConnectionIp(int, std::string&) override { return false; }
    uint32_t getChallengeIp(int) override { return 0; }
    std::string getServerAddress() override { return "127.0.0.1"; }

private:
    size_t mNext = 0;
    std::string mPassword;
};

ScriptedTransport* ScriptedTransport::current = nullptr;

class TransportModule final : public vosk::zarn::ModuleBase {
public:
    void getClassList(std::vector<vosk::zarn::ClassRegInfo>& classes) override {
        classes.push_back({CID_NetServer, "vosk.zarn.io.NetServer.Scripted", &ScriptedTransport::create});
    }
};

struct Served {
    Served() {
        if (vosk::zarn::classManager == nullptr) vosk::zarn::classManager = new vosk::zarn::ClassManager();
        auto* module = new TransportModule();
        vosk::zarn::classManager->registerServer(module);
        module->release();
        korrinfuzz::QuietChannels quiet;
        server = new GameServer();
        if (!server->init() || !server->startServer("127.0.0.1", 14567, "", 0)) __builtin_trap();
        player = static_cast<vosk::qv::QVPlayer*>(static_cast<vosk::zarn::world::IPlayer*>(
            vosk::qv::QVPlayer::create(vosk::zarn::world::IID_IPlayer, nullptr)));
        player->setId(0);
        player->setIsRemote(true);
    }
    GameServer* server = nullptr;
    vosk::qv::QVPlayer* player = nullptr;
};

// Payloads an input delivers; the rest of it is left unread. A connection's state after this many
// is as deep as after hundreds, and every payload costs a pass through the whole receive loop.
constexpr size_t kMaxPayloads = 16;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Served served;
    korrinfuzz::QuietChannels quiet;
    ScriptedTransport& transport = *ScriptedTransport::current;
    GameServer& server = *served.server;
    served.player->getActionBuffer()->clear(0);

    transport.events.push_back({PRNewConnection, {}});
    server.processReceivedPackets();
    ClientConnection* connection = server.getClient(0);
    if (connection == nullptr) __builtin_trap();
    connection->setDatabaseSent(true);
    connection->setReady(true);
    connection->setPlayer(served.player);

    size_t pos = 0;
    size_t payloads = 0;
    while (pos < size && payloads < kMaxPayloads) {
        size_t length = data[pos++];
        if (length == 255 && pos < size) length += data[pos++] * 5u;  // up to 1530: beyond the stream too
        if (length > size - pos) length = size - pos;
        if (length > kMaxPacketSize) length = kMaxPacketSize;
        transport.events.push_back({PROk, std::vector<unsigned char>(data + pos, data + pos + length)});
        pos += length;
        ++payloads;
    }
    transport.closed.clear();
    server.processReceivedPackets();
    // A payload that could not be read closed the connection with reason 29, and only with it.
    for (const auto& [id, reason] : transport.closed)
        if (id != 0 || reason != GameServer::kReasonUnreadablePacket) __builtin_trap();
    if ((server.getClient(0) == nullptr) != !transport.closed.empty()) __builtin_trap();
    if (served.player->getActionBuffer()->size() > int(payloads) * 64) __builtin_trap();

    if (ClientConnection* still = server.getClient(0)) still->setPlayer(nullptr);
    transport.events.push_back({PRDisconnect, {}});
    server.processReceivedPackets();
    if (server.getClient(0) != nullptr || !server.getPendingDisconnects().empty()) __builtin_trap();
    return 0;
}
