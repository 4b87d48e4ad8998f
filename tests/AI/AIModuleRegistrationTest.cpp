// The AI module's commands as they are registered (the strategy commands' rows, the radio
// subscriptions), the order in which "AI.kill" and "AI.reset" take down what the start-up made, and
// the dummy object class it registers (the fixture: AIModuleFixture.h).
#include <gtest/gtest.h>

#include "AIModuleFixture.h"

namespace {

// One expected registration. The type names are compared as text, so "Vec3" and "zarn::Vec3" are
// different results. argType describes the first argument only and is not looked at when maxArgs
// is 0, which is why such rows hold "".
struct CommandRow {
    const char* name;
    int minArgs, maxArgs;
    const char* argType;
    const char* result;
};

// The commands of the objects `objects` accepts, against the rows in order (access 2 each, object
// `expected`, "AI" for "reset" and "kill").
template <size_t N, class Accept>
void expectRegistered(const CommandRow (&rows)[N], Accept objects, const std::string& expected,
                      const qv::ai::AICommandList& commands = qv::ai::aiConsoleObjects()) {
    // The row moves on only for a command whose object is accepted, so commands of other objects
    // may lie in between, but the accepted ones must come in exactly the order of the rows.
    auto row = std::begin(rows);
    for (zarn::ConsoleObject* c : commands) {
        const std::string object = c->getObjectName();
        if (!objects(object)) continue;
        // A command beyond the last row stops the walk here, before the row is read. The opposite
        // case, rows left without a command, is caught by the check after the loop.
        ASSERT_NE(row, std::end(rows));
        SCOPED_TRACE(row->name);
        EXPECT_EQ(std::string(c->getFunctionName()), row->name);
        // The comparisons bind before the conditional: a row named "reset" or "kill" must belong
        // to "AI", any other row to the expected object.
        EXPECT_EQ(object, std::string(row->name) == "reset" || std::string(row->name) == "kill" ? "AI" : expected);
        EXPECT_EQ(c->getAccess(), 2u);
        EXPECT_EQ(c->getMinNoArgs(), row->minArgs);
        EXPECT_EQ(c->getMaxNoArgs(), row->maxArgs);
        // A command without arguments has no first type to ask for. For one with several, such as
        // addBot with 5, only the type at index 0 is compared.
        if (row->maxArgs > 0) {
            EXPECT_EQ(std::string(c->getArgType(0)), row->argType);
        }
        EXPECT_EQ(std::string(c->getReturnType()), row->result);
        ++row;
    }
    EXPECT_EQ(row, std::end(rows));
}

// The 102 "AI" commands: names, argument counts, first argument and result types, in the order of
// the table.
TEST_F(AIModule, MainCommandsAreRegisteredAsDeclared) {
    // Differing counts mark optional trailing arguments: botSetWaypoints_Patrol takes 5 or 6,
    // addSearchMap 8 to 10. Since the order is checked too, a new command needs its row at the
    // place where it is registered, not at the end.
    const CommandRow rows[] = {
        {"init", 1, 1, "int", "void"},
        {"reset", 0, 0, "", "_STL::string"},
        {"kill", 0, 0, "", "_STL::string"},
        {"debug", 0, 0, "", "void"},
        {"aiSystemQuotient", 0, 1, "double", "double"},
        {"setAISystemComponentsQuotient", 2, 2, "zarn::uint", "void"},
        {"getBotManagerQuotient", 0, 0, "", "double"},
        {"getSAIQuotient", 0, 0, "", "double"},
        {"botStatisticUpdateSpeed", 0, 1, "double", "double"},
        {"getBotCount", 0, 0, "", "zarn::uint"},
        {"getNumberOfActiveBots", 0, 0, "", "zarn::uint"},
        {"getNumberOfDeactivedBots", 0, 0, "", "zarn::uint"},
        {"addBot", 5, 5, "_STL::string", "int"},
        {"addUnspawnedBot", 4, 4, "_STL::string", "int"},
        {"deactivateBot", 1, 1, "int", "bool"},
        {"updateBot", 1, 1, "int", "void"},
        {"killBotId", 1, 1, "int", "_STL::string"},
        {"killBotName", 1, 1, "_STL::string", "_STL::string"},
        {"killAllBots", 0, 0, "", "void"},
        {"botGiveOrder", 3, 3, "int", "void"},
        {"botSetWaypoints_Patrol", 5, 6, "int", "void"},
        {"botSetWaypoints_Patrol3d", 5, 6, "int", "void"},
        {"botMoveTo", 3, 3, "float", "void"},
        {"botFlyTo", 5, 5, "int", "void"},
        {"createSAI", 0, 0, "", "void"},
        {"saiEnable", 0, 1, "bool", "bool"},
        {"saiMapXDimension", 0, 1, "int", "int"},
        {"saiMapYDimension", 0, 1, "int", "int"},
        {"addSAIStrategy", 2, 2, "int", "void"},
        {"renderSide", 0, 1, "int", "int"},
        {"snoopBot", 0, 1, "int", "int"},
        {"validateDataStructuresEnabled", 0, 1, "bool", "bool"},
        {"showBotUrgencies", 0, 1, "bool", "bool"},
        {"showBotSpawnCoord", 0, 1, "bool", "bool"},
        {"showStrategies", 0, 1, "bool", "bool"},
        {"showSAIStats", 0, 1, "bool", "bool"},
        {"showBotStats", 0, 1, "bool", "bool"},
        {"showBotSense", 0, 1, "bool", "bool"},
        {"showStrategicAreas", 0, 1, "bool", "bool"},
        {"showAll", 1, 1, "bool", "void"},
        {"showStrategic", 1, 1, "bool", "void"},
        {"showBot", 1, 1, "bool", "void"},
        {"getRendCameraPosition", 0, 0, "", "zarn::Vec3"},
        {"getRendCameraRotation", 0, 0, "", "zarn::Vec3"},
        {"attachCamera", 0, 1, "bool", "bool"},
        {"attachCameraCycle", 0, 0, "", "void"},
        {"numAStarResources", 0, 1, "int", "int"},
        {"getNSearchMaps", 0, 0, "", "int"},
        {"getNSearchTypes", 0, 0, "", "int"},
        {"getNVehicles", 0, 0, "", "int"},
        {"checkStrategicPositionForAll", 1, 1, "ai::MapPos", "bool"},
        {"aiMeshRendering", 0, 1, "bool", "bool"},
        {"mapLandscapeRendering", 0, 1, "bool", "bool"},
        {"mapFloodingRendering", 0, 1, "bool", "bool"},
        {"mapObjectsRendering", 0, 1, "bool", "bool"},
        {"mapTriRemovalRendering", 0, 1, "bool", "bool"},
        {"mapObjectLocalRendering", 0, 1, "bool", "bool"},
        {"setSearchMapMaxSlope", 2, 2, "zarn::uint", "void"},
        {"getSearchMapMaxSlope", 1, 1, "zarn::uint", "float"},
        {"setWaterDepth", 2, 2, "zarn::uint", "void"},
        {"getWaterDepth", 1, 1, "zarn::uint", "float"},
        {"setBrush", 2, 2, "zarn::uint", "void"},
        {"getBrush", 1, 1, "zarn::uint", "float"},
        {"compileAIMeshes", 0, 0, "", "void"},
        {"pathfindingDebugLevel", 0, 1, "zarn::uint", "zarn::uint"},
        {"getVehicleName", 1, 1, "int", "_STL::string"},
        {"getVehicleLocalMapName", 1, 1, "int", "_STL::string"},
        {"getVehicleStrategicMapName", 1, 1, "int", "_STL::string"},
        {"addSearchType", 1, 3, "_STL::string", "bool"},
        {"addSearchMap", 8, 10, "_STL::string", "void"},
        {"clearMaps", 0, 0, "", "void"},
        {"createAllMaps", 0, 0, "", "void"},
        {"createAllSearchMaps", 0, 0, "", "void"},
        {"createAllSearchTypes", 0, 0, "", "void"},
        {"createMaps", 1, 1, "unsigned int", "void"},
        {"createSearchMaps", 1, 1, "unsigned int", "void"},
        {"createSearchTypes", 1, 1, "unsigned int", "void"},
        {"validateMaps", 0, 0, "", "void"},
        {"loadMaps", 0, 0, "", "void"},
        {"loadSearchMaps", 0, 0, "", "void"},
        {"loadSearchTypes", 0, 0, "", "void"},
        {"setSmoothing", 2, 2, "unsigned int", "void"},
        {"getSmoothing", 1, 1, "unsigned int", "unsigned int"},
        {"setSmoothingLevel", 2, 2, "unsigned int", "void"},
        {"getSmoothingLevel", 1, 1, "unsigned int", "unsigned int"},
        {"setLocalLevelCost", 2, 2, "unsigned int", "void"},
        {"setMapSpawnPoints", 2, 2, "int", "void"},
        {"getAllBots", 0, 0, "", "_STL::string"},
        {"getBotPosition", 1, 1, "zarn::uint", "Vec3"},
        {"getBotGoalPosition", 1, 1, "zarn::uint", "Vec3"},
        {"getBotSide", 1, 1, "zarn::uint", "int"},
        {"getBotVitals", 1, 1, "zarn::uint", "bool"},
        {"getBotVehicle", 1, 1, "zarn::uint", "_STL::string"},
        {"getBotKit", 1, 1, "zarn::uint", "KitType"},
        {"getBotBehaviourList", 1, 1, "int", "_STL::string"},
        {"getBehaviourInfo", 2, 2, "zarn::uint", "_STL::string"},
        {"getActiveBehaviour", 1, 1, "zarn::uint", "int"},
        {"getStrategyHeat", 2, 2, "zarn::uint", "Vec2"},
        {"listSAIStrategies", 1, 1, "int", "_STL::string"},
        {"getActiveStrategy", 1, 1, "int", "_STL::string"},
        {"addPlacement", 6, 6, "_STL::string", "bool"},
        {"spawnBot", 1, 1, "int", "bool"},
    };
    // Both spellings have to pass: "reset" and "kill" are registered under "AI", the others under
    // "aI". Accepting "aI" alone would skip those two, and the command after "init", which is
    // "debug", would be compared with the row "reset".
    expectRegistered(
        rows, [](const std::string& object) { return object == "AI" || object == "aI"; }, "aI");
}

// The strategy registry's commands, in registration order (those taking the strategic AI's
// enumerations not yet among them).
TEST_F(AIModule, StrategyCommandsAreRegisteredAsDeclared) {
    // No row here is called "reset" or "kill", so the exception for "AI" never applies and each
    // command must belong to "aiStrategy" itself.
    const CommandRow rows[] = {
        {"createStrategy", 1, 1, "_STL::string", "void"},
        {"setActiveStrategy", 1, 1, "_STL::string", "void"},
        {"getActiveStrategyName", 0, 0, "", "_STL::string"},
        {"aggression", 0, 1, "float", "float"},
        {"timeLimit", 0, 1, "float", "float"},
        {"getPrerequisiteWeight", 0, 0, "", "float"},
        {"setPrerequisiteWeight", 1, 1, "float", "void"},
        {"listStrategies", 0, 0, "", "_STL::string"},
        {"setTreeModifier", 2, 2, "TemperatureTreeNode", "float"},
        {"getTreeModifier", 1, 1, "TemperatureTreeNode", "float"},
        {"setTreeModifierCombatStrength", 3, 3, "TemperatureTreeNode", "float"},
        {"getTreeModifierCombatStrength", 2, 2, "TemperatureTreeNode", "float"},
        {"numberOfAttacks", 0, 1, "int", "int"},
        {"numberOfDefences", 0, 1, "int", "int"},
        {"setPrerequisite", 1, 1, "_STL::string", "void"},
        {"addRequiredPrecedingStrategy", 1, 1, "_STL::string", "bool"},
        {"addProhibitedPrecedingStrategy", 1, 1, "_STL::string", "bool"},
        {"setStrategicObjectsModifier", 2, 3, "AIStrategicObject::StrategicObjectType", "void"},
        {"getStrategicObjectsModifier", 1, 2, "AIStrategicObject::StrategicObjectType", "float"},
        {"clearAllStrategicObjectsModifiers", 0, 0, "", "void"},
        {"addSpecificObjectModifier", 2, 2, "_STL::string", "bool"},
        {"completeStrategies", 0, 0, "", "void"},
        {"createPrerequisite", 1, 1, "_STL::string", "void"},
        {"setActivePrerequisite", 1, 1, "_STL::string", "void"},
        {"getActivePrerequisiteName", 0, 0, "", "_STL::string"},
        {"listPrerequisites", 0, 0, "", "_STL::string"},
        {"addCondition", 1, 2, "_STL::string", "void"},
        {"setActiveCondition", 1, 1, "_STL::string", "void"},
        {"getActiveConditionName", 0, 0, "", "_STL::string"},
        {"listConditions", 0, 0, "", "_STL::string"},
        {"createConstantCondition", 6, 6, "_STL::string", "bool"},
        {"createHomogenousCondition", 5, 5, "_STL::string", "bool"},
        {"createHeterogeneousCondition", 6, 6, "_STL::string", "bool"},
        {"createAreaCondition", 3, 3, "_STL::string", "bool"},
        {"setConditionStrength", 1, 1, "StrategyCondition::ConditionStrength", "void"},
        {"getConditionStrength", 0, 0, "", "StrategyCondition::ConditionStrength"},
        {"setIsAbortCondition", 1, 1, "bool", "void"},
        {"isAbortCondition", 0, 0, "", "bool"},
        {"completeConditions", 0, 0, "", "void"},
        {"targetValue", 0, 1, "float", "float"},
        {"forceStrategy", 2, 2, "_STL::string", "_STL::string"},
        {"enableDebug", 0, 1, "bool", "bool"},
        {"thresholdSpeed", 0, 1, "float", "float"},
    };
    expectRegistered(
        rows, [](const std::string& object) { return object == "aiStrategy"; }, "aiStrategy");
}

// The landing zones' commands, in registration order (the corners show their type as "Pos2"); the
// corner and beach properties answer only while a zone is active.
TEST_F(AIModule, LandingZoneCommandsAreRegisteredAsDeclared) {
    const CommandRow rows[] = {
        {"activeZone", 0, 1, "_STL::string", "_STL::string"},
        {"createLandingZone", 4, 4, "_STL::string", "void"},
        {"listZones", 0, 0, "", "_STL::string"},
        {"minCorner", 0, 1, "Pos2", "Pos2"},
        {"maxCorner", 0, 1, "Pos2", "Pos2"},
        {"beachDirection", 0, 1, "LandingZoneDirection", "LandingZoneDirection"},
    };
    expectRegistered(
        rows, [](const std::string& object) { return object == "aILandingZone"; }, "aILandingZone");
    // No zone has been created yet, so the property is answered as if it did not exist rather than
    // with a default corner.
    EXPECT_EQ(runLine("AILandingZone.minCorner"), "Unknown object or method!");
    // Creating the zone also makes it the active one, as the two properties answer right
    // afterwards without a call of activeZone. "Bogus" is no direction name: the zone is still
    // created, with its direction read back as LZUndefined.
    runLine("AILandingZone.createLandingZone bay 4/4 0/0 Bogus");
    EXPECT_EQ(runLine("AILandingZone.beachDirection"), "LZUndefined");
    // The corners were typed as 4/4 and then 0/0, and the minimum is 0/0, so the minimum corner is
    // not simply the first one typed.
    EXPECT_EQ(runLine("AILandingZone.minCorner"), "0/0");
    // The check of minCorner above needs a state without an active zone, so the zone made here
    // must not outlast the case.
    qv::ai::AILandingZoneManager::getInstance()->reset();
}

// The radio's subscriptions by message name, once the settings made the radio. The first of the
// three records of the name answers every call.
TEST_F(AIModule, RadioSubscriptionsByName) {
    // The three records share one name and differ only in their argument count. They are told
    // apart by position alone, so their order matters to the comparison.
    const CommandRow rows[] = {
        {"subscribeToMessage", 1, 1, "RadioMessage", "void"},
        {"subscribeToMessage", 2, 2, "RadioMessage", "void"},
        {"subscribeToMessage", 3, 3, "RadioMessage", "void"},
    };
    expectRegistered(
        rows, [](const std::string& object) { return object == "aIRadio"; }, "aIRadio");
    // Before the radio exists the command is refused altogether. Setting the number of bots is
    // what brings the radio to life, and the pointer is therefore read only after that line.
    EXPECT_EQ(run("AIRadio.subscribeToMessage RMRoger"), "Unknown object or method!");
    run("aiSettings.setMaxNBots 4");
    qv::ai::AIRadio* radio = qv::ai::AIRadio::m_instance;
    ASSERT_NE(radio, nullptr);
    // The expected text joins two sources: the refusal for too many arguments is the console's
    // answer, while the lines starting with STREAM_WARNING come from the channels. The steps build
    // on one another, as subscriptions made by earlier ones stay.
    const struct {
        const char* line;
        const char* printed;
        int subscribed;  // the message subscribed by the line, or -1 for none
    } steps[] = {
        {"AIRadio.subscribeToMessage RMShipSpotted", "", 18},
        {"AIRadio.subscribeToMessage RMUnitSpotted", "", 17},
        {"AIRadio.subscribeToMessage RMLocalFollowMe 5", "Too many arguments, the max no of arguments is 1!", -1},
        {"AIRadio.subscribeToMessage RMArtillerySupport 5 0.3", "Too many arguments, the max no of arguments is 1!",
         -1},
        // 60: beyond the radio's table.
        {"AIRadio.subscribeToMessage RMNumberOfRadioMessages",
         "\nSTREAM_WARNING: Error: AIRadio.subscribeToMessage: index 60 is out of range", -1},
        {"AIRadio.subscribeToMessage RMShipSpoted", "\nSTREAM_WARNING: Error: RMShipSpoted is an unknown RadioMessage",
         0},  // misspelt: 0, with a warning
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.line);
        // A snapshot is needed because subscriptions pile up: at the second step message 18 is
        // already set and must stay set while 17 is added.
        bool before[qv::ai::AIRadio::kMessageCount];
        for (int m = 0; m < qv::ai::AIRadio::kMessageCount; ++m)
            before[m] = radio->isSubscribed(static_cast<qv::menu::RadioMessage>(m));
        EXPECT_EQ(run(step.line), step.printed);
        // Each message must be as it was before, or be the one this line subscribes. With -1 no
        // index matches, so after a refused line the table has to be unchanged; after the two
        // spotted messages that means 17 and 18 set and nothing new.
        for (int m = 0; m < qv::ai::AIRadio::kMessageCount; ++m)
            EXPECT_EQ(radio->isSubscribed(static_cast<qv::menu::RadioMessage>(m)), before[m] || m == step.subscribed)
                << m;
    }
}

