// The networkable infos, their manager and the module's script commands on the main console.
#include <gtest/gtest.h>

#include <sstream>

#include "support/ConsoleLine.h"
#include "Engine/Core/Debug.h"
#include "Engine/Core/Hash.h"
#include "Engine/IoNetwork/NetworkManager.h"
#include "Engine/IoResource/IoModule.h"
#include "engine/console/Console.h"
#include "engine/console/ConsoleObject.h"
#include "engine/console/ConsoleObjects.h"
#include "engine/world-networkable/NetworkableInfo.h"
#include "engine/world-networkable/NetworkableInfoManager.h"
#include "engine/world-networkable/ObjTemplNetworkModule.h"
#include "engine/world-networkable/SpringNetworkable.h"

using namespace vosk::zarn;
using korrin_test::runLine;

namespace {

// Checks the networkable infos at three levels: the manager called directly, a bare info, and the
// console commands run as text lines. The thread through all of it is the manager's active info:
// creating one selects it, a refused creation clears it, and the property commands write to
// whatever is selected. The manager tests build their own objects, while the console tests share a
// fixture that points the global manager pointers at its members and clears them again. Order
// matters within a test, since ids, used marks and the active info carry over from one call to the
// next.
TEST(NetworkableInfoManager, NamesMatchInCaseIdsAreNeverReusedAndLookupsMarkUse) {
    std::ostringstream channels;
    // The stream has to be in place before create, because the expected debug text is written
    // while the manager is being made. It is detached again right after the check, so the global
    // setting does not outlive this local stream.
    setChannelStream(&channels);
    auto* manager = static_cast<world::NetworkableInfoManager*>(
        world::NetworkableInfoManager::create(io::IID_INetworkableInfoManager, nullptr));
    EXPECT_EQ(korrin_test::takeChannelText(channels), "\nFORMAT_DEBUG: networkableinfomanager()");
    setChannelStream(nullptr);
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->queryInterface(IID_IBase), manager);
    // A non-null outer object is turned down, so the manager cannot be created as part of another
    // object.
    EXPECT_EQ(world::NetworkableInfoManager::create(io::IID_INetworkableInfoManager, manager), nullptr);

    // "Tank" and "tank" are two infos that share a bucket.
    io::INetworkableInfo* tank = manager->createNewInfo("Tank");
    io::INetworkableInfo* lower = manager->createNewInfo("tank");
    ASSERT_NE(tank, nullptr);
    ASSERT_NE(lower, nullptr);
    EXPECT_NE(tank, lower);
    // The hash ignores case and 3011 is the bucket count, so both names land in one chain and only
    // an exact comparison of the names tells them apart.
    EXPECT_EQ(calcStringHashValueNoCase("Tank") % 3011, calcStringHashValueNoCase("tank") % 3011);
    EXPECT_EQ(manager->getActiveNetworkableInfo(), lower);
    io::INetworkableInfo* jeep = manager->createNewInfo("Jeep");
    EXPECT_EQ(tank->getID(), 0);
    EXPECT_EQ(lower->getID(), 1);
    EXPECT_EQ(jeep->getID(), 2);
    // Creating an info and asking for the active one do not count as use.
    EXPECT_TRUE(manager->getAllUsedTemplates().empty());

    // A name already there: nothing made, no active info, the first one untouched.
    EXPECT_EQ(manager->createNewInfo("Tank"), nullptr);
    EXPECT_EQ(manager->getActiveNetworkableInfo(), nullptr);

    manager->deleteInfo(1);
    EXPECT_EQ(manager->getInfo("tank"), nullptr);
    EXPECT_EQ(manager->getInfo(1), nullptr);
    EXPECT_EQ(lower->getName(), "tank");  // still allocated for whoever holds it
    // The id is 3: id 1 stays retired after its deletion, and the refused second "Tank" consumed
    // no id.
    io::INetworkableInfo* boat = manager->createNewInfo("Boat");
    EXPECT_EQ(boat->getID(), 3);
    // Deleting an unknown name or a null info is accepted and changes nothing.
    manager->deleteInfo("nothing");
    manager->deleteInfo(static_cast<const io::INetworkableInfo*>(nullptr));

