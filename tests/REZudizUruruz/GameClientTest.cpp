// The client game of a program that never connects: its interfaces and fixed answers, the
// requests that go nowhere without a connection, the collision effect chosen by the real material
// manager, vehicles entered and left through their player-control objects, and the triggers the
// local player's keys send ahead of the server.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "QVMaterialSystem/MaterialManager.h"
#include "REZudizUruruz/BundleProbe.h"
#include "REZudizUruruz/GameClient.h"
#include "REZudizUruruz/IGameServer.h"
#include "TestPlayerRecord.h"

using namespace probe_world;
using vosk::qv::GameClient;
using vosk::qv::IGameClient;

namespace {

// A vehicle position: takes the player in (as the vehicle he sits in) and notes the messages it
// gets.
class ClientSeat : public Probe {
public:
    ClientSeat(const SimpleObjectTemplate* t, std::vector<std::string>* log) : Probe(t, "seat", log, true) {
        mCameras.push_back(nullptr);
    }
    bool enter(IPlayer* player) override {
        mOccupant = player;
        return player->setVehicle(this, 0);
    }
    void handleMessage(TemplateMessage message, IPlayer*) override { messages.push_back(message); }
    std::vector<TemplateMessage> messages;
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
    ClientSeat* seat() {
        auto* s = new ClientSeat(w.simple, &w.log);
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
        {1, game}, {vosk::qv::IID_IGame, game}, {vosk::qv::IID_IGameClient, clientBase},
        {vosk::qv::IID_IGameNetworked, clientBase}, {vosk::qv::IID_IGameServer, nullptr}, {2, nullptr},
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
    EXPECT_EQ(printed(), "\nSTREAM_DEBUG: entervehicbb:class" + std::to_string(kPlain) + ":" +
                             [&] {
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
        ASSERT_TRUE(in->enter(&player));
        player.setDefaultVehicle(body);
        in->messages.clear();
        PlayerInput input;
        for (auto [key, value] : c.keys) input.set(key, value);
        client->predictPlayerTriggers(&player, input, c.flags);
        EXPECT_EQ(in->messages, c.messages) << c.name;
    }
}