// What "AI.kill" finds when it resets each registry: the level-of-detail manager is reset first,
// while the others still hold their content; the strategic objects last, when every registry
// before it is empty but none is deleted yet.
std::vector<std::string> killSteps;

// Sums up the registries in one word for the kill order. "deleted" means that at least one of five
// singletons is gone, "full" that template T, kit K and two vehicle types are all present, and
// "empty" anything else, so a partly emptied state also reads "empty".
std::string registries() {
    namespace ai = qv::ai;
    // Has to come first, since the content check below calls through three of these pointers. The
    // information manager and the console are tested for existence only.
    const bool made = ai::AITemplateManager::m_instance != nullptr && ai::KitTemplateManager::m_instance != nullptr &&
                      ai::IAISettings::instance != nullptr && ai::informationManager != nullptr &&
                      ai::AIConsole::m_instance != nullptr;
    if (!made) return "deleted";
    const bool full = ai::AITemplateManager::m_instance->getTemplate("T") != nullptr &&
                      ai::KitTemplateManager::m_instance->getTemplate("K") != nullptr &&
                      ai::IAISettings::instance->getNVehiclesTypes() == 2;
    return full ? "full" : "empty";
}

// Takes the place of the level-of-detail manager: constructing it makes it the instance that
// "AI.kill" resets. Its reset only notes the state of the registries at that moment and does not
// call the base class.
class KillOrderLOD final : public qv::ai::AILODManager {
public:
    KillOrderLOD() : AILODManager(100.0f, 0.5f) {}
    bool reset() override {
        killSteps.push_back("lod " + registries());
        return true;
    }
};

