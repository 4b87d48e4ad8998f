#pragma once
// A served world for the spawning, vehicle and pickup rules: the spawn world with its grid and
// spawn-point manager, a player and score manager, a game server serving two loopback clients
// (client 1's object database sent, client 0's not), and test templates of soldiers, kits, flags
// and vehicles whose objects carry networkable parts. Every object notes the template messages it
// gets; the events queued for a client are read back through a receiving event manager.
#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Core/ClassManager.h"
#include "Engine/IoNetwork/BitStream.h"
#include "Engine/IoNetwork/ISocket.h"
#include "Engine/IoNetwork/NetworkManager.h"
#include "Engine/IoNetworkProtocolNew/NetClient.h"
#include "Engine/IoNetworkProtocolNew/ProtocolModule.h"
#include "Engine/WorldObject/PlayerManager.h"
#include "Engine/WorldObject/WorldPref.h"
#include "Engine/WorldPhysics/PhysicsComponentBase.h"
#include "LoopbackPort.h"
#include "QVScoreSystem/ScoreManager.h"
#include "QVSpawnSystem/SpawnWorld.h"
#include "REZudizUruruz/ClientConnection.h"
#include "REZudizUruruz/GameEventManager.h"
#include "REZudizUruruz/GameServer.h"
#include "RERiruVodOrez/IGameServerHost.h"
#include "TestEvents.h"
#include "support/TestPlayerRecord.h"
#include "QvMenu/QvMenu.h"
#include "RulesFixture.h"
#include "support/TestServerHost.h"
#include "WorldObjTemplQV/IItemContainerObject.h"
#include "Engine/WorldObjTemplBase/IItemObject.h"
#include "WorldObjTemplQV/PlayerControlObjectTemplate.h"
#include "Engine/WorldObject/SoldierFace.h"
#include "engine/world-networkable/NetworkableBase.h"

namespace rule_world {

using namespace spawn_world;
using vosk::qv::GameServer;
using vosk::qv::QVPlayer;

inline constexpr uint32_t kRuleTemplateClass = 0x7E570079;

// A networkable part bound to its object, as the network manager files parts under their owners.
class RulePart final : public NetworkableBase, public NetworkableObjectBase {
public:
    int32_t addRef() override { return 1; }
    int32_t release() override { return 1; }
    IBase* queryInterface(uint32_t iid) const override {
        auto* self = const_cast<RulePart*>(this);
        if (iid == io::IID_INetworkable) return static_cast<io::INetworkable*>(self);
        if (iid == io::IID_INetworkableObject) return static_cast<io::INetworkableObject*>(self);
        return nullptr;
    }
    bool init(void* object) override {
        mObject = static_cast<IObject*>(object);
        return true;
    }
    void predict(float) override {}
    bool getNetUpdate(io::BitStream&, io::BaseLineData*, unsigned, int) override { return true; }
    void setNetUpdate(io::BitStream&, float, bool, io::BaseLineData*) override {}
};

// A physics node that only keeps its speed.
class RuleNode final : public PhysicsNodeBase<RuleNode> {
public:
    int32_t addRef() override { return 1; }
    int32_t release() override { return 1; }
    bool getIsMobile() const override { return true; }
    const Vec3& getPositionalSpeed() const override { return speed; }
    void setPositionalSpeed(const Vec3& v) override { speed = v; }
    Vec3 getTangentSpeed(const Pos3&) override { return speed; }
    Vec3 speed{0, 0, 0};
};

class RuleTemplate;

// Every test object: notes its template messages; a vehicle position (any object but a kit or a
// flag) takes one occupant, who leaves it for his default vehicle (dead: for none).
class RuleObject : public SimpleObject, public korrin_test::PlayerControlStandIn, public IItemObject {
public:
    explicit RuleObject(const RuleTemplate* t);
    // Larger than the world objects' pool blocks: from the heap.
    static void* operator new(size_t size) { return ::operator new(size); }
    static void operator delete(void* block) { ::operator delete(block); }
    int32_t addRef() override { return SimpleObject::addRef(); }
    int32_t release() override { return SimpleObject::release(); }
    IBase* queryInterface(uint32_t iid) const override;
    void handleMessage(TemplateMessage message, IPlayer*) override { messages.push_back(message); }

    int getPcoId() const override { return pcoId; }
    int getTeam() override { return team; }
    bool isOccupied() const override { return mOccupant != nullptr; }
    void nextCamera() override { ++cameraSwitches; }
    bool getArtPos() override { return artPos; }
    void enter(IPlayer* player) override {
        mOccupant = player;
        player->setVehicle(this, pcoId);
    }
    void exit() override {
        if (mOccupant == nullptr) return;
        QVPlayer* record = vosk::qv::getQVPlayer(mOccupant);
        IObject* body = record != nullptr ? record->getDefaultVehicle() : nullptr;
        if (auto* soldier = dynamic_cast<RuleObject*>(body); soldier != nullptr && soldier != this)
            soldier->mOccupant = mOccupant;
        mOccupant->setVehicle(body == this ? nullptr : body, 0);
        mOccupant = nullptr;
    }

