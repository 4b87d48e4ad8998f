// The client game of a program that never connects: its interfaces and fixed answers, the
// requests that go nowhere without a connection, the collision effect chosen by the real material
// manager, vehicles entered and left through their player-control objects, and the triggers the
// local player's keys send ahead of the server.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Engine/IoNetwork/BitStream.h"
#include "QVMaterialSystem/Module/MaterialManager.h"
#include "REZudizUruruz/BundleProbe.h"
#include "REZudizUruruz/ClientConnection.h"
#include "REZudizUruruz/GameClient.h"
#include "REZudizUruruz/GameEventManager.h"
#include "REZudizUruruz/IGameServer.h"
#include "REZudizUruruz/MatchEvents.h"
#include "REZudizUruruz/PlayerEvents.h"
#include "REZudizUruruz/TeamEvents.h"
#include "TestEvents.h"
#include "support/TestPlayerRecord.h"

using namespace probe_world;
using vosk::qv::GameClient;
using vosk::qv::IGameClient;

namespace {

// A vehicle position: takes the player in (as the vehicle he sits in), notes the messages it gets
// and how it was left; the player leaves it for `exitTo`.
class ClientSeat : public Probe {
public:
    ClientSeat(const SimpleObjectTemplate* t, const std::string& name, std::vector<std::string>* log)
        : Probe(t, name, log, true) {
        mCameras.push_back(nullptr);
    }
    // Larger than the world objects' pool blocks: from the heap.
    static void* operator new(size_t size) { return ::operator new(size); }
    static void operator delete(void* block) { ::operator delete(block); }
    void enter(IPlayer* player) override {
        mOccupant = player;
        player->setVehicle(this, 0);
    }
    void exit() override { leave("exit"); }
    IObject* exitPlayer() override {
        leave("exitPlayer");
        return nullptr;
    }
    void handleMessage(TemplateMessage message, IPlayer*) override { messages.push_back(message); }
    std::vector<TemplateMessage> messages;
    IObject* exitTo = nullptr;
    std::string leftBy;

private:
    bool leave(const char* how) {
        if (mOccupant == nullptr) return false;
        leftBy = how;
        mOccupant->setVehicle(exitTo, 0);
        mOccupant = nullptr;
        return true;
    }
};

class GameClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        client = new GameClient();
        printed();
    }
    void TearDown() override { EXPECT_EQ(client->release(), 0); }
    IGameClient& networked() { return *static_cast<IGameClient*>(client->queryInterface(vosk::qv::IID_IGameClient)); }
    // What the channels printed since the last call.
    std::string printed() {
        vosk::zarn::Debug::flushPending();
        std::string text = out.str();
        out.str("");
        return text;
    }
    // A seat in the probe world, the player-control object of a vehicle the player can enter.
    ClientSeat* seat(const std::string& name = "seat") {
        auto* s = new ClientSeat(w.simple, name, &w.log);
        s->mTemplate = w.make("template holder", kVehicle)->getTemplate();
        return s;
    }

    std::unique_ptr<BundleProbeTemplate> grazingKind, squareKind;  // outlive the world's objects
    ProbeWorld w;
    GameClient* client = nullptr;
    std::ostringstream out;
    struct Channels {
        explicit Channels(std::ostream* s) { vosk::zarn::setChannelStream(s); }
        ~Channels() { vosk::zarn::setChannelStream(nullptr); }
    } channels{&out};
};

}  // namespace

