// The portal module: its class, its singleton and the "Portal" commands.
#include <gtest/gtest.h>

#include "support/ConsoleLine.h"
#include "Engine/Core/ClassManager.h"
#include "Engine/WorldObjTemplPortal/ObjTemplPortalModule.h"
#include "Engine/WorldObjTemplPortal/PortalManager.h"
#include "engine/console/ConsoleObject.h"

using namespace vosk::zarn;
using namespace vosk::zarn::world;

namespace {

// Checks what the portal module registers and how its console commands follow the global
// portalManager. The first test lets a class manager make and clear that global; the second puts
// its own manager there. Both leave it null, which the second test requires at its start.
TEST(PortalModule, RegistersTheManagerClassAndSingleton) {
    auto* module = new ObjTemplPortalModule();
    std::vector<ClassRegInfo> classes;
    module->getClassList(classes);
    ASSERT_EQ(classes.size(), 1u);
    EXPECT_EQ(classes[0].classId, 0x10EC7A00u);
    EXPECT_EQ(classes[0].className, "vosk.zarn.world.PortalManager.Standard");
    std::vector<SingletonRegInfo> singletons;
    module->getSingletonList(singletons);
    ASSERT_EQ(singletons.size(), 1u);
    EXPECT_EQ(singletons[0].name, "PortalManager");
    EXPECT_EQ(singletons[0].interfaceId, 0xE140C2FBu);
    EXPECT_EQ(singletons[0].defaultClassId, 0x10EC7A00u);

    // The class manager makes the singleton into the global and releases it at its end.
    auto* classManagerOfTest = new ClassManager();
    classManagerOfTest->registerServer(module);
    classManagerOfTest->initSingletons();
    ASSERT_NE(portalManager, nullptr);
    EXPECT_NE(dynamic_cast<PortalManager*>(portalManager), nullptr);
    classManagerOfTest->release();
    EXPECT_EQ(portalManager, nullptr);
    // The test's own reference, still held after the class manager has gone.
    module->release();
}

TEST(PortalModule, CommandsReadAndWriteTheManagerWhileThereIsOne) {
    auto* module = new ObjTemplPortalModule();
    ASSERT_TRUE(module->init());
    auto run = korrin_test::runLine;
    ASSERT_EQ(portalManager, nullptr);
    // Without a manager the commands are not found at all, so they never reach a null pointer.
    EXPECT_EQ(run("Portal.debugLevel"), "Unknown object or method!");
    // Lives on the stack, so the global is only lent its address and must be cleared before the
    // test ends.
    PortalManager manager;
    portalManager = &manager;
    EXPECT_EQ(run("Portal.showStats"), "0");
    EXPECT_EQ(run("Portal.debugLevel"), "0");
    EXPECT_EQ(run("Portal.debugLevel 2"), "");
    EXPECT_EQ(manager.getDebugLevel(), 2);
    EXPECT_EQ(run("portal.debugLevel"), "2");
    EXPECT_EQ(run("Portal.showStats 1"), "");
    EXPECT_TRUE(manager.getShowStats());
    EXPECT_EQ(run("Portal.showStats"), "1");
    for (ConsoleObject* binding : portalCommandList()) {
        EXPECT_EQ(binding->getAccess(), 2u);
        EXPECT_TRUE(binding->isDynamic());
    }
    ASSERT_EQ(portalCommandList().size(), 2u);
    // The list keeps its order: showStats, a bool, is first and debugLevel, an int, is last.
    EXPECT_STREQ(portalCommandList().front()->getReturnType(), "bool");
    EXPECT_STREQ(portalCommandList().back()->getReturnType(), "int");
    portalManager = nullptr;
    EXPECT_TRUE(module->close());
    module->release();
}

}  // namespace
