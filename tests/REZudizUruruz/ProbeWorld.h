#pragma once
// A small world of probe objects for the object helpers and the server's step: simple objects
// whose template class is chosen by the test (plain, vehicle, soldier, spring), that may answer
// the player-control interface, and that note in one shared log what is done to them; physics
// nodes, responses and networkable parts that note the same. The parts live as long as the world.
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Io/PlayerInput.h"
#include "Engine/WorldObjTemplBase/SimpleWorld.h"
#include "Engine/WorldPhysics/PhysicsComponentBase.h"
#include "engine/world-networkable/NetworkableBase.h"

namespace probe_world {

using namespace simple_world;

inline constexpr uint32_t kPlain = CID_SimpleObjectTemplate;
inline constexpr uint32_t kVehicle = 50370;
inline constexpr uint32_t kSoldier = 38035;
inline constexpr uint32_t kSpring = 38017;
inline constexpr uint32_t kProjectile = 38037;
inline constexpr uint32_t kKit = 38038;

// A template of the chosen class that otherwise is the simple template it wraps.
class ClassTemplate : public ObjectTemplate, public RefCounted {
public:
    VOSK_IMPLEMENT_REFCOUNT
    ClassTemplate(const std::string& name, uint32_t classId, IObjectTemplate* simple)
        : mClassId(classId), mSimple(simple) {
        setName(name);
    }
    IBase* queryInterface(uint32_t iid) const override { return queryTemplateInterface(iid); }
    uint32_t getClassID() const override { return mClassId; }
    void* queryImplementation(uint32_t classId) override { return mSimple->queryImplementation(classId); }
    IObject* createObject() const override { return nullptr; }

private:
    uint32_t mClassId;
    IObjectTemplate* mSimple;
};

class Probe : public SimpleObject, public korrin_test::PlayerControlStandIn {
public:
    Probe(const SimpleObjectTemplate* t, std::string name, std::vector<std::string>* log, bool control)
        : SimpleObject(t), mName(std::move(name)), mLog(log), mControl(control) {}
    int32_t addRef() override { return SimpleObject::addRef(); }
    int32_t release() override { return SimpleObject::release(); }
    IBase* queryInterface(uint32_t iid) const override {
        if (iid == IID_IPlayerControlObject)
            return mControl ? static_cast<IPlayerControlObject*>(const_cast<Probe*>(this)) : nullptr;
        return SimpleObject::queryInterface(iid);
    }
    int getPcoId() const override { return 0; }
    void handleUpdate(float, unsigned int mask) override { mLog->push_back(mName + " update " + std::to_string(mask)); }
    void handleFrameUpdate(float time) override { mLog->push_back(mName + " frame " + std::to_string(time)); }
    void handlePlayerInput(IPlayer*, const io::PlayerInput& input, float) override {
        mLog->push_back(mName + " input");
        inputs.push_back(input);
    }
    const std::string& name() const { return mName; }