TEST_F(GameClientTest, InterfacesAndFixedAnswers) {
    auto* game = static_cast<vosk::zarn::IBase*>(static_cast<vosk::qv::IGame*>(client));
    auto* clientBase = static_cast<vosk::zarn::IBase*>(static_cast<IGameClient*>(client));
    struct Case {
        uint32_t iid;
        vosk::zarn::IBase* expected;
    };
    const Case cases[] = {
        {1, game},
        {vosk::qv::IID_IGame, game},
        {vosk::qv::IID_IGameClient, clientBase},
        {vosk::qv::IID_IGameNetworked, clientBase},
        {vosk::qv::IID_IGameServer, nullptr},
        {2, nullptr},
    };
    for (const Case& c : cases) EXPECT_EQ(client->queryInterface(c.iid), c.expected) << c.iid;
    EXPECT_EQ(client->addRef(), 2);  // queries add none
    EXPECT_EQ(client->release(), 1);
    EXPECT_EQ(GameClient::create(vosk::qv::IID_IGame, game), nullptr);  // no aggregation
    EXPECT_EQ(GameClient::create(vosk::qv::IID_IGameServer, nullptr), nullptr);
    printed();

    IGameClient& c = networked();
    EXPECT_EQ(c.getConnectionType(), vosk::qv::CTConnecting);
    EXPECT_TRUE(c.getClientsidePrediction());
    c.setClientsidePrediction(false);
    EXPECT_TRUE(c.getClientsidePrediction());
    EXPECT_FLOAT_EQ(c.getClientsideSleepingPhysicsDist(), 50.0f);
    c.setClientsideSleepingPhysicsDist(12.5f);
    EXPECT_FLOAT_EQ(c.getClientsideSleepingPhysicsDist(), 12.5f);
    c.setClientsideSleepingPhysics(true);
    EXPECT_TRUE(c.getClientsideSleepingPhysics());
    EXPECT_TRUE(c.voteKickPlayer("anybody"));
    EXPECT_TRUE(c.execRemoteCommand("game.restartMap"));
    EXPECT_EQ(c.connectToServer("127.0.0.1", 14567, "", 10.0f), vosk::qv::kConnectOk);
    EXPECT_EQ(c.getInfoBuffer(), client->getInfoBuffer());
    EXPECT_FALSE(client->getCameraKeysActive());  // nothing here draws
    EXPECT_EQ(client->createPlayer("p", 1, nullptr, Pos3(), false), -1);
    EXPECT_EQ(client->getWaitServer().update(1.0f), vosk::qv::WaitServer::Idle);
    EXPECT_EQ(printed(), "");
}

// Without a connection every request is dropped, silently.
TEST_F(GameClientTest, RequestsGoNowhereWithoutAConnection) {
    IGameClient& c = networked();
    c.setTeam(2);
    c.suicide(0);
    c.TKForgive();
    c.TKPunish();
    client->setTeam(nullptr, 1);
    client->setSpawnGroup(nullptr, 3);
    korrin_test::PlayerRecord player(4);
    printed();
    client->setSpawnGroup(&player, 3);
    client->setTeam(&player, 1);
    EXPECT_EQ(printed(), "");
}

