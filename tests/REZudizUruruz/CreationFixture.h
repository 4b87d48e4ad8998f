/*
 * Tests built on this code run server and clients in a single thread, so the server moves on only
 * when a helper ticks it. SetUp registers the factories first, then the template names and the
 * global managers, and starts the server last, since each step uses what came before. Probe and
 * kit templates hang a part from the shared parts() store on the objects they make. To inspect
 * what the server would send, queued() drains a connection's event manager through in-memory bit
 * streams into a receiver kept for that connection, past the sockets. TearDown takes the globals
 * down again after the connections are closed.
 */
#pragma once
// The running server with a real object, template, player and network manager, and two transport
// clients on the loopback address whose queued game events are read back through a receiving
// event manager. The probe template "NetProbe" makes objects with a networkable part; the camera
// template "MultiPlayerFreeCamera" exists.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <deque>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Core/ClassManager.h"
#include "Engine/IoNetwork/BitStream.h"
#include "Engine/IoNetwork/ISocket.h"
#include "Engine/IoNetworkProtocolNew/NetClient.h"
#include "Engine/IoNetworkProtocolNew/ProtocolModule.h"
#include "Engine/WorldObject/PlayerManager.h"
#include "Engine/WorldObject/PlayerModule.h"
#include "Engine/WorldObject/PlayerRecord.h"
#include "Engine/WorldObjTemplBase/FreeCamera.h"
#include "Engine/WorldObjTemplBase/CameraStandIn.h"
#include "REZudizUruruz/StringManager.h"
#include "engine/world-networkable/NetworkableInfo.h"
#include "REZudizUruruz/ClientConnection.h"
#include "WorldObjTemplQV/FireArmsTemplate.h"
#include "WorldObjTemplQV/Item.h"
#include "REZudizUruruz/GameEventManager.h"
#include "REZudizUruruz/GameServer.h"
#include "RERiruVodOrez/IGameServerHost.h"
#include "REZudizUruruz/LevelEvents.h"
#include "REZudizUruruz/ObjectEvents.h"
#include "REZudizUruruz/PlayerEvents.h"
#include "REZudizUruruz/ScoreEvents.h"
#include "REZudizUruruz/TeamEvents.h"
#include "LoopbackPort.h"
#include "QvMenu/QvMenu.h"
#include "support/TestServerHost.h"
#include "ProbeWorld.h"
#include "TestEvents.h"

using namespace vosk::zarn;
using namespace vosk::zarn::io;
using namespace vosk::qv;
using vosk::zarn::world::IObject;

