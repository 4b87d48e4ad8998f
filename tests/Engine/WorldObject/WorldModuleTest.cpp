// The world module: its singletons, manager setters and listings, and its script commands run as
// console lines over the real managers the class manager makes from the modules' classes.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/ConsoleLine.h"
#include "Engine/Core/ClassManager.h"
#include "Engine/Core/CoreModule.h"
#include "Engine/Core/Debug.h"
#include "Engine/Io/FileManager.h"
#include "Engine/Io/PathCheck.h"
#include "Engine/IoFile/IoTestSupport.h"
#include "Engine/IoFile/UnixFileSystem.h"
#include "Engine/WorldObjTemplBase/ObjTemplBaseModule.h"
#include "Engine/WorldObject/IObjectTemplateManager.h"
#include "Engine/WorldObject/IPhysics.h"
#include "Engine/WorldObject/IPlayerManager.h"
#include "Engine/WorldObject/ISpawnPointManager.h"
#include "Engine/WorldObject/Object.h"
#include "Engine/WorldObject/ObjectManager.h"
#include "Engine/WorldObject/ObjectModule.h"
#include "Engine/WorldObject/Player.h"
#include "Engine/WorldObject/PlayerModule.h"
#include "Engine/WorldObject/WorldModule.h"
#include "Engine/WorldPhysics/PhysicsModule.h"
#include "WorldStandIns.h"
#include "engine/console/ConsoleMathTypes.h"
#include "engine/console/ConsoleObject.h"
#include "engine/console/ConsoleObjects.h"

using namespace vosk::zarn;
using namespace vosk::zarn::world;
using korrin_test::runLine;
using korrin_test::takeChannelText;

