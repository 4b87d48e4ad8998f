/*
 * Puts a private set of engine managers behind the global pointers while one SimpleWorld lives, so
 * that tests can make templates and objects and look at the outcome. Requests the objects send to
 * the game end up in RecordingGame's vectors, and channel text ends up in `channel`. The globals
 * point into the world itself, so two worlds must not overlap: the destructor restores the earlier
 * class manager but sets the other globals to null. Vehicle and scriptText build on this, giving
 * an object that can be occupied and a saveable's script as a string.
 */
#pragma once
// A small world for simple objects: the class manager with the core and template base modules,
// the object module's pools, the real object and template managers, the physics managers, the
// armour pool and a game that records what the objects ask of it.
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "support/NullGameServer.h"
#include "support/TestGame.h"
#include "Engine/Core/ClassManager.h"
#include "RERiruVodOrez/Base/Game.h"
#include "Engine/Core/CoreModule.h"
#include "Engine/Core/Debug.h"
#include "Engine/Io/MemStream.h"
#include "Engine/WorldObjTemplBase/ObjTemplBaseModule.h"
#include "Engine/WorldObjTemplBase/ObjectTemplateManager.h"
#include "Engine/WorldObjTemplBase/SimpleObject.h"
#include "Engine/WorldObjTemplBase/SimpleObjectTemplate.h"
#include "Engine/WorldObject/ObjectManager.h"
#include "Engine/WorldObject/ObjectModule.h"
#include "Engine/WorldObject/WorldStandIns.h"
#include "Engine/WorldPhysics/Physics.h"
#include "QVMaterialSystem/Module/Armor.h"
#include "RERiruVodOrez/Players/QVPlayer.h"
#include "REZudizUruruz/IGameServer.h"
#include "WorldObjTemplQV/PlayerControlStandIn.h"

namespace simple_world {

using namespace vosk::zarn;
using namespace vosk::zarn::world;

// A game that records the rules the objects call; it answers the game server interface while
// `server` is true.
class RecordingGame final : public korrin_test::TestGame, public korrin_test::NullGameServer, public RefCounted {
public:
    VOSK_IMPLEMENT_REFCOUNT
    using korrin_test::TestGame::spawnObject;  // the game's forms; the server's own is not used
    std::string getGameLevelPath() const override { return std::string(); }
    // The input step the simulation is at (what seeds the draws every machine must agree on).
    void setInputIndex(int32_t index) { m_currentInputIndex = index; }
    // `server` is read on every query, so a test can switch the server role off midway, and IGame
    // still answers. The base interface goes through IGame whatever the flag says. No reference is
    // added to the returned pointer.
    IBase* queryInterface(uint32_t iid) const override {
        auto* self = const_cast<RecordingGame*>(this);
        if (iid == vosk::qv::IID_IGameServer) return server ? static_cast<vosk::qv::IGameServer*>(self) : nullptr;
        if (iid == IID_IBase || iid == vosk::qv::IID_IGame) return static_cast<vosk::qv::IGame*>(self);
        return nullptr;
    }
    void addScopableGhost(io::NetworkableDescriptor*) override {}
    void removeGhost(io::NetworkableDescriptor*) override {}
    void addStaticGhost(io::NetworkableDescriptor*) override {}
    bool getIsAiLevel() const override { return aiLevel; }
    // The pointer is noted before destroy() runs and no reference is taken, so entries in
    // `destroyed` are for comparing and counting, not for calling into.
    bool destroyObject(IObject* object) override {
        destroyed.push_back(object);
        object->destroy();
        return true;
    }
    // Projectile hits leave no entry, so an empty `collisions` does not prove that none were
    // reported.
    void handleCollisionForProjectile(IObject*, IObject*, const Vec3&, const Vec3&, const Vec3&, int, int) override {}
    void handleCollision(IObject* first, IObject* second, const Vec3&, const Vec3&, const Vec3&, int firstMaterial,
                         int secondMaterial) override {
        collisions.push_back({first, second, firstMaterial, secondMaterial});
    }
    // Flattens the arguments so a test can compare them in one string: damage 12.5 with 1, 2, 3,
    // place 1/2/3, then 4, true, false gives "12.5 1 2 3 1/2/3 4 1 0". The caller gets false for
    // every hit.
    bool giveDamage(IObject* target, float damage, int a, int b, int c, Pos3 place, int d, bool e, bool f) override {
        std::ostringstream args;
        args << damage << " " << a << " " << b << " " << c << " " << place.x << "/" << place.y << "/" << place.z << " "
             << d << " " << e << " " << f;
        damages.push_back({target, damage, args.str()});
        return false;
    }
    bool getDebugDamage() override { return debugDamage; }
    void handleExplosion(Pos3 position, float radius, int material, float damage, int player, IArmor* armour, int team,
                         int templateId, float force, IObject* exploder, float yMod, bool canTK,
                         bool counted) override {
        // The armour is reduced to 1 or 0 for present or absent, and the exploder is stored apart
        // because a pointer would not compare as stable text.
        std::ostringstream args;
        args << position.x << "/" << position.y << "/" << position.z << " r" << radius << " m" << material << " d"
             << damage << " p" << player << " " << (armour != nullptr) << " " << team << " " << templateId << " f"
             << force << " y" << yMod << " " << canTK << " " << counted;
        explosions.push_back({exploder, args.str()});
    }