// A client that has joined (given its connection and player): each request goes out as its event,
// as the server reads it, and only for the local player with a team or group to ask for.
TEST_F(GameClientTest, RequestsGoOutOnTheConnectionsEventStream) {
    vosk::qv::ClientConnection connection;
    korrin_test::PlayerRecord local(4), other(5);
    local.setKit(0x105);
    client->attachConnection(&connection, &local);
    korrintest::ManagerPtr<vosk::qv::GameEventManager> server(new vosk::qv::GameEventManager());
    // The events the connection sends, in order, as the server reads them.
    auto sent = [&] {
        std::vector<std::string> out;
        vosk::qv::GameEventManager* sender = connection.getGameEventManager();
        for (int i = 0; i < 10; ++i) {
            vosk::zarn::io::BitStream s(1400);
            vosk::qv::PacketStatus status;
            if (sender->transmit(s, status, 250) <= 0) break;
            vosk::zarn::io::BitStream in(1400);
            in.loadReceived(s.getData(), s.getByteSize());
            EXPECT_TRUE(server->processReceivedPacket(in));
            bool delivered = true;
            sender->handlePacketStatus(status, delivered);
        }
        while (std::unique_ptr<vosk::qv::GameEvent> e{server->getNextRcvdEvent()}) {
            if (auto* team = dynamic_cast<vosk::qv::SetTeamEvent*>(e.get()))
                out.push_back("team " + std::to_string(team->team) + " for " + std::to_string(team->playerId));
            else if (auto* spawn = dynamic_cast<vosk::qv::SpawnRequestEvent*>(e.get()))
                out.push_back("spawn group " + std::to_string(spawn->spawngroup) + " kit " +
                              std::to_string(spawn->kit));
            else if (auto* special = dynamic_cast<vosk::qv::SpecialGameEvent*>(e.get()))
                out.push_back("special " + std::to_string(int(special->type)));
            else
                out.push_back("type " + std::to_string(int(e->getType())));
        }
        return out;
    };
    IGameClient& c = networked();
    struct Case {
        const char* name;
        std::function<void()> request;
        std::vector<std::string> events;
        std::string output;
    };
    const Case cases[] = {
        {"suicide",
         [&] { c.suicide(9); },
         {"type " + std::to_string(int(vosk::qv::GESuicide))},
         "\nSTREAM_DEBUG: Committing Suicide"},
        {"forgive", [&] { c.TKForgive(); }, {"special 2"}, ""},
        {"punish", [&] { c.TKPunish(); }, {"special 3"}, ""},
        {"team through the interface", [&] { c.setTeam(2); }, {"team 2 for 4"}, "\nSTREAM_DEBUG: Setteam request 2"},
        {"team's low bits",
         [&] { client->setTeam(&local, 258); },
         {"team 2 for 4"},
         "\nSTREAM_DEBUG: Setteam request 258"},
        {"no team", [&] { client->setTeam(&local, -1); }, {}, ""},
        {"team of another player", [&] { client->setTeam(&other, 1); }, {}, ""},
        {"spawn group's and kit's low bits",
         [&] { client->setSpawnGroup(&local, 0x203); },
         {"spawn group 3 kit 5"},
         ""},
        {"no spawn group", [&] { client->setSpawnGroup(&local, 0); }, {}, ""},
        {"spawn group of another player", [&] { client->setSpawnGroup(&other, 3); }, {}, ""},
    };
    // The client's own lines (the event streams log what they send and receive).
    auto clientLines = [&] {
        std::string lines;
        const std::string text = printed();
        for (size_t at = text.find("\nSTREAM_DEBUG: "); at != std::string::npos;
             at = text.find("\nSTREAM_DEBUG: ", at + 1))
            lines += text.substr(at, text.find('\n', at + 1) - at);
        return lines;
    };
    printed();
    for (const Case& k : cases) {
        k.request();
        EXPECT_EQ(clientLines(), k.output) << k.name;
        EXPECT_EQ(sent(), k.events) << k.name;
    }
    client->attachConnection(nullptr, nullptr);
}