namespace {

// ---- The command table ---------------------------------------------------------------------------

struct Row {
    const char* object;  // as registered: lower-case first letter for a dynamic command
    const char* method;
    // The type is 0 for a method, 1 for a property that can be read and set, and 2 for a property
    // that is only readable. Type 2 rows therefore allow no arguments at all, while type 1 rows
    // allow none for reading and one for setting.
    int type, minArgs, maxArgs;
    // Type names are compared as text, so their spelling here, including const and the star, has
    // to match the registration exactly.
    const char* returnType;
    std::vector<const char*> argTypes;
};

const char* const S = "_STL::string";

// Rows are matched to the registered commands by position, not by name, so a new command needs its
// row at the same place in the list. A first letter in upper case marks a command that works
// without an active object, which is why ObjectTemplate.create and objectTemplate.name sit side by
// side under two spellings.
const Row kTable[] = {
    {"object", "template", 2, 0, 0, "const IObjectTemplate*", {}},
    {"object", "name", 1, 0, 1, S, {S}},
    {"object", "absolutePosition", 1, 0, 1, "Pos3", {"Pos3"}},
    {"object", "setIsInTweakModeRecursive", 0, 1, 1, "void", {"bool"}},
    {"object", "rotation", 1, 0, 1, "Vec3", {"Vec3"}},
    {"object", "initGrid", 0, 4, 4, "void", {"Vec2", "Vec2", "int", "Vec3"}},
    {"object", "isVisible", 1, 0, 1, "bool", {"bool"}},
    {"object", "isInTweakMode", 1, 0, 1, "bool", {"bool"}},
    {"object", "hasUpdate", 1, 0, 1, "bool", {"bool"}},
    {"object", "hasCollision", 1, 0, 1, "bool", {"bool"}},
    {"object", "isInGrid", 1, 0, 1, "bool", {"bool"}},
    {"object", "hasDynamicShadow", 1, 0, 1, "bool", {"bool"}},
    {"object", "isSaveable", 1, 0, 1, "bool", {"bool"}},
    {"object", "isVisibleInEditor", 1, 0, 1, "bool", {"bool"}},
    {"object", "setIsVisibleRecursive", 0, 1, 1, "void", {"bool"}},
    {"object", "setIsSaveableRecursive", 0, 1, 1, "void", {"bool"}},
    {"object", "setIsDisabledRecursive", 0, 1, 1, "void", {"bool"}},
    {"objectTemplate", "name", 2, 0, 0, S, {}},
    {"ObjectTemplate", "create", 0, 2, 2, "IObjectTemplate*", {S, S}},
    {"ObjectTemplate", "listTemplateClasses", 0, 0, 0, S, {}},
    {"objectTemplate", "saveInSeparateFile", 1, 0, 1, "bool", {"bool"}},
    {"objectTemplate", "createNotInGrid", 1, 0, 1, "bool", {"bool"}},
    {"objectTemplate", "createInvisible", 1, 0, 1, "bool", {"bool"}},
    {"objectTemplate", "createVisibleInEditor", 1, 0, 1, "bool", {"bool"}},
    {"objectTemplate", "isNotSaveable", 1, 0, 1, "bool", {"bool"}},
    {"objectTemplate", "templateHasBeenUsed", 1, 0, 1, "bool", {"bool"}},
    {"objectTemplate", "preCacheObject", 1, 0, 1, "bool", {"bool"}},
    {"Player", "create", 0, 2, 2, "IPlayer*", {S, S}},
    {"Player", "active", 1, 0, 1, "IPlayer*", {"IPlayer*"}},
    {"Player", "listPlayerClasses", 0, 0, 0, S, {}},
    {"Player", "list", 0, 0, 0, S, {}},
    {"Player", "saveAll", 0, 0, 1, "bool", {S}},
    {"player", "isAi", 1, 0, 1, "bool", {"bool"}},
    {"player", "isNetwork", 1, 0, 1, "bool", {"bool"}},
    {"player", "name", 2, 0, 0, S, {}},
    {"player", "vehicle", 1, 0, 1, "IObject*", {"IObject*"}},
    {"player", "setVehicleWithInputId", 0, 2, 2, "bool", {"IObject*", "int"}},
    {"physics", "gravity", 1, 0, 1, "float", {"float"}},
    {"physics", "wind", 1, 0, 1, "Vec3", {"Vec3"}},
    {"physics", "airDensityZeroAtHeight", 1, 0, 1, "float", {"float"}},
    {"physics", "listProperties", 0, 0, 0, S, {}},
    {"ObjectGrid", "getMinMaxObject", 0, 0, 0, S, {}},
    {"ObjectGrid", "getMinMaxTrack", 0, 0, 0, S, {}},
    {"ObjectGrid", "listObjectsOutsideMinMax", 0, 2, 2, S, {"Vec3", "Vec3"}},
    {"ObjectGrid", "autoInit", 0, 0, 1, "void", {"int"}},
};

// Walks the registered list and the table in step, one row per command.
TEST(WorldModuleTable, TheFortyFiveBindingsInOrderWithTheirSignatures) {
    const std::list<ConsoleObject*>& list = worldModuleCommandList();
    // This must be an ASSERT: the loop advances the list iterator once for each row without
    // looking for the end, so a shorter list would be read past its last entry.
    ASSERT_EQ(list.size(), std::size(kTable));
    auto it = list.begin();
    for (const Row& row : kTable) {
        ConsoleObject* c = *it++;
        SCOPED_TRACE(std::string(row.object) + "." + row.method);
        EXPECT_STREQ(c->getObjectName(), row.object);
        EXPECT_STREQ(c->getFunctionName(), row.method);
        EXPECT_EQ(c->getType(), row.type);
        EXPECT_EQ(c->getAccess(), 2u);
        EXPECT_EQ(c->getMinNoArgs(), row.minArgs);
        EXPECT_EQ(c->getMaxNoArgs(), row.maxArgs);
        EXPECT_STREQ(c->getReturnType(), row.returnType);
        // The expected value comes from the row's first letter: "object" gives a dynamic command,
        // "ObjectGrid" a static one. The cast is there because islower is undefined for negative
        // char values.
        EXPECT_EQ(c->isDynamic(), std::islower(static_cast<unsigned char>(row.object[0])) != 0);
        // Only the argument types listed in the row are compared; an empty list checks none.
        for (size_t i = 0; i < row.argTypes.size(); ++i) EXPECT_STREQ(c->getArgType(int(i)), row.argTypes[i]);
        EXPECT_FALSE(c->hasRange());
    }
}

// ---- Singletons and setters ----------------------------------------------------------------------

// A spawn-point manager that counts the live instances.
int gLiveSpawnManagers = 0;
// The count rises in the constructor and falls in the destructor, so it shows whether a setter
// leaked the old instance or released it too early. The interface methods are stubs, since only
// lifetime matters here.
class CountedSpawnManager : public ISpawnPointManager, public RefCounted {
public:
    VOSK_IMPLEMENT_REFCOUNT
    CountedSpawnManager() { ++gLiveSpawnManagers; }
    ~CountedSpawnManager() { --gLiveSpawnManagers; }
    // The method is const but hands out a non-const interface, hence the const_cast. The
    // static_cast picks the ISpawnPointManager base explicitly, and any id other than the two
    // tested gives null.
    IBase* queryInterface(uint32_t iid) const override {
        auto* self = const_cast<CountedSpawnManager*>(this);
        return iid == IID_IBase || iid == IID_ISpawnPointManager ? static_cast<ISpawnPointManager*>(self) : nullptr;
    }
    bool add(ISpawnPoint*) override { return false; }
    ISpawnPoint* remove(const ISpawnPoint*) override { return nullptr; }
    void removeAll() override {}
};

// Offers a single class, under id 50312. That id differs from 50311, the default class of the
// spawn-point singleton, so the test can ask for one class that exists and one that does not.
class GameSpawnClasses : public ModuleBase {
public:
    void getClassList(std::vector<ClassRegInfo>& classes) override {
        classes.push_back({50312, "test.SpawnPointManager", &createInstanceOf<CountedSpawnManager>});
    }
};

// Has two halves: first the list of singletons the module reports, then the setters run against a
// class manager that knows only the test's own class.
TEST(WorldModuleSingletons, AppendedInTheTablesOrderAndReplacedBySetters) {
    auto* module = new WorldModule();
    // The list starts with a foreign entry to prove that the module appends to it and neither
    // clears nor overwrites what other modules put there.
    std::vector<SingletonRegInfo> singletons{{"Kept", nullptr, 1, 2}};
    module->getSingletonList(singletons);
    const struct {
        const char* name;
        IBase** target;
        uint32_t iid, cid;
    } expected[] = {
        {"ObjectManager", singletonSlot(objectManager), 50010, 50012},
        {"ObjectTemplateManager", singletonSlot(objectTemplateManager), 50030, 50031},
        {"PlayerManager", singletonSlot(playerManager), 50035, 50036},
        {"BasicPhysicsSystem", singletonSlot(basicPhysicsSystem), 50130, 50131},
        {"PhysicsNodeManager", singletonSlot(physicsNodeManager), 50240, 50241},
        {"SpawnPointManager", singletonSlot(spawnPointManager), 50310, 50311},
        {"ResponsePhysicsManager", singletonSlot(responsePhysicsManager), 50270, 50271},
    };
    // One entry was there before and seven are added, so the module's entries start at index 1 and
    // the loop below compares index i + 1 with expected entry i.
    ASSERT_EQ(singletons.size(), 8u);
    EXPECT_EQ(singletons[0].name, "Kept");
    for (size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(singletons[i + 1].name, expected[i].name);
        EXPECT_EQ(singletons[i + 1].target, expected[i].target);
        EXPECT_EQ(singletons[i + 1].interfaceId, expected[i].iid);
        EXPECT_EQ(singletons[i + 1].defaultClassId, expected[i].cid);
    }
    std::vector<ClassRegInfo> classes;
    // The module names default classes for its singletons but supplies none of them itself; other
    // modules have to be registered to provide them.
    module->getClassList(classes);
    EXPECT_TRUE(classes.empty());
    module->release();

    ClassManager* saved = classManager;
    // A fresh class manager hides whatever the process had before, so 50311, 50241 and 50271 have
    // no class behind them. The saved one has to go back at the end of the test.
    classManager = new ClassManager();
    auto* game = new GameSpawnClasses();
    classManager->registerServer(game);
    game->release();

    spawnPointManager = new CountedSpawnManager();
    setSpawnPointManager(50312);  // the old one released exactly once, a new one made
    // The count was 1 before the call. One instance made and one released leaves 1 again; an old
    // manager that was not released would leave 2.
    EXPECT_EQ(gLiveSpawnManagers, 1);
    ASSERT_NE(spawnPointManager, nullptr);
    setSpawnPointManager(50311);  // no such class here: the global stays null
    // The old manager is released even though no replacement can be made, so a failed change
    // leaves no manager rather than the previous one.
    EXPECT_EQ(gLiveSpawnManagers, 0);
    EXPECT_EQ(spawnPointManager, nullptr);
    setPhysicsNodeManager(50241);
    setResponsePhysicsManager(50271);
    EXPECT_EQ(physicsNodeManager, nullptr);
    EXPECT_EQ(responsePhysicsManager, nullptr);

    classManager->release();
    classManager = saved;
}

// ---- Commands over the real managers -------------------------------------------------------------

// The seven singletons made by the class manager from the modules that carry their classes, and
// the modules initialised as at start-up.
class WorldCommands : public ::testing::Test {
protected:
    // The order matters: the channel is connected first so that start-up text is caught, then the
    // modules are registered, and only then are the singletons made, because their classes come
    // from those modules.
    void SetUp() override {
        setChannelStream(&channel);
        savedClassManager = classManager;
        classManager = new ClassManager();
        modules = {new vosk::zarn::Module(), new WorldModule(),   new ObjectModule(),
                   new ObjTemplBaseModule(), new PhysicsModule(), new PlayerModule()};
        for (IModule* m : modules) classManager->registerServer(m);
        classManager->setDefaultClass(IID_IMemoryPool, CID_MemoryPool);
        classManager->initSingletons();
        // The world module's commands are handed over once; the others' inits are needed for
        // their pools and class names.
        for (IModule* m : modules)
            if (dynamic_cast<WorldModule*>(m) == nullptr || !sRegistered) m->init();
        // Google Test builds a new fixture object for each test, so this flag is static. It makes
        // the first test that runs hand over the world commands and stops the later ones from
        // doing so again.
        sRegistered = true;
        // Throws away the start-up text, so that a test's first out() shows only what its own
        // commands wrote.
        takeChannelText(channel);
    }
    // Takes things down from the contents to the containers: templates, objects and players go
    // while their managers still exist, then the singletons, then the modules whose classes made
    // them.
    void TearDown() override {
        objectTemplateManager->deleteAll();
        // Clears the selection before the objects are deleted, so the manager is not left pointing
        // at a deleted one.
        objectManager->setActiveObject(nullptr);
        static_cast<IObjectManagerForImpl*>(objectManager)->deleteAllRegisteredObjects();
        // Iterates over a copy of the list, because removing a player changes the manager's own
        // list and would invalidate the iterator in use.
        for (IPlayer* p : std::list<IPlayer*>(playerManager->getPlayers())) {
            playerManager->removePlayer(p);
            p->release();
        }
        classManager->release();  // releases the singletons
        for (IModule* m : modules) {
            m->close();
            m->release();
        }
        classManager = savedClassManager;
        // The channel stream is a member of the fixture and is destroyed with it, so the global
        // must stop pointing to it here.
        setChannelStream(nullptr);
    }