// Does the same for the strategic objects, but hands on to the base reset afterwards, so that the
// base class's own reset count can be checked. The note is taken first and thus shows the state on
// entry.
class KillOrderAreas final : public qv::ai::AIStrategicObjectManager {
public:
    bool reset() override {
        killSteps.push_back("areas " + registries());
        return AIStrategicObjectManager::reset();
    }
};

// Follows one module through kill, a second kill and a reset. The two recording managers are
// locals, so they outlive both kills and can report each time what they find.
TEST_F(AIModule, KillResetsEveryRegistryThenDeletesTheStartUpObjects) {
    namespace ai = qv::ai;
    LevelGame game;
    qv::game = &game;
    // Throws away what start-up printed, so that the answers compared below hold only their own
    // text.
    takeChannels();
    KillOrderLOD lod;
    KillOrderAreas areas;
    // Supplies exactly the three things registries() looks for; without any one of them the first
    // step would read "lod empty".
    for (const char* line : {"AITemplate.create T", "kitTemplate.create K Scout", "aiSettings.setNVehiclesTypes 2"})
        run(line);
    // Kept to show by address that neither the kill nor the reset replaces the query container.
    ai::SmartFunctionContainer* queries = ai::smartFunctionContainer;
    ASSERT_NE(queries, nullptr);
    EXPECT_EQ(ai::SmartFunctionContainer::m_instance, queries);
    ai::InformationDummy record(vosk::zarn::Pos3(0.0f, 0.0f, 0.0f), 1, 0);
    // A fresh table hands out 1 first. The same number is expected again after the reset, which
    // shows that the count started anew.
    EXPECT_EQ(ai::informationManager->registerInformation(&record), 1u);

    killSteps.clear();
    EXPECT_EQ(run("AI.kill"), "AI shut down.");
    // "lod full" shows that nothing was emptied before the level-of-detail manager's turn. "areas
    // empty" shows that the content was gone by the strategic objects' turn while the five
    // singletons still existed.
    EXPECT_EQ(killSteps, (std::vector<std::string>{"lod full", "areas empty"}));
    // Most objects are reachable both through a global and through their class's own instance
    // pointer, and the two must be cleared together, or one would be left pointing at a deleted
    // object. The casts to a plain address let pointers of unrelated types share one list.
    for (const void* gone :
         {static_cast<const void*>(ai::aiConsole), static_cast<const void*>(ai::AIConsole::m_instance),
          static_cast<const void*>(ai::aiTemplateManager), static_cast<const void*>(ai::AITemplateManager::m_instance),
          static_cast<const void*>(ai::aiTemplatePlugInManager),
          static_cast<const void*>(ai::AITemplatePlugInManager::m_instance),
          static_cast<const void*>(ai::weaponTemplateManager),
          static_cast<const void*>(ai::WeaponTemplateManager::m_instance),
          static_cast<const void*>(ai::kitTemplateManager),
          static_cast<const void*>(ai::KitTemplateManager::m_instance),
          static_cast<const void*>(ai::aiBehaviourManager),
          static_cast<const void*>(ai::BotBehaviourManager::getInstance()), static_cast<const void*>(ai::aiSettings),
          static_cast<const void*>(ai::IAISettings::instance),
          static_cast<const void*>(ai::IAISettingsModifier::instance),
          static_cast<const void*>(ai::informationManager)})
        EXPECT_EQ(gone, nullptr);
    EXPECT_EQ(ai::smartFunctionContainer, queries);  // the query container stays
    // The level-of-detail manager and the strategic objects are only emptied.
    EXPECT_EQ(ai::AILODManager::m_instance, &lod);
    // The kill reached the base reset once, through the override above.
    EXPECT_EQ(areas.getResetCount(), 1);
    // Nothing is left to reset or delete: a second kill, and a reset after it, work as usual.
    killSteps.clear();
    EXPECT_EQ(run("AI.kill"), "AI shut down.");
    // The two recording managers still exist, so they are reset again, this time with the
    // singletons already deleted. Kill must therefore cope with null registries.
    EXPECT_EQ(killSteps, (std::vector<std::string>{"lod deleted", "areas deleted"}));

    // Raised so that the check after the reset can tell that the reset lowers it.
    game.setIsAiLevel(true);
    korrin_test::AssertCapture asserts;
    // Points the channels at the fixture's stream once more now that the capture exists, because
    // run takes its text from there.
    zarn::setChannelStream(&channels);
    EXPECT_EQ(run("AI.reset"), "AI reseted.");
    EXPECT_FALSE(game.getIsAiLevel());
    EXPECT_EQ(ai::smartFunctionContainer, queries);
    ASSERT_NE(ai::informationManager, nullptr);
    EXPECT_EQ(ai::informationManager->registerInformation(&record), 1u);  // a fresh table
    // Only one handle has been taken from the new table, so the next number resolves to nothing.
    EXPECT_EQ(ai::informationManager->getInformation(2), nullptr);
    // From here on each global must name the same object as its class's instance pointer; a
    // difference would mean that two objects were made, or that one pointer was left behind.
    EXPECT_EQ(ai::AIConsole::m_instance, ai::aiConsole);
    EXPECT_EQ(ai::AITemplateManager::m_instance, ai::aiTemplateManager);
    EXPECT_EQ(ai::AITemplatePlugInManager::m_instance, ai::aiTemplatePlugInManager);
    EXPECT_EQ(ai::WeaponTemplateManager::m_instance, ai::weaponTemplateManager);
    EXPECT_EQ(ai::weaponTemplateManager->getNStrengths(), 6);
    EXPECT_EQ(ai::KitTemplateManager::m_instance, ai::kitTemplateManager);
    EXPECT_EQ(ai::BotBehaviourManager::getInstance(), ai::aiBehaviourManager);
    // The instance pointer has the interface's type, so the settings are converted to that base
    // before the addresses are compared.
    EXPECT_EQ(ai::IAISettings::instance, static_cast<ai::IAISettings*>(ai::aiSettings));
    // T was created before the kill as well. That the name is accepted without an error shows that
    // the new registry did not inherit it.
    EXPECT_EQ(run("AITemplate.create T").find("Error"), std::string::npos);
    EXPECT_EQ(asserts.expressions(), "");  // no second instance of anything
    // The game is a local of this case, and the fixture's teardown runs after it is gone, so the
    // global pointer must be cleared before the body ends.
    qv::game = nullptr;
}