namespace {

constexpr uint32_t kNetProbeClass = 0x7E570071;

// A simple object template whose objects carry a networkable part (unless `plain`) and, with
// `seats`, answer the player-control interface.
class NetProbeTemplate : public world::SimpleObjectTemplate {
public:
    static IBase* create(uint32_t iid, IBase* outer) { return createInstanceOf<NetProbeTemplate>(iid, outer); }
    // Reports the settable id, so a probe can pass for another kind of template, while its factory
    // stays registered under kNetProbeClass. kitWithRifle() relies on this.
    uint32_t getClassID() const override { return classId; }
    IObject* createObject() const override;
    uint32_t classId = world::CID_SimpleObjectTemplate;
    bool plain = false;
    bool seats = false;
    // The default of -1 matches no request, because the counter starts at 0.
    int refusedObject = -1;  // the request (counted from 0) that makes no object
    // Mutable because createObject() is const; a refused request is counted too.
    mutable int objectsAsked = 0;
};

class Seat : public korrin_test::PlayerControlStandIn {
public:
    // The count is fixed at 1, so release() does not destroy a seat; whoever holds the seat
    // decides how long it lives.
    int32_t addRef() override { return 1; }
    int32_t release() override { return 1; }
    IBase* queryInterface(uint32_t) const override { return nullptr; }
    int getPcoId() const override { return 0; }
    void exit() override {
        // The line is logged before the callback runs, so anything the callback logs comes after
        // it.
        log().push_back("exit");
        if (onExit) onExit();
    }
    std::function<void()> onExit;
    // All seats share this log for the life of the process, and neither SetUp nor TearDown clears
    // it, so a test that compares the whole log has to empty it first.
    static std::vector<std::string>& log() {
        static std::vector<std::string> lines;
        return lines;
    }
};

class SeatedObject : public world::SimpleObject, public Seat {
public:
    explicit SeatedObject(const world::SimpleObjectTemplate* t) : SimpleObject(t) {}
    // Both bases bring their own reference counting. Sending the calls to SimpleObject keeps one
    // real count, whichever base pointer the caller holds; with Seat's fixed count, a release
    // through the seat pointer would do nothing.
    int32_t addRef() override { return SimpleObject::addRef(); }
    int32_t release() override { return SimpleObject::release(); }
    // The player-control id is answered with the Seat side of the object, which has a different
    // address from the SimpleObject side, hence the cast to that interface before returning. The
    // reference count is left unchanged.
    IBase* queryInterface(uint32_t iid) const override {
        if (iid == world::IID_IPlayerControlObject)
            return static_cast<world::IPlayerControlObject*>(const_cast<SeatedObject*>(this));
        return SimpleObject::queryInterface(iid);
    }
};

// A networkable part bound to its object, as the network manager files parts under their owners.
class LinkedPart final : public world::NetworkableBase, public world::NetworkableObjectBase {
public:
    // Parts are owned by the parts() store and not by their references, so counting has no effect.
    int32_t addRef() override { return 1; }
    int32_t release() override { return 1; }
    IBase* queryInterface(uint32_t iid) const override {
        auto* self = const_cast<LinkedPart*>(this);
        // The cast chooses the base whose address is returned. The caller turns the result back
        // into the interface it asked for, so each id needs its own matching cast.
        if (iid == IID_INetworkable) return static_cast<INetworkable*>(self);
        if (iid == IID_INetworkableObject) return static_cast<INetworkableObject*>(self);
        return nullptr;
    }
    bool init(void* object) override {
        // A cast from void* cannot adjust an address, so the caller must pass a pointer that is
        // already an IObject*, as attachLinkedPart() does.
        mObject = static_cast<IObject*>(object);
        return true;
    }
    void predict(float) override {}
    // Reports success without writing anything to the stream.
    bool getNetUpdate(BitStream&, BaseLineData*, unsigned, int) override { return true; }
    void setNetUpdate(BitStream&, float, bool, BaseLineData*) override {}
};

std::deque<LinkedPart>& parts() {
    // A deque keeps its elements in place when it grows at the end, so the pointers that objects
    // hold to earlier parts stay valid; a vector could move them. Nothing here removes parts, so
    // they outlast the objects.
    static std::deque<LinkedPart> made;
    return made;
}

// Gives the object a networkable part of its own.
void attachLinkedPart(IObject* object) {
    LinkedPart& part = parts().emplace_back();
    part.init(object);
    object->setComponent(IID_INetworkable, static_cast<INetworkable*>(&part));
}

IObject* NetProbeTemplate::createObject() const {
    // The old count is compared, then raised. With refusedObject = 1 the first request compares 0
    // and gets an object, the second compares 1 and gets null, and the third compares 2 and gets
    // an object again.
    if (objectsAsked++ == refusedObject) return nullptr;
    world::SimpleObject* object = seats ? new SeatedObject(this) : new world::SimpleObject(this);
    if (!plain) attachLinkedPart(object);
    return object;
}

// Kit templates whose kits carry a networkable part, as the networkable module would give them.
constexpr uint32_t kNetKitClass = 0x7E570072;
class NetKitTemplate final : public world::KitTemplate {
public:
    static IBase* create(uint32_t iid, IBase* outer) { return createInstanceOf<NetKitTemplate>(iid, outer); }
    IObject* createObject() const override {
        IObject* kit = KitTemplate::createObject();
        // A kit that the base class could not make is passed on as null, without using up a part.
        if (kit != nullptr) attachLinkedPart(kit);
        return kit;
    }
};

class TemplateClasses : public ModuleBase {
public:
    void getClassList(std::vector<ClassRegInfo>& classes) override {
        classes.push_back({kNetProbeClass, "korrin.test.NetProbeTemplate", &NetProbeTemplate::create});
        classes.push_back({kNetKitClass, "korrin.test.NetKitTemplate", &NetKitTemplate::create});
    }
};

// The test host with a map list of two, remote admin accepted, no network game of its own.
class CreationHost final : public korrin_test::ServerHost {
public:
    bool isHostingNetworkGame() const override { return false; }
    size_t getMapListSize() const override { return 2; }
    std::vector<std::string> getMapList() const override { return {"Tiny", "Bocage"}; }
    bool setRemoteAdmin(bool, const std::string&) override { return true; }
    int getServerWelcomeLineCount() const override { return static_cast<int>(welcome.size()); }
    // An index outside the welcome lines throws, so callers must stay below
    // getServerWelcomeLineCount().
    std::string getServerWelcomeMessage(int i) const override { return welcome.at(static_cast<size_t>(i)); }
    float getViewDistance() const override { return viewDistance; }
    QvMenu* getMenu() const override { return menu; }
    QvMenu* menu = nullptr;
    std::vector<std::string> welcome;
    float viewDistance = 1000.0f;
};

using Events = std::vector<std::unique_ptr<GameEvent>>;

class Creation : public ::testing::Test {
protected:
    void SetUp() override {
        korrintest::setUpTestEvents();
        for (ModuleBase* m :
             {static_cast<ModuleBase*>(new ProtocolModule()), static_cast<ModuleBase*>(new world::PlayerModule()),
              static_cast<ModuleBase*>(new player_manager_test::ModuleClasses()),
              static_cast<ModuleBase*>(new TemplateClasses())}) {
            classManager->registerServer(m);
            // The fixture gives up its own reference once the module is registered.
            m->release();
        }
        world::objectTemplateManager->registerTemplateClass(kNetProbeClass, "NetProbe");
        world::objectTemplateManager->registerTemplateClass(kNetKitClass, "NetKit");
        // The instance is asked for as IPlayerManager, so the cast goes through that interface
        // before it reaches the concrete class.
        players = static_cast<world::PlayerManager*>(static_cast<world::IPlayerManager*>(
            classManager->createInstance(world::CID_PlayerManager, world::IID_IPlayerManager, nullptr)));
        world::playerManager = players;
        players->registerPlayerClass(world::CID_QVPlayer, "QVPlayer");
        // The replacement is a member that dies with the fixture, so the previous manager is kept
        // here for TearDown to put back.
        mSavedNetwork = networkManager;
        networkManager = &network;
        if (socketManager == nullptr) setSocketManager();
        gameServerHost = &host;
        mPort = korrintest::freeLoopbackPort();
        ASSERT_TRUE(server.init());
        ASSERT_TRUE(server.startServer("127.0.0.1", mPort, "", 0));
        server.setMaxNrOfPlayers(16);
        for (NetClient& c : clients) connect(c);
        // A failed assertion inside connect() returns only from connect(), and SetUp carries on.
        // This check stops the setup if the server holds no connection with id 1.
        ASSERT_NE(server.getClient(1), nullptr);
        camera = makeTemplate("MultiPlayerFreeCamera");
        // Discards the text gathered during setup, so a test reads only what it caused itself.
        world.takeChannel();
    }
    void TearDown() override {
        for (NetClient& c : clients) c.closeConnection(PRDisconnect);
        server.close();
        gameServerHost = nullptr;
        // The loop works on a copy, because removePlayer() changes the manager's own list.
        const std::list<world::IPlayer*> left = players->getPlayers();
        for (world::IPlayer* p : left) {
            // The player leaves the manager before the release, which may destroy him.
            players->removePlayer(p);
            p->release();
        }
        world::playerManager = nullptr;
        players->release();
        networkManager = mSavedNetwork;
    }
    void connect(NetClient& c) {
        c.setVersion(GameServer::kProtocolVersion);
        ASSERT_EQ(c.init(false), PROk);
        PResult r = PRConnecting;
        for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
             r == PRConnecting && std::chrono::steady_clock::now() < end;) {
            r = c.connect("127.0.0.1", static_cast<uint32_t>(mPort), false, "", 3000, "");
            // Client and server share this thread: without a tick between attempts the server
            // could not answer, and the result would stay PRConnecting until the ten seconds ran
            // out.
            server.serverSingleThreadedTick(0.005f);
        }
        ASSERT_EQ(r, PROk);
        // The client answers the transport's probes as they come, which proves that it reads: the
        // server takes it in a few tenths of a second on.
        for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
             server.getClient(c.getConnectionId()) == nullptr && std::chrono::steady_clock::now() < end;) {
            server.serverSingleThreadedTick(0.01f);
            while (c.update() != PRNoPacket) {
            }
            server.processReceivedPackets();
        }
        // Both connections are reset after each connect, so events queued for the first client
        // while the second joins are dropped as well. An id that has no connection yet is skipped.
        for (int id = 0; id < 2; ++id)
            if (ClientConnection* conn = server.getClient(id)) conn->getGameEventManager()->reset();
    }
    NetProbeTemplate* makeTemplate(const std::string& name) {
        // The downcast holds because the factory registered for kNetProbeClass makes this type.
        // Set the returned template's switches before it makes objects, since createObject() reads
        // them on each call.
        return static_cast<NetProbeTemplate*>(static_cast<world::ObjectTemplate*>(
            const_cast<world::IObjectTemplate*>(world::objectTemplateManager->createTemplate(kNetProbeClass, name))));
    }
    // A kit template whose kits carry one weapon: a rifle (a firearm's class) with a networkable
    // part; the kit's first child.
    const world::IObjectTemplate* kitWithRifle() {
        // The rifle template is made first, because the kit refers to it by name.
        makeTemplate("rifle")->classId = world::CID_FireArmsTemplate;
        auto* kit = static_cast<NetKitTemplate*>(static_cast<world::ObjectTemplate*>(
            const_cast<world::IObjectTemplate*>(world::objectTemplateManager->createTemplate(kNetKitClass, "kit"))));
        kit->addTemplate("rifle");
        return kit;
    }
    // Everything queued on the connection, read back in order.
    Events queued(int id) {
        GameEventManager* sender = server.getClient(id)->getGameEventManager();
        // The receiver is kept between calls, so it has already seen the packets that earlier
        // calls read back from this sender.
        auto& receiver = mReceivers[id];
        if (!receiver) receiver.reset(new GameEventManager());
        Events out;
        // The limit of 200 packets ends the loop even if the sender never runs dry; normally it
        // stops when transmit() returns 0 or less.
        for (int i = 0; i < 200; ++i) {
            BitStream s(1400);
            PacketStatus status;
            if (sender->transmit(s, status, 250) <= 0) break;
            BitStream in(1400);
            in.loadReceived(s.getData(), s.getByteSize());
            EXPECT_TRUE(receiver->processReceivedPacket(in));
            bool delivered = true;
            // Each packet is reported as delivered at once, so the sender need not hold its events
            // for another try.
            sender->handlePacketStatus(status, delivered);
        }
        while (GameEvent* e = receiver->getNextRcvdEvent()) out.emplace_back(e);
        // The caller owns the events. They have left the queue, so a second call returns only what
        // was queued since.
        return out;
    }
    static std::vector<int> types(const Events& events) {
        std::vector<int> out;
        for (const auto& e : events) out.push_back(static_cast<int>(e->getType()));
        return out;
    }
    template <class E>
    static const E& as(const Events& events, size_t i) {
        // The cast is unchecked, so compare types() first; an index past the end throws.
        return static_cast<const E&>(*events.at(i));
    }

    // Members are destroyed in reverse order, so the clients and the server go before the host,
    // the network manager and the world they use.
    simple_world::SimpleWorld world;
    NetworkManager network;
    CreationHost host;
    GameServer server;
    NetClient clients[2];
    world::PlayerManager* players = nullptr;
    NetProbeTemplate* camera = nullptr;
    NetworkManager* mSavedNetwork = nullptr;
    int mPort = 0;
    std::map<int, korrintest::ManagerPtr<GameEventManager>> mReceivers;  // one client side per connection
};

}  // namespace