    // Makes a plain object, by default without a name. Tests do not release what they get: the
    // object manager deletes its registered objects in TearDown. The cast goes through IObject so
    // that the pointer is adjusted correctly at each step down to the concrete class.
    world::Object* object(const std::string& name = "", uint32_t flags = 0) {
        auto* o = static_cast<world::Object*>(static_cast<IObject*>(world::Object::create(IID_IObject, nullptr)));
        if (!name.empty()) o->setName(name);
        // One bit at a time, as the flag commands do: the grid is chosen by the collision bit.
        for (uint32_t bit = 1; bit != 0; bit <<= 1)
            if (flags & bit) o->updateFlags(bit, 0);
        return o;
    }
    CompositeObject* composite() {
        return static_cast<CompositeObject*>(
            static_cast<ICompositeObject*>(CompositeObject::create(IID_ICompositeObject, nullptr)));
    }
    // Reading also empties the channel. Tests call this without using the result to drop earlier
    // text before they look for a particular message.
    std::string out() { return takeChannelText(channel); }

    static inline bool sRegistered = false;
    std::ostringstream channel;
    ClassManager* savedClassManager = nullptr;
    std::vector<IModule*> modules;
};

// Without a selected object a dynamic command cannot be resolved at all, so reading and setting
// give the same message as an unknown command.
TEST_F(WorldCommands, ObjectCommandsNeedAnActiveObject) {
    EXPECT_EQ(runLine("Object.name"), "Unknown object or method!");
    EXPECT_EQ(runLine("Object.isVisible 1"), "Unknown object or method!");
    world::Object* o = object();
    objectManager->setActiveObject(o);
    EXPECT_EQ(runLine("Object.name"), "");
    // A null reference is printed as "No" followed by the console's name for the type, not as an
    // empty string. NoPlayer and NoObject in later tests are the same case.
    EXPECT_EQ(runLine("Object.template"), "NoObjectTemplate");
    EXPECT_EQ(runLine("Object.template x"), "Property is only readable!");
    EXPECT_EQ(runLine("Object.name crate7"), "");
    EXPECT_EQ(o->getName(), "crate7");
    // The lookup ignores case: the object was named crate7 and is found as CRATE7.
    EXPECT_EQ(objectManager->getObjectFromNameHash("CRATE7"), o);
    // The name is written back as a word of the object's script: one that could not read back so
    // is refused, and the name stays.
    out();
    // The hex escape ends at the letter t, which is not a hex digit, so the name holds one control
    // character. The command returns an empty string just as a successful one does; only the
    // channel text and the unchanged name show the refusal.
    EXPECT_EQ(runLine("Object.name cr\x01te"), "");
    EXPECT_EQ(o->getName(), "crate7");
    const std::string said = out();
    EXPECT_NE(said.find("name: \"cr\\x01te\" refused"), std::string::npos) << said;
    // Missing components are read as 0, so 1/2 becomes 1/2/0.
    EXPECT_EQ(runLine("Object.absolutePosition 1/2"), "");
    EXPECT_EQ(runLine("Object.absolutePosition"), "1/2/0");
    // Parsing stops at the first component that is not a number. From 1/x/3 only the 1 is kept:
    // the 3 is lost too, and the earlier y of 2 is replaced by 0, not preserved.
    EXPECT_EQ(runLine("Object.absolutePosition 1/x/3"), "");
    EXPECT_EQ(runLine("Object.absolutePosition"), "1/0/0");
}

// Each property is tied to one bit of the object's flags, and the test checks the bit itself as
// well as the printed value.
TEST_F(WorldCommands, FlagPropertiesReadTheBitAndOnlyOneSetsIt) {
    world::Object* o = object();
    objectManager->setActiveObject(o);
    const struct {
        const char* command;
        uint32_t mask;
    } flags[] = {{"isVisible", 0x2},  {"isInTweakMode", 0x20000}, {"hasUpdate", 0x1000},   {"hasCollision", 0x200},
                 {"isInGrid", 0x800}, {"hasDynamicShadow", 0x80}, {"isSaveable", 0x40000}, {"isVisibleInEditor", 0x40}};
    for (const auto& f : flags) {
        SCOPED_TRACE(f.command);
        const std::string c = std::string("Object.") + f.command;
        // Only the argument 1 sets a flag. Other text clears it, even "true" and "2", and every
        // round sets the bit first so that the clearing can be seen.
        for (const char* clears : {"2", "true", "0", "x"}) {
            EXPECT_EQ(runLine(c + " 1"), "");
            EXPECT_EQ(o->getFlags() & f.mask, f.mask);
            EXPECT_EQ(runLine(c), "1");
            EXPECT_EQ(runLine(c + " " + clears), "");
            EXPECT_EQ(o->getFlags() & f.mask, 0u) << clears;
            EXPECT_EQ(runLine(c), "0");
        }
    }
    // Joining the grid through the flag puts the object in the collision grid.
    runLine("Object.hasCollision 1");
    // The collision flag must already be set at this point, as it decides which grid the object
    // joins. The loop above left it cleared.
    runLine("Object.isInGrid 1");
    EXPECT_EQ(objectManager->getAllObjectsFromGrid().count(o->getId()), 1u);
    runLine("Object.isInGrid 0");
    EXPECT_EQ(objectManager->getAllObjectsFromGrid().count(o->getId()), 0u);
}

// Uses a chain of three composites, with the middle one selected first, to show that the setters
// go down the tree and never up.
TEST_F(WorldCommands, RecursiveSettersReachTheWholeTree) {
    CompositeObject* root = composite();
    CompositeObject* child = composite();
    CompositeObject* grandchild = composite();
    root->addChild(child);
    child->addChild(grandchild);
    objectManager->setActiveObject(child);
    EXPECT_EQ(runLine("Object.setIsSaveableRecursive 1"), "");
    // The root is the parent of the selected object, so it must stay untouched.
    EXPECT_EQ(root->getFlags() & OFIsSaveable, 0u);
    EXPECT_NE(child->getFlags() & OFIsSaveable, 0u);
    EXPECT_NE(grandchild->getFlags() & OFIsSaveable, 0u);
    EXPECT_EQ(runLine("Object.setIsSaveableRecursive true"), "");
    // The two flag words are joined with or, so a bit left on in either object fails the check. As
    // with the single flags, "true" counts as off.
    EXPECT_EQ((child->getFlags() | grandchild->getFlags()) & OFIsSaveable, 0u);
    EXPECT_EQ(runLine("Object.setIsVisibleRecursive"), "Too few arguments, the min no of arguments is 1!");
    objectManager->setActiveObject(root);
    runLine("Object.setIsInTweakModeRecursive 1");
    for (IObject* o : {static_cast<IObject*>(root), static_cast<IObject*>(child), static_cast<IObject*>(grandchild)})
        EXPECT_NE(o->getFlags() & OFIsInTweakMode, 0u);
}

// The matrix is stored row by row with four values each, and the fourth is dropped. Row 2, the
// forward axis, is read from elements 8, 9 and 10.
Vec3 row(const Mat4& m, int r) { return Vec3(m[4 * r], m[4 * r + 1], m[4 * r + 2]); }

// Compares within a small tolerance, because the sine and cosine of 90 degrees in floating point
// leave tiny remainders where 0 is expected.
void expectRow(const Vec3& got, const Vec3& want) {
    EXPECT_NEAR(got.x, want.x, 1e-5f);
    EXPECT_NEAR(got.y, want.y, 1e-5f);
    EXPECT_NEAR(got.z, want.z, 1e-5f);
}

// Uses the console's own parser, so the printed angles are read by the same rules as a typed
// argument.
Vec3 readAngles(const std::string& text) {
    Vec3 v;
    ConsoleType<Vec3>::parse(text, v);
    return v;
}

// The turns are applied one after another to the same object. If a new rotation were added to the
// old one instead of starting from the identity, the second row would already fail.
TEST_F(WorldCommands, RotationBuildsRowsFromTheIdentityAndKeepsThePosition) {
    world::Object* o = object();
    objectManager->setActiveObject(o);
    runLine("Object.absolutePosition 5/6/7");
    // The first angle turns about the y axis, the second about x and the third about z. With
    // 90/0/0 the up row stays as it was, while right becomes 0/0/-1 and forward 1/0/0.
    const struct {
        const char* angles;
        Vec3 right, up, forward;
    } rows[] = {
        {"90/0/0", {0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
        {"0/90/0", {1, 0, 0}, {0, 0, 1}, {0, -1, 0}},
        {"0/0/90", {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}},
        {"0/0/0", {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.angles);
        EXPECT_EQ(runLine(std::string("Object.rotation ") + r.angles), "");
        const Mat4& m = o->getAbsoluteTransformation();
        expectRow(row(m, 0), r.right);
        expectRow(row(m, 1), r.up);
        expectRow(row(m, 2), r.forward);
        EXPECT_EQ(runLine("Object.absolutePosition"), "5/6/7");
    }
    // Scale is dropped by a new rotation.
    Mat4 scaled = o->getAbsoluteTransformation();
    // Stretches the x axis to length 3, which the next rotation has to bring back to 1.
    scaled[0] = 3.0f;
    o->setAbsoluteTransformation(scaled);
    runLine("Object.rotation 0/0/0");
    EXPECT_FLOAT_EQ(o->getAbsoluteTransformation()[0], 1.0f);

    // Angles are recovered from the matrix, so they can come back in another form for the same
    // turn. 200 reads as 200 - 360 = -160, and a second angle of 130 reads as 180 - 130 = 50 with
    // the other two at 180.
    const struct {
        const char* set;
        Vec3 read;
        float tolerance;
    } readBacks[] = {
        {"30/20/10", {30, 20, 10}, 0.05f},     {"200/0/0", {-160, 0, 0}, 0.05f},     {"0/130/0", {180, 50, 180}, 0.05f},
        {"0/80/10", {-10.15f, 80, 10}, 0.05f}, {"60000/0/0", {55.78f, 0, 0}, 0.05f},
    };
    for (const auto& r : readBacks) {
        SCOPED_TRACE(r.set);
        runLine(std::string("Object.rotation ") + r.set);
        const Vec3 got = readAngles(runLine("Object.rotation"));
        EXPECT_NEAR(got.x, r.read.x, r.tolerance);
        EXPECT_NEAR(got.y, r.read.y, r.tolerance);
        // Only the size of the third angle is compared, because 180 and -180 are the same turn and
        // either may be printed.
        EXPECT_NEAR(std::fabs(got.z), std::fabs(r.read.z), r.tolerance);
    }
}

// The command reads and writes the rotation relative to the parent, so a child's absolute
// direction is the sum of both turns.
TEST_F(WorldCommands, RotationOfAChildIsRelativeToItsParent) {
    CompositeObject* root = composite();
    CompositeObject* child = composite();
    root->addChild(child);
    objectManager->setActiveObject(root);
    runLine("Object.rotation 90/0/0");
    objectManager->setActiveObject(child);
    EXPECT_EQ(readAngles(runLine("Object.rotation")).x, 0.0f);  // relative: unturned
    runLine("Object.rotation 90/0/0");
    // The child's own matrix holds just its 90 degrees, which sends forward to 1/0/0. With the
    // root's 90 degrees on top, the absolute forward row becomes 0/0/-1.
    expectRow(row(child->getRelativeTransformation(), 2), Vec3(1, 0, 0));
    expectRow(row(child->getAbsoluteTransformation(), 2), Vec3(0, 0, -1));  // 180 in all
}

TEST_F(WorldCommands, InitGridReportsAGridThatIsNotSquare) {
    EXPECT_EQ(runLine("Object.initGrid 0/0 100/200 5 0/0/0"), "");
    const std::string text = out();
    EXPECT_NE(text.find("grid not sqr"), std::string::npos) << text;
    // The two-part corners lie in the ground plane, so their second value is z: 0/0 and 100/200
    // have their middle at 50/0/100. The radius is half the box's diagonal, 111.803, plus 50.
    EXPECT_NE(text.find("initQuadTreeCuller(). mid:50/0/100 radius:161.803"), std::string::npos) << text;
    EXPECT_EQ(runLine("Object.initGrid 0/0 100/100 5"), "Too few arguments, the min no of arguments is 4!");
}

// The object manager with initGrid recorded.
class GridSpy : public ObjectManager {
public:
    // The call is recorded before it is passed on, so a test can see the arguments even when the
    // real method refuses them.
    void initGrid(const Vec2& min, const Vec2& max, int count, const Vec3& vector) override {
        calls.push_back({min, max, count, vector});
        ObjectManager::initGrid(min, max, count, vector);
    }
    struct Call {
        Vec2 min, max;
        int count;
        Vec3 vector;
    };
    std::vector<Call> calls;
};

// Objects created while the spy is installed belong to it, so they have to be deleted through it
// before the test ends, and the real manager has to be back in place for TearDown.
TEST_F(WorldCommands, ObjectGridMeasuresSaveableObjectsAndTheTrack) {
    GridSpy spy;
    IObjectManager* real = objectManager;
    objectManager = &spy;
    // With nothing to measure, the box keeps its starting values, the minimum at 100000 and the
    // maximum at -100000. An inverted box like this means that no object was counted.
    EXPECT_EQ(runLine("ObjectGrid.getMinMaxObject"), "100000/100000/100000 -100000/-100000/-100000");
    EXPECT_EQ(runLine("ObjectGrid.getMinMaxTrack"), "No Track");
    runLine("ObjectGrid.autoInit");
    ASSERT_EQ(spy.calls.size(), 1u);
    // 5 is the count used when autoInit gets no argument.
    EXPECT_EQ(spy.calls[0].count, 5);
    EXPECT_EQ(spy.calls[0].min.x, 100000.0f);
    EXPECT_EQ(spy.calls[0].max.y, -100000.0f);
    // Those corners would take millions of culler nodes: the manager refuses them.
    EXPECT_NE(out().find("\nSTREAM_WARNING: initGrid: grid too large"), std::string::npos);

    const uint32_t grid = OFHasCollision | OFIsInGrid;
    world::Object* a = object("a", grid | OFIsSaveable);
    a->setAbsolutePosition(Pos3(10, -2, 30));
    // This object has no name on purpose: the listing below has to fall back to its id.
    world::Object* b = object("", grid | OFIsSaveable);
    b->setAbsolutePosition(Pos3(-5, 8, 4));
    world::Object* far = object("far", grid);  // not saveable: not measured, but listed
    far->setAbsolutePosition(Pos3(1000, 0, 0));
    // The box takes the extremes of both positions on each axis: x and z of the minimum come from
    // b, y from a, and the other way round for the maximum. The object at x 1000 does not widen
    // it.
    EXPECT_EQ(runLine("ObjectGrid.getMinMaxObject"), "-5/-2/4 10/8/30");
    // Strictly outside only: a lies on the box's edge.
    EXPECT_EQ(runLine("ObjectGrid.listObjectsOutsideMinMax -5/-2/4 10/8/29"), "a\nfar\n");
    // The minimum x is now -4, which puts the unnamed object at -5 outside, while a, on the edge
    // at x 10 and z 30, still counts as inside.
    EXPECT_EQ(runLine("ObjectGrid.listObjectsOutsideMinMax -4/-2/4 10/8/30"),
              "id" + std::to_string(b->getId()) + "\nfar\n");
    EXPECT_EQ(runLine("ObjectGrid.listObjectsOutsideMinMax -2000/-9/-9 2000/9/40"), "");

    // A track without geometry counts as no track.
    world::Object* track = object("track", grid);
    track->setAbsolutePosition(Pos3(100, 0, 100));
    EXPECT_EQ(runLine("ObjectGrid.getMinMaxTrack"), "No Track");
    auto* geometry = new standin::Geometry();
    // The box is given relative to the track. Moved to 100/0/100 it spans 80 to 120 in x and 70 to
    // 130 in z, which is what the command must print.
    geometry->getBoundingBox() = LocalBoundingBox(Vec3(-20, -1, -30), Vec3(20, 50, 30));
    track->setComponent(geom::IID_IGeometry, static_cast<geom::IGeometry*>(geometry));
    geometry->release();
    EXPECT_EQ(runLine("ObjectGrid.getMinMaxTrack"), "80/-1/70 120/50/130");

    // The grid covers the saveable objects and the track together. In x it runs from the objects'
    // -5 to the track's 120, in z from 4 to 130, and the vector starts with the lowest and highest
    // y, -2 and 50.
    runLine("ObjectGrid.autoInit 3");
    ASSERT_EQ(spy.calls.size(), 2u);
    const GridSpy::Call& c = spy.calls[1];
    EXPECT_EQ(c.count, 3);
    EXPECT_EQ(c.min.x, -5.0f);
    EXPECT_EQ(c.min.y, 4.0f);
    EXPECT_EQ(c.max.x, 120.0f);
    EXPECT_EQ(c.max.y, 130.0f);
    EXPECT_EQ(c.vector.x, -2.0f);
    EXPECT_EQ(c.vector.y, 50.0f);
    EXPECT_EQ(c.vector.z, 550.0f);
    // The joined area is 125 wide and 126 deep, so even this small difference is reported.
    EXPECT_NE(out().find("grid not sqr"), std::string::npos);

    // The spy lives on the stack, so its objects must be gone before it is destroyed at the end of
    // the test.
    spy.deleteAllRegisteredObjects();
    objectManager = real;
}

// A successful create selects the new template, and a failed one clears the selection, so that
// commands meant for the new template cannot change the one selected before.
TEST_F(WorldCommands, TemplatesAreCreatedAndAFailedCreateLeavesNoneActive) {
    EXPECT_EQ(runLine("ObjectTemplate.listTemplateClasses"),
              "Bundle\nCamera\nEntryPoint\nRotationalBundle\nSimpleObject\nSpawnPoint\nFreeCamera\n");
    EXPECT_EQ(runLine("ObjectTemplate.name"), "Unknown object or method!");
    EXPECT_EQ(runLine("ObjectTemplate.create SimpleObject tree1"), "tree1");
    EXPECT_EQ(runLine("ObjectTemplate.name"), "tree1");
    EXPECT_EQ(runLine("ObjectTemplate.name x"), "Property is only readable!");
    EXPECT_EQ(runLine("ObjectTemplate.createInvisible 1"), "");
    const IObjectTemplate* tree = objectTemplateManager->getTemplate("tree1");
    EXPECT_EQ(tree->getFlags() & 4u, 4u);
    out();
    // Template names are compared without regard to case, so TREE1 clashes with tree1.
    EXPECT_EQ(runLine("ObjectTemplate.create SimpleObject TREE1"), "NoObjectTemplate");
    EXPECT_NE(out().find("\nSTREAM_WARNING: ------------- objecttemplate:TREE1 found. create fails. "),
              std::string::npos);
    EXPECT_EQ(runLine("ObjectTemplate.createInvisible 0"), "Unknown object or method!");
    // The createInvisible 0 above found no active template, so tree1 keeps the bit set earlier.
    EXPECT_EQ(tree->getFlags() & 4u, 4u);

    // A shortened class name is accepted: Simple gives a SimpleObject template.
    EXPECT_EQ(runLine("ObjectTemplate.create Simple bush"), "bush");
    EXPECT_EQ(objectTemplateManager->getTemplate("bush")->getClassID(), CID_SimpleObjectTemplate);
    EXPECT_EQ(runLine("ObjectTemplate.create Lamp post"), "NoObjectTemplate");
    // An unknown class fails silently, unlike a duplicate name, which writes a warning.
    EXPECT_EQ(out(), "");
    EXPECT_EQ(objectTemplateManager->getActiveObjectTemplate(), nullptr);
    EXPECT_EQ(runLine("ObjectTemplate.create SimpleObject"), "Too few arguments, the min no of arguments is 2!");

    // The failed creates left nothing selected, so the template is selected by hand for the flag
    // commands.
    objectTemplateManager->setActiveObjectTemplate(tree);
    // The order of the names is the order of the bits. createInvisible at index 2 is bit value 4,
    // and templateHasBeenUsed at index 5 is 32, the value set directly further down.
    const char* flagCommands[] = {"saveInSeparateFile",    "createNotInGrid", "createInvisible",
                                  "createVisibleInEditor", "isNotSaveable",   "templateHasBeenUsed",
                                  "preCacheObject"};
    for (int bit = 0; bit < 7; ++bit) {
        const std::string c = std::string("ObjectTemplate.") + flagCommands[bit];
        SCOPED_TRACE(c);
        runLine(c + " 1");
        EXPECT_EQ(tree->getFlags() & (1u << bit), 1u << bit);
        EXPECT_EQ(runLine(c), "1");
        runLine(c + " 2");
        EXPECT_EQ(tree->getFlags() & (1u << bit), 0u);
        EXPECT_EQ(runLine(c), "0");
    }
    // Whatever sets the used bit, the command reads it.
    const_cast<IObjectTemplate*>(tree)->updateFlags(32, 0);
    EXPECT_EQ(runLine("ObjectTemplate.templateHasBeenUsed"), "1");
    // The reference types are named for the console.
    EXPECT_EQ(mainConsoleObjects.typeAsString("const world::IObjectTemplate*"), "objectTemplate");
    EXPECT_EQ(mainConsoleObjects.typeAsString("IObject*"), "object");
}

// Goes through the ways a player becomes active or stops being so: creating, failing to create,
// and selecting by name.
TEST_F(WorldCommands, PlayersAreCreatedListedSelectedAndFlagged) {
    EXPECT_EQ(runLine("Player.list"), "");
    EXPECT_EQ(runLine("Player.listPlayerClasses"), "Player\n");
    EXPECT_EQ(runLine("Player.name"), "Unknown object or method!");
    EXPECT_EQ(runLine("Player.create Player Bob"), "Bob");
    EXPECT_EQ(runLine("Player.create pl Ann"), "Ann");
    EXPECT_EQ(runLine("Player.create Player Cy"), "Cy");
    // Ids are handed out from 0 in order of creation, so the third player has 2.
    EXPECT_EQ(playerManager->getPlayerFromName("Cy")->getId(), 2);
    EXPECT_EQ(runLine("Player.list"), "Bob\nAnn\nCy\n");
    EXPECT_EQ(runLine("Player.create Robot Dan"), "NoPlayer");  // no such class: Cy stays active
    EXPECT_EQ(runLine("Player.name"), "Cy");
    out();
    // The name differs from Bob only in case and is refused. Unlike the unknown class above, a
    // duplicate name also clears the active player.
    EXPECT_EQ(runLine("Player.create Player bob"), "NoPlayer");
    EXPECT_NE(out().find("\nSTREAM_WARNING: player name already exists"), std::string::npos);
    EXPECT_EQ(runLine("Player.active"), "NoPlayer");
    EXPECT_EQ(runLine("Player.name"), "Unknown object or method!");

    EXPECT_EQ(runLine("Player.active ann"), "");
    EXPECT_EQ(runLine("Player.active"), "Ann");
    EXPECT_EQ(runLine("Player.isAi"), "0");
    runLine("Player.isAi 1");
    EXPECT_TRUE(playerManager->getActivePlayer()->testFlags(PFIsAi));
    EXPECT_EQ(runLine("Player.isAi"), "1");
    runLine("Player.isNetwork 1");
    // Any value but 1 switches the AI flag off, and the network flag set just before must survive
    // it.
    runLine("Player.isAi 7");
    EXPECT_FALSE(playerManager->getActivePlayer()->testFlags(PFIsAi));
    EXPECT_TRUE(playerManager->getActivePlayer()->testFlags(PFIsNetwork));
    EXPECT_EQ(runLine("Player.vehicle"), "NoObject");
    EXPECT_EQ(runLine("Player.setVehicleWithInputId nothing 0"), "0");

    // Selecting an unknown name gives no message, but it does deselect Ann.
    EXPECT_EQ(runLine("Player.active nobody"), "");
    EXPECT_EQ(runLine("Player.name"), "Unknown object or method!");
}

// Swaps in a file manager over a temporary folder, so the saved scripts can be read back from
// disk. The relative paths in this test are resolved inside that folder.
TEST_F(WorldCommands, SaveAllWritesTheScriptAndKeepsRemoteUsersInTheGameFolder) {
    korrin_test::TempDir dir;
    io::IFileManager* savedFiles = io::fileManager;
    auto* files = new io::FileManager();
    auto* unix = new io::UnixFileSystem();
    files->setBaseSystem(unix);
    unix->release();
    io::fileManager = files;
    std::filesystem::create_directory("level");

    runLine("Player.create Player Bob");
    // Without an argument the script goes to level/players.con, the file read on the next line.
    EXPECT_EQ(runLine("Player.saveAll"), "1");
    EXPECT_EQ(korrin_test::readText(dir / "level/players.con"), "Player.create Player Bob\n");
    EXPECT_EQ(runLine("Player.saveAll p.con"), "1");
    EXPECT_EQ(korrin_test::readText(dir / "p.con"), "Player.create Player Bob\n");
    // p.con is a regular file by now, so nothing can be created beneath it, and the failed write
    // is returned as 0.
    EXPECT_EQ(runLine("Player.saveAll p.con/below-a-file.con"), "0");
    {
        // While this object is alive, commands count as coming from a remote user. The restriction
        // ends with the block.
        io::RemoteRequestScope remote;
        out();
        // Each name leaves the game folder in a different way: through the parent, by an absolute
        // path, by climbing with backslashes, from a leading backslash, and by a drive letter.
        for (const char* name : {"../x.con", "/tmp/x.con", "a\\..\\..\\x.con", "\\x.con", "C:x.con"}) {
            SCOPED_TRACE(name);
            EXPECT_EQ(runLine(std::string("Player.saveAll ") + name), "0");
            EXPECT_NE(out().find("Player.saveAll"), std::string::npos);
        }
        // A plain name inside the folder still works for a remote user.
        EXPECT_EQ(runLine("Player.saveAll p2.con"), "1");
    }
    // Looks next to the temporary folder, where ../x.con would have landed.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(dir.path()).parent_path() / "x.con"));
    EXPECT_EQ(korrin_test::readText(dir / "p2.con"), "Player.create Player Bob\n");
    io::fileManager = savedFiles;
    files->release();
}

// Setting the wind succeeds, yet reading it returns the current wind, which stays at 0/0/0 here.
TEST_F(WorldCommands, PhysicsKeepsTheConfiguredWindAndTheCurrentWindStill) {
    EXPECT_EQ(runLine("Physics.gravity"), "-14.73");
    EXPECT_EQ(runLine("Physics.wind"), "0/0/0");
    EXPECT_EQ(runLine("Physics.airDensityZeroAtHeight"), "1000");
    EXPECT_EQ(runLine("Physics.wind 1/0/2"), "");
    EXPECT_EQ(runLine("Physics.wind"), "0/0/0");
    // A property can also be reached with a set or get prefix, although the table registers only
    // the plain name.
    EXPECT_EQ(runLine("Physics.setGravity -9.81"), "");
    EXPECT_EQ(runLine("Physics.getGravity"), "-9.81");
    EXPECT_EQ(runLine("Physics.airDensityZeroAtHeight 1e6"), "");
    // Numbers are printed with six significant digits, so a million comes out in exponent form.
    EXPECT_EQ(runLine("Physics.airDensityZeroAtHeight"), "1e+06");
    EXPECT_EQ(runLine("Physics.listProperties"), "");
    EXPECT_EQ(runLine("Physics.gravity 1 2"), "Properties only takes one argument!");

    IPhysicsSystem* system = basicPhysicsSystem;
    // Without a physics system the commands behave as if no object were selected. The pointer has
    // to be restored, as the system is still owed its release in TearDown.
    basicPhysicsSystem = nullptr;
    EXPECT_EQ(runLine("Physics.gravity"), "Unknown object or method!");
    basicPhysicsSystem = system;
}

// Runs outside the fixture and calls the listing functions directly, which must return empty text
// when there is no manager to ask.
TEST(WorldModuleListings, EmptyWithoutManagersOrEntries) {
    EXPECT_EQ(objectTemplateManager_listTemplateClasses(), "");
    EXPECT_EQ(playerManager_listTemplateClasses(), "");
    EXPECT_EQ(playerManager_list(), "");
}

}  // namespace