// The interfaces it answers, its class and singleton lists, and the phases of its second init.
TEST_F(AIModule, ModuleAnswers) {
    // The first pair spells out its type and the braced ones after it take it over. The last
    // identifier is the one the dummy object's class is registered under: the module lists that
    // class but does not answer to it as an interface.
    for (auto [iid, answers] : {std::pair{1u, true},
                                {40000u, true},
                                {40003u, true},
                                {0u, false},
                                {2u, false},
                                {40001u, false},
                                {9990003u, false}})
        EXPECT_EQ(module->queryInterface(iid) != nullptr, answers) << iid;
    // The list starts with a foreign entry to show that the module appends its class and leaves
    // what other modules have put there.
    std::vector<zarn::ClassRegInfo> classes{{7u, "other.Class", nullptr}};
    module->getClassList(classes);
    ASSERT_EQ(classes.size(), 2u);
    EXPECT_EQ(classes[0].className, "other.Class");
    EXPECT_EQ(classes[1].classId, 9990003u);
    std::vector<zarn::SingletonRegInfo> singletons;
    module->getSingletonList(singletons);
    EXPECT_TRUE(singletons.empty());
    // Phase 1 alone is accepted; the neighbours on both sides and a negative phase are refused.
    for (auto [phase, answer] : {std::pair{0, false}, {1, true}, {2, false}, {-1, false}})
        EXPECT_EQ(module->init(phase), answer) << phase;
}