    // Lookups mark the infos used; the list is by id.
    EXPECT_EQ(manager->getInfo(""), nullptr);
    EXPECT_EQ(manager->getInfo("Boat"), boat);
    EXPECT_EQ(manager->getInfo(0), tank);
    // Boat (id 3) was looked up before Tank (id 0), yet Tank comes first. Jeep is missing because
    // nothing has looked it up so far.
    EXPECT_EQ(manager->getAllUsedTemplates(), (std::list<const io::INetworkableInfo*>{tank, boat}));
    // Outside a script there is no defining file.
    EXPECT_EQ(manager->getWorkingFolderAndFile("Jeep"), "");
    // Asking for Jeep's file was itself a lookup, which takes the used list from two entries to
    // three.
    EXPECT_EQ(manager->getAllUsedTemplates().size(), 3u);
    EXPECT_EQ(manager->getWorkingFolderAndFile("unknown"), "");
    EXPECT_EQ(manager->release(), 0);
}

TEST(NetworkableInfo, DefaultsAndTheClippedPriority) {
    world::NetworkableInfo info;
    EXPECT_EQ(info.queryInterface(io::IID_INetworkableInfo), &info);
    EXPECT_EQ(info.queryInterface(io::IID_INetworkable), nullptr);
    EXPECT_EQ(info.getIsControlledBy(), -1);
    EXPECT_EQ(info.getPredictionMode(), io::PMNone);
    EXPECT_EQ(info.getBasePriority(), 1.0f);
    EXPECT_FALSE(info.getHasOrientation() || info.getHasYaw() || info.getHasPitch() || info.getHasRoll() ||
                 info.getIsUnique() || info.getForceNetworkableId() || info.isUsed());
    // Only the upper end is limited: 300 becomes 255, while -5 below is stored as given.
    info.setBasePriority(300.0f);
    EXPECT_EQ(info.getBasePriority(), 255.0f);
    info.setBasePriority(-5.0f);
    EXPECT_EQ(info.getBasePriority(), -5.0f);
}

// The module's commands on the main console, with an info manager and a network manager.
struct Commands : ::testing::Test {
    Commands() {
        module->init();
        io::networkableInfoManager = infos;
        io::networkManager = &network;
        channels.str("");
    }
    // The globals are cleared before the objects behind them go away. The spring fix flag is
    // static and would otherwise stay off for later tests, so it is put back to true.
    ~Commands() override {
        io::networkManager = nullptr;
        io::networkableInfoManager = nullptr;
        infos->release();
        module->close();
        module->release();
        world::SpringNetworkable::globalUseSpringFix = true;
    }
    world::ObjTemplNetworkModule* module = new world::ObjTemplNetworkModule();
    std::ostringstream channels;
    // Members are initialised in declaration order, so channels must stay above this one: the
    // lambda hands it to the manager's constructor for its debug output, which the fixture's
    // constructor then discards.
    world::NetworkableInfoManager* infos = [this] {
        setChannelStream(&channels);
        auto* made = new world::NetworkableInfoManager();
        setChannelStream(nullptr);
        return made;
    }();
    io::NetworkManager network;
};

