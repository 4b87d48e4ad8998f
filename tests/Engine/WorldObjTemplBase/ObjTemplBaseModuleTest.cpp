// The template base module: its classes, the base kinds' script names, dynamic template commands,
// and the networkable component made from a template's networkable info.
#include <gtest/gtest.h>

#include <sstream>

#include "support/ConsoleLine.h"
#include "Engine/Core/Debug.h"
#include "Engine/IoResource/IoModule.h"
#include "Engine/WorldObjTemplBase/ObjTemplBaseModule.h"
#include "Engine/WorldObjTemplBase/ObjectTemplateManager.h"
#include "Engine/WorldObject/INetworkable.h"
#include "TemplateTestKinds.h"
#include "engine/console/Console.h"
#include "engine/console/ConsoleBinding.h"
#include "engine/console/ConsoleObjects.h"
#include "engine/world-networkable/NetworkableBase.h"
#include "engine/world-networkable/NetworkableInfoManager.h"

using namespace korrin_test;

namespace {

// Checks the module by acting as its host: it collects the class list, makes one object of each
// kind through the listed factories, then runs init with and without a manager. The next test
// feeds console lines to a property bound to one template kind and watches it appear and vanish as
// the active template changes. The last group calls setNetworkableComp on test objects, with a
// counting component class and captured channel text as evidence. The tests share the globals
// objectTemplateManager and io::networkableInfoManager, so whoever sets one puts it back to null
// before releasing what it points to.
TEST(ObjTemplBaseModuleTest, ClassListIsAppendedAndTheBaseKindsAreNamedAtInit) {
    auto* module = new ObjTemplBaseModule();
    EXPECT_NE(module->queryInterface(IID_IModule), nullptr);
    // The entry already in the vector must survive, so the size expected below is 1 kept + 1
    // manager + 7 kinds = 9.
    std::vector<ClassRegInfo> classes{{1, "kept", nullptr}};
    module->getClassList(classes);
    ASSERT_EQ(classes.size(), 9u);
    EXPECT_EQ(classes[0].className, "kept");
    EXPECT_EQ(classes[1].classId, CID_ObjectTemplateManager);
    EXPECT_EQ(classes[1].className, "vosk.zarn.world.ObjectTemplateManager.Standard");
    const struct {
        uint32_t classId;
        const char* name;
    } kinds[] = {{CID_BundleTemplate, "vosk.zarn.world.ObjectTemplate.Bundle"},
                 {CID_CameraTemplate, "vosk.zarn.world.ObjectTemplate.Camera"},
                 {CID_EntryPointTemplate, "vosk.zarn.world.ObjectTemplate.EntryPoint"},
                 {CID_RotationalBundleTemplate, "vosk.zarn.world.ObjectTemplate.RotationalBundle"},
                 {CID_SimpleObjectTemplate, "vosk.zarn.world.ObjectTemplate.SimpleObject"},
                 {CID_SpawnPointTemplate, "vosk.zarn.world.ObjectTemplate.SpawnPoint"},
                 {CID_FreeCameraTemplate, "vosk.zarn.world.ObjectTemplate.FreeCamera"}};
    // Entry 0 is the kept one and entry 1 the manager, so kind i sits at 2 + i. The order of the
    // module's list is part of what is checked.
    for (size_t i = 0; i < std::size(kinds); ++i) {
        EXPECT_EQ(classes[2 + i].classId, kinds[i].classId);
        EXPECT_EQ(classes[2 + i].className, kinds[i].name);
        IBase* kind = classes[2 + i].create(IID_IObjectTemplate, nullptr);
        ASSERT_NE(kind, nullptr);
        EXPECT_EQ(static_cast<IObjectTemplate*>(kind)->getClassID(), kinds[i].classId);
        // A factory refuses a non-null outer object; kind only serves as some non-null pointer
        // here. The next line shows that it also returns null for an interface the class lacks.
        EXPECT_EQ(classes[2 + i].create(IID_IObjectTemplate, kind), nullptr);
        EXPECT_EQ(classes[2 + i].create(IID_IObjectTemplateManager, nullptr), nullptr);
        kind->release();
    }
    // This reference is held to the end of the test: the object becomes the global manager further
    // down and is released last.
    IBase* made = classes[1].create(IID_IObjectTemplateManager, nullptr);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(classes[1].create(IID_IObjectTemplateManager, made), nullptr);
    std::vector<SingletonRegInfo> singletons;
    module->getSingletonList(singletons);
    EXPECT_TRUE(singletons.empty());

    // Without a manager init only registers the commands.
    EXPECT_TRUE(module->init());
    // The same module is initialised a second time below, so this close ends the first round.
    EXPECT_TRUE(module->close());

    objectTemplateManager = static_cast<IObjectTemplateManager*>(made);
    // Bundle gets another name before init runs. Init has to replace it, which the lookup by class
    // id confirms with "Bundle".
    objectTemplateManager->registerTemplateClass(CID_BundleTemplate, "OldBundle");
    EXPECT_TRUE(module->init());
    EXPECT_EQ(objectTemplateManager->getClassIDFromTemplateClassName("FreeCamera"), CID_FreeCameraTemplate);
    EXPECT_EQ(objectTemplateManager->getClassNameFromTemplateClassID(CID_RotationalBundleTemplate), "RotationalBundle");
    EXPECT_EQ(objectTemplateManager->getClassNameFromTemplateClassID(CID_BundleTemplate), "Bundle");
    std::list<std::pair<uint32_t, std::string>> names;
    objectTemplateManager->getTemplateClasses(names);
    // Comparing whole lists also fixes the order and proves that "OldBundle" left no second entry
    // for the same id.
    EXPECT_EQ(names, (std::list<std::pair<uint32_t, std::string>>{{CID_BundleTemplate, "Bundle"},
                                                                  {CID_CameraTemplate, "Camera"},
                                                                  {CID_EntryPointTemplate, "EntryPoint"},
                                                                  {CID_RotationalBundleTemplate, "RotationalBundle"},
                                                                  {CID_SimpleObjectTemplate, "SimpleObject"},
                                                                  {CID_SpawnPointTemplate, "SpawnPoint"},
                                                                  {CID_FreeCameraTemplate, "FreeCamera"}}));
    // A later module naming a kind again changes nothing.
    objectTemplateManager->registerTemplateClass(CID_BundleTemplate, "Bundle");
    EXPECT_EQ(objectTemplateManager->getClassIDFromTemplateClassName("Bundle"), CID_BundleTemplate);
    EXPECT_TRUE(module->close());
    // The global is cleared before the release, as it holds no reference of its own and would
    // otherwise point to a freed manager.
    objectTemplateManager = nullptr;
    made->release();
    module->release();
}

// A template command of the kind the module's "ObjectTemplate" group holds, acting on simple
// object templates.
std::list<ConsoleObject*>& kindCommands() {
    // A function-local static is built on the first call, so the list exists by the time the
    // property below passes it to its constructor.
    static std::list<ConsoleObject*> list;
    return list;
}
// Has to stand above the property: objects at namespace scope in one file are built in order of
// definition, and the property names no group itself. The test expects it to report
// "objectTemplate".
SetConsoleClassDefaults sKindTestDefaults("ObjectTemplate", c_fullAccess);
// Getter and setter cast the active template to CrateTemplate without looking at it. They rely on
// the active predicate at the end, which lets the command exist only while a simple object
// template is active; without it a spawn template would be read as a crate.
ConsoleProperty<float> sKindTestScale(
    kindCommands(), "testRadiusScale",
    [] { return static_cast<CrateTemplate*>(getActiveTemplate(CID_SimpleObjectTemplate))->getCullRadiusScale(); },
    [](float scale) {
        static_cast<CrateTemplate*>(getActiveTemplate(CID_SimpleObjectTemplate))->setCullRadiusScale(scale);
    },
    {.active = &isActiveTemplateOf<CID_SimpleObjectTemplate>});

TEST(ObjTemplBaseModuleTest, DynamicTemplateCommandsActOnlyOnTheirKind) {
    EXPECT_TRUE(sKindTestScale.isDynamic());
    EXPECT_STREQ(sKindTestScale.getObjectName(), "objectTemplate");
    auto* manager =
        static_cast<IObjectTemplateManager*>(ObjectTemplateManager::create(IID_IObjectTemplateManager, nullptr));
    // The property's predicate and both its lambdas work on the active template, so the manager
    // has to be in place before any line is run.
    objectTemplateManager = manager;
    mainConsoleObjects.registerConsoleObjects(kindCommands());
    auto run = korrin_test::runLine;
    // With no active template the command is not merely refused: the console answers as if it did
    // not exist. The spawn template below, a wrong kind, gets the same answer.
    EXPECT_EQ(run("ObjectTemplate.testRadiusScale 2"), "Unknown object or method!");
    CrateTemplate crate;
    SpawnTemplate spawn;
    manager->setActiveObjectTemplate(&spawn);
    EXPECT_EQ(run("ObjectTemplate.testRadiusScale 2"), "Unknown object or method!");
    manager->setActiveObjectTemplate(&crate);
    // The "set" form and the plain name reach the same property, and the object name matches in
    // either case. A successful set returns empty text. 2.5 has an exact float value, so comparing
    // with == is sound.
    EXPECT_EQ(run("ObjectTemplate.setTestRadiusScale 2.5"), "");
    EXPECT_EQ(crate.getCullRadiusScale(), 2.5f);
    EXPECT_EQ(run("objectTemplate.testRadiusScale"), "2.5");
    // The networkable info name is a setting of every kind.
    mainConsoleObjects.registerConsoleObjects(objTemplBaseCommandList());
    // The same spawn template that hid the crate property accepts this command, so the setting is
    // not tied to one kind.
    manager->setActiveObjectTemplate(&spawn);
    EXPECT_EQ(run("ObjectTemplate.setNetworkableInfo pointInfo"), "");
    EXPECT_EQ(spawn.getNetworkableInfo(), "pointInfo");
    EXPECT_EQ(run("objectTemplate.networkableInfo"), "pointInfo");
    // Both templates are locals of this test, so the manager must let go of them before they are
    // destroyed. It also shows that even a setting shared by the kinds needs some active template.
    manager->setActiveObjectTemplate(nullptr);
    EXPECT_EQ(run("ObjectTemplate.networkableInfo x"), "Unknown object or method!");
    mainConsoleObjects.unregisterConsoleObjects(kindCommands());
    objectTemplateManager = nullptr;
    manager->release();
}

// ---- setNetworkableComp ----

inline int gLiveNetworkables = 0;

class Networkable : public world::NetworkableBase, public RefCounted {
public:
    VOSK_IMPLEMENT_REFCOUNT
    static constexpr uint32_t ClassId = 39099;
    static constexpr uint32_t UnboundClassId = 39098;  // its init finds no sample ring
    static IBase* create(uint32_t iid, IBase* outer) { return createInstanceOf<Networkable>(iid, outer); }
    static IBase* createUnbound(uint32_t iid, IBase* outer) {
        IBase* made = createInstanceOf<Networkable>(iid, outer);
        // The factory may return null, so the flag is set only on a real instance. Apart from this
        // flag the object equals one from create; init later returns the flag and so reports
        // failure.
        if (made != nullptr) static_cast<Networkable*>(made)->mBinds = false;
        return made;
    }
    Networkable() { ++gLiveNetworkables; }
    ~Networkable() override { --gLiveNetworkables; }
    IBase* queryInterface(uint32_t iid) const override {
        // Answers for two interface ids with the same object and adds no reference. The const_cast
        // is needed because the method is const but hands out a mutable pointer.
        return iid == IID_IBase || iid == io::IID_INetworkable ? const_cast<Networkable*>(this) : nullptr;
    }
    bool init(void* owner) override {
        // Keeps the untyped pointer exactly as passed, so the test can compare it with the address
        // it expects.
        mOwner = owner;
        return mBinds;
    }
    bool getNetUpdate(io::BitStream&, io::BaseLineData*, unsigned int, int) override { return true; }
    void setNetUpdate(io::BitStream&, float, bool, io::BaseLineData*) override {}

