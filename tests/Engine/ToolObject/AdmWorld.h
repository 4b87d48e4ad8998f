/*
 * Gives each case its own class manager and modules, swapping them into the global classManager in
 * SetUp and putting the former one back in TearDown. What outlives a case is static or global: the
 * tool module, the registration flag and objectTemplateAdm, whose active object and template SetUp
 * therefore clears. Templates from testTemplate create TestObject instances, whose overrides read
 * plain fields at each call, so a test can change them after creation.
 */
#pragma once
// The object administrator's test world: the real world, template, physics and file modules with
// the object tool module's commands registered once per program, and objects whose bounding radius
// and geometry the test chooses.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/ConsoleLine.h"
#include "Engine/Core/ClassManager.h"
#include "Engine/Core/CoreModule.h"
#include "Engine/Core/Debug.h"
#include "Engine/Geom/IGeometry.h"
#include "Engine/IoFile/FileModule.h"
#include "Engine/ToolObject/ObjectModule.h"
#include "Engine/ToolObject/ObjectTemplateAdm.h"
#include "Engine/WorldObjTemplBase/ObjTemplBaseModule.h"
#include "Engine/WorldObjTemplBase/SimpleObject.h"
#include "Engine/WorldObjTemplBase/SimpleObjectTemplate.h"
#include "Engine/WorldObject/ILodObject.h"
#include "Engine/WorldObject/IObjectTemplateManager.h"
#include "Engine/WorldObject/ObjectManager.h"
#include "Engine/WorldObject/ObjectModule.h"
#include "Engine/WorldObject/WorldModule.h"
#include "Engine/WorldPhysics/PhysicsModule.h"

namespace adm_test {

using namespace vosk::zarn;
using namespace vosk::zarn::world;
using korrin_test::takeChannelText;
using vosk::zarn::tool::objectTemplateAdm;

// An object whose bounding radius and geometry presence the test chooses; with `lod` it is
// a level-of-detail object whose chosen level is its first child.
class TestObject : public SimpleObject {
public:
    explicit TestObject(const SimpleObjectTemplate* t) : SimpleObject(t) {}
    int32_t addRef() override { return SimpleObject::addRef(); }
    int32_t release() override { return SimpleObject::release(); }
    IBase* queryInterface(uint32_t iid) const override {
        if (iid == IID_ILodObject && lod) return const_cast<TestObject*>(this)->asBase();
        return SimpleObject::queryInterface(iid);
    }
    IBase* queryComponent(uint32_t component, uint32_t wanted) const override {
        // Just this pair of ids is intercepted. The pointer leads to the object's own IObject
        // base, so it tells that a geometry is present but cannot be used as one.
        if (component == geom::IID_IGeometry && wanted == geom::IID_IGeometry)
            return withGeometry ? const_cast<TestObject*>(this)->asBase() : nullptr;
        return SimpleObject::queryComponent(component, wanted);
    }
    float getBoundingRadius() const override { return radius; }
    // Going through IObject fixes which base the IBase pointer comes from, so both queries hand
    // out the same one.
    IBase* asBase() { return static_cast<IObject*>(static_cast<SimpleObject*>(this)); }

    float radius = 2.0f;
    bool withGeometry = true;
    bool lod = false;
};

class TestTemplate : public SimpleObjectTemplate {
public:
    IObject* createObject() const override { return new TestObject(this); }
};

class AdmWorld : public ::testing::Test {
protected:
    void SetUp() override {
        setChannelStream(&channel);
        savedClassManager = classManager;
        classManager = new ClassManager();
        modules = {new vosk::zarn::Module(), new WorldModule(),   new ObjectModule(),
                   new ObjTemplBaseModule(), new PhysicsModule(), new io::FileModule()};
        // Registration comes first, then the default class, the singletons and the modules' init;
        // objectManager is used only after all of these.
        for (IModule* m : modules) classManager->registerServer(m);
        classManager->setDefaultClass(IID_IMemoryPool, CID_MemoryPool);
        classManager->initSingletons();
        // From the second case on, WorldModule is skipped and the other five are initialised
        // again. The flag turns true only after both checks, so the first case runs everything.
        for (IModule* m : modules)
            if (dynamic_cast<WorldModule*>(m) == nullptr || !sRegistered) m->init();
        if (!sRegistered) toolModule.init();
        objectManager->initGrid(Vec2(-512, -512), Vec2(512, 512), 7, Vec3(0, 200, 2000));
        sRegistered = true;
        objectTemplateAdm.setActiveObject(nullptr);
        objectTemplateAdm.setActiveObjectTemplate(nullptr);
        // Drops what the setup printed, leaving the first out() with the test's own text.
        takeChannelText(channel);
    }
    void TearDown() override {
        objectManager->setActiveObject(nullptr);
        // Objects go before the templates they were made from, and both go while the class manager
        // and modules still exist.
        static_cast<IObjectManagerForImpl*>(objectManager)->deleteAllRegisteredObjects();
        objectTemplateManager->deleteAll();
        for (TestTemplate* t : ownTemplates) t->release();
        classManager->release();
        for (IModule* m : modules) {
            m->close();
            m->release();
        }
        classManager = savedClassManager;
        // The stream is a member of this fixture, so the channel must let go of it before the
        // fixture is destroyed.
        setChannelStream(nullptr);
    }

    const IObjectTemplate* simpleTemplate(const std::string& name) {
        return objectTemplateManager->createTemplate("SimpleObject", name);
    }
    TestTemplate* testTemplate(const std::string& name) {
        auto* t = new TestTemplate();
        t->setName(name);
        // Created with new, not by objectTemplateManager, so the fixture keeps the reference and
        // TearDown releases it; tests must not.
        ownTemplates.push_back(t);
        return t;
    }
    std::string out() { return takeChannelText(channel); }

    static inline bool sRegistered = false;
    static inline tool::ObjectModule toolModule;
    std::ostringstream channel;
    ClassManager* savedClassManager = nullptr;
    std::vector<IModule*> modules;
    std::vector<TestTemplate*> ownTemplates;
};

// Objects with collision are filed in the grid that the id reader and the updates walk.
inline IObject* collide(IObject* object) {
    // Only the flag changes here; a later grid pass, such as updateObjectsInGrid, does the filing.
    object->updateFlags(OFHasCollision, 0);
    return object;
}

inline void expectPosition(IObject* object, float x, float y, float z) {
    const Mat4& m = object->getAbsoluteTransformation();
    // Row 3 holds the position. The tolerance is absolute: from 128 upwards neighbouring floats
    // lie more than 1e-5 apart, so there the check demands equality.
    EXPECT_NEAR(m(3, 0), x, 1e-5f);
    EXPECT_NEAR(m(3, 1), y, 1e-5f);
    EXPECT_NEAR(m(3, 2), z, 1e-5f);
}

}  // namespace adm_test
