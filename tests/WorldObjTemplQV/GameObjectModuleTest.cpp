// The game object module: its interfaces and reference count, the class list appended to the
// caller's, the factories (outer objects and unknown interfaces refused), the kind names after init
// (a short kind name wins over the longer ones it begins), close, and the module's command list
// against its golden dump.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "CommandDump.h"
#include "ConsoleLine.h"
#include "Engine/WorldObjTemplBase/SimpleWorld.h"
#include "Engine/WorldObject/WorldModule.h"
#include "TestPaths.h"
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
    {38034, "Item"},           {38038, "Kit"},           {38044, "AnimatedBundle"},
    {38035, "QVSoldier"},      {38036, "FireArms"},      {38039, "HandFireArms"},
    {38037, "Projectile"},     {38041, "FireArmsBundle"}, {38042, "Flag"},
    {38050, "FlagBase"},       {38049, "ObjectSpawner"}, {50370, "PlayerControlObject"},
    {50374, "SeatObject"},     {38051, "KitPart"},       {38052, "SupplyDepot"},
    {38053, "ControlPoint"},   {50377, "SonarObject"},   {38063, "Obstacle"},
    {38067, "AreaObject"},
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

}  // namespace
