// The game object module: its interfaces and reference count, the class list appended to the
// caller's, the factories (outer objects and unknown interfaces refused), the kind names after init
// (a short kind name wins over the longer ones it begins), close, and the module's command list
// against its golden dump and against the shape of the whole table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/CommandDump.h"
#include "support/ConsoleLine.h"
#include "Engine/WorldObjTemplBase/SimpleWorld.h"
#include "Engine/WorldObject/WorldModule.h"
#include "support/TestPaths.h"
#include "WorldObjTemplQV/GameObjectCommands.h"
#include "WorldObjTemplQV/ObjTemplQVModule.h"
#include "WorldObjTemplQV/Projectile.h"
#include "WorldObjTemplQV/QVSoldierTemplate.h"
#include "engine/console/ConsoleObjects.h"

using namespace vosk::zarn;
using namespace vosk::zarn::world;

namespace {

// The nineteen classes, in the class list's order.
const std::pair<uint32_t, const char*> kClasses[] = {
    {38034, "Item"},        {38038, "Kit"},          {38044, "AnimatedBundle"}, {38035, "QVSoldier"},
    {38036, "FireArms"},    {38039, "HandFireArms"}, {38037, "Projectile"},     {38041, "FireArmsBundle"},
    {38042, "Flag"},        {38050, "FlagBase"},     {38049, "ObjectSpawner"},  {50370, "PlayerControlObject"},
    {50374, "SeatObject"},  {38051, "KitPart"},      {38052, "SupplyDepot"},    {38053, "ControlPoint"},
    {50377, "SonarObject"}, {38063, "Obstacle"},     {38067, "AreaObject"},
};

// A world with the game object module registered and started.
struct GameModule : ::testing::Test {
    GameModule() {
        // The world module's commands make templates.
        static const bool registered = mainConsoleObjects.registerConsoleObjects(worldModuleCommandList());
        (void)registered;
        module = new ObjTemplQVModule();
        classManager->registerServer(module);
        EXPECT_TRUE(module->init());
    }
    ~GameModule() override { module->release(); }
    simple_world::SimpleWorld world;
    ObjTemplQVModule* module = nullptr;
};

TEST(GameObjectModule, AnswersItsThreeInterfacesWithoutAReference) {
    auto* module = new ObjTemplQVModule();
    EXPECT_EQ(module->queryInterface(IID_IObjectTemplate), nullptr);
    for (uint32_t iid : {IID_IBase, IID_IClassServer, IID_IModule})
        EXPECT_EQ(module->queryInterface(iid), static_cast<IBase*>(static_cast<IModule*>(module))) << iid;
    EXPECT_EQ(module->addRef(), 2);
    EXPECT_EQ(module->release(), 1);
    EXPECT_EQ(module->release(), 0);
}

TEST(GameObjectModule, ListsAreAppendedTo) {
    auto* module = new ObjTemplQVModule();
    std::vector<ClassRegInfo> classes(2);
    module->getClassList(classes);
    ASSERT_EQ(classes.size(), 21u);
    for (size_t i = 0; i < 19; ++i) {
        EXPECT_EQ(classes[i + 2].classId, kClasses[i].first);
        EXPECT_EQ(classes[i + 2].className, std::string("vosk.zarn.world.ObjectTemplate.") + kClasses[i].second);
        EXPECT_NE(classes[i + 2].create, nullptr);
    }
    std::vector<SingletonRegInfo> singletons(3);
    singletons[1].name = "kept";
    module->getSingletonList(singletons);
    ASSERT_EQ(singletons.size(), 3u);
    EXPECT_EQ(singletons[1].name, "kept");
    module->release();
}

TEST_F(GameModule, FactoriesMakeEachKindAndRefuseOuterObjectsAndUnknownInterfaces) {
    for (const auto& [classId, kind] : kClasses) {
        SCOPED_TRACE(kind);
        IBase* made = classManager->createInstance(classId, IID_IObjectTemplate, nullptr);
        ASSERT_NE(made, nullptr);
        auto* t = static_cast<IObjectTemplate*>(made);
        EXPECT_EQ(t->getClassID(), classId);
        EXPECT_NE(t->queryImplementation(classId), nullptr);
        // By dotted name too.
        IBase* byName = classManager->createInstance(std::string("vosk.zarn.world.ObjectTemplate.") + kind,
                                                     IID_IObjectTemplate, nullptr);
        ASSERT_NE(byName, nullptr);
        EXPECT_EQ(static_cast<IObjectTemplate*>(byName)->getClassID(), classId);
        byName->release();
        EXPECT_EQ(classManager->createInstance(classId, IID_IObjectTemplate, made), nullptr);
        // An interface no template has: the new template is released at once (the leak check sees
        // it otherwise).
        EXPECT_EQ(classManager->createInstance(classId, IID_IModule, nullptr), nullptr);
        made->release();
    }
}

TEST_F(GameModule, InitRegistersTheKindsThePoolAndTheCommands) {
    for (const auto& [classId, kind] : kClasses) {
        EXPECT_EQ(objectTemplateManager->getClassIDFromTemplateClassName(kind), classId) << kind;
        EXPECT_EQ(objectTemplateManager->getClassNameFromTemplateClassID(classId), kind);
    }
    // A kind name that begins a longer one: the lower id is found first.
    EXPECT_EQ(objectTemplateManager->getClassIDFromTemplateClassName("Flag"), 38042u);
    EXPECT_EQ(objectTemplateManager->getClassIDFromTemplateClassName("Kit"), 38038u);
    EXPECT_EQ(objectTemplateManager->getClassIDFromTemplateClassName("FireArms"), 38036u);
    EXPECT_EQ(objectTemplateManager->getClassIDFromTemplateClassName("kitp"), 38051u);
    // "ObjectTemplate.create" makes each kind by name.
    for (const auto& [classId, kind] : kClasses) {
        const std::string name = std::string("my") + kind;
        EXPECT_EQ(korrin_test::runLine(std::string("ObjectTemplate.create ") + kind + " " + name), name);
        const IObjectTemplate* t = objectTemplateManager->getTemplate(name);
        ASSERT_NE(t, nullptr) << kind;
        EXPECT_EQ(t->getClassID(), classId);
    }
    ASSERT_NE(Projectile::mMemoryPool, nullptr);
    void* block = Projectile::mMemoryPool->alloc(sizeof(Projectile));
    EXPECT_NE(block, nullptr);
    Projectile::mMemoryPool->free(block);
    const auto& all = mainConsoleObjects.getConsoleObjects();
    for (ConsoleObject* command : gameObjectCommands())
        EXPECT_NE(std::find(all.begin(), all.end(), command), all.end()) << command->getFunctionName();
}

TEST_F(GameModule, CloseLeavesTheCommandsCallable) {
    EXPECT_TRUE(module->close());
    EXPECT_EQ(korrin_test::runLine("Admin.collisionLatency"), "0.1");
    EXPECT_EQ(korrin_test::runLine("Object.renderLines"), "0");
    // A second init (a restart) registers the commands no second time and keeps the pool.
    IMemoryPool* pool = Projectile::mMemoryPool;
    const size_t count = mainConsoleObjects.getConsoleObjects().size();
    EXPECT_TRUE(module->init());
    EXPECT_EQ(mainConsoleObjects.getConsoleObjects().size(), count);
    EXPECT_EQ(Projectile::mMemoryPool, pool);
}

// KORRIN_RECORD_COMMANDS=1 writes the table as it is into the golden file instead.
TEST(GameObjectCommandList, EqualsTheRegistrationTable) {
    const std::string path = korrin_test::sourceDir() + "/tests/WorldObjTemplQV/golden/game-object-commands.txt";
    const std::string dump = korrin_test::commandDump(gameObjectCommands());
    if (std::getenv("KORRIN_RECORD_COMMANDS") != nullptr) std::ofstream(path, std::ios::trunc) << dump;
    std::ifstream in(path);
    std::stringstream golden;
    golden << in.rdbuf();
    EXPECT_EQ(dump, golden.str());
}

// One record of the table, as the console shows it.
struct Row {
    std::string object, method;
    int kind = 0, minArgs = 0, maxArgs = 0;
    std::vector<std::string> args;
    std::string result;
    unsigned access = 2;
    bool dynamic = true;
};

Row rowOf(ConsoleObject* b) {
    Row r{b->getObjectName(), b->getFunctionName(), b->getType(),  b->getMinNoArgs(), b->getMaxNoArgs(), {},
          b->getReturnType(), b->getAccess(),       b->isDynamic()};
    for (int i = 0; i < b->getMaxNoArgs(); ++i) r.args.push_back(b->getArgType(i));
    return r;
}

Row property(const char* method, const char* type) { return {"objectTemplate", method, 1, 0, 1, {type}, type}; }
Row method(const char* name, std::vector<std::string> args) {
    const int n = int(args.size());
    return {"objectTemplate", name, 0, n, n, std::move(args), "void"};
}

// The supply depot's, the sonar's and the obstacle's rows, in their order; they stand after the
// kit template's rows and before the area object's. A group is registered as a whole or not yet.
struct Group {
    const char* kind;
    std::vector<Row> rows;
};
const Group kDepotSonarObstacle[] = {
    {"SupplyDepot",
     {property("radius", "float"), property("team", "int"), method("addAmmoType", {"int", "int", "float", "float"}),
      method("addVehicleType", {"_STL::string", "int", "float", "float"}),
      method("setHealth", {"int", "float", "float"}), property("workOnVehicles", "bool"),
      property("workOnSoldiers", "bool")}},
    {"SonarObject", {property("detectionRadius", "float"), property("scanForEnemySonars", "bool")}},
    {"Obstacle", {property("damage", "float")}},
};
constexpr size_t kFirstDepotRow = 252;  // after the kit template's last row

bool sameRow(const Row& a, const Row& b) {
    return a.object == b.object && a.method == b.method && a.kind == b.kind && a.minArgs == b.minArgs &&
           a.maxArgs == b.maxArgs && a.args == b.args && a.result == b.result;
}

// What the table adds up to: rows per object name, properties and methods, the type names as
// arguments and as results.
struct Totals {
    std::map<std::string, int> objects;
    int properties = 0, methods = 0;
    std::map<std::string, int> argTypes, resultTypes;
    void add(const Row& r, int sign) {
        objects[r.object] += sign;
        (r.kind == 1 ? properties : methods) += sign;
        for (const std::string& a : r.args) argTypes[a] += sign;
        resultTypes[r.result] += sign;
    }
    void dropZeros() {
        for (auto* m : {&objects, &argTypes, &resultTypes})
            std::erase_if(*m, [](const auto& e) { return e.second == 0; });
    }
};

TEST(GameObjectCommandList, IsTheWholeTableOfTheModule) {
    std::vector<Row> rows;
    for (ConsoleObject* b : gameObjectCommands()) rows.push_back(rowOf(b));

    // Each record has the shape of its kind; access 2 everywhere; two class-wide commands only.
    std::vector<std::string> statics;
    for (const Row& r : rows) {
        const std::string name = r.object + "." + r.method;
        EXPECT_EQ(r.access, 2u) << name;
        if (!r.dynamic) statics.push_back(name);
        if (r.kind == 1) {
            EXPECT_EQ(r.minArgs, 0) << name;
            EXPECT_EQ(r.maxArgs, 1) << name;
            ASSERT_EQ(r.args.size(), 1u) << name;
            EXPECT_EQ(r.result, r.args[0]) << name;
        } else {
            EXPECT_EQ(r.kind, 0) << name;
            EXPECT_EQ(r.minArgs, r.maxArgs) << name;
            EXPECT_LE(r.maxArgs, 7) << name;
            EXPECT_EQ(r.result, name == "object.getOSId" ? "int" : "void") << name;
        }
    }
    EXPECT_EQ(statics, (std::vector<std::string>{"Object.renderLines", "Admin.collisionLatency"}));

    // The full table less the groups not registered yet. A group registered out of its place is
    // taken for missing, and its rows then make the totals differ.
    Totals expected;
    expected.objects = {{"object", 13}, {"Object", 1}, {"objectTemplate", 280}, {"Admin", 1}};
    expected.properties = 206;
    expected.methods = 89;
    expected.argTypes = {{"int", 59},
                         {"U32", 8},
                         {"float", 119},
                         {"bool", 52},
                         {"_STL::string", 66},
                         {"Vec2", 4},
                         {"Vec3", 21},
                         {"Math::Vec3", 3},
                         {"RandomDistribution", 4},
                         {"vosk::zarn::world::AmmoBar", 2},
                         {"vosk::zarn::world::AmmoType", 1},
                         {"vosk::zarn::world::CrossHairType", 2},
                         {"vosk::zarn::world::ToolTipType", 1},
                         {"vosk::zarn::world::VehicleCategory", 1},
                         {"vosk::zarn::world::VehicleType", 1},
                         {"qv::KitType", 1}};
    expected.resultTypes = {
        {"void", 88},         {"int", 39}, {"U32", 6},  {"float", 69},     {"bool", 48},
        {"_STL::string", 33}, {"Vec2", 1}, {"Vec3", 7}, {"Math::Vec3", 2}, {"RandomDistribution", 1},
        {"qv::KitType", 1}};
    size_t at = kFirstDepotRow;
    for (const Group& g : kDepotSonarObstacle) {
        const bool registered = at + g.rows.size() <= rows.size() &&
                                std::equal(g.rows.begin(), g.rows.end(), rows.begin() + long(at), sameRow);
        if (registered) {
            at += g.rows.size();
            continue;
        }
        for (const Row& r : g.rows) {
            expected.add(r, -1);
        }
    }
    Totals actual;
    for (const Row& r : rows) actual.add(r, 1);
    expected.dropZeros();
    EXPECT_EQ(actual.objects, expected.objects);
    EXPECT_EQ(actual.properties, expected.properties);
    EXPECT_EQ(actual.methods, expected.methods);
    EXPECT_EQ(actual.argTypes, expected.argTypes);
    EXPECT_EQ(actual.resultTypes, expected.resultTypes);
    EXPECT_EQ(rows.size(), size_t(expected.properties + expected.methods));
}

}  // namespace