    struct Collision {
        IObject* first;
        IObject* second;
        int firstMaterial, secondMaterial;
    };
    struct Damage {
        IObject* target;
        float amount;
        std::string args;  // every argument, as text
    };
    struct Explosion {
        IObject* exploder;
        std::string args;  // the other arguments, as text
    };
    bool server = true;
    bool aiLevel = false;
    bool debugDamage = false;
    std::vector<Explosion> explosions;
    std::vector<IObject*> destroyed;
    std::vector<Collision> collisions;
    std::vector<Damage> damages;
};

class SimpleWorld {
public:
    SimpleWorld() {
        Debug::flushPending();
        setChannelStream(&channel);
        // Kept because the pointer is overwritten next; the destructor puts it back.
        mSavedClassManager = classManager;
        classManager = new ClassManager();
        auto* core = new vosk::zarn::Module();
        classManager->registerServer(core);
        // Nothing later needs the core module by pointer, so the creator's reference goes at once.
        // The other two modules are held until the destructor has closed them.
        core->release();
        classManager->setDefaultClass(IID_IMemoryPool, CID_MemoryPool);
        mObjectModule = new ObjectModule();
        classManager->registerServer(mObjectModule);
        mObjectModule->init();
        mTemplateModule = new ObjTemplBaseModule();
        classManager->registerServer(mTemplateModule);
        // `manager` carries the reference from create(), while the global objectManager is a plain
        // alias. That is why the destructor releases it once and merely nulls the global.
        manager = static_cast<ObjectManager*>(ObjectManager::create(IID_IObjectManagerForImpl, nullptr));
        objectManager = manager;
        objectTemplateManager =
            static_cast<IObjectTemplateManager*>(ObjectTemplateManager::create(IID_IObjectTemplateManager, nullptr));
        mTemplateModule->init();
        physicsNodeManager = &nodes;
        responsePhysicsManager = &responses;
        Armor::initMemory();
        vosk::qv::game = &game;
        // Drops whatever the setup wrote, so the first takeChannel() returns only text from the
        // test itself.
        channel.str("");
    }
    // Objects go first, while the game, the templates and the managers they may call are still in
    // place. Templates follow, then the managers, and the modules are closed before the class
    // manager is released. The stream is detached last, so text written during teardown still has
    // a live `channel` to go to.
    ~SimpleWorld() {
        manager->deleteAllRegisteredObjects();
        vosk::qv::game = nullptr;
        objectTemplateManager->deleteAll();
        objectTemplateManager->release();
        objectTemplateManager = nullptr;
        manager->release();
        objectManager = nullptr;
        physicsNodeManager = nullptr;
        responsePhysicsManager = nullptr;
        Armor::closeMemory();
        mTemplateModule->close();
        mTemplateModule->release();
        mObjectModule->close();
        mObjectModule->release();
        classManager->release();
        classManager = mSavedClassManager;
        setChannelStream(nullptr);
    }
    // A copy would leave the globals pointing at the first world's members and release the same
    // managers twice.
    SimpleWorld(const SimpleWorld&) = delete;
    SimpleWorld& operator=(const SimpleWorld&) = delete;