// Kept outside the case because the observer is a lambda without captures and can reach only names
// of this scope.
std::vector<std::string> madeObjects;

// Start-up makes the information table, the console, the registries, the behaviour manager, the
// settings and the query container in that order; a reset makes the table first and the console
// last and keeps the query container.
TEST_F(AIModule, StartUpAndResetMakeTheirObjectsInOrder) {
    namespace ai = qv::ai;
    ai::SmartFunctionContainer* queries = ai::smartFunctionContainer;
    // The fixture has already started the module, so its objects are taken down first. Kill leaves
    // the query container in place, hence the deletion by hand; with the pointer null, create
    // makes a new one and reports it as the ninth name.
    ai::Module::kill();
    delete ai::smartFunctionContainer;
    ai::smartFunctionContainer = nullptr;
    ai::Module::madeObserver = [](const char* name) { madeObjects.emplace_back(name); };
    madeObjects.clear();
    ai::Module::create();
    EXPECT_EQ(madeObjects,
              (std::vector<std::string>{"informationManager", "aiConsole", "aiTemplateManager",
                                        "aiTemplatePlugInManager", "weaponTemplateManager", "kitTemplateManager",
                                        "botBehaviourManager", "aiSettings", "smartFunctionContainer"}));
    EXPECT_NE(ai::smartFunctionContainer, queries);
    queries = ai::smartFunctionContainer;
    ASSERT_NE(ai::informationManager, nullptr);
    // The free handles of a new table run from 1 to 65535, so 0 is never among them.
    EXPECT_EQ(ai::informationManager->getFirstFree(), 1u);
    EXPECT_EQ(ai::informationManager->getLastFree(), 65535u);
    madeObjects.clear();
    // Called directly and with the start-up objects still alive, unlike the "AI.reset" that
    // follows an "AI.kill" in the other cases.
    EXPECT_EQ(ai::Module::reset(), "AI reseted.");
    EXPECT_EQ(madeObjects,
              (std::vector<std::string>{"informationManager", "aiTemplateManager", "aiTemplatePlugInManager",
                                        "weaponTemplateManager", "kitTemplateManager", "botBehaviourManager",
                                        "aiSettings", "aiConsole"}));
    EXPECT_EQ(ai::smartFunctionContainer, queries);
    // The observer is static and would otherwise go on recording the start-up of every later case.
    ai::Module::madeObserver = nullptr;
}