TEST_F(Commands, AreRegisteredWithTheirObjectsKindsAndTypes) {
    const struct {
        const char* object;
        const char* method;
        int kind;
        const char* result;
        const char* argument;
        // Properties take 0 to 1 arguments, none to read and one to set; methods need exactly one.
        int minArgs;
        bool dynamic;
    } expected[] = {
        {"game", "globalPredictionMode", CTProperty, "PredictionMode", "PredictionMode", 0, true},
        {"networkableInfo", "createNewInfo", CTMethod, "void", "_STL::string", 1, true},
        {"networkableInfo", "deleteInfo", CTMethod, "void", "_STL::string", 1, true},
        {"networkableInfo", "setPredictionMode", CTMethod, "void", "PredictionMode", 1, true},
        {"networkableInfo", "setBasePriority", CTMethod, "void", "float", 1, true},
        {"networkableInfo", "setIsUnique", CTMethod, "void", "bool", 1, true},
        {"networkableInfo", "setForceNetworkableId", CTMethod, "void", "bool", 1, true},
        {"NetworkableInfo", "enableSpringFix", CTProperty, "bool", "bool", 0, false},
    };
    auto& list = world::networkableCommandList();
    // The sizes must agree before the loop, which indexes the table by position; the table
    // therefore follows the list's order.
    ASSERT_EQ(list.size(), std::size(expected));
    size_t i = 0;
    for (ConsoleObject* command : list) {
        auto* binding = static_cast<ConsoleObjectBaseImpl*>(command);
        SCOPED_TRACE(expected[i].method);
        EXPECT_STREQ(binding->getObjectName(), expected[i].object);
        EXPECT_STREQ(binding->getFunctionName(), expected[i].method);
        EXPECT_EQ(binding->getType(), expected[i].kind);
        EXPECT_STREQ(binding->getReturnType(), expected[i].result);
        EXPECT_STREQ(binding->getArgType(0), expected[i].argument);
        EXPECT_EQ(binding->getMinNoArgs(), expected[i].minArgs);
        EXPECT_EQ(binding->getMaxNoArgs(), 1);
        EXPECT_EQ(binding->isDynamic(), expected[i].dynamic);
        ++i;
    }
}

TEST_F(Commands, DefineInfosAndSetTheModes) {
    EXPECT_EQ(runLine("game.globalPredictionMode"), "PMLinear");
    runLine("Game.globalPredictionMode PMCubic");
    EXPECT_EQ(runLine("game.globalPredictionMode"), "PMCubic");
    // Object names ignore case, but mode names do not: "pmcubic" matches no mode and leaves PMNone
    // instead of keeping PMCubic.
    runLine("game.globalPredictionMode pmcubic");
    EXPECT_EQ(network.getGlobalPredictionMode(), io::PMNone);

    EXPECT_EQ(runLine("NetworkableInfo.enableSpringFix"), "1");
    runLine("networkableInfo.enableSpringFix 0");
    EXPECT_EQ(runLine("NetworkableInfo.enableSpringFix"), "0");

    // No info has been created yet, so the command has no active info to act on and is reported as
    // unknown.
    EXPECT_EQ(runLine("networkableInfo.setBasePriority 3"), "Unknown object or method!");
    runLine("networkableInfo.createNewInfo Tank");
    runLine("networkableInfo.setPredictionMode PMUsePhysics");
    runLine("networkableInfo.setBasePriority 300");
    runLine("networkableInfo.setIsUnique 1");
    runLine("networkableInfo.setForceNetworkableId 1");
    const io::INetworkableInfo* tank = infos->getInfo("Tank");
    ASSERT_NE(tank, nullptr);
    EXPECT_EQ(tank->getPredictionMode(), io::PMUsePhysics);
    EXPECT_EQ(tank->getBasePriority(), 255.0f);
    EXPECT_TRUE(tank->getIsUnique());
    EXPECT_TRUE(tank->getForceNetworkableId());
    // Made at the interactive console: no defining file.
    EXPECT_EQ(infos->getWorkingFolderAndFile("Tank"), "");

    // A second info of that name: refused, and the property commands have no target.
    runLine("networkableInfo.createNewInfo Tank");
    EXPECT_EQ(runLine("networkableInfo.setBasePriority 3"), "Unknown object or method!");
    // Still 255 and not 3: the refused creation did not make the existing Tank active again.
    EXPECT_EQ(tank->getBasePriority(), 255.0f);
    runLine("networkableInfo.deleteInfo Tank");
    EXPECT_EQ(infos->getInfo("Tank"), nullptr);

    // Without the managers the instance commands are not there.
    io::networkManager = nullptr;
    io::networkableInfoManager = nullptr;
    EXPECT_EQ(runLine("game.globalPredictionMode"), "Unknown object or method!");
    EXPECT_EQ(runLine("networkableInfo.createNewInfo Jeep"), "Unknown object or method!");
    // This property is static and needs no manager, so it still answers, with the 0 set earlier.
    EXPECT_EQ(runLine("NetworkableInfo.enableSpringFix"), "0");
}

}  // namespace