    // A new template of the kind by its script name, as "ObjectTemplate.create" makes it.
    template <class T = SimpleObjectTemplate>
    T* createTemplate(const std::string& kind, const std::string& name) {
        // The manager hands out a const template, but tests need its setters. T must fit `kind`,
        // as with SpawnPointTemplate for "SpawnPoint": the static casts do not check it. A null
        // from the manager is passed on.
        auto* t = const_cast<IObjectTemplate*>(objectTemplateManager->createTemplate(kind, name));
        return t != nullptr ? static_cast<T*>(static_cast<ObjectTemplate*>(t)) : nullptr;
    }
    template <class T = SimpleObject>
    T* createObject(const IObjectTemplate* t) {
        // `t` must not be null. An object of another class than T gives null here, although it has
        // already been created.
        return dynamic_cast<T*>(t->createObject());
    }
    // Reads the object's own flag and does not search the manager's list.
    bool inUpdateList(IObject* object) const { return (object->getFlags() & OFHasUpdate) != 0; }
    // Reading also empties the channel, so each call returns just the text since the one before.
    std::string takeChannel() {
        std::string text = channel.str();
        channel.str("");
        return text;
    }

    std::ostringstream channel;
    ObjectManager* manager = nullptr;
    PhysicsNodeManager nodes;
    ResponsePhysicsManager responses;
    RecordingGame game;

private:
    ClassManager* mSavedClassManager = nullptr;
    ObjectModule* mObjectModule = nullptr;
    ObjTemplBaseModule* mTemplateModule = nullptr;
};

// A vehicle: a simple object answering the player-control interface, occupied or held by a
// spawner as the test says.
class Vehicle : public SimpleObject, public korrin_test::PlayerControlStandIn {
public:
    explicit Vehicle(const SimpleObjectTemplate* t) : SimpleObject(t) {}
    // One override serves both bases, so references taken through the player-control interface and
    // through the object share a single count.
    int32_t addRef() override { return SimpleObject::addRef(); }
    int32_t release() override { return SimpleObject::release(); }
    // The player-control interface is answered here because SimpleObject is only asked about the
    // remaining ids.
    IBase* queryInterface(uint32_t iid) const override {
        if (iid == IID_IPlayerControlObject) return static_cast<IPlayerControlObject*>(const_cast<Vehicle*>(this));
        return SimpleObject::queryInterface(iid);
    }
    int getPcoId() const override { return 1; }
    bool isOccupied() const override { return occupied; }
    bool getObjectSpawnerHolding() const override { return held; }
    int getObjectSpawnerId() const override { return spawnerId; }
    bool occupied = false;
    bool held = false;
    int spawnerId = -1;
};

// The text a saveable writes.
inline std::string scriptText(io::IConsoleSaveable* saveable) {
    auto* stream = new io::MemStream();
    const bool written = saveable->makeScript(static_cast<io::IMemStream*>(stream));
    // Copied with its explicit size, and before release(), since the bytes belong to the stream. A
    // failed write keeps the partial text behind "<failed>", so it cannot pass for a good script.
    std::string text(reinterpret_cast<const char*>(stream->getPtr()), stream->getSize());
    stream->release();
    return written ? text : "<failed>" + text;
}

}  // namespace simple_world