    void* mOwner = nullptr;
    bool mBinds = true;
};

// Registers one C++ class under two class ids that differ only in their factory, so a test picks a
// working or a failing init by the id it passes.
class NetworkableKinds : public ModuleBase {
public:
    void getClassList(std::vector<ClassRegInfo>& classes) override {
        classes.push_back({Networkable::ClassId, "test.Networkable", &Networkable::create});
        classes.push_back({Networkable::UnboundClassId, "test.UnboundNetworkable", &Networkable::createUnbound});
    }
};

class SetNetworkableCompTest : public ::testing::Test {
protected:
    SetNetworkableCompTest() {
        // setNetworkableComp is given only a class id, so the test classes must be registered
        // before a test calls it.
        mClasses.add(new NetworkableKinds());
        // From here on channel messages go into mChannels. The destructor has to detach the stream
        // first, since the member dies right after the destructor body.
        setChannelStream(&mChannels);
    }
    ~SetNetworkableCompTest() override {
        setChannelStream(nullptr);
        // Cleared even if the test never set it, and before the release below, so the global does
        // not outlive the manager it points to.
        io::networkableInfoManager = nullptr;
        mInfos->release();
    }
    std::string channels() {
        // Copies the text and then empties the stream, so each call returns only what was written
        // since the previous call.
        std::string text = mChannels.str();
        mChannels.str("");
        return text;
    }
    OwnClassManager mClasses;
    // This initialiser runs before the constructor body, so "crateInfo" is there for every test,
    // while the global stays unset until a test assigns it.
    world::NetworkableInfoManager* mInfos = makeInfos();
    static world::NetworkableInfoManager* makeInfos() {
        auto* infos = new world::NetworkableInfoManager();
        infos->createNewInfo("crateInfo")->setBasePriority(7.5f);
        return infos;
    }
    std::ostringstream mChannels;
};

// Covers an object without a template and one whose template has no info name. Both count as
// success with nothing attached.
TEST_F(SetNetworkableCompTest, ObjectsThatAreNotReplicatedNeedNothing) {
    TestObject bare;
    EXPECT_TRUE(setNetworkableComp(&bare, Networkable::ClassId));
    CrateTemplate crate;
    TestObject object(&crate);
    EXPECT_TRUE(setNetworkableComp(&object, Networkable::ClassId));  // no info name, no info manager
    // Repeats the call with a manager present: the result stays the same, so it is the empty info
    // name that decides, not the absent manager.
    io::networkableInfoManager = mInfos;
    EXPECT_TRUE(setNetworkableComp(&object, Networkable::ClassId));
    EXPECT_EQ(object.mComponent, nullptr);
    EXPECT_EQ(gLiveNetworkables, 0);
    EXPECT_EQ(channels(), "");
}

TEST_F(SetNetworkableCompTest, AttachesTheComponentWithTheInfoAndItsPriority) {
    CrateTemplate crate;
    crate.setNetworkableInfo("crateInfo");
    TestObject object(&crate);
    // A named info makes the component necessary, so the missing manager is now a failure, though
    // a silent one.
    EXPECT_FALSE(setNetworkableComp(&object, Networkable::ClassId));  // no info manager: no message
    EXPECT_EQ(channels(), "");

    io::networkableInfoManager = mInfos;
    ASSERT_TRUE(setNetworkableComp(&object, Networkable::ClassId));
    auto* component = static_cast<Networkable*>(object.queryComponent(io::IID_INetworkable, io::IID_INetworkable));
    ASSERT_NE(component, nullptr);
    EXPECT_EQ(object.mComponentIid, io::IID_INetworkable);
    // The inner cast to IObject matters: with several base classes the IObject part may lie at
    // another address than the TestObject, and a void pointer keeps no type to correct that.
    EXPECT_EQ(component->mOwner, static_cast<void*>(static_cast<IObject*>(&object)));
    EXPECT_EQ(component->getNetworkableInfo(), mInfos->getInfo("crateInfo"));
    EXPECT_EQ(component->getBasePriority(), 7.5f);
    EXPECT_EQ(component->refCount(), 1);  // the object's reference only
    // Dropping the one reference must destroy the component at once. A count above 0 here would
    // mean that setNetworkableComp kept its creation reference.
    object.dropComponent();
    EXPECT_EQ(gLiveNetworkables, 0);
    EXPECT_EQ(channels(), "");
}

TEST_F(SetNetworkableCompTest, ReportsAClassThatCannotBeMadeAndAnUnknownInfo) {
    io::networkableInfoManager = mInfos;
    CrateTemplate crate;
    crate.setNetworkableInfo("x");
    TestObject object(&crate);
    // Both the class id and the info name "x" are unknown, yet only the class is reported: the
    // component is made before the info is looked up.
    EXPECT_FALSE(setNetworkableComp(&object, 12345));
    EXPECT_EQ(channels(), "\nFORMAT_WARNING: Failed to create networkable");
    // Now the instance can be made and the info lookup fails afterwards, so the new instance has
    // to be released on this path. The live count at the end of the test checks that.
    EXPECT_FALSE(setNetworkableComp(&object, Networkable::ClassId));
    EXPECT_EQ(channels(), "\nSTREAM_WARNING: networkable info x not found!");
    EXPECT_EQ(object.mComponent, nullptr);
    // A component that cannot be bound to the object is not attached.
    crate.setNetworkableInfo("crateInfo");
    // Class and info both exist this time and only init returns false. The message is the same as
    // for a class that cannot be made, so the text alone does not tell the two apart.
    EXPECT_FALSE(setNetworkableComp(&object, Networkable::UnboundClassId));
    EXPECT_EQ(channels(), "\nFORMAT_WARNING: Failed to create networkable");
    EXPECT_EQ(object.mComponent, nullptr);
    EXPECT_EQ(gLiveNetworkables, 0);
}

}  // namespace
