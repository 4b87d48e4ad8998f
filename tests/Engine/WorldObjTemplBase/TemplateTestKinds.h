#pragma once
// Template kinds and objects for the template tests: a class manager of their own that knows the
// kinds, objects that mark their template used when initialised, and a counter of live objects.
#include <cstdint>
#include <string>

#include "Engine/Core/ClassManager.h"
#include "Engine/WorldObjTemplBase/ObjectTemplate.h"
#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldObject/ObjectStandIn.h"

namespace korrin_test {

using namespace vosk::zarn;
using namespace vosk::zarn::world;

inline int gLiveTestObjects = 0;
inline int gTestObjectsMade = 0;

class TestObject : public standin::ObjectStandIn, public RefCounted {
public:
    VOSK_IMPLEMENT_REFCOUNT
    explicit TestObject(IObjectTemplate* t = nullptr, int inputId = 0) {
        mTemplate = t;
        mInputId = static_cast<int8_t>(inputId);
        ++gLiveTestObjects;
        ++gTestObjectsMade;
    }
    ~TestObject() override { --gLiveTestObjects; }
    IBase* queryInterface(uint32_t iid) const override {
        if (iid == IID_IBase || iid == IID_IObject) return const_cast<IObject*>(static_cast<const IObject*>(this));
        if (iid != 0 && iid == mExtraInterface) return const_cast<IObject*>(static_cast<const IObject*>(this));
        return nullptr;
    }
    void init() override {
        if (mTemplate != nullptr) getTemplate()->updateFlags(OTFTemplateHasBeenUsed, 0);
    }
    void destroy() override { release(); }
    // Holds one reference per component, as world objects do.
    bool setComponent(uint32_t iid, IBase* component) override {
        if (component != nullptr) component->addRef();
        if (mComponent != nullptr) mComponent->release();
        mComponentIid = iid;
        mComponent = component;
        return true;
    }
    IBase* queryComponent(uint32_t iid, uint32_t wantedIid) const override {
        return iid == mComponentIid && mComponent != nullptr ? mComponent->queryInterface(wantedIid) : nullptr;
    }
    void dropComponent() { setComponent(0, nullptr); }

    uint32_t mExtraInterface = 0;
    uint32_t mComponentIid = 0;
    IBase* mComponent = nullptr;
};

// A kind of class `Cid` built directly on the base class.
template <uint32_t Cid>
class TestTemplate : public ObjectTemplate, public RefCounted {
public:
    VOSK_IMPLEMENT_REFCOUNT
    static IBase* create(uint32_t iid, IBase* outer) { return createInstanceOf<TestTemplate>(iid, outer); }
    IBase* queryInterface(uint32_t iid) const override { return queryTemplateInterface(iid); }
    uint32_t getClassID() const override { return Cid; }
    void* queryImplementation(uint32_t classId) override {
        return classId == Cid ? this : ObjectTemplate::queryImplementation(classId);
    }
    IObject* createObject() const override {
        if (mMakesNothing) return nullptr;
        return new TestObject(const_cast<TestTemplate*>(this));
    }
    bool mMakesNothing = false;
};

using CrateTemplate = TestTemplate<CID_SimpleObjectTemplate>;
using SpawnTemplate = TestTemplate<CID_SpawnPointTemplate>;

// The kinds as a class server.
class TestKinds : public ModuleBase {
public:
    void getClassList(std::vector<ClassRegInfo>& classes) override {
        classes.push_back({CID_SimpleObjectTemplate, "test.SimpleObject", &CrateTemplate::create});
        classes.push_back({CID_SpawnPointTemplate, "test.SpawnPoint", &SpawnTemplate::create});
    }
};

// While it lives, the global class manager is one of its own that knows the test kinds and
// whatever else is registered with it.
class OwnClassManager {
public:
    OwnClassManager() : mSaved(classManager) {
        classManager = new ClassManager();
        add(new TestKinds());
    }
    ~OwnClassManager() {
        classManager->release();
        classManager = mSaved;
    }
    OwnClassManager(const OwnClassManager&) = delete;
    OwnClassManager& operator=(const OwnClassManager&) = delete;
    void add(IClassServer* server) {
        classManager->registerServer(server);
        server->release();
    }

private:
    ClassManager* mSaved;
};

}  // namespace korrin_test