    void handlePickup(IPlayer*, IPlayerObject* holder) override { pickedUpBy = holder; }
    void handleDrop(IPlayer*, IPlayerObject*) override { pickedUpBy = nullptr; }
    void setOwnerId(int id) override { ownerId = id; }
    int getOwnerId() override { return ownerId; }
    void setItemType(int type) override { itemType = type; }
    int getItemType() const override { return itemType; }
    bool enable() override { return false; }
    void disable() override {}
    int getItemIndex() override { return -1; }
    bool isReadyToUse() override { return true; }

    std::vector<TemplateMessage> messages;
    int pcoId = 0;
    int team = 0;
    int cameraSwitches = 0;
    bool artPos = false;  // the scout view is open from this position
    int itemType = 1;
    int ownerId = -1;
    IPlayerObject* pickedUpBy = nullptr;
};

// A soldier: a position of its own, an item container of type 1 unless told otherwise, first
// person when set, busy firing when told.
class RuleSoldier final : public RuleObject, public SoldierFace, public IItemContainerObject {
public:
    SoldierFace* getSoldierFace() override { return this; }
    using RuleObject::RuleObject;
    int32_t addRef() override { return RuleObject::addRef(); }
    int32_t release() override { return RuleObject::release(); }
    IBase* queryInterface(uint32_t iid) const override {
        if (iid == IID_IItemContainerObject)
            return containerType >= 0 ? static_cast<IItemContainerObject*>(const_cast<RuleSoldier*>(this)) : nullptr;
        return RuleObject::queryInterface(iid);
    }
    int getKitId() const override { return kitId; }
    void selectBestLoadedWeapon() override { ++bestWeaponSelections; }
    void triggerRefillAmmoSound() override { ++refillSounds; }
    void setFirstPerson(bool on) override { firstPerson = on; }
    bool isNotFireingOrHaveRecoil() const override { return !firing; }
    int getItemContainerType() const override { return containerType; }
    void setItemContainerType(int type) override { containerType = type; }
    // The container keeps its items in the face's slots, where the rules read them; an item taken
    // in is put away, as a soldier does.
    bool isAddItemOk(IPlayerObject*, int) override { return false; }
    bool addItem(IPlayerObject* item, int slot) override {
        auto* asItem = item != nullptr ? static_cast<IItemObject*>(item->queryInterface(IID_IItemObject)) : nullptr;
        if (asItem == nullptr || !setItem(slot, item)) return false;
        asItem->disable();
        return true;
    }
    IPlayerObject* getItem(int slot) override {
        IObject* item = SoldierFace::getItem(slot);
        return item != nullptr ? static_cast<IPlayerObject*>(item->queryInterface(IID_IPlayerObject)) : nullptr;
    }
    using SoldierFace::getItem;
    IPlayerObject* removeItem(int slot) override {
        IPlayerObject* item = getItem(slot);
        setItem(slot, nullptr);
        return item;
    }
    IPlayerObject* removeItem(IPlayerObject* item) override {
        for (int slot = 1; slot < getInventorySize(); ++slot)
            if (item != nullptr && SoldierFace::getItem(slot) == static_cast<IObject*>(item)) return removeItem(slot);
        return nullptr;
    }
    void handleDamage(float amount) override { SimpleObject::handleDamage(amount); }
    bool firstPerson = false;
    bool firing = false;
    int containerType = 1;
    int kitId = -1;
    int bestWeaponSelections = 0, refillSounds = 0;
};

// A template of any class whose objects are rule objects (soldiers for the soldier class) with a
// networkable part; a template of the player-control class also answers for its vehicle settings
// (the exit speed share) with a player-control object template of its own.
class RuleTemplate final : public SimpleObjectTemplate {
public:
    static IBase* create(uint32_t iid, IBase* outer) { return createInstanceOf<RuleTemplate>(iid, outer); }
    IBase* queryInterface(uint32_t iid) const override {
        if (iid == IID_IPlayerControlObjectTemplate && classId == CID_PlayerControlObjectTemplate)
            return vehicleSettings.queryInterface(iid);
        return SimpleObjectTemplate::queryInterface(iid);
    }
    void* queryImplementation(uint32_t id) override {
        if (id == CID_PlayerControlObjectTemplate && classId == id) return &vehicleSettings;
        return SimpleObjectTemplate::queryImplementation(id);
    }
    uint32_t getClassID() const override { return classId; }
    IObject* createObject() const override {
        RuleObject* object = classId == CID_QVSoldierTemplate ? new RuleSoldier(this) : new RuleObject(this);
        if (networked) {
            RulePart& part = parts().emplace_back();
            part.init(static_cast<IObject*>(object));
            object->setComponent(io::IID_INetworkable, static_cast<io::INetworkable*>(&part));
        }
        if (moving) object->setComponent(IID_IPhysicsNode, &nodes().emplace_back());
        return object;
    }
    static std::deque<RulePart>& parts() {
        static std::deque<RulePart> made;
        return made;
    }
    // The parts outlive every world of the process.
    static std::deque<RuleNode>& nodes() {
        static std::deque<RuleNode> made;
        return made;
    }
    static RuleNode* nodeOf(IObject* object) { return static_cast<RuleNode*>(object->getPhysicsNode()); }
    uint32_t classId = CID_SimpleObjectTemplate;
    bool networked = true;
    bool moving = false;  // each object gets a physics node
    mutable PlayerControlObjectTemplate vehicleSettings;
};

inline RuleObject::RuleObject(const RuleTemplate* t) : SimpleObject(t) { mCameras.push_back(nullptr); }

inline IBase* RuleObject::queryInterface(uint32_t iid) const {
    auto* self = const_cast<RuleObject*>(this);
    const uint32_t kind = mTemplate != nullptr ? mTemplate->getClassID() : 0;
    const bool item = kind == CID_KitTemplate || kind == CID_FlagTemplate;
    if (iid == IID_IPlayerControlObject) return item ? nullptr : static_cast<IPlayerControlObject*>(self);
    if (iid == IID_IItemObject) return item ? static_cast<IItemObject*>(self) : nullptr;
    return SimpleObject::queryInterface(iid);
}

class RuleClasses final : public ModuleBase {
public:
    void getClassList(std::vector<ClassRegInfo>& classes) override {
        classes.push_back({kRuleTemplateClass, "korrin.test.RuleTemplate", &RuleTemplate::create});
    }
};

// A host that does not host a network game (the round cycle counts no players for its minimum),
// with the menu the test gives it.
class RuleHost final : public korrin_test::ServerHost {
public:
    bool isHostingNetworkGame() const override { return false; }
    vosk::qv::QvMenu* getMenu() const override { return menu; }
    vosk::qv::QvMenu* menu = nullptr;
};

class RulePlayer final : public korrin_test::PlayerRecord {
public:
    RulePlayer(int id, int team, bool bot = false) : PlayerRecord(id) {
        setName(std::string(1, char('A' + id)));
        setTeam(team);
        setIsAIPlayer(bot);
    }
};

using RuleEvents = std::vector<std::unique_ptr<vosk::qv::GameEvent>>;

class RuleWorld : public korrin_test::RulesFixture<RulePlayer> {
protected:
    // Vehicles and kits are in the collision grid. Its culler settles at its first update: a test
    // queues all its grid objects first and then settles the grid once.
    static constexpr uint32_t kInGrid = OFHasCollision;
    void settleGrid() { w.world.manager->updateObjectsInGrid(); }