// A handle taken from one table resolves to nothing once "AI.reset" made the next, and the
// console's commands are refused between "AI.kill" and the reset.
TEST_F(AIModule, HandlesAndCommandsAcrossKillAndReset) {
    namespace ai = qv::ai;
    ai::InformationDummy record(vosk::zarn::Pos3(0.0f, 0.0f, 0.0f), 1, 0);
    ai::InformationDummy other(vosk::zarn::Pos3(0.0f, 0.0f, 0.0f), 2, 0);
    const uint32_t held = ai::informationManager->registerInformation(&record);
    ASSERT_EQ(ai::informationOf(held), &record);
    EXPECT_EQ(run("AI.kill"), "AI shut down.");
    // No table exists at this point, so the lookup itself has to answer null instead of going
    // through the missing manager.
    EXPECT_EQ(ai::informationOf(held), nullptr);
    EXPECT_EQ(run("aiSettings.getNSides"), "Unknown object or method!");
    EXPECT_EQ(run("AI.kill"), "AI shut down.");
    EXPECT_EQ(run("AI.reset"), "AI reseted.");
    // Checked before anything is registered in the new table: numbering begins at 1 again, so the
    // next registration can give out the very number still held here.
    EXPECT_EQ(ai::informationOf(held), nullptr);
    const uint32_t next = ai::informationManager->registerInformation(&other);
    EXPECT_EQ(ai::informationOf(next), &other);
    // The command refused after the kill answers again, with the number of sides in settings that
    // nobody has filled yet.
    EXPECT_EQ(run("aiSettings.getNSides"), "0");
    // The record is a local and the table would keep its address until the fixture's teardown. The
    // first record needs no such step, as its table went with the kill.
    ai::informationManager->unregisterInformation(next);
}