    std::vector<io::PlayerInput> inputs;

private:
    std::string mName;
    std::vector<std::string>* mLog;
    bool mControl;
};

class StubNode : public PhysicsNodeBase<StubNode> {
public:
    StubNode(std::string name, std::vector<std::string>* log, bool mobile)
        : mName(std::move(name)), mLog(log), mMobile(mobile) {}
    int32_t addRef() override { return 1; }
    int32_t release() override { return 1; }
    bool getIsMobile() const override { return mMobile; }
    void setHasSeparatePhysicsUpdate(bool on) override { separate = on; }
    bool getHasSeparatePhysicsUpdate() const override { return separate; }
    void updatePhysics(float) override { mLog->push_back(mName + " physics"); }
    void reset() override { mLog->push_back(mName + " node reset"); }
    bool separate = false;

private:
    std::string mName;
    std::vector<std::string>* mLog;
    bool mMobile;
};

class StubResponse : public ResponsePhysicsBase<StubResponse, CID_ResponsePhysics> {
public:
    StubResponse(std::string name, std::vector<std::string>* log) : mName(std::move(name)), mLog(log) {}
    int32_t addRef() override { return 1; }
    int32_t release() override { return 1; }
    void reset() override { mLog->push_back(mName + " response reset"); }

private:
    std::string mName;
    std::vector<std::string>* mLog;
};

class StubNetworkable final : public NetworkableBase {
public:
    int32_t addRef() override { return 1; }
    int32_t release() override { return 1; }
    IBase* queryInterface(uint32_t iid) const override {
        return iid == io::IID_INetworkable ? const_cast<StubNetworkable*>(this) : nullptr;
    }
    bool init(void*) override { return true; }
    bool getNetUpdate(io::BitStream&, io::BaseLineData*, unsigned, int) override { return true; }
    void setNetUpdate(io::BitStream&, float, bool, io::BaseLineData*) override {}
};

// A response manager that notes the objects it is asked to run collision response for, and the
// rounds and regather requests of the step.
class RecordingResponses final : public IResponsePhysicsManager, public RefCounted {
public:
    VOSK_IMPLEMENT_REFCOUNT
    explicit RecordingResponses(std::vector<std::string>* log) : mLog(log) {}
    IBase* queryInterface(uint32_t) const override { return nullptr; }
    void addObject(IObject*) override {}
    void removeObject(IObject*) override {}
    void update(float, IObject* single) override {
        const auto* probe = dynamic_cast<const Probe*>(single);
        mLog->push_back(probe != nullptr ? probe->name() + " collision" : std::string("collision round"));
    }
    void reset() override { mLog->push_back("new round"); }
    void resetCachedCollisionObjects() override { mLog->push_back("regather"); }
    geom::IVectorCollider* getTerrainVectorCollider() override { return nullptr; }

private:
    std::vector<std::string>* mLog;
};

// The parts are declared before the world, so they outlive the objects that hold them.
class ProbeWorld {
public:
    ProbeWorld() : responses(&log) {
        simple = world.createTemplate("SimpleObject", "probe");
        for (uint32_t c : {kPlain, kVehicle, kSoldier, kSpring, kProjectile, kKit})
            mTemplates.push_back(std::make_unique<ClassTemplate>("class" + std::to_string(c), c, simple));
        responsePhysicsManager = &responses;
    }

    // A probe of the template class, in the update list, answering the player-control interface
    // when `control` is set.
    Probe* make(const std::string& name, uint32_t classId = kPlain, bool control = false) {
        auto* probe = new Probe(simple, name, &log, control);
        for (const auto& t : mTemplates)
            if (t->getClassID() == classId) probe->mTemplate = t.get();
        probe->updateFlags(OFHasUpdate, 0);
        // No parts but those the test gives it.
        probe->setComponent(IID_IPhysicsNode, nullptr);
        probe->setComponent(IID_IResponsePhysics, nullptr);
        return probe;
    }
    StubNode* node(Probe* object, bool mobile = true) {
        StubNode* n = &mNodes.emplace_back(object->name(), &log, mobile);
        object->setComponent(IID_IPhysicsNode, n);
        n->setCompositeObject(object);
        return n;
    }
    StubResponse* response(Probe* object) {
        StubResponse* r = &mResponses.emplace_back(object->name(), &log);
        object->setComponent(IID_IResponsePhysics, r);
        return r;
    }
    StubNetworkable* networkable(Probe* object) {
        StubNetworkable* n = &mNetworkables.emplace_back();
        object->setComponent(io::IID_INetworkable, n);
        return n;
    }
    std::vector<std::string> takeLog() {
        std::vector<std::string> out;
        out.swap(log);
        return out;
    }

    std::vector<std::string> log;

private:
    std::deque<StubNode> mNodes;
    std::deque<StubResponse> mResponses;
    std::deque<StubNetworkable> mNetworkables;
    std::vector<std::unique_ptr<ClassTemplate>> mTemplates;

public:
    RecordingResponses responses;
    SimpleWorld world;
    SimpleObjectTemplate* simple = nullptr;
};

}  // namespace probe_world