    void SetUp() override {
        korrintest::setUpTestEvents();
        for (ModuleBase* m :
             {static_cast<ModuleBase*>(new io::ProtocolModule()), static_cast<ModuleBase*>(new RuleClasses())}) {
            classManager->registerServer(m);
            m->release();
        }
        objectTemplateManager->registerTemplateClass(kRuleTemplateClass, "RuleTemplate");
        useRulesGlobals(server, &host);
        mSavedNetwork = io::networkManager;
        io::networkManager = &network;
        if (io::socketManager == nullptr) io::setSocketManager();
        mPort = korrintest::freeLoopbackPort();
        ASSERT_TRUE(server.init());
        ASSERT_TRUE(server.startServer("127.0.0.1", mPort, "", 0));
        for (io::NetClient& c : clients) connect(c);
        ASSERT_NE(server.getClient(1), nullptr);
        server.getClient(1)->setDatabaseSent(true);
        server.setGameStatus(vosk::qv::GSPlaying);
        server.setGamePlayMode(vosk::qv::GPM_TDM);
        WorldPref::mWorldTime = 100.0;
        w.world.takeChannel();
    }
    void TearDown() override {
        for (io::NetClient& c : clients) c.closeConnection(io::PRDisconnect);
        server.close();
        RulesFixture::TearDown();
        io::networkManager = mSavedNetwork;
    }
    void connect(io::NetClient& c) {
        c.setVersion(GameServer::kProtocolVersion);
        ASSERT_EQ(c.init(false), io::PROk);
        io::PResult r = io::PRConnecting;
        for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
             r == io::PRConnecting && std::chrono::steady_clock::now() < end;) {
            r = c.connect("127.0.0.1", static_cast<uint32_t>(mPort), false, "", 3000, "");
            server.serverSingleThreadedTick(0.005f);
        }
        ASSERT_EQ(r, io::PROk);
        // The client answers the transport's probes as they come, which proves that it reads: the
        // server takes it in a few tenths of a second on.
        for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
             server.getClient(c.getConnectionId()) == nullptr && std::chrono::steady_clock::now() < end;) {
            server.serverSingleThreadedTick(0.01f);
            while (c.update() != io::PRNoPacket) {
            }
            server.processReceivedPackets();
        }
        for (int i = 0; i < 5; ++i) {
            server.serverSingleThreadedTick(0.01f);
            server.processReceivedPackets();
        }
        for (int id = 0; id < 2; ++id)
            if (vosk::qv::ClientConnection* conn = server.getClient(id)) conn->getGameEventManager()->reset();
    }
    RuleTemplate* makeTemplate(const std::string& name, uint32_t classId) {
        auto* t = static_cast<RuleTemplate*>(static_cast<ObjectTemplate*>(
            const_cast<IObjectTemplate*>(objectTemplateManager->createTemplate(kRuleTemplateClass, name))));
        t->classId = classId;
        return t;
    }
    // An object of the template, initialised and standing at the position; queued for the
    // collision grid when asked.
    RuleObject* place(RuleTemplate* t, const Pos3& at, bool inGrid = false) {
        auto* object = dynamic_cast<RuleObject*>(t->createObject());
        if (inGrid) object->updateFlags(kInGrid, 0);
        object->init();
        object->setAbsolutePosition(at);
        if (inGrid) w.world.manager->refreshGridObject(object);
        return object;
    }
    // An armoured vehicle of the player-control class and the team with an entry point, queued for
    // the grid.
    RuleObject* vehicle(const Pos3& at, int team = 0) {
        RuleTemplate* t = makeTemplate("jeep" + std::to_string(++mVehicles), CID_PlayerControlObjectTemplate);
        // Armoured: a bot's chosen entry is checked against the vehicle's armour.
        t->setHasArmor(true);
        t->setMaxHitPoints(100);
        t->setHitPoints(100);
        auto* v = dynamic_cast<RuleObject*>(t->createObject());
        v->team = team;
        auto* door = w.world.createObject<EntryPoint>(
            w.world.createTemplate<EntryPointTemplate>("EntryPoint", "door" + std::to_string(mVehicles)));
        v->addChild(door);
        door->handleUpdate(0, 0);  // links the door to its vehicle, as its first update does
        v->updateFlags(kInGrid, 0);
        v->init();
        v->setAbsolutePosition(at);
        w.world.manager->refreshGridObject(v);
        return v;
    }
    // A living soldier standing at the position that the player takes as his default vehicle.
    RuleSoldier* body(RulePlayer* player, const Pos3& at) {
        if (mSoldiers == nullptr) mSoldiers = makeTemplate("body", CID_QVSoldierTemplate);
        auto* soldier = dynamic_cast<RuleSoldier*>(place(mSoldiers, at));
        EXPECT_TRUE(server.enterVehicle(player, soldier, true));
        player->setIsAlive(true);
        return soldier;
    }
    // Everything queued on the connection since the last call, read back in order.
    RuleEvents queued(int id) {
        vosk::qv::GameEventManager* sender = server.getClient(id)->getGameEventManager();
        auto& receiver = mReceivers[id];
        if (!receiver) receiver.reset(new vosk::qv::GameEventManager());
        RuleEvents out;
        for (int i = 0; i < 200; ++i) {
            io::BitStream s(1400);
            vosk::qv::PacketStatus status;
            if (sender->transmit(s, status, 250) <= 0) break;
            io::BitStream in(1400);
            in.loadReceived(s.getData(), s.getByteSize());
            EXPECT_TRUE(receiver->processReceivedPacket(in));
            bool delivered = true;
            sender->handlePacketStatus(status, delivered);
        }
        while (vosk::qv::GameEvent* e = receiver->getNextRcvdEvent()) out.emplace_back(e);
        return out;
    }
    static std::vector<int> types(const RuleEvents& events) {
        std::vector<int> out;
        for (const auto& e : events) out.push_back(static_cast<int>(e->getType()));
        return out;
    }
    void drain() {
        queued(0);
        queued(1);
    }

    SpawnWorld w;
    io::NetworkManager network;
    RuleHost host;
    GameServer server;
    io::NetClient clients[2];

private:
    int mVehicles = 0;
    RuleTemplate* mSoldiers = nullptr;
    io::NetworkManager* mSavedNetwork = nullptr;
    int mPort = 0;
    std::map<int, korrintest::ManagerPtr<vosk::qv::GameEventManager>> mReceivers;
};

}  // namespace rule_world