// Goes through the factory that the module registers: what it refuses to make, which identifiers
// the made template answers to, and how many references it holds.
TEST_F(AIModule, DummyObjectClass) {
    std::vector<zarn::ClassRegInfo> classes;
    module->getClassList(classes);
    ASSERT_EQ(classes.size(), 1u);
    EXPECT_EQ(classes[0].classId, 9990003u);
    EXPECT_EQ(classes[0].className, "vosk.qv.ai.DummyObject");
    int outer = 0;
    // The integer's address serves merely as an outer object that is not null; the factory makes
    // nothing when it is given one, even for an interface it knows.
    EXPECT_EQ(classes[0].create(zarn::world::IID_IObjectTemplate, reinterpret_cast<zarn::IBase*>(&outer)), nullptr);
    // Without an outer object, an unknown interface identifier is still refused.
    EXPECT_EQ(classes[0].create(12345, nullptr), nullptr);
    zarn::IBase* made = classes[0].create(zarn::world::IID_IObjectTemplate, nullptr);
    ASSERT_NE(made, nullptr);
    // The cast down is valid because the object was requested under this very interface.
    auto* objectTemplate = static_cast<zarn::world::IObjectTemplate*>(made);
    // Two identifiers are in play: the template reports class 38014, yet hands out its
    // implementation only under 9990003, the number it is registered with.
    EXPECT_EQ(objectTemplate->getClassID(), 38014u);
    EXPECT_EQ(objectTemplate->queryImplementation(38014), nullptr);
    // Converted to the implementing class before becoming a plain address, since an object with
    // several bases can have a different address for each of them.
    EXPECT_EQ(objectTemplate->queryImplementation(9990003),
              static_cast<void*>(static_cast<qv::ai::DummyObjectTemplate*>(objectTemplate)));
    EXPECT_NE(objectTemplate->queryInterface(923378943), nullptr);
    EXPECT_EQ(objectTemplate->queryInterface(50040), nullptr);
    // A count of 0 shows that the reference from create was the only one, so the successful
    // queryInterface above added none that would need its own release.
    EXPECT_EQ(objectTemplate->release(), 0);
}

}  // namespace