// The effect of the two materials is chosen by how squarely the vectors meet and played at the
// object's position plus the offset, with the length of the first vector as its speed.
TEST_F(GameClientTest, TheCollisionEffectOfTheMaterials) {
    auto* materials = static_cast<IMaterialManager*>(MaterialManager::create(IID_IMaterialManager, nullptr));
    materialManager = materials;
    for (uint32_t index : {1u, 2u}) {
        materials->setMaterial(index);
        materials->getMaterialPtr()->attGroup = int32_t(index);
        materials->getMaterialPtr()->defGroup = int32_t(index);
    }
    grazingKind = std::make_unique<BundleProbeTemplate>(CID_EffectBundleTemplate, w.simple);
    squareKind = std::make_unique<BundleProbeTemplate>(CID_EffectBundleTemplate, w.simple);
    BundleProbeTemplate& grazing = *grazingKind;
    BundleProbeTemplate& square = *squareKind;
    materials->getCreateCell(1, 2)->effectTemplates[0.0f] = &grazing;
    materials->getCreateCell(1, 2)->effectTemplates[1.0f] = &square;
    Probe* hull = w.make("hull");
    hull->setAbsolutePosition(Pos3(10, 0, 0));

    struct Case {
        const char* name;
        bool first, second;  // the objects given
        Vec3 v1, v2;
        int materialA;
        BundleProbeTemplate* played;
        float angle, speed;
    };
    const Case cases[] = {
        {"no object", false, false, Vec3(0, -3, 0), Vec3(0, 1, 0), 1, nullptr, 0, 0},
        {"a zero first vector", true, false, Vec3(0, 0, 0), Vec3(0, 2, 0), 1, &grazing, 0, 0},
        {"square on, the second object", false, true, Vec3(0, -3, 0), Vec3(0, 2, 0), 1, &square, 1, 3},
        {"no effect for the materials", true, false, Vec3(0, -3, 0), Vec3(0, 1, 0), 2, nullptr, 0, 0},
    };
    for (const Case& c : cases) {
        const size_t before = grazing.made.size() + square.made.size();
        client->handleCollision(c.first ? hull : nullptr, c.second ? hull : nullptr, c.v1, c.v2, Vec3(0, 1, 0),
                                c.materialA, 2);
        EXPECT_EQ(grazing.made.size() + square.made.size(), before + (c.played != nullptr ? 1 : 0)) << c.name;
        if (c.played == nullptr) continue;
        ASSERT_FALSE(c.played->made.empty()) << c.name;
        EXPECT_EQ(c.played->seen.back().atMessage, (std::pair<float, float>{c.angle, c.speed})) << c.name;
        const Pos3& at = c.played->made.back()->getAbsolutePosition();
        EXPECT_EQ(Vec3(at.x, at.y, at.z), Vec3(10, 1, 0)) << c.name;
    }
    // A projectile's collision is the same collision.
    client->handleCollisionForProjectile(hull, nullptr, Vec3(0, -3, 0), Vec3(0, 2, 0), Vec3(0, 1, 0), 1, 2);
    EXPECT_EQ(square.made.size(), 2u);
    materialManager = nullptr;
    materials->release();
}

// The player enters the player-control object above the object he boards; his vehicle's physics
// goes and the object is enabled. Leaving gives the physics back.
TEST_F(GameClientTest, EnteringAndLeavingThroughThePlayerControlObject) {
    korrin_test::PlayerRecord player(3);
    printed();
    Probe* crate = w.make("crate");
    EXPECT_FALSE(client->enterVehicle(&player, crate, false));
    EXPECT_EQ(
        printed(), "\nSTREAM_DEBUG: entervehicbb:class" + std::to_string(kPlain) + ":" + [&] {
            std::ostringstream r;
            r << crate->getBoundingRadius();
            return r.str();
        }());

    ClientSeat* jeep = seat();
    StubNode* engine = w.node(jeep);
    Probe* door = w.make("door");
    jeep->addChild(door);
    EXPECT_TRUE(client->enterVehicle(&player, door, true));
    EXPECT_EQ(player.getVehicle(), jeep);
    EXPECT_EQ(player.getDefaultVehicle(), jeep);
    EXPECT_TRUE(engine->separate);
    EXPECT_TRUE(client->exitVehicle(&player, false));
    EXPECT_EQ(player.getVehicle(), nullptr);
    EXPECT_FALSE(engine->separate);

    jeep->updateFlags(OFIsDisabled, 0);  // boarded itself, a switched-off vehicle is switched on
    EXPECT_TRUE(client->enterVehicle(&player, jeep, false));
    EXPECT_EQ(jeep->getFlags() & OFIsDisabled, 0u);
    EXPECT_TRUE(client->exitVehicle(&player, true));
    EXPECT_FALSE(client->exitVehicle(&player, true));  // no vehicle
}

// Out of a vehicle into the body: for this program's player the body's physics is switched off and
// reset; a remote player's body, switched on and with physics, is switched off instead.
TEST_F(GameClientTest, LeavingForTheBodyByWhereThePlayerIsSimulated) {
    struct Case {
        const char* name;
        bool remote, bodyPhysics, exitPlayer;
        const char* leftBy;
        bool bodyPhysicsOff, bodyReset, bodyDisabled;
    };
    const Case cases[] = {
        {"this program's player", false, true, true, "exitPlayer", true, true, false},
        {"a remote player", true, true, false, "exit", false, false, true},
        {"a remote player's body without physics", true, false, false, "exit", false, false, false},
    };
    for (const Case& c : cases) {
        korrin_test::PlayerRecord player(3);
        player.setIsRemote(c.remote);
        ClientSeat* body = seat("body");
        body->setComponent(IID_IPhysicsNode, nullptr);
        StubNode* bodyNode = c.bodyPhysics ? w.node(body) : nullptr;
        ClientSeat* tank = seat("tank");
        StubNode* tankNode = w.node(tank);
        tank->exitTo = body;
        ASSERT_TRUE(client->enterVehicle(&player, tank, false)) << c.name;
        EXPECT_EQ(tankNode->separate, !c.remote) << c.name;
        w.takeLog();
        EXPECT_TRUE(client->exitVehicle(&player, c.exitPlayer)) << c.name;
        EXPECT_EQ(tank->leftBy, c.leftBy) << c.name;
        EXPECT_EQ(player.getVehicle(), body) << c.name;
        EXPECT_FALSE(tankNode->separate) << c.name;
        if (bodyNode != nullptr) {
            EXPECT_EQ(bodyNode->separate, c.bodyPhysicsOff) << c.name;
        }
        const std::vector<std::string> log = w.takeLog();
        EXPECT_EQ(std::find(log.begin(), log.end(), "body node reset") != log.end(), c.bodyReset) << c.name;
        EXPECT_EQ((body->getFlags() & OFIsDisabled) != 0, c.bodyDisabled) << c.name;
    }
}

TEST_F(GameClientTest, VehiclesByNetworkIdNeedAKnownPlayer) {
    EXPECT_FALSE(client->setDefaultVehicle(3, 12));
    EXPECT_EQ(printed(), "\nFORMAT_WARNING: Failed to set default vehicle");
    EXPECT_TRUE(client->setVehicle(3, 12, true));
    EXPECT_EQ(printed(), "");
}

// Fire and reload only outside the own-body mode, the alternative fire there only in the default
// vehicle, the number keys only in the default vehicle; a key counts when present and above 0.5.
TEST_F(GameClientTest, PredictedTriggersByTheFlagsAndTheVehicle) {
    korrin_test::PlayerRecord player(3);
    ClientSeat* body = seat();
    ClientSeat* tank = seat();
    using namespace vosk::zarn::io;
    struct Case {
        const char* name;
        bool inDefault;
        uint32_t flags;
        std::vector<std::pair<int, float>> keys;
        std::vector<TemplateMessage> messages;
    };
    const Case cases[] = {
        {"fire, reload, alt fire", false, 0, {{PIFire, 1}, {PIReload, 1}, {PIAltFire, 1}}, {6, 8, 7}},
        {"number keys outside the body", false, 0, {{PIMenuSelect1, 1}}, {}},
        {"number keys in the body", true, 0, {{PIMenuSelect1, 1}, {PIMenuSelect9, 1}}, {9, 17}},
        {"own body only, in another vehicle", false, 4, {{PIFire, 1}, {PIReload, 1}, {PIAltFire, 1}}, {}},
        {"own body only, in the body", true, 4, {{PIFire, 1}, {PIAltFire, 1}, {PIMenuSelect5, 1}}, {7, 13}},
        {"half pressed", true, 0, {{PIFire, 0.5f}, {PIAltFire, 0.51f}}, {7}},
    };
    for (const Case& c : cases) {
        ClientSeat* in = c.inDefault ? body : tank;
        in->enter(&player);
        ASSERT_EQ(player.getVehicle(), in);
        player.setDefaultVehicle(body);
        in->messages.clear();
        PlayerInput input;
        for (auto [key, value] : c.keys) input.set(key, value);
        client->predictPlayerTriggers(&player, input, c.flags);
        EXPECT_EQ(in->messages, c.messages) << c.name;
    }
}
